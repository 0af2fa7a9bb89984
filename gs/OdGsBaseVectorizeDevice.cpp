// The device base: its views, the view id pool and the invalid state.
#include "gs/OdGsBaseVectorizeDevice.h"
#include <algorithm>
#include <cstring>
#include "gi/OdGiContext.h"
#include "gs/OdGsDCGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsBaseVectorizeDevice, OdGsDevice)

OdGsBaseVectorizeDevice::~OdGsBaseVectorizeDevice() {
  // Views that outlive the device (held elsewhere) must not hand their ids back to it.
  for (const auto& view : m_views) view->detachFromDevice();
  m_views.clear();
}

int OdGsBaseVectorizeDevice::takeViewId() {
  if (m_freeViewIds.empty()) return m_nextViewId++;
  const int id = m_freeViewIds.back();
  m_freeViewIds.pop_back();
  return id;
}

void OdGsBaseVectorizeDevice::giveBackViewId(int id) {
  if (id + 1 == m_nextViewId)
    --m_nextViewId;
  else
    m_freeViewIds.push_back(id);
}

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
    if (!removed) return;
  }
}

void OdGsBaseVectorizeDevice::invalidate() {
  if (isWhollyInvalid()) return;
  m_flags |= kWhollyInvalid;
  m_invalidRects.clear();
  for (const auto& view : m_views) view->markInvalid();
}

void OdGsBaseVectorizeDevice::invalidateRect(const OdGsDCRect& rect) {
  if (isWhollyInvalid()) return;
  if (!m_compositeClient) {
    invalidate();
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
    invalidate();
    return;
  }
  odgsAddInvalidRect(m_invalidRects, cut);
}

bool OdGsBaseVectorizeDevice::hasInvalidRectMeeting(const OdGsDCRect& rect) const {
  const OdGsDCRect r = odgsNormalised(rect);
  return std::any_of(m_invalidRects.begin(), m_invalidRects.end(), [&](const OdGsDCRect& i) {
    return i.left <= r.right && r.left <= i.right && i.bottom <= r.top && r.bottom <= i.top;
  });
}

OdGsViewImpl* OdGsBaseVectorizeDevice::firstViewWithClientFlag2() const {
  for (const auto& view : m_views)
    if (view->storedClientViewInfo().viewportFlags & OdGsClientViewInfo::kDependentGeometry)
      return view.get();
  return nullptr;
}

namespace {

bool wantsDrawing(const OdGsViewImpl& view) {
  return view.isVisible() && view.hasVisibleArea() && !view.isValid();
}

}  // namespace

bool OdGsBaseVectorizeDevice::regenAborted() const {
  return (m_context ? m_context : odGiDefaultContextObject())->regenAborted();
}

void OdGsBaseVectorizeDevice::update(OdGsDCRect* updatedRect) {
  if (!m_compositeClient) {
    for (const auto& view : m_views) {
      if (regenAborted()) break;
      if (wantsDrawing(*view)) view->update();
    }
  } else {
    updateGeometry();
    updateScreen();
  }
  if (regenAborted()) return;
  if (updatedRect) {
    OdGsDCRect all = odgsNormalised(m_deviceRect);
    if (!m_invalidRects.empty()) {
      all = m_invalidRects.front();
      for (const OdGsDCRect& r : m_invalidRects) {
        all.left = std::min(all.left, r.left);
        all.right = std::max(all.right, r.right);
        all.bottom = std::min(all.bottom, r.bottom);
        all.top = std::max(all.top, r.top);
      }
    }
    *updatedRect = all;
  }
  markUpToDate();
}

void OdGsBaseVectorizeDevice::updateGeometry() {
  std::vector<OdGsViewImpl*> pending;
  for (const auto& view : m_views) {
    if (regenAborted()) break;
    if (view->isValid()) continue;
    if (view->isVisible()) view->mergeFrozenLayers();
    if (!view->isValid()) pending.push_back(view.get());
  }
  for (OdGsViewImpl* view : pending) view->geometryPass();
}

