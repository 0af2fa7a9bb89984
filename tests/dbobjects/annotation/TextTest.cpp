// Single-line text: the text() call it hands the geometry for each justification, width factor,
// oblique angle and mirror flag; the insertion point worked out from measured strings; its
// setters' checks; its DXF groups; and its transforms.
#include <cmath>
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "gi/OdGiContext.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "tests/support/QuietFontServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// What one text() call carried.
struct TextCall {
  OdGePoint3d position;
  OdGeVector3d normal, direction;
  std::string text;
  bool raw = true;
  OdGiTextStyle style;
};

class TextGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* style) override {
    TextCall call{position,  normal,
                  direction, OdString(msg, length).toUtf8(),
                  raw,       style ? *style : OdGiTextStyle()};
    calls.push_back(call);
  }
  std::vector<TextCall> calls;
};

class TextDraw : public KxRecordingDrawT<OdGiWorldDraw, TextGeometry> {
 public:
  TextDraw(KxDrawLog& log, KxRecordingTraits& traits) : KxRecordingDrawT(log, traits) {}
  OdGiWorldGeometry& worldGeometry() const override {
    return const_cast<TextGeometry&>(m_geometry);
  }
  void drawNestedDrawable(const OdGiDrawable*) override {}
};

// A drawing context that measures every character as `size * xScale` wide and `size` tall; a
// "y" or "/" reaches 0.3 * size below the base line; the glyph box stops 0.1 * size short of the
// pen's end.
class MeasuringContext : public OdStaticRxObject<OdGiContext> {
 public:
  explicit MeasuringContext(OdDbDatabase* db) : m_db(db) {}
  OdRxObject* database() const override { return m_db; }
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    const double size = style.textSize(), advance = size * style.xScale();
    bool descends = false;
    for (OdInt32 i = 0; i < length; ++i) descends = descends || text[i] == u'y' || text[i] == u'/';
    minPoint = OdGePoint3d(0.0, descends ? -0.3 * size : 0.0, 0.0);
    maxPoint =
        OdGePoint3d(length > 0 ? length * advance - 0.1 * size : 0.0, length > 0 ? size : 0.0, 0.0);
    if (end) *end = OdGePoint3d(length * advance, 0.0, 0.0);
  }

 private:
  OdDbDatabase* m_db;
};

class CoreText : public AnnotationDrawingTest {
 protected:
  // A text in model space, open for write.
  OdDbTextPtr addText(const OdChar* string = u"ABCD") {
    OdDbTextPtr text = OdDbText::createObject();
    text->applyDatabaseCurrentProperties(m_db.get());
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(text.get());
    text->storeTextString(string);
    text->storeHeight(2.0);
    return text;
  }
  static OdDbTextImpl* impl(OdDbText* text) {
    return static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(text));
  }

  std::vector<TextCall> draw(const OdDbText* text, OdGiRegenType regen = kOdGiStandardDisplay) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    TextDraw worldDraw(log, traits);
    MeasuringContext context(m_db.get());
    worldDraw.setContext(&context);
    worldDraw.setRegenType(regen);
    EXPECT_TRUE(text->drawInWorld(&worldDraw));
    return worldDraw.geometry().calls;
  }

  OdDbTextStyleTableRecordPtr standardStyle(OdDb::OpenMode mode) {
    return OdDbTextStyleTableRecord::cast(m_db->idOfStandardTextStyle().openObject(mode).get());
  }
  // The standard style as a TrueType face, as its extended data gives one.
  void giveStandardStyleTheFace(const OdChar* face) {
    OdDbTextStyleTableRecordPtr style = standardStyle(OdDb::kForWrite);
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
    chain->setNext(OdResBuf::newRb(1000, OdString(face)).get());
    style->setXData(chain.get());
  }
};

void expectNear(const OdGePoint3d& got, const OdGePoint3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}
void expectNear(const OdGeVector3d& got, const OdGeVector3d& want, const char* what) {
  expectNear(OdGePoint3d(got.x, got.y, got.z), OdGePoint3d(want.x, want.y, want.z), what);
}

