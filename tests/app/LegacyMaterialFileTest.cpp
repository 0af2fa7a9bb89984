// A legacy material read from a drawing file (its holder made by another program, with three of
// the attributes and a record cut short), saved back and converted.
#include <gtest/gtest.h>
#include <filesystem>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/core/database/OdDbCommandContext.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/io/OdDbIoModule.h"
#include "db/symboltables/OdDbDictionary.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "app/StaticModules.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "platform/kernel/OdEdCommandStack.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

class LegacyMaterialFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    // The loader keeps every table it was given for the process: a table of the test's own
    // naming the drawing module would stand in for the program's in later tests. The program's
    // table brings the render module; the drawing module is made by entry, or by the table a
    // program set-up gave before.
    odrxInitStaticModuleMap(kestrixStaticModules);
    ASSERT_FALSE(
        OdRxDynamicLinker::loadModuleWithEntry(kOdDbModuleName, &odDbCreateDatabaseModule).isNull());
    ASSERT_FALSE(odrxLoadModule(kOdAveModuleName, false).isNull());
  }
  void TearDown() override {
    odrxUnloadModule(kOdAveModuleName);
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
};

std::vector<OdString> attributeTexts(const OdDbObjectId& holderId) {
  std::vector<OdString> texts;
  for (const OdDbObjectId& id : odAveOpenAs<OdDbBlockReference>(holderId)->attributeIds())
    texts.push_back(odAveOpenAs<OdDbAttribute>(id)->fetchTextString());
  return texts;
}

TEST_F(LegacyMaterialFileTest, AMaterialOfAFileSavesIntoItsHolderAndConverts) {
  OdDbDatabasePtr db = m_host.newDatabase(false);
  const std::string path =
      (std::filesystem::path(KX_TEST_DATA_DIR) / "legacy_material_holder.dxf").string();
  db->readFromStream(odrxSystemServices()->createFile(OdString::fromUtf8(path.c_str())).get());
  OdDbObjectIdArray holders;
  odAveCollectMaterialHolders(db.get(), holders);
  ASSERT_EQ(holders.size(), 1u);
  const OdAveMaterialPtr brick = odAveReadMaterial(holders[0]);
  ASSERT_FALSE(brick.isNull());
  EXPECT_EQ(brick->name(), OdString(u"Brick"));
  EXPECT_EQ(brick->description(), OdString(u"red"));

  // The whole record replaces the short one; of the attributes, the two the material names.
  brick->impl().diffuseColor = {1.0, 0.0, 0.0};
  ASSERT_EQ(brick->saveToDrawing(nullptr), eOk);
  EXPECT_EQ(brick->holderId(), holders[0]);
  EXPECT_EQ(attributeTexts(holders[0]),
            (std::vector<OdString>{u"Brick", u"1.0000,0.0000,0.0000", u"1"}));
  EXPECT_EQ(odAveReadMaterial(holders[0])->diffuseColor(), 0x0000FFu);

  // The conversion moves the line over to the new material and saves the link into the holder.
  OdStaticRxObject<OdDbCommandContext> context(db.get());
  ASSERT_EQ(odedRegCmds().executeCommand(u"CONVERTOLDMATERIALS", &context), eOk);
  const auto materials =
      odAveOpenAs<OdDbDictionary>(db->idOfMaterialDictionary(false), OdDb::kForRead);
  const OdDbObjectId made = materials->getAt(u"Brick");
  ASSERT_FALSE(made.isNull());
  const OdDbObjectId lineId = db->getOdDbObjectId(0x45);
  EXPECT_EQ(odAveOpenAs<OdDbEntity>(lineId)->materialId(), made);
  EXPECT_EQ(odAveReadMaterial(holders[0])->impl().linkedMaterialHandle,
            OdDbHandle(made.handle()).ascii());
  EXPECT_EQ(attributeTexts(holders[0])[0], OdString(u"Brick"));
}

}  // namespace
