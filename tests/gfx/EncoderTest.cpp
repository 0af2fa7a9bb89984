/*
 * Saves small pictures with the image encoders and checks the files from several sides: header
 * readers written here that pick fields out of the raw bytes, cairo as a second PNG decoder, and
 * loadImage for the pixels. The header readers all fill the same Header, so one table of cases can
 * drive the five formats. Further tests cover the file writing beneath the encoders, where a
 * failed write has to leave the folder as it was, and the loader's refusal of bad input. Tests
 * share no state: one that writes files makes its own TempFolder, and its paths are good only
 * while that object lives.
 */
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include "platform/gfx/AtomicFile.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/RasterSurface.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::Bytes;
using test::readBytes;
using test::TempFolder;

// The sides differ, so a swapped width and height would show. 7 is also no multiple of 8 or 4, so
// packed rows need padding: one unused bit at 1 bit per pixel, and three bytes after the 21 of a
// 24-bit BMP row.
constexpr int kWidth = 7;
constexpr int kHeight = 5;
// BMP and PNG store whole pixels per metre: 100 / 0.0254 is 3937.008, kept as 3937, which reads
// back as 99.9998. The tests therefore compare the resolution within 0.01.
constexpr double kDpi = 100.0;

// A small picture with a few colours: white ground, a red square, a blue line, a black dot.
RasterSurface samplePicture() {
    RasterSurface s(kWidth, kHeight, kDpi, 0xFFFFFFFF);
    const PointI square[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // In row 1 the corners 1 and 3 colour pixels 1 and 2 and leave column 3 white; the one-bit row
    // bytes checked further down depend on it.
    s.fillPolygon(0xFFFF0000, square);
    s.drawLine(Pen{0xFF0000FF, 1.0f}, PointI{4, 0}, PointI{4, 4});
    // Start and end are the same point, and the line still has to leave one pixel: the dot in the
    // bottom right corner.
    s.drawLine(Pen{0xFF000000, 1.0f}, PointI{6, 4}, PointI{6, 4});
    return s;
}

// What a decoder that is not ours says about a file's header.
struct Header {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    double dpi = 0.0;         // 0 when the format stores none
    int compression = -1;     // TIFF only
};

Header readBmp(const std::vector<std::uint8_t>& d) {
    Bytes b{d};
    EXPECT_EQ(b.text(0, 2), "BM");
    // The height is negative when the rows are stored top first, hence the absolute value. Offset
    // 38 holds pixels per metre, and an inch is 0.0254 metres.
    return {b.i32(18), std::abs(b.i32(22)), b.u16(28), b.u32(38) * 0.0254};
}

Header readPng(const std::vector<std::uint8_t>& d) {
    Bytes b{d, true};
    EXPECT_EQ(b.text(1, 3), "PNG");
    Header h;
    // The first chunk follows the 8-byte signature. A chunk is a length, a type, the data and a
    // checksum, 4 bytes each besides the data, so the 13 bytes of IHDR put the next chunk at 8 +
    // 12 + 13 = 33.
    for (std::size_t at = 8; at + 8 <= d.size();) {
        const std::uint32_t length = b.u32(at);
        const std::string type = b.text(at + 4, 4);
        if (type == "IHDR") {
            h.width = static_cast<int>(b.u32(at + 8));
            h.height = static_cast<int>(b.u32(at + 12));
            // Colour type 6 is RGB with alpha and 2 is plain RGB; others count as one channel. The
            // depth at offset 16 is per channel, so 8 bits of type 2 give 24.
            const int channels = b.u8(at + 17) == 6 ? 4 : b.u8(at + 17) == 2 ? 3 : 1;
            h.bitsPerPixel = b.u8(at + 16) * channels;
        } else if (type == "pHYs") {
            EXPECT_EQ(b.u8(at + 16), 1);  // per metre
            h.dpi = b.u32(at + 8) * 0.0254;
        }
        at += 12 + length;
    }
    return h;
}

Header readGif(const std::vector<std::uint8_t>& d) {
    Bytes b{d};
    EXPECT_EQ(b.text(0, 3), "GIF");
    // The colour table, global or local, has 2^(n+1) entries: 8 bits for 256.
    int tableBits = (b.u8(10) & 0x80) ? (b.u8(10) & 7) + 1 : 0;
    // The header and screen descriptor take 13 bytes, then come three bytes per colour: with 256
    // colours the table is 3 << 8 = 768 bytes and the blocks start at 781.
    std::size_t at = 13 + ((b.u8(10) & 0x80) ? 3u << tableBits : 0);
    while (at < d.size() && b.u8(at) == 0x21) {  // extensions before the image
        // Past the introducer and the label lies a chain of sub-blocks, each led by its length; a
        // zero length ends the chain and is itself stepped over afterwards.
        at += 2;
        while (b.u8(at) != 0) at += b.u8(at) + 1;
        ++at;
    }
    EXPECT_EQ(b.u8(at), 0x2C);
    // A local table takes the place of the global one for this image, so its size wins.
    if (b.u8(at + 9) & 0x80) tableBits = (b.u8(at + 9) & 7) + 1;
    return {b.u16(6), b.u16(8), tableBits, 0.0};
}

Header readJpeg(const std::vector<std::uint8_t>& d) {
    Bytes b{d, true};
    EXPECT_EQ(b.u16(0), 0xFFD8);
    Header h;
    for (std::size_t at = 2; at + 4 <= d.size();) {
        const std::uint16_t marker = b.u16(at);
        const std::uint16_t length = b.u16(at + 2);
        // The explicit length 5 keeps the closing zero byte in the comparison; a plain literal
        // would stop before it.
        if (marker == 0xFFE0 && b.text(at + 4, 5) == std::string("JFIF\0", 5)) {
            EXPECT_EQ(b.u8(at + 11), 1);  // dots per inch
            h.dpi = b.u16(at + 12);
        } else if (marker == 0xFFC0 || marker == 0xFFC2) {
            // The frame header holds the sample precision, height, width and number of components,
            // in that order: 8 bits times 3 components is 24. The JFIF segment comes before it, so
            // the resolution is known by the time the loop stops here.
            h.height = b.u16(at + 5);
            h.width = b.u16(at + 7);
            h.bitsPerPixel = b.u8(at + 4) * b.u8(at + 9);
            break;
        }
        // The stored length counts its own two bytes but not the marker's, so 2 + length reaches
        // the next marker.
        at += 2 + length;
    }
    return h;
}

Header readTiff(const std::vector<std::uint8_t>& d) {
    // The first byte gives the byte order of the whole file: "MM" is big-endian, "II"
    // little-endian.
    Bytes b{d, d.at(0) == 'M'};
    EXPECT_EQ(b.u16(2), 42);
    const std::uint32_t ifd = b.u32(4);
    std::map<int, std::uint32_t> value;  // first value or offset of each tag
    std::map<int, std::uint32_t> count;
    for (int i = 0; i < b.u16(ifd); ++i) {
        const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
        const int tag = b.u16(entry), type = b.u16(entry + 2);
        count[tag] = b.u32(entry + 4);
        // Up to two 16-bit values (type 3) sit in the entry itself, at its start. Reading 32 bits
        // there in a big-endian file would shift a single value up by 16 bits. Longer data leaves
        // an offset in this field.
        value[tag] = type == 3 && count[tag] <= 2 ? b.u16(entry + 8) : b.u32(entry + 8);
    }
    Header h;
    h.width = static_cast<int>(value.at(256));
    h.height = static_cast<int>(value.at(257));
    const int samples = value.count(277) ? static_cast<int>(value.at(277)) : 1;
    // An RGB picture has three depths, six bytes that don't fit in the entry, so the field is an
    // offset and the first depth is read from there. 8 bits times 3 samples gives 24.
    const int bitsPerSample = count.at(258) == 1 ? static_cast<int>(value.at(258)) : b.u16(value.at(258));
    h.bitsPerPixel = bitsPerSample * samples;
    h.compression = static_cast<int>(value.at(259));
    EXPECT_EQ(value.at(296), 2u);  // inches
    // The resolution is a fraction stored elsewhere in the file: the entry gives the offset of the
    // numerator, and the denominator follows 4 bytes later.
    h.dpi = static_cast<double>(b.u32(value.at(282))) / b.u32(value.at(282) + 4);
    return h;
}

// The match is case-sensitive, and an unknown type gives an empty result, not a default format.
TEST(ImageEncoder, EncodersAreFoundByExactMimeType) {
    EXPECT_EQ(encoderForMimeType("image/bmp"), ImageFormat::Bmp);
    EXPECT_EQ(encoderForMimeType("image/jpeg"), ImageFormat::Jpeg);
    EXPECT_EQ(encoderForMimeType("image/gif"), ImageFormat::Gif);
    EXPECT_EQ(encoderForMimeType("image/png"), ImageFormat::Png);
    EXPECT_EQ(encoderForMimeType("image/tiff"), ImageFormat::Tiff);
    EXPECT_EQ(encoderForMimeType("image/PNG"), std::nullopt);
    EXPECT_EQ(encoderForMimeType("image/x-emf"), std::nullopt);
    EXPECT_EQ(extensionOf(ImageFormat::Jpeg), ".jpg");
    EXPECT_EQ(extensionOf(ImageFormat::Tiff), ".tif");
}

TEST(ImageEncoder, EveryFormatStoresSizeDepthAndResolution) {
    const RasterSurface picture = samplePicture();
    TempFolder folder;
    struct Case {
        ImageFormat format;
        const char* name;
        Header (*read)(const std::vector<std::uint8_t>&);
        int bitsPerPixel;
        bool storesDpi;
        bool lossless;
    };
    // GIF counts as lossless here because the sample has only four colours, so its palette can
    // hold them exactly.
    const Case cases[] = {
        {ImageFormat::Bmp, "a.bmp", readBmp, 24, true, true},
        {ImageFormat::Jpeg, "a.jpg", readJpeg, 24, true, false},
        {ImageFormat::Gif, "a.gif", readGif, 8, false, true},
        {ImageFormat::Png, "a.png", readPng, 24, true, true},
        {ImageFormat::Tiff, "a.tif", readTiff, 24, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        saveImage(picture.pixels(), c.format, path);
        const Header h = c.read(readBytes(path));
        EXPECT_EQ(h.width, kWidth);
        EXPECT_EQ(h.height, kHeight);
        EXPECT_EQ(h.bitsPerPixel, c.bitsPerPixel);
        // GIF has no field for the resolution, so readGif reports 0 and there is nothing to
        // compare.
        if (c.storesDpi) {
            EXPECT_NEAR(h.dpi, kDpi, 0.01);
        }
        if (c.format == ImageFormat::Tiff) {
            EXPECT_EQ(h.compression, 5);  // LZW
        }

        const Image back = loadImage(path);
        ASSERT_EQ(back.width(), kWidth);
        if (!c.lossless) {
            // JPEG blurs a picture this small too much to compare more than its white corner.
            for (int shift : {0, 8, 16}) EXPECT_GE((back.pixel(0, 0) >> shift) & 0xFF, 200u);
            continue;
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(folder.entryCount(), std::size(cases));  // no temporary file left behind
}

TEST(ImageEncoder, PngReadsBackExactlyThroughCairo) {
    const RasterSurface picture = samplePicture();
    TempFolder folder;
    const std::string path = folder.file("c.png");
    saveImage(picture.pixels(), ImageFormat::Png, path);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed read through the surface's status, not a null pointer, so this has to
    // pass before the pixels are touched.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), kWidth);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t v;
            std::memcpy(&v, data + y * stride + 4 * x, 4);
            // For a PNG without alpha cairo gives 32-bit pixels whose top byte is unused, so it is
            // set to opaque before comparing.
            EXPECT_EQ(v | 0xFF000000, picture.pixel(x, y)) << x << "," << y;
        }
    }
    cairo_surface_destroy(png);
}

// A drawing's picture is mostly its background, whatever its colour: on a grey one (black,
// white) as on a coloured one, whose bytes make no runs of one byte, the PNG file stays small
// and reads back exactly.
TEST(ImageEncoder, PngOfAnyBackgroundIsSmallAndExact) {
    constexpr int width = 1000, height = 800;
    TempFolder folder;
    for (const std::uint32_t background : {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u, 0xFF0000FFu,
                                            0xFFFF0000u, 0xFF213040u}) {
        RasterSurface picture(width, height, kDpi, background);
        // The last line runs from (0, 703) to (999, 209), so all of them stay within the 800 rows
        // and break up the background at many slopes.
        for (int k = 0; k < 20; ++k)
            picture.drawLine(Pen{0xFFFFFF00, 1.0f}, PointI{0, 37 * k}, PointI{width - 1, 11 * k});
        const std::string path = folder.file("b.png");
        saveImage(picture.pixels(), ImageFormat::Png, path);
        // Raw, the pixels are 2.4 MB; a file that finds no repeats in the background is
        // hundreds of kilobytes.
        EXPECT_LT(readBytes(path).size(), 40000u) << std::hex << background;
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const auto* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        // Mismatches are counted and checked once per picture; an expectation per pixel could
        // print 800,000 failures.
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                differing += (v | 0xFF000000) != picture.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << std::hex << background;
        cairo_surface_destroy(png);
    }
}

TEST(ImageEncoder, GifUsesAnExactPaletteUpTo256ColoursAndQuantisesBeyond) {
    TempFolder folder;
    for (int colours : {256, 300}) {
        std::vector<std::uint32_t> pixels;
        // All the colours are distinct: red repeats after 256, but then green changes, as i / 256
        // * 200 in whole numbers is 0 up to 255 and 200 from 256 on. Pixel 299 is (43, 200, 40).
        for (int i = 0; i < colours; ++i) pixels.push_back(makeArgb(0xFF, static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256 * 200), 40));
        const Image image(colours, 1, 96, pixels);
        const std::string path = folder.file("g" + std::to_string(colours) + ".gif");
        saveImage(image.view(), ImageFormat::Gif, path);
        const Image back = loadImage(path);
        int exact = 0;
        for (int x = 0; x < colours; ++x) {
            if (back.pixel(x, 0) == image.pixel(x, 0)) ++exact;
            for (int shift : {0, 8, 16}) EXPECT_NEAR((back.pixel(x, 0) >> shift) & 0xFF, (image.pixel(x, 0) >> shift) & 0xFF, 24);
        }
        // With 300 distinct colours and at most 256 palette entries, some pixels must change, so
        // full equality would mean the palette was never exceeded. The tolerance of 24 per channel
        // limits how far they may move.
        if (colours <= 256) {
            EXPECT_EQ(exact, colours);
        } else {
            EXPECT_LT(exact, colours);
        }
    }
}

TEST(ImageEncoder, OneBitBmpAndCcittTiff) {
    const RasterSurface picture = samplePicture();
    const OneBitImage mono = convertWB(picture.pixels());
    TempFolder folder;

    const std::string bmp = folder.file("m.bmp");
    saveOneBitImage(mono, ImageFormat::Bmp, bmp);
    const std::vector<std::uint8_t> bmpBytes = readBytes(bmp);
    const Header bh = readBmp(bmpBytes);
    EXPECT_EQ(bh.width, kWidth);
    EXPECT_EQ(bh.height, kHeight);
    EXPECT_EQ(bh.bitsPerPixel, 1);
    EXPECT_NEAR(bh.dpi, kDpi, 0.01);
    // Palette: entry 0 black, entry 1 white; rows bottom first, high bit leftmost.
    Bytes b{bmpBytes};
    // The palette follows the 14-byte file header and the info header, whose own size stands at
    // offset 14; a 40-byte info header puts it at 54.
    const std::size_t palette = 14 + b.u32(14);
    EXPECT_EQ(b.u32(palette) & 0xFFFFFF, 0u);
    EXPECT_EQ(b.u32(palette + 4) & 0xFFFFFF, 0xFFFFFFu);
    const std::size_t bottomRow = b.u32(10);
    // From the high bit: columns 0 to 3 white (1111), the line at 4 dark (0), 5 white (1), the dot
    // at 6 dark (0), then one padding bit.
    EXPECT_EQ(b.u8(bottomRow), 0b11110100);  // row 4: white except the blue line and the dot
    // Rows are padded to 4 bytes and stored bottom first, so row 1 is three rows after row 4, at
    // 12 bytes. Columns 1, 2 and 4 are dark, which shows that red and blue both turn black.
    EXPECT_EQ(b.u8(bottomRow + 4 * 3), 0b10010110);  // row 1: the red square and the blue line

    const std::string tif = folder.file("m.tif");
    saveOneBitImage(mono, ImageFormat::Tiff, tif, TiffCompression::CcittGroup4);
    const Header th = readTiff(readBytes(tif));
    EXPECT_EQ(th.width, kWidth);
    EXPECT_EQ(th.height, kHeight);
    EXPECT_EQ(th.bitsPerPixel, 1);
    EXPECT_EQ(th.compression, 4);  // CCITT Group 4
    EXPECT_NEAR(th.dpi, kDpi, 0.01);

    for (const std::string& path : {bmp, tif}) {
        const Image back = loadImage(path);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                EXPECT_EQ(back.pixel(x, y), mono.isWhite(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << path << " " << x << "," << y;
            }
        }
    }
}

TEST(ImageEncoder, FailuresAreReportedAndLeaveNoFile) {
    const RasterSurface picture = samplePicture();
    TempFolder folder;
    EXPECT_THROW(saveImage(picture.pixels(), ImageFormat::Png, folder.file("missing/a.png")), GfxError);
    {
        // The unnamed stream is destroyed at the end of the statement, so the file is closed and
        // on disk before the next save.
        std::ofstream(folder.file("plain")) << "x";
    }
    // Here the parent exists but is an ordinary file, unlike the absent folder above.
    EXPECT_THROW(saveImage(picture.pixels(), ImageFormat::Png, folder.file("plain/a.png")), GfxError);
    EXPECT_THROW(saveImage(PixelView{}, ImageFormat::Png, folder.file("empty.png")), GfxError);
    // Group 4 codes one-bit rows only, so a colour picture has to be refused and not silently
    // reduced.
    EXPECT_THROW(saveImage(picture.pixels(), ImageFormat::Tiff, folder.file("c.tif"), TiffCompression::CcittGroup4),
                 GfxError);
    // One-bit images are accepted as BMP and TIFF above; PNG is refused for them.
    EXPECT_THROW(saveOneBitImage(convertWB(picture.pixels()), ImageFormat::Png, folder.file("m.png")), GfxError);
    EXPECT_THROW(saveOneBitImage(OneBitImage(), ImageFormat::Bmp, folder.file("m.bmp")), GfxError);
    EXPECT_EQ(folder.entryCount(), 1u);  // only "plain"
}

TEST(AtomicFile, AFailedWriterLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.file("out.bin");
    std::ofstream(path) << "old";
    // A writer can fail by returning false or by throwing. Both are tried after some bytes went
    // out, and the old content must survive each time.
    EXPECT_THROW(writeFileAtomically(path, "test file", [](std::FILE* f) { std::fputs("half", f); return false; }),
                 GfxError);
    EXPECT_THROW(writeFileAtomically(path, "test file",
                                     [](std::FILE* f) -> bool { std::fputs("half", f); throw GfxError("boom"); }),
                 GfxError);
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // A writer that succeeds does replace the old content, so the checks above can't pass merely
    // because nothing is ever written.
    writeFileAtomically(path, "test file", [](std::FILE* f) { return std::fputs("new", f) >= 0; });
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folder.entryCount(), 1u);
}

