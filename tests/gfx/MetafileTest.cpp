#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Metafile.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::Bytes;
using test::readBytes;
using test::TempFolder;

constexpr ColorRef kRedRef = 0x000000FF;
constexpr ColorRef kBlueRef = 0x00FF0000;
constexpr ColorRef kWhiteRef = 0x00FFFFFF;

// The drawing routines' kind of use: a white ground, a red region, a blue outlined ring drawn
// with the alternate rule, a two-pixel black line, each object selected, used, put back and
// deleted.
void drawSample(Metafile& m) {
    const int w = m.width(), h = m.height();
    const PointI ground[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const GdiObject white = m.createSolidBrush(kWhiteRef);
    m.fillPolygonRegion(ground, white);
    m.deleteObject(white);

    const GdiObject red = m.createSolidBrush(kRedRef);
    const PointI square[] = {{4, 4}, {16, 4}, {16, 16}, {4, 16}};
    m.fillPolygonRegion(square, red);
    m.deleteObject(red);

    const GdiObject pen = m.createSolidPen(1, kBlueRef);
    const GdiObject brush = m.createSolidBrush(kBlueRef);
    const GdiObject oldPen = m.selectObject(pen);
    const GdiObject oldBrush = m.selectObject(brush);
    m.setPolyFillMode(PolyFillMode::Alternate);
    const PointI rings[] = {{20, 4}, {36, 4}, {36, 20}, {20, 20}, {24, 8}, {32, 8}, {32, 16}, {24, 16}};
    const std::uint32_t counts[] = {4, 4};
    m.polyPolygon(rings, counts);
    m.selectObject(oldPen);
    m.selectObject(oldBrush);
    m.deleteObject(pen);
    m.deleteObject(brush);

    const GdiObject thick = m.createSolidPen(3, 0);
    const GdiObject previous = m.selectObject(thick);
    m.moveTo({2, 26});
    m.lineTo({38, 26});
    const PointI zigzag[] = {{2, 2}, {10, 2}};
    m.polyline(zigzag);
    m.selectObject(previous);
    m.deleteObject(thick);
}

// Runs libwmf's converter; the picture it draws as a Cairo surface (null when it failed).
cairo_surface_t* renderWithLibwmf(const std::string& wmf, const std::string& png) {
    const std::string command = "wmf2gd --wmf-fontdir=/usr/share/fonts/truetype/dejavu --wmf-gs-fontmap='" +
                                std::string(KX_TEST_DATA_DIR) + "/Fontmap' -t png -o '" + png + "' '" + wmf + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    return cairo_image_surface_create_from_png(png.c_str());
}

std::uint32_t rgbAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v & 0xFFFFFF;
}

TEST(WmfFile, LibwmfDrawsWhatWasRecorded) {
    TempFolder folder;
    // At 72 DPI libwmf draws one pixel for each of ours.
    Metafile m(MetafileFormat::Wmf, 40, 30, 72);
    drawSample(m);
    const std::string path = folder.file("a.wmf");
    m.save(path);

    cairo_surface_t* png = renderWithLibwmf(path, folder.file("a.png"));
    ASSERT_NE(png, nullptr) << "wmf2gd (libwmf-bin) could not read the file";
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    // libwmf sizes its picture from the placeable header.
    ASSERT_EQ(w, 40);
    ASSERT_EQ(h, 30);
    const auto at = [&](int x, int y) { return rgbAt(png, x, y); };
    EXPECT_EQ(at(10, 10), 0xFF0000u);   // red square
    EXPECT_EQ(at(1, 20), 0xFFFFFFu);    // white ground
    EXPECT_EQ(at(22, 6), 0x0000FFu);    // the ring
    EXPECT_EQ(at(28, 12), 0xFFFFFFu);   // its hole, by the alternate rule
    EXPECT_EQ(at(20, 26), 0x000000u);   // the black line
    cairo_surface_destroy(png);
}

