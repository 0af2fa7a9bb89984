// The device base: its views, the view id pool, the update and the hooks of its modules.
#include "gs/OdGsBaseVectorizeDevice.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsDCGeometry.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsTransientManagerImpl.h"
#include "gs/OdGsUpdateManagerBase.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdPerfTimer.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "platform/kernel/OdTimeBudget.h"

// Runs a drawing device: keeps the ordered list of views, records what needs redrawing and carries
// out the update. Changes to size, colours, views or models arrive as invalidations, kept per
// overlay as a whole-overlay bit or a list of rectangles, with `kWhollyInvalid` for the device as
// a whole. `update` then sends the views one by one through their own `update` or, for a composite
// client, through a geometry pass, the update manager's admission and a screen pass.
// `markUpToDate` wipes the record only after an update that was neither aborted nor failed, so
// unfinished drawing stays due.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsBaseVectorizeDevice, OdGsDevice)

namespace {

// Sets a bit of a flag word for a scope and puts the old state back, also when an exception
// passes.
class FlagScope {
 public:
  FlagScope(OdUInt32& word, OdUInt32 bit, bool on) : m_word(word), m_bit(bit), m_was(word & bit) {
    if (on)
      m_word |= bit;
    else
      m_word &= ~bit;
  }
  // Only this bit goes back; other bits changed during the scope stay. With word 5 and bit 4
  // switched off, the word is 1 inside the scope and 5 again after it.
  ~FlagScope() { m_word = (m_word & ~m_bit) | m_was; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  OdUInt32& m_word;
  OdUInt32 m_bit;
  OdUInt32 m_was;
};

}  // namespace

OdGsBaseVectorizeDevice::OdGsBaseVectorizeDevice() {
  // Nothing has been drawn yet: every overlay needs drawing.
  m_overlays.setInvalidMask(OdGsOverlay::kAllOverlays);
  m_transientManager =
      OdRxObjectImpl<OdGsTransientManagerImpl, OdGiTransientManager>::createObject(this);
}

OdGsBaseVectorizeDevice::~OdGsBaseVectorizeDevice() {
  // Views that outlive the device (held elsewhere) must not hand their ids back to it, nor
  // tell it about their models.
  for (const auto& view : m_views) view->detachFromDevice();
  m_views.clear();
  // A client may still hold the manager: it must not reach back into a device that is gone.
  if (auto* own = dynamic_cast<OdGsTransientManagerImpl*>(m_transientManager.get()))
    own->detachDevice();
}

// A manager made here is not installed: the method is const and hands out a fresh one on each such
// call. It takes effect only once it is passed to `setUpdateManager`.
OdGsUpdateManagerPtr OdGsBaseVectorizeDevice::updateManager(bool create) const {
  if (!m_updateManager.isNull() || !create) return m_updateManager;
  return OdRxObjectImpl<OdGsUpdateManagerBase, OdGsUpdateManager>::createObject();
}

namespace {

// A node the manager unloads is passed over by display until a later update admits it again.
void markAdmission(int code, OdUInt32 /*viewportId*/, OdDbStub* /*drawableId*/, OdGsNode* node,
                   OdGsUpdateManager::Element* /*element*/) {
  // The element code alone decides: an unload sets the flag, any other code clears it. That
  // clearing is what shows a node again after `admitRecordings` has hidden it. Null and non-entity
  // nodes are passed over.
  if (!node || !OdGsNode::isEntityKind(node->nodeKind())) return;
  node->setFlags(OdGsEntityNode::kEntityNotAdmitted, code == OdGsUpdateManager::kGsElementUnload);
}

}  // namespace

// The views are asked only when a first manager is put in; swapping one for another or passing
// null skips the question. The throw comes before any change, so a refusal leaves the device as it
// was.
void OdGsBaseVectorizeDevice::setUpdateManager(OdGsUpdateManager* manager) {
  if (manager && m_updateManager.isNull() &&
      std::any_of(m_views.begin(), m_views.end(),
                  [](const OdGsViewImplPtr& view) { return !view->acceptsUpdateManager(); }))
    throw OdError(eNotApplicable);
  // What the former manager left out is no longer its to hide.
  if (m_updateManager && m_updateManager.get() != manager) {
    // Left set, the flag would keep these nodes off the screen once no manager is there to clear
    // it.
    forEachCachedEntity([](OdGsViewImpl&, int, OdGsEntityNode& node) {
      node.setFlags(OdGsEntityNode::kEntityNotAdmitted, false);
    });
  }
  m_updateManager = OdGsUpdateManagerPtr(manager);
  if (manager) manager->setCallback(&markAdmission);
}

void OdGsBaseVectorizeDevice::setTransientManager(OdGiTransientManager* manager) {
  m_transientManager = OdGiTransientManagerPtr(manager);
}

void OdGsBaseVectorizeDevice::setModule(OdGsBaseModule* module) {
  m_module = OdSmartPtr<OdGsBaseModule>(module);
}

int OdGsBaseVectorizeDevice::takeViewId() {
  if (m_freeViewIds.empty()) return m_nextViewId++;
  const int id = m_freeViewIds.back();
  m_freeViewIds.pop_back();
  return id;
}

// Each id must come back once only, or two views could share it. With `m_nextViewId` at 3, giving
// back 2 lowers the counter to 2; giving back 0 instead puts 0 on the free list, and the next
// `takeViewId` returns it.
void OdGsBaseVectorizeDevice::giveBackViewId(int id) {
  if (id + 1 == m_nextViewId)
    --m_nextViewId;
  else
    m_freeViewIds.push_back(id);
}

void OdGsBaseVectorizeDevice::setDeviceFlag(OdUInt32 bits, bool on) {
  if (on)
    m_deviceFlags |= bits;
  else
    m_deviceFlags &= ~bits;
}

void OdGsBaseVectorizeDevice::setUpdateModeFlag(OdUInt32 bits, bool on) {
  if (on)
    m_updateMode |= bits;
  else
    m_updateMode &= ~bits;
}

// ---- invalid rectangles ----

void odgsAddInvalidRect(std::vector<OdGsDCRect>& list, const OdGsDCRect& rect) {
  if (list.empty()) {
    list.push_back(rect);
    return;
  }
  const long gap = 9;
  OdGsDCRect c = rect;
  for (;;) {
    std::size_t target = list.size();
    bool removed = false;
    for (std::size_t i = 0; i < list.size();) {
      const OdGsDCRect& e = list[i];
      const bool nearX = c.left - e.right <= gap && e.left - c.right <= gap;
      const bool nearY = c.bottom - e.top <= gap && e.bottom - c.top <= gap;
      if (!nearX && !nearY) {
        ++i;
        continue;
      }
      c.left = std::min(c.left, e.left);
      c.right = std::max(c.right, e.right);
      c.bottom = std::min(c.bottom, e.bottom);
      c.top = std::max(c.top, e.top);
      // The first entry joined becomes the home of the grown rectangle; later ones are dissolved
      // into it and erased. After an erase `i` stays put, as the next entry has moved into its
      // place.
      if (target == list.size()) {
        target = i;
        ++i;
      } else {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        if (i < target) --target;
      }
      list[target] = c;
    }
    if (target == list.size()) {
      list.push_back(rect);
      return;
    }
    // An erased entry means the rectangle may have grown towards entries already passed, so the
    // list is gone through again. Each repeat has removed at least one entry, which bounds the
    // loop.
    if (!removed) return;
  }
}

// Invisible views are not asked, so an invalid but hidden view does not hold the device back.
// Without views the device's own flag decides.
bool OdGsBaseVectorizeDevice::isUpToDate() const {
  if (m_views.empty()) return !isWhollyInvalid();
  return std::none_of(m_views.begin(), m_views.end(),
                      [](const OdGsViewImplPtr& v) { return v->isVisible() && !v->isValid(); });
}

// Rectangles are dropped because the whole-device mark covers them. The views' own marks are
// untouched; `invalidate` sets those.
void OdGsBaseVectorizeDevice::wholeDeviceInvalid() {
  m_overlays.forEach(OdGsOverlay::kAllOverlays,
                     [](int, GsDeviceOverlayData& d) { d.invalidRects.clear(); });
  m_deviceFlags |= kWhollyInvalid;
  m_overlays.setInvalidMask(OdGsOverlay::kAllOverlays);
}

void OdGsBaseVectorizeDevice::invalidate() {
  // Views are marked even when the device already counts as wholly invalid: a view that
  // finished its pass in an update that then failed or was aborted has cleared its own mark,
  // and would otherwise draw nothing next time while the device marks itself up to date.
  for (const auto& view : m_views) view->markInvalid();
  if (!isWhollyInvalid()) wholeDeviceInvalid();
}

void OdGsBaseVectorizeDevice::invalidateRect(const OdGsDCRect& rect) {
  invalidateOverlayRect(OdGsOverlay::kAllOverlays, rect);
}

void OdGsBaseVectorizeDevice::invalidateOverlays(OdUInt32 overlayMask) {
  if (isWhollyInvalid() || overlayMask == 0) return;
  const OdUInt32 live = overlayMask & m_overlays.existingMask();
  m_overlays.setInvalidMask(m_overlays.invalidMask() | live);
  m_overlays.forEach(live, [](int, GsDeviceOverlayData& d) { d.invalidRects.clear(); });
  // Once every existing overlay is wholly invalid, so is the device as a whole, and the views get
  // marked as well.
  if (m_overlays.invalidMask() == m_overlays.existingMask()) invalidate();
}

// Narrows a change to the part that lies on the device. On a device 0 to 800 wide, a rectangle
// from 700 to 900 is kept as 700 to 800, and one starting at 801 is dropped. A rectangle covering
// the whole device marks the overlays wholly invalid instead of adding to their lists.
void OdGsBaseVectorizeDevice::invalidateOverlayRect(OdUInt32 overlayMask, const OdGsDCRect& rect) {
  if (isWhollyInvalid() || overlayMask == 0) return;
  OdMutexAutoLock lock(odThreadsCounter().count() >= 2 ? &m_invalidationLock : nullptr);
  // Without a composite client no rectangles are collected: a change, however small, marks the
  // overlays wholly invalid.
  if (!isCompositeClient()) {
    invalidateOverlays(overlayMask);
    return;
  }
  const OdGsDCRect r = odgsNormalised(rect);
  const OdGsDCRect d = odgsNormalised(m_deviceRect);
  OdGsDCRect cut;
  cut.left = std::max(r.left, d.left);
  cut.right = std::min(r.right, d.right);
  cut.bottom = std::max(r.bottom, d.bottom);
  cut.top = std::min(r.top, d.top);
  if (cut.left > cut.right || cut.bottom > cut.top) return;
  if (cut.left == d.left && cut.right == d.right && cut.bottom == d.bottom && cut.top == d.top) {
    invalidateOverlays(overlayMask);
    return;
  }
  // A wholly invalid overlay gets no rectangles: the mask bit already covers all of it, and
  // `touchesView` looks at that bit only when the list is empty.
  const OdUInt32 partly = overlayMask & ~m_overlays.invalidMask();
  m_overlays.forEach(partly,
                     [&](int, GsDeviceOverlayData& d) { odgsAddInvalidRect(d.invalidRects, cut); });
}

void OdGsBaseVectorizeDevice::invalidateViewArea(const OdGsViewImpl* view, const OdGsDCRect& rect) {
  if (view)
    invalidateOverlayRect(view->overlayMask(), rect);
  else
    invalidateRect(rect);
}

int OdGsBaseVectorizeDevice::overlayInvalidState(int overlay) const {
  if (m_overlays.isWhollyInvalid(overlay)) return 2;
  const GsDeviceOverlayData* data = m_overlays.data(overlay);
  return data && !data->invalidRects.empty() ? 1 : 0;
}

// An index out of range throws, while a valid index without an overlay behind it gives null. The
// pointer leads into the live list, which `markUpToDate` and new invalidations change.
const std::vector<OdGsDCRect>* OdGsBaseVectorizeDevice::deviceInvalidRects(int overlay) const {
  if (overlay < 0 || overlay >= OdGsOverlay::kCount) throw OdError_InvalidIndex();
  const GsDeviceOverlayData* data = m_overlays.data(overlay);
  return data ? &data->invalidRects : nullptr;
}

bool OdGsBaseVectorizeDevice::hasInvalidRects(OdUInt32 overlayMask) const {
  bool found = false;
  m_overlays.forEach(overlayMask, [&](int, const GsDeviceOverlayData& d) {
    found = found || !d.invalidRects.empty();
  });
  return found;
}

// `out` is written only when a rectangle was found; the false result is what makes `update` fall
// back to the device's rectangle. Rectangles spanning 0 to 10 and 50 to 60 give 0 to 60, gap
// included.
bool OdGsBaseVectorizeDevice::unionInvalidRects(OdGsDCRect& out, OdUInt32 overlayMask) const {
  bool found = false;
  OdGsDCRect u;
  m_overlays.forEach(overlayMask, [&](int, const GsDeviceOverlayData& d) {
    for (const OdGsDCRect& r : d.invalidRects) {
      if (!found) {
        u = r;
        found = true;
        continue;
      }
      u.left = std::min(u.left, r.left);
      u.bottom = std::min(u.bottom, r.bottom);
      u.right = std::max(u.right, r.right);
      u.top = std::max(u.top, r.top);
    }
  });
  if (found) out = u;
  return found;
}

// Decides by three cases. A rectangle that meets the view, or a wholly invalid overlay under a
// view with visible area, gives true; rectangles that all miss it give false; with no rectangles
// in the asked overlays the caller's `fallback` is returned.
bool OdGsBaseVectorizeDevice::touchesView(const OdGsViewImpl& view, bool fallback,
                                          OdUInt32 overlayMask) const {
  const OdGsDCRect v = odgsNormalised(view.screenRectInt());
  bool anyRects = false;
  bool touches = false;
  m_overlays.forEach(overlayMask, [&](int overlay, const GsDeviceOverlayData& d) {
    if (touches) return;
    if (d.invalidRects.empty()) {
      if (m_overlays.isWhollyInvalid(overlay) && view.hasVisibleArea()) touches = true;
      return;
    }
    anyRects = true;
    for (const OdGsDCRect& r : d.invalidRects) {
      // Edges that touch count as meeting.
      if (r.left <= v.right && v.left <= r.right && r.bottom <= v.top && v.bottom <= r.top) {
        touches = true;
        return;
      }
    }
  });
  if (touches) return true;
  return anyRects ? false : fallback;
}

// ---- overlays of models ----

int OdGsBaseVectorizeDevice::overlayForRenderType(int renderType) const {
  // Without overlays in use everything goes to overlay 0, which also takes render types outside
  // the table. Type -3 is the first entry and gives overlay 3, type 0 the fourth and gives overlay
  // 0, type 9 the last and gives overlay 2.
  if ((m_deviceFlags & kUseOverlays) == 0) return 0;
  // Render types -3 to 9, in order.
  static constexpr int kOverlays[] = {3, 12, 4, 0, 9, 1, 6, 7, 8, 10, 5, 11, 2};
  const int ordinal = renderTypeOrdinal(renderType);
  if (ordinal < 0 || ordinal >= static_cast<int>(std::size(kOverlays))) return 0;
  return kOverlays[ordinal];
}

int OdGsBaseVectorizeDevice::overlayForModel(const OdGsModel* model) const {
  return overlayForRenderType(model ? static_cast<int>(model->renderType()) : m_defaultRenderType);
}

void OdGsBaseVectorizeDevice::modelAddedToView(OdGsViewImpl& view, const OdGsModel* model) {
  const int overlay = overlayForModel(model);
  view.overlayData().activate(overlay);
  const bool existed = m_overlays.exists(overlay);
  m_overlays.activate(overlay);
  if (existed) return;
  // A new overlay has never been drawn.
  m_overlays.setInvalidMask(m_overlays.invalidMask() | OdGsOverlay::bit(overlay));
  overlayAdded(overlay);
}

// Has to arrive at the same overlay as `modelAddedToView` did: a render type or `kUseOverlays`
// flag changed in between would release another one.
void OdGsBaseVectorizeDevice::modelRemovedFromView(OdGsViewImpl& view, const OdGsModel* model) {
  const int overlay = overlayForModel(model);
  view.overlayData().release(overlay);
  if (m_overlays.release(overlay)) overlayRemoved(overlay);
}

// ---- rectangle, palette, background, context ----

int OdGsBaseVectorizeDevice::deviceWidth() const {
  // The rectangle may run backwards, so only the distance counts: left 800 and right 0 give 800,
  // as do left 0 and right 800.
  return static_cast<int>(
      std::lround(std::fabs(static_cast<double>(m_deviceRect.right - m_deviceRect.left))));
}

int OdGsBaseVectorizeDevice::deviceHeight() const {
  return static_cast<int>(
      std::lround(std::fabs(static_cast<double>(m_deviceRect.bottom - m_deviceRect.top))));
}

OdUInt32 OdGsBaseVectorizeDevice::paletteBackground() const {
  if (m_context) return m_context->screenBackground();
  if (m_palette.empty()) throw OdError_InvalidIndex();
  return m_palette.front();
}

OdGsViewImpl* OdGsBaseVectorizeDevice::firstViewWithClientFlag2() const {
  for (const auto& view : m_views)
    if (view->storedClientViewInfo().viewportFlags & OdGsClientViewInfo::kDependentGeometry)
      return view.get();
  return nullptr;
}

void OdGsBaseVectorizeDevice::setUserGiContext(OdGiContext* context) {
  // Views added later get the context in `insertView`; models made earlier by `createModel` go on
  // opening drawables with the one they were made with.
  for (const auto& view : m_views) view->setUserGiContext(context);
  m_context = context;
  // A context brings a drawing: the views will read it through the database's extensions.
  OdGsDbProtocolExtensions::fill();
}

void OdGsBaseVectorizeDevice::onSize(const OdGsDCRect& outputRect) {
  m_deviceRect = outputRect;
  for (const auto& view : m_views) {
    view->setScreenRect(outputRect);
    // A rectangle running backwards turns the axis round: left 800 and right 0 invert X, bottom
    // 600 and top 0 invert Y.
    view->setInvertedAxes(outputRect.right < outputRect.left, outputRect.top < outputRect.bottom);
  }
  invalidate();
}

void OdGsBaseVectorizeDevice::resizeReal(double minX, double minY, double maxX, double maxY) {
  OdGsDCRect rect;
  rect.left = odgsToDevicePixel(minX);
  rect.bottom = odgsToDevicePixel(minY);
  rect.right = odgsToDevicePixel(maxX);
  rect.top = odgsToDevicePixel(maxY);
  onSize(rect);
}

void OdGsBaseVectorizeDevice::deviceRectReal(double& minX, double& minY, double& maxX,
                                             double& maxY) const {
  minX = static_cast<double>(m_deviceRect.left);
  minY = static_cast<double>(m_deviceRect.bottom);
  maxX = static_cast<double>(m_deviceRect.right);
  maxY = static_cast<double>(m_deviceRect.top);
}

bool OdGsBaseVectorizeDevice::setBackgroundColor(OdUInt32 backgroundColor) {
  if (backgroundColor != m_background) {
    m_background = backgroundColor;
    invalidate();
  }
  return true;
}

void OdGsBaseVectorizeDevice::setLogicalPalette(const OdUInt32* palette, int numColors) {
  // Null or a negative count means an empty palette, and comparing with the current one avoids a
  // redraw for no change. The 4 in the byte count is the size of an `OdUInt32`.
  const std::size_t count = palette ? static_cast<std::size_t>(std::max(numColors, 0)) : 0;
  if (count == m_palette.size() &&
      (count == 0 || std::memcmp(palette, m_palette.data(), count * 4) == 0))
    return;
  m_palette.assign(palette, palette + count);
  invalidate();
}

// ---- views ----

OdGsViewImplPtr OdGsBaseVectorizeDevice::makeView() {
  if (m_module) return m_module->newViewFor(this);
  return OdRxObjectImpl<OdGsViewImpl>::createObject();
}

void OdGsBaseVectorizeDevice::attachNewView(OdGsViewImpl& view, const OdGsClientViewInfo* info) {
  view.attachToDevice(this, info);
}

OdGsViewPtr OdGsBaseVectorizeDevice::createView() {
  OdGsViewImplPtr view = makeView();
  if (view.isNull()) return OdGsViewPtr();
  attachNewView(*view, nullptr);
  return OdGsViewPtr(view.get());
}

OdGsViewPtr OdGsBaseVectorizeDevice::createViewFor(const OdGsClientViewInfo& info) {
  OdGsViewImplPtr view = makeView();
  if (view.isNull()) return OdGsViewPtr();
  attachNewView(*view, &info);
  return OdGsViewPtr(view.get());
}

void OdGsBaseVectorizeDevice::addView(OdGsView* view) { insertView(numViews(), view); }

// Throws for null and for views not attached to this device; a view already listed keeps its
// place. The index is clamped: with 3 views, 7 appends and -1 puts the view first.
void OdGsBaseVectorizeDevice::insertView(int index, OdGsView* view) {
  auto* impl = dynamic_cast<OdGsViewImpl*>(view);
  if (!impl || impl->baseDevice() != this) throw OdError(eInvalidInput);
  if (std::any_of(m_views.begin(), m_views.end(),
                  [&](const OdGsViewImplPtr& v) { return v.get() == impl; }))
    return;
  const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, numViews()));
  m_views.insert(m_views.begin() + static_cast<std::ptrdiff_t>(at), OdGsViewImplPtr(impl));
  if ((impl->storedClientViewInfo().viewportFlags & 0x4) == 0) {
    if (isWhollyInvalid()) {
      impl->invalidate();
    } else {
      const OdGsDCRect rect = impl->screenRectInt();
      if (rect.left == 0 && rect.right == 0 && rect.bottom == 0 && rect.top == 0)
        impl->setScreenRect(m_deviceRect);
      else
        invalidateOverlayRect(impl->overlayMask(), rect);
    }
  }
  impl->setUserGiContext(m_context);
}