TEST_F(CoreText, EachTextReachesTheGeometryAsOneTextCallWithItsStyle) {
  struct Case {
    const char* what;
    double widthFactor, oblique, rotation;
    OdUInt8 generation;
    bool backward, upsideDown;
    double xScale;
    OdGeVector3d direction;
  };
  const double c30 = std::cos(OdaPI / 6), s30 = std::sin(OdaPI / 6);
  const Case cases[] = {
      {"plain", 1.0, 0.0, 0.0, 0, false, false, 1.0, OdGeVector3d(1, 0, 0)},
      {"wide and slanted", 1.5, 0.25, 0.0, 0, false, false, 1.5, OdGeVector3d(1, 0, 0)},
      {"turned", 1.0, 0.0, OdaPI / 6, 0, false, false, 1.0, OdGeVector3d(c30, s30, 0)},
      {"backward flag", 1.0, 0.0, 0.0, 0x02, true, false, 1.0, OdGeVector3d(1, 0, 0)},
      {"upside-down flag", 1.0, 0.0, 0.0, 0x04, false, true, 1.0, OdGeVector3d(1, 0, 0)},
      {"negative width mirrors", -1.0, 0.0, 0.0, 0, true, false, 1.0, OdGeVector3d(1, 0, 0)},
      {"negative width undoes the flag", -2.0, 0.0, 0.0, 0x02, false, false, 2.0,
       OdGeVector3d(1, 0, 0)},
      {"unrotatable rotation", 1.0, 0.0, 3e16, 0, false, false, 1.0, OdGeVector3d(1, 0, 0)},
  };
  for (const Case& c : cases) {
    OdDbTextPtr text = addText();
    OdDbTextImpl* record = impl(text.get());
    record->m_widthFactor = c.widthFactor;
    record->m_oblique = c.oblique;
    record->m_rotation = c.rotation;
    record->m_generationFlags = c.generation;
    text->storePosition(OdGePoint3d(1, 2, 3));
    const std::vector<TextCall> calls = draw(text.get());
    ASSERT_EQ(calls.size(), 1u) << c.what;
    const TextCall& call = calls[0];
    EXPECT_EQ(call.text, "ABCD") << c.what;
    EXPECT_FALSE(call.raw) << c.what;
    expectNear(call.position, OdGePoint3d(1, 2, 3), c.what);
    expectNear(call.normal, OdGeVector3d(0, 0, 1), c.what);
    expectNear(call.direction, c.direction, c.what);
    EXPECT_EQ(call.style.textSize(), 2.0) << c.what;
    EXPECT_EQ(call.style.xScale(), c.xScale) << c.what;
    EXPECT_NEAR(call.style.obliquingAngle(), c.oblique, 1e-12) << c.what;
    EXPECT_EQ(call.style.isBackward(), c.backward) << c.what;
    EXPECT_EQ(call.style.isUpsideDown(), c.upsideDown) << c.what;
    EXPECT_EQ(call.style.fontFileName(), OdString(u"txt")) << c.what;
    EXPECT_EQ(call.style.styleName(), OdString(u"Standard")) << c.what;
  }
}

TEST_F(CoreText, APlaneOtherThanTheWorldsTurnsPositionAndDirection) {
  OdDbTextPtr text = addText();
  text->storeNormal(OdGeVector3d(0, 0, -1));
  text->storePosition(OdGePoint3d(1, 2, 3));
  text->storeRotation(OdaPI / 2);
  const std::vector<TextCall> calls = draw(text.get());
  ASSERT_EQ(calls.size(), 1u);
  expectNear(calls[0].position, OdGePoint3d(1, 2, 3), "position");
  expectNear(calls[0].normal, OdGeVector3d(0, 0, -1), "normal");
  // Seen from below the plane's X axis is the world's -X; its Y axis is the world's Y.
  expectNear(calls[0].direction, OdGeVector3d(0, 1, 0), "direction");
}

