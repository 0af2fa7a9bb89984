// A real drawing's graphics cache written into a cache file and read into a new device: the
// material nodes come back with the texture maps their materials handed over, and the entities
// with the recordings the picture device made of them, which the new device plays as they are.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxVariant.h"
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

// The bytes a device's state writes, with what the filer leaves out.
template <class Device>
std::vector<OdUInt8> cacheFileBytes(Device& device, OdDbDatabase* db, bool withRecordings) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, db);
  if (filer.isNull()) return {};
  filer->setWriteSectionEnabled(OdGsFiler::kMetafileContentsSection, withRecordings);
  // A renderer's material data: the picture devices have none.
  filer->setWriteSectionEnabled(OdGsFiler::kMaterialDataSection, false);
  if (!device.saveDeviceState(*filer)) return {};
  filer.release();
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(stream->length()));
  stream->rewind();
  stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// Loads `bytes` into the device; the reason when the load raised.
template <class Device>
std::string loadCacheFileBytes(Device& device, OdDbDatabase* db, const std::vector<OdUInt8>& bytes,
                               bool& loaded) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  stream->rewind();
  loaded = false;
  try {
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), false, db);
    if (filer.isNull()) return "no filer";
    loaded = device.loadDeviceState(*filer);
  } catch (const OdError& error) {
    return error.description().toUtf8();
  }
  return "";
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
  // A device of the picture module painting into its own bitmap, keeping each entity's
  // recording, showing the drawing's active layout zoomed to its extents.
  struct Painted {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    OdGsDevicePtr bitmap;
    OdGsBaseVectorizeDevice* device = nullptr;
    OdGsLayoutHelperPtr helper;
    Painted(CIMGOpenDwg& converter, OdDbDatabase* db) {
      context.bindDatabase(db, false);
      context.setFlag0x02(true);
      OdGsModulePtr module = OdGsModule::cast(OdRxDynamicLinker::loadModule(u"WinGDIIMG", true));
      if (module.isNull()) return;
      bitmap = module->createBitmapDevice();
      device = dynamic_cast<OdGsBaseVectorizeDevice*>(bitmap.get());
      OdRxDictionaryPtr properties(bitmap->properties());
      properties->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(24)));
      properties->putAt(u"KeepRecordings", OdRxVariantValue(true));
      helper = odSetupModelLayoutViews(bitmap.get(), &context);
      if (helper.isNull()) return;
      // The converter's colours, as a preview draws them.
      const auto& palette = odStandardPaletteFor(0);
      helper->setLogicalPalette(palette.data(), static_cast<int>(palette.size()));
      OdGsDCRect rect;
      rect.right = 400;
      rect.top = 300;
      helper->onSize(rect);
      converter.zoomToExtents(helper.get(), db);
    }
    ~Painted() {
      helper.release();
      bitmap.release();
      context.bindDatabase(nullptr, false);
    }
    OdGsBaseModel* model() const { return dynamic_cast<OdGsBaseModel*>(helper->gsModel()); }
    std::vector<OdUInt8> pixels() const {
      OdRxDictionaryPtr properties(bitmap->properties());
      OdRxVariantPtr value = OdRxVariantValue(properties->getAt(u"RasterImage"));
      OdGiRasterImagePtr image = OdGiRasterImage::cast(value->getRxObjectPtr().get());
      if (image.isNull()) return {};
      std::vector<OdUInt8> rows(std::size_t(image->rowByteSize()) * image->heightInPixels());
      image->copyRows(rows.data(), 0, image->heightInPixels());
      return rows;
    }
    // The recordings the entity nodes hold, of every viewport.
    int recordedEntities() const {
      int count = 0;
      model()->forEachEntityNode([&count](OdGsEntityNode& node) {
        for (int viewportId = 0; viewportId < 4; ++viewportId)
          count += node.hasMetafile(viewportId) ? 1 : 0;
      });
      return count;
    }
    int recordingsMade() const {
      int count = 0;
      model()->forEachEntityNode(
          [&](OdGsEntityNode& node) { count += model()->recordCountOf(node); });
      return count;
    }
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

