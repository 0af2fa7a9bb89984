// The node sections of the cache file: the type code chosen by a node's exact class, the record
// every node starts with, and the model's lists of nodes written and read section by section.
#include <typeinfo>
#include <unordered_set>
#include "gi/OdGiDrawable.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/filer/OdGsBlockLoadLinks.h"
#include "gs/cache/filer/OdGsBlockRecords.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "gs/cache/filer/OdGsNodeTypeCode.h"
#include "platform/kernel/OdError.h"

int odgsCacheFileNodeType(const OdGsNode& node) {
  // By the exact class: a class derived from one of these has a record of its own that no
  // reader knows.
  const std::type_info& cls = typeid(node);
  if (cls == typeid(OdGsBlockNode)) return OdGsNode::kBlockNode;
  if (cls == typeid(OdGsContainerNode)) return OdGsNode::kContainerNodeKind;
  if (cls == typeid(OdGsLayerNode)) return OdGsNode::kLayerNode;
  if (cls == typeid(OdGsEntityNode)) return OdGsNode::kEntityNode;
  if (cls == typeid(OdGsMaterialNode)) return OdGsNode::kMaterialNode;
  if (cls == typeid(OdGsLightNode)) return OdGsNode::kLightNode;
  if (cls == typeid(OdGsBlockReferenceNode)) return OdGsNode::kBlockReferenceNode;
  if (cls == typeid(OdGsMInsertBlockNode)) return OdGsNode::kMInsertNode;
  return -1;
}

bool odgsCacheFileHasRecord(int nodeType) {
  return nodeType == OdGsNode::kContainerNodeKind || nodeType == OdGsNode::kLayerNode ||
         nodeType == OdGsNode::kEntityNode || nodeType == OdGsNode::kMaterialNode ||
         nodeType == OdGsNode::kLightNode || nodeType == OdGsNode::kBlockNode ||
         nodeType == OdGsNode::kBlockReferenceNode || nodeType == OdGsNode::kMInsertNode;
}

// ---- the common record -------------------------------------------------------------------------

bool OdGsNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  return saveNodeBase(filer, context);
}

bool OdGsNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  return loadNodeBase(filer, context);
}

bool OdGsNode::saveExtraState(OdGsFiler&, OdGsBaseVectorizer*) const { return true; }
bool OdGsNode::loadExtraState(OdGsFiler&, OdGsBaseVectorizer*) { return true; }
bool OdGsNode::afterLoad(OdGsFiler&) { return true; }

bool OdGsNode::saveNodeBase(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  OdUInt32 flags = m_flags;
  OdDbStub* id = persistentId();
  // A layer node stands for its layer without holding it as its drawable: the record names
  // the layer as the drawable all the same, so that a load finds the layer again.
  if (!id && nodeKind() == kLayerNode) {
    id = static_cast<const OdGsLayerNode*>(this)->layerId();
    flags |= kDrawableIsId;
  }
  // So does a block node for its block.
  if (!id && nodeKind() == kBlockNode) {
    id = static_cast<const OdGsBlockNode*>(this)->blockId();
    flags |= kDrawableIsId;
  }
  filer.writeUInt32(flags);
  filer.writeHandle(id);
  filer.writePointer(m_model->listNeighbour(*this, false));
  filer.writePointer(m_model->listNeighbour(*this, true));
  if (!filer.isWriteSectionEnabled(OdGsFiler::kNodeExtraSection)) {
    filer.writeEndMarker();
    return true;
  }
  filer.beginWriteSection(OdGsFiler::kNodeExtraSection);
  if (!saveExtraState(filer, context)) return false;
  filer.endWriteSection(OdGsFiler::kNodeExtraSection);
  return true;
}

bool OdGsNode::loadNodeBase(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  const OdUInt32 stored = filer.readUInt32();
  OdDbStub* id = filer.readHandle();
  // The bits a node of this kind may take from a file; the rest (list marks, pending states,
  // the kind itself) is the node's own and is derived again.
  OdUInt32 keep = kDrawableIsId | kAttached;
  const int kind = nodeKind();
  // An entity linked per viewport holds a table of links where its record has one link: this
  // cache never makes one, and guessing the record's layout would misread the rest.
  constexpr OdUInt32 kPerViewportLinks = 0x100000;
  if (isEntityKind(kind) && (stored & kPerViewportLinks))
    odgsRefuseCacheFile("entity links per viewport are not read");
  if (isEntityKind(kind))
    keep |= OdGsEntityNode::kEntityRegenEachUpdate | OdGsEntityNode::kEntitySingleThread;
  else if (kind == kContainerNodeKind)
    keep |= OdGsContainerNode::kEntityListsValid;
  else if (kind == kLayerNode)
    keep |= OdGsLayerNode::kLayerPerViewport | OdGsLayerNode::kLayerFrozenInSomeView;
  m_flags = (m_flags & ~keep) | (stored & keep);
  m_underlying = nullptr;
  if ((m_flags & kDrawableIsId) && id) {
    m_underlying = id;
  } else {
    m_flags &= ~(kDrawableIsId | kAttached);
  }
  if (kind == kLayerNode || kind == kBlockNode) {
    // The layer's (or block's) id, handed on to the node's own record; such a node holds no
    // drawable.
    m_underlying = id;
    m_flags |= kDrawableIsId;
    m_flags &= ~kAttached;
  } else if (m_flags & kAttached) {
    OdGiDrawablePtr drawable = m_model->openDrawable(id);
    if (drawable.isNull()) return false;
    drawable->attachGsNode(this);
  }
  filer.readPointer();  // the neighbours in the model's list: the model keeps its own order
  filer.readPointer();
  const OdInt32 code = filer.readSection();
  if (code == OdGsFiler::kNodeExtraSection) {
    if (!loadExtraState(filer, context)) return false;
    return filer.readEndOfSection();
  }
  if (code != -1) filer.skipSection();
  return true;
}