TEST_F(CoreText, HeightZeroTakesTextSizeAndAShapeFileStyleGivesWayToTheStandardOne) {
  OdDbTextPtr text = addText();
  impl(text.get())->m_height = 0.0;
  OdDbTextStyleTableRecordPtr shapes = OdDbTextStyleTableRecord::createObject();
  OdDbTextStyleTableRecordImpl* shapesRecord =
      static_cast<OdDbTextStyleTableRecordImpl*>(OdDbObjectImpl::getImpl(shapes.get()));
  shapesRecord->setFlags(OdDbTextStyleTableRecordImpl::kShapeFile);
  shapes->setFileName(u"ltypeshp.shx");
  OdDbSymbolTablePtr styles =
      OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
  text->storeTextStyle(styles->add(shapes.get()));

  const std::vector<TextCall> calls = draw(text.get());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style.textSize(), m_db->getTEXTSIZE());
  EXPECT_EQ(calls[0].style.fontFileName(), OdString(u"txt"));
  EXPECT_FALSE(calls[0].style.isShape());
}

TEST_F(CoreText, TheStyleRecordGivesFontsFlagsAndTheTypefaceOfItsExtendedData) {
  OdDbTextStyleTableRecordPtr style = standardStyle(OdDb::kForWrite);
  style->setBigFontFileName(u"bigfont.shx");
  style->setIsBackwards(true);
  style->setXScale(0.8);
  OdGiTextStyle made;
  odGiTextStyleFromStyleRecord(style.get(), made);
  EXPECT_EQ(made.fontFileName(), OdString(u"txt"));
  EXPECT_EQ(made.bigFontFileName(), OdString(u"bigfont.shx"));
  EXPECT_TRUE(made.isShxFont());
  EXPECT_TRUE(made.isBackward());
  EXPECT_EQ(made.xScale(), 0.8);
  EXPECT_FALSE(made.isLoaded());  // the drawing context loads the fonts

  // A TrueType face named in the "ACAD" extended data: bold, charset 161, pitch 34.
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  chain->setNext(OdResBuf::newRb(1000, OdString(u"Arial")).get());
  chain->next()->setNext(OdResBuf::newRb(1071, OdInt64(0x2000000 | (161 << 8) | 34)).get());
  style->setXData(chain.get());
  odGiTextStyleFromStyleRecord(style.get(), made);
  OdString face;
  bool bold = false, italic = true;
  int charset = 0, pitch = 0;
  made.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 161);
  EXPECT_EQ(pitch, 34);
  EXPECT_FALSE(made.isShxFont());

  // An id that is no text style leaves the style alone.
  OdGiTextStyle untouched;
  untouched.setTextSize(7.0);
  odGiTextStyleFromStyleId(m_db->idOfModelSpaceBlock(), untouched);
  EXPECT_EQ(untouched.textSize(), 7.0);
}

// While a picture's memo lives, each record's style is made once and kept: texts of two styles
// each get their own, and a record changed after the memo has ended gives its new style.
TEST_F(CoreText, APicturesMemoKeepsEachRecordsStyleOnlyWhileItLives) {
  OdDbTextStyleTableRecordPtr notes = OdDbTextStyleTableRecord::createObject();
  notes->setName(u"Notes");
  notes->setFileName(u"romans");
  OdDbSymbolTablePtr styles =
      OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
  const OdDbObjectId notesId = styles->add(notes.get());
  styles.release();
  notes.release();
  OdDbTextPtr plain = addText(u"AB");
  OdDbTextPtr noted = addText(u"CD");
  noted->storeTextStyle(notesId);
  auto fontOf = [&](const OdDbText* text) {
    const std::vector<TextCall> calls = draw(text);
    return calls.size() == 1 ? calls[0].style.fontFileName().toUtf8() : std::string("?");
  };
  {
    OdDbPictureMemo memo(m_db.get());
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(fontOf(plain.get()), "txt") << pass;
      EXPECT_EQ(fontOf(noted.get()), "romans") << pass;
    }
    // Not a text style: nothing is made, nor kept.
    OdGiTextStyle untouched;
    untouched.setTextSize(7.0);
    odGiTextStyleFromStyleId(m_db->idOfModelSpaceBlock(), untouched);
    odGiTextStyleFromStyleId(m_db->idOfModelSpaceBlock(), untouched);
    EXPECT_EQ(untouched.textSize(), 7.0);
  }
  OdDbTextStyleTableRecordPtr changed =
      OdDbTextStyleTableRecord::cast(notesId.openObject(OdDb::kForWrite).get());
  changed->setFileName(u"simplex");
  changed.release();
  EXPECT_EQ(fontOf(noted.get()), "simplex");
  OdDbPictureMemo next(m_db.get());
  EXPECT_EQ(fontOf(noted.get()), "simplex");
}

