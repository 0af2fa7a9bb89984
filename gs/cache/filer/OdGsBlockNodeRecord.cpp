// The records of block nodes, inserts and multiple inserts. An insert writes its attributes and
// its contents inside its own record; what it drew itself is not in the file, so after a load
// every insert draws itself again, taking in place the nodes the file brought back. A block
// node is found again by its block; the inserts bound to it are those that name it.
#include <cmath>
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/filer/OdGsBlockLoadLinks.h"
#include "gs/cache/filer/OdGsBlockRecords.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsNodeTypeCode.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// An entity linked per viewport holds a table of links where a list has one.
constexpr OdUInt32 kBlockRecordPerViewportLinks = 0x100000;
// The least a sharing key takes in the file: ids of 8 bytes, words of 4, doubles of 8.
constexpr OdUInt32 kBlockRecordKeyBytes = 7 * 8 + 5 * 4 + 4 * 8 + 4;

void blockRecordCollectList(const OdGsEntityNode* first, std::unordered_set<const OdGsNode*>& out) {
  for (const OdGsEntityNode* node = first; node; node = node->nextEntity())
    if (!out.insert(node).second) return;
}
}  // namespace

// ---- shared records --------------------------------------------------------------------------

void odgsWriteAwareFlags(OdGsFiler& filer, const OdGsAwareFlagsArray& flags) {
  filer.writeUInt32(static_cast<OdUInt32>(flags.size()));
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const int id = static_cast<int>(i);
    const bool unset = flags.isUnsetAt(id);
    filer.writeBool(flags.isValidAt(id));
    filer.writeBool(unset);
    if (!unset) filer.writeUInt32(flags.awareFlagsAt(id) & ~OdGsAwareFlagsArray::kInvalid);
  }
}

void odgsReadAwareFlags(OdGsFiler& filer, OdGsAwareFlagsArray& flags) {
  flags.clear();
  // Two flags at least per entry.
  const OdUInt32 count = filer.readCount(2);
  for (OdUInt32 i = 0; i < count; ++i) {
    const bool valid = filer.readBool();
    if (filer.readBool()) continue;  // no entry
    const int id = static_cast<int>(i);
    flags.setAwareFlagsAt(id, filer.readUInt32());
    flags.setValidAt(valid, id);
  }
}

void odgsWriteSharingKey(OdGsFiler& filer, const BlockSharingKey& key) {
  filer.writeHandle(key.contextId);
  filer.writeHandle(key.layer);
  filer.writeHandle(key.linetype);
  filer.writeUInt32(key.color);
  filer.writeUInt32(key.lineweight);
  filer.writeDouble(key.linetypeScale);
  filer.writeUInt32(key.plotStyleType);
  filer.writeHandle(key.plotStyleId);
  filer.writeHandle(key.material);
  filer.writeUInt32(key.transparency);
  filer.writePoint3d(OdGePoint3d(key.scale[0], key.scale[1], key.scale[2]));
  filer.writeHandleArray(key.nestingIds);
  filer.writeHandle(key.nestingId);
}

BlockSharingKey odgsReadSharingKey(OdGsFiler& filer) {
  BlockSharingKey key;
  key.contextId = filer.readHandle();
  key.layer = filer.readHandle();
  key.linetype = filer.readHandle();
  key.color = filer.readUInt32();
  key.lineweight = filer.readUInt32();
  key.linetypeScale = filer.readFiniteDouble();
  key.plotStyleType = filer.readUInt32();
  key.plotStyleId = filer.readHandle();
  key.material = filer.readHandle();
  key.transparency = filer.readUInt32();
  const OdGePoint3d scale = filer.readFinitePoint3d();
  key.scale[0] = scale.x;
  key.scale[1] = scale.y;
  key.scale[2] = scale.z;
  filer.readHandleArray(key.nestingIds);
  key.nestingId = filer.readHandle();
  return key;
}

