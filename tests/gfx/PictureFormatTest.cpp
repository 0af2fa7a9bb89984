// The format of a picture file is told from its own bytes before any decoder sees them: each
// format a drawing's pictures come in reaches its loader, whatever the file is called, and a
// picture of any other format is refused unread, as are Photoshop files and icons.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/PictureHelper.h"
#include "platform/gfx/PictureSignature.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::readBytes;
using test::TempFolder;

using FileBytes = std::vector<std::uint8_t>;

void putLittle(FileBytes& to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A Targa file of 2 x 1 true-colour pixels, with the footer of the second version or without.
FileBytes targaFile(bool withFooter) {
  FileBytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  putLittle(file, 2, 2), putLittle(file, 1, 2);
  file.insert(file.end(), {24, 0, 0, 0, 255, 255, 0, 0});
  if (withFooter) {
    putLittle(file, 0, 4), putLittle(file, 0, 4);
    const std::string signature = "TRUEVISION-XFILE.";
    file.insert(file.end(), signature.begin(), signature.end());
    file.push_back(0);
  }
  return file;
}

// A PCX file of 2 x 2 pixels of 8 bits, written as they are (none marks a run), and the
// 256-colour palette after them.
FileBytes pcxFile() {
  FileBytes file = {0x0A, 5, 1, 8};
  putLittle(file, 0, 2), putLittle(file, 0, 2), putLittle(file, 1, 2), putLittle(file, 1, 2);
  putLittle(file, 72, 2), putLittle(file, 72, 2);
  file.resize(65, 0);  // the 16-colour palette and the reserved byte
  file.push_back(1);   // planes
  putLittle(file, 2, 2), putLittle(file, 1, 2);
  file.resize(128, 0);
  file.insert(file.end(), {1, 2, 1, 2, 0x0C});
  file.resize(file.size() + 768, 200);
  return file;
}

// An icon the fuzzer found, on which the picture library's icon reader wrote beyond the block
// it read the icon's header into.
FileBytes iconFile() {
  return {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x40,
          0x00, 0x46, 0x72, 0x61, 0x6D, 0x00, 0x00, 0x28, 0x00, 0x78, 0x00, 0x02, 0x00, 0x00, 0x00,
          0x04, 0x00, 0x00, 0x00, 0x64, 0x83, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

// A Photoshop file the fuzzer found, on which the picture library's reader of run lengths
// wrote beyond its row.
FileBytes photoshopFile() {
  return {0x38, 0x42, 0x50, 0x53, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
          0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x00, 0x02, 0xFD, 0x64, 0xFD, 0xC8};
}

// Targa files the fuzzer found, with their footers, whose identification field or footer runs
// beyond their end (the picture library's reader asked for an allocation of a negative size),
// and one whose header tells no Targa picture (a depth of no value).
std::vector<FileBytes> targaFilesBeyondTheirEnd() {
  FileBytes noDepth = targaFile(false);
  noDepth[16] = 0;
  return {
      {0x40, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
       0x00, 0x01, 0x00, 0x20, 0x08, 0x82, 0x00, 0x00, 0xFF, 0x80, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52, 0x55, 0x45, 0x56, 0x49, 0x53, 0x49,
       0x4F, 0x4E, 0x2D, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x2E, 0x00},
      {0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52, 0x55, 0x45, 0x56, 0x49,
       0x53, 0x49, 0x4F, 0x4E, 0x2D, 0x58, 0x46, 0x49, 0x4C, 0x45, 0x2E, 0x00},
      noDepth,
  };
}

// A TIFF file the fuzzer found, of 24 samples a pixel, on which the picture library's reader
// stopped the program on an assertion.
FileBytes tiffOfTwentyFourSamples() {
  return {0x4D, 0x4D, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x09, 0x01, 0x00, 0x00, 0x03, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x01, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
          0x00, 0x02, 0x00, 0x00, 0x01, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
          0x00, 0x01, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x06,
          0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x11, 0x00, 0x04, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x7A, 0x01, 0x15, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
          0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x25, 0x00, 0x00, 0x01, 0x00, 0x00,
          0x01, 0x16, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x17, 0x00,
          0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0xA5, 0x5A};
}

// A TIFF file of 1 x 1 pixels whose three samples lie in planes of their own.
FileBytes planarTiff() {
  FileBytes file = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const std::pair<std::uint16_t, std::uint32_t> entries[] = {
      {256, 1},   {257, 1}, {258, 8}, {259, 1}, {262, 2},
      {273, 134}, {277, 3}, {278, 1}, {279, 3}, {284, 2}};
  putLittle(file, std::uint32_t(std::size(entries)), 2);
  for (const auto& [tag, value] : entries) {
    putLittle(file, tag, 2), putLittle(file, 3, 2), putLittle(file, 1, 4);
    putLittle(file, value, 4);
  }
  putLittle(file, 0, 4);
  file.insert(file.end(), {10, 20, 30});
  return file;
}

// A TIFF file of 2 x 75 palette pixels that declares four samples a pixel, with its colour map:
// the picture library's reader writes through a palette it never made.
FileBytes paletteTiffOfFourSamples() {
  FileBytes file = {'I', 'I', 42, 0, 8, 0, 0, 0};
  constexpr std::uint32_t kEntries = 10, kMapAt = 8 + 2 + kEntries * 12 + 4,
                          kStripAt = kMapAt + 48 * 2;
  const std::pair<std::uint16_t, std::uint32_t> entries[] = {{256, 2}, {257, 75}, {258, 4},
                                                             {259, 1}, {262, 3},  {273, kStripAt},
                                                             {277, 4}, {278, 75}, {279, 150}};
  putLittle(file, kEntries, 2);
  for (const auto& [tag, value] : entries) {
    putLittle(file, tag, 2), putLittle(file, tag == 273 || tag == 279 ? 4 : 3, 2);
    putLittle(file, 1, 4), putLittle(file, value, 4);
  }
  putLittle(file, 320, 2), putLittle(file, 3, 2), putLittle(file, 48, 4),
      putLittle(file, kMapAt, 4);
  putLittle(file, 0, 4);
  for (int i = 0; i < 48; ++i) putLittle(file, std::uint32_t(i * 1365), 2);
  file.resize(file.size() + 150, 0x5A);
  return file;
}

FileBytes encodedFile(const TempFolder& folder, ImageFormat format) {
  const std::vector<std::uint32_t> pixels(6, 0xFF3366CC);
  const std::string path = folder.file("encoded");
  saveImage({pixels.data(), 3, 2, 3, 96.0}, format, path);
  return readBytes(path);
}

void writeFile(const std::string& path, const FileBytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture refused with a reason that holds `reason`, read from a file at `path` and from
// memory.
void expectRefusedFromFileAndMemory(const std::string& path, const FileBytes& bytes,
                                    const std::string& reason) {
  writeFile(path, bytes);
  for (const auto& decode :
       {std::function<void()>([&] { decodePicture(path, 100); }),
        std::function<void()>([&] { decodePictureBytes(bytes, "picture in memory", 100); })}) {
    try {
      decode();
      ADD_FAILURE() << "read: a picture to be refused (" << reason << ")";
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
}

TEST(PictureFormat, EachFormatOfADrawingsPicturesReachesItsLoaderWhateverItsName) {
  const TempFolder folder;
  struct Case {
    const char* format;
    FileBytes bytes;
    int width, height;
  };
  const Case cases[] = {
      {"BMP", encodedFile(folder, ImageFormat::Bmp), 3, 2},
      {"JPEG", encodedFile(folder, ImageFormat::Jpeg), 3, 2},
      {"PNG", encodedFile(folder, ImageFormat::Png), 3, 2},
      {"GIF", encodedFile(folder, ImageFormat::Gif), 3, 2},
      {"TIFF", encodedFile(folder, ImageFormat::Tiff), 3, 2},
      {"Targa", targaFile(false), 2, 1},
      {"Targa with its footer", targaFile(true), 2, 1},
      {"PCX", pcxFile(), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string path = folder.file("picture.dat");
    writeFile(path, c.bytes);
    try {
      const DecodedPicture picture = decodePicture(path, 100);
      EXPECT_EQ(picture.width, c.width);
      EXPECT_EQ(picture.height, c.height);
    } catch (const GfxError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

TEST(PictureFormat, PicturesOfOtherFormatsAreRefusedUnread) {
  const TempFolder folder;
  const auto text = [](const std::string& s) { return FileBytes(s.begin(), s.end()); };
  // Pictures the picture library could read, of formats no drawing's picture comes in, and
  // what is no picture at all.
  const FileBytes others[] = {
      text(std::string("P6\n1 1\n255\n\xFF\x00\x00", 14)),
      text("/* XPM */\nstatic char *p[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"),
      text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x80"),
      text("not a picture"),
      {},
  };
  for (const FileBytes& bytes : others) {
    const std::string path = folder.file("picture.png");
    writeFile(path, bytes);
    try {
      decodePicture(path, 100);
      ADD_FAILURE() << "read: " << std::string(bytes.begin(), bytes.end());
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find("not a picture file of a known format"),
                std::string::npos)
          << error.what();
    }
    if (bytes.empty()) continue;
    try {
      decodePictureBytes(bytes, "picture in memory", 100);
      ADD_FAILURE() << "read from memory: " << std::string(bytes.begin(), bytes.end());
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find("no picture of a format read from memory"),
                std::string::npos)
          << error.what();
    }
  }
  // Nor is a Targa file whose header is not one or whose fields run beyond its end, whatever
  // it is named.
  for (const FileBytes& targa : targaFilesBeyondTheirEnd()) {
    for (const char* name : {"picture.dat", "picture.tga"}) {
      writeFile(folder.file(name), targa);
      EXPECT_THROW(decodePicture(folder.file(name), 100), GfxError) << name;
    }
  }
  // A TIFF file of a pixel layout the library's reader does not have is refused: 24 samples a
  // pixel, samples in planes, or a palette picture of more than one sample a pixel.
  for (const FileBytes& tiff :
       {tiffOfTwentyFourSamples(), planarTiff(), paletteTiffOfFourSamples()}) {
    expectRefusedFromFileAndMemory(folder.file("layout.tif"), tiff, "pixel layout");
  }
  // Photoshop files and icons are told, and refused by name.
  const std::pair<const char*, FileBytes> told[] = {{"PSD", photoshopFile()}, {"ICO", iconFile()}};
  for (const auto& [format, bytes] : told) {
    const std::string path = folder.file("picture.dat");
    writeFile(path, bytes);
    const std::string refusal =
        std::string("pictures of the format ") + format + " are not supported";
    try {
      decodePicture(path, 100);
      ADD_FAILURE() << format << " was read";
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find(refusal), std::string::npos) << error.what();
    }
    try {
      decodePictureBytes(bytes, "picture in memory", 100);
      ADD_FAILURE() << format << " was read from memory";
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find(refusal), std::string::npos) << error.what();
    }
  }
}

// A Targa picture whose pixels do not fit it is refused unread: the picture library's reader
// writes a run that goes beyond the last pixel past the picture, and takes pixels that end
// before the picture does from whatever its buffers held. One whose pixels fit is read.
TEST(PictureFormat, ATargaWhosePixelsDoNotFitIsRefused) {
  const TempFolder folder;
  const auto colourMappedRuns = [](std::uint8_t packet) {
    // 1 x 1 pixels of a two-entry colour map, 24 bits an entry, one packet of the second entry.
    return FileBytes{0, 1, 9, 0, 0, 2, 0, 24, 0,    0,    0,    0,      1,
                     0, 1, 0, 8, 0, 1, 0, 8,  0xFF, 0xFF, 0xFC, packet, 1};
  };
  const std::string path = folder.file("runs.tga");
  writeFile(path, colourMappedRuns(0x80));
  EXPECT_EQ(decodePicture(path, 100).width, 1);
  EXPECT_EQ(decodePictureBytes(colourMappedRuns(0x80), "picture in memory", 100).width, 1);
  for (const std::uint8_t packet : {std::uint8_t(0x83), std::uint8_t(0xBB), std::uint8_t(0x01)}) {
    SCOPED_TRACE(int(packet));
    expectRefusedFromFileAndMemory(path, colourMappedRuns(packet), "goes beyond the picture");
  }
  FileBytes runWithoutItsPixel = colourMappedRuns(0x80);
  runWithoutItsPixel.pop_back();
  FileBytes packetsShort = colourMappedRuns(0x80);
  packetsShort[14] = 2;  // two rows, the packet gives one pixel
  FileBytes rowsShort = targaFile(false);
  rowsShort.resize(rowsShort.size() - 3);
  for (const FileBytes& bytes : {runWithoutItsPixel, packetsShort, rowsShort}) {
    SCOPED_TRACE(bytes.size());
    expectRefusedFromFileAndMemory(path, bytes, "its pixels end before the picture does");
  }
}

// A PNG file of one row of greys of 16 bits a sample, without a gamma of its own (the picture
// library corrects the samples of a file that states one).
FileBytes greyPngOfSixteenBits(const std::vector<std::uint16_t>& samples) {
  FileBytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto putBig = [&](FileBytes& to, std::uint32_t value) {
    for (int k = 3; k >= 0; --k) to.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  };
  const auto chunk = [&](const char* type, const FileBytes& data) {
    putBig(file, static_cast<std::uint32_t>(data.size()));
    FileBytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    putBig(file, static_cast<std::uint32_t>(crc32(0, typed.data(), uInt(typed.size()))));
  };
  FileBytes header;
  putBig(header, static_cast<std::uint32_t>(samples.size()));
  putBig(header, 1);
  header.insert(header.end(), {16, 0, 0, 0, 0});  // 16 bits, grey, no interlace
  chunk("IHDR", header);
  FileBytes row = {0};  // no filter
  for (const std::uint16_t sample : samples)
    row.insert(row.end(),
               {static_cast<std::uint8_t>(sample >> 8), static_cast<std::uint8_t>(sample)});
  FileBytes packed(compressBound(uLong(row.size())));
  uLongf packedSize = uLongf(packed.size());
  compress(packed.data(), &packedSize, row.data(), uLong(row.size()));
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return file;
}

// A grey of 16 bits a sample (scans, aerial and elevation pictures) is read as the grey of its
// high bytes, through the helper as in this process, for the image entities' pixels and for the
// picture pass alike.
TEST(PictureFormat, AGreyOfSixteenBitsASampleIsReadAsItsHighBytes) {
  const TempFolder folder;
  const std::string path = folder.file("grey16.png");
  writeFile(path, greyPngOfSixteenBits({0x0000, 0x12FF, 0xFFFF}));
  const std::uint8_t greys[] = {0x00, 0x12, 0xFF};
  try {
    const DecodedPicture decoded = decodePicture(path, 100);
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.bitsPerPixel, 32);
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(x);
      const std::uint8_t* pixel = decoded.rows.data() + 4 * x;
      EXPECT_EQ(pixel[0], greys[x]);
      EXPECT_EQ(pixel[1], greys[x]);
      EXPECT_EQ(pixel[2], greys[x]);
    }
    const Image loaded = loadImage(path);
    ASSERT_EQ(loaded.pixels().size(), 3u);
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(loaded.pixels()[x], 0xFF000000u | greys[x] * 0x010101u) << x;
  } catch (const GfxError& error) {
    ADD_FAILURE() << error.what();
  }
}

// A TIFF of 2 x 1 pixels, red then blue, uncompressed, with the Orientation tag given.
FileBytes tiffWithOrientation(std::uint16_t orientation) {
  FileBytes file = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const auto put16 = [&](std::uint16_t v) { file.insert(file.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
  const auto put32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  constexpr std::uint16_t kShort = 3, kLong = 4;
  const std::uint32_t samplesAt = 8 + 2 + 10 * 12 + 4, pixelsAt = samplesAt + 6;
  const struct {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  } entries[] = {{256, kShort, 1, 2},       {257, kShort, 1, 1},        {258, kShort, 3, samplesAt},
                 {259, kShort, 1, 1},       {262, kShort, 1, 2},        {273, kLong, 1, pixelsAt},
                 {274, kShort, 1, orientation}, {277, kShort, 1, 3},    {278, kShort, 1, 1},
                 {279, kLong, 1, 6}};
  put16(10);
  for (const auto& entry : entries) {
    put16(entry.tag);
    put16(entry.type);
    put32(entry.count);
    put32(entry.value);
  }
  put32(0);
  for (int i = 0; i < 3; ++i) put16(8);
  file.insert(file.end(), {255, 0, 0, 0, 0, 255});
  return file;
}

// A classic TIFF whose bits-a-sample entry, its directory's last, gives no value of 8-byte
// numbers (a type its value field cannot hold) has a layout that is not read: refused, the
// entry read within its 12 bytes.
TEST(PictureFormat, AnEntryOfNoValueLeavesATiffLayoutUnread) {
  FileBytes file = tiffWithOrientation(1);
  // The directory's last entry (tag 279) turned into bits a sample of type 16, count 0.
  const std::size_t last = 8 + 2 + 9 * 12;
  file[last] = 258 & 0xFF, file[last + 1] = 258 >> 8;
  file[last + 2] = 16, file[last + 3] = 0;
  std::fill(file.begin() + std::ptrdiff_t(last + 4), file.begin() + std::ptrdiff_t(last + 8), 0);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(stream);
  ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), stream.get()), file.size());
  EXPECT_NE(detail::pictureRefusal(FIF_TIFF, stream.get()).find("pixel layout"), std::string::npos);
}

// A TIFF is turned and mirrored as its Orientation tag says, its size read turned alike; the
// pixels in reading order, 0 red and 1 blue.
TEST(PictureFormat, ATiffStandsAsItsOrientationTagSays) {
  const TempFolder folder;
  const struct {
    std::uint16_t orientation;
    int width, height;
    int first;
  } cases[] = {{1, 2, 1, 0}, {2, 2, 1, 1}, {3, 2, 1, 1}, {4, 2, 1, 0},
               {5, 1, 2, 0}, {6, 1, 2, 0}, {7, 1, 2, 1}, {8, 1, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string path = folder.file("turned" + std::to_string(c.orientation) + ".tif");
    writeFile(path, tiffWithOrientation(c.orientation));
    try {
      long long width = 0, height = 0;
      readPictureSize(path, width, height);
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
      const DecodedPicture decoded = decodePicture(path, 100);
      EXPECT_EQ(decoded.width, c.width);
      EXPECT_EQ(decoded.height, c.height);
      const FileBytes bytes = tiffWithOrientation(c.orientation);
      EXPECT_EQ(decodePictureBytes(bytes, "turned", 100).width, c.width);
      const Image loaded = loadImage(path);
      ASSERT_EQ(loaded.width(), c.width);
      ASSERT_EQ(loaded.pixels().size(), 2u);
      const std::uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
      EXPECT_EQ(loaded.pixels()[0], c.first == 0 ? red : blue);
      EXPECT_EQ(loaded.pixels()[1], c.first == 0 ? blue : red);
    } catch (const GfxError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

// A picture is read from the file that was checked: through a descriptor the caller opened, the
// path may since name another file; and by its path, a FIFO there is refused without waiting.
TEST(PictureFormat, APictureIsReadFromTheFileCheckedAndNeverWaits) {
  const TempFolder folder;
  const std::string path = folder.file("picture.png");
  writeFile(path, encodedFile(folder, ImageFormat::Png));
  const int checked = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(checked, 0);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  long long width = 0, height = 0;
  readPictureSize(checked, path, width, height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(decodePicture(checked, path, 100).height, 2);
  ::close(checked);
  EXPECT_THROW(decodePicture(path, 100), GfxError);
}

}  // namespace
}  // namespace kx::gfx

// The pixels the helper decodes are those this process decodes, field for field, from a file,
// from memory and as a premultiplied image: palette pictures, true colour with and without
// alpha, and a picture of many rows.
TEST(PictureFormat, TheHelperDecodesWhatThisProcessDecodes) {
  const TempFolder folder;
  std::vector<std::uint32_t> speckles(301 * 203);
  for (std::size_t i = 0; i < speckles.size(); ++i)
    speckles[i] = (i % 7 == 0 ? 0x80000000u : 0xFF000000u) | std::uint32_t(i * 2654435761u >> 8);
  const auto saved = [&](ImageFormat format, const std::vector<std::uint32_t>& pixels, int width,
                         int height) {
    const std::string path = folder.file("saved");
    saveImage({pixels.data(), width, height, std::size_t(width), 150.0}, format, path);
    return readBytes(path);
  };
  const std::pair<const char*, FileBytes> cases[] = {
      {"PNG with alpha", saved(ImageFormat::Png, speckles, 301, 203)},
      {"JPEG", saved(ImageFormat::Jpeg, speckles, 301, 203)},
      {"GIF", saved(ImageFormat::Gif, speckles, 301, 203)},
      {"TIFF", saved(ImageFormat::Tiff, speckles, 301, 203)},
      {"BMP", encodedFile(folder, ImageFormat::Bmp)},
      {"Targa", targaFile(true)},
      {"PCX", pcxFile()},
  };
  const auto expectSame = [](const DecodedPicture& a, const DecodedPicture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.bitsPerPixel, b.bitsPerPixel);
    EXPECT_EQ(a.pitch, b.pitch);
    EXPECT_TRUE(a.rows == b.rows);
    EXPECT_EQ(a.palette, b.palette);
    EXPECT_EQ(a.green6, b.green6);
    EXPECT_EQ(a.transparentIndex, b.transparentIndex);
    EXPECT_EQ(a.dotsPerMetreX, b.dotsPerMetreX);
    EXPECT_EQ(a.dotsPerMetreY, b.dotsPerMetreY);
  };
  constexpr unsigned long long kBudget = 301 * 203;
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const std::string path = folder.file("picture.dat");
    writeFile(path, bytes);
    const detail::PictureFile file = detail::openPictureFile(path);
    ASSERT_TRUE(file);
    expectSame(decodePicture(path, kBudget), detail::decodedPictureHere(file.get(), path, kBudget));
    // Refused alike where memory holds no picture of a format read from there (GIF, PCX).
    try {
      const DecodedPicture here = detail::decodedPictureBytesHere(bytes, "in memory", kBudget);
      expectSame(decodePictureBytes(bytes, "in memory", kBudget), here);
    } catch (const GfxError& refused) {
      try {
        decodePictureBytes(bytes, "in memory", kBudget);
        ADD_FAILURE() << "the helper read what this process refused: " << refused.what();
      } catch (const GfxError& error) {
        EXPECT_STREQ(error.what(), refused.what());
      }
    }
    std::rewind(file.get());
    const Image here = detail::imageHere(file.get(), path, 0), there = loadImage(path);
    EXPECT_EQ(here.width(), there.width());
    EXPECT_EQ(here.dpi(), there.dpi());
    EXPECT_TRUE(here.pixels() == there.pixels());
    long long width = 0, height = 0;
    readPictureSize(path, width, height);
    EXPECT_EQ(width, here.width());
    EXPECT_EQ(height, here.height());
  }
}

// The helpers this process started, from every thread's list of children.
std::vector<pid_t> helperProcesses() {
  std::vector<pid_t> helpers;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream children(task.path() / "children");
    for (pid_t pid = 0; children >> pid;) helpers.push_back(pid);
  }
  return helpers;
}

// A helper that faults while it decodes (here killed with the signal of a fault) refuses that
// picture with the reason; the next picture is decoded by a helper started afresh.
TEST(PictureFormat, AHelperFaultingOnAPictureRefusesItAlone) {
  const TempFolder folder;
  const std::string large = folder.file("large.png"), small = folder.file("small.png");
  saveImage(Image::filled(4000, 4000, 96.0, 0xFF336699).view(), ImageFormat::Png, large);
  writeFile(small, encodedFile(folder, ImageFormat::Png));
  std::string refusal;
  // On a loaded machine the helper may start late or finish before the signal: try again then.
  for (int attempt = 0; attempt < 20 && refusal.empty(); ++attempt) {
    std::atomic<bool> asked{false};
    std::thread decoding([&] {
      asked = true;
      try {
        (void)loadImage(large);
      } catch (const GfxError& error) {
        refusal = error.what();
      }
    });
    while (!asked) std::this_thread::yield();
    std::vector<pid_t> helpers;
    for (int waited = 0; waited < 2000 && (helpers = helperProcesses()).empty(); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (const pid_t helper : helperProcesses()) ::kill(helper, SIGSEGV);
    decoding.join();
  }
  EXPECT_NE(refusal.find("large.png\": the picture library failed on it (its decoder ended on "
                         "signal 11)"),
            std::string::npos)
      << refusal;
  EXPECT_EQ(decodePicture(small, 100).width, 3);
}
