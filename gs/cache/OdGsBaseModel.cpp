/*
 * Owns the nodes that cache what drawables drew, in one list per kind, and decides which of them a
 * change makes stale. A change notice finds the node through the drawable's link, or through the
 * id maps for layers and blocks, marks it and what depends on it, and has the views drawn again;
 * changed layers wait in a chain until they are processed. Projections and viewport records are
 * indexed by a local viewport id that several views may share. The lists are the sole owners, so a
 * single node is removed through forgetNode, which clears the tables that mention it first.
 */
#include "gs/cache/OdGsBaseModel.h"
#include <algorithm>
#include "gi/OdGiContext.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/OdGsXrefUnloadReactorImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

// A traits sink that notes whether the drawable asked for layer traits, which is how a layer
// makes itself known.
class OdGsCheckDrawableTraits : public OdGiDrawableTraits {
 public:
  // Mutable because the query that sets it is const.
  mutable bool askedForLayerTraits = false;
  OdRxObject* queryX(const OdRxClass* cls) const override {
    if (cls == OdGiLayerTraits::desc()) askedForLayerTraits = true;
    return OdGiDrawableTraits::queryX(cls);
  }
};

// Runs the drawable's whole applyTraits against the probe, so it costs as much as asking for its
// traits; handleModified calls it only for drawables without an id.
bool isLayer(const OdGiDrawable& drawable) {
  OdStaticRxObject<OdGsCheckDrawableTraits> probe;
  drawable.applyTraits(&probe);
  return probe.askedForLayerTraits;
}

template <class T>
void removeValue(std::vector<T>& values, const T& value) {
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

}  // namespace

OdGsBaseModel::OdGsBaseModel()
    : m_localIds(OdGsBaseModelLocalIds::createTable()),
      m_materialCache(std::make_unique<OdGsMaterialCache>(*this)),
      m_companion(std::make_unique<ModelCompanion>(*this)) {}

OdGsBaseModel::~OdGsBaseModel() {
  // Views outlive nothing here: they tell their models when they die.
  destroyAllNodes();
  // Destroyed in the body, after the nodes and while the other members still live, since the
  // companion and its unload reactor refer back to this model.
  m_companion.reset();
}

OdGiDrawablePtr OdGsBaseModel::openDrawable(OdDbStub* id) const {
  // Null when no opener is set, when the id is null, or when the opener finds nothing; callers
  // have to test for it.
  if (!m_openDrawable || !id) return OdGiDrawablePtr();
  return m_openDrawable(id);
}

// ---- nodes ---------------------------------------------------------------------------------

// Lights are entities to every walk over the entities: they are listed with them.
std::size_t OdGsBaseModel::listOf(const OdGsNode& node) {
  // A node's registry slot counts within this list, not within its own kind: a light is found in
  // the entity list, and nodeCount of the light kind stays 0.
  const int kind = node.nodeKind();
  return static_cast<std::size_t>(OdGsNode::isEntityKind(kind) ? OdGsNode::kEntityNode : kind);
}

// The model keeps ownership and the caller borrows the pointer. For layers and blocks this is a
// lookup by id: it may return a node that already existed, and it ignores attach.
OdGsNode* OdGsBaseModel::createNode(int kind, const OdGiDrawable* drawable, bool attach) {
  std::unique_ptr<OdGsNode> made;
  switch (kind) {
    case OdGsNode::kContainerNodeKind:
      made = std::make_unique<OdGsContainerNode>(this, drawable, false);
      break;
    case OdGsNode::kEntityNode:
      made = std::make_unique<OdGsEntityNode>(this, drawable, false);
      break;
    case OdGsNode::kLayerNode: {
      OdDbStub* layerId = drawable ? drawable->objectIdOf() : nullptr;
      // Without an id the node could never be found again, so the request is refused before
      // anything is made.
      if (!layerId) throw OdError(eInvalidInput);
      return &layerNodeFor(layerId);
    }
    case OdGsNode::kBlockNode: {
      OdDbStub* blockId = drawable ? drawable->objectIdOf() : nullptr;
      if (!blockId) throw OdError(eInvalidInput);
      return &blockNodeFor(blockId);
    }
    case OdGsNode::kMaterialNode:
      made = std::make_unique<OdGsMaterialNode>(this, drawable);
      break;
    case OdGsNode::kLightNode:
      // Attached by its constructor, which takes the light's traits at once: a drawable that is
      // no light fails here and leaves no node behind.
      made = std::make_unique<OdGsLightNode>(this, drawable, attach);
      adoptNode(std::move(made));
      return static_cast<OdGsNode*>(m_nodes[OdGsNode::kEntityNode].back().get());
    case OdGsNode::kBlockReferenceNode:
      made = std::make_unique<OdGsBlockReferenceNode>(this, drawable);
      break;
    case OdGsNode::kMInsertNode:
      made = std::make_unique<OdGsMInsertBlockNode>(this, drawable);
      break;
    default:
      throw OdError(OdString("unexpected gs node type"));
  }
  // Taken before the move, which leaves the owning pointer empty. The node is listed before it is
  // attached.
  OdGsNode* node = made.get();
  adoptNode(std::move(made));
  if (attach) node->attach(drawable);
  return node;
}

namespace {
template <class Node>
Node* findById(const std::unordered_map<OdDbStub*, Node*>& byId, OdDbStub* id) {
  auto found = byId.find(id);
  return found == byId.end() ? nullptr : found->second;
}
}  // namespace

