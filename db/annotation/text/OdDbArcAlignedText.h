// OdDbArcAlignedText ("ARCALIGNEDTEXT"): one line of text written along a circular arc, every
// character turned to follow it: fitted between the arc's ends, aligned to either end or centred,
// outside or inside the arc, read either way round.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiContext;
class OdGiTextStyle;

// Where one character of the text stands, in the arc's own system (centre at the origin, the
// normal as z axis).
struct ArcCharPlacement {
  OdString text;
  double width = 0.0;  // ink width; 0 for a space
  double advance = 0.0;
  double minX = 0.0;
  double chordAngle = 0.0;
  double distance = 0.0;  // of its baseline start from the centre
  OdGePoint3d position;
  OdGeVector3d textDirection;
  bool hasUnderline = false;
  OdGePoint3d underlineStart;
  OdGePoint3d underlineEnd;
};

class OdDbArcAlignedTextImpl : public OdDbEntityImpl {
 public:
  OdString m_fontName;  // a TrueType face, or the font file of SHX text
  OdString m_bigFontName;
  double m_textHeight = 0.2;  // 0: the style record's height
  double m_widthFactor = 1.0;
  bool m_bold = false;
  bool m_italic = false;
  bool m_underline = false;
  OdInt16 m_charset = 0;
  OdInt16 m_pitchAndFamily = 0;
  bool m_shxFont = false;
  OdDbObjectId m_styleId;
  OdInt32 m_textColorIndex = 256;
  OdInt16 m_reverseOrder = 0;
  OdInt16 m_alignment = 1;  // 1 fit, 2 left, 3 right, 4 centre
  OdInt16 m_side = 1;       // 1 outside the arc
  OdInt16 m_fileFlag = 0;
  OdInt16 m_direction = 1;  // 2 counter-clockwise from the start angle
  OdString m_text;
  double m_offsetFromArc = 0.0;
  double m_rightOffset = 0.0;
  double m_leftOffset = 0.0;
  OdGePoint3d m_center;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_charSpacing = 0.0;
  OdDbObjectId m_arcId;
  std::vector<ArcCharPlacement> m_placements;

  // Lays the characters out along the arc into `m_placements`, measured in `style` through
  // `context` (null: nothing measures, every character has no width).
  void layOut(OdGiContext* context, const OdGiTextStyle& style, double height);

  // Versions up to 2007 (21 and below) know no text along an arc: it is replaced by its
  // exploded characters, after the entity-level conversion.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
};

class OdDbArcAlignedText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbArcAlignedText);

  OdString textString() const;
  void setTextString(const OdString& text);
  // Centre, radius and angles (radians) of the arc the text follows.
  void setArcGeometry(const OdGePoint3d& center, double radius, double startAngle, double endAngle);
  // 1 fit between the offsets, 2 left, 3 right, 4 centre.
  void setAlignment(int alignment);
  void setTextHeight(double height);
  void setCharSpacing(double spacing);
  void setOffsets(double fromArc, double right, double left);
  void setSide(int side);
  void setDirection(int direction);
  void setReverseOrder(bool on);
  void setUnderline(bool on);
  // The arc the text follows; its geometry is copied when the text is bound to it.
  OdDbObjectId arcId() const;
  // Raises the not-that-kind-of-class error for an object that is not an arc. A text in a
  // database listens to its arc (a persistent reactor of the arc) and follows its changes.
  void setArcId(const OdDbObjectId& arcId);
  // The bound arc changed: its geometry is taken again and the text laid out anew.
  void arcModified(const OdDbObject* arc);
  // The bound arc was erased: the text keeps its last geometry and forgets the arc.
  void arcErased(const OdDbObject* arc, bool erasing);
  // The placements of the last layout (empty until drawn, and after every change).
  const std::vector<ArcCharPlacement>& placements() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // Moves, turns and scales the arc the text follows; skewed or unevenly scaled matrices are
  // refused with eCannotScaleNonUniformly.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  void closeHook() override;
  void modified(const OdDbObject* object) override;
  void erased(const OdDbObject* object, bool erasing) override;
  // A single-line text for every character, turned to follow the arc, and a line for every
  // underline; the pieces name no text style.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  explicit OdDbArcAlignedText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbArcAlignedTextPtr = OdSmartPtr<OdDbArcAlignedText>;