OdGsModel* OdGsBaseVectorizeDevice::createModel() {
  OdGsBaseModelPtr model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  // The model may outlive the device: it keeps the drawing context it opens drawables with.
  OdGiContextPtr context(m_context);
  model->setOpenDrawableFn([context](OdDbStub* id) {
    return context.isNull() ? OdGiDrawablePtr() : context->openDrawable(id);
  });
  return model.detach();  // the caller takes the one reference
}

OdGsView* OdGsBaseVectorizeDevice::viewAt(int index) {
  if (index < 0 || index >= numViews()) return nullptr;
  return m_views[static_cast<std::size_t>(index)].get();
}

void OdGsBaseVectorizeDevice::eraseViewEntry(std::size_t index) {
  OdGsViewImpl& view = *m_views[index];
  // Comes before the erase, which may destroy `view`. The area it leaves must be redrawn, except
  // for views with flag 0x4, which `insertView` leaves out of the invalidation too.
  if ((view.storedClientViewInfo().viewportFlags & 0x4) == 0)
    invalidateOverlayRect(view.overlayMask(), view.screenRectInt());
  m_views.erase(m_views.begin() + static_cast<std::ptrdiff_t>(index));
}

bool OdGsBaseVectorizeDevice::eraseViewAt(int index) {
  if (index < 0 || index >= numViews()) return false;
  eraseViewEntry(static_cast<std::size_t>(index));
  return true;
}

