// OdDbViewportTableRecord: a viewport configuration of model space ("*Active"): the view it
// shows (centre and height of the abstract view record, target, direction, aspect), grid and
// snap, and the circle zoom percent.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewportTableRecordImpl : public OdDbAbstractViewTableRecordImpl {
 public:
  static OdDbViewportTableRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // A new record shows the imperial default view.
  OdDbViewportTableRecordImpl() { applyMeasurementDefaults(false); }
  // The view of a new drawing's "*Active" record: centre, height and grid by measurement, the
  // width from the default aspect ratio. Corners' lower left, snap base and the grid display
  // settings stay as they are.
  void applyMeasurementDefaults(bool metric) {
    m_upperRight = OdGePoint2d(1.0, 1.0);
    m_snapIsoPair = 0;
    m_snapAngle = 0.0;
    m_dxfStatusWord = m_dxfIdentifierWord = 0;
    m_fastZoom = m_ucsIconOn = m_ucsIconAtOrigin = true;
    m_gridOn = m_snapOn = m_isometricSnap = m_ucsIconBit2 = false;
    m_ucsPerViewport = true;
    m_ucsXAxis = OdGeVector3d::kXAxis;
    m_ucsYAxis = OdGeVector3d::kYAxis;
    m_centerX = metric ? 344.1869158878504 : 10.42990654205607;
    m_centerY = metric ? 148.5 : 4.5;
    const double spacing = metric ? 10.0 : 0.5;
    m_gridSpacing = m_snapSpacing = OdGeVector2d(spacing, spacing);
    m_viewHeight = metric ? 297.0 : 9.0;
    m_viewWidth = m_viewHeight / 0.5068493151;
    m_lensLength = 50.0;
    m_viewDirection = OdGeVector3d::kZAxis;
    m_circleZoomPercent = 100;
    m_ambientColor.setColorIndex(250);
  }

  // The UCS and render mode an older version kept in the record's round-trip xrecord come
  // back; a run out of order is "Invalid ResBuf".
  void restoreFromExtDictAfterLoad(OdDbObject* record, int format, int version) override;

  // The view data shared with the view records live in the abstract record.
  OdUInt16 m_gridMajor = 5;
  bool m_ucsPerViewport = true;

  // The record's own settings.
  OdGePoint2d m_lowerLeft;
  OdGePoint2d m_upperRight = OdGePoint2d(1.0, 1.0);
  OdGePoint2d m_snapBase;
  OdGeVector2d m_snapSpacing = OdGeVector2d(0.5, 0.5);
  OdGeVector2d m_gridSpacing = OdGeVector2d(0.5, 0.5);
  double m_snapAngle = 0.0;
  OdInt16 m_dxfStatusWord = 0;         // group 68: read, never written
  OdInt16 m_dxfIdentifierWord = 0;     // group 69: read, never written
  OdUInt16 m_circleZoomPercent = 100;  // group 72
  OdUInt16 m_snapIsoPair = 0;
  bool m_fastZoom = true;
  bool m_ucsIconOn = true;
  bool m_ucsIconAtOrigin = true;
  bool m_gridOn = false;
  bool m_snapOn = false;
  bool m_isometricSnap = false;
  bool m_ucsIconBit2 = false;
  OdUInt16 m_gridDisplayFlags = 3;  // group 60
  // Not filed, not owned: the graphics view shown for the record, while it is.
  OdRxObject* m_attachedGsView = nullptr;
};

class OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

  double gridIncrement() const;
  double snapIncrement() const;
  void setGridIncrement(double spacing);
  void setSnapIncrement(double spacing);

  // The view: centre (in the view plane), width and height of the field, target, direction.
  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& center);
  double width() const;
  void setWidth(double width);
  OdGePoint3d target() const;
  void setTarget(const OdGePoint3d& target);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  // Radians the view is turned about its direction.
  double viewTwist() const;
  void setViewTwist(double twist);
  OdUInt16 circleSides() const;
  void setCircleSides(OdUInt16 percent);
  // The view of a new drawing's "*Active" record for imperial or metric measurement.
  void applyMeasurementDefaults(bool metric);

  // The "AcDbViewportTableRecord" groups that describe the view (the width comes as an aspect
  // ratio of the height before it).
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The R12 groups: no UCS, lighting or grid display; the icon's third bit is not kept.
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  // The symbol record, the view (height, width, then the view data) and the record's own
  // settings, by version; the corners are checked after every read.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

  // The UCS the record keeps with its view: axes stored as given (the caller makes them a
  // frame); setting it forgets the named and base UCS and the orthographic type.
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
  void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  bool isUcsSavedWithViewport() const;
  void setUcsPerViewport(bool on);
  // The view turns to plan of the drawing's UCS whenever that changes (view mode bit 8).
  bool isUcsFollowModeOn() const;
  void setUcsFollowModeOn(bool on);
  double elevation() const;
  void setElevation(double elevation);
  OdDbObjectId visualStyle() const;

  // ---- the record's own settings (OdDbViewportTableRecordSettings.cpp) ----
  // The record's place in the drawing window: each coordinate in 0..1, else 5 "Invalid input"
  // and the corner is kept (the order of the two corners is not checked here).
  OdGePoint2d lowerLeftValue() const;
  void setLowerLeftValue(const OdGePoint2d& corner);
  OdGePoint2d upperRightValue() const;
  void setUpperRightValue(const OdGePoint2d& corner);
  bool ucsFollowValue() const { return isUcsFollowModeOn(); }
  void setUcsFollowValue(bool on) { setUcsFollowModeOn(on); }
  OdUInt16 circleZoomPercentValue() const { return circleSides(); }
  void setCircleZoomPercentValue(OdUInt16 percent) { setCircleSides(percent); }
  bool ucsPerViewportValue() const { return isUcsSavedWithViewport(); }
  void setUcsPerViewportValue(bool on) { setUcsPerViewport(on); }
  bool ucsIconOnValue() const;
  void setUcsIconOnValue(bool on);
  bool ucsIconAtOriginValue() const;
  void setUcsIconAtOriginValue(bool on);
  bool fastZoomValue() const;
  void setFastZoomValue(bool on);
  bool gridOnValue() const;
  void setGridOnValue(bool on);
  OdGeVector2d gridSpacingValue() const;
  void setGridSpacingValue(const OdGeVector2d& spacing);
  // The grid display flags (GRIDDISPLAY): bound to the limits while bit 1 is clear, adaptive
  // with bit 2, subdivided below the spacing only with bit 4, following the dynamic UCS with 8.
  bool gridBoundToLimitsValue() const;
  void setGridBoundToLimitsValue(bool on);
  bool adaptiveGridValue() const;
  void setAdaptiveGridValue(bool on);
  bool gridSubdivisionRestrictedValue() const;
  void setGridSubdivisionRestrictedValue(bool on);
  bool gridFollowValue() const;
  void setGridFollowValue(bool on);
  OdUInt16 gridMajorValue() const;
  void setGridMajorValue(OdUInt16 count);
  bool snapOnValue() const;
  void setSnapOnValue(bool on);
  bool isometricSnapValue() const;
  void setIsometricSnapValue(bool on);
  OdUInt16 snapIsoPairValue() const;
  void setSnapIsoPairValue(OdUInt16 pair);
  double snapAngleValue() const;
  void setSnapAngleValue(double angle);
  OdGePoint2d snapBaseValue() const;
  void setSnapBaseValue(const OdGePoint2d& base);
  OdGeVector2d snapSpacingValue() const;
  void setSnapSpacingValue(const OdGeVector2d& spacing);
  // The graphics view a viewport adapter attached to the record while it is shown: not part of
  // the drawing, not owned; the setter needs the record open for read only and records no undo.
  OdRxObject* attachedGsView() const;
  void setAttachedGsView(OdRxObject* view);

  // The record's sun (group 361), the null id when it has none.
  OdDbObjectId sunObjectId() const;
  // The sun becomes resident in the record's database, owned by the record, which keeps its id;
  // 122 "No Database" for a record outside a database.
  OdDbObjectId attachSunObject(OdDbObject* sun);

  // Closing the active record after a change makes its UCS the drawing's (while model space is
  // shown and the drawing is not being read); a new record takes the "2dWireframe" style.
  void closeHook() override;

 protected:
  explicit OdDbViewportTableRecord(OdDbObjectImpl* impl) : OdDbAbstractViewTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;
