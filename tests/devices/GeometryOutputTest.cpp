// The geometry output on its own: which converter routine a polygon of each kind of drawable
// reaches, extruded polylines, glyph outlines on the metafile context, the pen and brush state
// the setters keep, and the one conversion of pen widths into the converter's unit.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "RecordingConverter.h"
#include "devices/ExDevicePixels.h"
#include "devices/ExGiGDIGeometryPDF.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using namespace kx::gdi;

class DrawableContext : public KxTraitsConveyorContext {
 public:
  const OdGiDrawable* drawable = nullptr;
  const OdGiDrawable* currentDrawable() const override { return drawable; }
};

// A drawable whose class carries a database class name.
class NamedDrawable : public OdStaticRxObject<KxTestEntity> {
 public:
  OdRxClass* cls = nullptr;
  OdRxClass* isA() const override { return cls; }
};

// A drawing context whose conversion keeps the reasons of the primitives the device lost.
class LostPrimitives : public OdGiDefaultContext, public OdGiOmissionReport {
 public:
  void drawableNotDrawn(const OdGiDrawable&) override {}
  void primitiveNotDrawn(const OdString& reason) override { reasons.push_back(reason.toUtf8()); }
  OdGiConversion* conversion() const override { return &m_conversion; }
  // Texts reach the fonts here; none is drawn.
  void renderText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                  const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle*,
                  const OdGeVector3d*) override {
    ++textsRendered;
  }
  std::vector<std::string> reasons;
  int textsRendered = 0;

 private:
  mutable OdGiConversion m_conversion{this};
};

class GeometryOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    m_output.setConverter(&m_converter);
    m_output.attachConveyorContext(&m_context);
    m_output.setPalette(m_palette, 8);
  }
  void TearDown() override {
    for (OdRxClass* cls : m_classes) deleteOdRxClass(cls);
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  void drawAs(const OdChar* className) {
    if (!className) {
      m_context.drawable = nullptr;
      return;
    }
    OdRxClass* cls = odrxFindClass(className);
    if (!cls) m_classes.push_back(cls = newOdRxClass(className, OdGiDrawable::desc()));
    m_named.cls = cls;
    m_context.drawable = &m_named;
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  const std::uint32_t m_palette[8] = {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00,
                                      0xFFFF00, 0xFF0000, 0xFF00FF, 0x000000};
  RecordingConverter m_converter;
  DrawableContext m_context;
  NamedDrawable m_named;
  std::vector<OdRxClass*> m_classes;
  ExGiGDIGeometryPDF m_output;
};

const OdGePoint3d kSquare[5] = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}, {5, 15, 0}};

TEST_F(GeometryOutputTest, APolygonReachesTheRoutineItsDrawableCallsFor) {
  struct Case {
    const OdChar* className;
    OdGiFillType fill;
    int count;
    const char* routine;  // the first word of the first drawing call; "" for none
    OdCmEntityColor color{OdCmEntityColor::kByACI};
  };
  const OdCmEntityColor background(0, 0, 0);  // the default context's background is black
  const OdCmEntityColor grey(200, 200, 200);
  const Case cases[] = {
      {nullptr, kOdGiFillAlways, 4, "fill"},
      {u"AcDbLine", kOdGiFillAlways, 4, "fill"},
      {u"AcDbViewport", kOdGiFillAlways, 4, "background"},
      {u"AcDbWipeout", kOdGiFillAlways, 4, "background"},  // a wipeout masks, whatever its shape
      {u"AcDbWipeout", kOdGiFillAlways, 5, "background"},
      {u"acdbmtext", kOdGiFillAlways, 4, "face"},  // names compare without regard to case
      // A text's mask in the background colour hides like a wipeout; other fills are its own.
      {u"AcDbMText", kOdGiFillAlways, 4, "background", background},
      {u"AcDbMText", kOdGiFillAlways, 4, "face", grey},
      {u"AcDbHatch", kOdGiFillAlways, 4, "fill"},  // a hatch of model space
      {nullptr, kOdGiFillNever, 4, "polyline"},    // unfilled: its edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className ? OdString(c.className).toUtf8() : "no drawable");
    m_converter.calls.clear();
    drawAs(c.className);
    m_context.traits.data.fillType = c.fill;
    m_context.traits.data.color = c.color;
    m_output.polygonFaceOut(c.count, kSquare);
    const auto calls = m_converter.drawing();
    if (*c.routine == '\0') {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].substr(0, calls[0].find(' ')), c.routine) << calls[0];
    EXPECT_EQ(m_converter.fillPolygonFlag, c.fill == kOdGiFillAlways ? 1 : 0);
  }
  // Glyph polygons are never classified: filled or outlined as the traits say.
  drawAs(u"AcDbViewport");
  m_output.setOptions(ExGiGDIGeometryPDF::kTextRendering);
  for (OdGiFillType fill : {kOdGiFillAlways, kOdGiFillNever}) {
    m_converter.calls.clear();
    m_context.traits.data.fillType = fill;
    m_output.polygonFaceOut(4, kSquare);
    ASSERT_EQ(m_converter.calls.size(), 1u);
    EXPECT_EQ(m_converter.calls[0].rfind(fill == kOdGiFillAlways ? "fill 4" : "outline 4", 0), 0u);
  }
}

