// OdDbMlineStyle: how a multiline is built: parallel elements at offsets from the axis, each with
// its colour and linetype, a fill colour, the cap angles and the flags for fill, miters and caps.
// Styles live in the dictionary "ACAD_MLINESTYLE".
#pragma once

#include <vector>

#include "db/core/values/OdCmColor.h"
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbMlineStyleImpl : public OdDbObjectImpl {
 public:
  struct Element {
    double offset = 0.0;
    OdCmColor color;
    OdDbObjectId linetypeId;
  };
  static OdDbMlineStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbMlineStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }

  // Ordered: before the first element whose offset is not above the new one; else appended.
  int insertElement(double offset, const OdCmColor& color, const OdDbObjectId& linetypeId, bool ordered);
  // A name that breaks the rule is made valid (and unique in the owning dictionary); with audit
  // information the repair is reported.
  void repairName(OdDbObject* style, OdDbAuditInfo* auditInfo);
  void audit(OdDbObject* style, OdDbAuditInfo* auditInfo);

  OdString m_name;
  OdString m_description;
  OdCmColor m_fillColor;
  double m_startAngle = 1.5707963267948966;
  double m_endAngle = 1.5707963267948966;
  OdUInt16 m_flags = 0;
  std::vector<Element> m_elements;
};

class OdDbMlineStyle : public OdDbObject, public OdDbNamedRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMlineStyle);

  // Flag bits (the DXF values).
  enum Flags : OdUInt16 {
    kFillOn = 1, kDisplayMiters = 2, kStartSquareCap = 16, kStartInnerArcs = 32, kStartRoundCap = 64,
    kEndSquareCap = 256, kEndInnerArcs = 512, kEndRoundCap = 1024
  };

  OdString name() const;
  // A name breaking the rule (32 characters or more, or a space) fails with 5.
  void setName(const OdString& name);
  OdString recordName() const override { return name(); }
  void setRecordName(const OdString& newName) override { setName(newName); }
  OdString description() const;
  void setDescription(const OdString& text);
  OdCmColor fillColor() const;
  void setFillColor(const OdCmColor& color);
  double startAngle() const;
  void setStartAngle(double angle);
  double endAngle() const;
  void setEndAngle(double angle);
  OdUInt16 flags() const;
  void setFlags(OdUInt16 flags);

  int numElements() const;
  int elementCount() const { return numElements(); }
  // Inserts by decreasing offset (equal offsets put the newest first); answers its index.
  int addElement(double offset, const OdCmColor& color, const OdDbObjectId& linetypeId, bool unused = true);
  int addElement(double offset, OdUInt32 colorWord, const OdDbObjectId& linetypeId);
  void getElementAt(int index, double& offset, OdUInt32& color, OdDbObjectId& linetypeId) const;
  void getElementAt(int index, double& offset, OdCmColor& color, OdDbObjectId& linetypeId) const;
  void setElement(int index, double offset, const OdCmColor& color, const OdDbObjectId& linetypeId);
  void removeAllElements();

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbMlineStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMlineStylePtr = OdSmartPtr<OdDbMlineStyle>;

// Fewer than 32 characters (UTF-16 units) and no space.
bool odIsValidMlineStyleName(const OdString& name);
// Cut to 31 characters, spaces become "_".
OdString odMakeValidMlineStyleName(const OdString& name);
