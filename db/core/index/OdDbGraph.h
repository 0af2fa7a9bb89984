// A small directed graph of reference-counted nodes and its cycle detection: the
// external-reference graph of a drawing is one, graphs of object ids are the other kind. Never
// stored in a drawing.
#pragma once

#include <vector>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbGraph;

class OdDbGraphNode : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGraphNode);
  static constexpr OdUInt8 kInWorkList = 0x04;
  static constexpr OdUInt8 kReferencedByRoot = 0x10;

  // Adds an edge from this node to `other` through its graph (187 without one).
  void addReferenceTo(OdDbGraphNode* other);
  // Removes every edge to and from this node; the node keeps its graph.
  void disconnectAll();

  void* data() const { return m_data; }
  void setData(void* data) { m_data = data; }
  OdUInt8 flags() const { return m_flags; }
  bool isMarkedAs(OdUInt8 flag) const { return (m_flags & flag) != 0; }
  void markAs(OdUInt8 flag) { m_flags = OdUInt8(m_flags | flag); }
  void clear(OdUInt8 flag) { m_flags = OdUInt8(m_flags & ~flag); }
  OdDbGraph* owner() const { return m_owner; }
  const std::vector<OdDbGraphNode*>& outRefs() const { return m_outRefs; }
  const std::vector<OdDbGraphNode*>& inRefs() const { return m_inRefs; }
  // After OdDbGraph::findCycles: the edges of this node that lie on cycles.
  const std::vector<OdDbGraphNode*>& cycleOut() const { return m_cycleOut; }
  const std::vector<OdDbGraphNode*>& cycleIn() const { return m_cycleIn; }

 private:
  friend class OdDbGraph;
  void* m_data = nullptr;
  OdUInt8 m_flags = 0;
  std::vector<OdDbGraphNode*> m_outRefs;
  std::vector<OdDbGraphNode*> m_inRefs;
  OdDbGraph* m_owner = nullptr;
  std::vector<OdDbGraphNode*> m_cycleOut;
  std::vector<OdDbGraphNode*> m_cycleIn;
};
using OdDbGraphNodePtr = OdSmartPtr<OdDbGraphNode>;

class OdDbObjectIdGraphNode : public OdDbGraphNode {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObjectIdGraphNode);
  OdDbObjectId id() const { return m_id; }
  void setId(const OdDbObjectId& id) { m_id = id; }

 private:
  OdDbObjectId m_id;
};

using OdDbObjectIdGraphNodePtr = OdSmartPtr<OdDbObjectIdGraphNode>;

class OdDbGraph {
 public:
  OdDbGraph() = default;
  virtual ~OdDbGraph() { reset(); }
  OdDbGraph(const OdDbGraph&) = delete;
  OdDbGraph& operator=(const OdDbGraph&) = delete;

  // 187 when the node belongs to a graph already. The first node is the root.
  void addNode(OdDbGraphNode* node);
  // 20 for null, 187 for a node of another graph. An edge that exists is not added again.
  void addEdge(OdDbGraphNode* from, OdDbGraphNode* to);
  // 20 for null, 187 when it is not in this graph; the node leaves with all its edges.
  void removeNode(OdDbGraphNode* node);
  // Drops every node (edges, dirty flag and count stay).
  void reset();
  OdDbGraphNode* rootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
  int numNodes() const { return int(m_nodes.size()); }
  OdDbGraphNode* node(int index) const { return m_nodes[std::size_t(index)].get(); }
  bool isDirty() const { return m_dirty; }
  void setDirty() { m_dirty = true; }
  // Whether the graph has a cycle; leaves on every node the edges that lie on cycles. Runs
  // again only after the graph changed. `start` (optional) must belong to this graph.
  virtual bool findCycles(OdDbGraphNode* start = nullptr);
  // The first node of an id graph holding `id`; null when none.
  OdDbObjectIdGraphNode* findIdNode(const OdDbObjectId& id) const;

 private:
  bool m_dirty = false;
  int m_acyclicCount = 0;
  std::vector<OdDbGraphNodePtr> m_nodes;
};

void odDbRegisterGraphClasses();
void odDbUnregisterGraphClasses();