// A mask that a clip has cut (a wipeout in a viewport clipped to an outline) comes as a face
// of a shell: it still takes the background, where the face of another drawable is its own.
TEST_F(GeometryOutputTest, AFaceOfAMaskReachesTheBackgroundFillAsItsPolygonDoes) {
  struct Case {
    const OdChar* className;
    const char* routine;
    OdCmEntityColor color{OdCmEntityColor::kByACI};
  };
  const Case cases[] = {
      {u"AcDbWipeout", "background"},
      {u"AcDbViewport", "background"},
      {u"AcDbMText", "background", OdCmEntityColor(0, 0, 0)},
      {u"AcDbMText", "face", OdCmEntityColor(200, 200, 200)},
      {u"AcDbLine", "face"},
  };
  const OdInt32 faces[6] = {5, 0, 1, 2, 3, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.className).toUtf8());
    m_converter.calls.clear();
    drawAs(c.className);
    m_context.traits.data.fillType = kOdGiFillAlways;
    m_context.traits.data.color = c.color;
    m_output.drawShell(5, kSquare, 6, faces);
    const auto calls = m_converter.drawing();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, calls[0].find(' ')), c.routine) << calls[0];
  }
}

TEST_F(GeometryOutputTest, FacesWithoutHolesReachTheConverterInWholePixels) {
  m_context.traits.data.fillType = kOdGiFillAlways;
  const OdGePoint3d points[4] = {{0.5, 0.4, 0}, {-0.5, 0, 0}, {10.5, 2.49, 0}, {3, 3, 0}};
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  m_output.drawShell(4, points, 5, faces);
  ASSERT_EQ(m_converter.drawing().size(), 1u);
  EXPECT_EQ(m_converter.drawing()[0].substr(0, m_converter.drawing()[0].find(" |")),
            "face 4 (1,0) (-1,0) (11,2) (3,3)")
      << "halves away from zero";
  m_converter.calls.clear();
  const OdInt32 bad[5] = {4, 0, 1, 2, 9};
  EXPECT_THROW(m_output.drawShell(4, points, 5, bad), OdError) << "an index past the vertices";
}

TEST_F(GeometryOutputTest, ExtrusionsOfHalfAPixelOrLessDrawPlainPolylines) {
  const OdGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  const OdGeVector3d shortOne(0.3, 0.4, 5.0);  // 0.5 pixels in the picture plane
  const OdGeVector3d longOne(0.0, 2.0, 0.0);
  m_output.drawPolyline(2, line, nullptr, &shortOne);
  m_output.drawPolyline(2, line, nullptr, &longOne);
  m_output.drawPolyline(1, line);
  const auto calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("polyline 2 (0,0) (10,0)", 0), 0u);
  EXPECT_EQ(calls[1].rfind("extruded(0,2) 2 (0,0) (10,0)", 0), 0u);
  EXPECT_EQ(calls[2].rfind("polyline 1 (0,0)", 0), 0u) << "one point still goes: a dot";
}

