// Transforming and exploding dimensions: every kind's points follow the matrix, the stored block
// follows through the block transform, per-scale records move along, refused matrices change
// nothing, and an exploded dimension gives its block's entities in place.
#include <cmath>
#include <functional>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// The check is on the distance between the points, so the deviations in x, y and z together must
// stay within 1e-9. It uses EXPECT, not ASSERT, so a wrong point is reported under its label and
// the caller goes on to the next one.
void expectNear(const OdGePoint3d& actual, const OdGePoint3d& expected, const char* what) {
  EXPECT_NEAR(actual.distanceTo(expected), 0.0, 1e-9)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Compares all sixteen entries with an absolute tolerance, the translation column included, and a
// failure names the row and column that differ.
void expectSameMatrix(const OdGeMatrix3d& actual, const OdGeMatrix3d& expected) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(actual(row, column), expected(row, column), 1e-9) << row << ", " << column;
}

// A dimension of one kind and pointers to all of its own points.
struct KindCase {
  const char* name;
  // Builds the dimension and appends the addresses of its points to the vector. The addresses lead
  // into the dimension's own data, so they can be used just as long as the returned pointer, or
  // another one to the same dimension, is held.
  std::function<OdDbDimensionPtr(std::vector<OdGePoint3d*>&)> make;
};

// Creates the dimension and gives each listed point its own place, so that a point which is
// skipped or mixed up with another shows. Impl is named by the caller instead of being deduced, so
// a pointer to a member inherited from a base class converts to the type of the list.
template <class Dimension, class Impl>
OdDbDimensionPtr makeKind(std::vector<OdGePoint3d*>& points,
                          std::initializer_list<OdGePoint3d Impl::*> members) {
  OdSmartPtr<Dimension> dimension = Dimension::createObject();
  Impl* impl = Impl::getImpl(dimension.get());
  // The defining point comes first in the vector, ahead of the members in the order they are
  // listed. It gets its value after the loop, which is harmless because the vector holds its
  // address and not a copy.
  points.push_back(&impl->m_definingPoint);
  double seed = 1.0;
  // The seed grows by 1.5 each time: the first member becomes (1, 3, 0.5), the second (2.5, 6,
  // 1.25), the third (4, 9, 2). No coordinate is zero, so a part of the matrix that is left out
  // changes the result.
  for (OdGePoint3d Impl::*member : members) {
    impl->*member = OdGePoint3d(seed, 2.0 * seed + 1.0, 0.5 * seed);
    points.push_back(&(impl->*member));
    seed += 1.5;
  }
  impl->m_definingPoint.set(-3.0, 4.0, 0.25);
  return OdDbDimensionPtr(dimension.get());
}

// The rotated kind has to stay first: the test of refused matrices takes kKinds[0] and reads it as
// a rotated dimension. A new kind must list all its points here, since the test over the kinds
// sees no others.
const KindCase kKinds[] = {
    {"rotated",
     [](auto& p) {
       return makeKind<OdDbRotatedDimension, OdDbRotatedDimensionImpl>(
           p, {&OdDbRotatedDimensionImpl::m_xLine1Point, &OdDbRotatedDimensionImpl::m_xLine2Point});
     }},
    {"aligned",
     [](auto& p) {
       return makeKind<OdDbAlignedDimension, OdDbAlignedDimensionImpl>(
           p, {&OdDbAlignedDimensionImpl::m_xLine1Point, &OdDbAlignedDimensionImpl::m_xLine2Point});
     }},
    {"three-point angular",
     [](auto& p) {
       return makeKind<OdDb3PointAngularDimension, OdDb3PointAngularDimensionImpl>(
           p, {&OdDb3PointAngularDimensionImpl::m_xLine1Point,
               &OdDb3PointAngularDimensionImpl::m_xLine2Point,
               &OdDb3PointAngularDimensionImpl::m_centerPoint});
     }},
    {"two-line angular",
     [](auto& p) {
       return makeKind<OdDb2LineAngularDimension, OdDb2LineAngularDimensionImpl>(
           p, {&OdDb2LineAngularDimensionImpl::m_xLine1Start,
               &OdDb2LineAngularDimensionImpl::m_xLine1End,
               &OdDb2LineAngularDimensionImpl::m_xLine2Start,
               &OdDb2LineAngularDimensionImpl::m_arcPoint});
     }},
    {"radial",
     [](auto& p) {
       return makeKind<OdDbRadialDimension, OdDbRadialDimensionImpl>(
           p, {&OdDbRadialDimensionImpl::m_chordPoint});
     }},
    {"diametric",
     [](auto& p) {
       return makeKind<OdDbDiametricDimension, OdDbDiametricDimensionImpl>(
           p, {&OdDbDiametricDimensionImpl::m_chordPoint});
     }},
    {"ordinate",
     [](auto& p) {
       return makeKind<OdDbOrdinateDimension, OdDbOrdinateDimensionImpl>(
           p, {&OdDbOrdinateDimensionImpl::m_definingPointOrdinate,
               &OdDbOrdinateDimensionImpl::m_leaderEndPoint});
     }},
    {"arc length",
     [](auto& p) {
       return makeKind<OdDbArcDimension, OdDbArcDimensionImpl>(
           p, {&OdDbArcDimensionImpl::m_xLine1Point, &OdDbArcDimensionImpl::m_xLine2Point,
               &OdDbArcDimensionImpl::m_arcCenter, &OdDbArcDimensionImpl::m_leader1Point,
               &OdDbArcDimensionImpl::m_leader2Point});
     }},
    {"large radial",
     [](auto& p) {
       return makeKind<OdDbRadialDimensionLarge, OdDbRadialDimensionLargeImpl>(
           p, {&OdDbRadialDimensionLargeImpl::m_chordPoint,
               &OdDbRadialDimensionLargeImpl::m_overrideCenter,
               &OdDbRadialDimensionLargeImpl::m_jogPoint});
     }},
};

