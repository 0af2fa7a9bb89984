// Real drawings drawn through a view that keeps recordings show exactly the same with the blocks
// cache on as with it off: inserts whose contents, cells and attributes are kept apart, in
// lists of their own, play the same primitives in the same order as inserts recorded whole. And
// regenerated on the threads of a pool, they show what one thread shows.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "gi/selection/OdGiSelectProc.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiShape.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsNode.h"
#include "gs/cache/OdGsSpatialQuery.h"
#include "tests/app/CachedRecordingDrawing.h"
#include "tests/support/Corpus.h"

namespace {

// Every path a selection reports, as the ids from the drawable found up to the root.
class BlocksCachePathCollector : public OdGiSelectionReactor {
 public:
  std::set<std::vector<OdDbStub*>> paths;
  OdUInt32 selected(const OdGiDrawableDesc& path, const OdGiViewport*) override {
    std::vector<OdDbStub*> ids;
    for (const OdGiDrawableDesc* each = &path; each; each = each->parent())
      ids.push_back(each->persistentId());
    if (ids.front()) paths.insert(std::move(ids));
    return 0;
  }
};

// The entities of the model a spatial query finds, each as the drawing's entity it belongs to
// (an entity of an insert's block as the insert), and the world box of what was found.
class BlocksCacheQueryCollector : public OdGsSpQueryVisitor {
 public:
  std::set<OdDbStub*> found;
  OdGeExtents3d box;
  void visit(OdGsEntityNode& node, bool,
             const std::vector<const OdGsBlockReferenceNode*>& inserts) override {
    const OdGsEntityNode* entity = inserts.empty() ? &node : inserts.front();
    found.insert(entity->persistentId());
    OdGeExtents3d extents;
    if (entity->extents(extents)) box.addExt(extents);
  }
};

class BlocksCacheCorpusTest : public kxtest::CacheCorpusFixture {
 protected:
  struct Drawn {
    std::vector<std::string> lines;
    std::size_t entityNodes = 0;  // more when inserts keep their contents as nodes of their own
    std::string error;
    int lentPasses = 0;  // passes drawn by vectorizers lent to the threads of a pool
    int handedOver = 0;  // entities of inserts' contents recorded by another thread
  };
  // The drawing's active layout drawn twice (an update, then one with nothing changed). With
  // `threads`, through a composite device asking for parallel regeneration, whose views allow
  // that many threads (of the test pool, when it is on).
  Drawn draw(OdDbDatabase* db, bool blocksCache, int threads = 0,
             const std::function<void(OdGsBaseVectorizeDevice&)>& afterwards = {}) {
    Drawn drawn;
    kxtest::CachedRecordingDrawing drawing(db, blocksCache, threads);
    if (!drawing.hasViews()) return drawn;
    for (int pass = 0; pass < 2; ++pass) {
      std::string error;
      for (std::string& line : drawing.update(error)) drawn.lines.push_back(std::move(line));
      drawn.error += error;
      drawing.device().invalidate();
    }
    if (afterwards) afterwards(drawing.device());
    if (OdGsBaseModel* model = drawing.model())
      drawn.entityNodes = model->nodeCount(OdGsNode::kEntityNode);
    drawn.lentPasses = drawing.lentPasses();
    drawn.handedOver = drawing.handedOver();
    return drawn;
  }
};

TEST_F(BlocksCacheCorpusTest, InsertsCachedApartShowAsInsertsCachedWhole) {
  KX_SKIP_WITHOUT_CORPUS();
  // Dynamic blocks inserted many times, an old drawing of nested inserts, attributes, and the
  // blocks of dimensions and leaders.
  for (const char* name : {"2018/Dynblocks.dwg", "r11/ACEB10.dwg", "2013/gh109_1.dxf",
                           "r12/Leader.dxf", "2000/TS1.dxf"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing(name).string());
    ASSERT_FALSE(db.isNull()) << converter().failureReason();
    const Drawn whole = draw(db.get(), false);
    const Drawn apart = draw(db.get(), true);
    EXPECT_EQ(apart.error, whole.error);
    EXPECT_GT(apart.entityNodes, whole.entityNodes) << "inserts were cached apart";
    EXPECT_GT(whole.lines.size(), 0u);
    ASSERT_EQ(apart.lines.size(), whole.lines.size());
    for (std::size_t i = 0; i < whole.lines.size(); ++i)
      ASSERT_EQ(apart.lines[i], whole.lines[i]) << "line " << i;
  }
}

TEST_F(BlocksCacheCorpusTest, InsertsRegeneratedInParallelShowAsOnOneThread) {
  KX_SKIP_WITHOUT_CORPUS();
  // Dynblocks' inserts nest blocks whose entities take the insert's colour and layer (by block):
  // a thread that takes up an insert's contents draws them under the insert's ByBlock traits.
  // The second update of each drawing shows the recordings the first made.
  for (const char* name : {"2018/Dynblocks.dwg", "r11/ACEB10.dwg", "2013/gh109_1.dxf",
                           "r12/Leader.dxf", "2000/TS1.dxf"}) {
    OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing(name).string());
    ASSERT_FALSE(db.isNull()) << converter().failureReason();
    for (bool blocksCache : {true, false}) {
      SCOPED_TRACE(std::string(name) + (blocksCache ? ", blocks cache on" : ", blocks cache off"));
      const Drawn single = draw(db.get(), blocksCache, 1);
      usePool(true);
      const Drawn parallel = draw(db.get(), blocksCache, 4);
      usePool(false);
      EXPECT_EQ(parallel.error, single.error);
      EXPECT_EQ(single.lentPasses, 0);
      EXPECT_GT(parallel.lentPasses, 0) << "the pool's threads regenerated";
      // Inserts hand the entities of their blocks to the pass: other threads record them,
      // inside the insert's drawing.
      if (!blocksCache) {
        EXPECT_EQ(parallel.handedOver, 0);
      } else if (std::string(name) == "2018/Dynblocks.dwg") {
        EXPECT_GT(parallel.handedOver, 0) << "inserts handed their contents to the pass";
      }
      EXPECT_EQ(parallel.entityNodes, single.entityNodes);
      EXPECT_GT(single.lines.size(), 0u);
      ASSERT_EQ(parallel.lines.size(), single.lines.size());
      for (std::size_t i = 0; i < single.lines.size(); ++i)
        ASSERT_EQ(parallel.lines[i], single.lines[i]) << "line " << i;
    }
  }
}

