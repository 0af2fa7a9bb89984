// Fonts held in memory: loaded by the path their registration gives, drawn from their own bytes,
// forgotten with their last handle.
#include <gtest/gtest.h>
#include "fonts/OdEmbeddedFonts.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFont.h"
#include "tests/support/TrueTypeFixture.h"

TEST(EmbeddedFontTest, AFaceInMemoryIsLoadedByItsPathWhileAHandleLives) {
  OdEmbeddedFontHandle handle = odRegisterEmbeddedFont(blockTrueTypeFont("Kestrix Block Face"));
  const OdString path = OdString::fromUtf8(odEmbeddedFontPath(handle).c_str());
  EXPECT_TRUE(odIsEmbeddedFontPath(path));
  EXPECT_FALSE(odIsEmbeddedFontPath(u"/proc/kestrix-embedded-fonts/0.ttf"));  // never given
  FontDescriptor request;
  request.typeface = u"Kestrix Block Face";
  OdFontPtr font = odCreateTrueTypeFont(request, path);
  ASSERT_FALSE(font.isNull());
  auto* trueType = dynamic_cast<OdTrueTypeFont*>(font.get());
  ASSERT_NE(trueType, nullptr);
  // Its "A" is the em square: as wide as it is tall, which no system face's "A" is.
  GlyphDrawProps props;
  const TrueTypeGlyph* glyph = nullptr;
  ASSERT_EQ(trueType->glyphFor(u'A', false, props, glyph), eOk);
  EXPECT_NEAR(glyph->boxMax.x - glyph->boxMin.x, glyph->boxMax.y - glyph->boxMin.y, 1e-6);
  EXPECT_GT(glyph->boxMax.y - glyph->boxMin.y, 900.0);

  handle.reset();
  EXPECT_FALSE(odIsEmbeddedFontPath(path));
  // The face opened keeps the bytes it reads for as long as it lives.
  ASSERT_EQ(trueType->glyphFor(u'B', false, props, glyph), eOk);
  EXPECT_GT(glyph->boxMax.y - glyph->boxMin.y, 900.0);
  // The path names nothing any more: no such system face either.
  EXPECT_TRUE(odCreateTrueTypeFont(request, path).isNull());
}
