// The external-reference graph of a drawing: one node per reference block, edges from the root
// to the inserted ones and along the nested lists, and a cycle for references that nest each
// other.
#include "TablesTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbXrefGraph.h"

namespace {
class XrefGraphTest : public TablesDbTest {
 protected:
  OdDbObjectId addXref(OdDbDatabase* db, const OdChar* name) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(name));
    OdDbBlockTableRecordImpl::getImpl(block.get())
        ->setFlags(OdDbBlockTableRecordImpl::kExternalReference);
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    return table->add(block.get());
  }
  static OdDbBlockTableRecordImpl* record(const OdDbObjectId& id) {
    return OdDbBlockTableRecordImpl::getImpl(id.openObject(OdDb::kForWrite).get());
  }
};
}  // namespace

TEST_F(XrefGraphTest, NestedReferencesThatReachEachOtherFormACycle) {
  OdDbDatabasePtr db = newDatabase();
  OdDbXrefGraph graph;
  odBuildXrefGraph(db.get(), graph);
  EXPECT_EQ(graph.numNodes(), 1);
  EXPECT_FALSE(graph.findCycles());

  const OdDbObjectId a = addXref(db.get(), u"A");
  const OdDbObjectId b = addXref(db.get(), u"B");
  const OdDbObjectId c = addXref(db.get(), u"C");
  record(a)->m_referenceIds.append(db->idOfModelSpaceBlock());  // any live id stands for an insert
  record(a)->editRare().nestedXrefIds.append(b);
  record(b)->editRare().nestedXrefIds.append(c);
  odBuildXrefGraph(db.get(), graph);
  ASSERT_EQ(graph.numNodes(), 4);
  EXPECT_EQ(graph.rootNode()->outRefs().size(), 1u);  // only A is inserted
  EXPECT_TRUE(graph.findNode(a)->isMarkedAs(OdDbGraphNode::kReferencedByRoot));
  EXPECT_EQ(graph.findNode(c)->inRefs().size(), 1u);
  EXPECT_FALSE(graph.findCycles());

  record(c)->editRare().nestedXrefIds.append(b);
  odBuildXrefGraph(db.get(), graph);
  EXPECT_TRUE(graph.findCycles());
  EXPECT_TRUE(graph.findNode(a)->cycleOut().empty());
  EXPECT_EQ(graph.findNode(b)->cycleOut().size(), 1u);
  EXPECT_EQ(u8(odFileBaseName(u"C:\\plans\\site.v2.dwg")), "site.v2");
}
