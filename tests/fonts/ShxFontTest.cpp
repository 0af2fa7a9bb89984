#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>
#include <vector>
#include "../support/Corpus.h"
#include "ShxTestSupport.h"
#include "fonts/OdShxInterpreter.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdRxSystemServices.h"

using namespace fonttest;

namespace {

// A font whose shape 65 runs `program`, with font information above 21.
OdShxFontPtr fontWithA(const Bytes& program) {
  OdResult result;
  OdShxFontPtr font =
      loadedShapeFont(shapeFontFile({{0, fontInformation(21, 7)}, {65, program}}), &result);
  EXPECT_EQ(result, eOk);
  return font;
}

ShxGlyph buildA(const Bytes& program, OdUInt16 flags = 0) {
  OdShxFontPtr font = fontWithA(program);
  GlyphDrawProps props;
  props.flags = flags;
  ShxGlyph* g = font->buildGlyph(65, props, false, nullptr);
  EXPECT_NE(g, nullptr);
  return g ? *g : ShxGlyph();
}

}  // namespace

TEST(ShxSignature, KindComesFromTheSignatureText) {
  const struct {
    const char* signature;
    int kind;
  } cases[] = {
      {"AutoCAD-86 shapes 1.0\r\n\x1a", 4},  {"AutoCAD-86 shapes 1.1\x1a", 264},
      {"AutoCAD-86 unifont 1.0\r\n\x1a", 2}, {"AutoCAD-86 bigfont 1.0\r\n\x1a", 1},
      {"something else entirely here", 0},
  };
  for (const auto& c : cases) {
    Bytes file = signature(c.signature);
    file.resize(file.size() + 30, 0);
    auto stream = streamOver(file);
    EXPECT_EQ(odShxSignatureKind(*stream), c.kind) << c.signature;
  }
}

TEST(ShxSignature, UnknownOrShortFilesGiveNoFont) {
  Bytes notShx = signature("PK this is a zip archive, not a font at all");
  auto stream = streamOver(notShx);
  EXPECT_FALSE(odCreateShxFontFromStream(*stream));
  Bytes tiny = signature("AutoCAD");
  auto tinyStream = streamOver(tiny);
  EXPECT_FALSE(odCreateShxFontFromStream(*tinyStream));
}

TEST(ShxLoad, MetricsFlagsAndDuplicateCodes) {
  // No font information: above 1, below 0, not measured.
  OdShxFontPtr plain = loadedShapeFont(shapeFontFile({{65, {0x14}}}));
  EXPECT_DOUBLE_EQ(plain->getAbove(), 1.0);
  EXPECT_DOUBLE_EQ(plain->getHeight(), 1.0);
  EXPECT_DOUBLE_EQ(plain->getUnderlinePos(2.5), -0.5);
  EXPECT_DOUBLE_EQ(plain->getOverlinePos(2.5), 3.0);

  // Above byte 0: the letter A is measured; 3,2 halves the scale so (0,41) reaches 20.5.
  OdShxFontPtr measured =
      loadedShapeFont(shapeFontFile({{0, fontInformation(0, 0)}, {65, {3, 2, 8, 0, 41}}}));
  EXPECT_DOUBLE_EQ(measured->getAbove(), 21.0);
  EXPECT_DOUBLE_EQ(measured->getBelow(), 0.0);

  const Bytes both = shapeFontFile({{127, {0x10}}, {248, {0x10}}});
  EXPECT_TRUE(loadedShapeFont(both)->flags() & kOdFontHasSymbolShapes);
  const Bytes both11 = shapeFontFile({{127, {0x10}}, {248, {0x10}}}, "AutoCAD-86 shapes 1.1\x1a");
  EXPECT_FALSE(loadedShapeFont(both11)->flags() & kOdFontHasSymbolShapes);

  // The first definition of a code stays.
  OdShxFontPtr twice = loadedShapeFont(shapeFontFile({{66, {0x10}}, {66, {0x20}}}));
  GlyphDrawProps props;
  OdGePoint2d advance;
  twice->drawCharacter(66, advance, nullptr, props);
  EXPECT_DOUBLE_EQ(advance.x, 1.0);
}