TEST(WmfFile, HeaderAndRecordsAreWellFormed) {
    Metafile m(MetafileFormat::Wmf, 40, 30, 96);
    drawSample(m);
    std::vector<std::uint8_t> bytes = m.bytes();
    const char* contents = reinterpret_cast<const char*>(bytes.data());
    const char* limit = contents + bytes.size();

    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    const int headerSize = wmfheader_get(contents, limit, &placeable, &header);
    ASSERT_GT(headerSize, 0);
    EXPECT_EQ(placeable.Key, 0x9AC6CDD7u);
    EXPECT_EQ(placeable.Dst.left, 0);
    EXPECT_EQ(placeable.Dst.right, 40);
    EXPECT_EQ(placeable.Dst.bottom, 30);
    EXPECT_EQ(placeable.Inch, 96);

    Bytes b{bytes};
    EXPECT_EQ(b.u16(20), b.u16(0) ^ b.u16(2) ^ b.u16(4) ^ b.u16(6) ^ b.u16(8) ^ b.u16(10) ^ b.u16(12) ^ b.u16(14) ^
                             b.u16(16) ^ b.u16(18));  // checksum of the placeable header
    const std::size_t start = 22;
    EXPECT_EQ(b.u32(start + 6) * 2, bytes.size() - start);  // size in words

    // Walk the records: every one safe by libUEMF's checks; mimic the player's object table.
    std::size_t at = static_cast<std::size_t>(headerSize);
    std::uint32_t largest = 0, records = 0;
    std::set<int> live;
    std::size_t maxObjects = 0;
    int lastFunction = -1;
    while (at < bytes.size()) {
        const std::size_t size = U_WMRRECSAFE_get(contents + at, limit);
        ASSERT_GT(size, 0u) << "unsafe record at " << at;
        const std::uint16_t function = b.u16(at + 4);
        largest = std::max<std::uint32_t>(largest, b.u32(at));
        if (function == 0x02FA || function == 0x02FC) {  // create pen or brush: lowest free slot
            int slot = 0;
            while (live.count(slot)) ++slot;
            live.insert(slot);
            maxObjects = std::max(maxObjects, live.size());
        } else if (function == 0x012D) {
            EXPECT_TRUE(live.count(b.u16(at + 6))) << "select of a slot not in use";
        } else if (function == 0x01F0) {
            EXPECT_EQ(live.erase(b.u16(at + 6)), 1u) << "delete of a slot not in use";
        }
        lastFunction = function;
        ++records;
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(lastFunction, 0x0000);  // end of file
    EXPECT_EQ(b.u32(start + 12), largest);
    EXPECT_GE(b.u16(start + 10), maxObjects);
}

TEST(WmfFile, FarAwayGeometryIsCutAroundThePicture) {
    TempFolder folder;
    Metafile m(MetafileFormat::Wmf, 40, 30, 72);
    const GdiObject white = m.createSolidBrush(kWhiteRef);
    const PointI ground[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    m.fillPolygonRegion(ground, white);
    // The lower third filled by a polygon reaching far beyond the 16-bit range, and a line too.
    const GdiObject blue = m.createSolidBrush(kBlueRef);
    const PointI far[] = {{-100000, 20}, {100000, 20}, {100000, 100000}, {-100000, 100000}};
    m.fillPolygonRegion(far, blue);
    m.selectObject(m.createSolidPen(3, kRedRef));
    m.moveTo({-100000, 5});
    m.lineTo({100000, 5});
    const std::string path = folder.file("far.wmf");
    m.save(path);
    cairo_surface_t* png = renderWithLibwmf(path, folder.file("far.png"));
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(png), 40);
    // libwmf fits its picture to the extent of what is drawn: far-away points left in the file
    // would shrink the picture to nothing. Cut near the frame, it stays about the same.
    EXPECT_EQ(rgbAt(png, 20, 4), 0xFF0000u);
    EXPECT_EQ(rgbAt(png, 20, 12), 0xFFFFFFu);
    int bluePixels = 0;
    for (int x = 0; x < 40; ++x) bluePixels += rgbAt(png, x, 25) == 0x0000FFu;
    EXPECT_GE(bluePixels, 32);
    cairo_surface_destroy(png);
}

// Reads an EMF record by record, as the published layout has it, with libUEMF's checks of
// each record; fails the test on anything malformed.
struct EmfSummary {
    std::vector<std::uint32_t> types;
    std::map<std::uint32_t, std::uint32_t> penColourBySlot;
    std::uint32_t handles = 0;
};

EmfSummary readEmf(const std::vector<std::uint8_t>& bytes, int width, int height, double dpi) {
    EmfSummary summary;
    Bytes b{bytes};
    EXPECT_EQ(b.u32(0), 1u);                 // header record
    EXPECT_EQ(b.u32(40), 0x464D4520u);       // " EMF"
    EXPECT_EQ(b.u32(48), bytes.size());      // total size
    EXPECT_EQ(b.i32(8), 0);
    EXPECT_EQ(b.i32(16), width - 1);         // bounds, inclusive
    EXPECT_EQ(b.i32(20), height - 1);
    EXPECT_NEAR(b.i32(32), width * 2540.0 / dpi, 1);  // frame, hundredths of a millimetre
    EXPECT_NEAR(b.i32(36), height * 2540.0 / dpi, 1);
    // Reference device: pixels per millimetre at the picture's resolution.
    EXPECT_NEAR(static_cast<double>(b.i32(72)) / b.i32(80), dpi / 25.4, 0.01);
    summary.handles = b.u16(56);

    std::size_t at = 0;
    std::set<std::uint32_t> live;
    while (at < bytes.size()) {
        const std::uint32_t type = b.u32(at), size = b.u32(at + 4);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_GE(size, 8u);
        if (size < 8 || at + size > bytes.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            break;
        }
        EXPECT_NE(U_emf_record_safe(reinterpret_cast<const char*>(bytes.data() + at)), 0) << "record type " << type;
        if (type == U_EMR_CREATEPEN || type == U_EMR_CREATEBRUSHINDIRECT) {
            const std::uint32_t slot = b.u32(at + 8);
            EXPECT_GE(slot, 1u);
            EXPECT_LT(slot, summary.handles);
            EXPECT_TRUE(live.insert(slot).second) << "slot " << slot << " created twice";
            if (type == U_EMR_CREATEPEN) summary.penColourBySlot[slot] = b.u32(at + 24);
        } else if (type == U_EMR_SELECTOBJECT) {
            const std::uint32_t slot = b.u32(at + 8);
            EXPECT_TRUE((slot & 0x80000000u) || live.count(slot)) << "select of slot " << slot;
        } else if (type == U_EMR_DELETEOBJECT) {
            EXPECT_EQ(live.erase(b.u32(at + 8)), 1u);
        }
        summary.types.push_back(type);
        at += size;
    }
    EXPECT_EQ(b.u32(52), summary.types.size());  // record count
    EXPECT_EQ(summary.types.back(), static_cast<std::uint32_t>(U_EMR_EOF));
    EXPECT_TRUE(live.empty()) << "objects left undeleted";
    return summary;
}

TEST(EmfFile, HeaderRecordsAndObjectTableAreConsistent) {
    TempFolder folder;
    Metafile m(MetafileFormat::Emf, 40, 30, 100);
    drawSample(m);
    const std::string path = folder.file("a.emf");
    m.save(path);
    const std::vector<std::uint8_t> bytes = readBytes(path);
    EXPECT_EQ(bytes, m.bytes());
    const EmfSummary s = readEmf(bytes, 40, 30, 100);
    const std::multiset<std::uint32_t> types(s.types.begin(), s.types.end());
    EXPECT_EQ(types.count(U_EMR_POLYPOLYGON), 1u);
    EXPECT_EQ(types.count(U_EMR_POLYGON), 2u);
    EXPECT_EQ(types.count(U_EMR_POLYLINE), 1u);
    EXPECT_EQ(types.count(U_EMR_MOVETOEX), 1u);
    EXPECT_EQ(types.count(U_EMR_LINETO), 1u);
    EXPECT_EQ(types.count(U_EMR_SETWINDOWEXTEX), 1u);
    EXPECT_EQ(types.count(U_EMR_SETPOLYFILLMODE), 0u);  // alternate is the default already
}

TEST(EmfFile, LineRecordsFollowTheirPen) {
    Metafile m(MetafileFormat::Emf, 10, 10, 96);
    const GdiObject pen = m.createSolidPen(3, kRedRef);
    const GdiObject old = m.selectObject(pen);
    EXPECT_TRUE(old.isDefault());
    EXPECT_TRUE(old.isPen());
    m.moveTo({1, 2});
    m.lineTo({8, 2});
    m.selectObject(old);
    m.deleteObject(pen);
    const std::vector<std::uint8_t> bytes = m.bytes();
    const EmfSummary s = readEmf(bytes, 10, 10, 96);
    // After the header and the five mapping records: create, select, move, line, select the
    // stock pen back, delete, end of file.
    const std::vector<std::uint32_t> tail(s.types.begin() + 6, s.types.end());
    EXPECT_EQ(tail, (std::vector<std::uint32_t>{U_EMR_CREATEPEN, U_EMR_SELECTOBJECT, U_EMR_MOVETOEX, U_EMR_LINETO,
                                                U_EMR_SELECTOBJECT, U_EMR_DELETEOBJECT, U_EMR_EOF}));
    ASSERT_EQ(s.penColourBySlot.size(), 1u);
    EXPECT_EQ(s.penColourBySlot.begin()->second, kRedRef);
}

// A 12 × 8 picture: an opaque red rectangle on its left half, its right half transparent, and
// below it a blue staircase whose rows cover different columns; a half-transparent pixel (alpha
// 0x40) sits in the red part.
std::vector<std::uint32_t> pictureWithTransparency() {
    std::vector<std::uint32_t> pixels(12 * 8, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) pixels[y * 12 + x] = 0xFFFF0000u;
    pixels[1 * 12 + 1] = 0x40400000u;  // premultiplied red at a quarter opacity
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x <= 2 * (y - 4) + 1; ++x) pixels[y * 12 + x] = 0xFF0000FFu;
    return pixels;
}

