// A live section moved in a drawing drawn through a graphics cache redraws only the solids it
// cut and the solids it cuts now: the others keep their recordings, and the picture is the one
// a fresh cache draws. The same for the section a host sets on the model itself.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/sections/OdGiSectionGeometryManagerImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/app/CachedRecordingDrawing.h"
#include "tests/support/Corpus.h"

namespace {

// Counts the recordings the cache model makes, to tell which solids were drawn again.
class CachedDrawing : public kxtest::CachedRecordingDrawing {
 public:
  explicit CachedDrawing(OdDbDatabase* db, bool blocksCache = false, int threads = 0)
      : CachedRecordingDrawing(db, blocksCache, threads) {
    if (OdGsBaseModel* cache = model()) cache->setCountRecordings(true);
  }
};

OdGsEntityNode* nodeOf(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject();
  return object.isNull() ? nullptr : dynamic_cast<OdGsEntityNode*>(object->attachedGsNode());
}

class LiveSectionCacheCorpusTest : public kxtest::CacheCorpusFixture {
 protected:
  // LiveSection1 with box solids (2 units a side) added to model space: one where its section
  // line runs, one `kMove` units off on the side the section keeps (which the moved section
  // runs through; an insert of a block holding the box), and one far beside it on that side.
  struct Drawing {
    OdDbDatabasePtr db;
    OdDbObjectId section;
    OdDbObjectId under, reached, beside;
    OdGeVector3d keptSide;  // unit normal of the line, towards the side kept whole
    OdGePoint3d middle;     // of the section line
  };
  static constexpr double kMove = 3.0;

  Drawing liveSection1WithBoxes() {
    Drawing d;
    d.db = converter().openDrawing(kxtest::corpusDrawing("2018/LiveSection1.dxf").string());
    if (d.db.isNull()) return d;
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(d.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step())
      if (OdDbSection::cast(it->objectId().openObject().get()).get()) d.section = it->objectId();
    OdDbSectionPtr section = OdDbSection::cast(d.section.openObject().get());
    if (section.isNull()) return d;
    std::vector<OdGePoint3d> line;
    section->getVertices(line);
    d.middle = line.front() + (line.back() - line.front()) / 2.0;
    OdGeVector3d across = section->verticalDirection().crossProduct(line.back() - line.front());
    across.normalize();
    // The side of the line a box lies on whole as the section tells it (-1: kept whole).
    const auto sideOf = [&](const OdGePoint3d& centre) {
      OdGeExtents3d box(centre - OdGeVector3d(1, 1, 1), centre + OdGeVector3d(1, 1, 1));
      return odGiSectionGeometryManager()->sideOfSectionPlanes(section.get(), box);
    };
    d.keptSide = sideOf(d.middle + across * 10.0) == -1 ? across : -across;
    const auto newBox = [](const OdGePoint3d& centre) {
      OdDb3dSolidPtr box = OdDb3dSolid::createObject();
      EXPECT_EQ(eOk, box->createBox(2, 2, 2));
      EXPECT_EQ(eOk, box->transformBy(OdGeMatrix3d::translation(centre.asVector())));
      return box;
    };
    d.under = model->appendOdDbEntity(newBox(d.middle).get());
    OdDbBlockTablePtr blocks =
        OdDbBlockTablePtr(d.db->idOfBlockTable().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"BOX"));
    const OdDbObjectId blockId = blocks->addRecord(block.get());
    block->appendOdDbEntity(newBox(OdGePoint3d::kOrigin).get());
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    d.reached = model->appendOdDbEntity(insert.get());
    insert->setBlockTableRecord(blockId);
    insert->setPosition(d.middle + d.keptSide * kMove);
    d.beside = model->appendOdDbEntity(newBox(d.middle + d.keptSide * 12.0).get());
    EXPECT_EQ(0, sideOf(d.middle));
    EXPECT_EQ(-1, sideOf(d.middle + d.keptSide * kMove));
    return d;
  }
};

