// The legacy render module on drawings made here: lights and scenes read from their holders,
// the module's loader for the model-space views, and the command that converts the lights.
#include <gtest/gtest.h>
#include "LegacyRenderTestEnvironment.h"
#include <string>
#include <vector>
#include "db/core/database/OdDbCommandContext.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/objects/OdAveModule.h"
#include "db/objects/render/OdDbLight.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "legacyrender/OdAveLight.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveScene.h"
#include "platform/kernel/OdEdCommandStack.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// One extended-data item: a group code and its value.
struct Item {
  int code;
  OdResBufPtr item;
  OdResBufPtr make() const { return item->copyItem(); }
};
Item text(int code, const OdString& value) { return {code, OdResBuf::newRb(code, value)}; }
Item integer(int code, OdInt64 value) { return {code, OdResBuf::newRb(code, value)}; }
Item real(int code, double value) { return {code, OdResBuf::newRb(code, value)}; }
Item point(int code, const OdGePoint3d& value) { return {code, OdResBuf::newRb(code, value)}; }

// A light's items after its application name; `sunMonth` and the cut (items kept) vary.
std::vector<Item> lightItems(const OdString& name, int mapSize, int sunMonth = 9,
                             std::size_t kept = 100) {
  std::vector<Item> items = {text(1002, u"{"),        integer(1070, 1),
                             text(1000, name),        point(1011, OdGePoint3d(1, 2, 3)),
                             real(1041, 5.5),         point(1010, OdGePoint3d(0.5, 1.0, 0.0)),
                             text(1002, u"{"),        integer(1070, 0x81),
                             integer(1070, mapSize),  real(1040, 0.5),
                             real(1040, 0.1),         real(1040, 2.0),
                             text(1002, u"}"),        text(1002, u"{"),
                             integer(1070, sunMonth), integer(1070, 12),
                             integer(1070, 10),       integer(1070, 30),
                             real(1040, 50.0),        real(1040, 8.0),
                             text(1002, u"}"),        text(1002, u"}")};
  if (kept < items.size()) items.resize(kept);
  return items;
}

class LegacyRenderTest : public LegacyRenderTestEnvironment {
 protected:
  void SetUp() override {
    LegacyRenderTestEnvironment::SetUp();
    if (HasFatalFailure()) return;
    db = newDatabase();
    for (const OdChar* app : {u"AVE_RENDER"}) db->addRegisteredApplication(app);
  }
  void TearDown() override {
    db.release();
    LegacyRenderTestEnvironment::TearDown();
  }
  OdDbObjectId block(const OdChar* name) {
    auto table = OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    const OdDbObjectId found = table->getAt(name);
    if (!found.isNull()) return found;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record.get());
  }
  // A reference of the named block at `at` in model space, with `items` under "AVE_RENDER"
  // (none when empty).
  OdDbObjectId holder(const OdChar* blockName, const OdGePoint3d& at,
                      const std::vector<Item>& items) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block(blockName));
    reference->setPosition(at);
    auto modelSpace =
        OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    const OdDbObjectId id = modelSpace->appendOdDbEntity(reference.get());
    if (!items.empty()) {
      OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"AVE_RENDER"));
      OdResBuf* last = head.get();
      for (const Item& item : items) last = last->setNext(item.make().get());
      reference->setXData(head.get());
    }
    return id;
  }
  std::vector<OdRxObjectPtr> lights() {
    std::vector<OdRxObjectPtr> found;
    odAveCollectLights(db.get(), found);
    return found;
  }

  OdDbDatabasePtr db;
};

const OdAveLight& lightAt(const std::vector<OdRxObjectPtr>& lights, std::size_t i) {
  return *dynamic_cast<const OdAveLight*>(lights.at(i).get());
}