bool OdGsBaseVectorizeDevice::eraseView(OdGsView* view) {
  const auto found = std::find_if(m_views.begin(), m_views.end(),
                                  [&](const OdGsViewImplPtr& v) { return v.get() == view; });
  if (found != m_views.end()) eraseViewEntry(static_cast<std::size_t>(found - m_views.begin()));
  return true;
}

void OdGsBaseVectorizeDevice::eraseAllViews() {
  wholeDeviceInvalid();
  while (!m_views.empty()) m_views.pop_back();
}

// ---- update ----

bool OdGsBaseVectorizeDevice::regenAborted() const {
  return (m_context ? m_context : odGiDefaultContextObject())->regenAborted();
}

void OdGsBaseVectorizeDevice::markUpToDate() {
  m_overlays.forEach(OdGsOverlay::kAllOverlays,
                     [](int, GsDeviceOverlayData& d) { d.invalidRects.clear(); });
  m_deviceFlags &= ~kWhollyInvalid;
  m_overlays.setInvalidMask(0);
}

void OdGsBaseVectorizeDevice::finishViewScreenPass(OdGsViewImpl& view, bool display) {
  if (display) view.screenPass();
  const bool cutShort = view.takeRegenerationCutShort();
  view.setPassOutcome(regenAborted() || cutShort, regenAborted());
}

