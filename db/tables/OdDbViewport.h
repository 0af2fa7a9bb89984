// OdDbViewport: a viewport entity of a paper layout: a rectangle on the sheet (centre, width and
// height in paper units) through which a view of model space is shown (target, direction, view
// centre, view height, twist, lens). The first viewport of a layout is the overall one, which
// shows the sheet itself.
#pragma once

#include "db/core/OdCmColor.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewportImpl : public OdDbEntityImpl {
 public:
  // Status flags (group 90).
  static constexpr OdUInt32 kPerspective = 0x1;
  static constexpr OdUInt32 kUcsFollow = 0x8;
  static constexpr OdUInt32 kHiddenPlot = 0x800;
  static constexpr OdUInt32 kNonRectangularClip = 0x10000;
  static constexpr OdUInt32 kOff = 0x20000;

  // Appends each id the list does not hold yet, in the order given; no write check (the
  // older-format conversion calls it on a viewport it holds open).
  void freezeLayers(const OdDbObjectIdArray& layerIds);
  // After a read: the view, snap, grid and frozen layers that older files keep in the "MVIEW"
  // group of the "ACAD" extended data come into the fields, and the group leaves the data.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // The "MVIEW" step alone. A group that breaks off keeps what it gave so far; the extended data
  // keeps the items before the group.
  void takeMviewXdata(OdDbObject* viewport);
  OdUInt16 m_snapIsoPair = 0;

  OdGePoint3d m_centerPoint;
  double m_width = 0.0;
  double m_height = 0.0;
  OdInt16 m_number = 0;  // group 69 as read; the number itself follows the layout
  OdUInt32 m_status = 0;
  OdGePoint2d m_viewCenter;
  OdGeVector3d m_viewDirection = OdGeVector3d::kZAxis;
  OdGePoint3d m_viewTarget;
  double m_viewHeight = -1.0;
  double m_lensLength = 50.0;
  double m_twistAngle = 0.0;
  // The stacking value (group 68) as read: 0 for a viewport that is off, -1 unknown.
  OdInt16 m_stackingValue = -1;
  OdUInt16 m_circleSides = 100;
  OdDbObjectIdArray m_frozenLayers;

  // View, snap, grid, UCS and lighting settings kept for the files.
  double m_frontClip = 0.0;
  double m_backClip = 0.0;
  double m_snapAngle = 0.0;
  OdGePoint2d m_snapBase;
  OdGeVector2d m_snapSpacing = OdGeVector2d(0.5, 0.5);
  OdGeVector2d m_gridSpacing = OdGeVector2d(0.5, 0.5);
  OdUInt16 m_gridMajor = 5;
  OdDbObjectId m_clipEntityId;
  OdDbObjectId m_namedUcsId;
  OdDbObjectId m_baseUcsId;
  OdString m_plotStyleSheet;
  OdUInt8 m_renderMode = 0;
  bool m_ucsIconAtOrigin = false;
  bool m_ucsPerViewport = false;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsYAxis = OdGeVector3d::kYAxis;
  double m_elevation = 0.0;
  OdInt16 m_orthographicUcsType = 0;
  OdInt16 m_shadePlotMode = 0;
  OdDbObjectId m_backgroundId;
  OdDbObjectId m_visualStyleId;
  OdDbObjectId m_shadePlotId;
  bool m_defaultLightingOn = true;
  OdUInt8 m_defaultLightingType = 1;
  double m_brightness = 0.0;
  double m_contrast = 0.0;
  OdCmColor m_ambientColor;
  OdDbObjectId m_sunId;
};

class OdDbViewport : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewport);

  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& point);
  double width() const;
  void setWidth(double width);
  double height() const;
  void setHeight(double height);
  // The 1-based position in its layout's viewport list (erased viewports not counted; the
  // overall viewport is 1); -1 when the viewport is not in a layout's list.
  OdInt16 number() const;
  OdUInt32 statusFlags() const;
  bool isOn() const;
  void setOn(bool on);
  // Shown on the sheet: switched on and in its layout's list.
  bool isDisplayed() const;

  OdGePoint2d viewCenter() const;
  void setViewCenter(const OdGePoint2d& center);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  OdGePoint3d viewTargetPoint() const;
  void setViewTargetPoint(const OdGePoint3d& target);
  double viewHeight() const;
  void setViewHeight(double height);
  double lensLength() const;
  double twistAngle() const;

  // Paper units per model unit: height / view height (+-1e300 where the quotient overflows,
  // 0 for a zero height). Setting it needs a scale above 1e-10 (else eInvalidInput).
  double customScale() const;
  void setCustomScale(double scale);
  // The first standard scale within 1e-10 of the custom scale (2: 1:1, 3: 1:2, ... 30: 1:12
  // architectural), or 1 (custom). Setting takes 2 to 34; index 0 (zoom to extents) needs the
  // graphics side and raises eNotImplementedYet here; 1 and other values raise eInvalidInput.
  int standardScaleIndex() const;
  void setStandardScale(int index);

  // 0 two-dimensional wireframe to 6 Gouraud with wireframe; a value above 6 is stored as 0.
  OdUInt8 renderMode() const;
  void setRenderMode(OdUInt8 mode);
  // 0 as displayed, 1 wireframe, 2 hidden, 3 rendered; mode 2 also sets the hidden-plot flag.
  OdInt16 shadePlot() const;
  void setShadePlot(OdInt16 mode);
  // A component below 1e-13 leaves the spacing as it was.
  OdGeVector2d snapIncrement() const;
  void setSnapIncrement(const OdGeVector2d& spacing);

  // The UCS of the viewport. Both axes are normalised and must be perpendicular (eInvalidAxis);
  // a named or orthographic UCS is forgotten.
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
  void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;

  bool isLayerFrozenInViewport(const OdDbObjectId& layerId) const;
  void freezeLayersInViewport(const OdDbObjectIdArray& layerIds);
  void thawAllLayersInViewport();
  // Appends the frozen layers that are neither null nor erased.
  void getFrozenLayerList(OdDbObjectIdArray& layerIds) const;

  // The number a file records: -1 for a viewport that is off, except the overall one.
  OdInt16 numberIfOn() const;
  // The first viewport of its layout's list: it shows the sheet itself.
  bool isOverallViewport() const;
  // The layout of the block that owns the viewport, or the null id.
  OdDbObjectId layoutIdOfOwner() const;

  // The rectangle on the sheet: centre +- half the width and height; the overall viewport has
  // none (eNullExtents).
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  // The frame in paper space: a rectangle, never filled, in the continuous linetype at
  // lineweight 0. The overall viewport and a viewport clipped by an entity (which is the
  // visible outline) draw nothing.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // Moves and scales the sheet rectangle (the model view stays); a transform that collapses the
  // width or height answers eInvalidInput and changes nothing.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // The "AcDbViewport" groups that describe the viewport and its view; a viewport of a paper
  // layout read with stacking value 0 is off.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  // The fields in DWG order; files before AC1015 keep only the sheet rectangle here.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  // The same fields written; the stacking value and number come from the layout.
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The R12 groups: the sheet rectangle, stacking value and number.
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  // A viewport closed after a change is entered in its layout's viewport lists.
  void closeHook() override;

 protected:
  explicit OdDbViewport(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;
