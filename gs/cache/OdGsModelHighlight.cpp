// The graphics model's highlighting of drawable paths: the reactors' vote, the request through
// the nodes, and the redraw of what changed.
#include <algorithm>
#include "gi/OdGiPathNode.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBaseModelReactor.h"
#include "gs/cache/OdGsHighlightRequest.h"
#include "platform/kernel/OdError.h"

namespace {
// Device flags that let a highlight change be redrawn by area: one for a change of a node's
// highlight state, one for a change of its highlighted markers.
constexpr OdUInt32 kMhlSelectiveState = 0x8;
constexpr OdUInt32 kMhlSelectiveMarkers = 0x10;
// Deeper than any drawing nests its blocks; a longer path is a client's loop.
constexpr std::size_t kMhlMaxPathLength = 1u << 16;
}  // namespace

void OdGsBaseModel::addReactor(OdGsBaseModelReactor* reactor) {
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void OdGsBaseModel::removeReactor(OdGsBaseModelReactor* reactor) {
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool OdGsBaseModel::highlightPath(const OdGiPathNode& path, bool on, OdUInt32 further) {
  // A reactor may remove itself while it is asked: the vote runs over a copy.
  const std::vector<OdGsBaseModelReactor*> reactors = m_reactors;
  for (OdGsBaseModelReactor* reactor : reactors)
    if (!reactor->onHighlight(this, path, on)) return false;
  highlightPathDirect(path, on, further);
  return true;
}

void OdGsBaseModel::highlightPathDirect(const OdGiPathNode& path, bool on, OdUInt32) {
  std::vector<const OdGiPathNode*> elements;
  for (const OdGiPathNode* element = &path; element; element = element->parent()) {
    if (elements.size() == kMhlMaxPathLength) throw OdError(eInvalidInput);
    elements.push_back(element);
  }
  std::reverse(elements.begin(), elements.end());

  HighlightRequest request(*this, on);
  request.process(elements);
  OdGsNode* node = request.endNode();
  if (!node || (!request.markersChanged() && !request.highlightStateChanged())) return;

  const OdGsBaseVectorizeDevice* device = m_views.empty() ? nullptr : m_views.front()->baseDevice();
  const OdUInt32 deviceFlags = device ? device->deviceFlags() : 0;
  const bool selective = device &&
                         (!request.highlightStateChanged() || (deviceFlags & kMhlSelectiveState)) &&
                         (!request.markersChanged() || (deviceFlags & kMhlSelectiveMarkers));
  if (selective) {
    for (OdGsViewImpl* view : m_views) {
      OdGeExtents3d area;
      // A vectorizer that keeps no recordings leaves the node without one for the view: its
      // extents still say where it was drawn. Without any, where it lies is not known here (an
      // insert's contents, a drawable without extents): the view is redrawn.
      if (node->extentsInView(view, area) || node->extents(area))
        view->invalidateExtents(area, this, node->maxLineweight());
      else
        view->invalidate();
    }
    return;
  }
  // The device cannot redraw by area: the drawable counts as modified. That is the innermost
  // drawable with a node here (what an insert nests has none: the insert is drawn again).
  auto open = [this](const OdGiPathNode* element) {
    if (!element) return OdGiDrawablePtr();
    if (const OdGiDrawable* drawable = element->transientDrawable())
      return OdGiDrawablePtr(const_cast<OdGiDrawable*>(drawable));
    return openDrawable(element->persistentDrawableId());
  };
  for (const OdGiPathNode* element = &path; element; element = element->parent()) {
    const OdGiDrawablePtr modified = open(element);
    if (modified.isNull() || !ownNodeOf(modified.get())) continue;
    const OdGiDrawablePtr container = open(element->parent());
    handleModified(modified.get(), container.get());
    return;
  }
}
