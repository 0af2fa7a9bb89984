#include "gs/cache/OdGsContainerNode.h"
#include <algorithm>
#include <functional>
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

OdGsContainerNode::OdGsContainerNode(OdGsBaseModel* model, const OdGiDrawable* drawable,
                                     bool attach)
    : OdGsNode(model, drawable) {
  setFlags(kContainerNode, true);
  if (attach) this->attach(drawable);
}

// The listed entity nodes belong to the model, which destroys them itself.
OdGsContainerNode::~OdGsContainerNode() = default;

bool OdGsContainerNode::extents(OdGeExtents3d& out) const {
  if (!m_extents.isValidExtents()) return false;
  out = m_extents;
  return true;
}

// ---- viewport validity ----------------------------------------------------------------------

void OdGsContainerNode::growAware(int viewportId) {
  if (viewportId >= 0 && static_cast<std::size_t>(viewportId) >= m_viewports.size())
    m_viewports.resize(static_cast<std::size_t>(viewportId) + 1);
}

void OdGsContainerNode::setViewportValid(int viewportId, bool valid) {
  if (viewportId < 0) return;
  growAware(viewportId);
  OdUInt32& aware = m_viewports[static_cast<std::size_t>(viewportId)].aware;
  aware = valid ? (aware & ~kAwareInvalid) : (aware | kAwareInvalid);
}

void OdGsContainerNode::invalidateAllViewports() {
  for (ViewportState& state : m_viewports) state.aware |= kAwareInvalid;
}

bool OdGsContainerNode::needsRegeneration(int viewportId, OdUInt32 projectionStamp) const {
  if (viewportId < 0 || static_cast<std::size_t>(viewportId) >= m_viewports.size()) return true;
  const ViewportState& state = m_viewports[static_cast<std::size_t>(viewportId)];
  // The entities' recordings are in device coordinates: a moved camera or another render mode
  // leaves every one of them stale.
  return (state.aware & kAwareInvalid) || state.projectionStamp != projectionStamp;
}

// ---- the entity list ------------------------------------------------------------------------

void OdGsContainerNode::addChild(const OdGiDrawable* drawable, bool reordered) {
  setFlags(kChangedSinceUpdate, true);
  OdGsEntityNode* node = baseModel()->entityNodeToList(drawable);
  if (!node || (node->flags() & OdGsEntityNode::kEntityInList)) return;
  node->setNextEntity(nullptr);
  node->setFlags(OdGsEntityNode::kEntityReordered, reordered);
  appendToList(node);
  invalidateAllViewports();
}

void OdGsContainerNode::appendToList(OdGsEntityNode* node) {
  m_spatialIndexStale = true;
  node->setFlags(OdGsEntityNode::kEntityInList, true);
  if (node->flags() & OdGsEntityNode::kEntityReordered) {
    node->setNextEntity(m_first);
    m_first = node;
    if (!m_last) m_last = node;
  } else {
    node->setNextEntity(nullptr);
    if (m_last)
      m_last->setNextEntity(node);
    else
      m_first = node;
    m_last = node;
  }
  ++m_entityCount;
}

void OdGsContainerNode::unlink(OdGsEntityNode* node, OdGsEntityNode* previous) {
  m_spatialIndexStale = true;
  forgetLight(node);
  OdGsEntityNode* next = node->nextEntity();
  if (previous)
    previous->setNextEntity(next);
  else
    m_first = next;
  if (m_last == node) m_last = previous;
  node->setNextEntity(nullptr);
  --m_entityCount;
}

void OdGsContainerNode::removeChild(OdGsEntityNode* node) {
  if (!node || !isEntityKind(node->nodeKind())) return;
  setFlags(kChangedSinceUpdate, true);
  if (!(node->flags() & OdGsEntityNode::kEntityInList)) return;
  if (node == m_first) {
    unlink(node, nullptr);
  } else {
    node->setFlags(OdGsEntityNode::kEntityPendingRemoval, true);
    ++m_pendingRemovals;
  }
  node->setFlags(OdGsEntityNode::kEntityInList, false);
}

