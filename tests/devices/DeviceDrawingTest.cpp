// The picture device end to end: a device over the batch's metafile context with one view of
// test drawables reaches the converter's routines as the expected calls, in device pixels of
// the picture, with the converter's colour and lineweight state set before each.
#include <algorithm>
#include <cmath>
#include <sstream>
#include "DeviceTestEnvironment.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gs/OdGsModel.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

class DeviceDrawingTest : public DeviceTestEnvironment {
 protected:
  void SetUp() override {
    DeviceTestEnvironment::SetUp();
    m_dc = kx::gdi::CreateDiscardingMetaFileDC();
    m_objectsBefore = kx::gdi::LiveObjectCount();
  }
  void TearDown() override {
    DeviceTestEnvironment::TearDown();
    kx::gdi::DeleteDC(m_dc);
  }
  // A line of colour 1 across the middle of the view: device (50,50) to (150,50).
  void addLineAcross(ExGDIVectorizeViewPDF& view) {
    view.add(&entity(1,
                     [](OdGiWorldDraw& wd) {
                       const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
                       wd.worldGeometry().drawPolyline(2, line);
                     }),
             nullptr);
  }
  kx::gdi::HDC m_dc = 0;
  std::size_t m_objectsBefore = 0;
};

TEST_F(DeviceDrawingTest, AViewOfLinesACircleAFillAndAWideLineReachesTheConverterInPixels) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.setLineweightToDcScale(0.1);  // 0.50 mm is 5 pixels
  addLineAcross(view);
  view.add(&entity(3,
                   [](OdGiWorldDraw& wd) {
                     wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 2.0, OdGeVector3d::kZAxis);
                   }),
           nullptr);
  view.add(&entity(5,
                   [](OdGiWorldDraw& wd) {
                     wd.entityTraits().assignFillType(kOdGiFillAlways);
                     const OdGePoint3d square[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
                     wd.worldGeometry().drawPolygon(4, square);
                   }),
           nullptr);
  KxTestEntity& wide = entity(2, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[3] = {{-8, -4, 0}, {-8, 4, 0}, {-6, 4, 0}};
    wd.worldGeometry().drawPolyline(3, line);
  });
  wide.lineweight = 50;
  view.add(&wide, nullptr);
  KxTestEntity& trueColour = entity(1, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, -4, 0}, {0, -2, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  trueColour.color.setRgbBytes(10, 20, 30);
  view.add(&trueColour, nullptr);

  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  const std::vector<std::string> calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 5u);
  // y grows upwards: world y 0 is device y 50; the default lineweight (0.25 mm) is 2.5 pixels,
  // handed over unrounded as 0.63 mm at 4 pixels per millimetre (the unit the converter draws
  // with, the nearest that gives the 2.5 pixels back).
  EXPECT_EQ(calls[0], "polyline 2 (50,50) (150,50) | color=0x10101 index=1 lw=63 fill=0 glyphs=0");
  // The circle: a closed polyline of points 20 pixels around (100, 50).
  ASSERT_EQ(calls[1].rfind("polyline ", 0), 0u) << calls[1];
  EXPECT_NE(calls[1].find("| color=0x30303 index=3 lw=63"), std::string::npos) << calls[1];
  // The filled square goes to the converter as a filled polygon of double points.
  EXPECT_EQ(calls[2],
            "fill 4 (110,60) (130,60) (130,80) (110,80) | color=0x50505 index=5 lw=63 fill=1 "
            "glyphs=0");
  // 0.50 mm at the view's scale is 5 pixels; the converter gets 1.25 mm back, 5 pixels again.
  EXPECT_EQ(calls[3],
            "polyline 3 (20,10) (20,90) (40,90) | color=0x20202 index=2 lw=125 fill=0 glyphs=0");
  // A true colour sets the colour and leaves the index of the last index colour.
  EXPECT_EQ(calls[4],
            "polyline 2 (100,10) (100,30) | color=0x1e140a index=2 lw=63 fill=0 glyphs=0");

  // Every pen, brush and palette the device made for the update is given back with it.
  m_device.release();
  EXPECT_EQ(kx::gdi::LiveObjectCount(), m_objectsBefore);
}