// A run of polylines reaches the converter as its pieces, as they would one by one: plain
// polylines without a thickness (or with half a pixel), extruded ones with one.
TEST_F(GeometryOutputTest, RunsOfPolylinesReachTheConverterPieceByPiece) {
  const OdGePoint3d points[5] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {3, 3, 0}, {4, 4, 0}};
  const OdInt32 counts[] = {3, 2};
  const OdGeVector3d shortOne(0.3, 0.4, 5.0), longOne(0.0, 2.0, 0.0);
  m_output.drawPolylineRun(counts, points, nullptr, &shortOne, -1);
  m_output.drawPolylineRun(counts, points, nullptr, &longOne, -1);
  const auto calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].rfind("polyline 3 (0,0) (10,0) (10,10) |", 0), 0u);
  EXPECT_EQ(calls[1].rfind("polyline 2 (3,3) (4,4) |", 0), 0u);
  EXPECT_EQ(calls[2].rfind("extruded(0,2) 3 (0,0) (10,0) (10,10) |", 0), 0u);
  EXPECT_EQ(calls[3].rfind("extruded(0,2) 2 (3,3) (4,4) |", 0), 0u);
  // A piece the converter cannot draw is lost and counted, and the run goes on.
  OdStaticRxObject<LostPrimitives> lostPrimitives;
  m_context.gi = &lostPrimitives;
  const OdInt32 threeRuns[] = {2, 3, 2};
  const OdGePoint3d runPoints[7] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                    {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  m_converter.calls.clear();
  m_converter.failWithPoints = 3;
  m_output.drawPolylineRun(threeRuns, runPoints, nullptr, nullptr, -1);
  ASSERT_EQ(m_converter.drawing().size(), 2u);
  EXPECT_EQ(m_converter.drawing()[1].rfind("polyline 2 (5,0) (6,0) |", 0), 0u);
  EXPECT_EQ(lostPrimitives.reasons, (std::vector<std::string>{"cannot draw"}));
  m_converter.calls.clear();
  m_converter.failDrawing = true;
  m_output.drawPolylineRun(counts, points, nullptr, nullptr, -1);
  EXPECT_TRUE(m_converter.drawing().empty());
  EXPECT_EQ(lostPrimitives.reasons.size(), 3u) << "each piece of the run counted";
  m_context.gi = odGiDefaultContextObject();
}

// A text or a picture whose place or axes overflowed on their way to the device has no pixel:
// it is refused before the converter sees any of it and told once, where a text's strokes
// were each lost alone in the converter and a picture was dropped untold.
TEST_F(GeometryOutputTest, ATextOrPictureWithAPointThatIsNotFiniteIsToldOnce) {
  OdStaticRxObject<LostPrimitives> lostPrimitives;
  m_context.gi = &lostPrimitives;
  const double inf = std::numeric_limits<double>::infinity();
  const OdChar text[] = {u'F', u'A', u'R', 0};
  OdGiTextStyle style;
  style.assignFontFileName(OdString::fromUtf8("txt.shx"));
  OdStaticRxObject<OdGiRasterImageDesc> image;
  image.setSize(4, 2);
  image.setSourcePath(OdString::fromUtf8("p.png"));
  // The last row's steps are finite and overflow only across the picture's width: the picture
  // is refused, a text on those axes is not asked about here.
  const struct {
    const char* name;
    OdGePoint3d place;
    OdGeVector3d u, v;
    bool textRefused;
  } cases[] = {
      {"placed at infinity", {inf, 20, 0}, {2, 0, 0}, {0, 3, 0}, true},
      {"placed at NaN", {10, std::nan(""), 0}, {2, 0, 0}, {0, 3, 0}, true},
      {"an infinite row", {10, 20, 0}, {-inf, 0, 0}, {0, 3, 0}, true},
      {"an infinite column", {10, 20, 0}, {2, 0, 0}, {0, inf, 0}, true},
      {"a row that overflows across the picture", {10, 20, 0}, {1e308, 0, 0}, {0, 3, 0}, false},
  };
  const std::vector<std::string> toldOnce = {PointNotFinite().what()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.textRefused) {
      m_converter.calls.clear();
      lostPrimitives.reasons.clear();
      m_output.drawText(c.place, c.u, c.v, text, 3, false, &style);
      EXPECT_EQ(lostPrimitives.textsRendered, 0);
      EXPECT_EQ(lostPrimitives.reasons, toldOnce);
    }
    m_converter.calls.clear();
    lostPrimitives.reasons.clear();
    m_output.drawRasterImage(c.place, c.u, c.v, &image, nullptr, 0);
    EXPECT_TRUE(m_converter.calls.empty());
    EXPECT_EQ(lostPrimitives.reasons, toldOnce);
  }
  // In reach, both go on.
  m_converter.calls.clear();
  lostPrimitives.reasons.clear();
  m_output.drawText({10, 20, 0}, {2, 0, 0}, {0, 3, 0}, text, 3, false, &style);
  m_output.drawRasterImage({10, 20, 0}, {2, 0, 0}, {0, 3, 0}, &image, nullptr, 0);
  EXPECT_EQ(lostPrimitives.textsRendered, 1);
  EXPECT_EQ(m_converter.calls.size(), 1u);
  EXPECT_TRUE(lostPrimitives.reasons.empty());
  m_context.gi = odGiDefaultContextObject();
}