bool odgsWriteEntityList(OdGsFiler& filer, const OdGsEntityNode* first,
                         OdGsBaseVectorizer* context) {
  for (const OdGsEntityNode* node = first; node; node = node->nextEntity()) {
    if (node->flags() & kBlockRecordPerViewportLinks)
      throw OdError(eInvalidIndex, OdString("an entity linked per viewport in a list"));
    filer.beginWriteSection(OdGsFiler::kNodeSection);
    filer.writePointer(node);
    const int type = odgsCacheFileNodeType(*node);
    if (type < 0 || !odgsCacheFileHasRecord(type)) return false;
    filer.writeInt(type);
    if (!node->saveState(filer, context)) return false;
    filer.endWriteSection(OdGsFiler::kNodeSection);
  }
  filer.writeEndMarker();
  return true;
}

bool odgsReadReferenceImpls(OdGsBaseModel& model, OdGsFiler& filer, OdGsBaseVectorizer* context) {
  OdGsBlockLoadLinks& links = OdGsBlockLoadLinks::of(filer);
  for (;;) {
    const OdInt32 code = filer.readSection();
    if (code == -1) return true;
    if (code != OdGsFiler::kReferenceImplSection)
      odgsRefuseCacheFile("an insert's record holds another section than its contents");
    const OdUInt32 key = filer.readPointer();
    const OdUInt32 kind = filer.readUInt32();
    OdGsBlockReferenceNodeImplPtr made;
    switch (kind) {
      case OdGsBlockLoadLinks::kOwnList:
        made = OdRxObjectImpl<OdGsReferenceImpl>::createObject(&model);
        break;
      case OdGsBlockLoadLinks::kDefinition:
        made = OdRxObjectImpl<OdGsSharedRefDefinition>::createObject(&model);
        break;
      case OdGsBlockLoadLinks::kSharedReference:
        made = OdRxObjectImpl<OdGsSharedReferenceImpl>::createObject(OdGsSharedRefDefinitionPtr(),
                                                                     OdGsPlacement());
        break;
      default:
        odgsRefuseCacheFile("block contents of an unknown kind");
    }
    links.announceImpl(filer, key, made.get(), static_cast<OdGsBlockLoadLinks::ImplKind>(kind),
                       &model);
    if (!made->loadImplState(filer, context, &model)) return false;
    if (!filer.readEndOfSection()) return false;
  }
}

void odgsNodesWrittenByInserts(const OdGsNode& node, std::unordered_set<const OdGsNode*>& out) {
  const auto* insert = dynamic_cast<const OdGsBlockReferenceNode*>(&node);
  if (!insert) return;
  blockRecordCollectList(insert->firstAttribute(), out);
  if (const OdGsBlockReferenceNodeImpl* impl = insert->implementation())
    blockRecordCollectList(impl->firstNode(), out);
  for (std::size_t i = 0; i < insert->extraDrawings(); ++i)
    blockRecordCollectList(insert->extraDrawingImpl(i)->firstNode(), out);
  const auto* minsert = dynamic_cast<const OdGsMInsertBlockNode*>(insert);
  if (!minsert) return;
  for (std::size_t i = 0; i < minsert->cellCount(); ++i) {
    const OdGsMInsertBlockNode::Cell& cell = minsert->cell(i);
    blockRecordCollectList(cell.firstAttribute, out);
    if (!cell.impl.isNull()) blockRecordCollectList(cell.impl->firstNode(), out);
  }
}

// ---- block node ------------------------------------------------------------------------------

bool OdGsBlockNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!saveNodeBase(filer, context)) return false;
  filer.writeUInt32(static_cast<OdUInt32>(m_references.size()));
  for (const OdGsBlockReferenceNode* reference : m_references) filer.writePointer(reference);
  filer.writeUInt32(static_cast<OdUInt32>(m_definitions.size()));
  for (const auto& [key, definition] : m_definitions) {
    odgsWriteSharingKey(filer, key);
    filer.writePointer(definition.get());
  }
  filer.writeInt32(static_cast<OdInt32>(m_sharingSuspended.load()));
  if (filer.isWriteSectionEnabled(OdGsFiler::kReferenceImplSection)) {
    for (const auto& entry : m_definitions)
      if (!entry.second.isNull() && !entry.second->saveImplState(filer, context)) return false;
  }
  filer.writeEndMarker();
  return true;
}