void OdGsBaseVectorizeDevice::runViewByView() {
  m_updateMode &= ~kTimedUpdate;
  FlagScope multiView(m_deviceFlags, kMultiViewPass, m_views.size() >= 2);
  // By index: a view's update may not add or remove views, but a bad one must not make this
  // loop read past the list.
  for (std::size_t i = 0; i < m_views.size(); ++i) {
    if (regenAborted()) break;
    // The copied pointer keeps the view alive through its own update even if the list changes.
    OdGsViewImplPtr view = m_views[i];
    if (view->isVisible() && view->hasVisibleArea() && !view->isValid()) view->update();
  }
}

void OdGsBaseVectorizeDevice::runComposite(bool hasOutputRect) {
  // This clears the mode bit itself, not for one update only: parallel regeneration stays off
  // until it is set again.
  if (hasOutputRect) m_updateMode &= ~kParallelRegen;
  if (m_mtServices.isNull() && (m_updateMode & (kParallelRegen | kParallelDisplay)))
    m_mtServices = createMtServices();
  // A timed run reads one running clock twice. With 30 ms after geometry and admission and 50 ms
  // at the end, `m_geometryTime` is 30, `m_totalTime` 50 and `m_screenTime` 20.
  if (!hasOutputRect && (m_updateMode & kTimedUpdate)) {
    m_totalTime = m_geometryTime = m_screenTime = 0.0;
    OdPerfTimer timer;
    timer.start();
    updateGeometry();
    if (m_updateManager) admitRecordings();
    m_geometryTime = timer.countedMSec();
    updateScreen();
    m_totalTime = timer.countedMSec();
    m_screenTime = m_totalTime - m_geometryTime;
    return;
  }
  m_updateMode &= ~kTimedUpdate;
  updateGeometry();
  // Admission works on the recordings left by the geometry pass and must be settled before the
  // screen pass, as display passes over nodes that are not admitted.
  if (m_updateManager) admitRecordings();
  updateScreen();
}

