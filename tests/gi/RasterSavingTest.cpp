// Pictures the program made, saved through the raster services in each written format (to a
// file, by code or by extension, and to a stream) and read back; their formats told from name,
// stream and content; the TIFF compression and JPEG quality options; the red-blue exchange.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdGiSwappedRBImage.h"
#include "gi/raster/OdRxRasterFormats.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// 16 x 8, blue-green-red: four blocks of 8 x 4 (red, green / blue, white), so that a lossy
// format still keeps each block's colour (red and blue exchanged would differ by 255).
OdExGiRasterImagePtr blockPicture() {
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(16, 8, 24);
  // Blue comes first in the bytes, so {0, 0, 255} is red.
  const OdUInt8 colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
  for (OdUInt32 y = 0; y < 8; ++y)
    for (OdUInt32 x = 0; x < 16; ++x) {
      // Two blocks to a band: y = 5, x = 9 gives 1 * 2 + 1 = 3, the white one.
      const OdUInt8* c = colours[(y / 4) * 2 + x / 8];
      std::copy(c, c + 3, image->row(y) + 3 * x);
    }
  image->setResolution(3, 3780.0, 3780.0);
  return image;
}

// 6 x 2 at 8 bits through a palette of three colours.
OdExGiRasterImagePtr palettePicture() {
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(6, 2, 8);
  // Four bytes an entry, so these twelve are three colours; the indices written below stay under
  // 3.
  image->setPalette({0, 128, 255, 0, 40, 40, 40, 0, 200, 10, 90, 0});
  // Row 0 holds 0 1 2 0 1 2 and row 1 holds 1 2 0 1 2 0. The rows differ, so a picture that came
  // back upside down would not pass.
  for (OdUInt32 y = 0; y < 2; ++y)
    for (OdUInt32 x = 0; x < 6; ++x) image->row(y)[x] = OdUInt8((x + y) % 3);
  return image;
}

// Turns a picture of whatever depth, palette or byte order into ARGB values, which makes the
// original comparable with what a format reads back.
std::vector<OdUInt32> colours(const OdGiRasterImage& image) {
  OdGiArgbPixels pixels;
  // EXPECT rather than ASSERT, since a gtest assertion that returns cannot be used in a function
  // with a result.
  EXPECT_TRUE(odGiReadArgbPixels(image, OdGiPixelAdjustment{}, 1u << 20, pixels));
  return pixels.pixels;
}

int largestChannelDifference(const std::vector<OdUInt32>& a, const std::vector<OdUInt32>& b) {
  // 256 is more than two bytes can differ by, so pictures of unequal size exceed every tolerance.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
  return worst;
}

