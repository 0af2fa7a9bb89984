// Text through the whole road: a drawable calls text() on a vectorizer bound to a database's
// drawing context, the simplifier hands the string to the context, the context to the font
// services, and the glyphs come back as polylines and shells where the style puts them. The
// measuring answers the box the glyphs are drawn in.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "ShxTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "fonts/FontLibraries.h"
#include "fonts/OdFallbackFont.h"
#include "fonts/OdFontFileSearch.h"
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdShxFont.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiModule.h"
#include "gi/OdGiTextServices.h"
#include "gi/extents/OdGiExtCalc.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/Corpus.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// Finds fonts in the corpus font folder only, and keeps the warnings.
class FontHost : public OdDbHostAppServices {
 public:
  mutable std::vector<std::string> warnings;
  mutable std::vector<std::string> substitutesAskedFor;
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  OdString substituteFontName(const OdString& name, int kind) const override {
    substitutesAskedFor.push_back(name.toUtf8());
    return OdDbHostAppServices::substituteFontName(name, kind);
  }
  OdString searchFile(const OdString& name, OdDbDatabase*, FindFileHint) override {
    if (name.isEmpty()) return OdString();
    return odFindFontFile(name, {OdString(kxtest::corpusFile("fonts").string())}, OdString(u".shx"),
                          false);
  }
};

// Records the box of everything drawn, the points of its lines, and counts the kinds of
// primitive.
class BoxDevice : public OdGiGeometrySimplifier {
 public:
  OdGeExtents3d box;
  std::vector<OdGePoint3d> linePoints;
  int polylines = 0, shells = 0;
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    ++polylines;
    for (OdInt32 i = 0; i < count; ++i) box.addPoint(points[i]);
    linePoints.insert(linePoints.end(), points, points + count);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* points, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {
    ++shells;
    for (OdInt32 i = 0; i < n; ++i) box.addPoint(points[i]);
  }
};

bool haveFont(const char* name) {
  return std::filesystem::exists(kxtest::corpusFile(std::string("fonts/") + name));
}

OdGiTextStyle shxStyle(const char* file, double size) {
  OdGiTextStyle style;
  style.assignFontFileName(OdString(file));
  style.setTextSize(size);
  return style;
}

OdGiTextStyle trueTypeStyle(const char* face, double size) {
  OdGiTextStyle style;
  style.assignTypeface(OdString(face), false, false, 0, 34);
  style.setTextSize(size);
  return style;
}

class TextRendering : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    odLoadGiModule();
    m_module.initApp();
    m_database = m_host.newDatabase(false);
    m_context.bindDatabase(m_database.get(), false);
    m_vectorizer = std::make_unique<OdGiBaseVectorizer>();
    m_vectorizer->attachContext(&m_context);
    m_device.attachConveyorContext(m_vectorizer.get());
    const double deviations[5] = {0.001, 0.001, 0.001, 0.001, 0.001};
    m_vectorizer->modelToViewProc().assignFixedDeviations(deviations);
    m_device.setDeviationSource(&m_vectorizer->modelToViewProc().eyeDeviation());
    m_vectorizer->finalOutput().attachDestination(m_device);
  }
  void TearDown() override {
    m_vectorizer.reset();
    m_context.bindDatabase(nullptr, false);
    m_database = OdDbDatabasePtr();
    m_module.uninitApp();
    odReleaseGiModule();
    DbCoreTest::TearDown();
  }

  // Draws the text through an entity and answers the box of its glyphs.
  OdGeExtents3d draw(const OdGiTextStyle& style, const std::u16string& text,
                     const OdGePoint3d& at = OdGePoint3d(10, 5, 0)) {
    OdStaticRxObject<KxTestEntity> entity;
    entity.draw = [&](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawText(at, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text.c_str(),
                                  OdInt32(text.size()), false, &style);
    };
    m_device.box = OdGeExtents3d();
    m_device.linePoints.clear();
    m_vectorizer->beginViewVectorization();
    m_vectorizer->drawNested(&entity);
    m_vectorizer->endViewVectorization();
    return m_device.box;
  }
  OdGeExtents3d measure(const OdGiTextStyle& style, const std::u16string& text,
                        OdGePoint3d* end = nullptr) {
    OdGePoint3d low, high;
    m_context.measureTextBox(style, text.c_str(), OdInt32(text.size()), 0, low, high, end);
    return OdGeExtents3d(low, high);
  }

  OdStaticRxObject<FontHost> m_host;
  OdStaticRxObject<OdFontServicesModule> m_module;
  OdDbDatabasePtr m_database;
  OdStaticRxObject<OdGiContextForDbDatabase> m_context;
  std::unique_ptr<OdGiBaseVectorizer> m_vectorizer;
  BoxDevice m_device;
};

// One change to a style, named, for the tables of styles a text is measured in.
struct StyleChange {
  const char* what;
  void (*apply)(OdGiTextStyle&);
};

void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