// A model shown in two views is gone through twice, each time with that view's own id for it.
// Models that are not an `OdGsBaseModel` are skipped.
void OdGsBaseVectorizeDevice::forEachCachedEntity(
    const std::function<void(OdGsViewImpl&, int, OdGsEntityNode&)>& fn) const {
  for (const auto& view : m_views)
    for (OdGsModel* model : view->models())
      if (const auto* cache = dynamic_cast<const OdGsBaseModel*>(model)) {
        const int viewportId = view->localViewIdIn(model);
        cache->forEachEntityNode([&](OdGsEntityNode& node) { fn(*view, viewportId, node); });
      }
}

void OdGsBaseVectorizeDevice::admitRecordings() {
  const bool unprioritized =
      m_updateManager->getSettings().mode == OdGsUpdateManagerSettings::kGsUpdateAll;
  forEachCachedEntity([&](OdGsViewImpl& view, int viewportId, OdGsEntityNode& node) {
    // Cleared again by the manager's callback for what it loads or keeps; a node with no
    // recording under the manager is not the manager's to hide.
    if (node.queueUpdate(viewportId, *m_updateManager, unprioritized, view))
      node.setFlags(OdGsEntityNode::kEntityNotAdmitted, true);
  });
  // Runs only after every node is queued, so that the manager chooses among all of them; its calls
  // to `markAdmission` then bring back what is to be shown.
  m_updateManager->update();
}