// Layer and block nodes are found by the id of what they stand for: the drawables need not keep
// a link to them.
template <class Node>
Node& OdGsBaseModel::nodeById(std::unordered_map<OdDbStub*, Node*>& byId, OdDbStub* id) {
  // Callers hold the model's lock across the search and the insertion, so two threads cannot both
  // make a node for one id. adoptNode takes the same lock again inside, which is why it must be
  // one that a thread can enter twice.
  if (Node* existing = findById(byId, id)) return *existing;
  auto made = std::make_unique<Node>(this, id);
  Node* node = made.get();
  adoptNode(std::move(made));
  byId.emplace(id, node);
  return *node;
}

// Null while fewer than two threads are counted: a count of 1 gives no mutex, a count of 2 gives
// the model's.
OdMutex* OdGsBaseModel::mtLock() { return odThreadsCounter().count() >= 2 ? &m_mtLock : nullptr; }

// Never makes a node. Null tells the caller that nothing was drawn on the layer, which
// layerNodeFor could not tell.
OdGsLayerNode* OdGsBaseModel::findLayerNode(OdDbStub* layerId) const {
  return findById(m_layerNodes, layerId);
}
OdGsLayerNode& OdGsBaseModel::layerNodeFor(OdDbStub* layerId) {
  OdMutexAutoLock lock(mtLock());
  return nodeById(m_layerNodes, layerId);
}
OdGsBlockNode* OdGsBaseModel::findBlockNode(OdDbStub* blockId) const {
  return findById(m_blockNodes, blockId);
}
OdGsBlockNode& OdGsBaseModel::blockNodeFor(OdDbStub* blockId) {
  OdMutexAutoLock lock(mtLock());
  OdGsBlockNode& node = nodeById(m_blockNodes, blockId);
  // The check runs once per node, and again only after onDatabaseUnloading has cleared the flag.
  if (!(node.flags() & OdGsBlockNode::kBlockExternalChecked)) checkExternalBlock(node);
  return node;
}

void OdGsBaseModel::checkExternalBlock(OdGsBlockNode& node) {
  // Set before the block is opened, so a block that cannot be opened or is not external is not
  // asked again at each lookup.
  node.setFlags(OdGsBlockNode::kBlockExternalChecked, true);
  OdGiDrawablePtr block = openDrawable(node.blockId());
  if (block.isNull()) return;
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kBlock, block.get());
  auto* pe = dynamic_cast<OdDbBaseBlockPE*>(found.get());
  if (!pe || !pe->isExternalReference(block.get())) return;
  OdRxObject* database = pe->referencedDatabase(block.get());
  // The database may be null for an external block whose drawing is not there; the node then
  // simply shows none.
  node.setExternalDatabase(database);
  // Even unwatched, the model still drops the drawing's blocks when told of its unloading.
  if (database) watchDatabaseUnload(database);
}

// ---- external drawings -------------------------------------------------------------------------

bool OdGsBaseModel::watchDatabaseUnload(OdRxObject* database) {
  return m_companion->watchDatabaseUnload(database);
}

const OdGsXrefUnloadReactorImpl* OdGsBaseModel::xrefUnloadReactor() const {
  return m_companion->xrefUnloadReactor();
}

void OdGsBaseModel::onDatabaseUnloading(const OdRxObject* database) {
  if (!database) return;
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  const auto* pe = dynamic_cast<const OdDbBaseDatabasePE*>(found.get());
  // A block node can be touched in two ways: it stands for a block that shows the unloading
  // drawing, and is then only unbound, or its id belongs to that drawing, and it is then removed.
  // Both may hold for one node.
  bool any = false;
  for (auto entry = m_blockNodes.begin(); entry != m_blockNodes.end();) {
    OdGsBlockNode* node = entry->second;
    const bool shows = node->externalDatabase() == database;
    // Without a database extension no id can be placed, so nodes are unbound but none is removed.
    const bool livesThere = pe && pe->databaseOfId(entry->first) == database;
    if (!shows && !livesThere) {
      ++entry;
      continue;
    }
    // Clearing the flag makes the next blockNodeFor look at the block again and find the drawing
    // that is loaded by then.
    if (shows) {
      node->setExternalDatabase(nullptr);
      node->setFlags(OdGsBlockNode::kBlockExternalChecked, false);
    }
    // The call stands on the left of the or, so it runs for every node concerned and not just
    // until the first success. It must also come before the removal below, while entities may
    // still point at the node.
    any = invalidateDependentsOf(*node) || any;
    if (!livesThere) {
      ++entry;
      continue;
    }
    // The drawing's ids die with it and their addresses may serve another drawing's objects:
    // a node left under such an id would stand for a block it never saw. Nothing depends on it
    // any longer.
    entry = m_blockNodes.erase(entry);
    // forgetNode does not know the id map, so the entry had to go first. destroyNode would not
    // serve here, as it leaves block nodes alone.
    forgetNode(node);
  }
  if (any) invalidateViews();
}

void OdGsBaseModel::adoptNode(std::unique_ptr<OdGsNode> node) {
  OdMutexAutoLock lock(mtLock());
  auto& listed = m_nodes[listOf(*node)];
  // The slot is the index the node is about to get: with five nodes listed, the new one gets 5.
  // forgetNode relies on it to find a node without searching.
  node->setRegistrySlot(static_cast<OdUInt32>(listed.size()));
  listed.push_back(std::move(node));
}

void OdGsBaseModel::registerNode(OdGsNode*) {
  // Nodes are listed by kind from the moment they are made; attaching adds nothing.
}

// Another model may have drawn the same drawable and taken its link; that node is not ours to use,
// so the answer is null.
OdGsNode* OdGsBaseModel::ownNodeOf(const OdGiDrawable* drawable) const {
  if (!drawable) return nullptr;
  auto* node = dynamic_cast<OdGsNode*>(drawable->attachedGsNode());
  return node && node->baseModel() == this ? node : nullptr;
}