// With the blocks cache on, the insert of the box is a block reference node whose contents are
// kept apart from its own drawing.
TEST_F(LiveSectionCacheCorpusTest, MovingTheSectionRedrawsOnlyTheSolidsItCutAndCuts) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const bool blocksCache : {false, true}) {
    SCOPED_TRACE(blocksCache ? "blocks cache on" : "blocks cache off");
    Drawing d = liveSection1WithBoxes();
    ASSERT_FALSE(d.db.isNull()) << converter().failureReason();
    ASSERT_FALSE(d.section.isNull());
    auto cached = std::make_unique<CachedDrawing>(d.db.get(), blocksCache);
    std::string error;
    const std::vector<std::string> before = cached->update(error);
    ASSERT_EQ(error, "");
    const int vp = cached->viewportId();
    ASSERT_GE(vp, 0);
    OdGsEntityNode* under = nodeOf(d.under);
    OdGsEntityNode* reached = nodeOf(d.reached);
    OdGsEntityNode* beside = nodeOf(d.beside);
    OdGsEntityNode* sectionNode = nodeOf(d.section);
    ASSERT_TRUE(under && reached && beside && sectionNode);
    ASSERT_EQ(reached->isReferenceNode(), blocksCache);
    // The other entities of model space: the drawing's own and the box beside.
    std::vector<OdGsEntityNode*> others;
    OdDbObjectPtr space = d.db->idOfModelSpaceBlock().openObject();
    auto* list = dynamic_cast<OdGsContainerNode*>(space->attachedGsNode());
    ASSERT_NE(list, nullptr);
    for (OdGsEntityNode* node = list->firstEntity(); node; node = node->nextEntity())
      if (node != under && node != reached && node != sectionNode) others.push_back(node);
    ASSERT_GE(others.size(), 4u);
    EXPECT_TRUE(under->flags() & OdGsEntityNode::kEntitySectioned);
    EXPECT_TRUE(reached->flags() & OdGsEntityNode::kEntitySectionable);
    EXPECT_FALSE(reached->flags() & OdGsEntityNode::kEntitySectioned);
    EXPECT_FALSE(beside->flags() & OdGsEntityNode::kEntitySectioned);
    std::vector<int> counts;
    for (const OdGsEntityNode* node : others) {
      EXPECT_TRUE(node->hasMetafile(vp));
      counts.push_back(node->recordCount());
    }

    {
      OdDbSectionPtr section = OdDbSection::cast(d.section.openObject(OdDb::kForWrite).get());
      ASSERT_EQ(eOk, section->transformBy(OdGeMatrix3d::translation(d.keptSide * kMove)));
    }
    // The section's own node, the box it cut and the box it cuts now must be drawn again.
    EXPECT_FALSE(sectionNode->hasMetafile(vp));
    EXPECT_FALSE(under->hasMetafile(vp));
    if (!blocksCache) {
      EXPECT_FALSE(reached->hasMetafile(vp));
    }
    for (const OdGsEntityNode* node : others) EXPECT_TRUE(node->hasMetafile(vp));

    const std::vector<std::string> after = cached->update(error);
    ASSERT_EQ(error, "");
    EXPECT_NE(after, before) << "the boxes are cut elsewhere";
    for (std::size_t i = 0; i < others.size(); ++i) EXPECT_EQ(others[i]->recordCount(), counts[i]);
    EXPECT_EQ(under->recordCount(), 2);
    EXPECT_EQ(reached->recordCount(), 2);

    // The drawing's model is shared by the devices that show it: the fresh cache comes once
    // the first is gone.
    cached.reset();
    CachedDrawing fresh(d.db.get(), blocksCache);
    const std::vector<std::string> drawnAfresh = fresh.update(error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(nodeOf(d.under)->recordCount(), 1) << "a fresh model";
    ASSERT_EQ(after.size(), drawnAfresh.size());
    for (std::size_t i = 0; i < after.size(); ++i)
      ASSERT_EQ(after[i], drawnAfresh[i]) << "line " << i;
  }
}