bool OdGsContainerNode::lists(const OdGsEntityNode* node) const {
  for (const OdGsEntityNode* each = m_first; each; each = each->nextEntity())
    if (each == node) return true;
  return false;
}

void OdGsContainerNode::purgePendingRemovals() {
  OdGsEntityNode* previous = nullptr;
  OdGsEntityNode* node = m_first;
  while (node && m_pendingRemovals > 0) {
    OdGsEntityNode* next = node->nextEntity();
    if (node->flags() & OdGsEntityNode::kEntityPendingRemoval) {
      unlink(node, previous);
      --m_pendingRemovals;
      baseModel()->destroyNode(node);
    } else {
      previous = node;
    }
    node = next;
  }
  m_pendingRemovals = 0;
}

void OdGsContainerNode::emptyList(bool destroyNodes) {
  dropPassList();
  m_spatialIndexStale = true;
  if (!m_spatialIndex.isNull()) m_spatialIndex->clear();
  m_lights.clear();
  OdGsEntityNode* node = m_first;
  m_first = m_last = nullptr;
  while (node) {
    OdGsEntityNode* next = node->nextEntity();
    node->setNextEntity(nullptr);
    const bool pending = (node->flags() & (OdGsEntityNode::kEntityPendingRemoval |
                                           OdGsEntityNode::kEntityUnfindable)) != 0;
    node->setFlags(OdGsEntityNode::kEntityInList | OdGsEntityNode::kEntityPendingRemoval, false);
    // A node waiting for removal, or whose drawable keeps no link, is known to this list alone.
    if (destroyNodes || pending) {
      if (destroyNodes) node->releaseChildren();
      baseModel()->destroyNode(node);
    }
    node = next;
  }
  m_entityCount = 0;
  m_pendingRemovals = 0;
  setListValid(false);
  m_extents = OdGeExtents3d();
  m_maxLineweight = 0;
}

void OdGsContainerNode::clearChangedMarks() {
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    node->setFlags(kChangedSinceUpdate, false);
  setFlags(kChangedSinceUpdate, false);
}

// ---- invalidation ---------------------------------------------------------------------------

void OdGsContainerNode::invalidate(OdGsContainerNode*, OdGsViewImpl* view, OdUInt32) {
  if (view) {
    setViewportValid(view->localViewIdIn(baseModel()), false);
    return;
  }
  // The nodes keep their recordings, which are still those of each viewport's projection.
  dropLayoutCache();
  invalidateAllViewports();
  emptyList(false);
}

void OdGsContainerNode::releaseChildren() {
  m_viewports.clear();
  m_lights.clear();
  emptyList(true);
}

// ---- regeneration ---------------------------------------------------------------------------

namespace {
// Draws the container's drawable with every directly nested drawable handed to `collect`.
void collectNested(OdGsBaseVectorizer& vectorizer, const OdGiDrawable& drawable,
                   std::function<void(const OdGiDrawable*)> collect) {
  vectorizer.setNestedCollector(std::move(collect));
  try {
    vectorizer.drawNested(&drawable);
  } catch (...) {
    vectorizer.setNestedCollector(nullptr);
    throw;
  }
  vectorizer.setNestedCollector(nullptr);
}
}  // namespace

bool OdGsContainerNode::rebuildEntityList(OdGsUpdateContext& ctx) {
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return false;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  setFlags(kChangedSinceUpdate, true);
  m_spatialIndexStale = true;
  bool drawnInWorld = true;
  {
    WorldDrawRegen drawer(vectorizer, *baseModel(), &m_first);
    drawnInWorld = drawable->drawInWorld(&drawer);
    takeDrawnList(drawer);
  }
  if (!drawnInWorld) {
    // A list that nests more per viewport is drawn through the vectorizer, which hands the list
    // what it nests (what the world part nested is listed once).
    collectNested(vectorizer, *drawable,
                  [this](const OdGiDrawable* nested) { addChild(nested, false); });
  }
  setListValid(true);
  invalidateAllViewports();
  if (vectorizer.regenAborted()) {
    // A list collected only in part would hide the rest of the drawing for good.
    invalidate(nullptr, nullptr, 0);
    return false;
  }
  return true;
}

