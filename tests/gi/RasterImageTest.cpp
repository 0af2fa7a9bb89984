// Image descriptions, BGRA pixel blocks and the wrappers over them: row sizes, palettes, crops
// down to the bit, recolouring, source tags, and the conversion entry without a processor.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/TestRasterImage.h"

namespace {

// Checks raster images against values worked out by hand. The fixture starts the kernel and
// registers the drawable classes around a test, since the image classes depend on both. Two stub
// images, one of bits and one of bytes, stand in as sources whose contents are known exactly, so
// crops, recolouring and the reading into ARGB pixels can be compared number for number. The rest
// works on images from the library's own factories, often looking at how long the caller's memory
// must live and who holds it.
class RasterImage : public ::testing::Test {
 protected:
  // The kernel comes up before the classes are registered with it, and TearDown undoes the two
  // steps in reverse. The services object is a fixture member, so the pointer handed over here
  // stays valid until after TearDown.
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
  }
  void TearDown() override {
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// The cast is unchecked: pass only images that really are descriptions, such as those
// odGiMakeRasterImage returns. A wrapper or a BGRA image here would be undefined behaviour.
OdGiRasterImageDesc& desc(const OdGiRasterImagePtr& image) {
  return static_cast<OdGiRasterImageDesc&>(*image);
}

// A 1-bit image of `width` x `height` whose rows are the given bytes.
class BitRows : public OdStaticRxObject<OdGiRasterImage> {
 public:
  // A row must hold (width + 7) / 8 bytes, because the alignment is 1 and copyRows copies the
  // vector in full: 16 pixels need two bytes.
  BitRows(OdUInt32 width, std::vector<std::vector<OdUInt8>> rows)
      : m_width(width), m_rows(std::move(rows)) {}
  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return OdUInt32(m_rows.size()); }
  OdUInt32 bitsPerPixel() const override { return 1; }
  OdUInt32 paletteColorCount() const override { return 2; }
  // Index 0 gives the first colour and other indices the second. Red is in the low byte, so
  // 0x0000FF is red.
  OdUInt32 paletteColor(OdUInt32 i) const override { return i ? m_second : m_first; }
  OdUInt32 paletteByteSize() const override { return 8; }
  void copyPalette(OdUInt8*) const override {}
  void copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count) const override {
    // The row index is not checked here; the caller keeps first + count within heightInPixels().
    for (OdUInt32 i = 0; i < count; ++i)
      std::copy(m_rows[first + i].begin(), m_rows[first + i].end(), bytes + i * rowByteSize());
  }
  // With no rows to point at, whoever reads this image has to go through copyRows.
  const OdUInt8* rowData() const override { return nullptr; }
  OdGiPixelLayout pixelLayout() const override { return odGiBgraLayout(); }
  OdUInt32 rowAlignment() const override { return 1; }
  // Public so that a test can recolour the picture between two calls; black and white by default.
  OdUInt32 m_first = 0x000000, m_second = 0xFFFFFF;

 private:
  OdUInt32 m_width;
  std::vector<std::vector<OdUInt8>> m_rows;
};