bool OdGsBlockNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  if (!loadNodeBase(filer, context)) return false;
  // A block the file names without a handle stays unknown: no insert finds or takes the node.
  m_blockId = persistentId();
  // Known by its block, as a block node made by an insert is.
  releaseDrawable();
  setFlags(kDrawableIsId, false);
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  // The inserts name their block node themselves: the set is made again from them.
  const OdUInt32 references = filer.readCount(4);
  for (OdUInt32 i = 0; i < references; ++i) filer.readPointer();
  const OdUInt32 definitions = filer.readCount(kBlockRecordKeyBytes);
  auto& keyed = OdGsBlockLoadLinks::of(filer).definitions[this];
  for (OdUInt32 i = 0; i < definitions; ++i) {
    BlockSharingKey key = odgsReadSharingKey(filer);
    keyed.emplace_back(std::move(key), links.request(filer, filer.readPointer()));
  }
  const OdInt32 suspended = filer.readInt32();
  m_sharingSuspended.store(suspended > 0 ? static_cast<OdUInt32>(suspended) : 0u);
  return odgsReadReferenceImpls(*baseModel(), filer, context);
}

bool OdGsBlockNode::afterLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& links = OdGsBlockLoadLinks::of(filer);
  const auto found = links.definitions.find(this);
  if (found == links.definitions.end()) return true;
  const auto keyed = std::move(found->second);
  links.definitions.erase(found);
  for (const auto& [key, slot] : keyed) {
    OdGsBlockReferenceNodeImpl* impl =
        links.implOf(slot, OdGsBlockLoadLinks::kDefinition, baseModel());
    // A key met twice keeps its first copy.
    if (!impl || m_definitions.count(key)) continue;
    // Its list is taken through the inserts that place it, after the lists of the containers
    // took theirs: a block node's pass runs first.
    m_definitions[key] = static_cast<OdGsSharedRefDefinition*>(impl);
  }
  return true;
}

// ---- insert ----------------------------------------------------------------------------------

bool OdGsBlockReferenceNode::saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  odgsWriteAwareFlags(filer, m_awareFlags);
  filer.writePointer(m_blockNode);
  filer.writePointer(m_firstAttribute);
  filer.writePointer(m_impl.get());
  if (!odgsWriteEntityList(filer, m_firstAttribute, context)) return false;
  if (!m_impl.isNull() && filer.isWriteSectionEnabled(OdGsFiler::kReferenceImplSection) &&
      !m_impl->saveImplState(filer, context))
    return false;
  filer.writeEndMarker();
  return true;
}

bool OdGsBlockReferenceNode::loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  odgsReadAwareFlags(filer, m_awareFlags);
  // What the insert drew itself is not in the file: every viewport draws it again.
  m_awareFlags.invalidateAll();
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  OdGsBlockLoadLinks::ReferenceLinks& own = OdGsBlockLoadLinks::of(filer).references[this];
  own.blockNode = links.request(filer, filer.readPointer());
  own.firstAttribute = links.request(filer, filer.readPointer());
  own.impl = links.request(filer, filer.readPointer());
  if (!baseModel()->readNodeList(filer, context)) return false;
  return odgsReadReferenceImpls(*baseModel(), filer, context);
}

bool OdGsBlockReferenceNode::afterLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& blocks = OdGsBlockLoadLinks::of(filer);
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  const auto found = blocks.references.find(this);
  if (found == blocks.references.end() || !blocks.taken.insert(this).second) return true;
  if (blocks.leadsInCircle(links, this)) return true;
  const OdGsBlockLoadLinks::ReferenceLinks& own = found->second;
  OdGsBaseModel* model = baseModel();
  auto* block = dynamic_cast<OdGsBlockNode*>(links.nodeOf(own.blockNode, model));
  if (block && block->blockId() && model->findBlockNode(block->blockId()) == block) {
    m_blockNode = block;
    block->addReference(this);
  }
  bool sound = true;
  const std::vector<OdGsEntityNode*> attributes =
      links.takeEntityList(own.firstAttribute, model, sound);
  m_firstAttribute = attributes.empty() ? nullptr : attributes.front();
  if (OdGsBlockReferenceNodeImpl* impl = blocks.implOf(own.impl, 0, model)) {
    m_impl = impl;
    impl->afterImplLoad(filer);
  }
  return true;
}

