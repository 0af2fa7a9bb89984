// OdDbViewport: a viewport entity of a paper layout: a rectangle on the sheet (centre, width and
// height in paper units) through which a view of model space is shown (target, direction, view
// centre, view height, twist, lens). The first viewport of a layout is the overall one, which
// shows the sheet itself.
#pragma once

#include <functional>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/xdata/OdResBuf.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gs/OdGsView.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewport;
class OdDbStubSet;

class OdDbViewportImpl : public OdDbEntityImpl {
 public:
  // Status flags (group 90).
  static constexpr OdUInt32 kPerspective = 0x1;
  static constexpr OdUInt32 kFrontClipOn = 0x2;
  static constexpr OdUInt32 kBackClipOn = 0x4;
  static constexpr OdUInt32 kUcsFollow = 0x8;
  static constexpr OdUInt32 kFrontClipNotAtEye = 0x10;
  static constexpr OdUInt32 kUcsIconVisible = 0x20;
  static constexpr OdUInt32 kUcsIconAtOrigin = 0x40;
  static constexpr OdUInt32 kFastZoom = 0x80;
  static constexpr OdUInt32 kSnapOn = 0x100;
  static constexpr OdUInt32 kGridOn = 0x200;
  static constexpr OdUInt32 kIsometricSnap = 0x400;
  static constexpr OdUInt32 kHiddenPlot = 0x800;
  static constexpr OdUInt32 kLocked = 0x4000;
  static constexpr OdUInt32 kCurrentFormat = 0x8000;
  static constexpr OdUInt32 kNonRectangularClip = 0x10000;
  static constexpr OdUInt32 kOff = 0x20000;
  static constexpr OdUInt32 kGridBeyondLimits = 0x40000;
  static constexpr OdUInt32 kAdaptiveGrid = 0x80000;
  static constexpr OdUInt32 kGridSubdivision = 0x100000;
  static constexpr OdUInt32 kGridFollowsDynamicUcs = 0x200000;
  // A new viewport: UCS icon shown at the origin, the current-format bit, adaptive grid.
  static constexpr OdUInt32 kNewStatus =
      kUcsIconVisible | kUcsIconAtOrigin | kCurrentFormat | kAdaptiveGrid;