TEST(ShxLoad, CorruptCountsAndLengthsAreRefused) {
  Bytes bigCount = signature("AutoCAD-86 shapes 1.0\r\n\x1a");
  putWord(bigCount, 0);
  putWord(bigCount, 0);
  putWord(bigCount, 0x8000);
  OdResult result;
  loadedShapeFont(bigCount, &result);
  EXPECT_EQ(result, eFileInternalErr);

  Bytes bigLength = shapeFontFile({{65, {0x10}}});
  bigLength[24 + 6 + 3] = 0x80;  // the length word of the one entry
  loadedShapeFont(bigLength, &result);
  EXPECT_EQ(result, eFileInternalErr);

  // Truncated in the middle of the index.
  Bytes cut = shapeFontFile({{65, {0x10}}, {66, {0x10}}});
  cut.resize(23 + 6 + 3);
  loadedShapeFont(cut, &result);
  EXPECT_EQ(result, eFileInternalErr);
  auto stream = streamOver(cut);
  EXPECT_THROW(odCreateShxFontFromStream(*stream), OdError);
}

TEST(ShxInterpreter, PolylinesCirclesAndArcs) {
  // Up one, down one: two polylines joined into one.
  ShxGlyph updown = buildA({0x14, 0x1C});
  ASSERT_EQ(updown.counts.size(), 1u);
  EXPECT_EQ(updown.counts[0], 3);

  // Clockwise full circle from octant 4 with radius 1.
  ShxGlyph circle = buildA({10, 1, 0xC0});
  ASSERT_EQ(circle.circles.size(), 1u);
  EXPECT_NEAR(circle.circles[0].centre.x, 1.0, 1e-9);
  EXPECT_NEAR(circle.circles[0].centre.y, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(circle.circles[0].radius, 1.0);
  EXPECT_NEAR(circle.advance.x, 0.0, 1e-9);

  // A half circle below the chord (10, 0).
  ShxGlyph arc = buildA({12, 10, 0, 127});
  ASSERT_EQ(arc.arcs.size(), 1u);
  EXPECT_NEAR(arc.arcs[0].start.x, 0.0, 1e-9);
  EXPECT_NEAR(arc.arcs[0].middle.x, 5.0, 1e-9);
  EXPECT_NEAR(arc.arcs[0].middle.y, -5.0, 1e-9);
  EXPECT_NEAR(arc.arcs[0].end.x, 10.0, 1e-9);
  EXPECT_NEAR(arc.advance.x, 10.0, 1e-9);
  EXPECT_NEAR(arc.boxMin.y, -5.0, 1e-9);

  // 13 ending with (0, 0) consumes two bytes: the 0x10 after it still runs.
  ShxGlyph polyArc = buildA({13, 10, 0, 0, 0, 0, 0x10});
  EXPECT_NEAR(polyArc.advance.x, 11.0, 1e-9);

  // A dot: 1 then 2 adds a point to the box without geometry.
  ShxGlyph dot = buildA({2, 0x30, 1, 2});
  EXPECT_TRUE(dot.points.empty());
  EXPECT_NEAR(dot.boxMax.x, 3.0, 1e-9);
}

TEST(ShxInterpreter, VerticalOnlyCommands) {
  const Bytes program = {14, 8, 0, OdUInt8(-5)};
  EXPECT_NEAR(buildA(program).advance.y, 0.0, 1e-9);
  EXPECT_NEAR(buildA(program, GlyphDrawProps::kVertical).advance.y, -5.0, 1e-9);
}

TEST(ShxInterpreter, HostileProgramsEndCleanly) {
  // Shape 66 calls itself: four levels run, the fifth fails.
  OdShxFontPtr recursive = loadedShapeFont(shapeFontFile({{66, {0x10, 7, 66}}}));
  ShxInterpreter run(*recursive, recursive->flags());
  OdGePoint2d end;
  EXPECT_EQ(run.runShape(66, end, false), eKeyNotFound);
  EXPECT_NEAR(end.x, 4.0, 1e-9);

  // Dividing the scale by zero rejects the shape; what came before it is kept.
  ShxGlyph zero = buildA({0x10, 3, 0, 0x10});
  EXPECT_FALSE(zero.valid);
  EXPECT_EQ(zero.counts.size(), 1u);

  // A definition without its end byte draws what it read and stops at the image's end.
  Bytes cut = shapeFontFile({{65, {0x10, 0x10, 0x10}}});
  cut.pop_back();
  OdShxFontPtr open = loadedShapeFont(cut);
  GlyphDrawProps props;
  OdGePoint2d advance;
  RecordingSink sink;
  EXPECT_EQ(open->drawCharacter(65, advance, &sink, props), eOk);

  // Sub-shapes that each call the next many times would multiply to billions of commands; the
  // budget ends the build quickly.
  Bytes fanOut;
  for (int i = 0; i < 200; ++i) fanOut.insert(fanOut.end(), {7, 67});
  Bytes leaf;
  for (int i = 0; i < 200; ++i) leaf.insert(leaf.end(), {7, 68});
  Bytes leaf2;
  for (int i = 0; i < 200; ++i) leaf2.insert(leaf2.end(), {7, 69});
  OdShxFontPtr wide = loadedShapeFont(
      shapeFontFile({{66, fanOut}, {67, leaf}, {68, leaf2}, {69, {0x10, 0x10, 0x10, 0x10}}}));
  const auto start = std::chrono::steady_clock::now();
  wide->drawCharacter(66, advance, &sink, props);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ShxGlyphCache, FallbacksCachingAndScale) {
  OdShxFontPtr font =
      loadedShapeFont(shapeFontFile({{32, {2, 0x50}}, {63, {0x40}}, {66, {4, 2, 0x10}}}));
  GlyphDrawProps props;
  OdGePoint2d advance;
  EXPECT_EQ(font->drawCharacter(160, advance, nullptr, props), eOk);  // no-break space -> space
  EXPECT_DOUBLE_EQ(advance.x, 5.0);
  EXPECT_EQ(font->drawCharacter(65, advance, nullptr, props), eOk);  // missing -> "?"
  EXPECT_DOUBLE_EQ(advance.x, 4.0);
  EXPECT_TRUE(font->findShape(63)->slots[0].valid);

  // Shape 66 doubles the scale and leaves it so: the next character is built at scale 2 in the
  // scratch slot; character 0 restores the scale.
  font->drawCharacter(66, advance, nullptr, props);
  font->drawCharacter(32, advance, nullptr, props);
  EXPECT_DOUBLE_EQ(advance.x, 10.0);
  EXPECT_FALSE(font->findShape(32)->slots[ShxShapeEntry::kScratchSlot].valid);
  font->drawCharacter(0, advance, nullptr, props);
  font->drawCharacter(32, advance, nullptr, props);
  EXPECT_DOUBLE_EQ(advance.x, 5.0);

  OdShxFontPtr bare = loadedShapeFont(shapeFontFile({{66, {0x10}}}));
  advance = OdGePoint2d(3, 3);
  EXPECT_EQ(bare->drawCharacter(65, advance, nullptr, props), eCharacterNotFound);
  EXPECT_EQ(advance, OdGePoint2d(0, 0));
}

// A glyph cached for a run is replayed without the font lock once published: a run left at
// another scale still builds its own, and runs on several threads at once draw what one run
// alone draws.
TEST(ShxGlyphCache, PublishedGlyphsKeepTheRunScaleAndAgreeAcrossThreads) {
  OdShxFontPtr font = loadedShapeFont(
      shapeFontFile({{32, {2, 0x50}}, {63, {0x40}}, {65, {0x40, 0x44}}, {66, {4, 2, 0x10}}}));
  GlyphDrawProps props;
  auto drawRun = [&](const std::vector<OdUInt16>& codes, RecordingSink& sink) {
    SequenceHandlePtr run = odCreateSequenceHandle();
    std::vector<double> advances;
    for (OdUInt16 code : codes) {
      OdGePoint2d advance;
      font->drawGlyphToSink(code, advance, &sink, props, run.get());
      advances.push_back(advance.x);
    }
    return advances;
  };
  const std::vector<OdUInt16> text = {65, 32, 65, 66, 65, 0, 65, 67};
  RecordingSink alone;
  // "A" twice at unit scale, doubled after shape 66, back after character 0; 67 is missing and
  // drawn as "?".
  EXPECT_EQ(drawRun(text, alone), (std::vector<double>{4, 5, 4, 2, 8, 0, 4, 4}));
  ASSERT_EQ(alone.polylines.size(), 6u);
  EXPECT_EQ(alone.polylines[1], alone.polylines[0]);
  EXPECT_EQ(alone.polylines[3][1], OdGePoint3d(8, 0, 0));
  EXPECT_EQ(alone.polylines[4], alone.polylines[0]);

  std::vector<RecordingSink> sinks(4);
  std::vector<std::thread> threads;
  for (RecordingSink& sink : sinks)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) drawRun(text, sink);
    });
  for (std::thread& thread : threads) thread.join();
  for (const RecordingSink& sink : sinks) {
    ASSERT_EQ(sink.polylines.size(), 200 * alone.polylines.size());
    for (std::size_t i = 0; i < sink.polylines.size(); ++i)
      ASSERT_EQ(sink.polylines[i], alone.polylines[i % alone.polylines.size()]) << i;
  }
}

