// The graphics view: a camera over a set of models, shown in one rectangle of a device. It keeps
// the parameters and derives the transforms from them; drawing is left to a vectorizing view
// built on it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gs/OdGsCullingVolume.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsOverlayDataContainer.h"
#include "gs/OdGsProperties.h"
#include "gs/OdGsView.h"
#include "gs/OdGsVisualStyleDrawable.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdMutex.h"

class OdGiContext;
class OdGsBaseModelLocalIds;
class OdGsBaseModule;
class OdGsBaseVectorizeDevice;
class OdGsFiler;

// A point in device pixels.
struct OdGsDCPoint {
  long x = 0;
  long y = 0;
};

class OdGsViewImpl : public OdGsView {
 public:
  ODRX_DECLARE_MEMBERS(OdGsViewImpl);

  enum Flags : OdUInt32 {
    kInvalid = 0x1,
    kModelsChanged = 0x2,
    kBorderVisible = 0x4,
    kFrontClipOn = 0x8,
    kBackClipOn = 0x10,
    kPerspectiveOn = 0x20,
    kHidden = 0x40,
    kTriStateZero = 0x80,
    kTriStateOne = 0x100,
    kEyeToWorldValid = 0x200,
    kWorldToEyeValid = 0x400,
    kIntPointSelection = 0x1000,
    kCullingVolumeCurrent = 0x2000,
    kPlotWireframe = 0x4000,
    kPlotHidden = 0x8000,
    kPlotTransparency = 0x10000,
    kAccumulateViewChanges = 0x20000,
    kDefaultLightingOn = 0x40000,
  };
  // Bits of the projection options.
  enum ProjectionOptions : OdUInt32 {
    kDepthFromExtents = 1,
    kDepthFromClips = 2,
    kApplyPerspective = 4,
    kApplyRotation = 8,
    kAllProjectionOptions = 15,
  };

  // One root drawable. A database drawable is known by its id (and the pointer it was added
  // with); a transient one is also held, so that it lives as long as the view shows it.
  struct RootEntry {
    OdDbStub* persistentId = nullptr;
    OdGiDrawable* drawable = nullptr;
    OdGiDrawablePtr transient;
    OdGsModelPtr model;
    // Where the root was drawn, so that its area can be redrawn when it leaves.
    OdGeExtents3d extents;
    int lineweight = 0;
    // What a regeneration recorded for the next display, when the vectorizer records.
    OdGiGeometryMetafilePtr rootMetafile;
  };

  // What the view keeps per overlay it draws into.
  struct GsViewOverlayData {
    enum : OdUInt32 { kMatrixValid = 1, kDepthNotFromExtents = 2 };
    OdUInt32 flags = 0;
    OdGeMatrix3d worldToDevice;
    OdGeExtents3d extents;
  };
  using OverlayContainer = OdGsOverlayDataContainer<GsViewOverlayData>;

  OdGsViewImpl();
  ~OdGsViewImpl() override;

  OdUInt32 flags() const { return m_flags; }
  int viewId() const { return m_viewId; }
  int regenerationKind() const { return m_regenerationKind; }
  // The drawing context: the device's, unless a vectorizing view keeps its own.
  virtual OdGiContext* userGiContext() const;
  // A view that keeps no context of its own only redraws with the device's new one.
  virtual void setUserGiContext(OdGiContext* /*context*/) { invalidate(); }

  // Drawing: a vectorizing view refreshes itself end to end (update) or in the two halves a
  // composite device runs separately. A plain view has no vectorizer: each raises
  // 3 "Not implemented yet" so that nothing passes for a drawn picture.
  virtual void update();
  virtual void geometryPass();
  virtual void screenPass();

  // Device and client.
  OdGsDevice* device() const override;
  OdGsBaseVectorizeDevice* baseDevice() const { return m_device; }
  void attachToDevice(OdGsBaseVectorizeDevice* device, const OdGsClientViewInfo* info);
  // The module that made the view; it hears of the view's end.
  void setModule(OdGsBaseModule* module);
  OdGsBaseModule* module() const;
  // The device is going away before the view: the view forgets it without giving its id back.
  void detachFromDevice() { m_device = nullptr; }
  void clientViewInfo(OdGsClientViewInfo& info) const override;
  const OdGsClientViewInfo& storedClientViewInfo() const { return m_clientInfo; }
  OdDbStub* viewportObjectId() const override { return m_clientInfo.viewportObjectId; }
  bool isSameViewAs(const OdGsViewImpl* other) const;
  bool isLiveViewId(int id) const;