// What the picture device recorded of material.dwg (a solid with a tiled material, faces
// filled in pixels) comes back from the cache file and is played as it was recorded: the new
// device draws the same pixels, recording only what the first device records at every update,
// and the material node keeps its maps.
TEST_F(MaterialCacheFileCorpusTest, RecordingsComeBackAndPlayToTheSamePicture) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing("2004/material.dwg").string());
  ASSERT_FALSE(db.isNull()) << converter().failureReason();
  const OdDbObjectId tiledId = [&] {
    OdDbObjectPtr object = db->idOfMaterialDictionary(false).openReferencedOrThrow();
    auto* dictionary = dynamic_cast<OdDbDictionary*>(object.get());
    return dictionary ? dictionary->getAt(u"1.5in Square - Brown") : OdDbObjectId();
  }();
  ASSERT_FALSE(tiledId.isNull());

  std::vector<OdUInt8> bytes, drawn;
  std::vector<MaterialCacheFileEntry> materials;
  int recorded = 0, recordedAgain = 0;
  {
    Painted painted(converter(), db.get());
    ASSERT_NE(painted.device, nullptr);
    ASSERT_FALSE(painted.helper.isNull());
    painted.helper->update();
    ASSERT_EQ(painted.device->lastUpdateError(), "");
    drawn = painted.pixels();
    recorded = painted.recordedEntities();
    ASSERT_GT(recorded, 0) << "the device keeps recordings";
    auto& view = dynamic_cast<OdGsBaseVectorizer&>(*painted.device->viewAt(0));
    ASSERT_NE(painted.model()->materialCache().setCurrentMaterial(view, tiledId.stub(), false),
              nullptr);
    materials = materialCacheFileEntries(*painted.model());
    bytes = cacheFileBytes(*painted.device, db.get(), true);
    ASSERT_FALSE(bytes.empty()) << "every record of the recordings is written";
    // What this device records again when it is drawn again: the sheet's list, which holds an
    // entity that does not draw, is regenerated at every update.
    painted.model()->setCountRecordings(true);
    painted.device->invalidate();
    painted.helper->update();
    recordedAgain = painted.recordingsMade();
    ASSERT_LT(recordedAgain, recorded);
  }
  ASSERT_TRUE(std::any_of(materials.begin(), materials.end(), [](const auto& entry) {
    return entry.mapFiles[0].ends_with("Finishes.Flooring.Tile.Square.Brown.png") &&
           entry.mapFiles[4].ends_with("Finishes.Flooring.Tile.Square.Brown.bump.png");
  })) << "the tiled material's node with its diffuse and bump maps";
  const std::size_t drawnPixels = static_cast<std::size_t>(
      std::count_if(drawn.begin(), drawn.end(), [](OdUInt8 b) { return b != 0; }));
  EXPECT_GT(drawnPixels, 1000u) << "the solid is drawn";

  Painted restored(converter(), db.get());
  ASSERT_FALSE(restored.helper.isNull());
  bool loaded = false;
  EXPECT_EQ(loadCacheFileBytes(*restored.device, db.get(), bytes, loaded), "");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(restored.recordedEntities(), recorded);
  EXPECT_EQ(materialCacheFileEntries(*restored.model()), materials);
  restored.model()->setCountRecordings(true);
  restored.helper->update();
  ASSERT_EQ(restored.device->lastUpdateError(), "");
  EXPECT_EQ(restored.recordingsMade(), recordedAgain)
      << "the read recordings are played, not made again";
  EXPECT_TRUE(restored.pixels() == drawn) << "the read recordings play to the same picture";
}

// Every corpus drawing's model space, drawn with recordings kept: a drawing whose recordings the
// file can hold (all but those with pictures) comes back into a new device that records
// nothing and draws the same pixels.
TEST_F(MaterialCacheFileCorpusTest, EveryDrawingsRecordingsComeBackAndPlayToTheSamePicture) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<std::filesystem::path> drawings;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kxtest::corpusDrawing(""))) {
    const std::string kind = entry.path().extension().string();
    if (kind == ".dwg" || kind == ".dxf") drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  int saved = 0;
  for (const std::filesystem::path& drawing : drawings) {
    SCOPED_TRACE(drawing.string());
    OdDbDatabasePtr db = converter().openDrawing(drawing.string());
    if (db.isNull()) continue;
    std::vector<OdUInt8> bytes, drawn;
    {
      Painted painted(converter(), db.get());
      ASSERT_FALSE(painted.helper.isNull());
      painted.helper->update();
      drawn = painted.pixels();
      bytes = cacheFileBytes(*painted.device, db.get(), true);
    }
    if (bytes.empty()) continue;  // a recording holds a picture
    ++saved;
    Painted restored(converter(), db.get());
    bool loaded = false;
    EXPECT_EQ(loadCacheFileBytes(*restored.device, db.get(), bytes, loaded), "");
    EXPECT_TRUE(loaded);
    restored.model()->setCountRecordings(true);
    restored.helper->update();
    EXPECT_EQ(restored.recordingsMade(), 0);
    EXPECT_TRUE(restored.pixels() == drawn);
  }
  EXPECT_GT(saved, 0);
  std::printf("%d of %zu drawings saved with their recordings\n", saved, drawings.size());
}

}  // namespace