TEST_F(TextRendering, ShapeFontGlyphsSitWhereTheStylePutsThem) {
  if (!haveFont("iso3098.shx")) GTEST_SKIP() << kxtest::noCorpusMessage();
  const OdGiTextStyle plain = shxStyle("iso3098.shx", 2.0);
  const OdGeExtents3d upright = draw(plain, u"HH");
  ASSERT_TRUE(upright.isValidExtents());
  EXPECT_EQ(m_device.shells, 0);
  // Capital H: on or just above the baseline up to the text height, right of the insertion point.
  const double low = upright.minPoint().y - 5.0, high = upright.maxPoint().y - 5.0;
  EXPECT_GE(low, 0.0);
  EXPECT_LT(low, 0.5);
  EXPECT_NEAR(high, 2.0, 1e-6);
  const double left = upright.minPoint().x - 10.0, right = upright.maxPoint().x - 10.0;
  EXPECT_GE(left, 0.0);
  EXPECT_GT(right - left, 1.0);

  // The box measured at the origin is the drawn box less the insertion point.
  const OdGeExtents3d measured = measure(plain, u"HH");
  expectNear(measured.minPoint() + OdGeVector3d(10, 5, 0), upright.minPoint(), 1e-6, "min");
  expectNear(measured.maxPoint() + OdGeVector3d(10, 5, 0), upright.maxPoint(), 1e-6, "max");

  struct Case {
    const char* what;
    void (*change)(OdGiTextStyle&);
    double minX, maxX, minY, maxY;  // expected box relative to the insertion point
    bool mirrored;
  };
  const double slant = std::tan(0.5);
  const Case cases[] = {
      {"width factor 2", [](OdGiTextStyle& s) { s.assignXScale(2.0); }, 2 * left, 2 * right, low,
       high, false},
      {"oblique", [](OdGiTextStyle& s) { s.assignObliqueAngle(0.5); }, left + slant * low,
       right + slant * high, low, high, false},
      // Slanted back, the box reaches left at the top and right at the bottom.
      {"oblique back", [](OdGiTextStyle& s) { s.assignObliqueAngle(2 * M_PI - 0.5); },
       left - slant * high, right - slant * low, low, high, false},
      {"backward", [](OdGiTextStyle& s) { s.markBackward(true); }, -right, -left, low, high, true},
      {"upside down", [](OdGiTextStyle& s) { s.markUpsideDown(true); }, left, right, -high, -low,
       true},
  };
  for (const Case& c : cases) {
    OdGiTextStyle style = plain;
    c.change(style);
    const OdGeExtents3d box = draw(style, u"HH");
    expectNear(box.minPoint(), OdGePoint3d(10 + c.minX, 5 + c.minY, 0), 1e-6, c.what);
    expectNear(box.maxPoint(), OdGePoint3d(10 + c.maxX, 5 + c.maxY, 0), 1e-6, c.what);
    // Mirroring is not measured: the box stays the upright one. Anything else is measured as
    // it is drawn, or a zoom to the extents cuts the text off.
    const OdGeExtents3d same = measure(style, u"HH");
    if (c.mirrored) {
      expectNear(same.minPoint(), measured.minPoint(), 1e-9, c.what);
      expectNear(same.maxPoint(), measured.maxPoint(), 1e-9, c.what);
    } else {
      expectNear(same.minPoint() + OdGeVector3d(10, 5, 0), box.minPoint(), 1e-6, c.what);
      expectNear(same.maxPoint() + OdGeVector3d(10, 5, 0), box.maxPoint(), 1e-6, c.what);
    }
  }
}

TEST_F(TextRendering, TrueTypeGlyphsAreShellsOfTheTextHeight) {
  const OdGiTextStyle style = trueTypeStyle("DejaVu Sans", 1.0);
  const OdGeExtents3d box = draw(style, u"HI");
  ASSERT_TRUE(box.isValidExtents()) << "DejaVu Sans is installed by the setup";
  EXPECT_GT(m_device.shells, 0);
  EXPECT_NEAR(box.minPoint().y, 5.0, 0.02);
  EXPECT_NEAR(box.maxPoint().y, 6.0, 0.05);
  EXPECT_GT(box.minPoint().x, 10.0);
  // The measured glyph box agrees with the drawn one.
  OdGePoint3d end;
  const OdGeExtents3d measured = measure(style, u"HI", &end);
  expectNear(measured.minPoint() + OdGeVector3d(10, 5, 0), box.minPoint(), 1e-6, "min");
  expectNear(measured.maxPoint() + OdGeVector3d(10, 5, 0), box.maxPoint(), 1e-6, "max");
  EXPECT_GT(end.x, measured.maxPoint().x);
}

// A face that can reorder a line shapes its text as a whole; the underline, overline and
// strike-through codes inside the text must still be drawn.
TEST_F(TextRendering, DecorationCodesSurviveAFaceThatShapesItsText) {
  const OdGiTextStyle style = trueTypeStyle("DejaVu Sans", 1.0);
  const OdGeExtents3d plain = draw(style, u"HI");
  ASSERT_TRUE(plain.isValidExtents()) << "DejaVu Sans is installed by the setup";
  for (const char16_t* decorated : {u"%%uHI", u"%%oHI"}) {
    const OdGeExtents3d box = draw(style, decorated);
    const bool under = decorated[2] == u'u';
    if (under)
      EXPECT_LT(box.minPoint().y, plain.minPoint().y - 0.01) << "the underline is drawn";
    else
      EXPECT_GT(box.maxPoint().y, plain.maxPoint().y + 0.01) << "the overline is drawn";
  }
}

// Measuring maps the boxes and lines the fonts hand an extents pass straight through the pen
// matrices; a vectorizer drawing the same text into an extents accumulator gives the same box,
// to the last bit, whatever the font, style and decorations.
TEST_F(TextRendering, MeasuringWithoutAVectorizerGivesTheVectorizersBoxExactly) {
  auto* services = dynamic_cast<OdDbFontServicesImpl*>(odrxGetService(u"OdDbFontServices").get());
  ASSERT_NE(services, nullptr);
  std::vector<std::pair<const char*, OdGiTextStyle>> styles = {
      {"built-in (missing file)", shxStyle("no-such-font.shx", 2.5)},
      {"TrueType", trueTypeStyle("DejaVu Sans", 2.5)}};
  if (haveFont("iso3098.shx")) styles.emplace_back("shape font", shxStyle("iso3098.shx", 2.5));
  const StyleChange changes[] = {
      {"plain", [](OdGiTextStyle&) {}},
      {"oblique", [](OdGiTextStyle& s) { s.assignObliqueAngle(0.3); }},
      {"oblique back", [](OdGiTextStyle& s) { s.assignObliqueAngle(2 * M_PI - 0.3); }},
      {"width and tracking",
       [](OdGiTextStyle& s) {
         s.assignXScale(0.7);
         s.assignTrackingPercent(1.3);
       }},
      {"underlined", [](OdGiTextStyle& s) { s.markUnderline(true); }},
      {"struck through", [](OdGiTextStyle& s) { s.markStrikeThrough(true); }},
      {"vertical", [](OdGiTextStyle& s) { s.markVertical(true); }},
      // The pen runs past the largest number within the text: the rest of it has no place.
      {"beyond the numbers", [](OdGiTextStyle& s) { s.setTextSize(1e307); }},
  };
  // Plain ASCII with every glyph cached is measured from the glyphs in one go; a character the
  // font lacks, a control code or a text longer than that path takes are walked.
  const std::u16string texts[] = {
      u"Hxy 0.5", u"%%uA%%ob%%%%c",        u"   ",     u"±中1",
      u"",        u"Room 12 door D5 wall", u"A\x7f b", std::u16string(170, u'W') + u"i."};
  for (const auto& [font, base] : styles) {
    for (const StyleChange& change : changes) {
      OdGiTextStyle style = base;
      change.apply(style);
      for (const std::u16string& text : texts) {
        for (const OdUInt32 flags : {OdUInt32(0), OdUInt32(OdGiTextServices::kRawText)}) {
          OdGePoint3d low, high, end;
          services->measureTextBox(m_context, style, text.c_str(), OdInt32(text.size()), flags, low,
                                   high, &end);
          OdStaticRxObject<OdGiExtCalc> calc;
          calc.attachContext(&m_context);
          OdGePoint3d drawnEnd;
          services->drawTextInContext(m_context, static_cast<OdGiWorldDraw&>(calc), drawnEnd,
                                      text.c_str(), OdInt32(text.size()), style, flags);
          OdGeExtents3d drawn;
          const std::string what = std::string(font) + ", " + change.what + ", flags " +
                                   std::to_string(flags) + ", text " +
                                   OdString(text.c_str()).toUtf8();
          if (!calc.getExtents(drawn)) {
            EXPECT_TRUE(low.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(0.0))) << what;
            EXPECT_TRUE(high.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(0.0))) << what;
          } else {
            EXPECT_EQ(low.x, drawn.minPoint().x) << what;
            EXPECT_EQ(low.y, drawn.minPoint().y) << what;
            EXPECT_EQ(high.x, drawn.maxPoint().x) << what;
            EXPECT_EQ(high.y, drawn.maxPoint().y) << what;
          }
          // A pen run past the numbers ends nowhere on both ways.
          const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
          EXPECT_PRED2(same, end.x, drawnEnd.x) << what;
          EXPECT_PRED2(same, end.y, drawnEnd.y) << what;
        }
      }
    }
  }
}