  // Lineweights.
  double lineweightToDcScale() const { return m_lineweightToDcScale; }
  void setLineweightToDcScale(double scale);
  void setLineweightEnum(int count, const OdUInt8* widths);
  double lineweightMmToPixels(double value) const { return value * 100.0 * m_lineweightToDcScale; }
  int lineweightToPixels(int lineweight) const;
  const std::vector<OdUInt8>& lineweightTable() const { return m_lineweightTable; }
  // Exchanges the table for the length of a drawing pass: the view stays valid.
  void swapLineweightTable(std::vector<OdUInt8>& table) { m_lineweightTable.swap(table); }

  // Rectangles.
  void setInvertedAxes(bool xInverted, bool yInverted);
  void setScreenRect(double minX, double minY, double maxX, double maxY);
  void setScreenRect(const OdGsDCRect& rect);
  void screenRect(double& minX, double& minY, double& maxX, double& maxY) const;
  OdGsDCRect screenRectInt() const;
  void setViewportRect(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
  void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) override {
    setViewportRect(lowerLeft, upperRight);
  }
  void viewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  void setClipRegion(int contourCount, const int* counts, const OdGePoint2d* points);
  void setClipRegionInt(int contourCount, const int* counts, const OdGsDCPoint* points);
  void clipRegion(std::vector<int>& counts, std::vector<OdGePoint2d>& points) const;
  // False (both arrays empty) when a vertex lies outside the integer range.
  bool clipRegionInt(std::vector<int>& counts, std::vector<OdGsDCPoint>& points) const;

  // Frame and options.
  void setBorderProperties(OdUInt32 color, int width);
  void borderProperties(OdUInt32& color, int& width) const;
  void setBorderVisible(bool visible);
  bool isBorderVisible() const { return (m_flags & kBorderVisible) != 0; }
  void setUpdateRateLimit(double rate);
  bool hasUpdateRateLimit() const { return m_hasUpdateRateLimit; }
  double updateRateLimit() const { return m_updateRateLimit; }
  void clearUpdateRateLimit() { m_hasUpdateRateLimit = false; }
  void hide() override { m_flags |= kHidden; }
  void show() override { m_flags &= ~kHidden; }
  bool isVisible() const override { return (m_flags & kHidden) == 0; }
  void setLinetypeScaleMultiplier(double factor);
  double linetypeScaleMultiplier() const { return m_linetypeScaleMultiplier; }
  void setAlternateLinetypeScaleMultiplier(double factor);
  double alternateLinetypeScaleMultiplier() const { return m_alternateLinetypeScaleMultiplier; }
  void setTriStateOption(int value);
  void setBackground(OdDbStub* id);
  OdDbStub* background() const { return m_backgroundId; }
  void setVisualStyle(OdDbStub* id);
  OdDbStub* visualStyle() const { return m_visualStyleId; }
  void setDefaultLighting(bool on, int type);
  bool isDefaultLightingOn() const { return (m_flags & kDefaultLightingOn) != 0; }
  int defaultLightingType() const { return m_defaultLightingType; }
  // The view's own visual style: a copy of `style`, kept in the view's transient drawable; the
  // view is invalidated only when the style differs from the one it holds.
  virtual void setVisualStyleObject(const OdGiVisualStyle& style);
  // The view's own style, else the style its visual style id names (read through the drawing
  // context and the database's visual style extension); false when there is neither.
  virtual bool visualStyleObject(OdGiVisualStyle& out) const;
  // What the vectorizer hands over from the viewport's visual style property.
  void setViewportVisualStyle(const OdGiVisualStyle& style) { setVisualStyleObject(style); }
  // The drawable that reports the view's appearance; null until first needed.
  OdGsTransientVisualStyleDrawable* visualStyleDrawable() const {
    return m_visualStyleDrawable.get();
  }
  // The view's visual style as the background and the cache see it: the view's own style, else
  // the one its id names; false when there is none.
  bool viewportVisualStyle(OdGiVisualStyle& out) const { return visualStyleObject(out); }