// A filled glyph with a hole is triangulated, its triangles handed over in one call (by default
// each filled alone); one not filled hands over no triangles.
TEST_F(GeometryOutputTest, AFilledGlyphsTrianglesReachTheConverterTogether) {
  m_output.setOptions(ExGiGDIGeometryPDF::kTextRendering);
  const OdGePoint3d ring[8] = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0},
                               {3, 3, 0}, {6, 3, 0}, {6, 6, 0}, {3, 6, 0}};
  const OdInt32 faces[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  const auto count = [&](const char* routine) {
    std::size_t n = 0;
    for (const std::string& call : m_converter.drawing()) n += call.rfind(routine, 0) == 0;
    return n;
  };
  m_context.traits.data.fillType = kOdGiFillAlways;
  m_output.drawShell(8, ring, 10, faces);
  EXPECT_EQ(count("fill 3 "), 8u) << "a square ring is eight triangles";
  m_converter.calls.clear();
  m_converter.takeTriangles = true;
  m_output.drawShell(8, ring, 10, faces);
  ASSERT_EQ(m_converter.drawing().size(), 1u);
  EXPECT_EQ(count("triangles 24 "), 1u) << m_converter.drawing()[0];
  EXPECT_EQ(m_converter.fillPolygonFlag, 1);
  m_converter.calls.clear();
  m_context.traits.data.fillType = kOdGiFillNever;
  m_output.drawShell(8, ring, 10, faces);
  EXPECT_FALSE(m_converter.drawing().empty());
  EXPECT_EQ(count("triangles") + count("fill"), 0u);
}

// A fill that stands alone (a polygon, the one face of a shell: a wide polyline's segment, a
// solid) reaches the converter with thinFillAsLine set, so that one thinner than a pixel is
// drawn as its line; the faces of a shell that tile an area, the triangles of a face with a
// hole and glyphs do not.
TEST_F(GeometryOutputTest, OnlyAFillThatStandsAloneIsDrawnAsItsLineWhenThin) {
  const OdGePoint3d ring[8] = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0},
                               {3, 3, 0}, {6, 3, 0}, {6, 6, 0}, {3, 6, 0}};
  const OdInt32 oneFace[5] = {4, 0, 1, 2, 3};
  const OdInt32 twoFaces[10] = {4, 0, 1, 5, 4, 4, 1, 2, 6, 5};
  const OdInt32 withHole[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  enum Primitive { kPolygon, kShell };
  const struct {
    const char* what;
    Primitive primitive;
    const OdInt32* faces;
    OdInt32 faceListSize;
    bool text;
    bool thin;
  } cases[] = {
      {"a polygon", kPolygon, nullptr, 0, false, true},
      {"a shell of one face", kShell, oneFace, 5, false, true},
      {"a shell of two faces", kShell, twoFaces, 10, false, false},
      {"a face with a hole", kShell, withHole, 10, false, false},
      {"a glyph's polygon", kPolygon, nullptr, 0, true, false},
      {"a glyph's face", kShell, oneFace, 5, true, false},
  };
  m_context.traits.data.fillType = kOdGiFillAlways;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_converter.thinFills.clear();
    m_output.setOptions(c.text ? OdUInt32(ExGiGDIGeometryPDF::kTextRendering) : 0u);
    if (c.primitive == kPolygon)
      m_output.polygonFaceOut(4, ring);
    else
      m_output.drawShell(8, ring, c.faceListSize, c.faces);
    ASSERT_FALSE(m_converter.thinFills.empty());
    for (const bool thin : m_converter.thinFills) EXPECT_EQ(thin, c.thin);
    EXPECT_EQ(m_converter.thinFillAsLine, 0) << "lowered again after the fill";
  }
}

