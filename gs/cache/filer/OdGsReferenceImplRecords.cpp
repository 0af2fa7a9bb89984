// The records of block contents in the cache file: an insert's own list, a copy shared by the
// inserts that draw a block alike, and an insert's placement of such a copy. Each is written
// once per file however many hold it, and every holder takes it again after the load. A list
// comes back to be walked again: the insert that holds it draws itself after the load, taking
// in place the nodes that still stand for the block's entities.
#include <cmath>
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsReferenceImpl.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "gs/cache/filer/OdGsBlockLoadLinks.h"
#include "gs/cache/filer/OdGsBlockRecords.h"
#include "gs/cache/filer/OdGsFiler.h"

namespace {
// Whether the object's sections are to be written now: once per file, and only when the
// contents are written at all.
bool refImplRecordBegins(OdGsFiler& filer, const void* impl, OdUInt32 kind) {
  if (!filer.isWriteSectionEnabled(OdGsFiler::kReferenceImplSection) ||
      filer.isPointerWritten(impl))
    return false;
  filer.registerWrittenPointer(impl);
  filer.beginWriteSection(OdGsFiler::kReferenceImplSection);
  filer.writePointer(impl);
  filer.writeUInt32(kind);
  return true;
}

bool refImplRecordFinite(const OdGeExtents3d& extents) {
  const OdGePoint3d& a = extents.minPoint();
  const OdGePoint3d& b = extents.maxPoint();
  return std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z);
}
}  // namespace

// ---- own list --------------------------------------------------------------------------------

bool OdGsReferenceImpl::saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!refImplRecordBegins(filer, this, OdGsBlockLoadLinks::kOwnList)) return true;
  filer.writePointer(m_firstNode);
  filer.writeInt32(m_entityCount);
  filer.writeInt32(m_singleThreadCount);
  filer.writeInt32(static_cast<OdInt32>(m_implFlags));
  filer.writeUInt32(0);  // the list keeps no aware flags of its own: its nodes do
  if (!odgsWriteEntityList(filer, m_firstNode, context)) return false;
  filer.endWriteSection(OdGsFiler::kReferenceImplSection);
  return true;
}

bool OdGsReferenceImpl::loadImplState(OdGsFiler& filer, OdGsBaseVectorizer* context,
                                      OdGsBaseModel* model) {
  OdGsBlockLoadLinks::of(filer).implLinks[this] =
      OdGsLoadLinks::of(filer).request(filer, filer.readPointer());
  // The counts and states are those of the list taken after the load.
  filer.readInt32();
  filer.readInt32();
  filer.readInt32();
  filer.readUInt32();
  return model->readNodeList(filer, context);
}

void OdGsReferenceImpl::afterImplLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& blocks = OdGsBlockLoadLinks::of(filer);
  const auto found = blocks.implLinks.find(this);
  if (found == blocks.implLinks.end() || !blocks.taken.insert(this).second) return;
  bool sound = true;
  const std::vector<OdGsEntityNode*> nodes =
      OdGsLoadLinks::of(filer).takeEntityList(found->second, m_model, sound);
  m_firstNode = nodes.empty() ? nullptr : nodes.front();
  m_entityCount = static_cast<int>(nodes.size());
  m_singleThreadCount = 0;
  for (const OdGsEntityNode* node : nodes)
    if (node->flags() & OdGsEntityNode::kEntitySingleThread) ++m_singleThreadCount;
  // Walked again when its insert draws; the index follows the list it gets.
  m_implFlags = kIndexPending;
}

// ---- shared definition -----------------------------------------------------------------------

bool OdGsSharedRefDefinition::saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!refImplRecordBegins(filer, this, OdGsBlockLoadLinks::kDefinition)) return true;
  filer.writePointer(m_list.get());
  odgsWriteAwareFlags(filer, m_awareFlags);
  filer.writeExtents3d(m_extents);
  filer.writeUInt32(0);    // max lineweight: its nodes keep theirs
  filer.writeBool(false);  // no metafiles are set aside by a copy
  filer.writeUInt32(m_sectionState);
  filer.writeInt32(static_cast<OdInt32>(m_definitionFlags));
  filer.endWriteSection(OdGsFiler::kReferenceImplSection);
  return m_list.isNull() || m_list->saveImplState(filer, context);
}

bool OdGsSharedRefDefinition::loadImplState(OdGsFiler& filer, OdGsBaseVectorizer*, OdGsBaseModel*) {
  OdGsBlockLoadLinks::of(filer).implLinks[this] =
      OdGsLoadLinks::of(filer).request(filer, filer.readPointer());
  odgsReadAwareFlags(filer, m_awareFlags);
  // Its list is walked again before it serves a viewport.
  m_awareFlags.invalidateAll();
  const OdGeExtents3d extents = filer.readExtents3d();
  if (refImplRecordFinite(extents)) m_extents = extents;
  filer.readUInt32();
  filer.readBool();
  m_sectionState = filer.readUInt32();
  // A regeneration queued by the process that wrote the file is not running here.
  m_definitionFlags = static_cast<OdUInt32>(filer.readInt32()) & kRemovedFromBlock;
  return true;
}

void OdGsSharedRefDefinition::afterImplLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& blocks = OdGsBlockLoadLinks::of(filer);
  const auto found = blocks.implLinks.find(this);
  if (found == blocks.implLinks.end() || !blocks.taken.insert(this).second) return;
  auto* list = static_cast<OdGsReferenceImpl*>(
      blocks.implOf(found->second, OdGsBlockLoadLinks::kOwnList, blocks.modelOf(this)));
  if (!list) return;
  list->m_placedElsewhere = true;
  m_list = list;
  list->afterImplLoad(filer);
}

// ---- shared reference ------------------------------------------------------------------------

bool OdGsSharedReferenceImpl::saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!refImplRecordBegins(filer, this, OdGsBlockLoadLinks::kSharedReference)) return true;
  filer.writePointer(m_definition.get());
  filer.writeVector3d(m_placement.xAxis);
  filer.writeVector3d(m_placement.yAxis);
  filer.writeVector3d(m_placement.zAxis);
  filer.writePoint3d(m_placement.origin);
  filer.writeBool(false);  // whether to try a list of its own: chosen again at each drawing
  filer.endWriteSection(OdGsFiler::kReferenceImplSection);
  return m_definition.isNull() || m_definition->saveImplState(filer, context);
}

bool OdGsSharedReferenceImpl::loadImplState(OdGsFiler& filer, OdGsBaseVectorizer*, OdGsBaseModel*) {
  OdGsBlockLoadLinks::of(filer).implLinks[this] =
      OdGsLoadLinks::of(filer).request(filer, filer.readPointer());
  m_placement.xAxis = filer.readFiniteVector3d();
  m_placement.yAxis = filer.readFiniteVector3d();
  m_placement.zAxis = filer.readFiniteVector3d();
  m_placement.origin = filer.readFinitePoint3d();
  filer.readBool();
  return true;
}

void OdGsSharedReferenceImpl::afterImplLoad(OdGsFiler& filer) {
  OdGsBlockLoadLinks& blocks = OdGsBlockLoadLinks::of(filer);
  const auto found = blocks.implLinks.find(this);
  if (found == blocks.implLinks.end() || !blocks.taken.insert(this).second) return;
  OdGsBlockReferenceNodeImpl* definition =
      blocks.implOf(found->second, OdGsBlockLoadLinks::kDefinition, blocks.modelOf(this));
  if (!definition) return;
  m_definition = static_cast<OdGsSharedRefDefinition*>(definition);
  definition->afterImplLoad(filer);
}
