/*
 * Registers transient drawables under a mode, a viewport id and a marker, and mirrors the
 * registrations in the roots of the matching views. Two indexes hold the same facts and must
 * change together: the mode table leads from mode through viewport and marker to the drawables,
 * while the drawables map leads back to the registrations and holds the counted reference. Adding
 * writes both before it touches a view; erasing, by drawable or by mode and marker, prunes both
 * and then lets an unused model go. Viewport lists pass through resolved() before use.
 */
#include "gs/OdGsTransientManagerImpl.h"
#include <algorithm>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Upper end of the search for a free marker. addTransient does not test against it, so a caller
// may register a higher marker, but findFreeMarker will not hand one out.
constexpr OdUInt32 kLastMarker = 0x7FFFFFFF;

// Guards the index into m_modes: -1 and 6 are refused. The private helpers index without a check
// and rely on the public methods having asked here first.
bool validMode(int mode) { return mode >= 0 && mode < OdGsTransientManagerImpl::kModeCount; }

bool listed(const OdGiTransientManager::ViewportIds& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The index is unchecked, so the mode must be valid already. The numbering has a gap: mode 3 gives
// 3, but mode 4 gives 5.
int OdGsTransientManagerImpl::renderTypeOfMode(int mode) {
  static constexpr int kTypes[kModeCount] = {0, 1, 2, 3, 5, 6};
  return kTypes[mode];
}

// An empty list stands for the device's views, read afresh on each call, so ids registered while
// no view carries them are not in it. Without a device the empty list stays empty, and the callers
// then match no viewport.
OdGiTransientManager::ViewportIds OdGsTransientManagerImpl::resolved(
    const ViewportIds& viewportIds) const {
  if (!viewportIds.empty() || !m_device) return viewportIds;
  ViewportIds all;
  for (int i = 0; i < m_device->numViews(); ++i) {
    auto* view = dynamic_cast<OdGsViewImpl*>(m_device->viewAt(i));
    if (!view) continue;
    const int id = view->viewId();
    // Views may share an id; listing it once keeps callers from handling the same viewport twice.
    // Views with id -1 can be reached only by naming -1 in the list.
    if (id != -1 && !listed(all, id)) all.push_back(id);
  }
  return all;
}

OdGsViewImpl* OdGsTransientManagerImpl::viewOf(int viewportId) const {
  if (!m_device) return nullptr;
  // From the last: a view added later stands over an earlier one of the same id.
  for (int i = m_device->numViews(); i-- > 0;) {
    auto* view = dynamic_cast<OdGsViewImpl*>(m_device->viewAt(i));
    if (view && view->viewId() == viewportId) return view;
  }
  return nullptr;
}

OdGsModel* OdGsTransientManagerImpl::modeModel(int mode) const {
  return validMode(mode) ? m_modes[static_cast<std::size_t>(mode)].model.get() : nullptr;
}

// Creates the model on first need and again after dropModelIfUnused has let it go. The mode must
// be valid.
OdGsModel* OdGsTransientManagerImpl::ensureModel(int mode) {
  TransientModeEntry& entry = m_modes[static_cast<std::size_t>(mode)];
  if (entry.model.isNull()) {
    // The device hands over its one reference.
    entry.model = OdGsModelPtr(m_device->createModel(), kOdRxObjAttach);
    if (auto* model = dynamic_cast<OdGsBaseModel*>(entry.model.get()))
      model->setRenderTypeCode(renderTypeOfMode(mode));
  }
  return entry.model.get();
}

// Moves the drawable's last root entry in this model to just before the last one of `next`. If
// either has no entry under the model, or they already stand in that order, the roots stay as they
// are.
void OdGsTransientManagerImpl::placeBefore(OdGsViewImpl& view, OdGiDrawable* drawable,
                                           OdGiDrawable* next, const OdGsModel* model) {
  auto& roots = view.rootEntries();
  auto lastOf = [&](const OdGiDrawable* d) {
    for (std::size_t i = roots.size(); i-- > 0;)
      if (roots[i].drawable == d && roots[i].model.get() == model) return i;
    return roots.size();
  };
  const std::size_t from = lastOf(drawable);
  const std::size_t before = lastOf(next);
  if (from == roots.size() || before == roots.size() || from + 1 == before) return;
  OdGsViewImpl::RootEntry moved = roots[from];
  roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(from));
  // Erasing shifts later entries down by one, so a target behind the old position drops by one
  // too. With roots A, B, D and D to go before B, from is 2 and before is 1, so D goes in at 1: A,
  // D, B.
  const std::size_t at = from < before ? before - 1 : before;
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
}

