// The container node's record: its entity list (one list serves every viewport here, written as
// the shared viewport data) and the aware flags of its viewports (at the places of their views
// among the device's views). The lights a viewport reached
// are not written: the next regeneration reaches them again. On load the list is taken only
// when every link of it holds and every node in it found its drawable; otherwise the list is
// drawn again.
#include <cmath>
#include <unordered_set>
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "gs/cache/filer/OdGsViewportSlots.h"

namespace {
constexpr OdUInt32 kContainerRecordListValid = 0x80;

// What one viewport data record holds that this cache takes.
struct ContainerRecordVpData {
  OdUInt32 flags = 0;
  OdUInt32 first = 0;
  OdUInt32 last = 0;
  OdInt32 count = 0;
  OdGeExtents3d extents;
  OdUInt32 maxLineweight = 0;
};

ContainerRecordVpData containerRecordReadVpData(OdGsFiler& filer, OdGsBaseModel& model) {
  ContainerRecordVpData data;
  data.flags = filer.readUInt32();
  data.first = filer.readPointer();
  data.last = filer.readPointer();
  // A light: its pointer and whether its own node list follows (at least 5 bytes each).
  const OdUInt32 lights = filer.readCount(5);
  for (OdUInt32 i = 0; i < lights; ++i) {
    filer.readPointer();
    if (filer.readBool() && !model.readNodeList(filer, nullptr))
      odgsRefuseCacheFile("a light's node list could not be read");
  }
  data.count = filer.readInt32();
  data.extents = filer.readExtents3d();
  data.maxLineweight = filer.readUInt32();
  return data;
}
}  // namespace

bool OdGsContainerNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!saveNodeBase(filer, context)) return false;
  filer.writeUInt32(0);  // no data of its own per viewport: the list is shared
  filer.writeBool(true);
  filer.writeUInt32(listValid() ? kContainerRecordListValid : 0u);
  filer.writePointer(m_first);
  filer.writePointer(m_last);
  filer.writeUInt32(0);
  filer.writeInt32(m_entityCount);
  filer.writeExtents3d(m_extents);
  filer.writeUInt32(static_cast<OdUInt32>(m_maxLineweight));
  const OdGsViewportSlots slots(*baseModel());
  filer.writeUInt32(static_cast<OdUInt32>(slots.slotCount()));
  for (int i = 0; i < slots.slotCount(); ++i) {
    const int viewportId = slots.localIdOf(i);
    const bool seen = viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_viewports.size();
    filer.writeUInt32(seen ? m_viewports[static_cast<std::size_t>(viewportId)].aware
                           : ViewportState{}.aware);
  }
  return true;
}

bool OdGsContainerNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  if (!loadNodeBase(filer, context)) return false;
  OdGsBaseModel& model = *baseModel();
  // A present flag at least per slot.
  const OdUInt32 slots = filer.readCount(1);
  bool haveList = false;
  ContainerRecordVpData list;
  for (OdUInt32 i = 0; i < slots; ++i) {
    if (!filer.readBool()) continue;
    ContainerRecordVpData data = containerRecordReadVpData(filer, model);
    if (!haveList) list = data;
    haveList = true;
  }
  if (filer.readBool()) {
    list = containerRecordReadVpData(filer, model);
    haveList = true;
  }
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  OdGsLoadLinks::ListEnds& ends = links.containerLists[this];
  ends.first = links.request(filer, haveList ? list.first : 0u);
  ends.last = links.request(filer, haveList ? list.last : 0u);
  ends.count = haveList ? list.count : 0;
  const OdGePoint3d& low = list.extents.minPoint();
  const OdGePoint3d& high = list.extents.maxPoint();
  if (std::isfinite(low.x + low.y + low.z + high.x + high.y + high.z)) m_extents = list.extents;
  m_maxLineweight = static_cast<int>(list.maxLineweight & 0x7FFF);
  if (!haveList || !(list.flags & kContainerRecordListValid)) setListValid(false);
  const OdUInt32 aware = filer.readCount(4);
  const OdGsViewportSlots views(model);
  m_viewports.clear();
  for (OdUInt32 i = 0; i < aware; ++i) {
    const OdUInt32 flags = filer.readUInt32();
    const int viewportId = views.localIdOf(static_cast<int>(i));
    if (viewportId < 0) continue;
    if (static_cast<std::size_t>(viewportId) >= m_viewports.size())
      m_viewports.resize(static_cast<std::size_t>(viewportId) + 1);
    m_viewports[static_cast<std::size_t>(viewportId)].aware = flags;
  }
  return true;
}

bool OdGsContainerNode::afterLoad(OdGsFiler& filer) {
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  auto found = links.containerLists.find(this);
  if (found == links.containerLists.end()) return true;
  const OdGsLoadLinks::ListEnds ends = found->second;
  links.containerLists.erase(found);  // taken once, however often the pass runs
  OdGsBaseModel* model = baseModel();
  // The list is taken only whole: each link to an entity node this load made in this model,
  // no node twice (in this list or any other), ending at the recorded last node.
  bool sound = true;
  const std::vector<OdGsEntityNode*> nodes =
      links.takeEntityList(ends.first, model, sound, ends.last);
  if (!sound) {
    setListValid(false);
    invalidateAllViewports();
  }
  m_first = nodes.empty() ? nullptr : nodes.front();
  m_last = nodes.empty() ? nullptr : nodes.back();
  m_entityCount = static_cast<int>(nodes.size());
  m_pendingRemovals = 0;
  m_spatialIndexStale = true;
  if (sound) adoptLoadedProjections();
  return true;
}

void OdGsContainerNode::adoptLoadedProjections() {
  // The recordings read were made in the device coordinates of the views that wrote them, and
  // the views read with them took those views' cameras and rectangles: a viewport whose content
  // the file calls valid, and every entity of whose list came with a recording for it, holds
  // recordings of the projection its view has now. Stamped so, they are played; a camera moved
  // before the next update gives another stamp, which drops them. A list with an entity whose
  // recording was left out of the file (or drew nothing) is regenerated, as after any load.
  OdGsBaseModel* model = baseModel();
  for (OdGsViewImpl* view : model->views()) {
    const int vp = view ? view->localViewIdIn(model) : -1;
    if (vp < 0 || static_cast<std::size_t>(vp) >= m_viewports.size()) continue;
    ViewportState& state = m_viewports[static_cast<std::size_t>(vp)];
    if (state.aware & kAwareInvalid) continue;
    bool recorded = true;
    for (OdGsEntityNode* node = m_first; node && recorded; node = node->nextEntity())
      recorded = node->hasMetafile(vp);
    if (recorded) state.projectionStamp = model->projectionStampFor(vp, *view);
  }
}
