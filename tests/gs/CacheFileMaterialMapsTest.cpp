// A material's texture maps in the graphics cache file: each kind of texture comes back as a new
// texture of its class with its values, and an embedded picture that does not hold is refused.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "CacheFileTestSupport.h"
#include "GsVectorizerEnvironment.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "gs/cache/filer/OdGsTraitsRecords.h"
#include "platform/kernel/OdError.h"

namespace {

// Saves a material's maps through a writing filer into memory, reads them back through a second
// filer and compares the two. written() gives the bytes of the whole stream, and roundTrip() reads
// such bytes into new records. One test sends maps with five kinds of texture through roundTrip();
// the other takes the bytes of an embedded picture from written(), damages one copy at a time and
// expects the reader to throw. The filers work without a database.
class CacheFileMaterialMapsTest : public GsVectorizerEnvironment {
 protected:
  // The maps as a material traits record, read back from the file's bytes.
  OdGiMaterialTraitsMaps roundTrip(const OdGiMaterialTraitsMaps& maps) {
    const std::vector<OdUInt8> bytes = written(maps);
    // The pointer from streamOf() ends with this statement, so the filer has to keep the stream
    // alive by itself for the reads below.
    OdGsFilerPtr reader = odgsCreateFiler(streamOf(bytes).get(), false, nullptr);
    OdGiMaterialTraitsData data;
    OdGiMaterialTraitsMaps read;
    odgsReadMaterialTraits(*reader, data, read);
    // Bytes left over would mean that writer and reader disagree on the record's layout, which
    // equal values alone need not show.
    EXPECT_EQ(reader->bytesLeft(), 0u) << "the record is read to its end";
    return read;
  }
  std::vector<OdUInt8> written(const OdGiMaterialTraitsMaps& maps) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr writer = odgsCreateFiler(stream.get(), true, nullptr);
    odgsWriteMaterialTraits(*writer, OdGiMaterialTraitsData(), maps);
    writer.release();
    return streamBytes(*stream);
  }
};

OdGiMaterialColorRecord colorRecord(OdUInt8 red) {
  OdGiMaterialColorRecord color;
  color.source = 1;
  color.factor = 0.5;
  // The red byte goes into bits 16 to 23 above fixed low bytes 2 and 3: red 10 gives 0xC20A0203.
  // Callers pass a different red each time, so a first and second colour that change places no
  // longer compare equal.
  color.color.setColor(0xC2000000u | (OdUInt32(red) << 16) | 0x0203u);
  return color;
}

TEST_F(CacheFileMaterialMapsTest, EveryKindOfTextureComesBackWithItsValues) {
  OdGiMaterialTraitsMaps maps;
  maps.diffuse.fileName = u"tiles/brown.png";
  maps.diffuse.blendFactor = 0.75;
  maps.diffuse.projection = 2, maps.diffuse.uTiling = 3, maps.diffuse.vTiling = 4;
  maps.diffuse.autoTransform = 5;
  maps.diffuse.transform.setToTranslation(OdGeVector3d(1, 2, 3));
  OdSmartPtr<OdGiImageFileTexture> file = OdGiImageFileTexture::createObject();
  file->setSourceFileName(u"tiles/brown.png");
  maps.diffuse.texture = file;

  OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
  wood->setFirstColor(colorRecord(10)), wood->setSecondColor(colorRecord(20));
  wood->setParameter1(1.5), wood->setParameter2(2.5), wood->setParameter3(3.5);
  maps.specular.source = OdGiMaterialMapRecord::kProcedural;
  maps.specular.texture = wood;

  OdSmartPtr<OdGiMarbleTexture> marble = OdGiMarbleTexture::createObject();
  marble->setFirstColor(colorRecord(30)), marble->setSecondColor(colorRecord(40));
  marble->setParameter1(4.5), marble->setParameter2(5.5);
  maps.reflection.texture = marble;

  // A generic texture's definition: a table holding a nested table.
  OdGiVariantPtr definition = OdGiVariant::createObject(OdString(u"noise"));
  OdGiVariantPtr nested = OdGiVariant::createObject(2.25);
  OdGiVariantPtr table = OdGiVariant::createObject();
  table->setElem(u"kind", *definition);
  OdGiVariantPtr inner = OdGiVariant::createObject();
  inner->setElem(u"scale", *nested);
  inner->setElem(u"on", *OdGiVariant::createObject(true));
  // inner is filled before it goes into table, so its elements are there whether setElem() shares
  // or copies what it is given.
  table->setElem(u"settings", *inner);
  OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
  generic->setVariantData(table.get());
  maps.opacity.texture = generic;

  OdExGiRasterImagePtr image = OdExGiRasterImage::create(2, 1, 24);
  image->row(0)[0] = 3, image->row(0)[1] = 2, image->row(0)[2] = 1;
  image->row(0)[3] = 9, image->row(0)[4] = 8, image->row(0)[5] = 7;
  OdSmartPtr<OdGiRasterImageTexture> raster = OdGiRasterImageTexture::createObject();
  raster->setRasterImage(image.get());
  maps.bump.texture = raster;
  maps.bump.fileName = u"bump.png";

  maps.normal.fileName = u"normal.png";
  maps.normalMethod = 1;
  maps.normalStrength = 0.25;

  const OdGiMaterialTraitsMaps read = roundTrip(maps);
  EXPECT_EQ(read.diffuse.fileName, maps.diffuse.fileName);
  EXPECT_EQ(read.diffuse.blendFactor, 0.75);
  EXPECT_EQ(read.diffuse.projection, 2);
  EXPECT_EQ(read.diffuse.uTiling, 3);
  EXPECT_EQ(read.diffuse.vTiling, 4);
  EXPECT_EQ(read.diffuse.autoTransform, 5);
  EXPECT_EQ(read.diffuse.transform, maps.diffuse.transform);
  ASSERT_NE(read.diffuse.texture.get(), file.get()) << "a new texture, not the written one";
  EXPECT_TRUE(read.diffuse.texture->isEqualTo(file.get()));
  EXPECT_EQ(read.specular.source, OdGiMaterialMapRecord::kProcedural);
  EXPECT_TRUE(read.specular.texture->isEqualTo(wood.get()));
  EXPECT_TRUE(read.reflection.texture->isEqualTo(marble.get()));
  // ASSERT ends the test on a mismatch, since the static_cast below relies on the texture being a
  // generic one.
  ASSERT_TRUE(read.opacity.texture->isEqualTo(generic.get()));
  const auto* readGeneric = static_cast<const OdGiGenericTexture*>(read.opacity.texture.get());
  EXPECT_TRUE(readGeneric->variantData()->isEqualTo(*table));
  const auto* readRaster = dynamic_cast<const OdGiRasterImageTexture*>(read.bump.texture.get());
  ASSERT_NE(readRaster, nullptr);
  ASSERT_NE(readRaster->rasterImage(), nullptr);
  const OdGiRasterImage& picture = *readRaster->rasterImage();
  ASSERT_EQ(picture.widthInPixels(), 2u);
  ASSERT_EQ(picture.heightInPixels(), 1u);
  // Two 24-bit pixels take six bytes, and rounding the row up to a multiple of four makes eight;
  // the two spare bytes are left out of the comparison.
  OdUInt8 pixels[8] = {};
  picture.copyRows(pixels, 0);
  EXPECT_EQ(std::vector<OdUInt8>(pixels, pixels + 6), (std::vector<OdUInt8>{3, 2, 1, 9, 8, 7}));
  EXPECT_EQ(read.bump.fileName, u"bump.png");
  EXPECT_EQ(read.normal.fileName, u"normal.png");
  EXPECT_EQ(read.normalMethod, 1);
  EXPECT_EQ(read.normalStrength, 0.25);
  EXPECT_TRUE(read.refraction.texture.isNull()) << "no texture stays none";
}