TEST_F(RasterImage, RowSizes) {
  // The bits are rounded up to whole bytes and then to the alignment: 5 pixels of 24 bits are 15
  // bytes, which alignment 4 makes 16 and alignment 1 leaves at 15. A width or depth of 0 gives 0.
  struct Case {
    OdUInt32 width, bits, alignment, bytes;
  } cases[] = {{3, 1, 4, 4},   {0, 1, 4, 0},   {9, 1, 1, 2},
               {5, 24, 4, 16}, {5, 24, 1, 15}, {7, 0, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(odGiRowBytes(c.width, c.bits, c.alignment), c.bytes) << c.width << "@" << c.bits;
    // odScanLineBytes takes no alignment and agrees with rows padded to four bytes, so the cases
    // with alignment 1 are left out.
    if (c.alignment == 4) {
      EXPECT_EQ(odScanLineBytes(c.width, c.bits), c.bytes);
    }
  }
  // The true size is 4 * 0xFFFFFFFF bytes, which 32 bits cannot hold. The answer is 0 rather than
  // the truncated 0xFFFFFFFC, which would look like a usable size.
  EXPECT_EQ(odGiRowBytes(0xFFFFFFFFu, 32, 4), 0u) << "a row past 4 GB is not wrapped round";
}

TEST_F(RasterImage, DescriptionPalettesAreOwnedOnlyWhenMarked) {
  std::vector<OdUInt8> bytes(1024, 0);
  bytes[4] = 0x10, bytes[5] = 0x20, bytes[6] = 0x30, bytes[7] = 0x40;  // blue, green, red, alpha
  OdGiRasterImagePtr owned = odGiMakeRasterImage(10, 20, 2, 300.0, 300.0);
  desc(owned).setPixelLayout(odGiBgraLayout());
  // The lowest bit of the size is the mark: 1025 is 1024 with that bit set and asks for a private
  // copy, and paletteByteSize() gives 1024 again. The plain 1024 below borrows the bytes, so they
  // must outlive that image.
  desc(owned).assignPalette(1025, bytes.data());
  OdGiRasterImagePtr borrowed = odGiMakeRasterImage(10, 20, 0, 0, 0);
  desc(borrowed).setPixelLayout(odGiBgraLayout());
  desc(borrowed).assignPalette(1024, bytes.data());
  EXPECT_EQ(owned->paletteByteSize(), 1024u);
  EXPECT_EQ(borrowed->paletteByteSize(), 1024u);
  // 1024 bytes at 32 bits an entry make 256 colours.
  EXPECT_EQ(owned->paletteColorCount(), 256u);
  // Clears the blue byte of entry 1 after both images have taken the palette. The colour has alpha
  // on top, then blue, green and red, so the borrowed one turns from 0x40102030 into 0x40002030.
  bytes[4] = 0;
  EXPECT_EQ(owned->paletteColor(1), 0x40102030u) << "the owned copy keeps its bytes";
  EXPECT_EQ(borrowed->paletteColor(1), 0x40002030u) << "the borrowed palette is the caller's";
  EXPECT_EQ(owned->paletteColor(5000), 0u) << "an index past the palette reads nothing";

  double x = 0, y = 0;
  EXPECT_EQ(owned->nativeResolution(x, y), 2);
  EXPECT_EQ(x, 300.0);
  // An empty layout has a depth of 0, and both the colour count and the row size follow from that
  // depth; the palette bytes themselves were not removed.
  desc(owned).setPixelLayout({});
  EXPECT_EQ(owned->paletteColorCount(), 0u) << "a layout of 0 bits has no palette colours";
  EXPECT_EQ(owned->rowByteSize(), 0u);
  // A description has no pixels to give, so it throws instead of writing through the null pointer.
  EXPECT_THROW(owned->copyRows(nullptr, 0, 1), OdError);
  EXPECT_THROW(desc(owned).setRowAlignment(0), OdError);

  // A description of another image owns its copy of the palette.
  OdGiRasterImagePtr copy = odGiRasterImageDescFrom(*borrowed);
  bytes[6] = 0x77;
  EXPECT_EQ(copy->paletteByteSize(), 1024u);
  // The low byte is red, which is bytes[6] of the palette. The change to 0x77 reaches the borrowed
  // image, while the copy keeps 0x30.
  EXPECT_EQ(copy->paletteColor(1) & 0xFF, 0x30u);
  EXPECT_EQ(copy->widthInPixels(), 10u);
}

TEST_F(RasterImage, BgraPixelsAreReadInPlace) {
  const OdUInt32 pixels[6] = {1, 2, 3, 4, 5, 6};
  OdGiBgraImageData data;
  data.pixels = pixels, data.width = 3, data.height = 2;
  OdGiRasterImagePtr image = odGiMakeBgra32Image(&data, 1);
  EXPECT_EQ(image->rowByteSize(), 12u);
  // The image points straight at the caller's array, so that array must live as long as the image
  // does.
  EXPECT_EQ(image->rowData(), reinterpret_cast<const OdUInt8*>(pixels));
  OdUInt32 row[3] = {};
  // Row 1 begins at pixel 3, so the three values copied are 4, 5 and 6.
  image->copyRows(reinterpret_cast<OdUInt8*>(row), 1, 1);
  EXPECT_EQ(row[0], 4u);
  EXPECT_EQ(row[2], 6u);
  // First row 1 plus count 2 makes 3, one more than the height, and the request is refused as a
  // whole.
  EXPECT_THROW(image->copyRows(reinterpret_cast<OdUInt8*>(row), 1, 2), OdError)
      << "rows past the last";
  EXPECT_EQ(image->sourceKind(), 11);
  // This is the second argument given to odGiMakeBgra32Image above.
  EXPECT_EQ(image->alphaMode(), 1);
  EXPECT_EQ(image->isA(), OdGiRasterImageParam::desc());
}

TEST_F(RasterImage, CropClampsToTheImage) {
  OdGiRasterImagePtr image = odGiMakeRasterImage(50, 40, 0, 0, 0);
  // Returns x, y, width and height after clamping. The cast relies on a description's cropped()
  // handing back a crop wrapper.
  auto crop = [&](OdUInt32 x, OdUInt32 y, OdUInt32 w, OdUInt32 h) {
    OdGiRasterImagePtr c = image->cropped(x, y, w, h);
    const auto& wrapper = static_cast<const OdGiRasterImageCropWrapper&>(*c);
    return std::vector<OdUInt32>{wrapper.x(), wrapper.y(), c->widthInPixels(), c->heightInPixels()};
  };
  // What is left of the image past the corner limits the size: 50 - 5 = 45 wide and 40 - 5 = 35
  // high.
  EXPECT_EQ(crop(5, 5, 100, 100), (std::vector<OdUInt32>{5, 5, 45, 35}));
  // An x beyond the right edge is moved to the edge, 50, which leaves a width of 0; the height is
  // clamped separately and stays 10.
  EXPECT_EQ(crop(60, 0, 10, 10), (std::vector<OdUInt32>{50, 0, 0, 10}));
  EXPECT_EQ(crop(10, 10, 0xFFFFFFF0u, 5), (std::vector<OdUInt32>{10, 10, 40, 5}))
      << "x + width wraps";
  OdGiRasterImagePtr empty = image->cropped(60, 0, 10, 10);
  empty->copyRows(nullptr, 0, 1);  // nothing to copy, nothing touched
}

TEST_F(RasterImage, BitCropsShiftAcrossBytes) {
  BitRows bits(16, {{0xAB, 0xCD}, {0x0F, 0xF0}});
  OdGiRasterImagePtr crop = odGiCropRasterImage(&bits, 3, 1, 8, 1);
  // An assertion, because the copy below writes a full row into the single byte `out`.
  ASSERT_EQ(crop->rowByteSize(), 1u);
  OdUInt8 out = 0;
  crop->copyRows(&out, 0, 1);
  // Bits 3..10 of row 1: 0x0F << 3 keeps 0x78, and the top three bits of 0xF0 fill the low end.
  EXPECT_EQ(out, 0x7F);
  EXPECT_EQ(crop->rowData(), nullptr);

  // x = 8 falls on a byte boundary, so no bits move and the result is the second byte of both
  // rows.
  OdGiRasterImagePtr aligned = odGiCropRasterImage(&bits, 8, 0, 8, 2);
  OdUInt8 rows[2] = {};
  aligned->copyRows(rows, 0, 2);
  EXPECT_EQ(rows[0], 0xCD);
  EXPECT_EQ(rows[1], 0xF0);
  // The rows are counted within the crop: 1 + 2 is 3, and the crop has 2.
  EXPECT_THROW(aligned->copyRows(rows, 1, 2), OdError) << "rows past the crop";
}

TEST_F(RasterImage, BitonalSourceGivesTheBrighterEntryTheBackground) {
  BitRows bits(8, {{0}});
  bits.m_first = 0x0000FF;   // red: 30 * 255
  bits.m_second = 0x00FF00;  // green: 59 * 255, brighter
  auto* bitonal = new OdRxObjectImpl<OdGiBitonalRasterTransformer>();
  OdSmartPtr<OdGiBitonalRasterTransformer> held(bitonal, kOdRxObjAttach);
  // The weights make entry 1 brighter (15045 against 7650), so it takes the background 0x445566
  // and entry 0 the foreground 0x112233. The last argument makes the background entry the
  // transparent one.
  bitonal->setBitonalSource(&bits, 0x112233, 0x445566, true);
  EXPECT_EQ(bitonal->paletteColor(1), 0x445566u);
  EXPECT_EQ(bitonal->paletteColor(0), 0x112233u);
  EXPECT_EQ(bitonal->transparentIndex(), 1);
  OdUInt8 palette[8];
  bitonal->copyPalette(palette);
  // Entries take four bytes, so entry 1 starts at byte 4; blue is the high byte of 0x445566.
  EXPECT_EQ(palette[4], 0x44) << "entries are stored blue first";

  bits.m_first = bits.m_second;  // equally bright: entry 1 is the background
  bitonal->setBitonalSource(&bits, 0x000001, 0x000002, false);
  EXPECT_EQ(bitonal->paletteColor(1), 0x000002u);
  EXPECT_EQ(bitonal->transparentIndex(), 1) << "a clear flag leaves the index";

  OdGiRasterImagePtr noPalette = odGiMakeRasterImage(1, 1, 0, 0, 0);
  // The new image is stored before its palette is checked. After the throw the transformer
  // therefore wraps the refused image and no longer `bits`, which matters to code that catches the
  // error and goes on using it.
  EXPECT_THROW(bitonal->setBitonalSource(noPalette.get(), 0, 0, false), OdError);
  EXPECT_EQ(bitonal->wrappedImage(), noPalette.get()) << "the refused image stays held";
}

TEST_F(RasterImage, WithSourceTagsInPlaceOrWraps) {
  OdGiRasterImagePtr description = odGiMakeRasterImage(4, 4, 0, 0, 0);
  const OdString path(u"/tmp/a.png");
  // The description is changed in place and returned, so other holders of the same image see the
  // new kind and path too.
  OdGiRasterImagePtr same = description->withSource(3, &path);
  EXPECT_EQ(same.get(), description.get()) << "a description takes the tags itself";
  EXPECT_EQ(description->sourceKind(), 3);
  EXPECT_EQ(description->sourcePath(), path);

  const OdUInt32 pixel = 0;
  OdGiBgraImageData data;
  data.pixels = &pixel, data.width = data.height = 1;
  OdGiRasterImagePtr bgra = odGiMakeBgra32Image(&data, 0);
  EXPECT_EQ(bgra->withSource(11).get(), bgra.get()) << "the kind it has already";
  // A BGRA image does not take another kind itself: a wrapper carries the tag and the original
  // stays as it was.
  OdGiRasterImagePtr tagged = bgra->withSource(5);
  EXPECT_NE(tagged.get(), bgra.get());
  EXPECT_EQ(tagged->sourceKind(), 5);
  EXPECT_EQ(OdGiRasterImageParam::cast(tagged.get())->settableParams(), 3u);
  OdGiRasterImagePtr named = bgra->withSource(5, &path);
  EXPECT_EQ(named->sourcePath(), path);
  // Giving a path adds the bit 4 to the 3 of a wrapper that has only a kind.
  EXPECT_EQ(OdGiRasterImageParam::cast(named.get())->settableParams(), 7u);
  EXPECT_EQ(named->rowData(), reinterpret_cast<const OdUInt8*>(&pixel)) << "pixels are forwarded";

  // A clone of the wrapper has to bring its tags along, not just the image beneath them.
  OdGiRasterImagePtr clone = OdGiRasterImage::cast(named->clone().get());
  EXPECT_EQ(clone->sourcePath(), path);
  EXPECT_EQ(clone->sourceKind(), 5);
}

TEST_F(RasterImage, ConvertingWithoutAProcessorNamesTheMissingExtension) {
  OdGiRasterImagePtr image = odGiMakeRasterImage(2, 2, 0, 0, 0);
  try {
    // No processor is registered in this fixture, so the lookup of the extension on the image's
    // class fails. The error is caught by hand rather than with EXPECT_THROW because its text must
    // name both the extension and the class.
    odGiRasterProcessorConvert(image.get(), false, 50, 50, 0, 0, false, false, false, nullptr,
                               false);
    FAIL() << "converted without a processor";
  } catch (const OdError_NotThatKindOfClass& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("OdRasterConvertPE"), std::string::npos) << text;
    EXPECT_NE(text.find("OdGiRasterImageParam"), std::string::npos) << text;
  }
}