// False only for a null drawable or a bad mode. Adding something already registered, or adding to
// no viewport at all, still returns true.
bool OdGsTransientManagerImpl::addTransient(OdGiDrawable* drawable, int mode, OdUInt32 marker,
                                            const ViewportIds& viewportIds) {
  if (!drawable || !validMode(mode)) return false;
  const ViewportIds ids = resolved(viewportIds);
  // Creates the entry before it is known whether a registration will follow; the last step takes
  // it out again if the list of viewports was empty.
  TransientDrawableEntry& entry = m_drawables[drawable];
  if (entry.drawable.isNull()) entry.drawable = OdGiDrawablePtr(drawable);
  TransientModeEntry& modeEntry = m_modes[static_cast<std::size_t>(mode)];
  for (const int id : ids) {
    const TransientRegistration registration{id, mode, marker};
    // The same viewport, mode and marker are registered once, so a repeated add does not put a
    // second root into the view. A different marker or mode counts as a new registration.
    if (std::find(entry.registrations.begin(), entry.registrations.end(), registration) !=
        entry.registrations.end())
      continue;
    auto& markers = modeEntry.viewports[id].markers;
    // `opened` is true only when the marker was not in use in this viewport. The map is sorted by
    // marker, so the entry after it is the next higher one: opening 5 among 2 and 9 finds the
    // first drawable of 9.
    const auto [at, opened] = markers.try_emplace(marker);
    OdGiDrawable* nextMarkerFirst = nullptr;
    if (opened) {
      const auto higher = std::next(at);
      if (higher != markers.end() && !higher->second.drawables.empty())
        nextMarkerFirst = higher->second.drawables.front();
    }
    at->second.drawables.push_back(drawable);
    entry.registrations.push_back(registration);

    OdGsViewImpl* view = viewOf(id);
    if (!view) continue;  // registered all the same, so that an erase cleans it up
    OdGsModel* model = ensureModel(mode);
    view->add(drawable, model);
    if (nextMarkerFirst) placeBefore(*view, drawable, nextMarkerFirst, model);
  }
  if (entry.registrations.empty()) m_drawables.erase(drawable);
  return true;
}

// Empty markers and viewports must not stay behind: markerUsed takes a marker's presence as use,
// and dropModelIfUnused takes an empty viewport map as a mode without drawables.
void OdGsTransientManagerImpl::unlist(OdGiDrawable* drawable, const TransientRegistration& at) {
  TransientModeEntry& modeEntry = m_modes[static_cast<std::size_t>(at.mode)];
  const auto viewport = modeEntry.viewports.find(at.viewportId);
  if (viewport == modeEntry.viewports.end()) return;
  auto& markers = viewport->second.markers;
  const auto marker = markers.find(at.marker);
  if (marker != markers.end()) {
    auto& list = marker->second.drawables;
    const auto found = std::find(list.begin(), list.end(), drawable);
    if (found != list.end()) list.erase(found);
    if (list.empty()) markers.erase(marker);
  }
  if (markers.empty()) modeEntry.viewports.erase(viewport);
}

void OdGsTransientManagerImpl::dropModelIfUnused(int mode) {
  TransientModeEntry& modeEntry = m_modes[static_cast<std::size_t>(mode)];
  if (modeEntry.viewports.empty()) modeEntry.model.release();
}