// The drawable must not be null, since its traits are asked as soon as no node is found. The
// result is null for a drawable that does not keep the link to its node.
OdGsNode* OdGsBaseModel::nodeFor(const OdGiDrawable* drawable) {
  if (OdGsNode* existing = ownNodeOf(drawable)) return existing;
  const OdUInt32 flags = drawable->applyTraits(nullptr);
  const int kind = (flags & OdGiDrawable::kDrawableUsesNesting) ? OdGsNode::kContainerNodeKind
                                                                : OdGsNode::kEntityNode;
  OdGsNode* made = createNode(kind, drawable, true);
  if (drawable->attachedGsNode() != made) {
    // A drawable that keeps no link would get a new node at every lookup.
    made->setFlags(OdGsNode::kAttached, false);
    destroyNode(made);
    return nullptr;
  }
  return made;
}

namespace {
// The node kind a block reference node cache takes for the drawable: a multiple insert's, a
// plain insert's, or none (-1) for a drawable that is no block reference.
int blockReferenceKind(const OdGiDrawable& drawable) {
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kBlockRef, &drawable);
  // A drawable without the extension gives a null pointer here and counts as no block reference.
  const auto* pe = dynamic_cast<const OdDbBaseBlockRefPE*>(found.get());
  if (!pe || !pe->isBlockReference(&drawable)) return -1;
  return pe->isMInsert(&drawable) ? OdGsNode::kMInsertNode : OdGsNode::kBlockReferenceNode;
}
}  // namespace

// The device of the first view decides for the whole model; without a view or a device, inserts
// get no nodes of their own kind.
bool OdGsBaseModel::blocksCache() const {
  if (m_views.empty()) return false;
  const OdGsBaseVectorizeDevice* device = m_views.front()->baseDevice();
  return device && device->blocksCache();
}

// Nodes are made unattached: entityNodeToList attaches them itself and checks whether the link
// held. Null means the drawable is no entity.
OdGsEntityNode* OdGsBaseModel::entityNodeFor(const OdGiDrawable* drawable) {
  const OdUInt32 flags = drawable->applyTraits(nullptr);
  if (!(flags & OdGiDrawable::kDrawableIsAnEntity)) return nullptr;
  // With block caching off, an insert falls through to a plain entity node and is recorded like
  // any other entity.
  if (blocksCache() && (flags & OdGiDrawable::kDrawableIsCompoundObject)) {
    if (const int kind = blockReferenceKind(*drawable); kind >= 0)
      return static_cast<OdGsEntityNode*>(createNode(kind, drawable, false));
  }
  // Lights keep their traits beside their recording, for the container to light the view with.
  switch (drawable->drawableType()) {
    case OdGiDrawable::kDistantLight:
    case OdGiDrawable::kPointLight:
    case OdGiDrawable::kSpotLight:
    case OdGiDrawable::kWebLight:
      return static_cast<OdGsEntityNode*>(createNode(OdGsNode::kLightNode, drawable, false));
    default:
      return static_cast<OdGsEntityNode*>(createNode(OdGsNode::kEntityNode, drawable, false));
  }
}

OdGsEntityNode* OdGsBaseModel::entityNodeToList(const OdGiDrawable* drawable) {
  // The first thread of a parallel regeneration lists while the others make layer nodes.
  OdMutexAutoLock lock(mtLock());
  auto* node = dynamic_cast<OdGsEntityNode*>(drawable->attachedGsNode());
  if (node && node->baseModel() == this) return node;
  node = entityNodeFor(drawable);
  if (!node) return nullptr;
  node->attach(drawable);
  // Unlike nodeFor, this keeps a node whose drawable holds no link, because the list that asked
  // for it can still reach it.
  if (drawable->attachedGsNode() != node) {
    // Nothing to unlink later either: a dying node must not reach for the drawable.
    node->setFlags(OdGsEntityNode::kEntityUnfindable, true);
    node->setFlags(OdGsNode::kAttached, false);
  }
  return node;
}

void OdGsBaseModel::destroyNode(OdGsNode* node) {
  // While all nodes are being torn down the lists are already going, so a call made from a dying
  // node must do nothing.
  if (!node || m_tearingDown) return;
  if (node->nodeKind() == OdGsNode::kLayerNode || node->nodeKind() == OdGsNode::kBlockNode) {
    // Entities keep pointers to the layers and blocks they drew; such a node stays while they may.
    return;
  }
  OdMutexAutoLock lock(mtLock());
  forgetNode(node);
}

// Switching on twice keeps the counts made so far; switching off discards them.
void OdGsBaseModel::setCountRecordings(bool on) {
  if (!on)
    m_recordCounts.reset();
  else if (!m_recordCounts)
    m_recordCounts = std::make_unique<std::unordered_map<const OdGsNode*, int>>();
}

int OdGsBaseModel::recordCountOf(const OdGsNode& node) const {
  if (!m_recordCounts) return 0;
  const auto found = m_recordCounts->find(&node);
  return found == m_recordCounts->end() ? 0 : found->second;
}