TEST_F(RasterImage, FormatSupportIsAListLookup) {
  // Supplies nothing but the list; isFormatSupported is the inherited method under test and
  // searches what supportedFormats returns.
  struct Services : OdStaticRxObject<OdRxRasterServices> {
    OdArray<OdUInt32> formats;
    void initApp() override {}
    void uninitApp() override {}
    OdArray<OdUInt32> supportedFormats() const override { return formats; }
  } services;
  // With an empty list even code 0 is unsupported.
  EXPECT_FALSE(services.isFormatSupported(0));
  services.formats = {2, 13, 17};
  EXPECT_TRUE(services.isFormatSupported(17));
  EXPECT_FALSE(services.isFormatSupported(3));
}

// A 24- or 32-bit image of the given rows and layout, its rows handed whole or one by one.
class ByteRows : public KxTestRasterImage {
 public:
  // The rows are joined into one block and found again by rowByteSize(), so they must have exactly
  // that length: 3 pixels of 24 bits are 9 bytes, without padding.
  ByteRows(OdUInt32 width, OdUInt32 depth, OdGiPixelLayout layout,
           const std::vector<std::vector<OdUInt8>>& rows, bool whole)
      : KxTestRasterImage(width, OdUInt32(rows.size()), depth), m_layout(layout), m_whole(whole) {
    for (const auto& row : rows) m_bytes.insert(m_bytes.end(), row.begin(), row.end());
  }
  void copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count) const override {
    std::copy_n(m_bytes.begin() + std::ptrdiff_t(first) * rowByteSize(),
                std::size_t(count) * rowByteSize(), bytes);
  }
  // Chooses the reader's route: a pointer to the whole block, or null, which sends it to copyRows.
  const OdUInt8* rowData() const override { return m_whole ? m_bytes.data() : nullptr; }
  OdGiPixelLayout pixelLayout() const override { return m_layout; }
  OdUInt32 rowAlignment() const override { return 1; }

 private:
  OdGiPixelLayout m_layout;
  std::vector<OdUInt8> m_bytes;
  bool m_whole;
};