TEST_F(TextRendering, CharactersTheShapeFontLacksComeFromASystemFontAtTheTextHeight) {
  if (!odFallbackFontFor(0x4E2D))
    GTEST_SKIP() << "fontconfig finds no font with Chinese characters (install fonts-wqy-microhei)";
  // The built-in font stands in for the missing shape font; it has no ideographs.
  const OdGiTextStyle style = shxStyle("nochinese.shx", 2.0);
  m_device.shells = 0;
  const OdGeExtents3d drawn = draw(style, u"\u4E2D");  // 中
  ASSERT_TRUE(drawn.isValidExtents());
  EXPECT_GT(m_device.shells, 0) << "filled outlines, not the strokes of a question mark";
  EXPECT_NEAR(drawn.maxPoint().y - 5.0, 2.0, 0.6);
  EXPECT_GT(drawn.maxPoint().x - drawn.minPoint().x, 1.2);
  // Measured as drawn (multiline text lays its words out by this box), and the pen moves on past
  // the ideograph to the next shape-font character.
  const OdGeExtents3d measured = measure(style, u"\u4E2D");
  expectNear(measured.minPoint() + OdGeVector3d(10, 5, 0), drawn.minPoint(), 1e-6, "min");
  expectNear(measured.maxPoint() + OdGeVector3d(10, 5, 0), drawn.maxPoint(), 1e-6, "max");
  OdGePoint3d mixedEnd, latinEnd;
  measure(style, u"A\u4E2DA", &mixedEnd);
  measure(style, u"AA", &latinEnd);
  EXPECT_GT(mixedEnd.x - latinEnd.x, drawn.maxPoint().x - drawn.minPoint().x);
  // Characters the fallback leaves alone keep the font's own rule.
  EXPECT_EQ(odFallbackFontFor(u'?'), nullptr);
  EXPECT_EQ(odFallbackFontFor(0xA0), nullptr);
}

// iso3098.shx has no space. A space the font lacks draws nothing (no "?") and moves the pen by
// the fallback font's space at the text height; every other character keeps its own width.
TEST_F(TextRendering, ASpaceTheShapeFontLacksAdvancesByTheFallbackSpace) {
  if (!haveFont("iso3098.shx")) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdGiTextStyle style = shxStyle("iso3098.shx", 2.5);
  odGiTextServices()->loadStyleFonts(style, m_database.get());
  auto* font = dynamic_cast<OdShxFont*>(style.font().get());
  ASSERT_NE(font, nullptr);
  ASSERT_FALSE(font->hasCharacter(u' ')) << "the corpus font was to lack the space";
  OdFont* fallback = odFallbackFontForBlank();
  if (!fallback) GTEST_SKIP() << "fontconfig finds no font with a space";
  GlyphDrawProps plain;
  OdGePoint2d spaceAdvance;
  ASSERT_EQ(fallback->drawCharacter(u' ', spaceAdvance, nullptr, plain), eOk);
  const double blank = spaceAdvance.x * 2.5 / fallback->getAbove();
  ASSERT_GT(blank, 0.0);

  auto advance = [&](const std::u16string& text) {
    OdGePoint3d end;
    measure(style, text, &end);
    return end.x;
  };
  auto polylines = [&](const std::u16string& text) {
    m_device.polylines = 0;
    draw(style, text);
    return m_device.polylines;
  };
  const double words = advance(u"ISO3098") + advance(u"Hxgy") + advance(u"0123");
  EXPECT_NEAR(advance(u"ISO3098 Hxgy 0123"), words + 2 * blank, 1e-9);
  EXPECT_NEAR(advance(u"\u00A0"), blank, 1e-9) << "a no-break space is the same blank";
  EXPECT_EQ(polylines(u"ISO3098 Hxgy 0123"),
            polylines(u"ISO3098") + polylines(u"Hxgy") + polylines(u"0123"));
  EXPECT_FALSE(draw(style, u" ").isValidExtents()) << "a blank draws nothing";
  // Other missing codes keep their rule: a character the font lacks below the fallback's range
  // draws as "?".
  EXPECT_EQ(polylines(u"\x7f"), polylines(u"?"));
}

TEST_F(TextRendering, ABigFontFileHoldingAnOrdinaryFontServesAsTheMainFont) {
  if (!haveFont("iso3098.shx") || !haveFont("kst32b.shx"))
    GTEST_SKIP() << kxtest::noCorpusMessage();
  OdGiTextStyle style = shxStyle("iso3098.shx", 1.0);
  style.assignBigFontFileName(OdString(u"kst32b"));  // a unifont, not a big font
  odGiTextServices()->loadStyleFonts(style, m_database.get());
  EXPECT_EQ(style.bigFont().get(), nullptr);
  auto* main = dynamic_cast<OdShxFont*>(style.font().get());
  ASSERT_NE(main, nullptr);
  OdArray<OdUInt16> codes;
  main->getAvailableChars(codes);
  const OdFontPtr unifont =
      odFontTable()->loadShxFile(OdString(kxtest::corpusFile("fonts/kst32b.shx").string()));
  OdArray<OdUInt16> unifontCodes;
  unifont->getAvailableChars(unifontCodes);
  EXPECT_EQ(codes.size(), unifontCodes.size());
}

