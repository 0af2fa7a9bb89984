// The multileader's public interface: stored properties, leader branches, lines and vertices.
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/entities/OdDbAnnotativeObjectPE.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {

using MLeaderTest = AnnotationDrawingTest;

// Two branches (roots 0 and 2): line 0 of three vertices to (10, 5) with a dog-leg of 2 to the
// right, line 1 of one vertex to (-10, 5); text content at (13, 6).
OdDbMLeaderPtr twoBranchMLeader() {
  // The fields go straight into the context, bypassing the setters, so no property counts as
  // overridden and the multileader belongs to no drawing until a test appends it.
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  OdMLeaderRoot& right = context.roots.emplace_back();
  right.index = 0;
  right.connection = OdGePoint3d(10, 5, 0);
  right.doglegDirection = OdGeVector3d::kXAxis;
  right.doglegLength = 2.0;
  OdMLeaderLine& first = right.lines.emplace_back();
  first.index = 0;
  first.vertices = {{0, 0, 0}, {4, 2, 0}, {8, 5, 0}};
  OdMLeaderRoot& left = context.roots.emplace_back();
  // An index is not a position: this root sits at `roots[1]` but is addressed as 2. Index 1 stays
  // free, and tests below use it both as a missing root and as the next one to hand out.
  left.index = 2;
  left.connection = OdGePoint3d(-10, 5, 0);
  left.doglegDirection = -OdGeVector3d::kXAxis;
  OdMLeaderLine& second = left.lines.emplace_back();
  // Lines are numbered across the whole multileader, not per root, which is why calls such as
  // `fetchVertex(1, 1)` name a line without naming its branch.
  second.index = 1;
  second.vertices = {{-20, 0, 0}};
  // The flag and the content object are separate fields and have to be set together.
  context.hasText = true;
  context.text = std::make_unique<OdMLeaderTextContent>();
  context.text->location = OdGePoint3d(13, 6, 0);
  return mleader;
}

TEST_F(MLeaderTest, StoredPropertiesAsTheyStand) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(mleader->isPropertyOverridden(bit)) << bit;
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_scaleFactor = 3.0;
  EXPECT_EQ(mleader->fetchScale(), 3.0);
  // Annotative, the multileader reports scale 0, although the 3.0 stored just above is still in
  // its field.
  impl->m_annotative = true;
  EXPECT_EQ(mleader->fetchScale(), 0.0);
  EXPECT_EQ(mleader->fetchContentType(), 2);
  EXPECT_EQ(mleader->fetchTextLocation(), OdGePoint3d(13, 6, 0));
  // With text as its content there is no block to give a position, so the call raises instead of
  // returning a default point.
  EXPECT_TRUE(raises(eInvalidContextOfExecution, [&] { mleader->fetchBlockPosition(); }));
}

// The stored vertices and the derived last one (the connection point, the dog-leg's far end
// when the dog-leg is not drawn); index errors as result codes or raised, as each operation has
// them.
TEST_F(MLeaderTest, VerticesOfALine) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  int count = 0;
  ASSERT_EQ(mleader->countVertices(0, count), eOk);
  // Three stored vertices plus the derived last one.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(mleader->countVertices(7, count), eInvalidIndex);
  EXPECT_EQ(mleader->fetchVertex(0, 1), OdGePoint3d(4, 2, 0));
  EXPECT_EQ(mleader->fetchVertex(0, 3), OdGePoint3d(10, 5, 0));
  EXPECT_TRUE(raises(eInvalidVertexIndex, [&] { mleader->fetchVertex(0, 4); }));
  EXPECT_TRUE(raises(eInvalidIndex, [&] { mleader->fetchVertex(5, 0); }));
  OdDbMLeaderImpl::getImpl(mleader.get())->m_doglegEnabled = false;
  // The connection point (10, 5) plus the dog-leg of 2 along +X.
  EXPECT_EQ(mleader->fetchVertex(0, 3), OdGePoint3d(12, 5, 0));

  ASSERT_EQ(mleader->storeVertex(0, 1, OdGePoint3d(5, 3, 7)), eOk);
  EXPECT_EQ(mleader->fetchVertex(0, 1), OdGePoint3d(5, 3, 0));  // onto the plane
  // Storing a vertex does not lay the multileader out again at once; it only notes that a layout
  // is due.
  EXPECT_EQ(OdDbMLeaderImpl::getImpl(mleader.get())->m_pendingUpdate,
            OdDbMLeaderImpl::kPendingLayout);
  EXPECT_EQ(mleader->storeVertex(0, 5, OdGePoint3d()), eInvalidVertexIndex);
}