TEST(ShxGlyphCache, DecorationsSpanTheUntrackedAdvance) {
  OdShxFontPtr font = loadedShapeFont(shapeFontFile({{0, fontInformation(10, 2)}, {65, {0xA0}}}));
  GlyphDrawProps props;
  props.flags =
      GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline | GlyphDrawProps::kStrikeThrough;
  props.trackingFactor = 2.0;
  RecordingSink sink;
  OdGePoint2d advance;
  ASSERT_EQ(font->drawCharacter(65, advance, &sink, props), eOk);
  EXPECT_DOUBLE_EQ(advance.x, 20.0);
  ASSERT_EQ(sink.polylines.size(), 4u);  // the glyph, then underline, overline, strike-through
  EXPECT_DOUBLE_EQ(sink.polylines[1][0].x, -1.5);
  EXPECT_DOUBLE_EQ(sink.polylines[1][1].x, 8.5);
  EXPECT_DOUBLE_EQ(sink.polylines[1][0].y, -2.0);
  EXPECT_DOUBLE_EQ(sink.polylines[2][0].y, 12.0);
  EXPECT_DOUBLE_EQ(sink.polylines[3][0].y, 5.0);
}

TEST(ShxFont, SpecialCharacterRules) {
  EXPECT_EQ(odFontDegreeChar(nullptr), 256);
  OdShxFontPtr shapes10 = loadedShapeFont(shapeFontFile({{65, {0x10}}}));
  EXPECT_EQ(odFontDegreeChar(shapes10.get()), 127);
  EXPECT_EQ(odFontPlusMinusChar(shapes10.get()), 128);
  OdShxFontPtr symbols = loadedShapeFont(shapeFontFile({{127, {0x10}}, {248, {0x10}}}));
  EXPECT_EQ(odFontDegreeChar(symbols.get()), 248);
  OdShxFontPtr shapes11 =
      loadedShapeFont(shapeFontFile({{127, {0x10}}, {248, {0x10}}}, "AutoCAD-86 shapes 1.1\x1a"));
  EXPECT_EQ(odFontDegreeChar(shapes11.get()), 256);
  bool mapped = false;
  EXPECT_EQ(odFontMapSpecialChar(shapes10.get(), 65, mapped), 65);
  EXPECT_FALSE(mapped);
  EXPECT_EQ(odFontMapSpecialChar(shapes10.get(), 176, mapped), 127);
  EXPECT_TRUE(mapped);
}