void OdGsBaseModel::forgetNode(OdGsNode* node) {
  if (m_recordCounts) m_recordCounts->erase(node);  // its address may serve a later node
  if (node->nodeKind() == OdGsNode::kMaterialNode)
    m_materialCache->removeNode(static_cast<OdGsMaterialNode*>(node));
  auto& listed = m_nodes[listOf(*node)];
  const std::size_t slot = node->registrySlot();
  // A node that is not where its slot says is not owned by this list and is left alone.
  if (slot >= listed.size() || listed[slot].get() != node) return;
  std::unique_ptr<OdGsNode> dying = std::move(listed[slot]);
  // The last node fills the gap, which keeps removal cheap but changes the order of the list. With
  // five listed and slot 1 removed, the node from slot 4 moves to slot 1, is told so, and four
  // remain.
  if (slot + 1 != listed.size()) {
    listed[slot] = std::move(listed.back());
    listed[slot]->setRegistrySlot(static_cast<OdUInt32>(slot));
  }
  listed.pop_back();
  // Destroyed once it is no longer listed: its destruction may reach the model.
  dying.reset();
}

// The way round destroyNode's refusal, for a caller who knows that no entity points at the block
// any longer. The map entry is erased only when it leads to this very node, since the id may have
// been given a newer one.
void OdGsBaseModel::destroyBlockNode(OdGsBlockNode* node) {
  if (!node || m_tearingDown) return;
  const auto found = m_blockNodes.find(node->blockId());
  if (found != m_blockNodes.end() && found->second == node) m_blockNodes.erase(found);
  forgetNode(node);
}

void OdGsBaseModel::invalidateAllContainers() {
  for (auto& entry : m_nodes[OdGsNode::kContainerNodeKind])
    static_cast<OdGsContainerNode*>(entry.get())->invalidateAllViewports();
}

void OdGsBaseModel::destroyAllNodes() {
  m_tearingDown = true;
  // Lowers the flag on every way out, including an exception, so that the model can be filled
  // again afterwards.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_tearingDown};
  // Containers first: their lists point at entity nodes.
  for (auto& kindNodes : m_nodes) {
    // Moved out before it is cleared, so a node that reaches the model while dying meets an empty
    // list and not one in the middle of its destruction.
    auto taken = std::move(kindNodes);
    kindNodes.clear();
    taken.clear();
  }
  // These maps and the chain of changed layers hold plain pointers, which lead nowhere now that
  // the lists are gone.
  m_layerNodes.clear();
  m_blockNodes.clear();
  m_changedLayers = nullptr;
  // Replaced as a whole, because the material nodes were destroyed here without passing through
  // forgetNode, which would have taken each out of the cache.
  m_materialCache = std::make_unique<OdGsMaterialCache>(*this);
}

// Walks the list in place: the callback must not create or destroy entity nodes.
void OdGsBaseModel::forEachEntityNode(const std::function<void(OdGsEntityNode&)>& fn) const {
  for (const auto& node : m_nodes[OdGsNode::kEntityNode])
    if (auto* entity = dynamic_cast<OdGsEntityNode*>(node.get())) fn(*entity);
}

std::size_t OdGsBaseModel::nodeCount(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(m_nodes.size())) return 0;
  return m_nodes[static_cast<std::size_t>(kind)].size();
}

OdGsContainerNode* OdGsBaseModel::containerOf(const OdGiDrawable* parent) const {
  OdGsNode* node = ownNodeOf(parent);
  return node && node->isContainer() ? static_cast<OdGsContainerNode*>(node) : nullptr;
}

// ---- change notices -------------------------------------------------------------------------

void OdGsBaseModel::onAdded(OdGiDrawable* added, OdGiDrawable* parent) {
  handleAdded(added, parent, false);
}
void OdGsBaseModel::onUnerased(OdGiDrawable* unerased, OdGiDrawable* parent) {
  handleAdded(unerased, parent, true);
}
void OdGsBaseModel::onModified(OdGiDrawable* modified, OdGiDrawable* parent) {
  handleModified(modified, parent);
}
void OdGsBaseModel::onErased(OdGiDrawable* erased, OdGiDrawable* parent) {
  handleErased(erased, parent);
}

void OdGsBaseModel::handleAdded(OdGiDrawable* drawable, OdGiDrawable* parent, bool unerased) {
  if (!drawable) return;
  // Comes before the list is looked for, because inserts may have drawn the block through its
  // block node even when it has no list in this model.
  noteBlockChanged(parent);
  if (OdGsContainerNode* container = containerOf(parent)) {
    // An added entity is drawn last; an unerased one comes back somewhere in the middle, so it
    // goes first and marks the list for relinking in drawing order.
    if (container->listValid()) container->addChild(drawable, unerased);
    invalidateViews();
  }
}

void OdGsBaseModel::handleModified(OdGiDrawable* drawable, OdGiDrawable* parent) {
  if (!drawable) return;
  // Inserts hold what they drew of a block: a change in it, or of it, reaches them.
  noteBlockChanged(parent);
  noteBlockChanged(drawable);
  // Null both for a drawable never drawn and for layers, which are known by id and not by a link;
  // the branch below sorts them out.
  OdGsNode* node = ownNodeOf(drawable);
  // A section moved, or a solid it cut changed: the companion keeps the cuts.
  m_companion->onDrawableModified(node, *drawable, parent);
  if (!node) {
    if (anyListDrawnWithoutNodes()) invalidateViews();
    // A layer nothing was drawn on has no node and needs nothing; the others are compared at
    // the next regeneration, when it is known what changed.
    if (OdGsLayerNode* layer = findLayerNode(drawable->objectIdOf())) {
      markLayerChanged(*layer);
      invalidateViews();
    } else if (!drawable->objectIdOf() && isLayer(*drawable)) {
      // A layer without an id cannot be told apart: everything is drawn again.
      invalidateAllNodes();
      invalidateViews();
    }
    return;
  }
  // A changed list is told through its entities' notices; the list itself stays.
  if (!node->isContainer()) node->invalidate(containerOf(parent), nullptr, 0);
  invalidateViews();
}