// Text services that give every style one font of their own and count the loads.
class CountingTextServices : public KxQuietFontServices {
 public:
  void loadStyleFonts(OdGiTextStyle& style, OdRxObject*) override {
    ++loads;
    style.setFont(font);
  }
  int loads = 0;
  OdRxObjectPtr font = OdRxObjectPtr(OdResBuf::newRb(1, OdString(u"font")).get());
};

// The counting services registered for the scope's life.
struct CountingTextServicesScope {
  CountingTextServicesScope() { odrxPutService(OdString(u"OdDbFontServices"), &services); }
  ~CountingTextServicesScope() { odrxRemoveService(OdString(u"OdDbFontServices")); }
  OdStaticRxObject<CountingTextServices> services;
};

// While a picture's memo lives, a style's fonts are loaded at its first text and every text of
// it comes with them; a text with nothing to draw loads none, and without a memo the fonts are
// left to the drawing context, as before.
TEST_F(CoreText, APicturesMemoLoadsAStylesFontsOnceForItsTexts) {
  CountingTextServicesScope scope;
  const CountingTextServices& services = scope.services;
  OdDbTextPtr first = addText(u"AB");
  OdDbTextPtr second = addText(u"CD");
  OdDbTextPtr empty = addText(u"");
  {
    OdDbPictureMemo memo(m_db.get());
    for (const TextCall& call : draw(empty.get())) EXPECT_FALSE(call.style.isLoaded());
    EXPECT_EQ(services.loads, 0);
    for (const OdDbText* text : {first.get(), second.get(), first.get()}) {
      const std::vector<TextCall> calls = draw(text);
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(calls[0].style.isLoaded());
      EXPECT_EQ(calls[0].style.font().get(), services.font.get());
      EXPECT_EQ(calls[0].style.fontFileName(), OdString(u"txt"));
      EXPECT_EQ(calls[0].style.textSize(), 2.0);
    }
    EXPECT_EQ(services.loads, 1);
  }
  const std::vector<TextCall> calls = draw(first.get());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].style.isLoaded());
  EXPECT_TRUE(calls[0].style.font().isNull());
  EXPECT_EQ(services.loads, 1);
}

// A character that switches a loaded TrueType style to another character set leaves the fonts
// of its own set behind: the drawing context loads the switched face anew.
TEST_F(CoreText, AStyleSwitchedToAnotherCharacterSetComesWithoutItsOldFonts) {
  CountingTextServicesScope scope;
  giveStandardStyleTheFace(u"Arial");
  OdDbTextPtr plain = addText(u"ab");
  OdDbTextPtr hebrew = addText(u"ab\u05D0");
  OdDbPictureMemo memo(m_db.get());
  std::vector<TextCall> calls = draw(plain.get());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].style.isLoaded());
  calls = draw(hebrew.get());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].style.isLoaded());
  EXPECT_TRUE(calls[0].style.font().isNull());
  EXPECT_TRUE(calls[0].style.resolvedFontPath().isEmpty());
  OdString face;
  bool bold, italic;
  int charset = -1, pitch;
  calls[0].style.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_EQ(charset, 177);
}

TEST_F(CoreText, AHebrewLetterSwitchesATrueTypeStyleToItsCharacterSet) {
  giveStandardStyleTheFace(u"Arial");
  OdDbTextPtr text = addText(u"ab\u05D0");
  std::vector<TextCall> calls = draw(text.get());
  OdString face;
  bool bold, italic;
  int charset = -1, pitch;
  calls.at(0).style.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(charset, 177);
  // Greek changes nothing.
  text->storeTextString(u"ab\u03B1");
  calls = draw(text.get());
  calls.at(0).style.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(charset, 0);
}

