// The extents a zoom frames around a clipped block reference: only what its clip lets be drawn.
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "tests/support/HeaderVariable.h"

namespace {

struct ClipCase {
  const char* name;
  OdGePoint2d corner1, corner2;  // the boundary rectangle
  bool givenInWorld;             // boundary in world coordinates, inverse insert stored
  bool inverted;
  bool enabled;
  OdInt16 xclipframe;    // 0: the frame is not drawn
  bool nested;           // the clipped reference lies in a block the model inserts
  OdGePoint3d min, max;  // the model-space extents the zoom frames
};
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class ClippedReferenceZoomTest : public DbGraphicsDatabaseTest,
                                 public ::testing::WithParamInterface<ClipCase> {
 protected:
  OdDbObjectId append(const OdDbObjectId& block, OdDbEntity* entity) {
    entity->applyDatabaseCurrentProperties(db.get());
    return OdDbBlockTableRecordPtr(block.openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
  }
};

TEST_P(ClippedReferenceZoomTest, ZoomFramesWhatTheClipDraws) {
  const ClipCase& c = GetParam();
  // A block holding a diagonal line across (0,0)-(100,100), inserted at (20,0) rotated by 90°.
  OdDbBlockTableRecordPtr made = OdDbBlockTableRecord::createObject();
  made->setName(u"B");
  const OdDbObjectId block =
      OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite))->add(made.get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(OdGePoint3d(0, 0, 0));
  line->setEndPointValue(OdGePoint3d(100, 100, 0));
  append(block, line.get());
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  ref->setPosition(OdGePoint3d(20, 0, 0));
  ref->setRotation(OdaPI2);
  OdDbObjectId owner = db->idOfModelSpaceBlock();
  if (c.nested) {
    // The clipped reference in a block of its own, inserted at the origin.
    OdDbBlockTableRecordPtr outer = OdDbBlockTableRecord::createObject();
    outer->setName(u"OUTER");
    owner = OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite))->add(outer.get());
    OdDbBlockReferencePtr outerRef = OdDbBlockReference::createObject();
    outerRef->setBlockTableRecord(owner);
    append(db->idOfModelSpaceBlock(), outerRef.get());
  }
  append(owner, ref.get());
  ASSERT_EQ(kxSetHeaderVariable(db.get(), u"$XCLIPFRAME", 280, OdInt64(c.xclipframe)), eOk);

  OdGePoint2dArray boundary;
  const OdGeMatrix3d insert = ref->blockTransform();
  for (OdGePoint2d p : {c.corner1, c.corner2}) {
    if (c.givenInWorld) {
      const OdGePoint3d world = insert * OdGePoint3d(p.x, p.y, 0);
      p.set(world.x, world.y);
    }
    boundary.append(p);
  }
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  filter->setDefinition(boundary, OdGeMatrix3d(), kOdDbSpatialFilterNoClip,
                        kOdDbSpatialFilterNoClip, c.enabled);
  if (c.givenInWorld) filter->setInverseBlockMatrix(insert.inverse());
  static_cast<OdDbSpatialFilterImpl*>(OdDbObjectImpl::getImpl(filter.get()))->m_inverted =
      c.inverted;
  ref->createExtensionDictionary();
  OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(ref->xdictionaryId().openObject(OdDb::kForWrite).get());
  OdDbDictionaryPtr filters = OdDbDictionary::createObject();
  xdict->setAt(u"ACAD_FILTER", filters.get());
  filters->setAt(u"SPATIAL", filter.get());

  // A short line elsewhere keeps the model from being empty when the clip shows nothing.
  OdDbLinePtr other = OdDbLine::createObject();
  other->setStartPointValue(OdGePoint3d(-50, 0, 0));
  other->setEndPointValue(OdGePoint3d(-50, 10, 0));
  append(db->idOfModelSpaceBlock(), other.get());

  OdDbObjectPtr record =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId().openObject();
  // A picture frames what is drawn; the reference's own extents stay its whole block's.
  OdGeExtents3d whole;
  ASSERT_EQ(ref->geometricExtents(whole), eOk);
  EXPECT_TRUE(whole.maxPoint().isEqualTo(OdGePoint3d(20, 100, 0))) << c.name;
  OdDbPictureMemo memo(db.get());
  OdGeExtents3d extents;
  ASSERT_TRUE(odDbViewportRecordViewPE()->viewportObjectExtents(record.get(), extents, 0));
  EXPECT_TRUE(extents.minPoint().isEqualTo(c.min)) << c.name;
  EXPECT_TRUE(extents.maxPoint().isEqualTo(c.max)) << c.name;
}

// The block's line lands on (20,0)-(-80,100); the boundary (60,70)-(80,90) in the block lands on
// (-70,60)-(-50,80) in the world.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clips, ClippedReferenceZoomTest,
    ::testing::Values(
        ClipCase{"block space", {60, 70}, {80, 90}, false, false, true, 0, false, {-70, 0, 0}, {-50, 80, 0}},
        ClipCase{"world space", {60, 70}, {80, 90}, true, false, true, 0, false, {-70, 0, 0}, {-50, 80, 0}},
        ClipCase{"inverted", {60, 70}, {80, 90}, false, true, true, 0, false, {-80, 0, 0}, {20, 100, 0}},
        ClipCase{"disabled", {60, 70}, {80, 90}, false, false, false, 0, false, {-80, 0, 0}, {20, 100, 0}},
        ClipCase{"beside the block", {200, 0}, {210, 10}, false, false, true, 0, false, {-50, 0, 0}, {-50, 10, 0}},
        // A drawn frame shows wherever the block lies.
        ClipCase{"framed beside the block", {200, 0}, {210, 10}, false, false, true, 2, false, {-50, 0, 0}, {20, 210, 0}},
        ClipCase{"nested", {60, 70}, {80, 90}, false, false, true, 0, true, {-70, 0, 0}, {-50, 80, 0}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });
// clang-format on

}  // namespace