void OdGsBaseModel::handleErased(OdGiDrawable* drawable, OdGiDrawable* parent) {
  if (!drawable) return;
  noteBlockChanged(parent);
  OdGsNode* node = ownNodeOf(drawable);
  if (!node) {
    if (anyListDrawnWithoutNodes()) invalidateViews();
    return;
  }
  bool postponed = false;
  // Only an entity that stands in a list needs the search for that list; other nodes go straight
  // to the release.
  if (OdGsNode::isEntityKind(node->nodeKind()) && (node->flags() & OdGsEntityNode::kEntityInList)) {
    auto* entity = static_cast<OdGsEntityNode*>(node);
    OdGsContainerNode* container = containerOf(parent);
    // A notice without the right parent must not leave a freed node in some list.
    if (!container || !container->lists(entity)) {
      container = nullptr;
      for (auto& entry : m_nodes[OdGsNode::kContainerNodeKind]) {
        auto* candidate = static_cast<OdGsContainerNode*>(entry.get());
        if (candidate->lists(entity)) {
          container = candidate;
          break;
        }
      }
    }
    if (container) {
      container->removeChild(entity);
      // The list may put the removal off. The node then loses its drawable below but is not
      // destroyed here, since the list still has it.
      postponed = (entity->flags() & OdGsEntityNode::kEntityPendingRemoval) != 0;
    }
  }
  invalidateViews();
  // The link is cut from both ends before the node is destroyed, so neither the drawable nor the
  // dying node reaches for the other.
  node->releaseChildren();
  drawable->attachGsNode(nullptr);
  node->releaseDrawable();
  if (!postponed) destroyNode(node);
}

// Such a list has drawn drawables that own no node, so a notice about a drawable without a node
// may concern it and the views have to be drawn again.
bool OdGsBaseModel::anyListDrawnWithoutNodes() const {
  for (const auto& entry : m_nodes[OdGsNode::kContainerNodeKind])
    if (static_cast<const OdGsContainerNode*>(entry.get())->drawnWithoutNodes()) return true;
  return false;
}

// Narrower than invalidate: the material cache and the viewport records stay, and the caller
// invalidates the views.
void OdGsBaseModel::invalidateAllNodes() {
  for (std::size_t kind :
       {std::size_t(OdGsNode::kEntityNode), std::size_t(OdGsNode::kContainerNodeKind)})
    forEachListedNode(kind, [](OdGsNode* node) {
      if (node->isContainer())
        static_cast<OdGsContainerNode*>(node)->invalidateAllViewports();
      else
        node->invalidate(nullptr, nullptr, 0);
    });
}

// ---- changed layers --------------------------------------------------------------------------

void OdGsBaseModel::markLayerChanged(OdGsLayerNode& layer) {
  // Linking a layer twice would close the chain into a ring: with B before A, marking A again
  // would make A lead to B and B back to A.
  if (layer.flags() & OdGsLayerNode::kLayerChanged) return;
  layer.setFlags(OdGsLayerNode::kLayerChanged, true);
  layer.setNextChanged(m_changedLayers);
  m_changedLayers = &layer;
  // Each viewport learns of the change through its own record; markViewUpToDate takes the bit away
  // for one viewport at a time.
  for (ViewportPropsRecord& record : m_viewportRecords)
    record.changed |= ViewportPropsRecord::kLayerChanged;
}

void OdGsBaseModel::takeChangedLayers(const std::function<void(OdGsLayerNode&)>& visit) {
  OdGsLayerNode* layer = m_changedLayers;
  // The chain is detached first, so a layer that the visit marks as changed starts a new chain and
  // does not disturb this walk.
  m_changedLayers = nullptr;
  while (layer) {
    // Read before the link is cleared. The flag too is cleared before the visit, which lets the
    // visit mark the same layer again.
    OdGsLayerNode* next = layer->nextChanged();
    layer->setNextChanged(nullptr);
    layer->setFlags(OdGsLayerNode::kLayerChanged, false);
    visit(*layer);
    layer = next;
  }
}

// Has no drawing context to compare old and new traits with, so it treats each changed layer as
// altered and drops what was drawn on it. refreshChangedLayers is the finer way.
void OdGsBaseModel::processChangedLayers() {
  takeChangedLayers([this](OdGsLayerNode& layer) {
    layer.invalidate(nullptr, nullptr, 0);
    invalidateDependentsOf(layer);
  });
}

// ---- viewport records ------------------------------------------------------------------------

void OdGsBaseModel::updateViewportProps(const OdGsViewImpl& view) {
  const int viewportId = view.localViewIdIn(this);
  if (viewportId < 0) return;
  const auto index = static_cast<std::size_t>(viewportId);
  if (index >= m_viewportRecords.size()) m_viewportRecords.resize(index + 1);
  ViewportPropsRecord& stored = m_viewportRecords[index];
  ViewportPropsRecord fresh = ViewportPropsRecord::of(view);
  // The first snapshot of a viewport has nothing to be compared with and reports everything as
  // changed.
  if (!stored.isValid()) {
    fresh.changed = OdGsNode::kAwareAll;
    stored = std::move(fresh);
    return;
  }
  const OdUInt32 changes = fresh.changesFrom(stored);
  // The stored record is replaced only when a property that shared content depends on has changed.
  // Otherwise the old one stays, so later snapshots are still compared with the state last
  // accepted and small differences are not lost step by step.
  if (changes & ViewportPropsRecord::kSharedContentBits) {
    fresh.changed = changes;
    stored = std::move(fresh);
  } else {
    stored.changed = 0;
  }
}

