/*
 * Reduces small pictures to one bit a pixel, by nearness to black or white and by a key colour,
 * then reads the result back pixel by pixel or as packed bytes.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/OneBitImage.h"

namespace kx::gfx {
namespace {

// The three channels sum to at most 765, so white is nearer from 383 up: yellow gives 510 and is
// white, pure red gives 255 and is black.
TEST(OneBit, NearerOfBlackAndWhiteWithTiesToBlack) {
    struct Case { Argb colour; bool white; };
    const Case cases[] = {
        {0xFF808080, true},   // grey 128, sum 384
        {0xFF7F7F7F, false},  // grey 127, sum 381
        {0xFF80807F, true},   // sum 383: the lowest white sum
        {0xFF807F7F, false},  // sum 382
        {0xFFFF0000, false}, {0xFF00FF00, false}, {0xFF0000FF, false},
        {0xFFFFFF00, true},   // yellow
        {0xFFFFFFFF, true}, {0xFF000000, false},
        {0x00000000, false},  // fully transparent counts as black
    };
    std::vector<std::uint32_t> pixels;
    for (const Case& c : cases) pixels.push_back(c.colour);
    const Image image(static_cast<int>(pixels.size()), 1, 300, pixels);
    const OneBitImage result = convertWB(image.view());
    // A result of another width must stop the test here, since the loop reads one column for each
    // case.
    ASSERT_EQ(result.width(), image.width());
    EXPECT_EQ(result.dpi(), 300);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(result.isWhite(static_cast<int>(i), 0), cases[i].white) << std::hex << cases[i].colour;
    }
}

TEST(OneBit, PacksRowsFromTheHighBit) {
    std::vector<std::uint32_t> pixels(10 * 2, 0xFF000000);
    // Rows are 10 pixels long, so index 10 + 8 is column 8 of the second row, the top bit of its
    // second byte (0x80); column 9 is the next bit down (0x40).
    pixels[0] = pixels[9] = pixels[10 + 8] = 0xFFFFFFFF;
    const OneBitImage result = convertWB(Image(10, 2, 96, pixels).view());
    ASSERT_EQ(result.bytesPerRow(), 2u);
    EXPECT_EQ(result.row(0)[0], 0x80);
    EXPECT_EQ(result.row(0)[1], 0x40);
    EXPECT_EQ(result.row(1)[0], 0x00);
    EXPECT_EQ(result.row(1)[1], 0x80);
}

TEST(OneBit, KeyedConversionIsWhiteOnlyOnTheKey) {
    // The second pixel has red 254, one step off the key.
    const Image image(4, 1, 96, {0xFFFFFFFF, 0xFFFEFFFF, 0xFFFF0000, 0xFFFFFFFF});
    const OneBitImage result = convertWB2(image.view(), Rgb{255, 255, 255});
    EXPECT_TRUE(result.isWhite(0, 0));
    EXPECT_FALSE(result.isWhite(1, 0));  // nearly white is still drawing
    EXPECT_FALSE(result.isWhite(2, 0));
    EXPECT_TRUE(result.isWhite(3, 0));
}

TEST(OneBit, EmptyPicturesFail) {
    EXPECT_THROW(convertWB(PixelView{}), GfxError);
    EXPECT_THROW(convertWB2(Image().view(), Rgb{}), GfxError);
}

}  // namespace
}  // namespace kx::gfx