void OdGsBaseVectorizeDevice::reportDrawableFailure(const std::string& error) {
  // The first failure is kept, and an empty text is replaced because `update` takes an empty
  // string for success.
  if (m_drawableFailure.empty()) m_drawableFailure = error.empty() ? "drawing failed" : error;
}

OdUInt64 OdGsBaseVectorizeDevice::remainingDrawingSteps() const {
  // Overspending is possible, and the unsigned difference would then wrap round to a huge number:
  // a budget of 1000 with 1200 spent gives 0.
  const OdUInt64 spent = m_drawingSpent;
  return spent < m_drawingBudget ? m_drawingBudget - spent : 0;
}

void OdGsBaseVectorizeDevice::chargeDrawingSteps(OdUInt64 steps, bool exhausted, bool timeSpent) {
  m_drawingSpent += steps;
  if (exhausted) reportDrawableFailure(OdGiBaseVectorizer::budgetMessage(m_drawingBudget));
  if (timeSpent) reportDrawableFailure(odTimeBudgetMessage());
}

// Failures of the passes are kept in `m_lastUpdateError` and do not reach the caller as
// exceptions. `updatedRect` is written only when the update completes; an abort or failure leaves
// it as it was.
void OdGsBaseVectorizeDevice::update(OdGsDCRect* updatedRect) {
  m_deviceFlags &= ~(kLineweightScaled | kSynergyViewport);
  m_lastUpdateError.clear();
  m_drawableFailure.clear();
  m_drawingSpent = 0;
  try {
    // The answer for no viewport is the yardstick: the flag is set below once a view's own answer
    // differs from it.
    const bool noViewportSynergy = m_context && m_context->hasSynergyData(nullptr);
    for (const auto& view : m_views) {
      if (!(m_deviceFlags & kLineweightScaled) &&
          std::fabs(view->lineweightToDcScale() - 1.0) > 1e-10)
        m_deviceFlags |= kLineweightScaled;
      if (m_context && !(m_deviceFlags & kSynergyViewport) &&
          m_context->hasSynergyData(view->viewportObjectId()) != noViewportSynergy)
        m_deviceFlags |= kSynergyViewport;
    }
    if (!isCompositeClient())
      runViewByView();
    else
      runComposite(updatedRect != nullptr);
  } catch (const std::bad_alloc&) {
    // The system refused an allocation: the same, in words the drawing's log can give.
    m_lastUpdateError = odOutOfMemoryError("the drawing").what();
    invalidate();
    return;
  } catch (const std::exception& error) {
    // One drawing's failure must not stop the caller, but the picture is not complete: the
    // device stays invalid, so that no one takes it for drawn, and the reason is kept.
    m_lastUpdateError = error.what();
    if (m_lastUpdateError.empty()) m_lastUpdateError = "update failed";
    invalidate();
    return;
  } catch (...) {
    m_lastUpdateError = "update failed";
    invalidate();
    return;
  }
  // An aborted update leaves a valid device as it was; a wholly invalid one must redraw every
  // view, also those whose passes ran through before the abort.
  if (regenAborted()) {
    if (isWhollyInvalid()) invalidate();
    return;
  }
  if (!m_drawableFailure.empty()) {
    m_lastUpdateError = m_drawableFailure;
    invalidate();
    return;
  }
  // Has to be read before `markUpToDate` empties the lists. When the lists hold nothing, as after
  // a whole invalidation, the device's rectangle is reported.
  if (updatedRect && !unionInvalidRects(*updatedRect, OdGsOverlay::kAllOverlays))
    *updatedRect = odgsNormalised(m_deviceRect);
  markUpToDate();
}