TEST_F(CoreText, JustificationPlacesTheInsertionPointFromMeasuredStrings) {
  // "ABCD" at height 2 measures 8 wide (pen end), its glyph box ends at 7.8; the font reaches
  // 0.6 below the base line. The alignment point is (10, 20).
  struct Case {
    const char* what;
    OdInt16 h, v;
    OdGePoint3d position;
  };
  const Case cases[] = {
      {"left bottom", 0, 1, {10, 20.6, 0}},   {"left middle", 0, 2, {10, 19, 0}},
      {"left top", 0, 3, {10, 18, 0}},        {"center baseline", 1, 0, {6.1, 20, 0}},
      {"right baseline", 2, 0, {2.2, 20, 0}}, {"middle", 4, 0, {6.1, 19, 0}},
      {"center top", 1, 3, {6.1, 18, 0}},     {"right bottom", 2, 1, {2.2, 20.6, 0}},
  };
  for (const Case& c : cases) {
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(c.h);
    text->storeVerticalMode(c.v);
    text->storeAlignmentPoint(OdGePoint3d(10, 20, 0));
    MeasuringContext context(m_db.get());
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    expectNear(text->fetchPosition(), c.position, c.what);
    expectNear(text->fetchAlignmentPoint(), OdGePoint3d(10, 20, 0), c.what);
  }
}

TEST_F(CoreText, JustificationOfMirroredTurnedAlignedAndFitText) {
  MeasuringContext context(m_db.get());
  {  // Right-justified and backward: the offset runs the other way.
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(2);
    text->storeBackward(true);
    text->storeAlignmentPoint(OdGePoint3d(10, 20, 0));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    expectNear(text->fetchPosition(), OdGePoint3d(17.8, 20, 0), "backward right");
  }
  {  // Turned by 90 degrees the offset turns with the text.
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(2);
    text->storeRotation(OdaPI / 2);
    text->storeAlignmentPoint(OdGePoint3d(10, 20, 0));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    expectNear(text->fetchPosition(), OdGePoint3d(10, 12.2, 0), "turned right");
  }
  {  // A string ending in a blank is placed by its pen end.
    OdDbTextPtr text = addText(u"ABC ");
    text->storeHorizontalMode(2);
    text->storeAlignmentPoint(OdGePoint3d(10, 20, 0));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    expectNear(text->fetchPosition(), OdGePoint3d(2, 20, 0), "trailing blank");
  }
  {  // Fit: 10 long, the string measures 4 * 1.9 = 7.8 at width 1 (box end of an SHX font).
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(5);
    text->storePosition(OdGePoint3d(0, 0, 0));
    text->storeAlignmentPoint(OdGePoint3d(0, 10, 0));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    EXPECT_NEAR(text->fetchRotation(), OdaPI / 2, 1e-12);
    EXPECT_NEAR(text->fetchWidthFactor(), 10.0 / 7.8, 1e-12);
    EXPECT_EQ(text->fetchHeight(), 2.0);
  }
  {  // Aligned: the height follows (size 1: the string measures 3.9), backward adds pi.
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(3);
    text->storeBackward(true);
    text->storeWidthFactor(3.0);
    text->storeAlignmentPoint(OdGePoint3d(7.8, 0, 0));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    EXPECT_NEAR(text->fetchHeight(), 2.0, 1e-12);
    EXPECT_EQ(text->fetchWidthFactor(), 1.0);
    EXPECT_NEAR(text->fetchRotation(), OdaPI, 1e-12);
  }
  {  // Aligned with both points together: rotation 0, width 1, height kept.
    OdDbTextPtr text = addText();
    text->storeHorizontalMode(3);
    text->storeRotation(1.0);
    text->storeWidthFactor(2.0);
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    EXPECT_EQ(text->fetchRotation(), 0.0);
    EXPECT_EQ(text->fetchWidthFactor(), 1.0);
    EXPECT_EQ(text->fetchHeight(), 2.0);
  }
  {  // Left/baseline: the alignment point goes back to (0, 0); the position stays.
    OdDbTextPtr text = addText();
    text->storePosition(OdGePoint3d(3, 4, 5));
    text->storeAlignmentPoint(OdGePoint3d(7, 7, 5));
    impl(text.get())->justify(text.get(), m_db.get(), &context);
    expectNear(text->fetchPosition(), OdGePoint3d(3, 4, 5), "left baseline position");
    expectNear(text->fetchAlignmentPoint(), OdGePoint3d(0, 0, 5), "left baseline alignment");
  }
}