TEST(ShxFont, ShapeNames) {
  OdShxFontPtr font = loadedShapeFont(shapeFontFile({{5, {0x10}}}));
  EXPECT_EQ(font->getShapeName(5), OdString());
  EXPECT_EQ(font->findShapeByName(OdString(u"NOSUCH")), 0);
}

TEST(ShxCorpusFonts, RealFontsLoadAndDraw) {
  const auto fonts = kxtest::corpusFile("fonts");
  if (!std::filesystem::exists(fonts / "iso3098.shx")) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdStaticRxObject<OdPlainSystemServices> services;
  for (const char* name : {"iso3098.shx", "ltypeshp.shx", "kst32b.shx"}) {
    OdStreamBufPtr stream = services.createFile(OdString((fonts / name).string()));
    OdFontPtr font = odCreateShxFontFromStream(*stream);
    ASSERT_TRUE(font) << name;
    OdArray<OdUInt16> codes;
    EXPECT_GT(font->getAvailableChars(codes), 4u) << name;
    RecordingSink sink;
    GlyphDrawProps props;
    OdGePoint2d advance;
    for (OdUInt16 code : codes) font->drawCharacter(code, advance, &sink, props);
    EXPECT_FALSE(sink.polylines.empty()) << name;
  }
  // Both text fonts of the corpus are unifonts, whose sub-shape numbers are words.
  OdStreamBufPtr uni = services.createFile(OdString((fonts / "kst32b.shx").string()));
  OdFontPtr unifont = odCreateShxFontFromStream(*uni);
  EXPECT_TRUE(unifont->flags() & kOdFontUnifont);
  EXPECT_TRUE(unifont->hasCharacter(u'A'));
  EXPECT_GT(unifont->getAbove(), 1.0);
}