TEST_F(TextRendering, BigFontCharactersKeepBothPensInLine) {
  using namespace fonttest;
  // Each glyph is a stroke of 10 units along the baseline: one text height in the main font
  // (above 10), half of one in the big font (above 20).
  OdShxFontPtr main = loadedShapeFont(shapeFontFile({{0, fontInformation(10, 2)}, {65, {0xA0}}}));
  OdShxFontPtr big =
      loadedShapeFont(shapeFontFile({{0, fontInformation(20, 2)}, {0x8140, {0xA0}}}));
  big->setFlags(big->flags() | kOdFontBig);
  OdGiTextStyle style;
  style.setTextSize(1.0);
  style.setFont(OdRxObjectPtr(main.get()));
  style.setBigFont(OdRxObjectPtr(big.get()));
  style.setLoadedFlag(true);

  OdGePoint3d end;
  const OdGeExtents3d box = measure(style, u"A\\M+08140A", &end);
  EXPECT_NEAR(end.x, 2.5, 1e-9);
  EXPECT_NEAR(end.y, 0.0, 1e-9);
  EXPECT_NEAR(box.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(box.maxPoint().x, 2.5, 1e-9);
}

// A shape font whose "A" is one stroke of a text height along the baseline (above 10).
OdGiTextStyle strokeFontStyle() {
  using namespace fonttest;
  OdShxFontPtr main = loadedShapeFont(shapeFontFile({{0, fontInformation(10, 2)}, {65, {0xA0}}}));
  OdGiTextStyle style;
  style.setTextSize(1.0);
  style.setFont(OdRxObjectPtr(main.get()));
  style.setLoadedFlag(true);
  return style;
}

// A plain label's box straight from its style and the font's glyph table is measureTextBox's
// to the bit; any text that way cannot take is left to it. Each text is measured first, so that
// its glyphs are published and the plain way has them.
TEST_F(TextRendering, APlainTextsBoxFromTheGlyphTableIsTheMeasuredBoxExactly) {
  auto* services = dynamic_cast<OdDbFontServicesImpl*>(odrxGetService(u"OdDbFontServices").get());
  ASSERT_NE(services, nullptr);
  std::vector<std::pair<const char*, OdGiTextStyle>> styles = {
      {"built-in", shxStyle("no-such-font.shx", 2.5)}, {"stroke font", strokeFontStyle()}};
  if (haveFont("iso3098.shx")) styles.emplace_back("shape font", shxStyle("iso3098.shx", 2.5));
  const StyleChange changes[] = {
      {"plain", [](OdGiTextStyle&) {}},
      {"small", [](OdGiTextStyle& s) { s.setTextSize(0.0125); }},
      {"tall and narrow",
       [](OdGiTextStyle& s) {
         s.setTextSize(350.0);
         s.assignXScale(0.35);
       }},
      {"oblique", [](OdGiTextStyle& s) { s.assignObliqueAngle(0.3); }},
      {"oblique back", [](OdGiTextStyle& s) { s.assignObliqueAngle(2 * M_PI - 0.3); }},
      {"tracking", [](OdGiTextStyle& s) { s.assignTrackingPercent(1.3); }},
      {"mirrored",
       [](OdGiTextStyle& s) {
         s.markBackward(true);
         s.markUpsideDown(true);
       }},
      {"vertical", [](OdGiTextStyle& s) { s.markVertical(true); }},
      {"underlined", [](OdGiTextStyle& s) { s.markUnderline(true); }},
      {"struck through", [](OdGiTextStyle& s) { s.markStrikeThrough(true); }},
      {"fixed pitch", [](OdGiTextStyle& s) { s.assignFixedPitch(0.8, false); }},
      {"beyond the numbers", [](OdGiTextStyle& s) { s.setTextSize(1e307); }},
  };
  const std::u16string texts[] = {
      u"Label 1234", u"A",       u"   ",  u" x ",   u"",
      u"%%c12",      u"wall\\P", u"±中1", u"A\x7f", std::u16string(170, u'W')};
  int plainOnes = 0;
  for (const auto& [font, base] : styles) {
    for (const StyleChange& change : changes) {
      OdGiTextStyle style = base;
      change.apply(style);
      if (!style.isLoaded()) {
        services->loadStyleFonts(style, m_database.get());
        style.setLoadedFlag(true);
      }
      for (const std::u16string& text : texts) {
        for (const OdUInt32 flags : {OdUInt32(0), OdUInt32(OdGiTextServices::kRawText),
                                     OdUInt32(OdGiTextServices::kMeasureOnly)}) {
          const std::string what = std::string(font) + ", " + change.what + ", flags " +
                                   std::to_string(flags) + ", text " +
                                   OdString(text.c_str()).toUtf8();
          OdGePoint3d low, high, end;
          services->measureTextBox(m_context, style, text.c_str(), OdInt32(text.size()), flags, low,
                                   high, &end);
          OdGePoint3d plainLow(7, 7, 7), plainHigh(7, 7, 7), plainEnd(7, 7, 7);
          if (!services->plainTextBox(m_context, style, text.c_str(), OdInt32(text.size()), flags,
                                      plainLow, plainHigh, &plainEnd)) {
            EXPECT_TRUE(plainLow == OdGePoint3d(7, 7, 7) && plainEnd == OdGePoint3d(7, 7, 7))
                << what;
            continue;
          }
          ++plainOnes;
          const auto same = [](const OdGePoint3d& a, const OdGePoint3d& b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
          };
          EXPECT_PRED2(same, plainLow, low) << what;
          EXPECT_PRED2(same, plainHigh, high) << what;
          EXPECT_PRED2(same, plainEnd, end) << what;
          // The drawing context asks the plain way first: its answer is the same.
          OdGePoint3d contextLow, contextHigh, contextEnd;
          m_context.measureTextBox(style, text.c_str(), OdInt32(text.size()), flags, contextLow,
                                   contextHigh, &contextEnd);
          EXPECT_PRED2(same, contextLow, low) << what;
          EXPECT_PRED2(same, contextHigh, high) << what;
          EXPECT_PRED2(same, contextEnd, end) << what;
          // A recurring word's plain box is kept with the recent answers, which a style the key
          // does not tell apart (struck through) is then given: the same, measured again or not.
          for (int time = 0; time < 2; ++time) {
            m_context.measureTextBox(style, text.c_str(), OdInt32(text.size()),
                                     flags | OdGiTextServices::kRecurringText, contextLow,
                                     contextHigh, &contextEnd);
            EXPECT_PRED2(same, contextLow, low) << what << ", recurring " << time;
            EXPECT_PRED2(same, contextHigh, high) << what << ", recurring " << time;
            EXPECT_PRED2(same, contextEnd, end) << what << ", recurring " << time;
          }
        }
      }
    }
  }
  // Plain labels of every style but the decorated and pitched ones took the plain way.
  EXPECT_GT(plainOnes, 40);
}

TEST_F(TextRendering, FixedPitchStepsByThePitchInWidthUnits) {
  struct Case {
    double pitch;
    bool replaces;
    double width, tracking;
    bool vertical;
    OdGePoint2d end;  // of "AAA": the last character keeps its own advance
  };
  const Case cases[] = {
      {0.0, false, 1.0, 1.0, false, {3, 0}},   // no pitch: three advances
      {2.0, false, 1.0, 1.0, false, {7, 0}},   // each step added to the advance
      {2.0, true, 1.0, 1.0, false, {5, 0}},    // each step in place of the advance
      {2.0, false, 2.0, 1.0, false, {14, 0}},  // pitch counts in width units
      {2.0, true, 1.0, 3.0, false, {5, 0}},    // tracking does not apply under fixed pitch
      {2.0, false, 1.0, 1.0, true, {3, -4}},   // vertical text steps down
      {0.0, false, 1.0, 1.0, false, {3, 0}},   // and the cache keeps the cases apart
  };
  for (const Case& c : cases) {
    OdGiTextStyle style = strokeFontStyle();
    style.assignXScale(c.width);
    style.assignTrackingPercent(c.tracking);
    style.markVertical(c.vertical);
    style.assignFixedPitch(c.pitch, c.replaces);
    OdGePoint3d end;
    measure(style, u"AAA", &end);
    EXPECT_NEAR(end.x, c.end.x, 1e-9) << c.pitch << " " << c.replaces << " " << c.width;
    EXPECT_NEAR(end.y, c.end.y, 1e-9) << c.pitch << " " << c.replaces << " " << c.vertical;
  }
  // Into a sink every character steps, the last one too; the pitch is in units of the
  // direction vector.
  struct SinkCase {
    bool replaces, vertical;
    const char* second;  // the second glyph's stroke
  };
  const SinkCase sinkCases[] = {
      {false, false, "(6,0,0) (8,0,0)"},
      {true, false, "(4,0,0) (6,0,0)"},
      {false, true, "(2,-4,0) (4,-4,0)"},
  };
  for (const SinkCase& c : sinkCases) {
    OdGiTextStyle style = strokeFontStyle();
    style.markVertical(c.vertical);
    style.assignFixedPitch(2.0, c.replaces);
    KxDrawLog log;
    KxLoggingGeometrySink sink(log);
    m_context.drawTextToSink(&sink, OdGePoint3d::kOrigin, OdGeVector3d(2, 0, 0),
                             OdGeVector3d::kYAxis, u"AA", 2, true, style, nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find(c.second), std::string::npos) << log.lines[1];
  }
}

TEST_F(TextRendering, VerticalTrueTypeTextRunsDownACentredColumn) {
  OdGiTextStyle style = trueTypeStyle("DejaVu Sans", 1.0);
  style.markVertical(true);
  const OdGeExtents3d box = draw(style, u"HI");
  ASSERT_TRUE(box.isValidExtents()) << "DejaVu Sans is installed by the setup";
  // The column hangs below the insertion point, one text height per character, each glyph
  // centred on the middle of a text height.
  EXPECT_NEAR(box.maxPoint().y, 5.0, 0.02);
  EXPECT_NEAR(box.minPoint().y, 3.0, 0.02);
  EXPECT_NEAR((box.minPoint().x + box.maxPoint().x) / 2, 10.5, 0.05);
  EXPECT_LT(box.maxPoint().x - box.minPoint().x, 1.0);
  OdGePoint3d end;
  const OdGeExtents3d measured = measure(style, u"HI", &end);
  expectNear(measured.minPoint() + OdGeVector3d(10, 5, 0), box.minPoint(), 1e-6, "min");
  expectNear(measured.maxPoint() + OdGeVector3d(10, 5, 0), box.maxPoint(), 1e-6, "max");
  // The pen ends on the baseline of a third character: the first baseline hangs one height
  // down, each character steps one more.
  EXPECT_NEAR(end.x, 0.0, 1e-9);
  EXPECT_NEAR(end.y, -3.0, 1e-6);

  // A context that is not bound to a drawing lays the same style out along the line.
  OdStaticRxObject<OdGiContextForDbDatabase> unbound;
  OdGePoint3d low, high, along;
  unbound.measureTextBox(style, u"HI", 2, 0, low, high, &along);
  EXPECT_GT(along.x, 1.0);
  EXPECT_NEAR(along.y, 0.0, 1e-9);
}

TEST_F(TextRendering, ShapeFontStrokesCarryTheExtrusion) {
  if (!haveFont("iso3098.shx")) GTEST_SKIP() << kxtest::noCorpusMessage();
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  const OdGeVector3d extrusion(0, 0, 3);
  const OdGiTextStyle shx = shxStyle("iso3098.shx", 1.0);
  m_context.drawTextToSink(&sink, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                           u"O", 1, false, shx, &extrusion);
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines)
    EXPECT_NE(line.find("ext=(0,0,3)"), std::string::npos) << line;

  log.lines.clear();
  const OdGiTextStyle trueType = trueTypeStyle("DejaVu Sans", 1.0);
  m_context.drawTextToSink(&sink, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                           u"O", 1, false, trueType, &extrusion);
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("ext="), std::string::npos) << line;
}