// A file that cannot be opened gives an empty vector, and two of those would be equal; assert that
// the saving succeeded before comparing.
std::vector<OdUInt8> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads from the start wherever the stream stood and leaves it at the end, so check the position
// before calling this.
std::vector<OdUInt8> streamBytes(OdStreamBuf& stream) {
  std::vector<OdUInt8> bytes(stream.length());
  stream.rewind();
  if (!bytes.empty()) stream.getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

// The value of tag 259 (compression) in a little-endian TIFF file's first directory; 0 when
// there is none.
int tiffCompressionTag(const std::vector<OdUInt8>& tiff) {
  // Low byte first. A position past the end reads as 0, so a cut-off file leads to the answer 0
  // and not to a read outside the vector.
  const auto u16 = [&](std::size_t at) {
    return at + 2 <= tiff.size() ? tiff[at] | tiff[at + 1] << 8 : 0;
  };
  const auto u32 = [&](std::size_t at) {
    return std::size_t(u16(at)) | std::size_t(u16(at + 2)) << 16;
  };
  // A leading 'I' marks little-endian order; a big-endian file answers 0 as well. The offset of
  // the first directory is at byte 4 of the header.
  if (tiff.size() < 8 || tiff[0] != 'I') return 0;
  const std::size_t directory = u32(4);
  for (int i = 0, n = u16(directory); i < n; ++i) {
    // A directory is a two-byte count followed by entries of 12 bytes, with the tag at offset 0
    // and the value at offset 8. The compression is a 16-bit value and so stands in the entry
    // itself.
    const std::size_t entry = directory + 2 + 12 * std::size_t(i);
    if (u16(entry) == 259) return u16(entry + 8);
  }
  return 0;
}

class RasterSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
  }
  void TearDown() override {
    // Runs after a failed test too. Some of these names belong to files that were refused and do
    // not exist; unlink then fails and its result is ignored.
    for (const std::string& file : m_files) ::unlink(file.c_str());
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  // The name is noted before anything is written, so whatever a test leaves there is removed. The
  // process number keeps test programs running at the same time apart.
  std::string path(const std::string& name) {
    const std::string full = ::testing::TempDir() + "kx_saved_" + std::to_string(::getpid()) + name;
    m_files.push_back(full);
    return full;
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
  // The services are used directly as an object here, without being loaded as a module.
  OdStaticRxObject<ExRasterModule> m_raster;
  std::vector<std::string> m_files;
};

// A tolerance of 0 also marks a format as lossless, and the palette test below picks its formats
// by that.
struct WrittenFormat {
  OdUInt32 code;
  const char* extension;
  int tolerance;  // the largest channel difference after the round trip
};

// Every format the services write: lossless ones exactly, JPEG within its loss.
constexpr WrittenFormat kWrittenFormats[] = {
    {kOdRasterFormatBmp, ".bmp", 0}, {kOdRasterFormatPng, ".png", 0},
    {kOdRasterFormatTga, ".tga", 0}, {kOdRasterFormatTiff, ".tif", 0},
    {kOdRasterFormatGif, ".gif", 0}, {kOdRasterFormatJpeg, ".jpg", 48},
};

TEST_F(RasterSaving, EveryWrittenFormatComesBackFromFileAndStreamAndIsTold) {
  const OdExGiRasterImagePtr original = blockPicture();
  const std::vector<OdUInt32> expected = colours(*original);
  for (const WrittenFormat& format : kWrittenFormats) {
    SCOPED_TRACE(format.extension);
    // To a file by code, told from its content and its name, read back.
    const std::string byCode = path(std::string("code") + format.extension);
    ASSERT_TRUE(m_raster.saveImageToFile(original.get(), OdString::fromUtf8(byCode), format.code));
    // Two separate ways of telling: the first opens the file, the second looks at the name alone.
    EXPECT_EQ(m_raster.formatCodeFromFileContent(OdString::fromUtf8(byCode)), format.code);
    EXPECT_EQ(m_raster.formatCodeFromFileName(OdString::fromUtf8(byCode)), format.code);
    OdString failure;
    OdGiRasterImagePtr fromFile =
        m_raster.loadRasterImage(OdString::fromUtf8(byCode), 1u << 20, &failure);
    ASSERT_FALSE(fromFile.isNull()) << failure.toUtf8();
    EXPECT_EQ(fromFile->widthInPixels(), 16u);
    EXPECT_EQ(fromFile->heightInPixels(), 8u);
    EXPECT_LE(largestChannelDifference(colours(*fromFile), expected), format.tolerance);

    // By the extension alone: the same format.
    const std::string byName = path(std::string("name") + format.extension);
    // No code is passed; the content check below shows that the extension led to the same writer.
    ASSERT_TRUE(m_raster.saveImageByExtension(original.get(), OdString::fromUtf8(byName)));
    EXPECT_EQ(m_raster.formatCodeFromFileContent(OdString::fromUtf8(byName)), format.code);

    // Into a stream after bytes already there: told from the stream's position, which stays.
    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    const OdUInt8 before[] = {'x', 'y', 'z'};
    stream->putBytes(before, 3);
    // Saving writes from the current position, so the picture starts at byte 3 and the first three
    // bytes stay.
    ASSERT_TRUE(m_raster.saveImageToStream(original.get(), format.code, stream.get()));
    // Goes back to where the picture starts: telling the format looks at the bytes from the
    // current position, and from 0 it would meet "xyz".
    stream->seek(3, OdStreamBuf::kSeekFromStart);
    EXPECT_EQ(m_raster.formatCodeFromStream(stream.get()), format.code);
    // Telling must put the position back, so that a caller can read the picture straight
    // afterwards.
    EXPECT_EQ(stream->tell(), 3u);
    const std::vector<OdUInt8> all = streamBytes(*stream);
    const std::string streamed = path(std::string("stream") + format.extension);
    // Drops the three leading bytes. The temporary file object is closed at the end of this
    // statement, so the bytes are on disk before they are loaded below.
    std::ofstream(streamed, std::ios::binary)
        .write(reinterpret_cast<const char*>(all.data()) + 3, std::streamsize(all.size() - 3));
    OdGiRasterImagePtr fromStream =
        m_raster.loadRasterImage(OdString::fromUtf8(streamed), 1u << 20, &failure);
    ASSERT_FALSE(fromStream.isNull()) << failure.toUtf8();
    EXPECT_LE(largestChannelDifference(colours(*fromStream), expected), format.tolerance);

    // As bytes in memory, the same format.
    const std::vector<OdUInt8> converted = m_raster.convertRasterImage(*original, format.code);
    OdSmartPtr<OdMemoryStream> convertedStream = OdMemoryStream::createNew();
    convertedStream->putBytes(converted.data(), OdUInt32(converted.size()));
    // Writing left the position at the end, where there is nothing to tell a format from.
    convertedStream->rewind();
    EXPECT_EQ(m_raster.formatCodeFromStream(convertedStream.get()), format.code);
  }
}

TEST_F(RasterSaving, APalettePictureKeepsItsColoursInEachLosslessFormat) {
  const OdExGiRasterImagePtr original = palettePicture();
  const std::vector<OdUInt32> expected = colours(*original);
  for (const WrittenFormat& format : kWrittenFormats) {
    // Leaves out JPEG, which could not give the exact colours back.
    if (format.tolerance != 0) continue;
    SCOPED_TRACE(format.extension);
    const std::string file = path(std::string("palette") + format.extension);
    ASSERT_TRUE(m_raster.saveImageToFile(original.get(), OdString::fromUtf8(file), format.code));
    OdGiRasterImagePtr back = m_raster.loadRasterImage(OdString::fromUtf8(file), 1u << 20);
    ASSERT_FALSE(back.isNull());
    // The picture must come back as 8-bit indices with a palette; colours expanded to 24 bits
    // would pass the next check but not this one.
    EXPECT_EQ(back->bitsPerPixel(), 8u);
    EXPECT_EQ(colours(*back), expected);
  }
}

TEST_F(RasterSaving, FormatsAreToldFromNamesAndBareExtensions) {
  // A word without a dot, "png", counts as an extension, and case does not matter. ICO and PCX
  // have codes of their own although they are not among the written formats above.
  const struct {
    const char* name;
    OdUInt32 code;
  } names[] = {
      {"png", kOdRasterFormatPng},           {"PLAN.PNG", kOdRasterFormatPng},
      {"a/b.tiff", kOdRasterFormatTiff},     {"site.jpeg", kOdRasterFormatJpeg},
      {"site.jpg", kOdRasterFormatJpeg},     {"logo.tga", kOdRasterFormatTga},
      {"logo.gif", kOdRasterFormatGif},      {"x.bmp", kOdRasterFormatBmp},
      {"x.ico", odRasterCode("ICO ")},       {"x.pcx", odRasterCode("PCX ")},
      {"x.unknown", kOdRasterFormatUnknown}, {"", kOdRasterFormatUnknown},
  };
  for (const auto& c : names)
    EXPECT_EQ(m_raster.formatCodeFromFileName(OdString::fromUtf8(c.name)), c.code) << c.name;
  // Bytes that are no picture, an empty stream, a missing file and a folder tell none.
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  EXPECT_EQ(m_raster.formatCodeFromStream(stream.get()), kOdRasterFormatUnknown);
  // Twenty characters, without the terminating zero.
  stream->putBytes("not a picture at all", 20);
  stream->rewind();
  EXPECT_EQ(m_raster.formatCodeFromStream(stream.get()), kOdRasterFormatUnknown);
  EXPECT_EQ(m_raster.formatCodeFromStream(nullptr), kOdRasterFormatUnknown);
  EXPECT_EQ(m_raster.formatCodeFromFileContent(u"/no/such/picture.png"), kOdRasterFormatUnknown);
  EXPECT_EQ(m_raster.formatCodeFromFileContent(OdString::fromUtf8(::testing::TempDir())),
            kOdRasterFormatUnknown);
}

TEST_F(RasterSaving, TiffCompressionAndJpegQualityFollowTheOptions) {
  const OdExGiRasterImagePtr image = blockPicture();
  const struct {
    const char* what;
    // Pairs of an option and its value, ended by the pair 0, 0. The list is passed as a bare
    // pointer, so the reader depends on that ending to know where to stop.
    std::vector<OdUInt32> options;
    // Values of the TIFF format: 1 is uncompressed, 5 LZW, 7 JPEG and 32946 deflate. An unknown
    // compression falls back to 1, and saving still succeeds.
    int tag;  // the compression the file declares
  } tiffs[] = {
      {"no option", {0, 0}, 1},
      {"LZW", {kOdRasterOptionTiffCompression, kOdTiffCompressionLzw, 0, 0}, 5},
      {"ZIP", {kOdRasterOptionTiffCompression, kOdTiffCompressionZip, 0, 0}, 32946},
      {"JPEG", {kOdRasterOptionTiffCompression, kOdTiffCompressionJpeg, 0, 0}, 7},
      {"an unknown one", {kOdRasterOptionTiffCompression, odRasterCode("ABCD"), 0, 0}, 1},
  };
  for (const auto& c : tiffs) {
    OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
    ASSERT_TRUE(m_raster.saveImageToStream(image.get(), kOdRasterFormatTiff, stream.get(),
                                           c.options.data()))
        << c.what;
    EXPECT_EQ(tiffCompressionTag(streamBytes(*stream)), c.tag) << c.what;
  }
  // Group 4 fax compression of a one-bit picture.
  OdExGiRasterImagePtr oneBit = OdExGiRasterImage::create(16, 4, 1);
  oneBit->setPalette({0, 0, 0, 0, 255, 255, 255, 0});
  // Sets the left four pixels of row 1 to entry 1, so the picture is not uniform.
  oneBit->row(1)[0] = 0xF0;
  // Group 4 works on black and white only, which is why it needs a picture of its own instead of a
  // line in the table above.
  const OdUInt32 fax4[] = {kOdRasterOptionTiffCompression, kOdTiffCompressionFax4, 0, 0};
  OdSmartPtr<OdMemoryStream> fax = OdMemoryStream::createNew();
  ASSERT_TRUE(m_raster.saveImageToStream(oneBit.get(), kOdRasterFormatTiff, fax.get(), fax4));
  EXPECT_EQ(tiffCompressionTag(streamBytes(*fax)), 4);

  // A detailed picture: a lower quality gives a smaller file.
  OdExGiRasterImagePtr noise = OdExGiRasterImage::create(64, 64, 24);
  // A fixed seed gives the same noise on each run. The unsigned product wraps by definition, and
  // the shift takes higher bits because the low ones of such a generator repeat quickly.
  std::uint32_t seed = 7;
  for (OdUInt32 y = 0; y < 64; ++y)
    for (OdUInt32 i = 0; i < 64 * 3; ++i)
      noise->row(y)[i] = OdUInt8((seed = seed * 1103515245 + 12345) >> 16);
  std::vector<std::size_t> sizes;
  for (OdUInt32 quality : {10u, 50u, 95u}) {
    const OdUInt32 options[] = {kOdRasterOptionJpegQuality, quality, 0, 0};
    sizes.push_back(m_raster.convertRasterImage(*noise, kOdRasterFormatJpeg, options).size());
  }
  // A failed conversion returns no bytes, and a size of 0 would satisfy the comparison below;
  // hence this check first.
  EXPECT_GT(sizes[0], 0u);
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]);
}