void OdGsBaseVectorizeDevice::updateGeometry() {
  std::vector<OdGsViewImplPtr> pending;
  for (std::size_t i = 0; i < m_views.size(); ++i) {
    if (regenAborted()) break;
    OdGsViewImplPtr view = m_views[i];
    if (view->isValid()) continue;
    if (view->isVisible()) {
      view->mergeFrozenLayers();
      if (!view->isValid()) pending.push_back(view);
    }
    view->setRegenerationNeeded(regenAborted());
  }
  {
    FlagScope multiView(m_deviceFlags, kMultiViewPass, pending.size() >= 2);
    for (const auto& view : pending) view->geometryPass();
  }
  // Marked after all the passes, since a model may be shown in several views: marking it after the
  // first would come too early for the others.
  for (const auto& view : m_views) view->markModelsUpToDate();
}

void OdGsBaseVectorizeDevice::updateScreen() {
  // One view after another unless a thread pool is there and the views allow more.
  ViewUpdateBatch batch(*this);
  updateViewsParallel(batch);
}

// ---- guard ----

OdGsDeviceInvalidationGuard::OdGsDeviceInvalidationGuard(OdGsBaseVectorizeDevice* device)
    : m_device(device), m_wasValid(device && !device->isWhollyInvalid()) {}

OdGsDeviceInvalidationGuard::~OdGsDeviceInvalidationGuard() {
  // `m_wasValid` is false for a null device, so the pointer is followed only when there is one.
  // Only the `kWhollyInvalid` flag is put back: overlay and view marks set meanwhile stay. The
  // device must outlive the guard.
  if (m_wasValid) m_device->setDeviceFlag(OdGsBaseVectorizeDevice::kWhollyInvalid, false);
}
