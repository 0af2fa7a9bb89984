#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include "ShxTestSupport.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "fonts/OdTrueTypeFont.h"

using namespace fonttest;

namespace {

void be16(Bytes& out, OdUInt16 v) {
  out.push_back(OdUInt8(v >> 8));
  out.push_back(OdUInt8(v));
}
void tag(Bytes& out, const char* four) {
  for (int i = 0; i < 4; ++i) out.push_back(OdUInt8(four[i]));
}
void be32(Bytes& out, OdUInt32 v) {
  be16(out, OdUInt16(v >> 16));
  be16(out, OdUInt16(v));
}

struct NameRecord {
  OdUInt16 encoding;
  OdUInt16 nameId;
  std::string text;  // UTF-16 big-endian is made for encoding 1
};

// One font: offset table, one "name" table record, then the name table, all at `base`.
Bytes sfnt(const std::vector<NameRecord>& names, const char* version = "\0\1\0\0",
           OdUInt32 base = 0) {
  Bytes out;
  tag(out, version);
  be16(out, 1);
  be16(out, 0);
  be16(out, 0);
  be16(out, 0);
  tag(out, "name");
  be32(out, 0);
  be32(out, base + 28);  // the table follows this record
  be32(out, 0);
  Bytes strings;
  Bytes records;
  for (const NameRecord& n : names) {
    Bytes text;
    for (char c : n.text) {
      if (n.encoding == 1)
        be16(text, OdUInt8(c));
      else
        text.push_back(OdUInt8(c));
    }
    be16(records, n.encoding == 1 ? 3 : 1);
    be16(records, n.encoding);
    be16(records, 0);
    be16(records, n.nameId);
    be16(records, OdUInt16(text.size()));
    be16(records, OdUInt16(strings.size()));
    for (OdUInt8 b : text) strings.push_back(b);
  }
  be16(out, 0);
  be16(out, OdUInt16(names.size()));
  be16(out, OdUInt16(6 + records.size()));
  for (OdUInt8 b : records) out.push_back(b);
  for (OdUInt8 b : strings) out.push_back(b);
  return out;
}

struct FaceRead {
  bool ok;
  OdString face;
  bool bold = false, italic = false;
};

FaceRead readNames(const Bytes& bytes) {
  FaceRead r{};
  auto stream = streamOver(bytes);
  r.ok = odReadTrueTypeNameTable(*stream, r.face, r.bold, r.italic);
  return r;
}

OdString systemFont(const char16_t* face) {
  return odSystemFontFileForFace(OdString(face), false, false);
}

}  // namespace

TEST(TrueTypeNames, FamilyAndStyleFromTheNameTable) {
  const FaceRead read =
      readNames(sfnt({{1, 1, "Test Sans"}, {0, 1, "Test Sans"}, {1, 2, "Bold Italic"}}));
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.face, OdString(u"Test Sans"));  // listed twice, taken once
  EXPECT_TRUE(read.bold);
  EXPECT_TRUE(read.italic);

  const FaceRead two =
      readNames(sfnt({{1, 1, "First"}, {1, 1, "Second"}, {10, 1, "Skipped"}, {1, 2, "Regular"}}));
  EXPECT_EQ(two.face, OdString(u"First & Second"));
  EXPECT_FALSE(two.bold);

  for (const char* version : {"OTTO", "true"})
    EXPECT_TRUE(readNames(sfnt({{1, 1, "V"}}, version)).ok) << version;
  EXPECT_FALSE(readNames(sfnt({{1, 1, "V"}}, "abcd")).ok);
  EXPECT_FALSE(readNames(sfnt({{1, 2, "Bold"}})).ok);  // no family name
}

TEST(TrueTypeNames, TruncatedOrHostileTablesAnswerFalse) {
  const Bytes good = sfnt({{1, 1, "Test Sans"}});
  for (size_t cut : {size_t(3), size_t(12), size_t(20), size_t(30), size_t(40)}) {
    const Bytes part(good.begin(), good.begin() + std::ptrdiff_t(std::min(cut, good.size())));
    EXPECT_FALSE(readNames(part).ok) << cut;
  }
  Bytes farAway = good;
  farAway[20] = 0x7F;  // the table offset points far beyond the data
  EXPECT_FALSE(readNames(farAway).ok);
}