void OdGsContainerNode::takeDrawnList(const WorldDrawRegen& drawer) {
  // Old nodes not drawn again are no longer in the list.
  OdGsEntityNode* stale = drawer.cursor();
  if (OdGsEntityNode* tail = drawer.tail())
    tail->setNextEntity(nullptr);
  else
    m_first = nullptr;
  while (stale) {
    OdGsEntityNode* next = stale->nextEntity();
    stale->setNextEntity(nullptr);
    stale->setFlags(OdGsEntityNode::kEntityInList, false);
    if (stale->flags() &
        (OdGsEntityNode::kEntityPendingRemoval | OdGsEntityNode::kEntityUnfindable))
      baseModel()->destroyNode(stale);
    stale = next;
  }
  m_last = drawer.tail();
  m_entityCount = drawer.count();
}

void OdGsContainerNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode*) {
  OdGsViewImpl& view = ctx.view();
  const int vp = view.localViewIdIn(baseModel());
  if (vp < 0) return;
  // Layers changed since the last pass drop what was drawn on them before anything is kept.
  if (OdGiContext* context = ctx.vectorizer().drawContext())
    baseModel()->refreshChangedLayers(*context);
  baseModel()->updateViewportProps(view);
  ctx.setViewport(vp, baseModel()->projectionStampFor(vp, view));
  growAware(vp);
  purgePendingRemovals();
  if (m_first && (m_first->flags() & OdGsEntityNode::kEntityReordered)) relinkInDrawingOrder(ctx);
  if (listValid() && !needsRegeneration(vp, ctx.projectionStamp())) return;
  if (!listValid()) {
    if (!m_first && regenerateWithoutNodes(ctx, vp)) return;
    dropPassList();
    if (!m_first && buildAndRegenerateParallel(ctx, vp)) return;
    if (!rebuildEntityList(ctx)) return;
  }
  // After the list is whole again: a node listed anew may hold recordings of an older pass.
  dropRecordingsOfOtherProjections(vp, ctx.projectionStamp());
  ctx.setSetAsideSource(setAsideSourceFor(vp));
  regenerateEntities(ctx, vp);
  ctx.setSetAsideSource(-1);
}

void OdGsContainerNode::dropRecordingsOfOtherProjections(int viewportId, OdUInt32 stamp) {
  ViewportState& state = m_viewports[static_cast<std::size_t>(viewportId)];
  if (state.projectionStamp == stamp) return;
  // Taken before anything is recorded: a pass that stops half-way must not leave recordings of
  // the old projection beside the new ones, where nothing would tell them apart.
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    node->forgetViewport(viewportId);
  state.projectionStamp = stamp;
  state.aware |= kAwareInvalid;
}

void OdGsContainerNode::relinkInDrawingOrder(OdGsUpdateContext& ctx) {
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return;
  OdGsEntityNode* const oldFirst = m_first;
  m_first = m_last = nullptr;
  m_entityCount = 0;
  std::vector<OdGsEntityNode*> listed;
  for (OdGsEntityNode* node = oldFirst; node; node = node->nextEntity()) listed.push_back(node);
  for (OdGsEntityNode* node : listed) node->setFlags(OdGsEntityNode::kEntityInList, false);
  collectNested(ctx.vectorizer(), *drawable, [this](const OdGiDrawable* nested) {
    auto* node = dynamic_cast<OdGsEntityNode*>(nested->attachedGsNode());
    if (!node || node->baseModel() != baseModel()) return;
    if (node->flags() & OdGsEntityNode::kEntityInList) return;  // drawn twice, listed once
    node->setFlags(OdGsEntityNode::kEntityReordered, false);
    appendToList(node);
  });
  // A listed node the drawable no longer draws must not be lost: it goes to the end, and the
  // next full rebuild drops it.
  for (OdGsEntityNode* node : listed) {
    if (node->flags() & OdGsEntityNode::kEntityInList) continue;
    node->setFlags(OdGsEntityNode::kEntityReordered, false);
    appendToList(node);
  }
  invalidateAllViewports();
}