// Moving a line's end moves the content and the connection points of all branches alike.
TEST_F(MLeaderTest, LastVertexMovesContentAndEveryBranch) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  // The end goes from (10, 5) to (11, 7), an offset of (1, 2). The other connection point
  // therefore goes from (-10, 5) to (-9, 7) and the text from (13, 6) to (14, 8).
  ASSERT_EQ(mleader->storeLastVertex(0, OdGePoint3d(11, 7, 0)), eOk);
  EXPECT_EQ(mleader->fetchVertex(0, 3), OdGePoint3d(11, 7, 0));
  EXPECT_EQ(mleader->fetchVertex(1, 1), OdGePoint3d(-9, 7, 0));
  EXPECT_EQ(mleader->fetchTextLocation(), OdGePoint3d(14, 8, 0));
}

TEST_F(MLeaderTest, BranchesAndDoglegs) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  // Filled beforehand to show that collecting replaces what the list held and does not append to
  // it.
  std::vector<int> indexes = {9, 9};
  mleader->collectRootIndexes(indexes);
  EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
  mleader->collectLineIndexes(2, indexes);
  EXPECT_EQ(indexes, std::vector<int>{1});
  EXPECT_TRUE(raises(eInvalidIndex, [&] { mleader->collectLineIndexes(1, indexes); }));
  // The list is emptied even when the root is not found, so a caller that catches the error has no
  // stale indexes left.
  EXPECT_TRUE(indexes.empty());

  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  // Dog-leg lengths are passed unscaled and kept scaled: 2.0 * 0.5 is stored as 1.0, and reading
  // divides by the scale again to give 2.0.
  impl->m_context.scale = 0.5;
  mleader->storeDoglegLength(0, 2.0);
  EXPECT_EQ(impl->m_context.roots[0].doglegLength, 1.0);
  EXPECT_EQ(mleader->fetchDoglegLength(0), 2.0);
  EXPECT_TRUE(mleader->isPropertyOverridden(7));
  // With this attachment direction a dog-leg length reads as 0, whatever the root stores.
  impl->m_textAttachmentDirection = 1;
  EXPECT_EQ(mleader->fetchDoglegLength(0), 0.0);
  // A missing root raises `eInvalidInput` here, whereas `collectLineIndexes` raises
  // `eInvalidIndex` for the same root.
  EXPECT_TRUE(raises(eInvalidInput, [&] { mleader->fetchDoglegLength(1); }));

  int index = -1;
  // Roots 0 and 2 are taken, so the new one fills the gap at 1 instead of following the highest
  // index with 3.
  impl->appendRoot(impl->m_context, index);
  EXPECT_EQ(index, 1);
  OdMLeaderContext empty;
  impl->appendRoot(empty, index);
  EXPECT_EQ(index, 0);
}

// A text kind without text content is an error the audit fixes to no content.
TEST_F(MLeaderTest, AuditOfContentKind) {
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_contentType = 2;
  // The linetype is filled in so that the single error counted below is the content kind's.
  impl->m_leaderLinetypeId = m_db->idOfByLayerLinetype();
  OdDbAuditInfo audit;
  audit.setFixErrors(true);
  mleader->auditObject(&audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(impl->m_contentType, 0);
}

// Switched on, a multileader gets its flag and a record of the current scale (once); switched
// off, it keeps the context of the current scale as its own and drops its records.
TEST_F(MLeaderTest, AnnotativitySwitchesWithItsRecords) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(mleader.get());
  OdDbAnnotativeObjectPE* extension = odDbAnnotativeObjectPE(mleader.get());
  ASSERT_NE(extension, nullptr);
  EXPECT_FALSE(extension->fetchAnnotative(mleader.get()));
  ASSERT_EQ(extension->storeAnnotative(mleader.get(), true), eOk);
  // The repeated call succeeds too and must not add a second record, as the size check below
  // shows.
  ASSERT_EQ(extension->storeAnnotative(mleader.get(), true), eOk);
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  EXPECT_TRUE(impl->m_annotative);
  EXPECT_TRUE(extension->fetchAnnotative(mleader.get()));
  ASSERT_NE(impl->annotationScaleRecords(), nullptr);
  ASSERT_EQ(impl->annotationScaleRecords()->size(), 1u);
  auto* record =
      dynamic_cast<OdDbMLeaderObjectContextData*>(impl->annotationScaleRecords()->front().get());
  ASSERT_NE(record, nullptr);
  // Makes the record differ from the entity's own context, whose connection is still (10, 5), so
  // the last check can tell which of the two was kept.
  record->context.roots[0].connection = OdGePoint3d(30, 30, 0);
  record->storeIsDefault(false);

  ASSERT_EQ(extension->storeAnnotative(mleader.get(), false), eOk);
  EXPECT_FALSE(impl->m_annotative);
  // Having no record list and having an empty one both count as dropped.
  EXPECT_TRUE(impl->annotationScaleRecords() == nullptr || impl->annotationScaleRecords()->empty());
  EXPECT_EQ(impl->m_context.roots[0].connection, OdGePoint3d(30, 30, 0));
}

