// The multileader's layout: leaders on the wrong side are turned or regrouped, connection points
// set against the text box or the block's edge, and the pass runs when the entity is closed.
#include "AnnotationTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

class MLeaderLayout : public AnnotationDrawingTest {
 protected:
  // Text "ABCD" of height 1 hanging from the origin; one root on its left (facing +X, dog-leg
  // 0.5, landing gap 0.25) with one line whose arrowhead end is `lineEnd`. In model space, so
  // that the text is measured with the drawing's style.
  OdDbMLeaderPtr textMLeader(const OdGePoint3d& lineEnd) {
    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    mleader->applyDatabaseCurrentProperties(m_db.get());
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_contentType = 2;
    OdMLeaderContext& context = impl->m_context;
    context.planeXAxis = OdGeVector3d::kXAxis;
    context.planeYAxis = OdGeVector3d::kYAxis;
    context.textHeight = 1.0;
    context.landingGap = 0.25;
    // The drawing's defaults gave the style's attachments: these leave the lines at the top.
    context.textLeftAttachment = context.textRightAttachment = 0;
    context.hasText = true;
    context.text = std::make_unique<OdMLeaderTextContent>();
    context.text->contents = u"ABCD";
    OdMLeaderRoot& root = context.roots.emplace_back();
    root.doglegDirection = OdGeVector3d::kXAxis;
    root.doglegLength = 0.5;
    root.connection = OdGePoint3d(-3, 0, 0);
    root.lines.emplace_back().vertices = {lineEnd};
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(mleader.get());
    return mleader;
  }
  // The text content's laid-out box: top left, top right, bottom right, bottom left.
  static void textBox(const OdDbMLeaderPtr& mleader, OdGePoint3d corners[4]) {
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    odMLeaderTextBoxCorners(impl->makeContentMText(mleader.get(), impl->m_context).get(), corners);
  }
};

TEST_F(MLeaderLayout, TextConnectionsByTheSideOfTheirRoot) {
  OdDbMLeaderPtr mleader = textMLeader(OdGePoint3d(-10, -5, 0));
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->recomputeLayout(mleader.get(), impl->m_context, 0);
  ASSERT_EQ(impl->m_context.roots.size(), 1u);
  // Left of the top-left corner by the landing gap and the dog-leg; attachment 0 keeps the line.
  EXPECT_TRUE(impl->m_context.roots[0].connection.isEqualTo(OdGePoint3d(-0.75, 0, 0)));

  // The line now ends right of the text: the one root turns and moves over the text's width;
  // no root is added.
  impl->m_context.roots[0].lines[0].vertices = {OdGePoint3d(20, -5, 0)};
  impl->recomputeLayout(mleader.get(), impl->m_context, 0);
  ASSERT_EQ(impl->m_context.roots.size(), 1u);
  const OdMLeaderRoot& root = impl->m_context.roots[0];
  EXPECT_TRUE(root.doglegDirection.isEqualTo(-OdGeVector3d::kXAxis));
  OdGePoint3d box[4];
  textBox(mleader, box);
  EXPECT_GT(box[1].x - box[0].x, 0.0);
  EXPECT_TRUE(root.connection.isEqualTo(box[1] + OdGeVector3d(0.75, 0, 0)));
}

// Attachment kinds move the connection down the text to the line they name.
TEST_F(MLeaderLayout, AttachmentOffsets) {
  OdDbMLeaderPtr mleader = textMLeader(OdGePoint3d(-10, -5, 0));
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_context.text->contents = u"AB\\PCD\\PEF";  // three lines
  const OdDbMTextPtr text = impl->makeContentMText(mleader.get(), impl->m_context);
  OdGePoint3d box[4];
  odMLeaderTextBoxCorners(text.get(), box);
  const double H = box[0].distanceTo(box[3]);
  ASSERT_GT(H, 2.0);
  struct Case {
    int type;
    double down;
  };
  const Case cases[] = {{0, 0.0},     {9, 0.0}, {1, 0.5}, {2, H / 2.0}, {4, H},
                        {5, H + 0.2}, {6, 1.2}, {7, 1.0}, {3, H - 0.5}};
  for (const Case& c : cases) {
    const OdGePoint3d moved =
        odMLeaderAttachmentOffset(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, c.type, text.get());
    EXPECT_NEAR(moved.y, -c.down, 1e-9) << c.type;
  }
}