void OdGsContainerNode::regenerateEntities(OdGsUpdateContext& ctx, int viewportId) {
  if (regenerateParallel(ctx, viewportId)) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  ctx.resetAccumulation();
  if (static_cast<std::size_t>(viewportId) < m_lights.size())
    m_lights[static_cast<std::size_t>(viewportId)].clear();
  // A limited pass stops only once it has recorded something: on a loaded machine the time
  // can run out before the first entity still to record, and the updates would never advance.
  bool recordedThisPass = false;
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity()) {
    if (node->flags() & OdGsEntityNode::kEntityPendingRemoval) continue;
    if (!node->hasMetafile(viewportId)) recordedThisPass = true;
    try {
      node->regenerate(ctx, this);
      if (node->nodeKind() == kLightNode)
        noteLight(ctx, viewportId, *static_cast<OdGsLightNode*>(node));
    } catch (const OdError& error) {
      // One entity that cannot be drawn must not take the rest of the drawing with it; the
      // device still learns of it, and the node keeps no recording, so it is tried again.
      ctx.noteFailedNode();
      node->invalidate(nullptr, &ctx.view(), kAwareAll);
      if (OdGsBaseVectorizeDevice* device = ctx.view().baseDevice())
        device->reportDrawableFailure(error.what());
      else
        throw;
    }
    ctx.mergeNode(*node);
    if (vectorizer.regenAborted()) {
      setViewportValid(viewportId, false);
      return;
    }
    // Out of time: what was recorded is shown, and the next update goes on from here (the
    // entities recorded already keep their recordings).
    if (recordedThisPass && node->nextEntity() && vectorizer.isUpdateTimeExceeded()) {
      setViewportValid(viewportId, false);
      ctx.view().noteRegenerationCutShort();
      return;
    }
  }
  m_extents = ctx.extents();
  m_maxLineweight = ctx.maxLineweight();
  m_spatialIndexStale = true;  // the entities' extents may have moved
  ViewportState& state = m_viewports[static_cast<std::size_t>(viewportId)];
  state.projectionStamp = ctx.projectionStamp();
  state.aware = ctx.awareFlags() | (ctx.failedNodes() ? kAwareInvalid : 0);
}

// ---- display --------------------------------------------------------------------------------

void OdGsContainerNode::rebuildSpatialIndex() {
  if (m_spatialIndex.isNull()) OdSiSpatialIndex::createIndexInto(m_spatialIndex, 0, 0, 30, 20);
  m_spatialIndex->clear();
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    if (!(node->flags() & OdGsEntityNode::kEntityPendingRemoval)) m_spatialIndex->insert(node);
  m_spatialIndexStale = false;
}

namespace {
// Collects what a query meets; an entity inside a box the query only crosses must meet the
// shape itself, and then the view's culling volume.
class VisibleCollector : public OdSiVisitor {
 public:
  VisibleCollector(const OdSiShape& shape, const OdGeTol& tol, const OdGsViewImpl& view,
                   std::vector<OdGsEntityNode*>& order,
                   std::unordered_set<const OdGsEntityNode*>& found)
      : m_shape(shape), m_tol(tol), m_view(view), m_order(order), m_found(found) {}
  void visit(OdSiEntity* entity, bool completelyInside) override {
    auto* node = static_cast<OdGsEntityNode*>(entity);
    OdGeExtents3d box;
    if (node->extents(box)) {
      if (!completelyInside && !m_shape.intersects(box, false, m_tol)) return;
      if (!m_view.intersects(OdGsCullBox(box))) return;
    }
    if (m_found.insert(node).second) m_order.push_back(node);
  }

 private:
  const OdSiShape& m_shape;
  const OdGeTol& m_tol;
  const OdGsViewImpl& m_view;
  std::vector<OdGsEntityNode*>& m_order;
  std::unordered_set<const OdGsEntityNode*>& m_found;
};
}  // namespace

