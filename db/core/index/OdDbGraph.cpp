/*
 * Keeps a directed graph whose edges are stored at both ends, and detects cycles by peeling away
 * nodes that cannot lie on one. Nodes must join a graph before they can be linked, and a new edge
 * marks it dirty. findCycles peels copies of the edge lists, so the real edges survive, and caches
 * its answer as the count of peeled nodes.
 */
#include "db/core/index/OdDbGraph.h"
#include <algorithm>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbGraphNode, OdRxObject, OdDbGraphNode)
ODRX_CONS_DEFINE_MEMBERS(OdDbObjectIdGraphNode, OdDbGraphNode, OdDbObjectIdGraphNode)

namespace {
void removeFirst(std::vector<OdDbGraphNode*>& nodes, const OdDbGraphNode* node) {
  auto at = std::find(nodes.begin(), nodes.end(), node);
  if (at != nodes.end()) nodes.erase(at);
}

bool contains(const std::vector<OdDbGraphNode*>& nodes, const OdDbGraphNode* node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}
}  // namespace

void odDbRegisterGraphClasses() {
  OdDbGraphNode::rxInitClass();
  OdDbObjectIdGraphNode::rxInitClass();
}

void odDbUnregisterGraphClasses() {
  OdDbObjectIdGraphNode::rxUninitClass();
  OdDbGraphNode::rxUninitClass();
}

void OdDbGraphNode::addReferenceTo(OdDbGraphNode* other) {
  if (!m_owner) throw OdError(eInvalidOwnerObject);
  m_owner->addEdge(this, other);
  m_owner->setDirty();
}

void OdDbGraphNode::disconnectAll() {
  if (!m_owner) throw OdError(eInvalidOwnerObject);
  // Losing edges can break a cycle, so a clean graph turns dirty if this node kept cycle edges.
  // Without them the cached answer still holds.
  if (!m_owner->isDirty() && (!m_cycleOut.empty() || !m_cycleIn.empty())) m_owner->setDirty();
  // The neighbour's copy of the edge goes first, while back() still names that neighbour.
  while (!m_inRefs.empty()) {
    removeFirst(m_inRefs.back()->m_outRefs, this);
    m_inRefs.pop_back();
  }
  while (!m_outRefs.empty()) {
    removeFirst(m_outRefs.back()->m_inRefs, this);
    m_outRefs.pop_back();
  }
}

void OdDbGraph::addNode(OdDbGraphNode* node) {
  if (!node) throw OdError(eNullObjectPointer);
  if (node->m_owner) throw OdError(eInvalidOwnerObject);
  node->m_owner = this;
  m_nodes.push_back(OdDbGraphNodePtr(node));
  // A node without edges lies on no cycle, so counting it keeps a clean graph's answer right.
  ++m_acyclicCount;
}

void OdDbGraph::addEdge(OdDbGraphNode* from, OdDbGraphNode* to) {
  if (!from || !to) throw OdError(eNullObjectPointer);
  if (from->m_owner != this || to->m_owner != this) throw OdError(eInvalidOwnerObject);
  if (contains(from->m_outRefs, to)) return;
  from->m_outRefs.push_back(to);
  if (from == rootNode()) to->markAs(OdDbGraphNode::kReferencedByRoot);
  if (contains(to->m_inRefs, from)) throw OdError(eOk);
  to->m_inRefs.push_back(from);
  m_dirty = true;
}

void OdDbGraph::removeNode(OdDbGraphNode* node) {
  if (!node) throw OdError(eNullObjectPointer);
  auto at = std::find_if(m_nodes.begin(), m_nodes.end(),
                         [&](const OdDbGraphNodePtr& n) { return n.get() == node; });
  if (at == m_nodes.end()) throw OdError(eInvalidOwnerObject);
  // Holds the node through disconnectAll, since the erase gives up the graph's own reference.
  OdDbGraphNodePtr keep = *at;
  m_nodes.erase(at);
  node->disconnectAll();
  keep.release();
  // Still clean means the node had been peeled and counted: 3 of 3 becomes 2 of 2. A dirty graph
  // is recounted by findCycles.
  if (!m_dirty) --m_acyclicCount;
}

void OdDbGraph::reset() { m_nodes.clear(); }

// Example: A points to B, and B and C point to each other. A has nothing incoming and is peeled, B
// keeps its edge from C, so the count is 1 of 3 and the result true.
bool OdDbGraph::findCycles(OdDbGraphNode* start) {
  if (start && start->m_owner != this) throw OdError(eInvalidOwnerObject);
  if (!m_dirty) return m_acyclicCount < numNodes();
  // Peels off every node that cannot lie on a cycle: one without incoming or without outgoing
  // edges, and again each neighbour that loses its last edge of one kind.
  std::vector<OdDbGraphNode*> work;
  work.reserve(m_nodes.size());
  m_acyclicCount = 0;
  for (const OdDbGraphNodePtr& node : m_nodes) {
    node->m_cycleOut.clear();
    node->m_cycleIn.clear();
  }
  // The mark keeps a node from being queued, and so counted, twice. A node with both kinds of edge
  // left stays out.
  const auto queue = [&](OdDbGraphNode* node) {
    if (node->isMarkedAs(OdDbGraphNode::kInWorkList)) return;
    if (!node->m_cycleIn.empty() && !node->m_cycleOut.empty()) return;
    work.push_back(node);
    node->markAs(OdDbGraphNode::kInWorkList);
  };
  const auto seed = [&](OdDbGraphNode* node) {
    node->m_cycleIn = node->m_inRefs;
    node->m_cycleOut = node->m_outRefs;
    queue(node);
  };
  // Seeding start first affects only the order of work; the other nodes follow regardless.
  if (start) seed(start);
  for (const OdDbGraphNodePtr& node : m_nodes)
    if (node.get() != start) seed(node.get());
  while (!work.empty()) {
    ++m_acyclicCount;
    OdDbGraphNode* node = work.back();
    work.pop_back();
    node->clear(OdDbGraphNode::kInWorkList);
    while (!node->m_cycleIn.empty()) {
      OdDbGraphNode* from = node->m_cycleIn.back();
      removeFirst(from->m_cycleOut, node);
      queue(from);
      node->m_cycleIn.pop_back();
    }
    while (!node->m_cycleOut.empty()) {
      OdDbGraphNode* to = node->m_cycleOut.back();
      removeFirst(to->m_cycleIn, node);
      queue(to);
      node->m_cycleOut.pop_back();
    }
  }
  m_dirty = false;
  return m_acyclicCount < numNodes();
}

OdDbObjectIdGraphNode* OdDbGraph::findIdNode(const OdDbObjectId& id) const {
  for (const OdDbGraphNodePtr& node : m_nodes) {
    auto* idNode = dynamic_cast<OdDbObjectIdGraphNode*>(node.get());
    if (idNode && idNode->id() == id) return idNode;
  }
  return nullptr;
}