TEST(TrueTypeNames, CollectionsJoinTheirFacesAndTheCacheFindsEither) {
  Bytes file;
  tag(file, "ttcf");
  be16(file, 1);
  be16(file, 0);
  be32(file, 2);
  const Bytes first = sfnt({{1, 1, "Cambria"}}, "\0\1\0\0", 20);
  be32(file, 20);
  be32(file, OdUInt32(20 + first.size()));
  for (OdUInt8 b : first) file.push_back(b);
  const Bytes second = sfnt({{1, 1, "Cambria Math"}}, "\0\1\0\0", OdUInt32(20 + first.size()));
  for (OdUInt8 b : second) file.push_back(b);
  const auto path = std::filesystem::temp_directory_path() / "kestrix-fonts-test-cambria.ttc";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

  FontDescriptor d;
  ASSERT_TRUE(OdTrueTypeFaceLookup::readFaceFromFile(OdString(path.string()), d));
  EXPECT_EQ(d.typeface, OdString(u"Cambria & Cambria Math"));

  OdTrueTypeFaceLookup lookup;
  OdString taught(path.string());
  EXPECT_FALSE(lookup.trueTypeFileForFace(FontDescriptor(), taught));  // teaches the cache only
  FontDescriptor request;
  request.typeface = u"cambria MATH";
  OdString found;
  ASSERT_TRUE(lookup.trueTypeFileForFace(request, found));
  EXPECT_EQ(found, OdString(path.string()));
}

TEST(TrueTypeLookup, SystemFacesAndAliases) {
  if (systemFont(u"DejaVu Sans").isEmpty())
    FAIL() << "no DejaVu fonts installed (scripts/setup installs fonts-dejavu-core)";
  EXPECT_NE(systemFont(u"DejaVu Sans").find(OdString(u"DejaVuSans")), -1);
  EXPECT_TRUE(systemFont(u"No Such Face Anywhere").isEmpty());
  if (!systemFont(u"Liberation Sans").isEmpty()) {
    EXPECT_FALSE(systemFont(u"Arial").isEmpty());  // a configured alias
  }
  FontDescriptor d;
  ASSERT_TRUE(OdTrueTypeFaceLookup::readFaceFromFile(systemFont(u"DejaVu Sans"), d));
  EXPECT_EQ(d.typeface, OdString(u"DejaVu Sans"));
  EXPECT_FALSE(d.bold());
}

// Answers are kept for the process: asked again, in any order, each style keeps its own file
// and a "no" stays a "no".
TEST(TrueTypeLookup, KeptAnswersStayApartByStyle) {
  const auto file = [](const char16_t* face, bool bold) {
    return odSystemFontFileForFace(OdString(face), bold, false);
  };
  const OdString regular = file(u"DejaVu Sans", false);
  const OdString bold = file(u"DejaVu Sans", true);
  if (regular.isEmpty() || bold.isEmpty())
    FAIL() << "no DejaVu fonts installed (scripts/setup installs fonts-dejavu-core)";
  EXPECT_NE(regular, bold);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(file(u"DejaVu Sans", true), bold);
    EXPECT_EQ(file(u"DejaVu Sans", false), regular);
    EXPECT_EQ(file(u"DejaVu Sans & Other Face", false), regular);  // the first of a name list
    EXPECT_TRUE(file(u"txt", false).isEmpty());
  }
}

// A conversion alone has fontconfig read its configuration on a thread of its own while it goes
// on, and its first text may ask for a face meanwhile (the run under the thread sanitizer is the
// one that matters): the answer is the one asked alone, the lookup is prepared once the thread
// is joined, and a start after that makes no thread.
TEST(TrueTypeLookup, APreparationOnAnotherThreadServesTheQuestionsAskedMeanwhile) {
  OdSystemFontLookupWarmup warmup;
  warmup.start();
  const OdString during = systemFont(u"DejaVu Sans");
  const OdString none = systemFont(u"txt");
  warmup.finish();
  EXPECT_FALSE(warmup.started());
  EXPECT_TRUE(odSystemFontLookupPrepared());
  warmup.start();
  EXPECT_FALSE(warmup.started());
  EXPECT_FALSE(during.isEmpty());
  EXPECT_EQ(during, systemFont(u"DejaVu Sans"));
  EXPECT_TRUE(none.isEmpty());
}