TEST_F(CoreText, SettersRefuseBadValues) {
  OdDbTextPtr text = addText();
  EXPECT_TRUE(raises(eInvalidInput, [&] { text->storeHeight(0.0); }));
  EXPECT_EQ(text->fetchHeight(), 2.0);
  EXPECT_TRUE(raises(eInvalidInput, [&] { text->storeNormal(OdGeVector3d(0, 0, 1e-11)); }));
  // 4 radians come out as 4 - 2 pi, beyond 85 degrees.
  EXPECT_TRUE(raises(eInvalidInput, [&] { text->storeObliqueAngle(4.0); }));
  text->storeObliqueAngle(2 * OdaPI + 0.5);
  EXPECT_NEAR(text->fetchObliqueAngle(), 0.5, 1e-12);
  text->storeObliqueAngle(-0.5);
  EXPECT_NEAR(text->fetchObliqueAngle(), -0.5, 1e-12);
  text->storeRotation(2e16);
  EXPECT_EQ(text->fetchRotation(), 0.0);
  text->storeTextString(u"x\\U+0041y");
  EXPECT_EQ(text->fetchTextString(), OdString(u"xAy"));
  // A text without a style answers (and keeps) the standard one.
  impl(text.get())->m_styleId = OdDbObjectId();
  EXPECT_EQ(text->fetchTextStyle(), m_db->idOfStandardTextStyle());
  EXPECT_EQ(impl(text.get())->m_styleId, m_db->idOfStandardTextStyle());
}

TEST_F(CoreText, DxfGroupsRoundTripAndReadingMendsWhatFilesGetWrong) {
  OdDbTextPtr text = addText(u"Hello");
  text->storeHorizontalMode(1);
  text->storeVerticalMode(3);
  text->storeAlignmentPoint(OdGePoint3d(4, 5, 6));
  text->storeRotation(0.5);
  text->storeObliqueAngle(0.2);
  text->storeWidthFactor(0.75);
  text->storeUpsideDown(true);
  text->storeThickness(1.5);
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  text->writeDxfFields(filer.get());
  filer->rewind();
  OdDbTextPtr copy = addText(u"");
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(copy->fetchTextString(), OdString(u"Hello"));
  EXPECT_EQ(copy->fetchHorizontalMode(), 1);
  EXPECT_EQ(copy->fetchVerticalMode(), 3);
  expectNear(copy->fetchAlignmentPoint(), OdGePoint3d(4, 5, 6), "alignment");
  EXPECT_NEAR(copy->fetchRotation(), 0.5, 1e-12);
  EXPECT_NEAR(copy->fetchObliqueAngle(), 0.2, 1e-12);
  EXPECT_EQ(copy->fetchWidthFactor(), 0.75);
  EXPECT_TRUE(copy->fetchUpsideDown());
  EXPECT_FALSE(copy->fetchBackward());
  EXPECT_EQ(copy->fetchThickness(), 1.5);

  // What other writers leave: a rotation beyond 1e16, generation bits beside 2 and 4, no
  // height, and 11 before 10 (the elevation is the Z of the point read last).
  OdDbMemoryDxfFilerPtr odd =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  odd->wrPoint3d(11, OdGePoint3d(1, 1, 9));
  odd->wrPoint3d(10, OdGePoint3d(2, 2, 4));
  odd->wrDouble(40, 0.0);
  odd->wrDouble(50, 2e18);
  odd->wrInt16(71, 7);
  odd->rewind();
  OdDbTextPtr mended = addText(u"");
  impl(mended.get())->readDxfTextPart(mended.get(), odd.get());
  EXPECT_EQ(mended->fetchRotation(), 0.0);
  EXPECT_TRUE(mended->fetchBackward());
  EXPECT_TRUE(mended->fetchUpsideDown());
  EXPECT_EQ(impl(mended.get())->m_generationFlags, 6);
  EXPECT_EQ(mended->fetchHeight(), m_db->getTEXTSIZE());
  EXPECT_EQ(impl(mended.get())->elevation(), 4.0);
}