TEST_F(MLeaderLayout, TwoLinesOnOppositeSidesOfBlockContentGetTheirOwnRoots) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"RING");
  OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get())->add(block.get());
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadiusValue(1.0);
  block->appendOdDbEntity(circle.get());

  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_contentType = 1;
  impl->m_doglegLength = 0.5;  // a new root takes the entity's dog-leg
  OdMLeaderContext& context = impl->m_context;
  context.planeXAxis = OdGeVector3d::kXAxis;
  context.planeYAxis = OdGeVector3d::kYAxis;
  context.hasBlock = true;
  context.block = std::make_unique<OdMLeaderBlockContent>();
  context.block->blockId = block->selfId();
  OdMLeaderRoot& root = context.roots.emplace_back();
  root.doglegDirection = OdGeVector3d::kXAxis;
  root.doglegLength = 0.5;
  root.lines.emplace_back().vertices = {OdGePoint3d(-5, 1, 0)};
  root.lines.emplace_back().vertices = {OdGePoint3d(5, 1, 0)};
  root.lines[1].index = 1;

  const OdMLeaderContext before = context;
  impl->recomputeLayout(mleader.get(), context, OdDbMLeaderImpl::kLayoutNothing);
  EXPECT_EQ(context.roots.size(), before.roots.size());  // a clone is not laid out

  impl->recomputeLayout(mleader.get(), context, 0);
  ASSERT_EQ(context.roots.size(), 2u);
  EXPECT_EQ(context.roots[0].index, 0);
  EXPECT_TRUE(context.roots[0].connection.isEqualTo(OdGePoint3d(-1.5, 0, 0)));
  EXPECT_EQ(context.roots[1].index, 1);
  EXPECT_TRUE(context.roots[1].doglegDirection.isEqualTo(-OdGeVector3d::kXAxis));
  ASSERT_EQ(context.roots[1].lines.size(), 1u);
  EXPECT_EQ(context.roots[1].lines[0].rootIndex, 1);
  EXPECT_EQ(context.roots[1].lines[0].vertices[0], OdGePoint3d(5, 1, 0));
  EXPECT_TRUE(context.roots[1].connection.isEqualTo(OdGePoint3d(1.5, 0, 0)));
}

// A new multileader is laid out when it is first closed in a drawing; an edit that keeps the
// lines (a vertex moved) does not turn them.
TEST_F(MLeaderLayout, TheLayoutRunsAtClose) {
  OdDbObjectId id;
  {
    OdDbMLeaderPtr mleader = textMLeader(OdGePoint3d(-10, -5, 0));
    id = mleader->selfId();
  }
  {
    OdDbObjectPtr object = id.openObject();
    EXPECT_TRUE(OdDbMLeaderImpl::getImpl(object.get())
                    ->m_context.roots[0]
                    .connection.isEqualTo(OdGePoint3d(-0.75, 0, 0)));
  }
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(OdDbMLeader::cast(object.get())->storeVertex(0, 0, OdGePoint3d(20, -5, 0)), eOk);
  }
  OdDbObjectPtr object = id.openObject();
  const OdMLeaderRoot& root = OdDbMLeaderImpl::getImpl(object.get())->m_context.roots[0];
  EXPECT_TRUE(root.doglegDirection.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(root.connection.isEqualTo(OdGePoint3d(-0.75, 0, 0)));
}

// The point of the content towards a direction: a corner of the text's box, or a point along
// the box's diagonal when the direction runs along it.
TEST_F(MLeaderLayout, ContentConnectionPointTowardsADirection) {
  OdDbMLeaderPtr mleader = textMLeader(OdGePoint3d(-10, -5, 0));
  OdGePoint3d box[4];
  textBox(mleader, box);
  OdGeExtents3d extents;
  for (const OdGePoint3d& corner : box) extents.addPoint(corner);
  const OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  EXPECT_TRUE(mleader->contentConnectionPoint(-OdGeVector3d::kYAxis).isEqualTo(low));
  EXPECT_TRUE(mleader->contentConnectionPoint(OdGeVector3d::kXAxis).isEqualTo(high));
  const OdGeVector3d diagonal = high - low;
  EXPECT_TRUE(mleader->contentConnectionPoint(diagonal * 3.0).isEqualTo(high));

  OdDbMLeaderImpl::getImpl(mleader.get())->m_context.hasText = false;
  EXPECT_EQ(mleader->contentConnectionPoint(OdGeVector3d::kXAxis), OdGePoint3d::kOrigin);
}

}  // namespace

// Moving the content past the leader's end with turning asked for turns the root at once;
// without it the root keeps facing as it did until the layout runs.
TEST_F(MLeaderLayout, MovingContentPastTheLeaderTurnsItWhenAsked) {
  for (const bool turn : {false, true}) {
    SCOPED_TRACE(turn);
    OdDbMLeaderPtr mleader = textMLeader(OdGePoint3d(-10, -5, 0));
    mleader->moveParts(OdGeVector3d(-20, 0, 0), OdDbMLeader::kMoveContent, turn);
    const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
    EXPECT_TRUE(context.roots[0].doglegDirection.isEqualTo(turn ? -OdGeVector3d::kXAxis
                                                                : OdGeVector3d::kXAxis));
    EXPECT_EQ(OdDbMLeaderImpl::getImpl(mleader.get())->m_pendingUpdate,
              OdDbMLeaderImpl::kPendingLayout);
  }
}