void drawPictureOverGround(Metafile& m, PointI at) {
    const PointI ground[] = {{0, 0}, {m.width(), 0}, {m.width(), m.height()}, {0, m.height()}};
    const GdiObject green = m.createSolidBrush(0x0000FF00);
    m.fillPolygonRegion(ground, green);
    m.deleteObject(green);
    const std::vector<std::uint32_t> pixels = pictureWithTransparency();
    m.drawPixels(PixelView{pixels.data(), 12, 8, 12, 96.0}, at);
}

// What the bitmap records of a WMF paint, read by libUEMF as the published layout has them:
// 0xRRGGBB per page pixel, 0 where no record paints. (libwmf, which draws the other records in
// these tests, stretches bitmaps by a pixel and drops one-row ones, so it cannot judge them.)
std::vector<std::uint32_t> paintedByWmfBitmaps(const std::vector<std::uint8_t>& bytes, int width,
                                               int height) {
    std::vector<std::uint32_t> page(std::size_t(width) * height, 0);
    const char* contents = reinterpret_cast<const char*>(bytes.data());
    const char* limit = contents + bytes.size();
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    std::size_t at = static_cast<std::size_t>(wmfheader_get(contents, limit, &placeable, &header));
    Bytes b{bytes};
    while (at < bytes.size()) {
        const std::size_t size = U_WMRRECSAFE_get(contents + at, limit);
        if (size == 0) {
            ADD_FAILURE() << "unsafe record at " << at;
            break;
        }
        if (b.u16(at + 4) == 0x0F43) {
            U_POINT16 dst{}, cDst{}, src{}, cSrc{};
            std::uint16_t usage = 0;
            std::uint32_t rop = 0;
            const char* dib = nullptr;
            EXPECT_GT(U_WMRSTRETCHDIB_get(contents + at, &dst, &cDst, &src, &cSrc, &usage, &rop, &dib), 0);
            EXPECT_EQ(rop, 0x00CC0020u);  // SRCCOPY
            EXPECT_EQ(cDst.x, cSrc.x);
            EXPECT_EQ(cDst.y, cSrc.y);
            const std::size_t info = static_cast<std::size_t>(dib - contents);
            EXPECT_EQ(b.u32(info), 40u);
            EXPECT_EQ(b.i32(info + 4), cSrc.x);
            EXPECT_EQ(b.i32(info + 8), cSrc.y);  // bottom-up rows
            EXPECT_EQ(b.u16(info + 14), 24);
            const std::size_t rowBytes = (std::size_t(cSrc.x) * 3 + 3) & ~std::size_t{3};
            for (int row = 0; row < cSrc.y; ++row) {
                const std::size_t first = info + 40 + rowBytes * std::size_t(cSrc.y - 1 - row);
                for (int column = 0; column < cSrc.x; ++column) {
                    const std::size_t pixel = first + 3 * std::size_t(column);
                    page[std::size_t(dst.y + row) * width + std::size_t(dst.x + column)] =
                        std::uint32_t(bytes[pixel + 2]) << 16 | std::uint32_t(bytes[pixel + 1]) << 8 | bytes[pixel];
                }
            }
        }
        at += size;
    }
    return page;
}