// Every point of every stroke a sink receives, bit for bit, runs taken apart.
class StrokePointsSink : public OdGiEmptyGeometry {
 public:
  std::vector<std::vector<OdGePoint3d>> strokes;
  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    strokes.emplace_back(points, points + std::max(n, 0));
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType,
                          const OdGeVector3d*) override {
    strokes.push_back({a, a, a});  // the arcs keep their place among the strokes
  }
};

bool sameBits(const std::vector<std::vector<OdGePoint3d>>& a,
              const std::vector<std::vector<OdGePoint3d>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].size() != b[i].size() ||
        std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(OdGePoint3d)) != 0)
      return false;
  return true;
}

// Cached shape glyphs are mapped straight into the string's run of strokes, or placed from the
// thread's memo of glyphs under the string's linear part; with a thickness they go the whole way
// through the transform node. All give the same points, bit for bit, whatever the pen: turned,
// oblique, wide, decorated, or run past the largest number part way.
TEST_F(TextRendering, CachedShapeGlyphsGiveTheStrokesTheTransformNodeGives) {
  std::vector<OdGiTextStyle> styles = {shxStyle("no-such-font.shx", 2.5)};
  if (haveFont("iso3098.shx")) styles.push_back(shxStyle("iso3098.shx", 1.7));
  const OdGeVector3d thickness(0, 0, 1e-30);
  // The first text is walked for its control codes, the second is plain.
  for (const std::u16string text : {u"Room 12 %%uA%%u 0.5 Wx", u"Room 12 door D5 wall"}) {
    for (OdGiTextStyle style : styles) {
      for (int change = 0; change < 4; ++change) {
        if (change == 1) style.assignObliqueAngle(0.3);
        if (change == 2) style.assignXScale(0.7);
        if (change == 3) style.setTextSize(5e307);
        for (const OdGeVector3d& direction :
             {OdGeVector3d(1, 0, 0), OdGeVector3d(0.6, 0.8, 0), OdGeVector3d(3, 0, 0)}) {
          const OdGeVector3d up = OdGeVector3d(-direction.y, direction.x, 0);
          auto strokes = [&](const OdGeVector3d* extrusion) {
            StrokePointsSink sink;
            m_context.drawTextToSink(&sink, OdGePoint3d(7.25, -3.5, 0), direction, up, text.c_str(),
                                     OdInt32(text.size()), false, style, extrusion);
            return sink.strokes;
          };
          strokes(nullptr);  // every glyph of the text is cached from here on
          // The second string alike has the thread's memo keep its glyphs under the string's
          // linear part, the third takes them all from there.
          const auto straight = strokes(nullptr), remembered = strokes(nullptr);
          const auto through = strokes(&thickness);
          ASSERT_FALSE(straight.empty());
          EXPECT_TRUE(sameBits(straight, through) && sameBits(remembered, through))
              << OdString(text.c_str()).toUtf8() << ", change " << change << " direction "
              << direction.x << "," << direction.y;
        }
      }
    }
  }
}

