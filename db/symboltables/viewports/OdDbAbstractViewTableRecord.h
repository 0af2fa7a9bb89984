// OdDbAbstractViewTableRecord: the base of view and viewport records: the view they show (the
// rectangle, the camera, clipping, render mode, lighting, background and visual style) and the
// UCS saved with it.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiToneOperatorParameters;
class OdDbAuditInfo;
class OdDbDwgFiler;

class OdDbAbstractViewTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  static OdDbAbstractViewTableRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbAbstractViewTableRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  enum ViewMode : OdUInt8 {
    kPerspective = 1,
    kFrontClip = 2,
    kBackClip = 4,
    kUcsFollow = 8,
    kFrontClipAtEye = 16,
  };

  // Height, width, then the view data, in the order both records file them; the render mode is
  // kept only from AC1015 on, the lighting, background, visual style and sun from AC1021 on.
  void readViewDwg(OdDbDwgFiler* filer);
  void writeViewDwg(OdDbDwgFiler* filer) const;
  // Reports what a file may hold out of range (height, lens, direction, view and render mode,
  // twist, width) and, when the audit fixes, repairs it; returns the number of findings.
  int auditView(const OdDbObject* owner, OdDbAuditInfo* audit);
  // Whether the record's UCS is its own (a view's, valid while saved) rather than the
  // per-viewport one of the VPORT record.
  virtual bool keepsOwnUcs() const { return false; }
  virtual bool isModelSpaceView() const { return true; }
  bool isUcsSaved() const { return m_ucsSaved; }
  bool hasViewMode(OdUInt8 bit) const { return (m_viewMode & bit) != 0; }
  void setViewMode(OdUInt8 bit, bool on) {
    m_viewMode = on ? OdUInt8(m_viewMode | bit) : OdUInt8(m_viewMode & ~bit);
  }

  double m_viewHeight = 1.0;
  double m_viewWidth = 1.0;
  double m_centerX = 0.0;
  double m_centerY = 0.0;
  double m_lensLength = 50.0;
  OdGePoint3d m_viewTarget;
  OdGeVector3d m_viewDirection = OdGeVector3d::kZAxis;
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
  double m_viewTwist = 0.0;
  // Bit 1 perspective, 2 front clip, 4 back clip, 8 UCS follow, 16 front clip at the eye (DXF
  // group 71 holds the last one inverted).
  OdUInt8 m_viewMode = kFrontClipAtEye;
  OdUInt8 m_renderMode = 0;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsYAxis = OdGeVector3d::kYAxis;
  OdInt16 m_orthographicUcsType = 0;
  double m_elevation = 0.0;
  OdDbObjectId m_baseUcsId;
  OdDbObjectId m_namedUcsId;
  OdDbObjectId m_backgroundId;
  OdDbObjectId m_visualStyleId;
  OdDbObjectId m_sunId;
  bool m_defaultLightingOn = true;
  OdUInt8 m_defaultLightingType = 1;
  double m_brightness = 0.0;
  double m_contrast = 0.0;
  OdCmColor m_ambientColor;
  // A named view carries its own UCS only while this is set.
  bool m_ucsSaved = false;
};

class OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord);

  // Height and width of the view rectangle: below 0, 5 "Invalid input" and the value is kept.
  double height() const;
  void setHeight(double height);
  double width() const;
  void setWidth(double width);
  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& centre);
  double lensLength() const;
  void setLensLength(double length);
  OdGePoint3d target() const;
  void setTarget(const OdGePoint3d& target);
  // From the target towards the camera; its length is the camera's distance.
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  double viewTwist() const;
  void setViewTwist(double twist);
  double frontClipDistance() const;
  void setFrontClipDistance(double distance);
  double backClipDistance() const;
  void setBackClipDistance(double distance);
  bool perspectiveEnabled() const;
  void setPerspectiveEnabled(bool on);
  bool frontClipEnabled() const;
  void setFrontClipEnabled(bool on);
  bool backClipEnabled() const;
  void setBackClipEnabled(bool on);
  bool frontClipAtEye() const;
  void setFrontClipAtEye(bool on);
  // 0 two-dimensional optimised to 6 Gouraud with wireframe; 7 or more is stored as 0.
  OdUInt8 renderMode() const;
  void setRenderMode(OdUInt8 mode);
  OdDbObjectId background() const;
  void setBackground(const OdDbObjectId& id);
  OdDbObjectId visualStyle() const;
  void setVisualStyle(const OdDbObjectId& id);
  bool isDefaultLightingOn() const;
  void setDefaultLightingOn(bool on);
  OdUInt8 defaultLightingType() const;
  void setDefaultLightingType(OdUInt8 type);
  double brightness() const;
  void setBrightness(double brightness);
  double contrast() const;
  void setContrast(double contrast);
  OdCmColor ambientLightColor() const;
  void setAmbientLightColor(const OdCmColor& color);
  OdDbObjectId sunObjectId() const;
  // Adds `sun` to the record's database, owned by the record, and keeps it as the record's sun;
  // its id. 122 "No Database" for a record outside one.
  OdDbObjectId attachSunObject(OdDbObject* sun);
  // The tone operator, kept in the record's extension dictionary (photographic exposure in a
  // second xrecord); the defaults when none is kept. A photographic caller gets the whole set
  // only when a photographic one is kept, else the plain part.
  void setToneOperatorParameters(const OdGiToneOperatorParameters& parameters);
  void toneOperatorParameters(OdGiToneOperatorParameters& parameters) const;

  // The UCS saved with the view. A record that keeps its own UCS without one saved: 162 "Bad
  // UCS" from getUcs and a null name.
  void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  OdDbObjectId ucsName() const;
  OdInt16 orthographicUcs() const;
  // The axes are made unit vectors; not at right angles: 148 "Invalid axis", nothing changes.
  // Forgets the named and base UCS and the orthographic type.
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
  // The UCS of a named UCS record (NotThatKindOfClass for another object), kept by its id.
  void setUcs(const OdDbObjectId& ucsRecordId);
  // The orthographic UCS of `type` (1 top ... 6 right; 5 "Invalid input" otherwise) relative
  // to the base UCS of the record's space in its database, else in `database` (122 "No
  // Database" without either). The origin is the base UCS record's.
  void setUcs(OdInt16 type, OdDbDatabase* database);
  // Whether the record's UCS is orthographic relative to the base UCS of its space; the type
  // is answered either way.
  bool orthoUcsMatchesDatabase(OdDbDatabase* database, OdInt16& type) const;
  double elevation() const;
  void setElevation(double elevation);

  // Viewport traits take the visual style, background, lighting, the drawing's render
  // environment and settings and the tone operator; other traits nothing. No drawable flags.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;

  // The symbol record, then the height, width and view data (the derived records add theirs).
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

 protected:
  explicit OdDbAbstractViewTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbAbstractViewTableRecordPtr = OdSmartPtr<OdDbAbstractViewTableRecord>;