void OdGsBaseVectorizeDevice::updateScreen() {
  for (const auto& view : m_views) {
    if (regenAborted()) break;
    if (view->isValid()) continue;
    if (view->isVisible() && view->hasVisibleArea()) view->screenPass();
    view->setPassOutcome(regenAborted(), regenAborted());
  }
}

void OdGsBaseVectorizeDevice::onSize(const OdGsDCRect& outputRect) {
  m_deviceRect = outputRect;
  // Wholly invalid first, so that the views' own invalidations add no rectangles.
  m_flags |= kWhollyInvalid;
  m_invalidRects.clear();
  for (const auto& view : m_views) {
    view->setScreenRect(outputRect);
    view->setInvertedAxes(outputRect.right < outputRect.left, outputRect.top < outputRect.bottom);
    view->markInvalid();
  }
}

void OdGsBaseVectorizeDevice::markUpToDate() {
  m_invalidRects.clear();
  m_flags &= ~kWhollyInvalid;
}

OdGsViewImplPtr OdGsBaseVectorizeDevice::makeView() {
  return OdRxObjectImpl<OdGsViewImpl>::createObject();
}

OdGsViewPtr OdGsBaseVectorizeDevice::createView() {
  OdGsViewImplPtr view = makeView();
  view->attachToDevice(this, nullptr);
  return OdGsViewPtr(view.get());
}

OdGsViewPtr OdGsBaseVectorizeDevice::createViewFor(const OdGsClientViewInfo& info) {
  OdGsViewImplPtr view = makeView();
  view->attachToDevice(this, &info);
  return OdGsViewPtr(view.get());
}

void OdGsBaseVectorizeDevice::addView(OdGsView* view) {
  auto* impl = dynamic_cast<OdGsViewImpl*>(view);
  if (!impl || impl->baseDevice() != this) throw OdError(eInvalidInput);
  if (std::any_of(m_views.begin(), m_views.end(),
                  [&](const OdGsViewImplPtr& v) { return v.get() == impl; }))
    return;
  m_views.emplace_back(impl);
  if ((impl->storedClientViewInfo().viewportFlags & 0x4) != 0) return;
  if (isWhollyInvalid()) {
    impl->invalidate();
    return;
  }
  const OdGsDCRect rect = impl->screenRectInt();
  if (rect.left == 0 && rect.right == 0 && rect.bottom == 0 && rect.top == 0)
    impl->setScreenRect(m_deviceRect);
  else
    invalidateRect(rect);
}

OdGsModel* OdGsBaseVectorizeDevice::createModel() {
  // The graphics cache model is not part of this device yet.
  throw OdError(eNotImplementedYet);
}

OdGsView* OdGsBaseVectorizeDevice::viewAt(int index) {
  if (index < 0 || index >= numViews()) return nullptr;
  return m_views[static_cast<std::size_t>(index)].get();
}

bool OdGsBaseVectorizeDevice::eraseView(OdGsView* view) {
  const auto found = std::find_if(m_views.begin(), m_views.end(),
                                  [&](const OdGsViewImplPtr& v) { return v.get() == view; });
  if (found != m_views.end()) {
    if (((*found)->storedClientViewInfo().viewportFlags & 0x4) == 0)
      invalidateRect((*found)->screenRectInt());
    m_views.erase(found);
  }
  return true;
}

bool OdGsBaseVectorizeDevice::setBackgroundColor(OdUInt32 backgroundColor) {
  if (backgroundColor != m_background) {
    m_background = backgroundColor;
    invalidate();
  }
  return true;
}

void OdGsBaseVectorizeDevice::setLogicalPalette(const OdUInt32* palette, int numColors) {
  const std::size_t count = static_cast<std::size_t>(std::max(numColors, 0));
  if (count == m_palette.size() &&
      (count == 0 || std::memcmp(palette, m_palette.data(), count * 4) == 0))
    return;
  m_palette.assign(palette, palette + count);
  invalidate();
}