// The disk fills while the picture is written (its descriptor turned to /dev/full): an encoder
// that stops at the refused write, one that throws its own failure, and a file whose last bytes
// fail at the flush all say the disk is full, not that the encoder failed.
TEST(AtomicFile, AFullDiskIsSaidToBeFull) {
  // Swapping the descriptor beneath the open stream leaves the FILE itself intact, so the code
  // under test carries on as usual while each write that reaches the kernel fails with "no space
  // left".
  const auto fillDisk = [](std::FILE* f) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ::dup2(full, ::fileno(f));
    ::close(full);
  };
  // One mebibyte is far more than a stdio buffer holds, so the write reaches the full device
  // inside the writer. A short text would only sit in the buffer.
  const std::vector<char> block(1 << 20, 'x');
  const std::function<bool(std::FILE*)> writers[] = {
      [&](std::FILE* f) {
        fillDisk(f);
        return std::fwrite(block.data(), 1, block.size(), f) == block.size();
      },
      [&](std::FILE* f) -> bool {
        fillDisk(f);
        if (std::fwrite(block.data(), 1, block.size(), f) != block.size())
          throw GfxError("cannot write test file: the encoder failed");
        return true;
      },
      [&](std::FILE* f) {
        fillDisk(f);
        // Five characters fit in the buffer, so this writer reports success and the failure
        // appears only when the stream is flushed after it returns.
        return std::fputs("small", f) >= 0;
      },
  };
  TempFolder folder;
  for (std::size_t i = 0; i < std::size(writers); ++i) {
    try {
      writeFileAtomically(folder.file("out.bin"), "test file", writers[i]);
      ADD_FAILURE() << "writer " << i << " wrote to a full disk";
    } catch (const GfxError& error) {
      // The whole message is compared, so the second writer's own "the encoder failed" must give
      // way to the disk's error.
      EXPECT_EQ(std::string(error.what()),
                "cannot write test file \"" + folder.file("out.bin") + "\": the disk is full")
          << "writer " << i;
    }
  }
  EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(ImageLoader, RefusesWhatIsNotAPicture) {
    TempFolder folder;
    // A BMP header claiming 30000 x 30000 pixels and no pixels: refused from the header.
    {
        std::vector<std::uint8_t> header(54, 0);
        // Stores the value low byte first, as BMP wants: 30000 is 0x7530 and becomes 30 75 00 00.
        const auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        header[0] = 'B', header[1] = 'M';
        // In order: file size, offset of the pixels, info header size, width and height. The
        // claimed 900 million pixels are well over the limit of 400 million.
        put32(2, 54), put32(10, 54), put32(14, 40), put32(18, 30000), put32(22, 30000);
        header[26] = 1, header[28] = 24;
        std::ofstream(folder.file("huge.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(header.data()), 54);
    }
    // A GIF whose first image claims 65535 x 65535 pixels inside a small screen.
    {
        // The screen is 10 x 10 but the image descriptor's size is FF FF FF FF, so checking the
        // screen size alone would let about 4.3 billion pixels through. No pixel data follows,
        // just an empty block chain and the trailer.
        const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0,
                                     0x21, 0xF9, 4, 0, 0, 0, 0, 0,  // graphic control extension
                                     0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 0, 0x3B};
        std::ofstream(folder.file("huge.gif"), std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    }
    for (const char* name : {"huge.bmp", "huge.gif"}) {
        try {
            loadImage(folder.file(name));
            ADD_FAILURE() << name << ": a picture of more than 400 megapixels was accepted";
        } catch (const GfxError& e) {
            // Both files lack pixel data as well, so the text is checked to be sure they were
            // refused for their size and not for being cut short.
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
        }
    }
    std::ofstream(folder.file("text.png")) << "not a picture";
    EXPECT_THROW(loadImage(folder.file("text.png")), GfxError);
    EXPECT_THROW(loadImage(folder.file("absent.png")), GfxError);
}

}  // namespace
}  // namespace kx::gfx