TEST_F(GeometryOutputTest, GlyphsOnTheMetafileContextReachTheConverterOutlinedThinly) {
  const HDC dc = CreateDiscardingMetaFileDC();
  m_output.attachDc(dc);
  m_context.traits.data.fillType = kOdGiFillAlways;
  const OdGePoint3d glyph[4] = {{0, 0, 0}, {4, 0, 0}, {4, 6, 0}, {0, 6, 0}};
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  m_output.drawTtfPolygons(4, glyph, 5, faces, nullptr, nullptr);
  ASSERT_EQ(m_converter.drawing().size(), 1u);
  EXPECT_NE(m_converter.drawing()[0].find("glyphs=1"), std::string::npos);
  EXPECT_EQ(m_converter.outlineGlyphs, 0) << "lowered again after the glyph";

  // On a raster context of the device's own the outline stays there.
  m_output.detachDc();
  const HDC memory = CreateCompatibleDC(0);
  m_output.attachDc(memory);
  m_converter.calls.clear();
  m_output.drawTtfPolygons(4, glyph, 5, faces, nullptr, nullptr);
  EXPECT_TRUE(m_converter.drawing().empty());
  m_output.detachDc();
  DeleteDC(memory);
  DeleteDC(dc);
}

TEST_F(GeometryOutputTest, PenAndBrushFollowTheStyleCodes) {
  const HDC dc = CreateDiscardingMetaFileDC();
  m_output.attachDc(dc);
  const HGDIOBJ contextPen = GetStockObject(BLACK_PEN);
  m_output.setLinetypeIndex(3);
  EXPECT_EQ(m_output.penStyle() & (PS_STYLE_MASK | PS_GEOMETRIC), PS_GEOMETRIC | PS_USERSTYLE);
  EXPECT_EQ(std::vector<std::uint32_t>(m_output.userDashes().begin(), m_output.userDashes().end()),
            (std::vector<std::uint32_t>{14, 5, 0, 5}));
  m_output.applyPenAndBrush(false);
  EXTLOGPEN pen;
  ASSERT_TRUE(GetObject(GetCurrentObject(dc, OBJ_PEN), pen));
  EXPECT_EQ(pen.dashes.size(), 4u);
  for (int solid : {31, 0}) {
    m_output.setLinetypeIndex(32);
    EXPECT_EQ(m_output.penStyle() & (PS_STYLE_MASK | PS_GEOMETRIC), PS_DOT);
    m_output.setLinetypeIndex(solid);
    EXPECT_EQ(m_output.penStyle() & (PS_STYLE_MASK | PS_GEOMETRIC), PS_GEOMETRIC | PS_SOLID);
    EXPECT_TRUE(m_output.userDashes().empty());
  }
  // While glyphs are drawn every fill but the highlight pattern (and none) is solid.
  m_output.setTrueTypeText(true);
  m_output.setFillStyle(66);
  EXPECT_EQ(m_output.fillBrush().style, BS_SOLID);
  EXPECT_EQ(m_converter.fillPolygonFlag, 1);
  m_output.setFillStyle(74);
  EXPECT_EQ(m_output.fillBrush().style, BS_PATTERN);
  EXPECT_EQ(m_converter.fillPolygonFlag, 0);
  m_output.setTrueTypeText(false);
  m_output.setFillStyle(66);
  EXPECT_EQ(m_output.fillBrush(), (LOGBRUSH{BS_HATCHED, m_output.fillBrush().color, HS_CROSS}));

  // Colour blending toward the background; an index colour takes the converter's own table.
  m_output.setColorBlending(true, 0, 0x00FF00);
  m_output.setColor(0x0000FF);
  EXPECT_EQ(m_output.penColor(), 0x00FF00u);
  EXPECT_EQ(m_converter.currentColor, 0x0000FFu) << "the converter gets the colour unblended";
  m_output.setColorIndex(5);
  EXPECT_EQ(m_converter.currentColor, 0x050505u);
  EXPECT_EQ(m_converter.currentColorIndex, 5);
  m_output.setColorIndex(200);
  EXPECT_EQ(m_converter.currentColor, 0x050505u) << "past the device palette: colour kept";
  EXPECT_EQ(m_converter.currentColorIndex, 200);

  // A pushed clip is taken back whole, the pen and brush of the moment kept.
  m_output.pushRectClip(0, 0, 50, 40);
  RECT box;
  ASSERT_TRUE(GetClipBox(dc, box));
  EXPECT_EQ(box, (RECT{0, 0, 50, 40}));
  m_output.applyPenAndBrush(false);
  const HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
  m_output.popClip();
  EXPECT_FALSE(GetClipBox(dc, box));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), current);
  m_output.detachDc();
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), contextPen) << "the context gets its own pen back";
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  DeleteDC(dc);
}

