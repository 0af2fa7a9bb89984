#include "gs/cache/OdGsBlockNode.h"
#include <vector>
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsContainerNode.h"

OdGsBlockNode::OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId)
    : OdGsNode(model, nullptr), m_blockId(blockId) {}

OdGsBlockNode::~OdGsBlockNode() {
  setFlags(kAttached, false);
  releaseChildren();
}

void OdGsBlockNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32) {
  if (view) return;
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
  for (OdGsBlockReferenceNode* insert : inserts) insert->forgetBlockNode(this);
}

void OdGsBlockNode::addReference(OdGsBlockReferenceNode* reference) {
  if (reference) m_references.insert(reference);
}

void OdGsBlockNode::removeReference(OdGsBlockReferenceNode* reference) {
  m_references.erase(reference);
  if (!m_references.empty() || !(flags() & kBlockMarkedForRelease)) return;
  setFlags(kAttached, false);
  baseModel()->destroyBlockNode(this);
}

void OdGsBlockNode::suspendSharing(bool on) {
  if ((m_sharingSuspended.load() != 0) == on) return;
  if (on)
    ++m_sharingSuspended;
  else
    --m_sharingSuspended;
}
