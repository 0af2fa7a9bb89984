// RText ("RTEXT"): reactive text. Its characters are not stored but made each time it is drawn,
// from a macro expression or from a text file it names, and drawn as multiline text attached at
// its top left corner.
#pragma once

#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class RTextImpl : public OdDbEntityImpl {
 public:
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGePoint3d m_position;
  double m_rotation = 0.0;
  double m_height = 0.2;  // within 1e-10 of 0: the text style's height
  OdInt16 m_flags = 0;    // 0x01: `m_contents` is an expression, else a file name
  OdString m_contents;
  OdDbObjectId m_styleId;
  // The last layout, kept until the text changes (an expression is laid out at every drawing).
  bool m_laidOut = false;
  OdMTextLayout m_cache;
};

class RText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(RText);

  enum { kExpression = 0x01 };

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double rotation() const;
  void setRotation(double rotation);
  double height() const;
  void setHeight(double height);
  OdInt16 flags() const;
  void setFlags(OdInt16 flags);
  OdString contents() const;
  void setContents(const OdString& contents);
  OdDbObjectId textStyle() const;
  void setTextStyle(const OdDbObjectId& styleId);

  // The text it shows now: the expression's value, the named file's text, or
  // "RTEXT: file open error" when the file cannot be found or read.
  OdString evaluateContents() const;
  // The width and height of the last layout.
  double actualWidth() const;
  double actualHeight() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  void closeHook() override;

 protected:
  explicit RText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using RTextPtr = OdSmartPtr<RText>;