// The box around every entity the index would hold (those with finite, ordered extents); false
// when none has any.
bool OdGsContainerNode::contentExtents(OdGeExtents3d& content) const {
  constexpr double kLimit = 1e100;
  bool any = false;
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity()) {
    if (node->flags() & OdGsEntityNode::kEntityPendingRemoval) continue;
    OdGeExtents3d box;
    if (!node->extents(box)) continue;
    bool usable = true;
    for (unsigned axis = 0; axis < 3 && usable; ++axis) {
      const double lo = box.minPoint()[axis], hi = box.maxPoint()[axis];
      usable = lo > -kLimit && hi < kLimit && lo <= hi;
    }
    if (!usable) continue;
    if (any)
      content.addExt(box);
    else
      content = box;
    any = true;
  }
  return any;
}

bool OdGsContainerNode::selectVisible(const OdGsViewImpl& view,
                                      std::vector<OdGsEntityNode*>& inIndexOrder,
                                      std::unordered_set<const OdGsEntityNode*>& visible) {
  // A view that holds the whole content (a layout zoomed to its extents) shows every entity:
  // the index is neither built nor walked and no set of visible entities is made, the list is
  // drawn as it stands. Only a partial view needs them.
  if (!view.cullingVolume() && (m_spatialIndexStale || m_spatialIndex.isNull())) {
    OdGeExtents3d content;
    if (!contentExtents(content)) return false;
    OdSi::ViewQueryShape builder;
    const OdGeTol tol(1e-10, 1e-10);  // the index's own tolerance
    if (builder.build(view, content).contains(content, false, tol)) return false;
  }
  if (m_spatialIndexStale) rebuildSpatialIndex();
  OdGeExtents3d indexExtents;
  if (!m_spatialIndex->extents(indexExtents)) return false;
  OdSi::ViewQueryShape builder;
  const OdSiShape& shape = builder.build(view, indexExtents);
  const OdGeTol tol = m_spatialIndex->tolerance();
  if (shape.contains(indexExtents, false, tol) && !view.cullingVolume()) return false;
  VisibleCollector collector(shape, tol, view, inIndexOrder, visible);
  m_spatialIndex->query(shape, collector);
  return true;
}

void OdGsContainerNode::display(OdGsDisplayContext& ctx) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const OdGsViewImpl* view = vectorizer.boundView();
  if (view && !m_lights.empty()) displayLights(vectorizer, view->localViewIdIn(baseModel()));
  if (view && ctx.drawsDirectly() && drawsWithoutNodes(view->localViewIdIn(baseModel()))) {
    displayWithoutNodes(ctx);
    return;
  }
  if (flags() & kHighlighted) {
    displayHighlighted(ctx);
    return;
  }
  std::vector<OdGsEntityNode*> inIndexOrder;
  std::unordered_set<const OdGsEntityNode*> visible;
  if (view && selectVisible(*view, inIndexOrder, visible)) {
    // Shaded modes sort by depth themselves; flat drawing keeps the drawing order.
    if (view->renderMode() != 0) {
      for (OdGsEntityNode* node : inIndexOrder) {
        if (vectorizer.regenAborted()) return;
        node->display(ctx);
      }
      return;
    }
    for (OdGsEntityNode* node = m_first; node; node = node->nextEntity()) {
      if (vectorizer.regenAborted()) return;
      if (visible.count(node)) node->display(ctx);
    }
    return;
  }
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity()) {
    if (vectorizer.regenAborted()) return;
    node->display(ctx);
  }
}

// ---- lights ---------------------------------------------------------------------------------

const std::vector<OdGsLightNode*>& OdGsContainerNode::lightsOf(int viewportId) const {
  static const std::vector<OdGsLightNode*> none;
  if (viewportId < 0 || static_cast<std::size_t>(viewportId) >= m_lights.size()) return none;
  return m_lights[static_cast<std::size_t>(viewportId)];
}

void OdGsContainerNode::noteLight(OdGsUpdateContext& ctx, int viewportId, OdGsLightNode& light) {
  if (viewportId < 0) return;
  if (static_cast<std::size_t>(viewportId) >= m_lights.size())
    m_lights.resize(static_cast<std::size_t>(viewportId) + 1);
  std::vector<OdGsLightNode*>& listed = m_lights[static_cast<std::size_t>(viewportId)];
  // Reached again the same way it adds nothing; reached another way it lights from there too.
  if (std::find(listed.begin(), listed.end(), &light) != listed.end() &&
      light.sameReachPath(ctx.vectorizer(), *this))
    return;
  light.noteReached(ctx, *this);
  listed.push_back(&light);
}