TEST(DevicePixels, PenWidthsBecomeTheConvertersLineweightOnce) {
  struct Case {
    int pixels;
    double ppm;
    std::int32_t lineweight;
  };
  const Case cases[] = {
      {5, 4.0, 125},        // 1.25 mm, 5 pixels again
      {3, 100 / 25.4, 77},  // 76.2 rounds to 76, which gives back 2.99 pixels: 77
      {1, 100 / 25.4, 26},  // 25.4 rounds to 25, 0.98 pixels: 26
      {2, 10.0, 20},        // exact
      {0, 4.0, 0},
      {5, 0.0, 0},  // no resolution
      {1 << 30, 1e-6, 2147483647},
  };
  for (const Case& c : cases) {
    const std::int32_t weight = devicePixelsToLineweight(c.pixels, c.ppm);
    EXPECT_EQ(weight, c.lineweight) << c.pixels << " px at " << c.ppm;
    if (c.ppm > 0 && c.pixels > 0 && c.pixels < 1000) {
      EXPECT_GE(static_cast<int>(weight * c.ppm / 100.0), c.pixels) << "truncated back";
    }
  }
}

}  // namespace

namespace {

TEST(GeometryOutputPictures, ARasterImageIsNotedWithItsDeviceRectangleAndFile) {
  RecordingConverter converter;
  ExGiGDIGeometryPDF output;
  OdStaticRxObject<OdGiRasterImageDesc> image;
  image.setSize(4, 2);
  image.setSourcePath(OdString::fromUtf8("C:\\plans\\Site.PNG"));
  // Without a converter nothing is noted (and nothing breaks).
  output.drawRasterImage(OdGePoint3d(10, 20, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0),
                         &image, nullptr, 0);
  output.setConverter(&converter);
  output.drawRasterImage(OdGePoint3d(10, 20, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0),
                         &image, nullptr, 0);
  output.drawRasterImage(OdGePoint3d(10, 20, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0),
                         nullptr, nullptr, 0);
  EXPECT_EQ(converter.calls,
            std::vector<std::string>{"picture (10,20) (18,26) C:\\plans\\Site.PNG"});
}

// A picture turned, mirrored or clipped is noted with its parallelogram (and clip), so that the
// picture pass does not stretch it upright into the box of its corners.
TEST(GeometryOutputPictures, ATurnedMirroredOrClippedPictureIsNotedWithItsParallelogram) {
  RecordingConverter converter;
  ExGiGDIGeometryPDF output;
  output.setConverter(&converter);
  OdStaticRxObject<OdGiRasterImageDesc> image;
  image.setSize(4, 2);
  image.setSourcePath(OdString::fromUtf8("p.png"));
  const OdGePoint3d origin(10, 20, 0);
  // A quarter turn left: rows run up the page.
  output.drawRasterImage(origin, OdGeVector3d(0, 2, 0), OdGeVector3d(-3, 0, 0), &image, nullptr, 0);
  // Mirrored left to right.
  output.drawRasterImage(origin, OdGeVector3d(-2, 0, 0), OdGeVector3d(0, 3, 0), &image, nullptr, 0);
  // Upright, clipped to the pixel centres (0, 0)-(1, 1).
  const OdGePoint2d boundary[] = {OdGePoint2d(0, 0), OdGePoint2d(1, 1)};
  output.drawRasterImage(origin, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), &image, boundary, 2);
  EXPECT_EQ(converter.calls,
            (std::vector<std::string>{
                "picture (10,20) (4,28) p.png mapped at (4,20) across (0,8) down (6,0) clip",
                "picture (10,20) (2,26) p.png mapped at (10,26) across (-8,0) down (0,-6) clip",
                "picture (10,20) (18,26) p.png mapped at (10,26) across (8,0) down (0,-6) clip "
                "(11,24.5) (13,24.5) (13,21.5) (11,21.5)"}));
}

}  // namespace