TEST_F(CoreText, ScalingAndMirroringFollowTheMirrorTextSetting) {
  {
    OdDbTextPtr text = addText();
    text->storePosition(OdGePoint3d(1, 1, 0));
    OdGeMatrix3d scale;
    scale.setToScaling(2.0);
    ASSERT_EQ(text->transformBy(scale), eOk);
    EXPECT_NEAR(text->fetchHeight(), 4.0, 1e-12);
    EXPECT_NEAR(text->fetchWidthFactor(), 1.0, 1e-12);
    expectNear(text->fetchPosition(), OdGePoint3d(2, 2, 0), "scaled");
  }
  OdGeMatrix3d mirror;  // x becomes -x
  mirror.setToMirroring(OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis));
  {
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mirrtext = true;
    OdDbTextPtr text = addText();
    text->storePosition(OdGePoint3d(1, 0, 0));
    ASSERT_EQ(text->transformBy(mirror), eOk);
    EXPECT_TRUE(text->fetchBackward());
    expectNear(text->fetchPosition(), OdGePoint3d(-1, 0, 0), "mirror writing");
    EXPECT_NEAR(text->fetchRotation(), 0.0, 1e-12);
  }
  {
    // Kept readable, the text is measured first; without font services to measure it, the
    // transform fails and leaves the text as it was.
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mirrtext = false;
    OdDbTextPtr text = addText();
    text->storePosition(OdGePoint3d(1, 0, 0));
    EXPECT_TRUE(raises(eNotInitializedYet, [&] { text->transformBy(mirror); }));
    expectNear(text->fetchPosition(), OdGePoint3d(1, 0, 0), "unmeasured");
    EXPECT_FALSE(text->fetchBackward());
  }
  {
    OdDbTextPtr text = addText();
    OdGeMatrix3d stretch;
    stretch.setToScaling(OdGeScale3d(2.0, 1.0, 1.0));
    EXPECT_EQ(text->transformBy(stretch), eCannotScaleNonUniformly);
    EXPECT_EQ(text->fetchHeight(), 2.0);
  }
}

}  // namespace

namespace {
TEST_F(CoreText, AFieldsTextGetsAGreyBoxBehindIt) {
  OdDbTextPtr text = addText(u"AB");
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(u"\\AcVar Filename");
  field->setValueString(u"AB");
  text->setField(u"TEXT", field.get());
  field.release();

  KxDrawLog log;
  KxRecordingTraits traits(log);
  TextDraw worldDraw(log, traits);
  MeasuringContext context(m_db.get());
  worldDraw.setContext(&context);
  EXPECT_TRUE(text->drawInWorld(&worldDraw));
  ASSERT_EQ(worldDraw.geometry().calls.size(), 1u);
  EXPECT_EQ(worldDraw.geometry().calls[0].text, "AB");
  // Two characters 2 wide from the pen, from the bottom to the top of "Ay/"; grey and filled
  // while the box is drawn, the traits back afterwards.
  std::vector<std::string> box;
  for (const std::string& line : log.lines)
    if (line.rfind("drawPolygon", 0) == 0 || line.rfind("assign", 0) == 0) box.push_back(line);
  ASSERT_GE(box.size(), 5u);
  EXPECT_EQ(box[0], "assignTrueColor " + KxDrawLog::hex(OdCmEntityColor(192, 192, 192).color()));
  EXPECT_EQ(box[1], "assignFillType 1");
  EXPECT_EQ(box[2], "drawPolygon 4 " + KxDrawLog::point(OdGePoint3d(0, -0.6, 0)) + " " +
                        KxDrawLog::point(OdGePoint3d(0, 2, 0)) + " " +
                        KxDrawLog::point(OdGePoint3d(4, 2, 0)) + " " +
                        KxDrawLog::point(OdGePoint3d(4, -0.6, 0)));
}
}  // namespace