// A plain text's glyphs are placed from what the thread keeps of them under the pen and the
// tracking of the strings before: texts that share glyphs, in turn at other places, with
// another tracking or under another pen, each give the points the transform node gives.
TEST_F(TextRendering, KeptPlainGlyphsFollowEachStringsPlaceTrackingAndPen) {
  const OdGeVector3d thickness(0, 0, 1e-30);
  struct Case {
    const char16_t* text;
    OdGePoint3d at;
    double tracking, size;
  };
  const Case cases[] = {
      {u"Room 12 door", OdGePoint3d(7.25, -3.5, 0), 1.0, 2.5},
      {u"door D5 wall", OdGePoint3d(-40, 1e6, 2), 1.0, 2.5},
      {u"door D5 wall", OdGePoint3d(-40, 1e6, 2), 1.5, 2.5},
      {u"Room 12 door", OdGePoint3d(0.1, 0.2, 0), 1.5, 2.5},
      {u"Room 12 door", OdGePoint3d(0.1, 0.2, 0), 1.5, 4.0},
      // Run past the largest number midway.
      {u"Room 12 door", OdGePoint3d(1.7e308, 0, 0), 1.0, 1e307},
      // Strokes of many runs: the gatherer hands runs on midway.
      {u"8888888888 0000000000 8888888888 0000000000 88", OdGePoint3d(3, 4, 0), 1.0, 2.5},
  };
  // Twice through: the second round finds every glyph kept by the first.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      OdGiTextStyle style = shxStyle("no-such-font.shx", c.size);
      style.assignTrackingPercent(c.tracking);
      const std::u16string text = c.text;
      auto strokes = [&](const OdGeVector3d* extrusion) {
        StrokePointsSink sink;
        m_context.drawTextToSink(&sink, c.at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                 text.c_str(), OdInt32(text.size()), false, style, extrusion);
        return sink.strokes;
      };
      // Each string twice, so that the thread's memo serves its pen.
      strokes(nullptr);
      const auto placed = strokes(nullptr);
      ASSERT_FALSE(placed.empty());
      EXPECT_TRUE(sameBits(placed, strokes(&thickness)))
          << OdString(c.text).toUtf8() << " at " << c.at.x << "," << c.at.y << " tracking "
          << c.tracking << " size " << c.size << ", round " << round;
    }
  }
}

// A sink that draws a string of its own into `inner` when the first strokes reach it: the
// string's node is still in use then.
class DrawingSink : public StrokePointsSink {
 public:
  std::function<void()> drawInner;
  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    if (auto inner = std::exchange(drawInner, nullptr)) inner();
    StrokePointsSink::drawPolyline(n, points, normal, extrusion, marker);
  }
};

// The node a string goes through is kept by the thread for the next: whatever the strings
// before it (moved only, turned, scaled, mirrored, or a string drawn while another is on its
// way), each string gives the points it gives as a new thread's first.
TEST_F(TextRendering, EachStringGivesItsOwnStrokesWhateverTheStringsBefore) {
  struct Frame {
    OdGePoint3d at;
    OdGeVector3d direction, up;
    double size;
  };
  const OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis;
  const Frame frames[] = {
      {OdGePoint3d(5, 6, 0), x, y, 1.0},
      {OdGePoint3d(-3, 2, 1), OdGeVector3d(0.6, 0.8, 0), OdGeVector3d(-0.8, 0.6, 0), 2.5},
      {OdGePoint3d(0, 0, 0), x, y, 2.5},
      {OdGePoint3d(4, 4, 0), -x, y, 2.5},
      {OdGePoint3d(1e6, -2, 0), OdGeVector3d(3, 0, 0), y, 0.5},
  };
  const std::u16string text = u"Room 12 door";
  auto strokes = [&](const Frame& f) {
    StrokePointsSink sink;
    m_context.drawTextToSink(&sink, f.at, f.direction * f.size, f.up * f.size, text.c_str(),
                             OdInt32(text.size()), false, shxStyle("no-such-font.shx", 1.0),
                             nullptr);
    return sink.strokes;
  };
  std::vector<std::vector<std::vector<OdGePoint3d>>> first;
  for (const Frame& f : frames) {
    std::thread fresh([&] { first.push_back(strokes(f)); });
    fresh.join();
    ASSERT_FALSE(first.back().empty());
  }
  // Every frame after every other, twice so that the thread's memo serves the pen too.
  for (std::size_t before = 0; before < std::size(frames); ++before)
    for (std::size_t now = 0; now < std::size(frames); ++now) {
      strokes(frames[before]);
      strokes(frames[now]);
      EXPECT_TRUE(sameBits(strokes(frames[now]), first[now])) << before << " then " << now;
    }
  // A string drawn by the sink of another on its way, when the other's first run is handed on
  // midway (its strokes, thickened, go through the node to the end): both as each alone.
  const std::u16string longText = u"8888888888 0000000000 8888888888 0000000000 88";
  const OdGeVector3d thickness(0, 0, 1e-30);
  auto outerStrokes = [&](const Frame& f, StrokePointsSink& sink) {
    m_context.drawTextToSink(&sink, f.at, f.direction * f.size, f.up * f.size, longText.c_str(),
                             OdInt32(longText.size()), false, shxStyle("no-such-font.shx", 1.0),
                             &thickness);
    return sink.strokes;
  };
  for (std::size_t outer = 0; outer < std::size(frames); ++outer) {
    std::vector<std::vector<OdGePoint3d>> alone;
    std::thread fresh([&] {
      StrokePointsSink sink;
      alone = outerStrokes(frames[outer], sink);
    });
    fresh.join();
    const std::size_t inner = (outer + 1) % std::size(frames);
    DrawingSink sink;
    std::vector<std::vector<OdGePoint3d>> innerStrokes;
    sink.drawInner = [&] { innerStrokes = strokes(frames[inner]); };
    EXPECT_TRUE(sameBits(outerStrokes(frames[outer], sink), alone) &&
                sameBits(innerStrokes, first[inner]))
        << outer << " around " << inner;
    EXPECT_TRUE(sameBits(strokes(frames[inner]), first[inner])) << inner << " after";
  }
}