TEST_F(BlocksCacheCorpusTest, ViewQueriesFindWhatTheyFindWithInsertsCachedWhole) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db =
      converter().openDrawing(kxtest::corpusDrawing("2018/Dynblocks.dwg").string());
  ASSERT_FALSE(db.isNull()) << converter().failureReason();
  // Everything, then what the view zoomed to the drawing's extents shows, each asked of the
  // model the view drew: an insert cached apart is found through its contents and attributes.
  struct Found {
    std::vector<std::set<OdDbStub*>> perShape;
    int entitiesOfInserts = 0;  // found inside an insert's contents or attributes
  };
  const auto query = [&](bool blocksCache) {
    Found result;
    draw(db.get(), blocksCache, 0, [&result](OdGsBaseVectorizeDevice& device) {
      auto& view = static_cast<OdGsViewImpl&>(*device.viewAt(0));
      auto* model = dynamic_cast<OdGsBaseModel*>(view.rootDrawables().front().model.get());
      ASSERT_NE(model, nullptr);
      struct CountingCollector : BlocksCacheQueryCollector {
        int* inserts;
        void visit(OdGsEntityNode& node, bool inside,
                   const std::vector<const OdGsBlockReferenceNode*>& path) override {
          if (!path.empty()) ++*inserts;
          BlocksCacheQueryCollector::visit(node, inside, path);
        }
      };
      CountingCollector everything;
      everything.inserts = &result.entitiesOfInserts;
      const OdSi::Extent3d all(
          OdGeExtents3d(OdGePoint3d(-1e9, -1e9, -1e9), OdGePoint3d(1e9, 1e9, 1e9)));
      model->spatialQuery(view, all, everything);
      result.perShape.push_back(everything.found);
      if (!everything.box.isValidExtents()) return;
      // What the view shows of the drawing, as the view's display asks its lists.
      OdSi::ViewQueryShape builder;
      BlocksCacheQueryCollector inView;
      model->spatialQuery(view, builder.build(view, everything.box), inView);
      result.perShape.push_back(inView.found);
    });
    return result;
  };
  const Found whole = query(false);
  const Found apart = query(true);
  EXPECT_EQ(whole.entitiesOfInserts, 0);
  EXPECT_GT(apart.entitiesOfInserts, 0) << "the queries went into the inserts";
  ASSERT_EQ(apart.perShape.size(), whole.perShape.size());
  ASSERT_GT(whole.perShape.front().size(), 1u);
  for (std::size_t i = 0; i < whole.perShape.size(); ++i)
    EXPECT_EQ(apart.perShape[i], whole.perShape[i]) << "shape " << i;
}

TEST_F(BlocksCacheCorpusTest, SelectionByPixelsFindsWhatSelectionByPointsFinds) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db =
      converter().openDrawing(kxtest::corpusDrawing("2018/Dynblocks.dwg").string());
  ASSERT_FALSE(db.isNull()) << converter().failureReason();
  for (bool blocksCache : {false, true}) {
    SCOPED_TRACE(blocksCache ? "blocks cache on" : "blocks cache off");
    std::size_t found = 0;
    draw(db.get(), blocksCache, 0, [&found](OdGsBaseVectorizeDevice& device) {
      auto& view = static_cast<OdGsBaseVectorizeView&>(*device.viewAt(0));
      // Pick points, and crossing and inside windows, in a grid over the 400 by 300 picture.
      for (long x = 0; x < 400; x += 50) {
        for (long y = 0; y < 300; y += 50) {
          SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
          struct Case {
            std::vector<OdGsDCPoint> pixels;
            int mode;
          } cases[] = {
              {{{x + 25, y + 25}}, OdGiSelectProc::kCrossing},
              {{{x, y}, {x + 50, y + 50}}, OdGiSelectProc::kCrossing},
              {{{x, y}, {x + 100, y + 100}}, OdGiSelectProc::kInside},
          };
          for (const Case& c : cases) {
            std::vector<OdGePoint2d> points;
            for (const OdGsDCPoint& p : c.pixels)
              points.emplace_back(static_cast<double>(p.x), static_cast<double>(p.y));
            BlocksCachePathCollector byPoints;
            view.select(points.data(), static_cast<int>(points.size()), &byPoints, c.mode);
            BlocksCachePathCollector byPixels;
            view.selectByIntPoints(c.pixels.data(), static_cast<int>(c.pixels.size()), &byPixels,
                                   c.mode);
            EXPECT_EQ(byPixels.paths, byPoints.paths) << "mode " << c.mode;
            EXPECT_EQ(view.flags() & OdGsViewImpl::kIntPointSelection, 0u);
            found += byPoints.paths.size();
          }
        }
      }
    });
    EXPECT_GT(found, 0u) << "the windows found entities";
  }
}

}  // namespace