TEST_F(DeviceDrawingTest, TheCirclesPointsLieOnItInPixels) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  std::vector<DevicePoint> points;
  struct Capture : RecordingConverter {
    std::vector<DevicePoint>* out;
    void drawPolyline(std::span<const DevicePoint> p) override { out->assign(p.begin(), p.end()); }
  };
  view.add(&entity(3,
                   [](OdGiWorldDraw& wd) {
                     wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 2.0, OdGeVector3d::kZAxis);
                   }),
           nullptr);
  Capture capture;
  capture.out = &points;
  view.attachConverter(&capture);
  m_device->update();
  ASSERT_GT(points.size(), 8u);
  for (const DevicePoint& p : points)
    EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), 20.0, 1e-6) << p.x << "," << p.y;
  EXPECT_NEAR(points.front().x, points.back().x, 1e-9) << "closed";
}

// Lines with the same traits one after another are set up once; whatever changed the drawing
// state in between (here the converter's own colour and fill flag, as its colour mapping and
// clips do) is set again for the next line, as is a change of traits.
TEST_F(DeviceDrawingTest, EachLineFindsTheStateOfItsTraitsWhateverChangedItBefore) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.setLineweightToDcScale(0.1);  // 0.50 mm is 5 pixels
  addLineAcross(view);
  addLineAcross(view);
  RecordingConverter& converter = m_converter;
  view.add(&entity(1,
                   [&converter](OdGiWorldDraw& wd) {
                     converter.currentColor = 0x123456;
                     converter.fillPolygonFlag = 1;
                     const OdGePoint3d line[2] = {{-5, 1, 0}, {5, 1, 0}};
                     wd.worldGeometry().drawPolyline(2, line);
                   }),
           nullptr);
  KxTestEntity& wider = entity(1, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{-5, 2, 0}, {5, 2, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  wider.lineweight = 50;
  view.add(&wider, nullptr);
  addLineAcross(view);

  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  const std::vector<std::string> calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 5u);
  const std::string thin = "| color=0x10101 index=1 lw=63 fill=0";
  for (std::size_t i : {0u, 1u, 2u, 4u})
    EXPECT_NE(calls[i].find(thin), std::string::npos) << i << ": " << calls[i];
  EXPECT_NE(calls[3].find("| color=0x10101 index=1 lw=125 fill=0"), std::string::npos) << calls[3];
}

// Lines whose traits differ in colour alone, one after another, each reach the converter in
// their own colour with the rest of the set-up kept; a line whose drawing changed the state,
// or whose lineweight differs, is set up again.
TEST_F(DeviceDrawingTest, LinesAlternatingInColourAloneEachGetTheirOwnColour) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.setLineweightToDcScale(0.1);  // 0.50 mm is 5 pixels
  RecordingConverter& converter = m_converter;
  const auto line = [&view, this](OdInt16 color, OdInt32 lineweight, bool tamper) {
    KxTestEntity& e = entity(color, [&converter = m_converter, tamper](OdGiWorldDraw& wd) {
      if (tamper) converter.fillPolygonFlag = 1;
      const OdGePoint3d points[2] = {{-5, 0, 0}, {5, 0, 0}};
      wd.worldGeometry().drawPolyline(2, points);
    });
    e.lineweight = lineweight;
    view.add(&e, nullptr);
  };
  for (OdInt16 color : {1, 3, 1, 3}) line(color, 25, false);
  line(1, 25, true);
  line(3, 50, false);
  line(1, 25, false);
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  const std::vector<std::string> calls = converter.drawing();
  ASSERT_EQ(calls.size(), 7u);
  std::vector<std::string> traits;
  for (const std::string& call : calls) traits.push_back(call.substr(call.find('|')));
  EXPECT_EQ(traits[0].rfind("| color=0x10101 index=1 lw=63 fill=0", 0), 0u) << traits[0];
  EXPECT_NE(traits[1].find("index=3 lw=63 fill=0"), std::string::npos) << traits[1];
  EXPECT_EQ(traits[1].find("color=0x10101"), std::string::npos) << traits[1];
  for (std::size_t i : {2u, 4u, 6u}) EXPECT_EQ(traits[i], traits[0]) << i;
  EXPECT_EQ(traits[3], traits[1]);
  EXPECT_NE(traits[5].find("index=3 lw=125 fill=0"), std::string::npos) << traits[5];
}

