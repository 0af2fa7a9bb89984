// The list of entities a complex entity owns: the walk that ends with the SEQEND, insertion in
// place, and the audit of duplicate entries, foreign classes, vertices that stray from their
// polyline and a missing SEQEND.
#include "BlockRefTestSupport.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

// Tests the owned-entity list of a 2D polyline in model space: its walk, insertion and removal,
// and the polyline's audit. The fixture adds three vertices to the list and makes no SEQEND, so
// each test decides when the marker appears. list() fetches the container from the open polyline,
// while m_vertices keeps the ids in their first order for comparison. The audit tests damage the
// list or the records directly, then check the error count and the state that the audit leaves.
class OwnedListTest : public BlockRefTest {
 protected:
  void SetUp() override {
    BlockRefTest::SetUp();
    m_polyline = OdDb2dPolyline::createObject();
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(m_polyline.get());
    for (int i = 0; i < 3; ++i)
      m_vertices.push_back(
          list().addOwnedEntity(m_polyline.get(), OdDb2dVertex::createObject().get()));
  }
  void TearDown() override {
    // Released first, since the pointer would otherwise still hold the polyline while the base
    // teardown runs.
    m_polyline.release();
    BlockRefTest::TearDown();
  }
  OdEntitySeqEndContainer& list() { return *odDbPolylineOwnedList(m_polyline.get()); }

  OdDb2dPolylinePtr m_polyline;
  std::vector<OdDbObjectId> m_vertices;
};

}  // namespace

TEST_F(OwnedListTest, TheWalkEndsWithTheSeqEndAndInsertionKeepsItsPlace) {
  EXPECT_EQ(list().nextOwnedId(m_vertices[2]), OdDbObjectId()) << "no SEQEND yet";
  list().ensureSeqEnd(m_polyline.get());
  const OdDbObjectId seqEnd = list().seqEndId();
  ASSERT_FALSE(seqEnd.isNull());
  OdDbObjectPtr marker = seqEnd.openObject();
  EXPECT_EQ(marker->owningObjectId(), m_polyline->selfId());

  const OdDbObjectId inserted = list().insertOwnedEntityAfter(m_polyline.get(), m_vertices[0],
                                                              OdDb2dVertex::createObject().get());
  std::vector<OdDbObjectId> walk;
  // A null id starts the walk and a null id ends it. The SEQEND is itself a stop on the way, so it
  // is the last id collected.
  for (OdDbObjectId id = list().nextOwnedId(OdDbObjectId()); !id.isNull();
       id = list().nextOwnedId(id))
    walk.push_back(id);
  EXPECT_EQ(walk, (std::vector<OdDbObjectId>{m_vertices[0], inserted, m_vertices[1], m_vertices[2],
                                             seqEnd}));
  // The order is now first, inserted, second, third, which puts the second vertex at index 2.
  // Removing the inserted one moves it back to 1.
  EXPECT_EQ(list().liveIndexOf(m_vertices[1]), 2);
  list().removeId(inserted);
  EXPECT_EQ(list().liveIndexOf(m_vertices[1]), 1);
  EXPECT_EQ(list().liveIndexOf(inserted), -1);
}

TEST_F(OwnedListTest, AuditRemovesDuplicatesAndForeignEntitiesAndMakesTheSeqEnd) {
  // A vertex listed twice and a line among the vertices, and no SEQEND.
  auto& ids = const_cast<std::vector<OdDbObjectId>&>(list().ownedIds());
  // The list now reads v0, v1, v2, v1, line. With the missing SEQEND that makes the three errors
  // expected below.
  ids.push_back(m_vertices[1]);
  OdDbLinePtr line = OdDbLine::createObject();
  ids.push_back(m_db->addObjectWithOwner(line.get(), m_polyline->selfId()));
  // The first pass only reports, so the second must meet the same three errors before it repairs
  // them.
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    BlkRefAuditLog audit;
    audit.setFixErrors(fix);
    m_polyline->auditObject(&audit);
    EXPECT_EQ(audit.numErrors(), 3) << ::testing::PrintToString(audit.lines);
    EXPECT_EQ(audit.errorsFixed(), fix ? 3 : 0);
  }
  EXPECT_EQ(list().liveIds(), m_vertices) << "repairs leave null entries in place";
  EXPECT_EQ(list().ownedIds().size(), 5u);
  EXPECT_FALSE(list().seqEndId().isNull());
  BlkRefAuditLog again;
  again.setFixErrors(true);
  m_polyline->auditObject(&again);
  EXPECT_EQ(again.numErrors(), 0);
}

TEST_F(OwnedListTest, AuditMovesStrayVerticesBackToTheirPolyline) {
  list().ensureSeqEnd(m_polyline.get());
  {
    // The inner scope lets go of the vertex before the audit needs to change it.
    OdDbObjectPtr vertex = m_vertices[1].openObject(OdDb::kForWrite);
    OdDbEntity::cast(vertex.get())->setColorIndex(3, false);
  }
  static_cast<OdDb2dPolylineImpl*>(m_polyline->impl())->m_curveType = 7;
  BlkRefAuditLog audit;
  audit.setFixErrors(true);
  m_polyline->auditObject(&audit);
  // One error is the vertex colour that differs from the polyline's, the other the curve type 7,
  // which the audit sets to 0.
  EXPECT_EQ(audit.numErrors(), 2) << ::testing::PrintToString(audit.lines);
  OdDbObjectPtr vertex = m_vertices[1].openObject();
  EXPECT_EQ(OdDbEntity::cast(vertex.get())->colorIndex(), m_polyline->colorIndex());
  EXPECT_EQ(static_cast<OdDb2dPolylineImpl*>(m_polyline->impl())->m_curveType, 0);
}