// What the caller gives the thread is done there once the lookup is prepared, also when the
// lookup needs nothing more (a later drawing's libraries), and whatever it throws stays there.
TEST(TrueTypeLookup, AWarmupDoesTheCallersWorkAfterTheLookup) {
  OdSystemFontLookupWarmup first;
  first.start();
  first.finish();
  ASSERT_TRUE(odSystemFontLookupPrepared());
  int done = 0;
  OdSystemFontLookupWarmup warmup;
  warmup.start([&done] {
    ++done;
    throw std::runtime_error("the library cannot be opened");
  });
  EXPECT_TRUE(warmup.started());
  warmup.finish();
  EXPECT_EQ(done, 1);
}

class TrueTypeFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (systemFont(u"DejaVu Sans").isEmpty())
      FAIL() << "no DejaVu fonts installed (scripts/setup installs fonts-dejavu-core)";
    FontDescriptor request;
    request.typeface = u"DejaVu Sans";
    font = odCreateTrueTypeFont(request, OdString());
    ASSERT_TRUE(font);
    tt = dynamic_cast<OdTrueTypeFont*>(font.get());
  }
  OdFontPtr font;
  OdTrueTypeFont* tt = nullptr;
};

TEST_F(TrueTypeFontTest, MetricsAndCoverage) {
  EXPECT_EQ(font->flags(), OdUInt32(kOdFontTrueType));
  EXPECT_FALSE(font->isShxFont());
  EXPECT_NEAR(font->getAbove(), 1000.0, 1.0);
  EXPECT_LT(font->getBelow(), 0.0);
  EXPECT_TRUE(font->hasCharacter(u'A'));
  EXPECT_FALSE(font->hasCharacter(0xE000));
  OdArray<OdUInt16> codes;
  EXPECT_GT(font->getAvailableChars(codes), 1000u);
  EXPECT_LT(font->getUnderlinePos(1.0), 0.0);
  EXPECT_EQ(odFontDiameterChar(font.get()), 8709);
  FontDescriptor filled;
  font->fillFontDescriptor(filled);
  EXPECT_EQ(filled.typeface, OdString(u"DejaVu Sans"));
  // Variable pitch, sans serif family: 0x22.
  EXPECT_EQ(OdFontTable::styleKey(filled), OdString(u"DejaVu Sans_Font0000003400"));
  FontDescriptor missing;
  missing.typeface = u"No Such Face Anywhere";
  EXPECT_FALSE(odCreateTrueTypeFont(missing, OdString()));
}