TEST_F(RasterSaving, ARedFirstPictureIsWrittenBlueFirstToFilesButAsGivenToStreams) {
  // A red-first picture: the block picture seen through the exchange.
  const OdExGiRasterImagePtr blueFirst = blockPicture();
  const OdGiRasterImagePtr redFirst = odGiNewSwappedRBImage(blueFirst.get());
  // The test rests on this: were the layout still blue first, equal files would prove nothing.
  ASSERT_TRUE(redFirst->pixelLayout().isRgb24());
  const std::string a = path("blue.png"), b = path("red.png");
  ASSERT_TRUE(m_raster.saveImageToFile(blueFirst.get(), OdString::fromUtf8(a), kOdRasterFormatPng));
  ASSERT_TRUE(m_raster.saveImageToFile(redFirst.get(), OdString::fromUtf8(b), kOdRasterFormatPng));
  // Saving to a file puts a red-first picture in blue-first order beforehand, so both files agree
  // byte for byte.
  EXPECT_EQ(fileBytes(a), fileBytes(b));
  OdSmartPtr<OdMemoryStream> s1 = OdMemoryStream::createNew(), s2 = OdMemoryStream::createNew();
  ASSERT_TRUE(m_raster.saveImageToStream(blueFirst.get(), kOdRasterFormatPng, s1.get()));
  ASSERT_TRUE(m_raster.saveImageToStream(redFirst.get(), kOdRasterFormatPng, s2.get()));
  // The stream route leaves out that exchange, and the red-first bytes go in as they are. A caller
  // who wants the same result from both must exchange them itself.
  EXPECT_NE(streamBytes(*s1), streamBytes(*s2));
}

