// The silhouette cache of modeler entities: records tied to viewports by position in a file and
// by id in the open drawing, renumbered before a save.
#include <gtest/gtest.h>
#include "db/entities/sections/wrSilhouetteCache.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "tests/dbobjects/symboltables/TablesTestSupport.h"

namespace {

struct Wire {
  OdCmEntityColor color;
};

// What the modeler entities' records hold of interest here.
struct Silhouette {
  OdGeMatrix3d wireTransform;
  OdInt64 viewportPosition = -1;
  OdDbObjectId viewportId;
  std::vector<Wire> wires;
  bool wiresChecked = false;
};

Silhouette atPosition(OdInt64 position) {
  Silhouette s;
  s.viewportPosition = position;
  return s;
}

Silhouette ofViewport(const OdDbObjectId& id) {
  Silhouette s;
  s.viewportId = id;
  return s;
}

using Cache = wrSilhouetteCache<Silhouette>;

class SilhouetteCacheTest : public PaperViewportsTest {
 protected:
  OdDbObjectId addViewportRecord(const OdString& name) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(name);
    return OdDbSymbolTablePtr(db->idOfViewportTable().openObject(OdDb::kForWrite))
        ->add(record.get());
  }
  // Layout1 made current, with its overall viewport and two more: the ids in layout order.
  std::vector<OdDbObjectId> paperViewports(bool secondOn) {
    odDbLayoutManager()->setCurrentLayout(db.get(), u"Layout1");
    std::vector<OdDbObjectId> ids;
    OdDbLayoutPtr layout(odDbPaperSpaceLayoutId(db.get()).openObject());
    ids.push_back(layout->overallViewportId());
    ids.push_back(addViewport(OdGePoint3d(2, 2, 0), 1, 1, secondOn));
    ids.push_back(addViewport(OdGePoint3d(5, 2, 0), 1, 1));
    layout->resetViewportLists();
    return ids;
  }
};

TEST_F(SilhouetteCacheTest, AClearedCacheFindsNothingAndIsNotRenumbered) {
  Cache cache;
  EXPECT_TRUE(cache.nothingCached());
  EXPECT_TRUE(cache.idsUnresolved());
  EXPECT_EQ(cache.findByViewportId(OdDbObjectId()), nullptr);
  EXPECT_EQ(cache.findByPosition(-1), nullptr);
  // Records read from a file are carried as they are while nothing was computed.
  cache.addRead(atPosition(7));
  cache.renumber(db.get());
  ASSERT_EQ(cache.records().size(), 1u);
  EXPECT_EQ(cache.records()[0].viewportPosition, 7);
  cache.add(atPosition(1));
  cache.clear();
  EXPECT_TRUE(cache.records().empty());
  EXPECT_TRUE(cache.nothingCached());
  cache.setWireColour(OdCmEntityColor(1, 2, 3));  // nothing to colour
  EXPECT_TRUE(cache.records().empty());
}

TEST_F(SilhouetteCacheTest, ModelSpaceRecordsFindTheirViewportRecordsByPosition) {
  const OdDbObjectId active =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  const OdDbObjectId second = addViewportRecord(u"Second");
  const OdDbObjectId third = addViewportRecord(u"Third");
  ASSERT_EQ(odDbSilhouetteViewportOrder(db.get()),
            (std::vector<OdDbObjectId>{active, second, third}));
  Cache cache;
  cache.addRead(atPosition(0));
  cache.addRead(atPosition(2));
  cache.resolveViewportIds(db.get());
  EXPECT_EQ(cache.records()[0].viewportId, active);
  EXPECT_EQ(cache.records()[1].viewportId, third);
  EXPECT_FALSE(cache.idsUnresolved());
  // Once only.
  cache.resetPositions();
  cache.addRead(atPosition(1));
  cache.resolveViewportIds(db.get());
  EXPECT_TRUE(cache.records()[2].viewportId.isNull());
  EXPECT_EQ(cache.findByViewportId(third), &cache.records()[1]);
}

TEST_F(SilhouetteCacheTest, RenumberingCountsDisplayedViewportsAndDropsTheOthers) {
  const std::vector<OdDbObjectId> ids = paperViewports(false);
  EXPECT_EQ(odDbSilhouetteViewportOrder(db.get()), (std::vector<OdDbObjectId>{ids[0], ids[2]}));
  Cache cache;
  cache.add(ofViewport(ids[2]));
  cache.add(ofViewport(ids[1]));  // switched off
  cache.add(ofViewport(OdDbObjectId()));
  cache.add(ofViewport(ids[0]));
  cache.renumber(db.get());
  ASSERT_EQ(cache.records().size(), 2u);
  EXPECT_EQ(cache.records()[0].viewportId, ids[2]);
  EXPECT_EQ(cache.records()[0].viewportPosition, 1);
  EXPECT_EQ(cache.records()[1].viewportId, ids[0]);
  EXPECT_EQ(cache.records()[1].viewportPosition, 0);
}

TEST_F(SilhouetteCacheTest, TransformsComposeAndColoursReachEveryWire) {
  Cache cache;
  Silhouette s = atPosition(0);
  s.wireTransform = OdGeMatrix3d::translation({1, 0, 0});
  s.wires.resize(3);
  cache.add(s);
  cache.add(atPosition(1));
  const OdGeMatrix3d m1 = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis);
  const OdGeMatrix3d m2 = OdGeMatrix3d::scaling(3.0);
  cache.applyTransform(m1);
  cache.applyTransform(m2);
  EXPECT_TRUE(cache.records()[0].wireTransform.isEqualTo(m2 * m1 * s.wireTransform));
  const OdCmEntityColor red(255, 0, 0);
  cache.setWireColour(red);
  for (const Silhouette& r : cache.records()) {
    EXPECT_TRUE(r.wiresChecked);
    for (const Wire& w : r.wires) EXPECT_EQ(w.color, red);
  }
}

}  // namespace