bool OdGsBaseModel::isViewportPropsValid(int viewportId) const {
  return viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_viewportRecords.size() &&
         m_viewportRecords[static_cast<std::size_t>(viewportId)].isValid();
}

// 0 stands both for no change and for no record; isViewportPropsValid tells the two apart.
OdUInt32 OdGsBaseModel::viewportChanges(int viewportId) const {
  return isViewportPropsValid(viewportId)
             ? m_viewportRecords[static_cast<std::size_t>(viewportId)].changed
             : 0;
}

// Searches all entities, so its cost grows with the model. The views are left to the caller, who
// learns from the result whether anything was marked.
bool OdGsBaseModel::invalidateDependentsOf(const OdGsNode& node) {
  bool any = false;
  forEachListedNode(OdGsNode::kEntityNode, [&node, &any](OdGsNode* listed) {
    auto* entity = static_cast<OdGsEntityNode*>(listed);
    if (!entity->dependsOn(&node)) return;
    entity->invalidate(nullptr, nullptr, 0);
    any = true;
  });
  // An entity marked without its list cannot tell which list holds it, so all lists become stale
  // as soon as one entity did.
  if (any)
    for (auto& entry : m_nodes[OdGsNode::kContainerNodeKind])
      static_cast<OdGsContainerNode*>(entry.get())->invalidateAllViewports();
  return any;
}

// Just a lookup: a block that no insert has bound to gets no node, and the call ends there.
// handleModified uses it for the drawable and for its parent, as either may be the block.
void OdGsBaseModel::noteBlockChanged(const OdGiDrawable* block) {
  if (!block) return;
  OdGsBlockNode* node = findBlockNode(block->objectIdOf());
  if (!node) return;
  node->invalidate(nullptr, nullptr, 0);
  invalidateViews();
}

void OdGsBaseModel::refreshChangedLayers(OdGiContext& context) {
  if (!m_changedLayers) return;
  const auto viewOf = [this](int localId) -> const OdGsViewImpl* {
    // Views may share a local id; the first one found stands for all of them.
    for (const OdGsViewImpl* view : m_views)
      if (view->localViewIdIn(this) == localId) return view;
    // The common record serves every viewport: any view reads it.
    return localId == 0 && !m_views.empty() ? m_views.front() : nullptr;
  };
  takeChangedLayers([&](OdGsLayerNode& layer) {
    // A change that alters what is drawn is met by drawing again what was drawn on the layer.
    if (layer.refresh(context, viewOf) == OdGsLayerNode::Change::kRegenerate)
      invalidateDependentsOf(layer);
  });
}

void OdGsBaseModel::invalidate() {
  for (std::size_t kind :
       {std::size_t(OdGsNode::kContainerNodeKind), std::size_t(OdGsNode::kEntityNode)})
    forEachListedNode(kind, [](OdGsNode* node) { node->invalidate(nullptr, nullptr, 0); });
  m_materialCache->invalidateAll();
  // Without records, the next updateViewportProps of each viewport reports everything as changed.
  m_viewportRecords.clear();
  invalidateViews();
}

// ---- views ----------------------------------------------------------------------------------

void OdGsBaseModel::viewAdded(OdGsViewImpl* view) {
  // A view may show the model more than once, so bindings are counted, in a vector that runs
  // parallel to m_views. A view added twice and removed once has a count of 1 and stays.
  auto found = std::find(m_views.begin(), m_views.end(), view);
  if (found == m_views.end()) {
    m_views.push_back(view);
    m_viewBindings.push_back(1);
  } else {
    ++m_viewBindings[static_cast<std::size_t>(found - m_views.begin())];
  }
}

void OdGsBaseModel::viewRemoved(OdGsViewImpl* view) {
  auto found = std::find(m_views.begin(), m_views.end(), view);
  if (found == m_views.end()) return;
  // The index is taken before the erase, which makes the iterator useless; the same position must
  // go from both vectors to keep them parallel.
  const auto index = static_cast<std::size_t>(found - m_views.begin());
  if (--m_viewBindings[index] > 0) return;
  m_views.erase(found);
  m_viewBindings.erase(m_viewBindings.begin() + static_cast<std::ptrdiff_t>(index));
  removeValue(m_invalidViews, static_cast<const OdGsViewImpl*>(view));
  removeValue(m_recordedViews, static_cast<const OdGsViewImpl*>(view));
  // Read before the table forgets the view, since it is needed afterwards to clean up what was
  // kept under it.
  const int localId = m_localIds->findView(view);
  m_localIds->removeView(view);
  // The id is free again only once no other view shares it.
  if (localId >= 0 && m_localIds->findView(view) < 0 && !isLocalIdInUse(localId)) {
    // The id may be given to another view later. That view must not meet the old projection,
    // record or recordings, so all three are reset together.
    if (static_cast<std::size_t>(localId) < m_projections.size())
      m_projections[static_cast<std::size_t>(localId)] = Projection();
    if (static_cast<std::size_t>(localId) < m_viewportRecords.size())
      m_viewportRecords[static_cast<std::size_t>(localId)] = ViewportPropsRecord();
    for (std::size_t kind :
         {std::size_t(OdGsNode::kContainerNodeKind), std::size_t(OdGsNode::kEntityNode)})
      forEachListedNode(kind, [localId](OdGsNode* node) { node->forgetViewport(localId); });
  }
}

// viewRemoved asks this after it has taken the view out of m_views, so the leaving view does not
// count as a user of its own id.
bool OdGsBaseModel::isLocalIdInUse(int localId) const {
  for (OdGsViewImpl* other : m_views)
    if (m_localIds->findView(other) == localId) return true;
  return false;
}