TEST_F(TextRendering, MissingFontsAreSubstitutedAndReportedOncePerName) {
  struct Case {
    const char* file;
    const char* warning;  // empty: no further warning
  };
  const Case cases[] = {
      {"nosuchfont.shx", "FNTSUBST: Substituting font \"nosuchfont.shx\" by default font."},
      {"nosuchfont.shx", ""},
      {"GDT.SHX", "FNTSUBST: Substituting font \"GDT.SHX\" by default gdt font."},
      {"GDT.SHX", ""},
      {"gdt.shx", "FNTSUBST: Substituting font \"gdt.shx\" by default gdt font."},
  };
  for (const Case& c : cases) {
    m_host.warnings.clear();
    OdGiTextStyle style = shxStyle(c.file, 1.0);
    odGiTextServices()->loadStyleFonts(style, m_database.get());
    EXPECT_NE(style.font().get(), nullptr) << c.file;
    if (*c.warning)
      EXPECT_EQ(m_host.warnings, std::vector<std::string>{c.warning}) << c.file;
    else
      EXPECT_TRUE(m_host.warnings.empty()) << c.file;
  }
  // Text in a missing font is still drawn, in the default font.
  EXPECT_TRUE(draw(shxStyle("nosuchfont.shx", 1.0), u"A").isValidExtents());
}

// Within a conversion a missing font is reported once; the next conversion reports it again, as
// a conversion in a process of its own does, whatever the process reported before.
TEST_F(TextRendering, EachConversionReportsItsSubstitutedFontsOnce) {
  const auto warningsOfTwoLoads = [&] {
    m_host.warnings.clear();
    for (int load = 0; load < 2; ++load) {
      OdGiTextStyle style = shxStyle("no-such-font-of-a-conversion.shx", 1.0);
      odGiTextServices()->loadStyleFonts(style, m_database.get());
    }
    return m_host.warnings.size();
  };
  for (int conversion = 0; conversion < 2; ++conversion) {
    const OdGiConversion converting;
    const OdFontTableScope fonts;
    EXPECT_EQ(warningsOfTwoLoads(), 1u) << "conversion " << conversion;
  }
}

// Old drawings write the degree, plus/minus and diameter signs by the codes their "1.0" shape
// fonts held them under; the font standing in for a missing one must draw the signs, not "?".
TEST_F(TextRendering, OldSignCodesDrawTheSignsInTheFontStandingInForAMissingOne) {
  const OdGiTextStyle style = shxStyle("no-such-old-font.shx", 1.0);
  draw(style, u"%%d %%p %%c");
  const std::vector<OdGePoint3d> signs = m_device.linePoints;
  draw(style, u"? ? ?");
  ASSERT_NE(m_device.linePoints, signs) << "the signs are drawn, not the missing-character sign";
  draw(style, u"%%127 %%128 %%129");
  EXPECT_EQ(m_device.linePoints, signs);
}

TEST_F(TextRendering, WithoutADatabaseOnlyTheFontTableAnswers) {
  m_host.warnings.clear();
  OdGiTextStyle missing = shxStyle("never_seen_font.shx", 1.0);
  odGiTextServices()->loadStyleFonts(missing, nullptr);
  EXPECT_EQ(missing.font().get(), odFontTable()->defaultFont().get());
  EXPECT_TRUE(missing.isLoaded());
  EXPECT_TRUE(m_host.warnings.empty()) << "nothing is reported without a database";

  OdGiTextStyle cached = shxStyle("kept_in_table.shx", 1.0);
  const OdFontPtr font = odFontTable()->defaultGdtFont();
  odFontTable()->add(OdFontTable::styleKey(odStyleFontDescriptor(cached)), font,
                     OdString(u"/fonts/kept_in_table.shx"));
  odGiTextServices()->loadStyleFonts(cached, nullptr);
  EXPECT_EQ(cached.font().get(), font.get());
  EXPECT_EQ(cached.resolvedFontPath(), OdString(u"/fonts/kept_in_table.shx"));
}

// A style naming a TrueType file this system lacks ("arial.ttf") is drawn with the system's
// face for the file's family: a font found, whose path is that face's file. The host is asked
// for a substitute only for a file that no face stands for, and its asking is what the
// program's log names a substituted font by.
TEST_F(TextRendering, ATrueTypeFileTakenAsItsFamilyIsNoSubstitute) {
  FontDescriptor family;
  family.typeface = u"arial";
  OdString facePath;
  if (!odTrueTypeFaceLookup().trueTypeFileForFace(family, facePath))
    GTEST_SKIP() << "fontconfig has no face for Arial";
  m_host.substitutesAskedFor.clear();
  OdGiTextStyle byFile = shxStyle("arial.ttf", 1.0);
  odGiTextServices()->loadStyleFonts(byFile, m_database.get());
  const auto* font = dynamic_cast<const OdFont*>(byFile.font().get());
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->flags() & kOdFontTrueType);
  EXPECT_NE(byFile.resolvedFontPath().find(OdString(u".ttf")), -1)
      << byFile.resolvedFontPath().toUtf8();
  EXPECT_TRUE(m_host.substitutesAskedFor.empty());

  OdGiTextStyle missing = shxStyle("no_face_has_this_name.ttf", 1.0);
  odGiTextServices()->loadStyleFonts(missing, m_database.get());
  EXPECT_NE(std::find(m_host.substitutesAskedFor.begin(), m_host.substitutesAskedFor.end(),
                      "no_face_has_this_name.ttf"),
            m_host.substitutesAskedFor.end());
}

