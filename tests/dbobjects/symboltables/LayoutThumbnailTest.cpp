// A layout's preview picture: the bitmap and PNG forms turned into one another through the
// raster services, and the bitmap that older files keep in an xrecord of the layout brought
// back into the layout's thumbnail.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdThumbnailRecord.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/kernel/OdRxModule.h"

namespace {

const OdStaticModuleEntry kThumbnailModules[] = {
    ODRX_STATIC_MODULE_ENTRY("RxRasterServices", ExRasterModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

void putLe(std::vector<OdUInt8>& out, OdUInt32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(OdUInt8(value >> (8 * i)));
}

// A bitmap as a layout keeps it: the 40-byte header, the palette, the rows bottom-up.
std::vector<OdUInt8> dibOf(OdInt32 width, OdInt32 height, OdUInt16 bits, OdUInt32 coloursUsed,
                           const std::vector<OdUInt8>& palette, const std::vector<OdUInt8>& rows) {
  std::vector<OdUInt8> dib;
  putLe(dib, 40, 4), putLe(dib, OdUInt32(width), 4), putLe(dib, OdUInt32(height), 4);
  putLe(dib, 1, 2), putLe(dib, bits, 2), putLe(dib, 0, 4), putLe(dib, OdUInt32(rows.size()), 4);
  putLe(dib, 0, 4), putLe(dib, 0, 4), putLe(dib, coloursUsed, 4), putLe(dib, 0, 4);
  dib.insert(dib.end(), palette.begin(), palette.end());
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

// 2 x 2, 24 bits: bottom row blue, green; top row red, white (rows padded to 8 bytes).
std::vector<OdUInt8> fourColourRows() {
  return {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
}

class LayoutThumbnailTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    odrxInitStaticModuleMap(kThumbnailModules);
  }
  void TearDown() override {
    odrxUnloadModule(u"RxRasterServices");
    TablesDbTest::TearDown();
  }
  // The PNG's pixels as 0xAARRGGBB, top row first.
  static std::vector<OdUInt32> pixelsOfPng(const std::vector<OdUInt8>& png) {
    OdStaticRxObject<ExRasterModule> services;
    OdGiRasterImagePtr image = services.loadRasterImageFromMemory(png.data(), png.size(), 1000);
    OdGiArgbPixels pixels;
    if (image.isNull() || !odGiReadArgbPixels(*image, {}, 1000, pixels)) return {};
    return pixels.pixels;
  }
};

TEST_F(LayoutThumbnailTest, BitmapsBecomePngsWithTheirColours) {
  std::vector<OdUInt8> greyPalette(1024, 0);
  greyPalette[4] = 0, greyPalette[5] = 0x80, greyPalette[6] = 0;  // entry 1: dark green
  greyPalette[8] = 0x40, greyPalette[9] = 0x40, greyPalette[10] = 0x40;
  const struct {
    const char* what;
    std::vector<OdUInt8> dib;
    std::vector<OdUInt32> expected;
  } cases[] = {
      {"24 bits",
       dibOf(2, 2, 24, 0, {}, fourColourRows()),
       {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
      // Colours used says 3, but an 8-bit bitmap is read with all 256 entries: the rows come
      // after the full palette.
      {"8 bits, full palette whatever the count",
       dibOf(3, 1, 8, 3, greyPalette, {1, 2, 0, 0}),
       {0xFF008000, 0xFF404040, 0xFF000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdThumbnailRecord record;
    record.dib = c.dib;
    ASSERT_TRUE(record.convertDibToPng());
    EXPECT_TRUE(record.dib.empty());
    ASSERT_GE(record.png.size(), 8u);
    EXPECT_EQ(std::string(record.png.begin() + 1, record.png.begin() + 4), "PNG");
    EXPECT_EQ(pixelsOfPng(record.png), c.expected);
  }
}

TEST_F(LayoutThumbnailTest, PngBecomesABitmapAndBackAgain) {
  OdThumbnailRecord record;
  record.dib = dibOf(2, 2, 24, 0, {}, fourColourRows());
  ASSERT_TRUE(record.convertDibToPng());
  ASSERT_TRUE(record.convertPngToDib());
  EXPECT_TRUE(record.png.empty());
  // The header as a layout keeps it, then the same rows.
  EXPECT_EQ(record.dib, dibOf(2, 2, 24, 0, {}, fourColourRows()));
  ASSERT_TRUE(record.convertDibToPng());
  EXPECT_TRUE(record.dib.empty());
  EXPECT_FALSE(record.png.empty());
}

TEST_F(LayoutThumbnailTest, WhatIsNoPictureLeavesTheSourceAndAnEmptyTarget) {
  const std::vector<OdUInt8> someBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const struct {
    const char* what;
    std::vector<OdUInt8> dib;
  } bitmaps[] = {
      {"nothing", {}},
      {"a header cut short", std::vector<OdUInt8>(10, 0)},
      {"a size above the thumbnail's budget", dibOf(5000, 5000, 24, 0, {}, fourColourRows())},
      {"a negative width", dibOf(-2, 2, 24, 0, {}, fourColourRows())},
  };
  for (const auto& c : bitmaps) {
    SCOPED_TRACE(c.what);
    OdThumbnailRecord record;
    record.dib = c.dib;
    record.png = someBytes;
    EXPECT_FALSE(record.convertDibToPng());
    EXPECT_EQ(record.dib, c.dib);
    EXPECT_EQ(record.png, c.dib.empty() ? someBytes : std::vector<OdUInt8>());
  }
  OdThumbnailRecord record;
  record.png = someBytes;
  record.dib = someBytes;
  EXPECT_FALSE(record.convertPngToDib());
  EXPECT_EQ(record.png, someBytes);
  EXPECT_TRUE(record.dib.empty());
}

// Files up to AC1024 keep the bitmap in group 310 chunks of an xrecord of the layout.
class LayoutThumbnailXrecordTest : public LayoutThumbnailTest {
 protected:
  // The paper layout of `db`, given an xrecord holding `bitmap` in chunks of 50 bytes.
  static OdDbLayoutPtr layoutWithXrecordOf(OdDbDatabase* db, const std::vector<OdUInt8>& bitmap) {
    OdDbBlockTableRecordPtr paper(db->idOfPaperSpaceBlock().openObject());
    OdDbLayoutPtr layout(paper->getLayoutId().openObject(OdDb::kForWrite));
    EXPECT_FALSE(layout.isNull());
    if (layout.isNull()) return layout;
    layout->createExtensionDictionary();
    OdResBufPtr chain = OdResBuf::newRb(280, OdInt64(1));
    OdResBuf* last = chain.get();
    for (std::size_t at = 0; at < bitmap.size(); at += 50) {
      OdResBufPtr chunk = OdResBuf::newRb(310);
      chunk->setBinaryChunk({bitmap.begin() + std::ptrdiff_t(at),
                             bitmap.begin() + std::ptrdiff_t(std::min(bitmap.size(), at + 50))});
      last = last->setNext(chunk.get());
    }
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xrecord->setFromRbChain(chain.get());
    OdDbDictionaryPtr(layout->xdictionaryId().openObject(OdDb::kForWrite))
        ->setAt(u"ADSK_XREC_LAYOUTTHUMBNAIL", xrecord.get());
    return layout;
  }
  static void readAs(int version, OdDbLayout* layout) {
    OdDbLayoutImpl::getImpl(layout)->convertAfterLoad(layout, 0, version);
  }
};

// The bitmap becomes the thumbnail (as PNG), and the xrecord goes in every version, with the
// extension dictionary it leaves empty.
TEST_F(LayoutThumbnailXrecordTest, TheLayoutTakesItsBitmapFromTheOlderFilesXrecord) {
  for (const int version : {27, 29, 31}) {
    SCOPED_TRACE(version);
    OdDbDatabasePtr db = newDatabase();
    OdDbLayoutPtr layout = layoutWithXrecordOf(db.get(), dibOf(2, 2, 24, 0, {}, fourColourRows()));
    ASSERT_FALSE(layout.isNull());
    const OdDbObjectId xdictId = layout->xdictionaryId();
    OdDbDictionaryPtr xdict(xdictId.openObject());
    const OdDbObjectId xrecordId = xdict->getAt(u"ADSK_XREC_LAYOUTTHUMBNAIL");
    xdict.release();

    readAs(version, layout.get());
    if (version <= 29) {
      EXPECT_TRUE(layout->thumbnail().dib.empty());
      EXPECT_EQ(pixelsOfPng(layout->thumbnail().png),
                (std::vector<OdUInt32>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
    } else {
      EXPECT_TRUE(layout->thumbnail().empty());
    }
    EXPECT_TRUE(xrecordId.isErased());
    EXPECT_TRUE(xdictId.isErased());
  }
}

// The read leaves the bitmap to be made a PNG when the thumbnail is first asked for: a
// bitmap that is no picture is then returned as read, and a thumbnail set after the read is
// returned as set, not converted.
TEST_F(LayoutThumbnailXrecordTest, WhatTheReadLeftToConvertNeverOverridesTheThumbnail) {
  {
    const std::vector<OdUInt8> noPicture(30, 7);
    OdDbDatabasePtr db = newDatabase();
    OdDbLayoutPtr layout = layoutWithXrecordOf(db.get(), noPicture);
    ASSERT_FALSE(layout.isNull());
    readAs(27, layout.get());
    EXPECT_EQ(layout->thumbnail().dib, noPicture);
    EXPECT_TRUE(layout->thumbnail().png.empty());
  }
  const std::vector<OdUInt8> bitmap = dibOf(2, 2, 24, 0, {}, fourColourRows());
  OdDbDatabasePtr db = newDatabase();
  OdDbLayoutPtr layout = layoutWithXrecordOf(db.get(), bitmap);
  ASSERT_FALSE(layout.isNull());
  readAs(27, layout.get());
  OdThumbnailRecord given;
  given.dib = bitmap;
  layout->setThumbnail(given);
  EXPECT_EQ(layout->thumbnail().dib, bitmap);
  EXPECT_TRUE(layout->thumbnail().png.empty());
}

}  // namespace