// A plot widens lines itself: a line wider than 1.25 pixels reaches the converter as filled
// bands and caps (which the converter draws into the picture), a thinner one as a line.
TEST_F(DeviceDrawingTest, APlotHandsWideLinesToTheConverterAsFilledShapes) {
  m_drawing.context.plotting = true;
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.setLineweightToDcScale(0.1);  // 0.50 mm is 5 pixels
  KxTestEntity& wide = entity(1, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  wide.lineweight = 50;
  view.add(&wide, nullptr);
  KxTestEntity& thin = entity(2, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{-5, -3, 0}, {5, -3, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  thin.lineweight = 9;  // 0.9 pixels
  view.add(&thin, nullptr);
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");

  double top = -1e9, bottom = 1e9, left = 1e9, right = -1e9;
  int fills = 0, lines = 0;
  for (const std::string& call : m_converter.drawing()) {
    if (call.rfind("polyline", 0) == 0) {
      ++lines;
      EXPECT_NE(call.find("index=2"), std::string::npos) << "only the thin line: " << call;
      continue;
    }
    ASSERT_EQ(call.rfind("fill", 0), 0u) << call;
    ++fills;
    std::istringstream points(call.substr(call.find('('), call.find('|') - call.find('(')));
    char open, comma, close;
    double x, y;
    while (points >> open >> x >> comma >> y >> close) {
      top = std::max(top, y);
      bottom = std::min(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_GE(fills, 2) << "the band and its end caps";
  // World x -5..5 is device 50..150 at y 50; the band is 5 pixels wide, the disks at its ends
  // (sampled at half a pixel) reach up to 2.5 pixels beyond them.
  EXPECT_NEAR(top - bottom, 5.0, 1e-6);
  EXPECT_LT(left, 50.0 - 2.0);
  EXPECT_GE(left, 50.0 - 2.5 - 1e-9);
  EXPECT_GT(right, 150.0 + 2.0);
  EXPECT_LE(right, 150.0 + 2.5 + 1e-9);
}

TEST_F(DeviceDrawingTest, DrawablesOfAGraphicsCacheModelAreDrawnAgainWhenChanged) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.setLineweightToDcScale(0.1);
  // The entities outlive the model, as database objects outlive a drawing's graphics.
  OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> first;
  OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> second;
  first.color.setColorIndex(1);
  second.color.setColorIndex(2);
  first.draw = second.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  };
  OdStaticRxObject<KxTestEntityList> space;
  space.children = {&first, &second};
  OdGsModelPtr model(m_device->createModel(), kOdRxObjAttach);
  view.add(&space, model.get());
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  auto colours = [this] {
    std::vector<std::string> out;
    for (const std::string& c : m_converter.drawing()) out.push_back(c.substr(c.find("color=")));
    return out;
  };
  EXPECT_EQ(colours(), (std::vector<std::string>{"color=0x10101 index=1 lw=63 fill=0 glyphs=0",
                                                 "color=0x20202 index=2 lw=63 fill=0 glyphs=0"}));
  m_converter.calls.clear();
  second.color.setColorIndex(3);
  model->onModified(&second, &space);
  m_device->update();
  EXPECT_EQ(colours(), (std::vector<std::string>{"color=0x10101 index=1 lw=63 fill=0 glyphs=0",
                                                 "color=0x30303 index=3 lw=63 fill=0 glyphs=0"}))
      << "the whole view is painted again, the changed entity in its new colour";
  view.eraseAll();
}

// While the device keeps recordings, an entity of a cache model is drawn once, into its node,
// and every display plays the recording; without, each display draws it. The converter gets
// the same calls either way.
TEST_F(DeviceDrawingTest, WhileTheDeviceKeepsRecordingsEachDisplayPlaysWhatTheEntityDrewOnce) {
  std::vector<std::string> calls[2];
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keeping recordings" : "drawing at display");
    ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
    OdRxDictionaryPtr(m_device->properties())->putAt(u"KeepRecordings", OdRxVariantValue(keep));
    EXPECT_EQ(view.keepsRecordings(), keep);
    OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> line;
    line.color.setColorIndex(2);
    line.lineweight = 50;
    int drawn = 0;
    line.draw = [&drawn](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d points[3] = {{-5, 0, 0}, {5, 0, 0}, {5, 3, 0}};
      wd.worldGeometry().drawPolyline(3, points);
    };
    OdStaticRxObject<KxTestEntityList> space;
    space.children = {&line};
    OdGsModelPtr model(m_device->createModel(), kOdRxObjAttach);
    view.add(&space, model.get());
    m_device->update();
    ASSERT_EQ(m_device->lastUpdateError(), "");
    const int drawnFirst = drawn;
    const std::vector<std::string> first = m_converter.drawing();
    m_converter.calls.clear();
    m_device->invalidate();
    m_device->update();
    EXPECT_EQ(drawn - drawnFirst, keep ? 0 : 1) << "the second display";
    EXPECT_EQ(m_converter.drawing(), first);
    calls[keep ? 0 : 1] = first;
    m_converter.calls.clear();
    view.eraseAll();
    m_device.release();
  }
  EXPECT_FALSE(calls[0].empty());
  EXPECT_EQ(calls[0], calls[1]);
}

TEST_F(DeviceDrawingTest, DraggingDrawsColoursAgainstTheBackgroundAndNestedViewportsNotAtAll) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  OdRxDictionaryPtr(m_device->properties())->putAt(u"DrawDragging", OdRxVariantValue(true));
  KxTestEntity& white = entity(1, [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  white.color.setRgbBytes(255, 255, 255);
  // A viewport nested in a block: skipped, whatever it would draw.
  OdRxClass* viewportClass = newOdRxClass(u"AcDbViewport", OdGiDrawable::desc());
  struct Viewport : OdStaticRxObject<KxTestEntity> {
    OdRxClass* cls = nullptr;
    OdRxClass* isA() const override { return cls; }
  } nestedViewport;
  nestedViewport.cls = viewportClass;
  nestedViewport.draw = white.draw;
  KxTestEntity& block =
      entity(2, [&](OdGiWorldDraw& wd) { wd.worldGeometry().drawNested(&nestedViewport); });
  view.add(&white, nullptr);
  view.add(&block, nullptr);
  m_device->update();
  const auto calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 1u) << "the nested viewport drew nothing";
  EXPECT_NE(calls[0].find("color=0x0 "), std::string::npos)
      << "white on the white background, exclusive-or: " << calls[0];
  view.eraseAll();
  deleteOdRxClass(viewportClass);
}

// A sheet's viewports are entities of its list, as its lines are: each draws its frame. Only
// one nested inside another drawable (a block holding a viewport) is left out.
TEST_F(DeviceDrawingTest, ViewportsOfTheListDrawTheirFramesAndNestedOnesNothing) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  OdRxClass* viewportClass = newOdRxClass(u"AcDbViewport", OdGiDrawable::desc());
  struct Viewport : KxLinkedDrawable<KxTestEntity> {
    OdRxClass* cls = nullptr;
    OdRxClass* isA() const override { return cls; }
  };
  const auto frame = [](OdGiWorldDraw& wd) {
    const OdGePoint3d corners[4] = {{-5, -2, 0}, {-5, 2, 0}, {5, 2, 0}, {5, -2, 0}};
    wd.worldGeometry().drawPolygon(4, corners);
  };
  OdStaticRxObject<Viewport> listed, nested;
  listed.cls = nested.cls = viewportClass;
  listed.color.setColorIndex(1);
  nested.color.setColorIndex(3);
  listed.draw = nested.draw = frame;
  OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> block;
  block.color.setColorIndex(2);
  block.draw = [&](OdGiWorldDraw& wd) { wd.worldGeometry().drawNested(&nested); };
  OdStaticRxObject<KxTestEntityList> sheet;
  sheet.children = {&listed, &block};
  OdGsModelPtr model(m_device->createModel(), kOdRxObjAttach);
  view.add(&sheet, model.get());
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  const std::vector<std::string> calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 1u) << "the listed viewport's frame, nothing of the nested one";
  EXPECT_NE(calls[0].find("| color=0x10101 index=1 "), std::string::npos) << calls[0];
  view.eraseAll();
  deleteOdRxClass(viewportClass);
}

TEST_F(DeviceDrawingTest, TrueTypeGlyphsAreDrawnAsTrueTypeTextAndShxGlyphsAsGeometry) {
  // A font that draws every string as one square glyph and notes how the output saw it.
  struct FontContext : KxTestContext {
    ExGiGDIGeometryPDF* output = nullptr;
    std::vector<bool> trueType;
    void renderText(OdGiConveyorGeometry* sink, const OdGePoint3d& position, const OdGeVector3d&,
                    const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle*,
                    const OdGeVector3d*) override {
      trueType.push_back(output->trueTypeText());
      const OdGePoint3d square[4] = {position, position + OdGeVector3d(1, 0, 0),
                                     position + OdGeVector3d(1, 1, 0),
                                     position + OdGeVector3d(0, 1, 0)};
      sink->drawPolygon(4, square);
    }
  } fonts;
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  m_device->setUserGiContext(&fonts);
  fonts.output = &m_device->geometryOutput();
  OdGiTextStyle trueTypeStyle;
  OdGiTextStyle shxStyle;
  shxStyle.markShxFont(true);
  view.add(&entity(1,
                   [&](OdGiWorldDraw& wd) {
                     wd.worldGeometry().drawText(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis,
                                                 OdGeVector3d::kXAxis, u"A", 1, true,
                                                 &trueTypeStyle);
                     wd.worldGeometry().drawText(OdGePoint3d(2, 0, 0), OdGeVector3d::kZAxis,
                                                 OdGeVector3d::kXAxis, u"B", 1, true, &shxStyle);
                   }),
           nullptr);
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  EXPECT_EQ(fonts.trueType, (std::vector<bool>{true, false}));
  EXPECT_FALSE(m_device->geometryOutput().trueTypeText()) << "cleared after the text";
  EXPECT_EQ(m_converter.drawing().size(), 2u) << "each glyph reaches the converter";
  m_device.release();  // before the fonts it draws with
}

TEST_F(DeviceDrawingTest, EachViewPassClipsTheConverterToTheViewAndReleasesIt) {
  makeDevice(m_dc);
  m_device->update();
  // Geometry pass, then screen pass with the frame clipped to the whole device: every push is
  // one pixel wider than the rectangle, and every pass ends with the whole picture drawable.
  const std::string push = "clip 4 | (-1,-1) (-1,101) (201,101) (201,-1)";
  EXPECT_EQ(m_converter.calls,
            (std::vector<std::string>{"saveClip", push, "resetClip", "saveClip", push, "resetClip",
                                      "saveClip", push, "resetClip"}));
  EXPECT_TRUE(m_device->contextCreated());
  EXPECT_EQ(m_device->drawingContext(), m_dc)
      << "the metafile context has no bitmap to copy: the device draws into it directly";
  EXPECT_EQ(m_device->backBuffer(), 0u);
}

// A viewport with a clip outline: the geometry is cut at the outline before it reaches the
// converter, which keeps only the view's rectangle as its clip.
TEST_F(DeviceDrawingTest, AClipOutlineOfTheViewCutsTheGeometryItself) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  addLineAcross(view);
  const int counts[1] = {3};
  const OdGePoint2d triangle[3] = {{50, 10}, {150, 10}, {100, 90}};
  view.setClipRegion(1, counts, triangle);
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");
  const std::vector<std::string> calls = m_converter.drawing();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("polyline 2 (75,50) (125,50) |", 0), 0u) << calls[0];
  for (const std::string& call : m_converter.calls) {
    if (call.rfind("clip ", 0) == 0) {
      EXPECT_EQ(call.rfind("clip 4 |", 0), 0u) << call;
    }
  }
}