// ---- node lists ------------------------------------------------------------------------------

OdGsNode* OdGsBaseModel::listNeighbour(const OdGsNode& node, bool next) const {
  const auto& listed = m_nodes[listOf(node)];
  const std::size_t slot = node.registrySlot();
  if (slot >= listed.size() || listed[slot].get() != &node) return nullptr;
  if (next) return slot + 1 < listed.size() ? listed[slot + 1].get() : nullptr;
  return slot > 0 ? listed[slot - 1].get() : nullptr;
}

bool OdGsBaseModel::writeNodeList(int kind, OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (kind < 0 || kind >= static_cast<int>(m_nodes.size())) return true;
  // The attributes and contents of inserts are written inside the inserts' records.
  std::unordered_set<const OdGsNode*> nested;
  if (kind == OdGsNode::kEntityNode)
    for (const auto& owned : m_nodes[static_cast<std::size_t>(kind)])
      odgsNodesWrittenByInserts(*owned, nested);
  for (const auto& owned : m_nodes[static_cast<std::size_t>(kind)]) {
    const OdGsNode& node = *owned;
    if (nested.count(&node)) continue;
    const int type = odgsCacheFileNodeType(node);
    filer.beginWriteSection(OdGsFiler::kNodeSection);
    filer.writePointer(&node);
    if (type < 0 || !odgsCacheFileHasRecord(type)) return false;
    filer.writeInt(type);
    if (!node.saveState(filer, context)) return false;
    filer.endWriteSection(OdGsFiler::kNodeSection);
  }
  return true;
}

OdGsNode* OdGsBaseModel::createLoadedNode(int kind) {
  std::unique_ptr<OdGsNode> made;
  switch (kind) {
    case OdGsNode::kContainerNodeKind:
      made = std::make_unique<OdGsContainerNode>(this, nullptr, false);
      break;
    case OdGsNode::kEntityNode:
      made = std::make_unique<OdGsEntityNode>(this, nullptr, false);
      break;
    case OdGsNode::kLayerNode:
      made = std::make_unique<OdGsLayerNode>(this, nullptr);
      break;
    case OdGsNode::kMaterialNode:
      made = std::make_unique<OdGsMaterialNode>(this, nullptr);
      break;
    case OdGsNode::kLightNode:
      made = std::make_unique<OdGsLightNode>(this, nullptr, false);
      break;
    case OdGsNode::kBlockNode:
      made = std::make_unique<OdGsBlockNode>(this, nullptr);
      break;
    case OdGsNode::kBlockReferenceNode:
      made = std::make_unique<OdGsBlockReferenceNode>(this, nullptr);
      break;
    case OdGsNode::kMInsertNode:
      made = std::make_unique<OdGsMInsertBlockNode>(this, nullptr);
      break;
    default:
      throw OdError(OdString("unexpected gs node type"));
  }
  OdGsNode* node = made.get();
  adoptNode(std::move(made));
  return node;
}

bool OdGsBaseModel::readNodeList(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  OdGsFilerNesting nesting(filer);
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  for (;;) {
    const OdInt32 code = filer.readSection();
    if (code == -1) return true;
    if (code != OdGsFiler::kNodeSection) {
      filer.skipSection();
      continue;
    }
    const OdUInt32 key = filer.readPointer();
    const OdInt32 type = filer.readInt();
    OdGsNode* node = createLoadedNode(type);
    links.announceNode(filer, key, node);
    if (!node->loadState(filer, context)) return false;
    if (type == OdGsNode::kLayerNode) {
      auto* layer = static_cast<OdGsLayerNode*>(node);
      if (!m_layerNodes.emplace(layer->layerId(), layer).second)
        throw OdError(eInvalidInput, OdString("graphics cache file: a layer listed twice"));
    } else if (type == OdGsNode::kMaterialNode) {
      materialCache().adoptLoadedNode(static_cast<OdGsMaterialNode*>(node));
    } else if (type == OdGsNode::kBlockNode) {
      auto* block = static_cast<OdGsBlockNode*>(node);
      if (block->blockId() && !m_blockNodes.emplace(block->blockId(), block).second)
        throw OdError(eInvalidInput, OdString("graphics cache file: a block listed twice"));
    }
    if (!filer.readEndOfSection()) return false;
  }
}

bool OdGsBaseModel::afterLoad(OdGsFiler& filer) {
  // However the pass ends, the block contents the load made are then held by their holders
  // alone: none may outlive this model.
  struct ReleaseHeld {
    OdGsBlockLoadLinks& links;
    const OdGsBaseModel* model;
    ~ReleaseHeld() { links.releaseHeld(model); }
  } release{OdGsBlockLoadLinks::of(filer), this};
  for (const auto& list : m_nodes) {
    // Indexes: a pass must not see the list move under it.
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!list[i]->afterLoad(filer)) return false;
  }
  return true;
}
