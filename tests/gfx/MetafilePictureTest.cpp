// Metafiles drawn as pictures in the picture helper: what a metafile of fills and lines gives in
// each format, and that one the libraries cannot draw is refused with the reason while the next
// is drawn.
#include <gtest/gtest.h>

#include <array>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/MetafilePicture.h"

namespace kx::gfx {
namespace {

constexpr Argb kLeftSquare = 0xFFFF0000, kRightSquare = 0xFF0000FF, kGround = 0xFFFFFFFF;

// 200 x 100 pixels: a red square at the left, a blue one at the right, white between them.
std::vector<std::uint8_t> twoSquares(MetafileFormat format) {
  Metafile m(format, 200, 100, 96.0);
  using Square = std::array<PointI, 4>;
  const Square left{{{10, 10}, {90, 10}, {90, 90}, {10, 90}}};
  const Square right{{{110, 10}, {190, 10}, {190, 90}, {110, 90}}};
  for (const auto& [square, colour] : {std::pair{left, 0x0000FFu}, std::pair{right, 0xFF0000u}}) {
    const GdiObject brush = m.createSolidBrush(colour);
    const GdiObject pen = m.createNullPen();
    const GdiObject oldBrush = m.selectObject(brush);
    const GdiObject oldPen = m.selectObject(pen);
    m.polygon(square);
    m.selectObject(oldBrush);
    m.selectObject(oldPen);
    m.deleteObject(brush);
    m.deleteObject(pen);
  }
  return m.bytes();
}

TEST(MetafilePicture, FillsOfEitherFormatAreDrawnOnWhiteInTheirProportions) {
  const struct {
    const char* what;
    MetafileFormat format;
    MetafileKind kind;
    std::size_t skipped;
  } cases[] = {
      {"placeable Windows metafile", MetafileFormat::Wmf, MetafileKind::Windows, 0},
      // As a presentation keeps it: the placeable header left out, the extent in the records.
      {"Windows metafile without its placeable header", MetafileFormat::Wmf, MetafileKind::Windows,
       22},
      {"enhanced metafile", MetafileFormat::Emf, MetafileKind::Enhanced, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes = twoSquares(c.format);
    const Image picture =
        drawMetafile(std::span(bytes).subspan(c.skipped), c.kind, "fixture", 0, 400);
    // An enhanced metafile's frame, in hundredths of a millimetre, may round to a pixel more.
    EXPECT_EQ(picture.width(), 400);
    EXPECT_NEAR(picture.height(), 200, 2);
    if (picture.height() < 190) continue;
    EXPECT_EQ(picture.pixel(100, 100), kLeftSquare);
    EXPECT_EQ(picture.pixel(300, 100), kRightSquare);
    EXPECT_EQ(picture.pixel(200, 100), kGround);
    EXPECT_EQ(picture.pixel(5, 5), kGround);
  }
}

TEST(MetafilePicture, WhatTheLibrariesCannotDrawIsRefusedAloneWithItsReason) {
  std::vector<std::uint8_t> noMetafile(300, 0x5A);
  for (const MetafileKind kind : {MetafileKind::Windows, MetafileKind::Enhanced}) {
    SCOPED_TRACE(int(kind));
    try {
      (void)drawMetafile(noMetafile, kind, "noise", 0, 64);
      ADD_FAILURE() << "drawn";
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find("\"noise\": "), std::string::npos) << error.what();
    }
  }
  // More pixels than the caller allows.
  const std::vector<std::uint8_t> wmf = twoSquares(MetafileFormat::Wmf);
  EXPECT_THROW((void)drawMetafile(wmf, MetafileKind::Windows, "large", 1000, 400), GfxError);
  EXPECT_EQ(drawMetafile(wmf, MetafileKind::Windows, "after", 0, 40).width(), 40);
}

}  // namespace
}  // namespace kx::gfx