// Moving parts carries what the part asks for, in the context's plane; the layout at close then
// keeps the lines where they are.
TEST_F(MLeaderTest, MovingPartsCarriesWhatThePartAsksFor) {
  const OdGeVector3d offset(1, 2, 5);  // the z part leaves the plane and is dropped
  const OdGeVector3d moved(1, 2, 0);
  struct Case {
    OdDbMLeader::MoveParts part;
    bool arrowheadMoves, middleMoves;
  };
  // The connection points, the text and the content base point move in each case; only the line's
  // stored vertices depend on the part. Moving the content alone leaves all of them in place, so
  // the line stretches to its new end.
  for (const Case& c : {Case{OdDbMLeader::kMoveAll, true, true},
                        Case{OdDbMLeader::kMoveAllButArrowheads, false, true},
                        Case{OdDbMLeader::kMoveContent, false, false}}) {
    SCOPED_TRACE(int(c.part));
    OdDbMLeaderPtr mleader = twoBranchMLeader();
    mleader->moveParts(offset, c.part);
    const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
    const OdMLeaderLine& line = context.roots[0].lines[0];
    EXPECT_EQ(line.vertices[0], c.arrowheadMoves ? OdGePoint3d(1, 2, 0) : OdGePoint3d(0, 0, 0));
    EXPECT_EQ(line.vertices[2],
              c.middleMoves ? OdGePoint3d(8, 5, 0) + moved : OdGePoint3d(8, 5, 0));
    EXPECT_EQ(context.roots[0].connection, OdGePoint3d(10, 5, 0) + moved);
    EXPECT_EQ(context.roots[1].connection, OdGePoint3d(-10, 5, 0) + moved);
    EXPECT_EQ(context.text->location, OdGePoint3d(13, 6, 0) + moved);
    // The base point was never set and starts at the origin, so it ends at the offset itself.
    EXPECT_EQ(context.contentBasePoint, OdGePoint3d() + moved);
    EXPECT_EQ(OdDbMLeaderImpl::getImpl(mleader.get())->m_pendingUpdate,
              OdDbMLeaderImpl::kPendingLayout);
  }
}

TEST_F(MLeaderTest, BreakRecordsOfLinesAndDoglegs) {
  OdDbMLeaderPtr mleader = twoBranchMLeader();
  OdMLeaderBreak gap;
  gap.gaps = {{OdGePoint3d(1, 0.5, 0), OdGePoint3d(2, 1, 0)}};
  // A line of three stored vertices accepts break segments 0 to 3; 4 and -1 are refused.
  for (const auto& [segment, expected] :
       {std::pair{0, eOk}, std::pair{3, eOk}, std::pair{4, eInvalidInput},
        std::pair{-1, eInvalidInput}}) {
    gap.segment = segment;
    EXPECT_EQ(mleader->storeLeaderLineBreaks(0, {gap}), expected) << segment;
  }
  EXPECT_EQ(mleader->storeLeaderLineBreaks(9, {}), eInvalidIndex);
  const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  // Each accepted call replaces the line's breaks and a refused one leaves them alone, so only the
  // record for segment 3, the last one accepted, remains.
  ASSERT_EQ(context.roots[0].lines[0].breaks.size(), 1u);
  EXPECT_EQ(context.roots[0].lines[0].breaks[0].segment, 3);

  // Starts and ends come as two lists and are stored as pairs; one start without an end is refused
  // below.
  EXPECT_EQ(mleader->storeRootDoglegBreaks(2, {{-11, 5, 0}}, {{-12, 5, 0}}), eOk);
  ASSERT_EQ(context.roots[1].doglegBreaks.size(), 1u);
  EXPECT_EQ(context.roots[1].doglegBreaks[0].second, OdGePoint3d(-12, 5, 0));
  EXPECT_EQ(mleader->storeRootDoglegBreaks(2, {{-11, 5, 0}}, {}), eInvalidInput);
  // Root 1 does not exist, and that is an error even with no breaks to store.
  EXPECT_EQ(mleader->storeRootDoglegBreaks(1, {}, {}), eInvalidIndex);
}

}  // namespace