TEST_F(LegacyRenderTest, LightsReadInTheirBlocksOrderWithTheirItems) {
  holder(u"sh_spot", OdGePoint3d(7, 0, 0), lightItems(u"Spot", -512));
  holder(u"overhead", OdGePoint3d(0, 0, 9), lightItems(u"Lamp", 512));
  // The data end after the name: the rest keeps its defaults.
  holder(u"direct", OdGePoint3d(), lightItems(u"Sun", 0, 9, 3));
  holder(u"direct", OdGePoint3d(), {});  // no data: no light
  const std::vector<OdRxObjectPtr> found = lights();
  ASSERT_EQ(found.size(), 3u);
  const OdAveLight& lamp = lightAt(found, 0);
  EXPECT_EQ(lamp.name(), OdString(u"Lamp"));
  EXPECT_EQ(lamp.kind(), 0);
  EXPECT_EQ(lamp.position(), OdGePoint3d(0, 0, 9));
  EXPECT_EQ(lamp.direction(), OdGePoint3d(1, 2, 3) - OdGePoint3d(0, 0, 9));
  EXPECT_EQ(lamp.packedColor(), 0x00FF7Fu);
  EXPECT_TRUE(lamp.castsShadows());
  EXPECT_EQ(lamp.attenuationKind(), 1);
  EXPECT_EQ(lamp.shadowMapSize(), 512);
  EXPECT_TRUE(lamp.shadowMapFlag());
  EXPECT_DOUBLE_EQ(lamp.hotspotHalfAngle(), 0.4);
  EXPECT_EQ(lamp.data().sunTime.hour, 10);
  const OdAveLight& sun = lightAt(found, 1);
  EXPECT_EQ(sun.kind(), 1);
  EXPECT_EQ(sun.intensity(), 22.01);
  EXPECT_EQ(sun.attenuationKind(), 1);  // the default flags
  EXPECT_FALSE(sun.castsShadows());
  const OdAveLight& spot = lightAt(found, 2);
  EXPECT_EQ(spot.kind(), 2);
  EXPECT_FALSE(spot.shadowMapFlag());
  EXPECT_EQ(spot.shadowMapSize(), 512);
}

TEST_F(LegacyRenderTest, ALightWhoseSunCannotBeIsLeftOutAndTheRestRead) {
  holder(u"overhead", OdGePoint3d(), lightItems(u"Bad", 256, 13));
  holder(u"overhead", OdGePoint3d(), lightItems(u"Good", 256));
  const std::vector<OdRxObjectPtr> found = lights();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(lightAt(found, 0).name(), OdString(u"Good"));
  // Read alone, the holder says why.
  OdDbObjectIdArray overhead, direct, spot;
  odAveCollectLightHolders(db.get(), overhead, direct, spot);
  EXPECT_THROW(odAveReadLight(overhead[0]), OdError);
}

TEST_F(LegacyRenderTest, TheLoaderGivesTheViewsAnIteratorOrNothing) {
  EXPECT_TRUE(odLoadLegacyLights(db.get()).isNull());  // no light blocks
  holder(u"overhead", OdGePoint3d(), lightItems(u"A", 256));
  holder(u"sh_spot", OdGePoint3d(), lightItems(u"B", 256));
  const OdRxArrayIteratorPtr first = odLoadLegacyLights(db.get());
  const OdRxArrayIteratorPtr second = odLoadLegacyLights(db.get());
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  int count = 0;
  for (; !first->done(); first->next()) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(first->next());
  EXPECT_TRUE(first->object().isNull());
  // The other list is its own; a rewound one starts again.
  EXPECT_FALSE(second->done());
  first->rewind();
  EXPECT_EQ(dynamic_cast<const OdAveLight*>(first->object().get())->name(), OdString(u"A"));
}