void OdGsContainerNode::forgetLight(const OdGsEntityNode* node) {
  if (m_lights.empty() || node->nodeKind() != kLightNode) return;
  for (std::vector<OdGsLightNode*>& listed : m_lights)
    listed.erase(std::remove(listed.begin(), listed.end(), node), listed.end());
}

void OdGsContainerNode::displayLights(OdGsBaseVectorizer& vectorizer, int viewportId) const {
  for (const OdGsLightNode* light : lightsOf(viewportId)) {
    const OdGsLightRecord* traits = light->traitsFor(viewportId);
    if (!traits) continue;
    OdGsLightRecord copy = *traits;
    transformLightRecord(copy, light->lightTransform());
    vectorizer.addLight(lightRecordCommon(copy));
  }
}

// ---- layout caches --------------------------------------------------------------------------

void OdGsContainerNode::takeLayoutCache() {
  dropLayoutCache();
  OdGsBaseModel& model = *baseModel();
  auto saved = std::make_unique<SavedLayoutCache>();
  saved->usage = m_viewports;
  saved->records = model.viewportRecords();
  saved->projections.resize(saved->records.size());
  for (std::size_t id = 0; id < saved->projections.size(); ++id) {
    SavedLayoutCache::Projection& projection = saved->projections[id];
    projection.known =
        model.projectionOf(static_cast<int>(id), projection.worldToDevice, projection.renderMode);
  }
  const bool anyValid = std::any_of(saved->records.begin(), saved->records.end(),
                                    [](const ViewportPropsRecord& r) { return r.isValid(); });
  m_savedLayoutCache = std::move(saved);
  if (!anyValid) return;  // nothing was drawn for any viewport: nothing worth keeping
  if (listValid())
    m_viewports.clear();
  else
    invalidate(nullptr, nullptr, 0);
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    model.noteKeptCache(node->setAsideMetafiles());
  setFlags(kLayoutCacheSaved, true);
}

void OdGsContainerNode::dropLayoutCache() {
  if (!hasLayoutCache()) return;
  m_savedLayoutCache.reset();
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    node->dropSetAsideMetafiles();
  setFlags(kLayoutCacheSaved, false);
}

int OdGsContainerNode::setAsideSourceFor(int viewportId) const {
  if (!hasLayoutCache() || !m_savedLayoutCache || viewportId < 0) return -1;
  OdGeMatrix3d worldToDevice;
  int renderMode = 0;
  if (!baseModel()->projectionOf(viewportId, worldToDevice, renderMode)) return -1;
  const std::vector<ViewportPropsRecord>& current = baseModel()->viewportRecords();
  if (static_cast<std::size_t>(viewportId) >= current.size()) return -1;
  const ViewportPropsRecord& now = current[static_cast<std::size_t>(viewportId)];
  if (!now.isValid()) return -1;
  // Recordings are in device coordinates and hold only what the viewport's frozen layers and
  // clipping let through: only a viewport equal in all of that may replay them.
  constexpr OdUInt32 kDrawnDifferently =
      ViewportPropsRecord::kFrozenLayers | ViewportPropsRecord::kClipping |
      ViewportPropsRecord::kLineweightScale | ViewportPropsRecord::kRenderMode |
      ViewportPropsRecord::kPerspective;
  const SavedLayoutCache& saved = *m_savedLayoutCache;
  for (std::size_t id = 0; id < saved.records.size(); ++id) {
    const SavedLayoutCache::Projection& projection = saved.projections[id];
    if (!saved.records[id].isValid() || !projection.known) continue;
    if (projection.renderMode != renderMode || !projection.worldToDevice.isEqualTo(worldToDevice))
      continue;
    if (saved.records[id].changesFrom(now) & kDrawnDifferently) continue;
    return static_cast<int>(id);
  }
  return -1;
}