// The view's extents are gathered in world coordinates by a pass of their own: nothing of it
// reaches the converter, and the view's clip outline, in device pixels, cuts nothing of it.
TEST_F(DeviceDrawingTest, TheExtentsPassGathersTheWholeViewAndDrawsNothing) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  addLineAcross(view);
  const int counts[1] = {3};
  const OdGePoint2d triangle[3] = {{50, 10}, {150, 10}, {100, 90}};
  view.setClipRegion(1, counts, triangle);
  OdGeBoundBlock3d box;
  ASSERT_TRUE(view.eyeExtents(box));
  OdGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  EXPECT_NEAR(low.x, -5.0, 1e-9);
  EXPECT_NEAR(high.x, 5.0, 1e-9);
  EXPECT_TRUE(m_converter.drawing().empty());
}

TEST_F(DeviceDrawingTest, ARasterTargetIsDrawnThroughABackBufferWhenDoubleBuffered) {
  const kx::gdi::HDC target = kx::gdi::CreateCompatibleDC(0);
  const kx::gdi::HBITMAP bitmap = kx::gdi::CreateBitmap(200, 100, 1, 24);
  const kx::gdi::HGDIOBJ stock = kx::gdi::SelectObject(target, bitmap);
  const std::size_t before = kx::gdi::LiveObjectCount();
  for (bool doubleBuffered : {true, false}) {
    SCOPED_TRACE(doubleBuffered);
    makeDevice(target);
    OdRxDictionaryPtr(m_device->properties())
        ->putAt(u"DoubleBufferEnabled", OdRxVariantValue(doubleBuffered));
    m_device->update();
    ASSERT_EQ(m_device->lastUpdateError(), "");
    if (doubleBuffered) {
      EXPECT_NE(m_device->drawingContext(), target) << "a memory copy of the target";
      EXPECT_NE(m_device->backBuffer(), 0u);
      EXPECT_EQ(kx::gdi::GetDeviceCaps(m_device->drawingContext(), kx::gdi::BITSPIXEL), 24);
    } else {
      EXPECT_EQ(m_device->drawingContext(), target);
      EXPECT_EQ(m_device->backBuffer(), 0u);
    }
    m_device.release();
    EXPECT_EQ(kx::gdi::LiveObjectCount(), before) << "the copy and its bitmap are given back";
  }
  kx::gdi::SelectObject(target, stock);
  kx::gdi::DeleteObject(bitmap);
  kx::gdi::DeleteDC(target);
}

TEST_F(DeviceDrawingTest, AnUpdateWithoutConverterOrContextFailsLoudly) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  view.attachConverter(nullptr);
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError().find("no converter"), std::string::npos);
  EXPECT_TRUE(m_device->isWhollyInvalid()) << "a failed update leaves nothing passing for drawn";

  view.attachConverter(&m_converter);
  OdRxDictionaryPtr(m_device->properties())
      ->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(0)));
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError().find("WindowHDC1"), std::string::npos)
      << m_device->lastUpdateError();
  EXPECT_FALSE(m_device->contextCreated());
}

TEST_F(DeviceDrawingTest, AFailingConverterLosesThePrimitiveNotThePicture) {
  ExGDIVectorizeViewPDF& view = makeDevice(m_dc);
  addLineAcross(view);
  m_converter.failDrawing = true;
  m_device->update();
  EXPECT_EQ(m_device->lastUpdateError(), "");
  EXPECT_TRUE(m_converter.drawing().empty());
  EXPECT_EQ(m_converter.calls.back(), "resetClip") << "the pass still ends";
}

}  // namespace
