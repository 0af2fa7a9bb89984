// The base of the drawing devices: the ordered views, the device rectangle, the palette and the
// background, the drawing context handed to the views, the invalid state of each overlay, the
// pool of view ids the views draw theirs from, and the update that brings every out-of-date view
// up to date.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiTransientManager.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsMtServices.h"
#include "gs/OdGsOverlayDataContainer.h"
#include "gs/OdGsUpdateManager.h"
#include "gs/OdGsViewImpl.h"

class OdGsBaseModule;
class OdGsEntityNode;
class OdGsFiler;
class OdGsModel;

class OdGsBaseVectorizeDevice : public OdGsDevice {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBaseVectorizeDevice);

  enum DeviceFlags : OdUInt32 {
    kWhollyInvalid = 0x1,
    kSortsOverlays = 0x2,  // roots are kept in the order of their overlays
    kDisplayAllOverlays = 0x4,
    kCapabilityBit = 0x8,
    kNoMarkerHighlight = 0x10,
    kMarkerHighlightNoKeyCheck = 0x20,
    kUseOverlays = 0x40,  // render types map to distinct overlays
    kParallelDisplayRunning = 0x200,
    kMultiViewPass = 0x400,
    kLineweightScaled = 0x800,
    kSynergyViewport = 0x1000,
    kCullingVolumes = 0x2000,  // views keep a culling volume
    kLimitRegenTime = 0x8000,
  };
  enum UpdateModeFlags : OdUInt32 {
    kParallelRegen = 0x1,
    kParallelDisplay = 0x2,
    kExtendedThreadCapacity = 0x4,  // a pool's extended capacity bounds the threads
    kTimedUpdate = 0x10,
    kCompositeClientMode = 0x20,
  };

  // What the device keeps per overlay: the rectangles to redraw (the overlay being wholly
  // invalid is a bit of the container).
  struct GsDeviceOverlayData {
    std::vector<OdGsDCRect> invalidRects;
  };
  using OverlayContainer = OdGsOverlayDataContainer<GsDeviceOverlayData>;

  OdGsBaseVectorizeDevice();
  ~OdGsBaseVectorizeDevice() override;

  // The module that made the device; views are made through it.
  OdGsBaseModule* module() const { return m_module.get(); }
  void setModule(OdGsBaseModule* module);

  // View ids: the last id given back is reused first; a fresh id otherwise.
  int takeViewId();
  void giveBackViewId(int id);
  int nextViewId() const { return m_nextViewId; }
  const std::vector<int>& freeViewIds() const { return m_freeViewIds; }

  OdUInt32 deviceFlags() const { return m_deviceFlags; }
  // Whether the models shown here cache inserts by block reference nodes; off by default.
  bool blocksCache() const { return m_blocksCache; }
  void setBlocksCache(bool on) { m_blocksCache = on; }
  void setDeviceFlag(OdUInt32 bits, bool on);
  OdUInt32 updateModeFlags() const { return m_updateMode; }
  void setUpdateModeFlag(OdUInt32 bits, bool on);
  // A composite client updates in two device-wide passes (geometry, then screen) and keeps
  // merged invalid rectangles; any other device redraws whole overlays.
  virtual bool isCompositeClient() const { return (m_updateMode & kCompositeClientMode) != 0; }
  void setCompositeClient(bool composite) { setUpdateModeFlag(kCompositeClientMode, composite); }
  virtual bool supportsParallelDisplay() const { return false; }
  // The threads the last parallel screen update displayed views on.
  int parallelDisplayThreads() const { return m_parallelDisplayThreads; }
  void setParallelDisplayThreads(int count) { m_parallelDisplayThreads = count; }
  // The device's handle on the process's thread pool: made by the first composite update that
  // asks for parallel work, null without a pool.
  const OdGsMtServicesPtr& mtServices() const { return m_mtServices; }

  // ---- invalid state ----
  bool isWhollyInvalid() const { return (m_deviceFlags & kWhollyInvalid) != 0; }
  bool isUpToDate() const;
  void invalidate() override;
  virtual void invalidateRect(const OdGsDCRect& rect);
  virtual void invalidateOverlayRect(OdUInt32 overlayMask, const OdGsDCRect& rect);
  virtual void invalidateOverlays(OdUInt32 overlayMask);
  // With a view, the rectangle in the view's overlays; else in all of them.
  void invalidateViewArea(const OdGsViewImpl* view, const OdGsDCRect& rect);
  // 2 wholly invalid, 1 has rectangles, 0 nothing to redraw (or no such overlay).
  int overlayInvalidState(int overlay) const;
  // The invalid rectangles of an overlay, or null when it has no record; 28 beyond the overlays.
  const std::vector<OdGsDCRect>* deviceInvalidRects(int overlay) const;
  // Whether some existing overlay of the mask has a rectangle.
  bool hasInvalidRects(OdUInt32 overlayMask) const;
  // The box of every rectangle of the mask's overlays; false (out untouched) when there is none.
  bool unionInvalidRects(OdGsDCRect& out, OdUInt32 overlayMask) const;
  // Whether the overlays of the mask need part of the view redrawn; `fallback` when none of
  // them has rectangles.
  bool touchesView(const OdGsViewImpl& view, bool fallback, OdUInt32 overlayMask) const;
  const OverlayContainer& overlays() const { return m_overlays; }

  // ---- overlays of models ----
  int defaultRenderType() const { return m_defaultRenderType; }
  void setDefaultRenderType(int renderType) { m_defaultRenderType = renderType; }
  virtual int overlayForRenderType(int renderType) const;
  virtual int renderTypeOrdinal(int renderType) const { return renderType + 3; }
  int overlayForModel(const OdGsModel* model) const;
  void modelAddedToView(OdGsViewImpl& view, const OdGsModel* model);
  void modelRemovedFromView(OdGsViewImpl& view, const OdGsModel* model);

  // ---- rectangle, palette, background, context ----
  const OdGsDCRect& deviceRect() const { return m_deviceRect; }
  // The rectangle from reals, each rounded half away from zero; and read back as reals.
  void resizeReal(double minX, double minY, double maxX, double maxY);
  void deviceRectReal(double& minX, double& minY, double& maxX, double& maxY) const;
  int deviceWidth() const;
  int deviceHeight() const;
  // The background the palette was made for: the context's, else palette entry 0.
  OdUInt32 paletteBackground() const;
  const std::vector<OdUInt32>& logicalPalette() const { return m_palette; }
  // The first view whose client says it is the reference view (client flag 2), or null.
  OdGsViewImpl* firstViewWithClientFlag2() const;

  // ---- vectorizers taking part in a pass ----
  // The slot of a vectorizer that starts running; counted atomically.
  int registerRunningVectorizer() { return m_runningVectorizers.fetch_add(1); }
  void resetRunningVectorizers() { m_runningVectorizers.store(0); }
  int runningVectorizerCount() const { return m_runningVectorizers.load(); }

  // ---- update ----
  // The screen pass of one view (when asked), then the view's two invalid bits follow whether
  // the drawing context aborted.
  void finishViewScreenPass(OdGsViewImpl& view, bool display);
  // Whether the drawing context asks the update to stop.
  bool regenAborted() const;
  virtual void updateGeometry();
  virtual void updateScreen();
  // Duration of the last timed composite update, in milliseconds.
  double totalTime() const { return m_totalTime; }
  double geometryTime() const { return m_geometryTime; }
  double screenTime() const { return m_screenTime; }
  // The error the last update swallowed; empty when it ran through.
  const std::string& lastUpdateError() const { return m_lastUpdateError; }
  // A drawable failed but the update went on with the others: the update still ends with the
  // device invalid and the first such error kept, so a partial picture never passes for whole.
  void reportDrawableFailure(const std::string& error);
  // The drawing steps (primitives and nested drawables) one update may spend over all its views
  // and passes; an update that reaches it stops and fails with a message that says so.
  void setDrawingBudget(OdUInt64 steps) { m_drawingBudget = steps; }
  OdUInt64 drawingBudget() const { return m_drawingBudget; }
  // What the update has left, and the steps a pass spent (kept below the budget); a pass that
  // stopped at the budget (`exhausted`) or at the conversion's time (`timeSpent`) fails the
  // update with its reason.
  OdUInt64 remainingDrawingSteps() const;
  void chargeDrawingSteps(OdUInt64 steps, bool exhausted, bool timeSpent);

  // ---- transient drawables ----
  // The manager the device owns from its construction; a client may replace it.
  OdGiTransientManager* transientManager() const { return m_transientManager.get(); }
  void setTransientManager(OdGiTransientManager* manager);

  // ---- update manager ----
  // The manager the device holds (a reference added); with `create`, a new one, not stored,
  // when it holds none; else null.
  OdGsUpdateManagerPtr updateManager(bool create = false) const;
  bool hasUpdateManager() const { return !m_updateManager.isNull(); }
  // Stores the manager (or drops it with null) and installs the device's callback on it, which
  // marks the entity nodes the manager did not admit. A first manager must be accepted by every
  // view, else "Not applicable".
  void setUpdateManager(OdGsUpdateManager* manager);

  // ---- the graphics cache file (records in gs/cache/filer/) ----
  // The device, its views and the models they show, with every cache node. False, with what
  // was written or made so far left as it is, when a record cannot be saved or read; a file
  // refused as damaged raises "Invalid input" with the reason.
  bool saveDeviceState(OdGsFiler& filer) const;
  bool loadDeviceState(OdGsFiler& filer);
  virtual bool isStateSavingSupported() const { return false; }
  virtual bool saveDeviceClientData(OdGsFiler& /*filer*/) const { return true; }
  virtual bool loadDeviceClientData(OdGsFiler& /*filer*/) { return true; }
  virtual bool saveDeviceFinalData(OdGsFiler& /*filer*/) const { return true; }
  virtual bool loadDeviceFinalData(OdGsFiler& /*filer*/) { return true; }

  // ---- views ----
  void insertView(int index, OdGsView* view);
  bool eraseViewAt(int index);
  void eraseAllViews();

  // OdGsDevice.
  OdGiContext* userGiContext() const override { return m_context; }
  void setUserGiContext(OdGiContext* context) override;
  void update(OdGsDCRect* updatedRect = nullptr) override;
  void onSize(const OdGsDCRect& outputRect) override;
  OdGsViewPtr createView() override;
  OdGsViewPtr createViewFor(const OdGsClientViewInfo& info) override;
  void addView(OdGsView* view) override;
  OdGsModel* createModel() override;
  int numViews() const override { return static_cast<int>(m_views.size()); }
  OdGsView* viewAt(int index) override;
  bool eraseView(OdGsView* view) override;
  bool setBackgroundColor(OdUInt32 backgroundColor) override;
  OdUInt32 getBackgroundColor() override { return m_background; }
  void setLogicalPalette(const OdUInt32* palette, int numColors) override;

 protected:
  // Called when an overlay starts or stops being used by some view's model.
  virtual void overlayAdded(int /*overlay*/) {}
  virtual void overlayRemoved(int /*overlay*/) {}
  // The view object a device of this kind shows: the module's view when a module made the
  // device, a plain view otherwise.
  virtual OdGsViewImplPtr makeView();
  // Clears every invalid rectangle and mark: what a completed update leaves.
  void markUpToDate();

 private:
  OdGsViewImpl* viewImplAt(std::size_t index) const { return m_views[index].get(); }
  void attachNewView(OdGsViewImpl& view, const OdGsClientViewInfo* info);
  void eraseViewEntry(std::size_t index);
  // The sections of a cache file load, and what ends the load however far the read came.
  bool readDeviceSections(OdGsFiler& filer, std::vector<OdGsModelPtr>& loaded);
  bool finishDeviceLoad(OdGsFiler& filer, const std::vector<OdGsModelPtr>& loaded, bool complete);
  void wholeDeviceInvalid();
  void runViewByView();
  void runComposite(bool hasOutputRect);
  // Under an update manager: queues every cached entity's recording of each view, and lets the
  // manager decide what display shows.
  void admitRecordings();
  // Every entity node of the cache models of every view, with the view and its id there.
  void forEachCachedEntity(
      const std::function<void(OdGsViewImpl&, int, OdGsEntityNode&)>& fn) const;

  OdSmartPtr<OdGsBaseModule> m_module;
  std::vector<int> m_freeViewIds;
  int m_nextViewId = 0;
  std::vector<OdGsViewImplPtr> m_views;
  std::vector<OdUInt32> m_palette;
  OdUInt32 m_background = 0;
  OdGsDCRect m_deviceRect;
  OdGiContext* m_context = nullptr;
  int m_defaultRenderType = 0;
  OdUInt32 m_deviceFlags = kWhollyInvalid;
  bool m_blocksCache = false;
  OverlayContainer m_overlays;
  OdUInt32 m_updateMode = 0;
  double m_totalTime = 0.0;
  double m_geometryTime = 0.0;
  double m_screenTime = 0.0;
  std::atomic<int> m_runningVectorizers{0};
  std::string m_lastUpdateError;
  std::string m_drawableFailure;
  OdUInt64 m_drawingBudget = OdGiBaseVectorizer::kDefaultPrimitiveBudget;
  std::atomic<OdUInt64> m_drawingSpent{0};
  OdMutex m_invalidationLock;
  OdGiTransientManagerPtr m_transientManager;
  OdGsUpdateManagerPtr m_updateManager;
  OdGsMtServicesPtr m_mtServices;
  int m_parallelDisplayThreads = 1;
};
using OdGsBaseVectorizeDevicePtr = OdSmartPtr<OdGsBaseVectorizeDevice>;

// Adds an invalid rectangle to a list, merging it with every rectangle that lies within 9 device
// units of it on either axis, so that the list stays short.
void odgsAddInvalidRect(std::vector<OdGsDCRect>& list, const OdGsDCRect& rect);

// Keeps an operation from leaving a device that was not wholly invalid marked wholly invalid:
// what the view computes on the side (extents, selection) must not cost a full redraw.
class OdGsDeviceInvalidationGuard {
 public:
  explicit OdGsDeviceInvalidationGuard(OdGsBaseVectorizeDevice* device);
  ~OdGsDeviceInvalidationGuard();
  OdGsDeviceInvalidationGuard(const OdGsDeviceInvalidationGuard&) = delete;
  OdGsDeviceInvalidationGuard& operator=(const OdGsDeviceInvalidationGuard&) = delete;

 private:
  OdGsBaseVectorizeDevice* m_device;
  bool m_wasValid;
};