// Turned about z and scaled, then tilted out of the xy plane and moved.
OdGeMatrix3d turnScaleTiltMove() {
  // The rightmost factor acts first. The z axis is unchanged in direction by the scaling and the
  // turn about z, and the quarter turn about x then lays it on the negative y axis, which is the
  // normal expected later. The scaling is the same on all axes because a stretch is refused.
  return OdGeMatrix3d::translation(OdGeVector3d(5.0, -2.0, 7.0)) *
         OdGeMatrix3d::rotation(OdaPI / 2.0, OdGeVector3d::kXAxis) *
         OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.5);
}

class DimensionTransform : public AnnotationDbTest {};

TEST_F(DimensionTransform, EveryKindCarriesItsPointsAndItsBlockWithTheMatrix) {
  const OdGeMatrix3d xform = turnScaleTiltMove();
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Fresh for each kind, since the addresses from the previous pass belong to a dimension that
    // is gone.
    std::vector<OdGePoint3d*> points;
    OdDbDimensionPtr dimension = kind.make(points);
    OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension.get());
    // The text position is held in the coordinates of the dimension's plane, with z as the height
    // above it. The height of 3 makes a lost elevation visible.
    impl->m_textPosition.set(1.0, 1.5, 3.0);
    impl->setBlockInsertionPoint(OdGePoint2d(0.5, -1.0));
    impl->setBlockRotation(0.3);
    std::vector<OdGePoint3d> expected;
    // The expected places must be worked out before the transform, because the pointers show the
    // changed values afterwards.
    for (const OdGePoint3d* point : points) expected.push_back(xform * *point);
    // Taken to world coordinates now, while the old normal still applies. The transform replaces
    // the normal, and with it the plane in which the stored position is read.
    const OdGePoint3d textInWorld =
        OdGeMatrix3d::planeToWorld(impl->normal()) * impl->m_textPosition;
    const OdGeMatrix3d blockBefore = dimension->blockTransform();

    // A failure here leaves the whole test, so the kinds further down the table are not tried.
    ASSERT_EQ(dimension->transformBy(xform), eOk);
    for (std::size_t i = 0; i < points.size(); ++i) expectNear(*points[i], expected[i], "point");
    expectNear(OdGeMatrix3d::planeToWorld(impl->normal()) * impl->m_textPosition,
               xform * textInWorld, "text position");
    // The sum vanishes only if the normal is the unit vector (0, -1, 0). Had the scaling been left
    // in it, the normal would be (0, -2.5, 0) and the sum 1.5 long.
    EXPECT_NEAR((impl->normal() + OdGeVector3d::kYAxis).length(), 0.0, 1e-12);
    // The matrix goes on the left: the block is first placed as it was before and then carried
    // along in world coordinates. The insertion point and rotation set above are not zero, so the
    // order of the factors matters.
    expectSameMatrix(dimension->blockTransform(), xform * blockBefore);
  }
}