  static OdDbViewportImpl* of(const OdDbObject* viewport) {
    return static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(viewport));
  }
  // The drawing's "2dWireframe" visual style that a new viewport takes, or the null id.
  static OdDbObjectId wireframeVisualStyleId(OdDbDatabase* database);
  // Whether the id opens as a render settings object.
  static bool isRenderSettings(const OdDbObjectId& id);

  // Appends each id the list does not hold yet, in the order given; no write check (the
  // older-format conversion calls it on a viewport it holds open).
  void freezeLayers(const OdDbObjectIdArray& layerIds);
  // After a read: the view, snap, grid and frozen layers that older files keep in the "MVIEW"
  // group of the "ACAD" extended data come into the fields, and the group leaves the data.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // The "MVIEW" step alone. A group that breaks off keeps what it gave so far; the extended data
  // keeps the items before the group.
  void takeMviewXdata(OdDbObject* viewport);
  // 1001 "ACAD" and the "MVIEW" group made from the fields; frozen layers by name, or by
  // handle as hexadecimal text when asked.
  OdResBufPtr buildMviewXData(bool handles) const;
  // The "ACAD" data (and all applications' data) carry the "MVIEW" group made from the fields,
  // right after the stored "ACAD" application item.
  OdResBufPtr buildXdataChain(const OdString& appName) const override;
  // A given "MVIEW" group sets the fields (the frozen list replaced) and is not stored; a group
  // that breaks off is cut with what follows it, the fields it gave kept.
  void setXdataFromChain(const OdResBuf* chain, bool keepRawLayerHandles, OdUInt32 sizeLimit,
                         bool allow5006) override;
  // Before a save in an older version (format 0 DWG, else DXF; version code): a viewport that
  // version cannot place is erased (up to AC1006: one of model space or of a block that is no
  // layout's); up to AC1014 the "MVIEW" group joins the stored "ACAD" data; the round-trip
  // groups of the later fields go into "ACAD_XREC_ROUNDTRIP" (DWG only up to AC1014, and only
  // with SAVEROUNDTRIP on), and the sun, after its own conversion (through the viewport's
  // linked-objects extension), is handed to that xrecord. Changes the viewport in place.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  // Before a save in an older version that cannot tell annotation scales apart (with
  // SAVEFIDELITY on): a floating viewport shown at an annotation scale freezes the per-scale
  // layers of every other scale.
  void freezeLayersOfOtherScales(OdDbViewport* viewport, int format, int version);
  // The inverse after a read of `version` (format 0 DWG, else DXF): the "MVIEW" group and the
  // rest of the viewport's after-load steps (odDbViewportCompleteLoad).
  void restoreAfterRead(OdDbObject* viewport, int format, int version);
  OdUInt16 m_snapIsoPair = 0;

  OdGePoint3d m_centerPoint;
  double m_width = 0.0;
  double m_height = 0.0;
  OdInt16 m_number = -1;  // group 69 as read; the number itself follows the layout
  OdUInt32 m_status = kNewStatus;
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
  OdGeVector2d m_gridSpacing;
  OdUInt16 m_gridMajor = 5;
  OdDbObjectId m_clipEntityId;
  // The viewport entity header of files up to AC1015 (the VX table's record for the viewport).
  OdDbObjectId m_vxRecordId;
  OdDbObjectId m_namedUcsId;
  OdDbObjectId m_baseUcsId;
  OdString m_plotStyleSheet;
  OdUInt8 m_renderMode = 0;
  bool m_ucsIconAtOrigin = false;
  bool m_ucsPerViewport = true;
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
  // The graphics view the layout set-up bound to the viewport; not owned, never filed.
  OdGsView* m_attachedGsView = nullptr;
  // Switched on before it had a number: the next close enters it in its layout.
  bool m_pendingRenumber = false;
  // Set through the viewport; none stands for the default parameters.
  OdGiToneOperatorParametersPtr m_toneOperatorParameters;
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
  // Switching off hides an attached graphics view; switching on shows it again, and a viewport
  // without a number yet is entered in its layout at its next close.
  void setOn(bool on = true);
  void setOff() { setOn(false); }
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
  void setLensLength(double length);
  double twistAngle() const;
  void setTwistAngle(double angle);
  double frontClipDistance() const;
  void setFrontClipDistance(double distance);
  double backClipDistance() const;
  void setBackClipDistance(double distance);
  OdGePoint2d snapBasePoint() const;
  void setSnapBasePoint(const OdGePoint2d& base);
  double snapAngle() const;
  void setSnapAngle(double angle);
  OdGeVector2d gridIncrement() const;
  void setGridIncrement(const OdGeVector2d& spacing);
  OdUInt16 circleSides() const;
  void setCircleSides(OdUInt16 sides);
  OdUInt16 gridMajor() const;
  void setGridMajor(OdUInt16 major);
  OdString plotStyleSheet() const;
  void setPlotStyleSheet(const OdString& sheet);
  double elevation() const;
  void setElevation(double elevation);
  bool isUcsSavedWithViewport() const;
  void setUcsPerViewport(bool on);
  OdInt16 orthographicUcsType() const;
  OdDbObjectId namedUcsId() const;
  OdDbObjectId baseUcsId() const;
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
  OdDbObjectId backgroundId() const;
  void setBackgroundId(const OdDbObjectId& id);
  OdDbObjectId visualStyleId() const;
  void setVisualStyleId(const OdDbObjectId& id);
  OdDbObjectId shadePlotId() const;
  void setShadePlot(OdInt16 mode, const OdDbObjectId& shadePlotId);
  OdDbObjectId sunId() const;
  // The sun becomes resident in the viewport's database, owned by the viewport, which keeps its
  // id (answered). 122 "No Database" for a viewport outside a database.
  OdDbObjectId attachSun(OdDbObject* sun);
  OdUInt16 snapIsoPair() const;
  void setSnapIsoPair(OdUInt16 pair);

  // The status flag bits, one property each.
  bool isPerspectiveOn() const;
  void setPerspectiveOn(bool on);
  bool isFrontClipOn() const;
  void setFrontClipOn(bool on);
  bool isBackClipOn() const;
  void setBackClipOn(bool on);
  bool isUcsFollowModeOn() const;
  void setUcsFollowModeOn(bool on);
  bool isFrontClipAtEyeOn() const;
  void setFrontClipAtEyeOn(bool on);
  bool isUcsIconVisible() const;
  void setUcsIconVisible(bool on);
  bool isUcsIconAtOriginOn() const;
  void setUcsIconAtOriginOn(bool on);
  bool isFastZoomOn() const;
  void setFastZoomOn(bool on);
  bool isSnapOn() const;
  void setSnapOn(bool on);
  bool isGridOn() const;
  void setGridOn(bool on);
  bool isSnapIsometric() const;
  void setSnapIsometric(bool on);
  bool isLocked() const;
  void setLocked(bool on);
  bool isNonRectClipOn() const;
  bool isGridBoundToLimits() const;
  void setGridBoundToLimits(bool on);
  bool isGridAdaptive() const;
  void setGridAdaptive(bool on);
  bool isGridSubdivisionRestricted() const;
  void setGridSubdivisionRestricted(bool on);
  bool isGridFollow() const;
  void setGridFollow(bool on);

  // The entity whose outline clips the viewport. The viewport follows it as a persistent
  // reactor (erased with it, refitted when it changes); the non-rectangular flag is set with a
  // clip entity and cleared without one.
  OdDbObjectId clipEntityId() const;
  void setClipEntity(const OdDbObjectId& id);
  // The graphics view the layout set-up bound to the viewport (not owned, not filed).
  OdGsView* attachedGsView() const;
  void setAttachedGsView(OdGsView* view);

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
  // The UCS of a UCS record, which becomes the named UCS (no base UCS). NotThatKindOfClass for
  // an id that is not a UCS record.
  void setUcsFromRecord(const OdDbObjectId& ucsRecordId);
  // Orthographic UCS 1 to 6 (top, bottom, front, back, left, right) of the drawing's current
  // base UCS: the paper-space base for the overall viewport, the model-space base for the
  // others (the database given, else the viewport's own). eInvalidInput for another type,
  // eNoDatabase without a database.
  void setUcsOrthographic(OdInt16 type, OdDbDatabase* database = nullptr);
  // Making the viewport the current one of the current sheet: a viewport that keeps its own
  // UCS gives it to its space, the overall viewport to the sheet (the paper UCS), any other to
  // the model (the UCS and ELEVATION); nothing while the drawing is read or undone.
  void activateAsOverall() const;
  void activateAsModelView() const;
  // The stored orthographic type; true when it is 1 to 6 and was taken from the base UCS the
  // drawing holds now for the space (paper space for the overall viewport and one that is off).
  bool isUcsOrthographic(OdInt16& type, OdDbDatabase* database = nullptr) const;

  // Whether the viewport plots as wireframe: by its render mode (0 or 1) without a shade plot
  // object; never with render settings; else by the visual style it names.
  bool isWireframeShadePlot() const;
  bool isShadedPlot() const;

  // The annotation scale of the drawing's collection named like the scale-list record the
  // viewport's "ASDK_XREC_ANNOTATION_SCALE_INFO" xrecord points to; null when the viewport is
  // not in a database or nothing is found.
  OdDbAnnotationScalePtr annotationScale() const;
  // Points that xrecord at the first scale-list record named like the scale; eInvalidInput,
  // nothing changed, when the list has none.
  OdResult setAnnotationScale(const OdDbAnnotationScale* scale);

  // The tone operator the viewport's rendering uses; the default set until one is stored.
  void setToneOperatorParameters(const OdGiToneOperatorParameters& parameters);
  void toneOperatorParameters(OdGiToneOperatorParameters& parameters) const;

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

  // What the viewport shows of model space as entities on the sheet, cut to its outline (through
  // the explode extension the graphics library attaches). 153 "Can not explode entity" for the
  // overall viewport, without the extension and when no piece could be made; `pieces` is then
  // unchanged.
  OdResult explodeGeometry(OdRxObjectPtrArray& pieces) const;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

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
  // A viewport closed after a change is entered in its layout's viewport lists, the overall
  // viewport is kept a plain top view, the clip entity follows the viewport's erase state and a
  // new viewport takes the "2dWireframe" visual style.
  void closeHook() override;
  // Erasing or un-erasing drops the layers' overrides for this viewport.
  OdResult eraseHook(bool erasing) override;
  // Notifications of the clip entity: erased together with it; refitted to its outline.
  void erased(const OdDbObject* object, bool erasing) override;
  void modified(const OdDbObject* object) override;
  // Snap and grid spacing of the drawing's measurement, and the "2dWireframe" visual style.
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;
  // The entity's traits, then the viewport's lighting and rendering settings to traits that
  // take them.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;

  // How the overall viewport departs from a plain top view: 1 turned or twisted view, 2 a
  // render mode other than 2D wireframe, 4 perspective. 0 for any other viewport.
  static constexpr OdUInt32 kOverallTurned = 1;
  static constexpr OdUInt32 kOverallRendered = 2;
  static constexpr OdUInt32 kOverallPerspective = 4;
  static OdUInt32 overallViewChangeFlags(const OdDbViewport* viewport);
  // Undoes the departures the flags name (the viewport open for write).
  static void resetOverallView(OdDbViewport* viewport, OdUInt32 flags);

 protected:
  explicit OdDbViewport(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;

// After a read, the round-trip groups of an older file's viewport (the viewport open for
// write) back into its fields; the groups leave the xrecord. "Invalid ResBuf" (68) for a
// "NONRECTVIEWCLIP" marker without its entity, or a "SHADEPLOT" marker without a number.
void odDbViewportRestoreRoundTrip(OdDbViewport* viewport);
// A viewport's closing step after a read of `version` (format 0 DWG, else DXF; the viewport
// open for write): its round-trip groups, then the after-load step of its sun. Errors of the
// round-trip groups end it. The visual style of a viewport without one comes later, once the
// drawing's standard styles are in place (odDbViewsTakeDefaultVisualStyles).
void odDbViewportCompleteLoad(OdDbViewport* viewport, int format, int version);
// `step` for every viewport of every layout block, open for read. With `among`, the stubs of
// every viewport of the database, the entities of the blocks are looked at only there.
void odDbForEachLayoutViewport(OdDbDatabase* database, const OdDbStubSet* among,
                               const std::function<void(OdDbViewport*)>& step);
// The closing step for every viewport of every layout block; a viewport whose data is damaged
// is reported through the host's warnings and left as read. With `among`, the stubs of every
// viewport of the database, the entities of the blocks are looked at only there.
void odDbViewportsRestoreAfterLoad(OdDbDatabase* database, int format, int version,
                                   const OdDbStubSet* among = nullptr);
