// What a block reference does in the load's compose step (registration with its block, never
// twice), the end marker that refuses to be erased on its own, and a block with nested references
// drawn through a recording geometry.
#include <algorithm>
#include <cmath>
#include <utility>
#include "tests/support/RecordingGeometry.h"
#include "BlockRefTestSupport.h"
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {
OdDbObjectIdArray referencesOf(const OdDbObjectId& blockId) {
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject().get());
  OdDbObjectIdArray ids;
  record->getBlockReferenceIds(ids);
  return ids;
}

// Draws nested drawables for real, noting the model transform at which each arrives.
class TransformNotingDrawer : public KxNestedDrawer {
 public:
  explicit TransformNotingDrawer(KxRecordingWorldDraw& draw) : m_draw(draw) {}
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    arrivals.emplace_back(drawable, m_draw.geometry().modelToWorldMatrix());
    m_draw.drawNestedDrawable(drawable);
  }
  std::vector<std::pair<const OdGiDrawable*, OdGeMatrix3d>> arrivals;

 private:
  KxRecordingWorldDraw& m_draw;
};
}  // namespace

TEST_F(BlockRefTest, BlkComposeAfterLoadKeepsAReferenceTheFileAlreadyListed) {
  // A DWG record of version 22 or above brings its reference list; the reference read after it
  // must not add itself a second time.
  const OdDbObjectId block = addBlock("LISTED");
  OdDbBlockReferencePtr ref = addReference(block);
  ref->refImpl()->m_registered = false;
  ASSERT_EQ(referencesOf(block).size(), 1u);
  odDbComposeForLoad(ref.get(), 0, 29, nullptr);
  EXPECT_EQ(referencesOf(block).size(), 1u);
  EXPECT_TRUE(ref->refImpl()->m_registered);

  // One the record does not list yet is added.
  {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    OdDbBlockTableRecord::removeReferenceId(record.get(), ref->selfId());
  }
  ref->refImpl()->m_registered = false;
  odDbComposeForLoad(ref.get(), 1, 23, nullptr);
  const OdDbObjectIdArray ids = referencesOf(block);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], ref->selfId());
}

TEST_F(BlockRefTest, BlkSequenceEndIsErasedOnlyWithItsOwner) {
  const OdDbObjectId block = addBlock("ATT");
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbSequenceEndPtr seqEnd = OdDbSequenceEnd::createObject();
  const OdDbObjectId seqEndId = m_db->addObjectWithOwner(seqEnd.get(), ref->selfId());
  ref->refImpl()->m_attributes.setSeqEndId(seqEndId);

  EXPECT_EQ(seqEnd->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(seqEndId.isErased());

  EXPECT_EQ(ref->setErasedState(true), eOk);
  EXPECT_EQ(seqEnd->setErasedState(true), eOk);
  EXPECT_TRUE(seqEndId.isErased());
}

TEST_F(BlockRefTest, BlkNestedReferencesDrawWithBalancedTransforms) {
  // INNER (a line from the origin to (1, 0, 0)) sits in OUTER at (10, 0, 0) scaled 2; OUTER is
  // inserted in model space at (0, 100, 0) turned a quarter.
  const OdDbObjectId inner = addBlock("INNER");
  const OdDbObjectId innerLine = addLine(inner, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId outer = addBlock("OUTER");
  addLine(outer, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  {
    OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
    nested->setPosition(OdGePoint3d(10, 0, 0));
    nested->setScaleFactors(OdGeScale3d(2, 2, 2));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(outer.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(nested.get());
    nested->setBlockTableRecord(inner);
  }
  OdDbBlockReferencePtr top = addReference(outer);
  top->setPosition(OdGePoint3d(0, 100, 0));
  top->setRotation(M_PI / 2);
  top.release();

  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  TransformNotingDrawer drawer(draw);
  draw.geometry().setNestedDrawer(&drawer);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject().get());
  space->drawInWorld(&draw);

  // Every push is popped, and never more pops than pushes on the way.
  int depth = 0, deepest = 0;
  for (const std::string& name : log.names()) {
    if (name == "beginModelTransform" || name == "beginModelTransformByNormal") deepest = std::max(deepest, ++depth);
    if (name == "endModelTransform") {
      ASSERT_GE(--depth, 0);
    }
  }
  EXPECT_EQ(depth, 0);
  EXPECT_GE(deepest, 2);
  EXPECT_TRUE(draw.geometry().modelToWorldMatrix().isIdentity());

  // The inner line arrives under both insertions: its end (1, 0, 0) becomes (12, 0, 0) in OUTER,
  // then (0, 112, 0) in the world.
  OdDbObjectPtr line = innerLine.openObject();
  const OdGeMatrix3d* atInnerLine = nullptr;
  for (const auto& [drawable, xform] : drawer.arrivals)
    if (drawable == line.get()) atInnerLine = &xform;
  ASSERT_NE(atInnerLine, nullptr);
  OdGePoint3d end(1, 0, 0);
  EXPECT_TRUE(end.transformBy(*atInnerLine).isEqualTo(OdGePoint3d(0, 112, 0), OdGeTol(1e-9)));
}