TEST(WmfFile, PicturesAreBitmapsOfTheirOpaquePixelsOnly) {
    Metafile m(MetafileFormat::Wmf, 40, 30, 96);
    drawPictureOverGround(m, {10, 5});
    const std::vector<std::uint32_t> page = paintedByWmfBitmaps(m.bytes(), 40, 30);
    const auto at = [&](int x, int y) { return page[std::size_t(y) * 40 + std::size_t(x)]; };
    EXPECT_EQ(at(10, 5), 0xFF0000u);  // the red part, in place
    EXPECT_EQ(at(15, 8), 0xFF0000u);
    EXPECT_EQ(at(11, 6), 0u);         // the faint pixel is left out
    EXPECT_EQ(at(16, 7), 0u);         // so is the transparent half
    EXPECT_EQ(at(11, 9), 0x0000FFu);  // the staircase: two steps on its first row...
    EXPECT_EQ(at(12, 9), 0u);
    EXPECT_EQ(at(17, 12), 0x0000FFu);  // ...eight on its last
    EXPECT_EQ(at(18, 12), 0u);
    EXPECT_EQ(std::count(page.begin(), page.end(), 0u), 40 * 30 - (6 * 4 - 1) - (2 + 4 + 6 + 8));
}

TEST(EmfFile, PicturesAreBitmapRecordsOfTheRowsThatCoverTheSameColumns) {
    struct Case {
        PointI at;
        std::size_t records;
        const char* what;
    };
    // Rows 0, 1 (two runs around the faint pixel) and 2-3 of red, then the four staircase
    // rows; a picture partly off the page keeps only its part on it (red rows 2-3, staircase
    // rows 5 to 7).
    for (const Case& c : {Case{{10, 5}, 8, "on the page"}, Case{{-2, -2}, 4, "partly off it"},
                          Case{{50, 5}, 0, "off it"}}) {
        Metafile m(MetafileFormat::Emf, 40, 30, 96);
        drawPictureOverGround(m, c.at);
        const std::vector<std::uint8_t> bytes = m.bytes();
        const EmfSummary s = readEmf(bytes, 40, 30, 96);
        EXPECT_EQ(std::count(s.types.begin(), s.types.end(), U_EMR_STRETCHDIBITS), c.records)
            << c.what;
    }
    // The first record on the page: six red columns of one row, 24 bits, bottom row first.
    Metafile m(MetafileFormat::Emf, 40, 30, 96);
    drawPictureOverGround(m, {10, 5});
    const std::vector<std::uint8_t> bytes = m.bytes();
    Bytes b{bytes};
    std::size_t at = 0;
    while (b.u32(at) != U_EMR_STRETCHDIBITS) at += b.u32(at + 4);
    EXPECT_EQ(b.i32(at + 24), 10);     // x
    EXPECT_EQ(b.i32(at + 28), 5);      // y
    EXPECT_EQ(b.i32(at + 40), 6);      // source width
    EXPECT_EQ(b.i32(at + 44), 1);      // source height
    EXPECT_EQ(b.u16(at + 80 + 14), 24);  // bits per pixel
    EXPECT_EQ(b.u32(at + 120) & 0xFFFFFFu, 0xFF0000u);  // blue, green, red bytes of red
}

