// The object graph: edges recorded once, cycle detection and what it leaves on the nodes, and
// the owner rules.
#include "db/core/index/OdDbGraph.h"
#include "db/core/object/OdDbIdBuffer.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

namespace {
class GraphTest : public DbCoreTest {
 protected:
  OdDbGraphNode* add(OdDbGraph& graph) {
    OdDbGraphNodePtr node = OdDbGraphNode::createObject();
    graph.addNode(node.get());
    return node.get();
  }
};
}  // namespace

TEST_F(GraphTest, CyclesAreFoundAndOnlyTheirEdgesKept) {
  OdDbGraph graph;
  EXPECT_FALSE(graph.findCycles());
  OdDbGraphNode* a = add(graph);
  OdDbGraphNode* b = add(graph);
  OdDbGraphNode* c = add(graph);
  a->addReferenceTo(b);
  a->addReferenceTo(b);
  EXPECT_EQ(a->outRefs().size(), 1u);
  EXPECT_TRUE(b->isMarkedAs(OdDbGraphNode::kReferencedByRoot));
  b->addReferenceTo(c);
  EXPECT_FALSE(graph.findCycles());
  c->addReferenceTo(b);
  EXPECT_TRUE(graph.findCycles());
  EXPECT_TRUE(a->cycleOut().empty() && a->cycleIn().empty());
  EXPECT_EQ(b->cycleOut(), std::vector<OdDbGraphNode*>{c});
  EXPECT_EQ(c->cycleIn(), std::vector<OdDbGraphNode*>{b});
  EXPECT_FALSE(graph.isDirty());
  EXPECT_TRUE(graph.findCycles());
  // Taking a node of the cycle out leaves none.
  graph.removeNode(c);
  EXPECT_TRUE(graph.isDirty());
  EXPECT_FALSE(graph.findCycles());
  EXPECT_TRUE(b->outRefs().empty());

  // A node that refers to itself is a cycle of its own.
  OdDbGraph loop;
  OdDbGraphNode* self = add(loop);
  self->addReferenceTo(self);
  EXPECT_TRUE(loop.findCycles());
  EXPECT_EQ(self->cycleIn(), std::vector<OdDbGraphNode*>{self});
}

TEST_F(GraphTest, NodesBelongToOneGraph) {
  OdDbGraph first, second;
  OdDbGraphNode* a = add(first);
  OdDbGraphNodePtr stray = OdDbGraphNode::createObject();
  EXPECT_EQ(codeOf([&] { second.addNode(a); }), eInvalidOwnerObject);
  EXPECT_EQ(codeOf([&] { first.addEdge(a, stray.get()); }), eInvalidOwnerObject);
  EXPECT_EQ(codeOf([&] { stray->addReferenceTo(a); }), eInvalidOwnerObject);
  EXPECT_EQ(codeOf([&] { first.addEdge(a, nullptr); }), eNullObjectPointer);
  EXPECT_EQ(codeOf([&] { second.removeNode(a); }), eInvalidOwnerObject);
  // An id graph finds its nodes by id.
  OdDbDatabasePtr db = newBareDatabase();
  const OdDbObjectId id = db->addObjectWithOwner(OdDbIdBuffer::createObject().get());
  OdDbGraph ids;
  OdDbObjectIdGraphNodePtr node = OdDbObjectIdGraphNode::createObject();
  node->setId(id);
  ids.addNode(node.get());
  EXPECT_EQ(ids.findIdNode(id), node.get());
  EXPECT_EQ(ids.findIdNode(OdDbObjectId()), nullptr);
}
