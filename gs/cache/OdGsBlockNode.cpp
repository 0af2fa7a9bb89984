/*
 * Holds the inserts of one block in a set and the shared copies of its contents in a map by key,
 * and carries a change of the block to both. Inserts join and leave through addReference and
 * removeReference, and the last one to leave a node marked for release makes the model destroy it.
 * A change without a view empties the copies first, then the inserts, and then reaches the
 * recordings that drew the block without joining the set.
 */
#include "gs/cache/OdGsBlockNode.h"
#include <vector>
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

OdGsBlockNode::OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId)
    : OdGsNode(model, nullptr), m_blockId(blockId) {}

OdGsBlockNode::~OdGsBlockNode() {
  setFlags(kAttached, false);
  releaseChildren();
}

void OdGsBlockNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32) {
  if (view) return;
  releaseDefinitions();
  // Takes back one suspension, so a change of the block brings a count of 1 to 0 and sharing may
  // resume. A failed exchange reloads the count and the loop tests it again, so it stops at 0
  // instead of wrapping round.
  OdUInt32 suspended = m_sharingSuspended.load();
  while (suspended && !m_sharingSuspended.compare_exchange_weak(suspended, suspended - 1)) {
  }
  // Copied first: an insert that cannot draw its block any more may leave the set meanwhile.
  const std::vector<OdGsBlockReferenceNode*> inserts(m_references.begin(), m_references.end());
  for (OdGsBlockReferenceNode* insert : inserts) {
    insert->releaseContents();
    insert->invalidate(nullptr, nullptr, kAwareAll);
  }
  const bool drawnElsewhere = baseModel()->invalidateDependentsOf(*this);
  // The lists that hold the inserts draw them again; which list holds which is not kept.
  if (!inserts.empty() && !drawnElsewhere) baseModel()->invalidateAllContainers();
  if (parent) parent->invalidateAllViewports();
}

void OdGsBlockNode::releaseChildren() {
  std::set<OdGsBlockReferenceNode*> inserts;
  inserts.swap(m_references);
  // The insert only clears its pointer and does not call removeReference, so nothing here can
  // start the destruction of this node a second time.
  for (OdGsBlockReferenceNode* insert : inserts) insert->forgetBlockNode(this);
  releaseDefinitions();
}

OdMutex* OdGsBlockNode::lockIfShared() {
  return odThreadsCounter().count() >= 2 ? &m_lock : nullptr;
}

void OdGsBlockNode::addReference(OdGsBlockReferenceNode* reference) {
  OdMutexAutoLock lock(lockIfShared());
  if (reference) m_references.insert(reference);
}

void OdGsBlockNode::removeReference(OdGsBlockReferenceNode* reference) {
  {
    // The mutex is a member of this node, so its scope has to close before destroyBlockNode ends
    // the node.
    OdMutexAutoLock lock(lockIfShared());
    m_references.erase(reference);
    if (!m_references.empty()) return;
  }
  if (!(flags() & kBlockMarkedForRelease)) return;
  setFlags(kAttached, false);
  baseModel()->destroyBlockNode(this);
}

void OdGsBlockNode::suspendSharing(bool on) {
  if ((m_sharingSuspended.load() != 0) == on) return;
  if (on) {
    ++m_sharingSuspended;
    // Only let go: the inserts that hold a copy still show it, and take contents of their own
    // when they are next drawn.
    std::map<BlockSharingKey, OdGsSharedRefDefinitionPtr> dropped;
    dropped.swap(m_definitions);
    for (auto& [key, definition] : dropped)
      if (!definition.isNull()) definition->markRemoved();
  } else {
    --m_sharingSuspended;
  }
}

// ---- shared copies ---------------------------------------------------------------------------

OdGsSharedRefDefinitionPtr OdGsBlockNode::findOrCreateDefinition(const BlockSharingKey& key) {
  OdMutexAutoLock lock(lockIfShared());
  // The lookup adds a null entry for a new key and the next line fills it. Both run under one
  // lock, or two threads could make two copies for the same key.
  OdGsSharedRefDefinitionPtr& stored = m_definitions[key];
  if (stored.isNull()) stored = OdRxObjectImpl<OdGsSharedRefDefinition>::createObject(baseModel());
  return stored;
}

void OdGsBlockNode::removeDefinition(const OdGsSharedRefDefinition* definition) {
  for (auto entry = m_definitions.begin(); entry != m_definitions.end(); ++entry) {
    if (entry->second.get() != definition) continue;
    // Marked while the map still holds it, since erasing the entry may drop the last reference.
    entry->second->markRemoved();
    m_definitions.erase(entry);
    return;
  }
}

bool OdGsBlockNode::keyOfDefinition(const OdGsSharedRefDefinition* definition,
                                    BlockSharingKey& key) const {
  for (const auto& [stored, held] : m_definitions) {
    if (held.get() != definition) continue;
    key = stored;
    return true;
  }
  return false;
}

void OdGsBlockNode::releaseDefinitions() {
  std::map<BlockSharingKey, OdGsSharedRefDefinitionPtr> dropped;
  dropped.swap(m_definitions);
  for (auto& [key, definition] : dropped) {
    if (definition.isNull()) continue;
    definition->markRemoved();
    definition->releaseForBlockChange();
  }
}