  // ---- viewport properties: what the view follows of the viewport object it shows ----
  // Brings the property set up to date from the viewport object (or, without one, from the
  // view's own appearance) for the kinds in `flags`; true when the view has a property set.
  bool updateViewportProperties(OdUInt32 flags);
  OdGsPropertiesPtr viewportProperties() const { return m_viewportProperties; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const;
  OdGsPropertiesPtr viewportSubProperty(OdUInt32 type) const { return propertiesForType(type); }
  // The annotation scale of the viewport object shown; null without one.
  OdDbStub* viewportAnnotationScaleId() const;
  bool viewportHasSynergyData() const;
  // The field rectangle in eye coordinates, centred on the target.
  void fieldRectInEye(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;

  bool hasWireframeModeVariant() const { return (m_flags & kPlotWireframe) != 0; }
  bool hasHiddenModeVariant() const { return (m_flags & kPlotHidden) != 0; }
  // The plot switches: a plot shaded as wireframe or hidden draws in render mode 1 or 2 with
  // the plot's own rules (setting a switch sets the mode). Views that draw no plot wireframe of
  // their own leave it to the render mode.
  virtual bool supportsPlotWireframe() const { return false; }
  virtual bool supportsPlotHidden() const { return true; }
  bool isPlotWireframe() const { return (m_flags & kPlotWireframe) != 0; }
  void setPlotWireframe(bool on);
  bool isPlotHidden() const { return (m_flags & kPlotHidden) != 0; }
  void setPlotHidden(bool on);
  bool isPlotTransparency() const { return (m_flags & kPlotTransparency) != 0; }
  void setPlotTransparency(bool on);
  [[noreturn]] virtual void snapshot();

  // Camera.
  void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  OdGePoint3d position() const override { return m_position; }
  OdGePoint3d target() const override { return m_target; }
  OdGeVector3d upVector() const override { return m_upVector; }
  OdGeVector3d eyeVector() const { return m_eyeVector; }
  OdGeVector3d eyeXAxis() const { return m_eyeXAxis; }
  double eyeDistance() const { return m_eyeDistance; }
  double requestedFieldWidth() const { return m_fieldWidth; }
  double requestedFieldHeight() const { return m_fieldHeight; }
  double lensLength() const { return m_lensLength; }
  void setLensLength(double length);
  bool isPerspective() const override { return (m_flags & kPerspectiveOn) != 0; }
  void setFrontClipEnabled(bool on);
  bool isFrontClipEnabled() const { return (m_flags & kFrontClipOn) != 0; }
  void setFrontClip(double distance);
  double frontClip() const { return m_frontClip; }
  void setBackClipEnabled(bool on);
  bool isBackClipEnabled() const { return (m_flags & kBackClipOn) != 0; }
  void setBackClip(double distance);
  double backClip() const { return m_backClip; }

  // Culling: while the device keeps culling volumes, the region the camera can show, rebuilt on
  // first use after each change of the camera. Without a volume every shape counts as inside.
  void updateCullingVolume() const;
  const OdGsCullingVolume* cullingVolume() const;
  bool intersects(const OdGsCullShape& shape) const;
  OdGsCullingVolume::Classification classify(const OdGsCullShape& shape) const;
  void transformBy(const OdGeMatrix3d& xfm);
  void refreshCullingVolume() { updateCullingVolume(); }
  bool hasCullingVolume() const { return cullingVolume() != nullptr; }
  bool cullingVolumeQuery(const OdGsCullShape& shape) const { return intersects(shape); }
  OdGsCullingVolume::Classification cullingVolumeIntersect(const OdGsCullShape& shape) const {
    return classify(shape);
  }
  void cullingVolumeTransform(const OdGeMatrix3d& xfm) { transformBy(xfm); }
  OdGsCullingVolumePtr cullingVolumeRef() const { return OdGsCullingVolumePtr(cullingVolume()); }

  // Render mode; returns whether it changed (and the view was invalidated).
  bool setRenderMode(int mode);
  int renderMode() const { return m_renderMode; }
  // The render mode for one step of a pass: nothing is invalidated and the mode options stay;
  // the caller puts the returned mode back.
  int exchangeRenderModeForPass(int mode) {
    const int previous = m_renderMode;
    m_renderMode = mode;
    return previous;
  }
  void setMode(RenderMode mode) override { setRenderMode(mode); }
  RenderMode mode() const override { return static_cast<RenderMode>(m_renderMode); }

  // Root drawables.
  bool add(OdGiDrawable* sceneGraph, OdGsModel* model) override;
  bool erase(OdGiDrawable* sceneGraph) override;
  void eraseAll() override;
  const std::vector<RootEntry>& rootDrawables() const { return m_roots; }
  std::vector<RootEntry>& rootEntries() { return m_roots; }
  int modelledRootCount() const { return m_modelledRootCount; }
  // The model of the first root that is the drawable; null when it is no root.
  OdGsModel* modelOf(const OdGiDrawable* drawable) const;
  // The root's drawable: the held one, or the database object opened through the context.
  OdGiDrawablePtr openRoot(const RootEntry& entry) const;
  // Records where a root was drawn (the display pass does), so its area can be redrawn.
  void setRootExtents(std::size_t index, const OdGeExtents3d& extents, int lineweight);
  // The distinct models of the roots, in order of first appearance.
  std::vector<OdGsModel*> models() const;

  // Validity.
  void invalidate() override;
  // Sets the invalid bit alone; the device uses it when it is itself wholly invalid.
  void markInvalid() { m_flags |= kInvalid; }
  // The outcome of a pass: an aborted pass leaves the view invalid and needing regeneration.
  void setPassOutcome(bool invalid, bool regenerationNeeded) {
    m_flags = invalid ? m_flags | kInvalid : m_flags & ~kInvalid;
    m_flags = regenerationNeeded ? m_flags | kModelsChanged : m_flags & ~kModelsChanged;
  }
  // A regeneration that stopped at the pass's time limit leaves the view out of date, so that
  // the next update goes on with it; taking the note clears it.
  void noteRegenerationCutShort() { m_regenerationCutShort = true; }
  bool takeRegenerationCutShort() { return std::exchange(m_regenerationCutShort, false); }
  // The models must be regenerated for the view (or not), whatever its invalid bit.
  void setRegenerationNeeded(bool needed) {
    m_flags = needed ? m_flags | kModelsChanged : m_flags & ~kModelsChanged;
  }
  void invalidateRect(const OdGsDCRect& rect);
  virtual bool isValid() const;
  // ---- parallel display ----
  enum ViewOptions : OdUInt32 {
    // Views displayed at once must not overlap on screen (a view draws over what lies below).
    kParallelByOverlap = 0x2,
  };
  virtual OdUInt32 viewOptions() const { return 0; }
  // How many threads the view's drawing may use; 1 in a view that draws on one.
  virtual int maxRegenThreads() const { return 1; }
  // Whether the view can draw under a device's update manager (which may leave recordings out).
  virtual bool acceptsUpdateManager() const { return true; }

  // Copies.
  OdGsViewPtr cloneView(bool cloneParameters, bool cloneGeometry);
  void copyParametersTo(OdGsView* other) const;

  // Layers frozen in this view, ascending.
  void freezeLayer(OdDbStub* layer);
  void thawLayer(OdDbStub* layer);
  void clearFrozenLayers();
  const std::vector<OdDbStub*>& frozenLayers() const { return m_frozenLayers; }
  bool isLayerVisibleInView(OdDbStub* layer) const;
  // Takes the frozen-layer edits since the last merge: the layers whose state changed are listed
  // and the view is invalidated; with no change the models need nothing.
  void mergeFrozenLayers();
  const std::vector<OdDbStub*>& changedFrozenLayers() const { return m_changedFrozenLayers; }
  // The models drop this view's viewport-dependent graphics.
  void invalidateCachedViewportGeometry();
  // Each model takes this view's current parameters; then the view stops (reset) or starts
  // adding up its changes in the models.
  void propagateViewToModels(bool resetAccumulation);
  // The models' graphics for this view are current again (run just before regenerating).
  void markModelsUpToDate();
  // True while no model keeps a filled record for this view.
  bool isNewToModels() const;
  // The view's local id in the model (its own id for no model, or a model without a table); the
  // last model asked is remembered, as the cache asks for one model many times in a row.
  int localViewIdIn(const OdGsModel* model) const;

  // ---- overlays ----
  const OverlayContainer& overlayData() const { return m_overlays; }
  OverlayContainer& overlayData() { return m_overlays; }
  OdUInt32 overlayMask() const { return m_overlays.existingMask(); }
  // Forgets the cached world-to-device matrix of every overlay (parameters changed).
  void dropOverlayMatrices();
  // A value below 13 is one overlay, anything else a mask; `add` grows instead of replacing.
  void setOverlayExtents(OdUInt32 overlayOrMask, const OdGeExtents3d& extents, bool add);
  void overlayExtents(int overlay, OdGeExtents3d& extents) const;
  void setOverlayDepthMark(int overlay, bool on);
  // Redraws the device area of a world box drawn with the model at that lineweight.
  virtual void invalidateExtents(const OdGeExtents3d& extents, const OdGsModel* model,
                                 int lineweight);
  // Extra pixels on each side of an invalidated area; none here.
  virtual double extraWidth() const { return 0.0; }
  // The device's invalid rectangles of the overlay, clipped to this view.
  std::vector<OdGsDCRect> invalidRectsInView(int overlay) const;
  OdGeMatrix3d worldToDeviceForOverlay(int overlay) const;
  OdGeMatrix3d fullProjectionToDevice(int overlay) const;

  // Transforms derived from the parameters.
  int viewRotation() const;
  double deviceAspect() const;
  double fieldWidth() const override;
  double fieldHeight() const override;
  double focalLength() const;
  OdGeMatrix3d perspectiveMatrix() const;
  bool applyPerspective(OdGePoint3d& point) const;
  bool undoPerspective(OdGePoint3d& point) const;
  OdGeMatrix3d eyeToWorldMatrix() const;
  OdGeMatrix3d worldToEyeMatrix() const;
  OdGeMatrix3d viewingMatrix() const override { return worldToEyeMatrix(); }
  OdGeMatrix3d projectionMatrixFor(OdUInt32 options) const;
  OdGeMatrix3d projectionMatrix() const { return projectionMatrixFor(kAllProjectionOptions); }
  OdGeMatrix3d screenMatrix() const;
  OdGeMatrix3d worldToDeviceMatrix() const;
  virtual OdGeMatrix3d objectToDeviceMatrix() const { return worldToDeviceMatrix(); }
  void eyeViewportCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;
  void viewScreenCorners(OdGePoint2d& first, OdGePoint2d& second) const;
  OdGsDCRect viewPixelRect() const;
  void screenRectRounded(OdGsDCPoint& first, OdGsDCPoint& second) const;
  bool hasVisibleArea() const;
  void pixelDensity(const OdGePoint3d& point, double& perX, double& perY,
                    bool usePerspective) const;
  void pixelDensityAt(const OdGePoint3d& point, OdGePoint2d& density,
                      bool usePerspective) const override {
    pixelDensity(point, density.x, density.y, usePerspective);
  }
  double linePatternCriterion() const;
  double computeDeviation(int kind, const OdGePoint3d& point) const;
  void recomputeDeviations();
  double deviation(int kind, const OdGePoint3d& point, bool recompute) const;
  bool pointInViewport(const OdGePoint2d& devicePoint) const;
  // The depth range of the whole scene; no view here knows one.
  virtual bool sceneDepthRange(double& /*farSide*/, double& /*nearSide*/) const { return false; }

  // Camera movements.
  void dolly(double x, double y, double z);
  void dolly(const OdGeVector3d& delta) { dolly(delta.x, delta.y, delta.z); }
  void roll(double angle);
  void orbit(double xAngle, double yAngle);
  void turnCamera(double xAngle, double yAngle);
  void zoom(double factor) override;
  void zoomExtents(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint);
  void zoomWindow(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
  bool pointInView(const OdGePoint3d& point) const;
  bool extentsInView(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint) const;

  // The model id tables that hold this view; each is told when the view dies.
  void addLocalIdTable(OdGsBaseModelLocalIds* table);

  // ---- the graphics cache file (records in gs/cache/filer/) ----
  // The view record; false stops the save or load. A load keeps of the root drawables only
  // which drawables the view shows; what they drew is drawn again.
  bool saveViewState(OdGsFiler& filer) const;
  bool loadViewState(OdGsFiler& filer);
  virtual bool saveViewClientData(OdGsFiler& /*filer*/) const { return true; }
  virtual bool loadViewClientData(OdGsFiler& /*filer*/) { return true; }
  // Shows through `model` every root of one of the ids (ascending) that has no model yet;
  // answers how many it bound.
  int bindRootsToModel(const std::vector<OdDbStub*>& sortedIds, OdGsModel* model);

 protected:
  // A completed drawing pass leaves the view up to date.
  void markValid() { m_flags &= ~(kInvalid | kModelsChanged); }
  // While a selection by integer device points runs.
  void setIntPointSelection(bool on) {
    m_flags = on ? m_flags | kIntPointSelection : m_flags & ~kIntPointSelection;
  }

 private:
  void viewChanged();
  void moveAndRefit(const OdGeVector3d& delta, double newWidth, double newHeight);
  void swingCamera(double xAngle, double yAngle, bool moveTarget);
  void effectiveField(double& u, double& v) const;
  // A dependent parallel view takes the device's reference view's volume, carried over through
  // the pixels both show; false when it has none to take.
  bool deriveCullingVolume() const;
  bool perspectiveFrustumContains(const OdGePoint3d* eyePoints, int count, bool all) const;

  mutable OdUInt32 m_flags = kInvalid | kDefaultLightingOn;
  mutable OdGsCullingVolumePtr m_cullingVolume;
  OdUInt32 m_borderColor = 0;
  int m_borderWidth = 0;
  double m_frontClip = 1.0;
  double m_backClip = 0.0;
  bool m_invertedX = false;
  bool m_invertedY = true;
  double m_screenRect[4] = {0.0, 0.0, 1.0, 1.0};
  OdGePoint2d m_viewportLowerLeft{0.0, 0.0};
  OdGePoint2d m_viewportUpperRight{1.0, 1.0};
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  double m_lensLength = 50.0;
  double m_eyeDistance = 1.0;
  OdGePoint3d m_position{0.0, 0.0, -1.0};
  OdGePoint3d m_target{0.0, 0.0, 0.0};
  OdGeVector3d m_upVector{0.0, 1.0, 0.0};
  OdGeVector3d m_eyeVector{0.0, 0.0, 1.0};
  OdGeVector3d m_eyeXAxis{1.0, 0.0, 0.0};
  mutable OdGeMatrix3d m_eyeToWorld;
  mutable OdGeMatrix3d m_worldToEye;
  std::vector<int> m_clipCounts;
  std::vector<OdGePoint2d> m_clipPoints;
  double m_linetypeScaleMultiplier = 1.0;
  double m_alternateLinetypeScaleMultiplier = 1.0;
  double m_lineweightToDcScale = 1.0;
  std::vector<OdUInt8> m_lineweightTable;
  double m_cachedDeviations[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  OdDbStub* m_backgroundId = nullptr;
  OdDbStub* m_visualStyleId = nullptr;
  int m_defaultLightingType = 1;
  OdGsVisualStyleDrawableSlot m_visualStyleDrawable;
  OdGsPropertiesPtr m_viewportProperties;
  OdGsBaseVectorizeDevice* m_device = nullptr;
  OdRxObjectPtr m_module;
  OdGsClientViewInfo m_clientInfo;
  int m_viewId = 0;
  std::vector<OdSmartPtr<OdGsBaseModelLocalIds>> m_localIdTables;
  int m_regenerationKind = 2;
  int m_renderMode = 0;
  std::vector<RootEntry> m_roots;
  OverlayContainer m_overlays;
  mutable OdMutex m_overlayLock;
  // Held, so that a model freed and another made at its address cannot inherit its id.
  mutable OdGsModelPtr m_lastIdModel;
  mutable int m_lastLocalId = 0;
  std::vector<OdDbStub*> m_frozenLayers;
  std::vector<OdDbStub*> m_appliedFrozenLayers;
  std::vector<OdDbStub*> m_changedFrozenLayers;
  int m_modelledRootCount = 0;
  bool m_hasUpdateRateLimit = false;
  double m_updateRateLimit = 1.0;
  bool m_regenerationCutShort = false;
};
using OdGsViewImplPtr = OdSmartPtr<OdGsViewImpl>;