TEST_F(TextRendering, MissingLinetypeShapeFileGetsTheBuiltInShapes) {
  OdGiTextStyle style;
  style.assignFontFileName(OdString(u"/nowhere/old_ltypeshp.shx"));
  style.markShapeFile(true);
  odGiTextServices()->loadStyleFonts(style, m_database.get());
  auto* font = dynamic_cast<OdShxFont*>(style.font().get());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->findShapeByName(OdString(u"TRACK1")), 130);
  EXPECT_EQ(font->findShapeByName(OdString(u"AMZIGZAG")), 135);
  EXPECT_TRUE(style.flags() & OdGiTextStyle::kShapeLoaded);
}

// A shape font that is found but cannot be read is answered by the table's stand-in font, which
// serves every drawing: a style asking for it must not give the stand-in its file's name.
TEST_F(TextRendering, AnUnreadableShapeFontLeavesTheStandInFontItsName) {
  Bytes truncated = shapeFontFile({{65, {0x10}}});
  truncated.resize(truncated.size() - 6);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kx_unreadable_" + std::to_string(::getpid()) + ".shx");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(truncated.data()),
              static_cast<std::streamsize>(truncated.size()));
  }
  const OdFontPtr standIn = odFontTable()->defaultFont();
  const OdString nameBefore = standIn->getFileName();
  for (const std::string& asked : {path.string(), path.filename().string()}) {
    OdGiTextStyle style = shxStyle(path.string().c_str(), 1.0);
    style.assignFontFileName(OdString(asked.c_str()));
    odGiTextServices()->loadStyleFonts(style, m_database.get());
    EXPECT_NE(style.font().get(), nullptr) << asked;
    EXPECT_EQ(standIn->getFileName(), nameBefore) << asked;
  }
  std::filesystem::remove(path);
}

TEST_F(TextRendering, ShapeNamesAndNumbersComeFromTheStylesShapeFont) {
  OdDbFontServicesPtr services = odDbFontServices();
  ASSERT_FALSE(services.isNull());
  OdGiTextStyle shapes;
  shapes.assignFontFileName(OdString(u"/nowhere/old_ltypeshp.shx"));
  shapes.markShapeFile(true);
  EXPECT_EQ(services->shapeNumberByName(shapes, m_database.get(), OdString(u"track1")), 130);
  EXPECT_EQ(services->shapeNameByNumber(shapes, m_database.get(), 135), OdString(u"AMZIGZAG"));
  EXPECT_EQ(services->shapeNumberByName(shapes, m_database.get(), OdString(u"NOSUCH")), 0);
  EXPECT_TRUE(services->shapeNameByNumber(shapes, m_database.get(), 7).isEmpty());
  EXPECT_TRUE(shapes.font().isNull());  // the caller's style is not loaded behind its back

  // A text font holds no named shapes.
  OdGiTextStyle text;
  text.assignFontFileName(OdString(u"/nowhere/txt.shx"));
  EXPECT_EQ(services->shapeNumberByName(text, m_database.get(), OdString(u"TRACK1")), 0);
}

TEST_F(TextRendering, TextWithoutFontServicesFailsLoudly) {
  EXPECT_FALSE(odrxGetService(OdString(u"TT_FONT_ENGINE")).isNull());
  m_module.uninitApp();
  EXPECT_TRUE(odrxGetService(OdString(u"TT_FONT_ENGINE")).isNull());
  EXPECT_TRUE(odGiTextServices().isNull());
  EXPECT_THROW(draw(shxStyle("txt.shx", 1.0), u"A"), OdError);
  m_module.initApp();
}

TEST(FontServices, SupportFoldersComeFromTheEnvironment) {
  OdStaticRxObject<OdDbFontServicesImpl> services;
  const char* saved = std::getenv("ACAD");
  const std::string keep = saved ? saved : "";
  std::vector<OdString> paths;
  setenv("ACAD", "  /one/fonts ;; /two  ", 1);
  EXPECT_TRUE(services.supportPathsFromEnvironment(paths));
  EXPECT_EQ(paths, (std::vector<OdString>{OdString(u"/one/fonts"), OdString(u"/two")}));
  setenv("ACAD", "   ", 1);
  EXPECT_FALSE(services.supportPathsFromEnvironment(paths));
  EXPECT_TRUE(paths.empty());
  if (saved)
    setenv("ACAD", keep.c_str(), 1);
  else
    unsetenv("ACAD");
}

}  // namespace

// Without its text libraries the program draws TrueType text in a substitute font; the drawing's
// log must say why. A library name that is not there stands in for an uninstalled library.
TEST(TextLibraries, OneThatCannotBeOpenedIsNamedInTheDrawingsLog) {
  OdTextLibraryFiles files = odSystemTextLibraryFiles();
  files.harfBuzz = "libkestrix-no-such-shaping.so.0";
  const OdLoadedLibraryApi<OdTextLibrariesApi> missing = odLoadTextLibraries(files);
  EXPECT_EQ(missing.usable(), nullptr);
  EXPECT_EQ(missing.failure.rfind("cannot load the text shaping library (", 0), 0u)
      << missing.failure;
  EXPECT_NE(missing.failure.find("libkestrix-no-such-shaping.so.0"), std::string::npos);

  // Asking which file holds a typeface needs fontconfig alone, not the shaping library...
  const OdLoadedLibraryApi<OdTextLibrariesApi> lookup = odLoadTextLibraries(files, true);
  ASSERT_NE(lookup.usable(), nullptr) << lookup.failure;
  EXPECT_NE(lookup.api.FcFontMatch, nullptr);
  EXPECT_EQ(lookup.api.hb_shape, nullptr);
  // ...but it does need fontconfig.
  files.fontconfig = "libkestrix-no-such-configuration.so.1";
  EXPECT_EQ(odLoadTextLibraries(files, true)
                .failure.rfind("cannot load the font configuration library (", 0),
            0u);

  OdStaticRxObject<FontHost> host;
  odReportTextLibrariesMissing(&host, OdString(u"Arial"), missing.failure);
  EXPECT_EQ(host.warnings,
            std::vector<std::string>{"Refused file Arial: TrueType text drawn with a substitute "
                                     "font: " +
                                     missing.failure});
  host.warnings.clear();
  odReportTextLibrariesMissing(&host, OdString(u"Arial"), odTextLibrariesFailure());
  EXPECT_TRUE(host.warnings.empty()) << "the libraries of this machine open";
}