TEST_F(LegacyRenderTest, ScenesAreTheNamedReferencesOfTheSceneBlock) {
  auto viewTable = OdDbViewTable::cast(db->idOfViewTable().openObject(OdDb::kForWrite).get());
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setName(u"Front");
  const OdDbObjectId viewId = viewTable->add(view.get());
  viewTable.release();
  view.release();
  const OdDbObjectId listed = holder(u"overhead", OdGePoint3d(), {});
  const auto scene = [&](const OdString& name, const OdString& viewName, int listFlag) {
    std::vector<Item> items = {text(1002, u"{"),
                               integer(1070, 0),
                               text(1000, name),
                               text(1000, viewName),
                               text(1002, u"{"),
                               integer(1070, listFlag),
                               {1005, OdResBuf::newRb(1005, OdDbHandle(listed.handle()))},
                               text(1002, u"}")};
    return holder(u"AVE_RENDER", OdGePoint3d(), items);
  };
  scene(u"Pref", u"", 1);
  scene(u"Full Opt", u"", 1);
  scene(u"pref", u"", 1);  // letter case counts: a scene
  scene(u"Listed", u"Front", 0);
  scene(u"Unlisted", u"Nowhere", 1);
  std::vector<OdRxObjectPtr> scenes;
  odAveCollectScenes(db.get(), scenes);
  ASSERT_EQ(scenes.size(), 3u);
  const auto& lower = dynamic_cast<const OdAveScene*>(scenes[0].get())->data();
  const auto& listedScene = dynamic_cast<const OdAveScene*>(scenes[1].get())->data();
  const auto& unlisted = dynamic_cast<const OdAveScene*>(scenes[2].get())->data();
  EXPECT_EQ(lower.name, OdString(u"pref"));
  EXPECT_EQ(listedScene.viewId, viewId);
  ASSERT_EQ(listedScene.listedObjects.size(), 1u);
  EXPECT_EQ(listedScene.listedObjects[0], listed);
  EXPECT_TRUE(unlisted.viewId.isNull());
  EXPECT_TRUE(unlisted.listedObjects.empty());
}

TEST_F(LegacyRenderTest, ConvertingMakesLightEntitiesAndErasesTheHolders) {
  const OdDbObjectId spotHolder = holder(u"sh_spot", OdGePoint3d(7, 0, 0), lightItems(u"S", 100));
  holder(u"overhead", OdGePoint3d(0, 0, 9), lightItems(u"P", -512));
  holder(u"direct", OdGePoint3d(), lightItems(u"D", 512));
  OdStaticRxObject<OdDbCommandContext> context(db.get());
  ASSERT_EQ(odedRegCmds().executeCommand(u"CONVERTOLDLIGHTS", &context), eOk);
  EXPECT_TRUE(spotHolder.isErased());
  EXPECT_TRUE(lights().empty());
  std::vector<OdSmartPtr<OdDbLight>> made;
  auto modelSpace =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForRead).get());
  for (auto it = modelSpace->newIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDbLight> light = OdDbLight::cast(it->entity().get());
    if (!light.isNull()) made.push_back(light);
  }
  ASSERT_EQ(made.size(), 3u);
  // Made in the lights' order: point, distant, spot.
  EXPECT_EQ(made[0]->lightType(), OdDbLightImpl::kPoint);
  EXPECT_EQ(made[0]->shadowSettings().mapSize, 512);
  EXPECT_EQ(made[0]->shadowSettings().shadowKind, 0);
  EXPECT_EQ(made[1]->lightType(), OdDbLightImpl::kDistant);
  EXPECT_EQ(made[1]->shadowSettings().shadowKind, 1);
  EXPECT_EQ(made[2]->lightType(), OdDbLightImpl::kSpot);
  EXPECT_EQ(made[2]->shadowSettings().mapSize, 128);  // 100 is no map size
  EXPECT_NEAR(made[2]->hotspotAngle(), 0.8, 1e-12);
  EXPECT_NEAR(made[2]->falloffAngle(), 1.0, 1e-12);
  EXPECT_EQ(made[2]->lightColor().red(), 127);
  EXPECT_EQ(made[2]->lightColor().green(), 255);
  OdDbCommandContext* none = nullptr;
  EXPECT_THROW(odAveConvertOldLights(none), OdError);
}

}  // namespace
