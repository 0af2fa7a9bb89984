/*
 * Draws characters of a small shape font and of a system TrueType font into a recorder and
 * compares the recorded calls, as text, with the expected ones. In an ordinary pass the glyph's
 * own lines, circles and shells arrive. Once the regeneration type is kOdGiForExtents, two-point
 * polylines that span the glyph's reach stand in for them. The recorder adds to one log, so the
 * log is cleared before a second pass is checked.
 */
#include <gtest/gtest.h>
#include "../support/RecordingGeometry.h"
#include "ShxTestSupport.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "fonts/OdTrueTypeFont.h"

using namespace fonttest;

namespace {

// Above 10: decorations sit at -2 (underline), 12 (overline) and 5 (strike-through), from -1.5.
OdShxFontPtr contextFont() {
  // In a vector byte the high digit is the length and the low digit the direction: 0xA0 draws 10
  // to the right, and 0x50 after the pen-up code 2 moves 5 to the right.
  return loadedShapeFont(
      shapeFontFile({{0, fontInformation(10, 2)},
                     {65, {0xA0}},                  // a line along the baseline
                     {66, {2, 0x50}},               // pen up: moves, draws nothing
                     {67, {2, 8, OdUInt8(-5), 0}},  // moves back, box stays at the origin
                     {68, {10, 1, 0x80}}}));        // a full circle
}

}  // namespace

TEST(ShxDrawContext, DrawsThroughThePlainGeometry) {
  OdShxFontPtr font = contextFont();
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  GlyphDrawProps props;
  OdGePoint2d advance;
  ASSERT_EQ(font->drawCharacterInContext(65, advance, &draw, props), eOk);
  ASSERT_EQ(font->drawCharacterInContext(68, advance, &draw, props), eOk);
  // The arc starts at angle 0 of its circle, where the pen stands, so the centre lies one radius
  // to the left, at (-1,0).
  EXPECT_EQ(log.only({"drawPolyline", "drawCircle"}),
            (std::vector<std::string>{"drawPolyline 2 (0,0,0) (10,0,0) n(0,0,1) m-1",
                                      "drawCircle (-1,0,0) 1 (0,0,1)"}));
  // A start value other than zero shows that a code the font lacks resets the advance.
  advance = OdGePoint2d(7, 7);
  EXPECT_EQ(font->drawCharacterInContext(90, advance, &draw, props), eCharacterNotFound);
  EXPECT_EQ(advance, OdGePoint2d(0, 0));
}

TEST(ShxDrawContext, ExtentsPassDrawsBoxDiagonalsOnly) {
  OdShxFontPtr font = contextFont();
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.setRegenType(kOdGiForExtents);
  GlyphDrawProps props;
  OdGePoint2d advance;
  font->drawCharacterInContext(68, advance, &draw, props);  // the circle's box
  font->drawCharacterInContext(67, advance, &draw, props);  // box at the origin: nothing
  EXPECT_DOUBLE_EQ(advance.x, -5.0);
  // Both diagonals: under a slant either pair of corners may reach farthest out.
  EXPECT_EQ(log.only({"drawPolyline", "drawCircle"}),
            (std::vector<std::string>{"drawPolyline 2 (-2,-1,0) (0,1,0) n- m-1",
                                      "drawPolyline 2 (-2,1,0) (0,-1,0) n- m-1"}));

  // An empty glyph's underline and overline run diagonally between their heights.
  log.lines.clear();
  // Glyph 66 advances 5 without ink, so both lines run from x = -1.5 to 5 - 1.5 = 3.5.
  props.flags = GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline;
  font->drawCharacterInContext(66, advance, &draw, props);
  EXPECT_EQ(log.only({"drawPolyline"}),
            (std::vector<std::string>{"drawPolyline 2 (-1.5,-2,0) (3.5,0,0) n(0,0,1) m-1",
                                      "drawPolyline 2 (-1.5,-2,0) (3.5,12,0) n(0,0,1) m-1"}));
}

TEST(TrueTypeDrawContext, ShellsAreFilledAndExtentsUseTheBox) {
  if (odSystemFontFileForFace(OdString(u"DejaVu Sans"), false, false).isEmpty())
    FAIL() << "no DejaVu fonts installed (scripts/setup installs fonts-dejavu-core)";
  FontDescriptor request;
  request.typeface = u"DejaVu Sans";
  OdFontPtr font = odCreateTrueTypeFont(request, OdString());
  ASSERT_TRUE(font);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  GlyphDrawProps props;
  props.flags = GlyphDrawProps::kStrikeThrough;
  OdGePoint2d advance;
  ASSERT_EQ(font->drawCharacterInContext(u'B', advance, &draw, props), eOk);
  const std::vector<std::string> names = log.only({"assignFillType", "drawShell", "drawPolyline"});
  // The fill type is 1 for the shell and 2 by the time the strike-through is drawn. The count must
  // hold before the four entries are indexed.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "assignFillType 1");
  EXPECT_EQ(names[1].substr(0, 9), "drawShell");
  EXPECT_EQ(names[2], "assignFillType 2");
  EXPECT_EQ(names[3].substr(0, 14), "drawPolyline 2");

  log.lines.clear();
  draw.setRegenType(kOdGiForExtents);
  font->drawCharacterInContext(u'B', advance, &draw, props);
  EXPECT_EQ(log.only({"drawShell"}).size(), 0u);
  EXPECT_EQ(log.only({"drawPolyline"}).size(), 1u);
}