// The two matrices run on one dimension, the refused one first. The mirror check starts from the
// same saved point, so it relies on the refusal having left that point alone.
TEST_F(DimensionTransform, RefusedMatricesChangeNothingAndAMirrorIsTaken) {
  std::vector<OdGePoint3d*> points;
  OdDbDimensionPtr dimension = kKinds[0].make(points);
  auto* impl = OdDbRotatedDimensionImpl::getImpl(dimension.get());
  // A copy, not a reference, as it has to keep the old value through both calls. For this kind it
  // is (1, 3, 0.5).
  const OdGePoint3d before = impl->m_xLine1Point;
  OdGeMatrix3d stretch;
  // Only y is stretched. The saved point has y = 3, so a stretch that slipped through would move
  // it to y = 9.
  stretch.setToScaling(OdGeScale3d(1.0, 3.0, 1.0));
  EXPECT_EQ(dimension->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_EQ(impl->m_xLine1Point, before);

  // Mirrored in the y axis: the rotation turns round, a zero oblique angle stays zero.
  impl->m_rotation = 0.0;
  OdGeMatrix3d mirror;
  // The factors differ in sign but not in size, so this is no stretch and must be accepted.
  mirror.setToScaling(OdGeScale3d(-1.0, 1.0, 1.0));
  ASSERT_EQ(dimension->transformBy(mirror), eOk);
  EXPECT_EQ(impl->obliqueAngle(), 0.0);
  // The sine is zero at 0 and at a half turn, so the check accepts either direction of the
  // dimension line, which is the same line.
  EXPECT_NEAR(std::fabs(std::sin(impl->m_rotation)), 0.0, 1e-12);
  expectNear(impl->m_xLine1Point, OdGePoint3d(-before.x, before.y, before.z), "mirrored origin");
}

TEST_F(DimensionTransform, RadialLeadersKeepTheirSignAndSurviveACollapsedChord) {
  // Chord point away from the centre with a negative leader; then one on the centre itself.
  for (const OdGePoint3d& chord : {OdGePoint3d(4.0, 0.0, 0.0), OdGePoint3d(0.0, 0.0, 0.0)}) {
    // A new dimension for each chord point, so the second pass starts again from a leader length
    // of -2.
    OdSmartPtr<OdDbRadialDimension> radial = OdDbRadialDimension::createObject();
    auto* impl = OdDbRadialDimensionImpl::getImpl(radial.get());
    impl->m_chordPoint = chord;
    impl->m_leaderLength = -2.0;
    ASSERT_EQ(radial->transformBy(OdGeMatrix3d::scaling(3.0)), eOk);
    // The length grows by the scale factor and keeps its sign: -2 times 3 is -6. With the chord
    // point on the centre there is no direction or distance to measure the factor on, and the same
    // result is still required.
    EXPECT_NEAR(impl->m_leaderLength, -6.0, 1e-12);
    expectNear(impl->m_chordPoint, chord * 3.0, "chord point");
  }
}

// The record and the dimension start from different text positions, so the last check can tell
// which of the two gave the answer.
TEST_F(DimensionTransform, PerScaleRecordsMoveAndAnswerTheContextAwareGetters) {
  OdSmartPtr<OdDbDiametricDimension> dimension = OdDbDiametricDimension::createObject();
  auto* impl = OdDbDiametricDimensionImpl::getImpl(dimension.get());
  OdDbDimensionObjectContextDataPtr record =
      OdRxObjectImpl<OdDbDimensionObjectContextData>::createObject();
  // The text position of a record has two coordinates, so the move by (1, 2, 3) takes it to (2, 3)
  // and its z part has no effect there. The two points below have three coordinates and take the
  // full move.
  record->m_textPosition.set(1.0, 1.0);
  record->m_points[0].set(2.0, 0.0, 0.0);
  record->m_points[1].set(0.0, 2.0, 1.0);
  // The checks below read through this same pointer, so they depend on the set keeping the record
  // itself and not a copy.
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, record.get());
  ASSERT_EQ(dimension->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1.0, 2.0, 3.0))), eOk);
  EXPECT_EQ(record->m_textPosition, OdGePoint2d(2.0, 3.0));
  expectNear(record->m_points[0], OdGePoint3d(3.0, 2.0, 3.0), "definition point of the scale");
  expectNear(record->m_points[1], OdGePoint3d(1.0, 4.0, 4.0), "chord point of the scale");
  ASSERT_EQ(dimension->scaleRecords().size(), 1u);
  // Outside a drawing there is no current annotation scale: the dimension answers for itself.
  EXPECT_EQ(dimension->currentScaleRecord(), nullptr);
  // The dimension's own text started at the origin and moved by (1, 2, 3). An answer taken from
  // the record would have been at x = 2, y = 3.
  EXPECT_EQ(dimension->fetchTextPosition(), OdGePoint3d(1.0, 2.0, 3.0));
}