void OdGsBaseModel::invalidateView(OdGsViewImpl* view, OdUInt32 changeMask) {
  if (!view) {
    // A null view means all of them; each inner call has a view and so does not come back here.
    for (OdGsViewImpl* each : m_views) invalidateView(each, changeMask);
    return;
  }
  for (std::size_t kind :
       {std::size_t(OdGsNode::kContainerNodeKind), std::size_t(OdGsNode::kEntityNode)})
    forEachListedNode(
        kind, [view, changeMask](OdGsNode* node) { node->invalidate(nullptr, view, changeMask); });
  if (changeMask == OdGsNode::kAwareAll) {
    // The next snapshot of the view reports every property as changed.
    const int viewportId = view->localViewIdIn(this);
    if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_viewportRecords.size()) {
      // Only the last record can be taken out, as erasing another would shift the ids behind it.
      // With records 0, 1 and 2, id 2 is popped and id 1 is merely marked as not valid.
      if (static_cast<std::size_t>(viewportId) + 1 == m_viewportRecords.size())
        m_viewportRecords.pop_back();
      else
        m_viewportRecords[static_cast<std::size_t>(viewportId)].valid = 0;
    }
  }
  if (std::find(m_invalidViews.begin(), m_invalidViews.end(), view) == m_invalidViews.end())
    m_invalidViews.push_back(view);
  view->invalidate();
}

// Says whether the view was ever brought up to date, not whether it still is: a view may be
// recorded and invalid at once.
bool OdGsBaseModel::hasViewRecord(const OdGsViewImpl* view) const {
  return std::find(m_recordedViews.begin(), m_recordedViews.end(), view) != m_recordedViews.end();
}

// A view newly added is in neither list, so false alone does not mean that it was drawn;
// hasViewRecord has to be asked as well.
bool OdGsBaseModel::isViewInvalid(const OdGsViewImpl* view) const {
  return std::find(m_invalidViews.begin(), m_invalidViews.end(), view) != m_invalidViews.end();
}

void OdGsBaseModel::markViewUpToDate(OdGsViewImpl* view) {
  removeValue(m_invalidViews, static_cast<const OdGsViewImpl*>(view));
  // Only the layer bit is cleared here. The other changes of the viewport stay readable until its
  // next snapshot.
  const int viewportId = view->localViewIdIn(this);
  if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_viewportRecords.size())
    m_viewportRecords[static_cast<std::size_t>(viewportId)].changed &=
        ~ViewportPropsRecord::kLayerChanged;
  if (!hasViewRecord(view)) m_recordedViews.push_back(view);
  for (auto& entry : m_nodes[OdGsNode::kContainerNodeKind])
    static_cast<OdGsContainerNode*>(entry.get())->clearChangedMarks();
}

// Touches no node: whoever calls it has marked the stale ones already, or changed something that
// leaves the recordings good. A view already listed as invalid is not listed twice but is still
// told.
void OdGsBaseModel::invalidateViews() {
  // The whole view is drawn again, not only the changed drawable's area: what an entity covered
  // before a change is not kept apart from what it covers after it.
  for (OdGsViewImpl* view : m_views) {
    if (!isViewInvalid(view)) m_invalidViews.push_back(view);
    view->invalidate();
  }
}

// ---- projections ----------------------------------------------------------------------------

OdUInt32 OdGsBaseModel::projectionStampFor(int viewportId, const OdGsViewImpl& view) {
  if (viewportId < 0) return 0;
  const auto index = static_cast<std::size_t>(viewportId);
  if (index >= m_projections.size()) m_projections.resize(index + 1);
  Projection& projection = m_projections[index];
  const OdGeMatrix3d& worldToDevice = view.worldToDeviceMatrix();
  // A stamp stands for one pair of matrix and render mode, so two stamps can be compared in place
  // of the matrices. Going back to an earlier matrix still gives a new number, as only the latest
  // pair is kept.
  if (projection.stamp == 0 || projection.renderMode != view.renderMode() ||
      !projection.worldToDevice.isEqualTo(worldToDevice)) {
    projection.worldToDevice = worldToDevice;
    projection.renderMode = view.renderMode();
    // 0 is reserved for no projection, so a counter that wraps round to 0 goes on to 1.
    if (++m_lastStamp == 0) ++m_lastStamp;
    projection.stamp = m_lastStamp;
  }
  return projection.stamp;
}

// ---- properties -----------------------------------------------------------------------------

bool OdGsBaseModel::setTransform(const OdGeMatrix3d& matrix) {
  // False here means that nothing changed; past this point the result is that of the notification.
  if (matrix.isEqualTo(m_transform)) return false;
  m_transform = matrix;
  // The recordings are dropped before anyone is notified, so a listener that looks at the model
  // finds them stale already.
  invalidate();
  return notifyPropertyChange(kTransformChange);
}

void OdGsBaseModel::setRenderTypeCode(int type) {
  if (type == m_renderType) return;
  // Codes from -3 to 9 are accepted and others throw before anything is stored.
  if (type < -3 || type > 9) throw OdError(eInvalidInput);
  m_renderType = type;
  // Recordings stay good under another render type; only the views have to be drawn again.
  invalidateViews();
  notifyPropertyChange(kRenderTypeChange);
}

bool OdGsBaseModel::projectionOf(int viewportId, OdGeMatrix3d& worldToDevice,
                                 int& renderMode) const {
  // On false the two output arguments are left as they were.
  if (viewportId < 0 || static_cast<std::size_t>(viewportId) >= m_projections.size()) return false;
  const Projection& projection = m_projections[static_cast<std::size_t>(viewportId)];
  if (projection.stamp == 0) return false;
  worldToDevice = projection.worldToDevice;
  renderMode = projection.renderMode;
  return true;
}