// Arial is not installed; fontconfig stands Liberation Sans in for it, with Arial's em and
// advance widths but capitals of 1409 units where Arial's are 1467. Asked for as Arial, the face
// is scaled by Arial's capitals: its text is as wide as Arial's, its capitals a little lower.
TEST(TrueTypeFaces, AStandInIsScaledByTheCapitalsOfTheFaceAskedFor) {
  const OdString arial = systemFont(u"Arial");
  if (arial.find(OdString(u"LiberationSans")) < 0)
    GTEST_SKIP() << "Arial is installed, or fontconfig gives no Liberation Sans for it";
  EXPECT_TRUE(odSystemFaceStandsInFor(OdString(u"Arial"), OdString(u"Liberation Sans")));
  EXPECT_TRUE(odSystemFaceStandsInFor(OdString(u"arial & Other"), OdString(u"liberation sans")));
  EXPECT_FALSE(odSystemFaceStandsInFor(OdString(u"Arial"), OdString(u"Arial")));
  EXPECT_FALSE(odSystemFaceStandsInFor(OdString(u"Arial"), OdString(u"DejaVu Sans")));  // weak
  EXPECT_FALSE(odSystemFaceStandsInFor(OdString(u"Helvetica"), OdString(u"Liberation Sans")));

  const auto capitalA = [](const char16_t* typeface, double& top, double& advance) {
    FontDescriptor request;
    request.typeface = typeface;
    const OdFontPtr font = odCreateTrueTypeFont(request, OdString());
    ASSERT_TRUE(font) << OdString(typeface).toUtf8();
    EXPECT_NEAR(font->getAbove(), 1000.0, 1.0) << OdString(typeface).toUtf8();
    const TrueTypeGlyph* glyph = nullptr;
    GlyphDrawProps props;
    ASSERT_EQ(dynamic_cast<OdTrueTypeFont&>(*font).glyphFor(u'A', false, props, glyph), eOk);
    top = glyph->boxMax.y;
    advance = glyph->advance.x;
  };
  double arialTop = 0, arialAdvance = 0, ownTop = 0, ownAdvance = 0;
  capitalA(u"Arial", arialTop, arialAdvance);
  capitalA(u"Liberation Sans", ownTop, ownAdvance);
  EXPECT_NEAR(ownTop, 1000.0, 1.0);
  EXPECT_NEAR(arialTop, 1000.0 * 1409 / 1467, 1.0);
  EXPECT_NEAR(arialAdvance, ownAdvance * 1409 / 1467, 0.5);
}

TEST(TrueTypeFaces, PitchAndFamilyComeFromTheFace) {
  struct Case {
    const char16_t* face;
    int pitchAndFamily;  // fixed 1 / variable 2, family in the high nibble
  };
  const Case cases[] = {
      {u"DejaVu Sans", 0x22},      {u"DejaVu Sans Mono", 0x31}, {u"DejaVu Serif", 0x12},
      {u"Liberation Sans", 0x22},  {u"Liberation Mono", 0x31},  {u"Liberation Serif", 0x12},
  };
  int tried = 0;
  for (const Case& c : cases) {
    if (systemFont(c.face).isEmpty()) continue;
    FontDescriptor request;
    request.typeface = c.face;
    request.flags = 0x05;  // a pitch byte the face does not have
    OdFontPtr font = odCreateTrueTypeFont(request, OdString());
    ASSERT_TRUE(font) << OdString(c.face).toUtf8();
    FontDescriptor filled;
    filled.flags = 0xFF;
    font->fillFontDescriptor(filled);
    EXPECT_EQ(filled.pitchAndFamily(), c.pitchAndFamily) << OdString(c.face).toUtf8();
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no DejaVu or Liberation fonts installed";
}

TEST_F(TrueTypeFontTest, GlyphsBecomeShellsWithHoles) {
  struct Shell : RecordingSink {
    std::vector<std::vector<OdInt32>> faceLists;
    int ttfCharSupportFlags() const override { return 0; }
    void drawShell(OdInt32, const OdGePoint3d*, OdInt32 n, const OdInt32* faces,
                   const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
      faceLists.emplace_back(faces, faces + n);
    }
  } sink;
  GlyphDrawProps props;
  OdGePoint2d advance;
  ASSERT_EQ(font->drawCharacter(u'O', advance, &sink, props), eOk);
  ASSERT_EQ(sink.faceLists.size(), 1u);
  const std::vector<OdInt32>& o = sink.faceLists[0];
  ASSERT_GT(o[0], 3);
  const size_t hole = size_t(o[0]) + 1;
  ASSERT_LT(hole, o.size());
  EXPECT_LT(o[hole], 0);  // the inner contour is a hole of the outer one
  EXPECT_EQ(o.size(), size_t(o[0]) + 1 + size_t(-o[hole]) + 1);
  EXPECT_GT(advance.x, 0.0);

  sink.faceLists.clear();
  OdGePoint2d spaceAdvance;
  font->drawCharacter(u' ', spaceAdvance, &sink, props);
  EXPECT_TRUE(sink.faceLists.empty());
  EXPECT_GT(spaceAdvance.x, 0.0);

  // Tracking widens the advance by the average width; decorations follow the tracked advance.
  props.trackingFactor = 2.0;
  props.flags = GlyphDrawProps::kUnderline;
  sink.polylines.clear();
  OdGePoint2d tracked;
  font->drawCharacter(u'O', tracked, &sink, props);
  EXPECT_NEAR(tracked.x, advance.x + font->getExtraMetric(), 1e-9);
  ASSERT_EQ(sink.polylines.size(), 1u);
  EXPECT_NEAR(sink.polylines[0][1].x, tracked.x, 1e-9);
  EXPECT_DOUBLE_EQ(sink.polylines[0][0].y, font->getBelow());
}

// A character that neither the face nor any face linked for it holds is drawn as the face's
// missing-glyph sign at its advance, not dropped with the text closing up around it; C1 control
// codes the face lacks stay undrawn.
TEST_F(TrueTypeFontTest, ACharacterNoFaceHoldsIsDrawnAsTheMissingGlyphSign) {
  struct Shells : RecordingSink {
    int shells = 0;
    int ttfCharSupportFlags() const override { return 0; }
    void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                   const OdGiFaceData*, const OdGiVertexData*) override {
      ++shells;
    }
  } sink;
  GlyphDrawProps props;
  OdGePoint2d advance;
  ASSERT_FALSE(font->hasCharacter(0xE000));
  EXPECT_EQ(font->drawCharacter(0xE000, advance, &sink, props), eOk);
  EXPECT_GT(advance.x, 0.0);
  EXPECT_EQ(sink.shells, 1);

  sink.shells = 0;
  OdGePoint2d control(7, 7);
  font->drawCharacter(0x0085, control, &sink, props);
  EXPECT_EQ(control.x, 0.0);
  EXPECT_EQ(sink.shells, 0);
}