// A dimension in a drawing whose block holds one by-block line.
class DimensionExplode : public AnnotationDrawingTest {
 protected:
  // Builds the block with its line, puts a dimension into model space and links the two through
  // the block id. The block is filled by hand, so the tests know what the dimension shows without
  // having it laid out.
  OdSmartPtr<OdDbRotatedDimension> dimensionWithLineBlock() {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"*D"));
    OdDbSymbolTablePtr blocks =
        OdDbSymbolTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite));
    const OdDbObjectId blockId = blocks->add(block.get());
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(0, 0, 0));
    line->setEndPointValue(OdGePoint3d(1, 0, 0));
    block->appendOdDbEntity(line.get());
    // Colour 0 and lineweight -2 both mean by block: the line takes its look from whatever shows
    // the block.
    line->setColorIndex(0);
    line->setLineweight(-2);

    OdSmartPtr<OdDbRotatedDimension> dimension = OdDbRotatedDimension::createObject();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(dimension.get());
    // Definite values, so that a by-block setting left unresolved in an exploded piece can be told
    // from the right one.
    dimension->setColorIndex(3);
    dimension->setLineweight(50);
    auto* impl = OdDbDimensionImpl::getImpl(dimension.get());
    impl->m_blockId = blockId;
    // Together these place the block at (10, 20) with a quarter turn, so its line from (0, 0) to
    // (1, 0) appears from (10, 20) to (10, 21).
    impl->setBlockInsertionPoint(OdGePoint2d(10.0, 20.0));
    impl->setBlockRotation(OdaPI / 2.0);
    return dimension;
  }
};

TEST_F(DimensionExplode, GivesTheBlocksEntitiesInPlaceWithTheDimensionsLook) {
  OdSmartPtr<OdDbRotatedDimension> dimension = dimensionWithLineBlock();
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(dimension->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  const OdDbLine* line = dynamic_cast<const OdDbLine*>(pieces[0].get());
  ASSERT_NE(line, nullptr);
  OdGePoint3d start, end;
  line->startPointOf(start);
  line->endPointOf(end);
  expectNear(start, OdGePoint3d(10.0, 20.0, 0.0), "start");
  expectNear(end, OdGePoint3d(10.0, 21.0, 0.0), "end");
  // The by-block line has taken the dimension's colour and lineweight, since once exploded there
  // is no block reference left to supply them.
  EXPECT_EQ(line->colorIndex(), 3);
  EXPECT_EQ(line->lineWeight(), 50);

  // Without a block, and as the display of a constraint, there is nothing to explode.
  OdDbDimensionImpl::getImpl(dimension.get())->m_blockId = OdDbObjectId();
  // Emptied first, so the piece from the first explosion does not carry over into the refused one.
  pieces.clear();
  EXPECT_EQ(dimension->explode(pieces), eInvalidInput);
}

TEST_F(DimensionExplode, ATransformedCopyShowsTheBlockInItsNewPlace) {
  OdSmartPtr<OdDbRotatedDimension> dimension = dimensionWithLineBlock();
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(5.0, -3.0, 0.0));
  OdDbEntityPtr copy;
  ASSERT_EQ(dimension->getTransformedCopy(move, copy), eOk);
  // The smart pointer made by the cast ends with this statement. The raw pointer stays valid
  // because the copy holds the object.
  const OdDbDimension* moved = OdDbDimension::cast(copy.get()).get();
  ASSERT_NE(moved, nullptr);
  // The block is shared, not duplicated, so both dimensions now name it. That is why the flag for
  // a block referenced once must be clear on the copy.
  EXPECT_EQ(moved->dimensionBlockId(), dimension->dimensionBlockId());
  EXPECT_FALSE(OdDbDimensionImpl::getImpl(moved)->m_flags &
               OdDbDimensionImpl::kBlockReferencedOnce);
  // The original is not changed by the call, so its own block transform is still the starting
  // place to move.
  expectSameMatrix(moved->blockTransform(), move * dimension->blockTransform());
}

// The dimension has a filled block that explodes in the first test, so the refusal here comes from
// the layer.
TEST_F(DimensionExplode, ConstraintDimensionsAreNotExploded) {
  OdSmartPtr<OdDbRotatedDimension> dimension = dimensionWithLineBlock();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  // The layer enters the table under an ordinary name and is renamed directly in its data
  // afterwards. The id obtained from the table stays the one to assign.
  layer->setName(OdString(u"CONSTRAINTS"));
  OdDbSymbolTablePtr layers =
      OdDbSymbolTable::cast(m_db->idOfLayerTable().openObject(OdDb::kForWrite));
  const OdDbObjectId layerId = layers->add(layer.get());
  // Only files bring this hidden name.
  OdDbSymbolTableRecordImpl::getImpl(layer.get())->setNameAndIndex(OdString(u"*ADSK_CONSTRAINTS"));
  ASSERT_EQ(dimension->setLayerId(layerId, true, true), eOk);
  EXPECT_TRUE(dimension->isConstraintDimension());
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(dimension->explode(pieces), eInvalidInput);
}

}  // namespace
