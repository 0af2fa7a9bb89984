// A real drawing's graphics cache written into a cache file and read into a new device: the
// material nodes come back with the texture maps their materials handed over.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

class MaterialCacheFileDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<OdGsMetafileViewVectorizer>::createObject().get());
  }
};

// One material node as the cache holds it: its material's handle and its maps' file names.
struct MaterialCacheFileEntry {
  OdUInt64 handle = 0;
  std::vector<std::string> mapFiles;
  bool operator==(const MaterialCacheFileEntry&) const = default;
};

std::vector<MaterialCacheFileEntry> materialCacheFileEntries(OdGsBaseModel& model) {
  std::vector<MaterialCacheFileEntry> entries;
  for (OdGsMaterialNode* node = model.materialCache().firstNode(); node;
       node = node->nextMaterial()) {
    MaterialCacheFileEntry entry;
    entry.handle = OdDbObjectId(node->persistentId()).handle();
    const OdGiMaterialTraitsMaps& maps = node->materialMaps();
    for (const OdGiMaterialMapRecord* map :
         {&maps.diffuse, &maps.specular, &maps.reflection, &maps.opacity, &maps.bump,
          &maps.refraction, &maps.normal})
      entry.mapFiles.push_back(map->fileName.toUtf8());
    entries.push_back(std::move(entry));
  }
  // The cache lists what it made most recently first and what a load read last first.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.handle < b.handle; });
  return entries;
}

class MaterialCacheFileCorpusTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    kxtest::ConverterFixture::SetUp();
    m_module = OdRxDynamicLinker::loadModule(u"WinGDIIMG", true);  // the graphics classes
    ASSERT_FALSE(m_module.isNull());
  }
  void TearDown() override {
    m_module.release();
    kxtest::ConverterFixture::TearDown();
  }

  // A device showing the drawing's active layout through a graphics cache model.
  struct Shown {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    OdSmartPtr<MaterialCacheFileDevice> device;
    OdGsLayoutHelperPtr helper;
    Shown(OdDbDatabase* db) {
      context.bindDatabase(db, false);
      context.setFlag0x02(true);
      device = OdRxObjectImpl<MaterialCacheFileDevice>::createObject();
      device->setUserGiContext(&context);
      helper = odSetupLayoutViews(device.get(), &context);
      OdGsDCRect rect;
      rect.right = 400;
      rect.bottom = 300;
      if (!helper.isNull()) helper->onSize(rect);
    }
    ~Shown() {
      helper.release();
      device.release();
      context.bindDatabase(nullptr, false);
    }
    OdGsBaseModel* model() const { return dynamic_cast<OdGsBaseModel*>(helper->gsModel()); }
  };
  OdRxModulePtr m_module;
};

TEST_F(MaterialCacheFileCorpusTest, MaterialNodesKeepTheirMapFileNames) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing("2004/material.dwg").string());
  ASSERT_FALSE(db.isNull()) << converter().failureReason();
  // No entity of this system hands its material to the traits, and the drawing's layers take
  // its global material, so a conversion's cache makes no node of the tiled material the
  // drawing defines (with a diffuse and a bump map): the view makes it current as a vectorizer
  // does for traits that name it.
  OdDbObjectPtr dictionaryObject = db->idOfMaterialDictionary(false).openReferencedOrThrow();
  auto* dictionary = dynamic_cast<OdDbDictionary*>(dictionaryObject.get());
  ASSERT_NE(dictionary, nullptr);
  const OdDbObjectId tiledId = dictionary->getAt(u"1.5in Square - Brown");
  ASSERT_FALSE(tiledId.isNull());
  dictionaryObject.release();

  std::vector<OdUInt8> bytes;
  std::vector<MaterialCacheFileEntry> saved;
  {
    Shown shown(db.get());
    ASSERT_FALSE(shown.helper.isNull());
    shown.helper->update();
    ASSERT_EQ(shown.device->lastUpdateError(), "");
    auto& view = static_cast<OdGsMetafileViewVectorizer&>(*shown.device->viewAt(0));
    ASSERT_NE(shown.model()->materialCache().setCurrentMaterial(view, tiledId.stub(), false),
              nullptr);
    saved = materialCacheFileEntries(*shown.model());
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, db.get());
    ASSERT_FALSE(filer.isNull());
    // This system's vectorizers keep no geometry or renderer data for a file.
    filer->setWriteSectionEnabled(OdGsFiler::kMetafileContentsSection, false);
    filer->setWriteSectionEnabled(OdGsFiler::kMaterialDataSection, false);
    ASSERT_TRUE(shown.device->saveDeviceState(*filer));
    filer.release();
    bytes.resize(static_cast<std::size_t>(stream->length()));
    stream->rewind();
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  }
  const auto tiled = std::find_if(saved.begin(), saved.end(), [](const auto& entry) {
    return entry.mapFiles[0].ends_with("Finishes.Flooring.Tile.Square.Brown.png");
  });
  ASSERT_NE(tiled, saved.end()) << "the solid's material has a node with its diffuse map";
  EXPECT_TRUE(tiled->mapFiles[4].ends_with("Finishes.Flooring.Tile.Square.Brown.bump.png"));

  Shown restored(db.get());
  ASSERT_FALSE(restored.helper.isNull());
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream->rewind();
  OdGsFilerPtr filer = odgsCreateFiler(stream.get(), false, db.get());
  ASSERT_FALSE(filer.isNull());
  ASSERT_TRUE(restored.device->loadDeviceState(*filer));
  EXPECT_EQ(materialCacheFileEntries(*restored.model()), saved);
}

}  // namespace