// ---- multiple insert -------------------------------------------------------------------------

bool OdGsMInsertBlockNode::saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!OdGsBlockReferenceNode::saveExtraState(filer, context)) return false;
  filer.writeMatrix3d(m_firstTransform);
  filer.writeMatrix3d(m_cellTransform);
  filer.writeInt32(m_columns);
  filer.writeInt32(m_rows);
  filer.writeDouble(m_columnSpacing);
  filer.writeDouble(m_rowSpacing);
  filer.writeBool(m_cells != nullptr);
  if (!m_cells) return true;
  filer.writeUInt32(static_cast<OdUInt32>(m_cells->size()));
  const bool contents = filer.isWriteSectionEnabled(OdGsFiler::kReferenceImplSection);
  for (const Cell& cell : *m_cells) {
    // A cell's attributes are made again when the insert draws: only where they began.
    filer.writePointer(cell.firstAttribute);
    filer.writePointer(cell.impl.get());
    if (!cell.impl.isNull() && contents && !cell.impl->saveImplState(filer, context)) return false;
    filer.writeEndMarker();
  }
  return true;
}

bool OdGsMInsertBlockNode::loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  if (!OdGsBlockReferenceNode::loadExtraState(filer, context)) return false;
  // The grid is learnt again from the drawable's cell transforms when the insert draws, which
  // it does after every load: the file's grid is checked, not trusted with the work of a draw.
  for (int i = 0; i < 2; ++i) {
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) filer.readFiniteDouble();
  }
  const OdInt32 columns = filer.readInt32();
  const OdInt32 rows = filer.readInt32();
  if (columns < 0 || rows < 0) odgsRefuseCacheFile("a multiple insert with a negative grid");
  filer.readFiniteDouble();
  filer.readFiniteDouble();
  releaseCells();
  if (!filer.readBool()) return true;
  // Two pointers and an end marker at least per cell.
  const OdUInt32 count = filer.readCount(12);
  // Every cell keeps a list, empty until a list of the file takes its place.
  m_cells = std::make_unique<std::deque<Cell>>();
  for (OdUInt32 i = 0; i < count; ++i)
    m_cells->push_back({OdRxObjectImpl<OdGsReferenceImpl>::createObject(baseModel()), nullptr});
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  OdGsBlockLoadLinks::ReferenceLinks& own = OdGsBlockLoadLinks::of(filer).references[this];
  own.cellImpls.assign(count, nullptr);
  for (OdUInt32 i = 0; i < count; ++i) {
    filer.readPointer();  // the cell's attributes: not in the file
    own.cellImpls[i] = links.request(filer, filer.readPointer());
    if (!odgsReadReferenceImpls(*baseModel(), filer, context)) return false;
  }
  return true;
}

bool OdGsMInsertBlockNode::afterLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& blocks = OdGsBlockLoadLinks::of(filer);
  const bool first = !blocks.taken.count(this);
  if (!OdGsBlockReferenceNode::afterLoad(filer)) return false;
  const auto found = blocks.references.find(this);
  if (!first || found == blocks.references.end() || !m_cells) return true;
  if (blocks.leadsInCircle(OdGsLoadLinks::of(filer), this)) return true;
  const std::vector<OdGsLoadLinks::Slot*>& cells = found->second.cellImpls;
  for (std::size_t i = 0; i < cells.size() && i < m_cells->size(); ++i) {
    OdGsBlockReferenceNodeImpl* impl =
        blocks.implOf(cells[i], OdGsBlockLoadLinks::kOwnList, baseModel());
    if (!impl) continue;
    (*m_cells)[i].impl = static_cast<OdGsReferenceImpl*>(impl);
    impl->afterImplLoad(filer);
  }
  return true;
}