// Pictures of blue, green and red bytes (and alpha) are read whole; the colours must be what the
// channel by channel reading makes of the same pixels in another order, with every adjustment.
TEST_F(RasterImage, BlueGreenRedPixelsReadAsTheirChannelsAre) {
  // Bytes in the order blue, green, red, alpha. The alphas are half, none and full, so that
  // reading with transparency has something to show.
  const OdUInt8 pixels[3][4] = {{0x10, 0x20, 0x30, 0x80}, {0xFF, 0x00, 0x7F, 0x00},
                                {0x01, 0xFE, 0x99, 0xFF}};
  OdGiPixelAdjustment bright;
  bright.brightness = 70.0, bright.contrast = 35.0, bright.fade = 20.0;
  OdGiPixelAdjustment seeThrough;
  seeThrough.transparent = true;
  for (const OdUInt32 depth : {24u, 32u}) {
    const OdUInt32 bytes = depth / 8;
    // Shifts and widths in pairs: blue lies in the lowest byte and red at bit 16. The alpha width
    // is 0 at 24 bits, where a pixel has no fourth byte.
    OdGiPixelLayout bgr{16, 8, 8, 8, 0, 8, 24, OdUInt8(depth == 32 ? 8 : 0), OdUInt8(depth)};
    OdGiPixelLayout rgb = bgr;
    rgb.redShift = 0, rgb.blueShift = 16;
    // Two rows of the three pixels, the second mirrored.
    std::vector<std::vector<OdUInt8>> asBgr(2), asRgb(2);
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < 3; ++i) {
        const OdUInt8* p = pixels[r == 0 ? i : 2 - i];
        // The same colour with red and blue exchanged, matching the exchanged shifts; at 24 bits
        // the insertion below drops the alpha byte.
        const OdUInt8 inRgb[4] = {p[2], p[1], p[0], p[3]};
        asBgr[r].insert(asBgr[r].end(), p, p + bytes);
        asRgb[r].insert(asRgb[r].end(), inRgb, inRgb + bytes);
      }
    }
    for (const OdGiPixelAdjustment& adjustment : {OdGiPixelAdjustment{}, bright, seeThrough}) {
      for (const bool whole : {true, false}) {
        SCOPED_TRACE(testing::Message() << depth << " bits, brightness " << adjustment.brightness
                                        << (adjustment.transparent ? ", with alpha" : "")
                                        << (whole ? ", whole" : ", row by row"));
        ByteRows plain(3, depth, bgr, asBgr, whole), other(3, depth, rgb, asRgb, whole);
        OdGiArgbPixels fast, general;
        // Both pictures describe the same colours, so a difference can only come from the two ways
        // of reading them.
        ASSERT_TRUE(odGiReadArgbPixels(plain, adjustment, 100, fast));
        ASSERT_TRUE(odGiReadArgbPixels(other, adjustment, 100, general));
        EXPECT_EQ(fast.pixels, general.pixels);
        EXPECT_EQ(fast.width, 3u);
        EXPECT_EQ(fast.height, 2u);
      }
    }
    // Row 0 is the bottom row; an opaque picture as shown keeps its colours.
    ByteRows plain(3, depth, bgr, asBgr, true);
    OdGiArgbPixels read;
    ASSERT_TRUE(odGiReadArgbPixels(plain, OdGiPixelAdjustment{}, 100, read));
    // The output begins with the last source row, the mirrored one, whose first pixel is 01 FE 99.
    // Source row 0 follows at index 3, opaque even at 32 bits although its alpha byte is 0x80, as
    // transparency was not asked for.
    EXPECT_EQ(read.pixels[0], 0xFF99FE01u);
    EXPECT_EQ(read.pixels[3], 0xFF302010u);
  }
}

}  // namespace