// Removes the drawable from the listed viewports under whatever mode and marker it has there. One
// that was never registered counts as success.
bool OdGsTransientManagerImpl::eraseTransient(OdGiDrawable* drawable,
                                              const ViewportIds& viewportIds) {
  if (!drawable) return false;
  const ViewportIds ids = resolved(viewportIds);
  const auto found = m_drawables.find(drawable);
  if (found == m_drawables.end()) return true;
  auto& registrations = found->second.registrations;
  // Runs backwards so that erasing at i does not shift the registrations still to be visited.
  for (std::size_t i = registrations.size(); i-- > 0;) {
    const TransientRegistration registration = registrations[i];
    if (!listed(ids, registration.viewportId)) continue;
    unlist(drawable, registration);
    dropModelIfUnused(registration.mode);
    if (OdGsViewImpl* view = viewOf(registration.viewportId)) view->erase(drawable);
    registrations.erase(registrations.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Comes last because it drops the manager's reference, which may be the one keeping the drawable
  // alive; the views have been told by then.
  if (registrations.empty()) m_drawables.erase(found);
  return true;
}

// Empties one marker of one mode in the listed viewports. Viewports that lack the marker are
// passed over and the result is still true.
bool OdGsTransientManagerImpl::eraseTransients(int mode, OdUInt32 marker,
                                               const ViewportIds& viewportIds) {
  if (!validMode(mode)) return false;
  TransientModeEntry& modeEntry = m_modes[static_cast<std::size_t>(mode)];
  for (const int id : resolved(viewportIds)) {
    const auto viewport = modeEntry.viewports.find(id);
    if (viewport == modeEntry.viewports.end()) continue;
    auto& markers = viewport->second.markers;
    const auto markerEntry = markers.find(marker);
    if (markerEntry == markers.end()) continue;
    const TransientRegistration registration{id, mode, marker};
    OdGsViewImpl* view = viewOf(id);
    for (OdGiDrawable* drawable : markerEntry->second.drawables) {
      // The view lets go first: erasing the map entry below may release the last reference to the
      // drawable.
      if (view) view->erase(drawable);
      const auto entry = m_drawables.find(drawable);
      if (entry == m_drawables.end()) continue;
      auto& registrations = entry->second.registrations;
      registrations.erase(std::remove(registrations.begin(), registrations.end(), registration),
                          registrations.end());
      if (registrations.empty()) m_drawables.erase(entry);
    }
    // Waits until the loop is done, since that loop walks the list owned by this marker entry.
    markers.erase(markerEntry);
    if (markers.empty()) modeEntry.viewports.erase(viewport);
  }
  dropModelIfUnused(mode);
  return true;
}

// Registrations whose mode has a model are reported to that model; those without one fall back to
// invalidating the view. Both are gathered without duplicates first, so a drawable shown by one
// mode in viewports 1 and 2 notifies the model once.
void OdGsTransientManagerImpl::updateTransient(OdGiDrawable* drawable,
                                               const ViewportIds& viewportIds) {
  const auto found = m_drawables.find(drawable);
  if (found == m_drawables.end()) return;
  const ViewportIds ids = resolved(viewportIds);
  std::vector<OdGsModel*> models;
  ViewportIds views;
  for (const TransientRegistration& registration : found->second.registrations) {
    if (!listed(ids, registration.viewportId)) continue;
    OdGsModel* model = modeModel(registration.mode);
    if (model) {
      if (std::find(models.begin(), models.end(), model) == models.end()) models.push_back(model);
    } else if (!listed(views, registration.viewportId)) {
      views.push_back(registration.viewportId);
    }
  }
  for (OdGsModel* model : models) model->onModified(drawable, nullptr);
  for (const int id : views)
    if (OdGsViewImpl* view = viewOf(id)) view->invalidate();
}

// The parent plays no part: the child is looked up as a registered drawable itself, and one that
// is not registered changes nothing, though the result is still true.
bool OdGsTransientManagerImpl::updateChild(OdGiDrawable* parent, OdGiDrawable* drawable) {
  updateChildEverywhere(parent, drawable);
  return true;
}

bool OdGsTransientManagerImpl::updateChildAlt(OdGiDrawable* parent, OdGiDrawable* drawable) {
  return updateChild(parent, drawable);
}

void OdGsTransientManagerImpl::updateChildEverywhere(OdGiDrawable* /*parent*/,
                                                     OdGiDrawable* drawable) {
  updateTransient(drawable, ViewportIds());
}

bool OdGsTransientManagerImpl::markerUsed(int mode, int viewportId, OdUInt32 marker) const {
  const auto& viewports = m_modes[static_cast<std::size_t>(mode)].viewports;
  const auto viewport = viewports.find(viewportId);
  return viewport != viewports.end() && viewport->second.markers.count(marker) != 0;
}

// Raises `from` past the unbroken run of used markers that starts at it. With 3, 4 and 6 in use, 3
// becomes 5 and 5 stays.
bool OdGsTransientManagerImpl::firstFreeAtOrAbove(int mode, int viewportId, OdUInt32& from) const {
  const auto& viewports = m_modes[static_cast<std::size_t>(mode)].viewports;
  const auto viewport = viewports.find(viewportId);
  if (viewport == viewports.end()) return from <= kLastMarker;
  const auto& markers = viewport->second.markers;
  // Each step passes a marker in use, so the walk is bounded by the markers of the viewport.
  for (auto it = markers.lower_bound(from); it != markers.end() && it->first == from; ++it) {
    // Stops before the increment would leave the permitted range.
    if (from == kLastMarker) return false;
    ++from;
  }
  return from <= kLastMarker;
}

// Returns 0 for a bad mode or when no marker is left, 1 when the given marker is free in all the
// listed viewports, and 2 when it was replaced. On 0 and 1 the marker keeps its value.
int OdGsTransientManagerImpl::findFreeMarker(int mode, OdUInt32& marker,
                                             const ViewportIds& viewportIds) {
  if (!validMode(mode)) return 0;
  const ViewportIds ids = resolved(viewportIds);
  const bool used =
      std::any_of(ids.begin(), ids.end(), [&](int id) { return markerUsed(mode, id, marker); });
  if (!used) return 1;
  // A fixed point: the candidate rises until every listed viewport has it free.
  OdUInt32 candidate = 0;
  // The search starts from 0, so the result may lie below the marker asked for. If one viewport
  // uses 0 and 1 and the next uses 2, the first pass raises the candidate to 2 and then 3; the
  // second moves nothing and 3 is taken. The candidate never falls, so the loop ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (const int id : ids) {
      const OdUInt32 before = candidate;
      if (!firstFreeAtOrAbove(mode, id, candidate)) return 0;
      moved = moved || candidate != before;
    }
  }
  marker = candidate;
  return 2;
}

// ---- the protocol extension ----

OdGiTransientManager* OdGsTransientManagerPEImpl::transientManager(OdRxObject* device) const {
  // A null object or another kind of device yields null here, and setTransientManager ignores it
  // silently.
  auto* vectorizing = dynamic_cast<OdGsBaseVectorizeDevice*>(device);
  return vectorizing ? vectorizing->transientManager() : nullptr;
}

void OdGsTransientManagerPEImpl::setTransientManager(OdRxObject* device,
                                                     OdGiTransientManager* manager) const {
  if (auto* vectorizing = dynamic_cast<OdGsBaseVectorizeDevice*>(device))
    vectorizing->setTransientManager(manager);
}

OdGiTransientManagerPE* odgsTransientManagerPE() {
  // Built on the first call and shared by later ones; it has static storage, so callers must not
  // delete it.
  static OdStaticRxObject<OdGsTransientManagerPEImpl> extension;
  return &extension;
}