// Fonts the fuzzer found faults with: each must load or be refused, and draw only finite geometry.
TEST(ShxFuzzFindings, DrawOnlyFiniteGeometry) {
  OdStaticRxObject<OdPlainSystemServices> services;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KX_TEST_DATA_DIR)) {
    if (entry.path().extension() != ".shx") continue;
    ++files;
    OdStreamBufPtr stream = services.createFile(OdString(entry.path().string()));
    OdFontPtr font;
    try {
      font = odCreateShxFontFromStream(*stream);
    } catch (const OdError&) {
      continue;
    }
    if (!font) continue;
    OdArray<OdUInt16> codes;
    font->getAvailableChars(codes);
    RecordingSink sink;
    for (OdUInt16 flags : {OdUInt16(0), OdUInt16(GlyphDrawProps::kMeasureOnly),
                           OdUInt16(GlyphDrawProps::kVertical)}) {
      GlyphDrawProps props;
      props.flags = flags;
      for (OdUInt16 code : codes) {
        OdGePoint2d advance;
        font->drawCharacter(code, advance, &sink, props);
        EXPECT_TRUE(std::isfinite(advance.x) && std::isfinite(advance.y))
            << entry.path() << " " << code;
      }
    }
    for (const auto& line : sink.polylines)
      for (const OdGePoint3d& p : line)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << entry.path();
    for (const auto& arc : sink.arcs)
      for (const OdGePoint3d& p : arc)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << entry.path();
    for (const auto& [centre, radius] : sink.circles)
      EXPECT_TRUE(std::isfinite(radius)) << entry.path();
  }
  EXPECT_GT(files, 0);
}

TEST(ShxBigFont, ExtendedSubShapesFallBackOnTheLinkedFont) {
  // 0x8140 draws shape 0x41 at half size from the main font, then moves on 4 with the pen up.
  const Bytes file = bigFontFile(0, {{0x8140, {7, 0, 0x00, 0x41, 0, 0, 4, 4, 2, 0x40}}});
  auto stream = streamOver(file);
  OdFontPtr font = odCreateShxFontFromStream(*stream);
  ASSERT_TRUE(font);
  auto* big = dynamic_cast<OdShxBigFont*>(font.get());
  ASSERT_NE(big, nullptr);
  EXPECT_DOUBLE_EQ(font->getAbove(), 8.0);  // height byte 0 means 8
  EXPECT_TRUE(big->isLeadByte(0x82));
  EXPECT_FALSE(big->isLeadByte(0x85));

  GlyphDrawProps props;
  OdGePoint2d advance;
  RecordingSink alone;
  font->drawCharacter(0x8140, advance, &alone, props);
  EXPECT_TRUE(alone.polylines.empty());  // no main font to take shape 0x41 from

  OdShxFontPtr main = loadedShapeFont(shapeFontFile({{0, fontInformation(8, 0)}, {0x41, {0x80}}}));
  big->setLinkedFont(main);
  RecordingSink sink;
  ASSERT_EQ(font->drawCharacter(0x8140, advance, &sink, props),
            eOk);  // the failed build was not kept
  ASSERT_EQ(sink.polylines.size(), 1u);
  EXPECT_DOUBLE_EQ(sink.polylines[0].back().x, 4.0);
  EXPECT_DOUBLE_EQ(advance.x, 4.0);
}

TEST(ShxBigFont, CorruptIndexCountIsRefused) {
  const Bytes file = bigFontFile(10, {{0x8140, {0x10}}}, 0x8001);
  auto stream = streamOver(file);
  EXPECT_THROW(odCreateShxFontFromStream(*stream), OdError);
  Bytes cut = bigFontFile(10, {{0x8140, {0x10}}});
  cut.resize(40);
  auto cutStream = streamOver(cut);
  EXPECT_THROW(odCreateShxFontFromStream(*cutStream), OdError);
}