TEST_F(RasterSaving, WhatCannotBeWrittenAnswersFalseAndLeavesNoFile) {
  const OdExGiRasterImagePtr image = blockPicture();
  const std::string ico = path("x.ico");
  // ICO is recognised by name but has no writer, so it is refused both by extension and by code.
  EXPECT_FALSE(m_raster.saveImageByExtension(image.get(), OdString::fromUtf8(ico)));
  EXPECT_FALSE(
      m_raster.saveImageToFile(image.get(), OdString::fromUtf8(ico), odRasterCode("ICO ")));
  // Not even an empty file may remain after the refusal.
  EXPECT_NE(::access(ico.c_str(), F_OK), 0);
  EXPECT_FALSE(m_raster.saveImageByExtension(image.get(), OdString::fromUtf8(path("noextension"))));
  EXPECT_FALSE(
      m_raster.saveImageToFile(nullptr, OdString::fromUtf8(path("a.png")), kOdRasterFormatPng));
  EXPECT_FALSE(m_raster.saveImageToFile(image.get(), u"/no/such/folder/a.png", kOdRasterFormatPng));
  EXPECT_FALSE(m_raster.saveImageToStream(image.get(), kOdRasterFormatPng, nullptr));
  // JPEG takes no 4-bit picture.
  OdExGiRasterImagePtr fourBit = OdExGiRasterImage::create(4, 4, 4);
  const std::string jpeg = path("four.jpg");
  // The format is one the services write; it is the depth that is refused, and again nothing may
  // be left on disk.
  EXPECT_FALSE(
      m_raster.saveImageToFile(fourBit.get(), OdString::fromUtf8(jpeg), kOdRasterFormatJpeg));
  EXPECT_NE(::access(jpeg.c_str(), F_OK), 0);
  // A description has no rows to write.
  OdStaticRxObject<OdGiRasterImageDesc> description;
  // With size and depth set, the missing rows are the one thing that stops the conversion. It
  // answers with an empty vector, and the error a description throws from copyRows does not reach
  // the caller.
  description.setSize(4, 4);
  description.setColorDepth(24);
  EXPECT_TRUE(m_raster.convertRasterImage(description, kOdRasterFormatTga).empty());
  // ".BMP" in any case is our own writer's.
  const std::string upper = path("UPPER.BMP");
  ASSERT_TRUE(m_raster.saveImageByExtension(image.get(), OdString::fromUtf8(upper)));
  // 54 bytes of headers, then 8 rows of 16 * 3 = 48 bytes. 48 is a multiple of 4, so the rows need
  // no padding, and the file has 438 bytes.
  EXPECT_EQ(fileBytes(upper).size(), 54u + 48u * 8u);
}

}  // namespace