// Brightness, contrast and fade map each channel value through the tone curve: brightness
// shifts by up to 127 and keeps white (a brightened 254 stays short of it), contrast below 50
// pulls towards the middle and keeps black and white, above 50 pushes away from 127, and fade
// moves the result towards the background, halves rounding up.
TEST_F(RasterImage, AdjustmentsFollowTheToneCurve) {
  // Both ends, the two values around the middle, and 254, which is treated differently from 255.
  const std::vector<OdUInt8> values{0, 127, 128, 200, 254, 255};
  struct Case {
    double brightness, contrast, fade;
    std::vector<int> expected;
  };
  // Brightness 60 shifts by 25, so 200 gives 225 and 254 stays. Fade 70 keeps 30 percent: 255
  // becomes 76.5, rounded to 77. The last case shows that brightness comes before contrast: 127
  // rises to 152 and is pulled back to 127, where the other order would end at 152.
  const Case cases[] = {
      {60, 50, 0, {25, 152, 153, 225, 254, 255}},   {80, 50, 0, {76, 203, 204, 254, 254, 255}},
      {25, 50, 0, {0, 27, 28, 100, 154, 255}},      {0, 50, 0, {0, 0, 0, 0, 0, 0}},
      {100, 50, 0, {255, 255, 255, 255, 255, 255}}, {50, 0, 0, {127, 127, 127, 127, 127, 127}},
      {50, 25, 0, {0, 127, 127, 168, 222, 255}},    {50, 90, 0, {0, 45, 209, 255, 255, 255}},
      {50, 50, 70, {0, 38, 38, 60, 76, 77}},        {60, 25, 0, {56, 127, 127, 193, 222, 255}},
  };
  std::vector<OdUInt8> row;
  // Three equal bytes make a grey pixel, so one expected number serves for the three channels, and
  // in a single row pixel i belongs to values[i].
  for (const OdUInt8 v : values) row.insert(row.end(), {v, v, v});
  ByteRows grey(OdUInt32(values.size()), 24, odGiBgrLayout(), {row}, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "brightness " << c.brightness << ", contrast " << c.contrast
                                    << ", fade " << c.fade);
    OdGiPixelAdjustment adjustment;
    adjustment.brightness = c.brightness, adjustment.contrast = c.contrast,
    adjustment.fade = c.fade;
    // On black, fading simply scales the value towards 0.
    adjustment.background = 0x000000;
    OdGiArgbPixels read;
    ASSERT_TRUE(odGiReadArgbPixels(grey, adjustment, 100, read));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const OdUInt32 t = OdUInt32(c.expected[i]);
      EXPECT_EQ(read.pixels[i], 0xFF000000u | t << 16 | t << 8 | t) << "value " << int(values[i]);
    }
  }
}