TEST_F(TrueTypeFontTest, QualityChoosesTheToleranceAndReusesFlattening) {
  const std::pair<OdUInt16, double> qualities[] = {
      {50, 2.0}, {75, 1.0}, {99, 0.04}, {100, 0.02}, {150, 0.02}};
  for (const auto& [quality, t] : qualities) {
    GlyphDrawProps props;
    props.quality = quality;
    EXPECT_NEAR(OdTrueTypeFont::toleranceFor(props), t, 1e-12) << quality;
  }
  GlyphDrawProps fine, near, coarse;
  fine.quality = 100;
  near.quality = 98;
  coarse.quality = 90;
  const TrueTypeGlyph* glyph = nullptr;
  ASSERT_EQ(tt->glyphFor(u'S', false, fine, glyph), eOk);
  const size_t finePoints = glyph->vertices.size();
  tt->glyphFor(u'S', false, near, glyph);
  EXPECT_DOUBLE_EQ(glyph->deviation, 0.02);  // reused
  tt->glyphFor(u'S', false, coarse, glyph);
  EXPECT_NEAR(glyph->deviation, 0.4, 1e-9);  // flattened again
  EXPECT_LT(glyph->vertices.size(), finePoints);
}

TEST_F(TrueTypeFontTest, RightToLeftTextIsShapedInVisualOrder) {
  EXPECT_TRUE(tt->needsReordering());
  OdArray<OdUInt16> glyphs;
  OdArray<int> order;
  tt->shapeText(OdString(u"\u05E9\u05DC\u05D5\u05DD"), glyphs, &order);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(order[0], 3);
  EXPECT_EQ(order[3], 0);
  RecordingSink sink;
  GlyphDrawProps props;
  OdGePoint2d advance;
  EXPECT_EQ(tt->drawShapedGlyph(glyphs[0], advance, &sink, props), eOk);

  // Mixed directions: the Hebrew word runs right to left inside left-to-right text.
  tt->shapeText(OdString(u"ab \u05E9\u05DC\u05D5\u05DD cd"), glyphs, &order);
  ASSERT_EQ(order.size(), 10u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.end()),
            (std::vector<int>{0, 1, 2, 6, 5, 4, 3, 7, 8, 9}));
  EXPECT_GT(advance.x, 0.0);
}