// ---- layout caches --------------------------------------------------------------------------

OdGsContainerNode* OdGsBaseModel::containerOfBlock(OdDbStub* blockId) const {
  if (!blockId) return nullptr;
  // The block is open only during this call. The node returned belongs to the model and outlives
  // it.
  OdGiDrawablePtr block = openDrawable(blockId);
  return block.isNull() ? nullptr : containerOf(block.get());
}

// Views are asked in order. A context that cannot place the layout answers with its own database,
// and the first database found ends the search.
OdRxObject* OdGsBaseModel::databaseOfLayout(OdDbStub* layoutId) const {
  for (const OdGsViewImpl* view : m_views) {
    const OdGiContext* context = view->userGiContext();
    if (!context) continue;
    if (OdRxObject* database = context->databaseOf(layoutId)) return database;
    if (OdRxObject* database = context->database()) return database;
  }
  return nullptr;
}

namespace {
// A layout opened through the model, with the extensions of it and of its database; any part
// may be missing.
struct LayoutReach {
  LayoutReach(const OdGsBaseModel& model, OdDbStub* layoutId, OdRxObject* databaseFound)
      : layout(layoutId ? model.openDrawable(layoutId) : OdGiDrawablePtr()),
        layoutExtension(OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kLayout,
                                                               layout.get())),
        database(databaseFound),
        databaseExtension(OdGsDbProtocolExtensions::extensionFor(
            OdGsDbProtocolExtensions::kDatabase, database)) {}
  // Points into the extension held by this object, so it must not be used longer than the object
  // lives.
  const OdDbBaseLayoutPE* layoutPE() const {
    return dynamic_cast<const OdDbBaseLayoutPE*>(layoutExtension.get());
  }
  const OdDbBaseDatabasePE* databasePE() const {
    return dynamic_cast<const OdDbBaseDatabasePE*>(databaseExtension.get());
  }
  // The order matters, since members are initialised as declared: each extension is looked up from
  // the layout or the database above it.
  OdGiDrawablePtr layout;
  OdRxObjectPtr layoutExtension;
  OdRxObject* database;
  OdRxObjectPtr databaseExtension;
};
}  // namespace

bool OdGsBaseModel::saveLayoutCaches(OdDbStub* layoutId) {
  // The counts of an earlier switch are void from here on, even when this one keeps nothing.
  m_keptCacheTotal = m_keptCacheCount = 0;
  const LayoutReach reach(*this, layoutId, databaseOfLayout(layoutId));
  const OdGiDrawable* const layout = reach.layout.get();
  const OdDbBaseLayoutPE* const layoutPE = reach.layoutPE();
  OdRxObject* const database = reach.database;
  const OdDbBaseDatabasePE* const databasePE = reach.databasePE();
  if (!layoutPE || !databasePE) {
    // Nothing can be kept for a layout that cannot be read: drawing everything again is safe.
    invalidate();
    return false;
  }
  OdDbStub* const modelSpaceId = databasePE->modelSpaceId(database);
  OdGsContainerNode* const modelSpace = containerOfBlock(modelSpaceId);
  OdGsContainerNode* layoutBlock = nullptr;
  // The model layout shows model space itself and needs no second list; comparing the ids below
  // guards against taking one list twice.
  if (!layoutPE->isModelLayout(layout)) {
    OdDbStub* const blockId = layoutPE->blockRecordId(layout);
    if (blockId != modelSpaceId) layoutBlock = containerOfBlock(blockId);
  }
  // Layers drawn differently per viewport were drawn for viewports the switch takes away.
  for (const auto& [id, layer] : m_layerNodes)
    if (layer->flags() & OdGsLayerNode::kLayerPerViewport) layer->invalidate(nullptr, nullptr, 0);
  for (OdGsContainerNode* container : {modelSpace, layoutBlock})
    if (container) container->takeLayoutCache();
  // The viewports of the next layout may reuse these ids and must not be compared with the old
  // ones.
  m_viewportRecords.clear();
  return true;
}

void OdGsBaseModel::dropLayoutCaches(OdDbStub* layoutId) {
  const LayoutReach reach(*this, layoutId, databaseOfLayout(layoutId));
  const OdGiDrawable* const layout = reach.layout.get();
  const OdDbBaseLayoutPE* const layoutPE = reach.layoutPE();
  OdRxObject* const database = reach.database;
  const OdDbBaseDatabasePE* const databasePE = reach.databasePE();
  // Unlike saving, dropping works with whatever can be reached: a missing extension skips its own
  // part and the other list is still handled.
  OdDbStub* const modelSpaceId = databasePE ? databasePE->modelSpaceId(database) : nullptr;
  if (OdGsContainerNode* modelSpace = containerOfBlock(modelSpaceId)) modelSpace->dropLayoutCache();
  if (layoutPE) {
    OdDbStub* const blockId = layoutPE->blockRecordId(layout);
    // Model space was dealt with above, so a layout that shows it has nothing more to drop.
    if (blockId && blockId != modelSpaceId)
      if (OdGsContainerNode* block = containerOfBlock(blockId)) block->dropLayoutCache();
  }
  m_keptCacheTotal = m_keptCacheCount = 0;
}

bool OdGsBaseModel::holdRecordingMemory(std::uint64_t bytes) {
  // Several threads may be recording at once, and they share one running total.
  OdMutexAutoLock lock(mtLock());
  return m_recordingMemory.grow(bytes);
}