TEST_F(CacheFileMaterialMapsTest, AnEmbeddedPictureThatDoesNotHoldIsRefused) {
  OdGiMaterialTraitsMaps maps;
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(4, 4, 24);
  OdSmartPtr<OdGiRasterImageTexture> raster = OdGiRasterImageTexture::createObject();
  raster->setRasterImage(image.get());
  maps.diffuse.texture = raster;
  const std::vector<OdUInt8> bytes = written(maps);
  // The picture follows the diffuse colour, the map's fixed part and the texture kind.
  const std::size_t at = [&] {
    // Looks for the bitmap's signature. Writing the bound as i + 1 also copes with an empty
    // vector, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
      if (bytes[i] == 'B' && bytes[i + 1] == 'M') return i;
    return bytes.size();
  }();
  // A search without a match gives size(), so the test ends here before a damage uses it as an
  // index.
  ASSERT_LT(at, bytes.size());
  // Offsets count from the signature. A BMP file keeps its size, low byte first, in bytes 2 to 5,
  // so 0x7F in byte 5 claims at least 0x7F000000 bytes, about 2 GB. The width is at byte 18,
  // behind the 14-byte file header and the info header's own size field.
  const std::vector<std::pair<const char*, std::function<void(std::vector<OdUInt8>&)>>> damages = {
      {"no BMP", [&](std::vector<OdUInt8>& b) { b[at] = 'X'; }},
      {"longer than the file", [&](std::vector<OdUInt8>& b) { b[at + 5] = 0x7F; }},
      {"a header that claims a huge picture",
       [&](std::vector<OdUInt8>& b) {
         // The width in the info header: more pixels than the bytes could hold.
         const OdUInt32 width = 0x7FFFFFF;
         // memcpy() is used because this position need not be aligned for a 32-bit write.
         std::memcpy(&b[at + 18], &width, 4);
       }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    // Each damage gets a fresh copy, so a refusal comes from that one change.
    std::vector<OdUInt8> damaged = bytes;
    damage(damaged);
    OdGsFilerPtr reader = odgsCreateFiler(streamOf(damaged).get(), false, nullptr);
    OdGiMaterialTraitsData data;
    OdGiMaterialTraitsMaps read;
    try {
      odgsReadMaterialTraits(*reader, data, read);
      ADD_FAILURE() << "read";
    } catch (const OdError& error) {
      // The text must name the cache file, so an OdError about something else does not pass as a
      // refusal. An exception of another type, such as std::bad_alloc, is not caught here and
      // fails the test.
      EXPECT_NE(error.description().toUtf8().find("graphics cache file"), std::string::npos)
          << error.description().toUtf8();
    }
  }
}

}  // namespace