// A two-colour picture is drawn in the current colour on the background whatever the image's
// brightness, contrast and fade: they would turn its ground grey or its lines into the ground.
TEST_F(RasterImage, TwoColourPicturesKeepTheirColoursUnderAdjustments) {
  // The high bit is the leftmost pixel: four of entry 0, then four of entry 1. White is the
  // brighter entry, so the right half becomes the background.
  BitRows bits(8, {{0x0F}});
  OdGiPixelAdjustment adjustment;
  adjustment.foreground = 0xFF0000, adjustment.background = 0x000000;
  // Settings strong enough to alter ordinary pixels; contrast 0, for one, turns every grey into
  // 127 in the test above.
  const double settings[][3] = {{80, 50, 0}, {50, 0, 0}, {50, 50, 60}, {0, 100, 100}};
  for (const auto& s : settings) {
    SCOPED_TRACE(testing::Message()
                 << "brightness " << s[0] << ", contrast " << s[1] << ", fade " << s[2]);
    adjustment.brightness = s[0], adjustment.contrast = s[1], adjustment.fade = s[2];
    OdGiArgbPixels read;
    ASSERT_TRUE(odGiReadArgbPixels(bits, adjustment, 100, read));
    const std::vector<OdUInt32> expected{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                         0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    EXPECT_EQ(read.pixels, expected);
  }
}