TEST_F(LiveSectionCacheCorpusTest, TheModelsOwnSectionStandsInFrontOfTheDrawingsAndGoesAgain) {
  KX_SKIP_WITHOUT_CORPUS();
  Drawing d = liveSection1WithBoxes();
  ASSERT_FALSE(d.db.isNull()) << converter().failureReason();
  ASSERT_FALSE(d.section.isNull());
  // The model's section runs where the drawing's would after the move, keeping the same side.
  std::vector<OdGePoint3d> line;
  OdGeVector3d vertical;
  {
    OdDbSectionPtr section = OdDbSection::cast(d.section.openObject().get());
    section->getVertices(line);
    vertical = section->verticalDirection();
  }
  for (OdGePoint3d& p : line) p += d.keptSide * kMove;
  const auto keptSideOf = [&](const std::vector<OdGePoint3d>& points, const OdGePoint3d& centre) {
    const OdGiDrawablePtr made =
        odGiSectionGeometryManager()->makeLiveSectionObject(d.db.get(), points, vertical);
    const OdGeExtents3d box(centre - OdGeVector3d(1, 1, 1), centre + OdGeVector3d(1, 1, 1));
    return odGiSectionGeometryManager()->sideOfSectionPlanes(made.get(), box);
  };
  if (keptSideOf(line, d.middle + d.keptSide * 12.0) != -1) std::reverse(line.begin(), line.end());
  ASSERT_EQ(-1, keptSideOf(line, d.middle + d.keptSide * 12.0));

  auto cached = std::make_unique<CachedDrawing>(d.db.get());
  OdGsBaseModel* model = cached->model();
  ASSERT_NE(model, nullptr);
  std::string error;
  const std::vector<std::string> drawingsOwn = cached->update(error);
  ASSERT_EQ(error, "");
  const int vp = cached->viewportId();
  OdGsEntityNode* under = nodeOf(d.under);
  OdGsEntityNode* reached = nodeOf(d.reached);
  OdGsEntityNode* beside = nodeOf(d.beside);
  ASSERT_TRUE(under && reached && beside);
  std::vector<OdGsEntityNode*> others;
  model->forEachEntityNode([&](OdGsEntityNode& node) {
    if (&node != under && &node != reached && node.hasMetafile(vp)) others.push_back(&node);
  });

  // Set while off, the section cuts nothing yet; turned on, it takes the drawing's place.
  ASSERT_TRUE(model->setSectioning(line, vertical));
  EXPECT_TRUE(under->hasMetafile(vp) && reached->hasMetafile(vp));
  model->enableSectioning(true);
  EXPECT_FALSE(under->hasMetafile(vp));
  EXPECT_FALSE(reached->hasMetafile(vp));
  for (const OdGsEntityNode* node : others) EXPECT_TRUE(node->hasMetafile(vp));
  const std::vector<std::string> modelsOwn = cached->update(error);
  ASSERT_EQ(error, "");
  EXPECT_NE(modelsOwn, drawingsOwn);
  EXPECT_TRUE(reached->flags() & OdGsEntityNode::kEntitySectioned);

  // Off again, the drawing's section cuts as it did.
  model->enableSectioning(false);
  EXPECT_FALSE(under->hasMetafile(vp));
  EXPECT_FALSE(reached->hasMetafile(vp));
  for (const OdGsEntityNode* node : others) EXPECT_TRUE(node->hasMetafile(vp));
  EXPECT_EQ(cached->update(error), drawingsOwn);

  model->enableSectioning(true);
  ASSERT_EQ(cached->update(error), modelsOwn);
  cached.reset();
  CachedDrawing fresh(d.db.get());
  ASSERT_TRUE(fresh.model()->setSectioning(line, vertical));
  fresh.model()->enableSectioning(true);
  const std::vector<std::string> drawnAfresh = fresh.update(error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(nodeOf(d.under)->recordCount(), 1) << "a fresh model";
  ASSERT_EQ(modelsOwn.size(), drawnAfresh.size());
  for (std::size_t i = 0; i < modelsOwn.size(); ++i)
    ASSERT_EQ(modelsOwn[i], drawnAfresh[i]) << "line " << i;
}

// The threads of a parallel regeneration share the model's sections and cuts: they cut as one
// thread does, and a moved section is cut again on them.
TEST_F(LiveSectionCacheCorpusTest, ThreadsOfAParallelRegenerationCutAsOneThreadDoes) {
  KX_SKIP_WITHOUT_CORPUS();
  Drawing d = liveSection1WithBoxes();
  ASSERT_FALSE(d.db.isNull()) << converter().failureReason();
  ASSERT_FALSE(d.section.isNull());
  std::string error;
  std::vector<std::string> oneThread;
  {
    CachedDrawing single(d.db.get(), false, 1);
    oneThread = single.update(error);
    ASSERT_EQ(error, "");
  }
  usePool(true);
  auto parallel = std::make_unique<CachedDrawing>(d.db.get(), false, 4);
  EXPECT_EQ(parallel->update(error), oneThread);
  ASSERT_EQ(error, "");
  EXPECT_GT(parallel->lentPasses(), 0) << "the pool's threads regenerated";
  {
    OdDbSectionPtr section = OdDbSection::cast(d.section.openObject(OdDb::kForWrite).get());
    ASSERT_EQ(eOk, section->transformBy(OdGeMatrix3d::translation(d.keptSide * kMove)));
  }
  const std::vector<std::string> moved = parallel->update(error);
  ASSERT_EQ(error, "");
  EXPECT_NE(moved, oneThread);
  parallel.reset();
  usePool(false);
  CachedDrawing fresh(d.db.get(), false, 1);
  EXPECT_EQ(fresh.update(error), moved);
}

}  // namespace
