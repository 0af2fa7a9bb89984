// Where leaders meet block content: the ray test against what a block draws, and placing block
// content so that its base point lies on that edge.
#include <initializer_list>
#include "AnnotationTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContentHit.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

// Builds small blocks in the test's drawing from plain circles and lines, so that the point where
// a ray leaves a block can be worked out by hand.
class MLeaderContentHit : public AnnotationDrawingTest {
 protected:
  // A block named `name` holding the entities, and a free-standing reference of it at `at`.
  OdDbObjectId newBlock(const OdChar* name, std::initializer_list<OdDbEntityPtr> entities) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    // The record is named before it joins the table, which looks blocks up by name, and joins it
    // before the entities are appended, so that they go into a record that already belongs to the
    // drawing.
    table->add(block.get());
    for (const OdDbEntityPtr& entity : entities) {
      // The entities were created outside any drawing and take their layer, colour and the like
      // from this one.
      entity->applyDatabaseCurrentProperties(m_db.get());
      block->appendOdDbEntity(entity.get());
    }
    return block->selfId();
  }
  static OdDbBlockReferencePtr referenceOf(const OdDbObjectId& block, const OdGePoint3d& at) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition(at);
    return reference;
  }
  static OdDbEntityPtr circle(const OdGePoint3d& centre, double radius) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(centre);
    circle->setRadiusValue(radius);
    return circle;
  }
  static OdDbEntityPtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(a);
    line->setEndPointValue(b);
    return line;
  }
  // The four sides of the rectangle from (x0, y0) to (x1, y1).
  static std::vector<OdDbEntityPtr> rectangle(double x0, double y0, double x1, double y1) {
    // Four separate lines in order round the rectangle, returned as a list from which the caller
    // passes each side to newBlock.
    return {line({x0, y0, 0}, {x1, y0, 0}), line({x1, y0, 0}, {x1, y1, 0}),
            line({x1, y1, 0}, {x0, y1, 0}), line({x0, y1, 0}, {x0, y0, 0})};
  }
};

TEST_F(MLeaderContentHit, TheFarthestCrossingInFrontOfTheOrigin) {
  const OdDbObjectId ring = newBlock(u"RING", {circle({0, 0, 0}, 1.0)});
  const std::vector<OdDbEntityPtr> outer = rectangle(-4, -2, 4, 2), inner = rectangle(-1, -1, 1, 1);
  const OdDbObjectId nested = newBlock(
      u"NESTED", {outer[0], outer[1], outer[2], outer[3], inner[0], inner[1], inner[2], inner[3]});
  // The only geometry of this block is at x = 5, while the ray in its case runs from 0 towards
  // negative x.
  const OdDbObjectId behind = newBlock(u"BEHIND", {line({5, -1, 0}, {5, 1, 0})});

  struct Case {
    const char* what;
    OdDbObjectId block;
    OdGePoint3d at, origin;
    OdGeVector3d direction;
    OdGePoint3d hit;
  };
  // In the nested block a ray from the centre to the left crosses x = -1 and then x = -4, and the
  // farther crossing is the answer. The direction of length 7 gives the same edge, so the hit does
  // not depend on the vector's length. In the last case the circle spans x from -1 to 1, all of it
  // behind a ray that starts at -3, and the origin comes back unchanged.
  const Case cases[] = {
      {"circle: its leftmost point", ring, {10, 10, 0}, {10, 10, 0}, {-1, 0, 0}, {9, 10, 0}},
      {"nested rectangles: the outer one", nested, {0, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {-4, 0, 0}},
      {"a long direction measures alike", nested, {0, 0, 0}, {0, 0.5, 0}, {-7, 0, 0}, {-4, 0.5, 0}},
      {"geometry only behind: the origin", behind, {0, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 0}},
      {"outside the block, looking away", ring, {0, 0, 0}, {-3, 0, 0}, {-1, 0, 0}, {-3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbBlockReferencePtr reference = referenceOf(c.block, c.at);
    EXPECT_TRUE(odMLeaderRayContentHit(reference.get(), c.origin, c.direction).isEqualTo(c.hit));
  }
}

// Block content placed at a point: the content base point lies where the ray towards the
// leaders' side leaves the block, or at the point itself for the insertion-point connection
// without dog-leg.
TEST_F(MLeaderContentHit, PlacingBlockContentFindsItsBasePoint) {
  const OdDbObjectId ring = newBlock(u"RING", {circle({0, 0, 0}, 1.0)});
  struct Case {
    const char* what;
    OdInt16 connection;
    bool dogleg;
    bool mirrored;
    OdGePoint3d base;
  };
  // The circle of radius 1 is placed at (5, 3): a ray to the left leaves it at 5 - 1 = 4, one to
  // the right at 5 + 1 = 6, and without a ray the base point is 5 itself. The circle is centred on
  // the block's origin, so the extents centre and the insertion point coincide and the first two
  // cases agree.
  const Case cases[] = {
      {"extents centre, ray to the left", 0, true, false, {4, 3, 0}},
      {"insertion point with dog-leg", 1, true, false, {4, 3, 0}},
      {"insertion point without dog-leg: no ray", 1, false, false, {5, 3, 0}},
      {"mirrored under the content override: ray to the right", 0, true, true, {6, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_doglegEnabled = c.dogleg;
    // The mirrored case needs both this flag and the negative x scale set below.
    if (c.mirrored) impl->m_overrideFlags |= OdDbMLeaderImpl::kOverrideContentType;
    OdMLeaderContext& context = impl->m_context;
    // The axes span the XY plane, so the height 9 of the point passed in below must be dropped.
    context.planeXAxis = OdGeVector3d::kXAxis;
    context.planeYAxis = OdGeVector3d::kYAxis;
    context.blockConnection = c.connection;
    context.hasBlock = true;
    context.block = std::make_unique<OdMLeaderBlockContent>();
    context.block->blockId = ring;
    // Mirroring a centred circle leaves its outline unchanged, so the move of the base point from
    // 4 to 6 comes from the ray's direction alone.
    context.block->scale = OdGeScale3d(c.mirrored ? -1.0 : 1.0, 1.0, 1.0);
    impl->placeBlockContent(mleader.get(), context, OdGePoint3d(5, 3, 9));
    EXPECT_EQ(context.block->location, OdGePoint3d(5, 3, 0));  // onto the plane
    EXPECT_TRUE(context.contentBasePoint.isEqualTo(c.base)) << context.contentBasePoint.x;
  }
  // A new multileader has no block content in its context, and placing some raises an error
  // instead of creating it.
  OdDbMLeaderPtr textOnly = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(textOnly.get());
  EXPECT_TRUE(raises(eInvalidContextOfExecution, [&] {
    impl->placeBlockContent(textOnly.get(), impl->m_context, OdGePoint3d());
  }));
}

}  // namespace