TEST(Metafile, MisuseAndSizesAreRefused) {
    EXPECT_THROW(Metafile(MetafileFormat::Emf, 10, 10, 0), GfxError);
    EXPECT_THROW(Metafile(MetafileFormat::Emf, 0, 10, 96), GfxError);
    EXPECT_THROW(Metafile(MetafileFormat::Emf, 30000, 30000, 96), GfxError);  // 900 megapixels
    EXPECT_THROW(Metafile(MetafileFormat::Wmf, 40000, 10, 96), GfxError);
    EXPECT_NO_THROW(Metafile(MetafileFormat::Emf, 40000, 10, 96));

    Metafile m(MetafileFormat::Wmf, 10, 10, 96);
    const GdiObject pen = m.createSolidPen(1, 0);
    m.deleteObject(pen);
    EXPECT_THROW(m.selectObject(pen), GfxError);
    EXPECT_THROW(m.deleteObject(pen), GfxError);
    const PointI points[] = {{0, 0}, {1, 1}};
    const std::uint32_t tooMany[] = {3};
    EXPECT_THROW(m.polyPolygon(points, tooMany), GfxError);

    // A WMF takes a freed slot again, as a player does.
    const GdiObject a = m.createSolidBrush(0), b = m.createSolidBrush(0);
    m.deleteObject(a);
    m.createSolidBrush(0);
    m.deleteObject(b);
    TempFolder folder;
    EXPECT_THROW(m.save(folder.file("no/such/folder.wmf")), GfxError);
    EXPECT_EQ(folder.entryCount(), 0u);
}

}  // namespace
}  // namespace kx::gfx
