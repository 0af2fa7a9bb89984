// The vectorizer over a view: which view data each viewport answer records, the traits a view
// changes (fill planes, pen colours, linetypes without a linetype stage), plot-style colours,
// lineweight overrides and construction lines clipped to the view and dashed.
#include <gtest/gtest.h>
#include <functional>
#include "GsVectorizerEnvironment.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "gs/OdGiBaseVectorizerImpl.h"
#include "gs/OdGsPlotStyleData.h"
#include "platform/kernel/OdError.h"

namespace {

class ImplTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    lookDown(*m_view);
    m_vectorizer = std::make_unique<OdGiBaseVectorizerImpl>();
    m_sink = std::make_unique<KxLoggingGeometrySink>(m_log, m_vectorizer.get());
    m_vectorizer->finalOutput().attachDestination(*m_sink);
    m_view->freezeLayer(m_frozen);
  }
  void TearDown() override {
    m_sink.reset();
    m_vectorizer.reset();
    m_view.release();
    GsVectorizerEnvironment::TearDown();
  }
  void begin(OdGiContext* context = nullptr) {
    m_vectorizer->attachView(m_view.get());
    m_vectorizer->attachContext(context ? context : &m_drawing.context);
    m_vectorizer->beginViewVectorization();
  }
  // Draws one entity whose drawing runs `draw` with the vectorizer at hand.
  void drawEntity(const std::function<void(OdGiWorldDraw&)>& draw) {
    KxTestEntity& e = m_drawing.entity();
    e.draw = draw;
    m_vectorizer->drawNested(&e);
  }

  OdSmartPtr<OdGsViewImpl> m_view = OdRxObjectImpl<OdGsViewImpl>::createObject();
  OdDbStub* m_frozen = m_drawing.newId();
  std::unique_ptr<OdGiBaseVectorizerImpl> m_vectorizer;
  std::unique_ptr<KxLoggingGeometrySink> m_sink;
};

TEST_F(ImplTest, EachViewportAnswerRecordsTheViewDataItUsed) {
  struct Case {
    const char* what;
    std::function<void(OdGiBaseVectorizerImpl&)> ask;
    bool perspective;
    OdUInt32 used;
  };
  OdDbStub* frozen = m_frozen;
  const Case cases[] = {
      {"nothing", [](OdGiBaseVectorizerImpl&) {}, false, 0},
      {"target", [](OdGiBaseVectorizerImpl& v) { v.cameraTarget(); }, false, 0x1000},
      {"position", [](OdGiBaseVectorizerImpl& v) { v.cameraLocation(); }, false, 0x800},
      {"eye direction", [](OdGiBaseVectorizerImpl& v) { v.viewDirection(); }, false, 0x4000},
      {"perspective in a parallel view",
       [](OdGiBaseVectorizerImpl& v) {
         OdGePoint3d p(1, 1, 1);
         EXPECT_FALSE(v.doPerspective(p));
       },
       false, 0},
      {"pixels in perspective",
       [](OdGiBaseVectorizerImpl& v) {
         OdGePoint2d area;
         v.numPixelsInUnitSquare(OdGePoint3d(), area);
       },
       true, 0x8018},
      {"model to eye outside a block", [](OdGiBaseVectorizerImpl& v) { v.modelToEyeMatrix(); },
       false, 0x200008},
      {"world to eye", [](OdGiBaseVectorizerImpl& v) { v.worldToEyeMatrix(); }, false, 0x8},
      {"deviation of kind 2",
       [](OdGiBaseVectorizerImpl& v) { v.deviationFor(OdGiDeviationType(2), OdGePoint3d()); },
       false, 0x100},
      {"viewport entity", [](OdGiBaseVectorizerImpl& v) { v.viewportEntityId(); }, false, 0x1},
      {"clipping",
       [](OdGiBaseVectorizerImpl& v) {
         bool f, b;
         double fd, bd;
         v.frontAndBackClipValues(f, b, fd, bd);
       },
       false, 0x10000},
      {"a frozen layer",
       [frozen](OdGiBaseVectorizerImpl& v) { EXPECT_FALSE(v.layerVisible(frozen)); }, false,
       0x20000},
      {"a frozen layer, then a shown one",
       [frozen](OdGiBaseVectorizerImpl& v) {
         v.layerVisible(frozen);
         EXPECT_TRUE(v.layerVisible(nullptr));
       },
       false, 0},
  };
  for (const Case& c : cases) {
    m_view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0,
                    c.perspective ? OdGsView::kPerspective : OdGsView::kParallel);
    begin();
    m_vectorizer->setUsedViewDataFlags(0);
    c.ask(*m_vectorizer);
    EXPECT_EQ(m_vectorizer->usedViewDataFlags(), c.used) << c.what;
    m_vectorizer->endViewVectorization();
  }
}

TEST_F(ImplTest, AttachingAViewForgetsWhatThePassBeforeUsed) {
  begin();
  m_vectorizer->cameraTarget();
  m_vectorizer->attachView(m_view.get());
  EXPECT_EQ(m_vectorizer->usedViewDataFlags(), 0u);
  OdGiBaseVectorizerImpl unbound;
  EXPECT_THROW(unbound.cameraTarget(), OdError) << "a vectorizer without a view has no answers";
}

TEST_F(ImplTest, TraitsModeFollowsTheRenderMode) {
  const std::pair<int, OdUInt32> modes[] = {{0, 0x1}, {1, 0x0}, {2, 0x2}, {6, 0x2}};
  for (auto [mode, bits] : modes) {
    m_view->setRenderMode(mode);
    begin();
    EXPECT_EQ(m_vectorizer->traitsModeBits(), bits) << "render mode " << mode;
    m_vectorizer->endViewVectorization();
  }
}

TEST_F(ImplTest, AFillPlaneSeenEdgeOnIsNotFilledIn2d) {
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  auto draw = [&](OdGiWorldDraw& wd) {
    wd.entityTraits().assignFillType(kOdGiFillAlways);
    const OdGeVector3d sideways = OdGeVector3d::kXAxis, facing = OdGeVector3d::kZAxis;
    for (const OdGeVector3d* normal : {&sideways, &facing}) {
      wd.entityTraits().assignFillPlane(normal);
      wd.worldGeometry().drawPolygon(4, square);
      m_log.add(std::to_string(m_vectorizer->effectiveTraits().fillType));
    }
  };
  m_sink->setShowTraits(false);
  for (int mode : {0, 1}) {
    m_view->setRenderMode(mode);
    begin();
    m_log.lines.clear();
    drawEntity(draw);
    m_vectorizer->endViewVectorization();
    EXPECT_EQ(m_log.lines[1], mode == 0 ? "2" : "1") << "edge-on plane in render mode " << mode;
    EXPECT_EQ(m_log.lines[3], "1") << "facing plane in render mode " << mode;
  }
}

TEST_F(ImplTest, PenColoursAndLinetypesAreResolvedForTheView) {
  struct Case {
    OdUInt32 pen;
    int mode;
    OdUInt32 expected;
  };
  const Case cases[] = {
      {0xC4000002, 0, 0xC2FFFFFF},  // pen 2 is white
      {0xC400000B, 0, 0xC2000033},  // pen 11: the first step of the colour cube's blue
      {0xC40000F5, 0, 0xC2FFFFFF},  // pen 245: the last grey
      {0xC4000000, 0, 0xC3000007},  // pen 0: the foreground
      {0xC4000002, 1, 0xC3000007},  // pens are colours only in 2D
  };
  m_sink->setShowTraits(false);
  for (const Case& c : cases) {
    m_view->setRenderMode(c.mode);
    begin();
    OdDbStub* linetype = m_drawing.newId();
    drawEntity([&](OdGiWorldDraw& wd) {
      OdCmEntityColor pen;
      pen.assignRawColor(c.pen);
      wd.entityTraits().assignTrueColor(pen);
      wd.entityTraits().assignLineType(linetype);
      const OdGiSubEntityTraitsData& t = m_vectorizer->effectiveTraits();
      EXPECT_EQ(t.color.color(), c.expected) << std::hex << c.pen << " mode " << c.mode;
      EXPECT_EQ(t.lineType, nullptr) << "a linetype that does not open is drawn continuous";
    });
    m_vectorizer->endViewVectorization();
  }
}

TEST_F(ImplTest, ConstructionLinesAndRaysAreClippedToTheField) {
  begin();  // the 10 by 10 field widens to 20 by 10 on the 800 by 400 rectangle
  m_sink->setShowTraits(false);
  drawEntity([](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawXline(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    wd.worldGeometry().drawRay(OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0));
    wd.worldGeometry().drawRay(OdGePoint3d(11, 0, 0), OdGePoint3d(12, 0, 0));  // outside
  });
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{"drawPolyline 2 (-10,0,0) (10,0,0)",
                                                   "drawPolyline 2 (1,1,0) (5,5,0)"}));
  EXPECT_EQ(m_vectorizer->usedViewDataFlags() & 0x408008u, 0x408008u);
}

// A linetype record of one dash and one gap, each a unit long.
class UnitDashes : public KxTestDrawableBase {
 public:
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiLinetypeTraits* lt = OdGiLinetypeTraits::cast(traits)) {
      OdGiLinetypeElement dash, gap;
      dash.length = 1.0;
      gap.length = -1.0;
      lt->setElements({dash, gap});
      lt->setPatternLength(2.0);
    }
    return 0;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

TEST_F(ImplTest, ConstructionLinesAndRaysAreDashedByTheirLinetype) {
  OdStaticRxObject<UnitDashes> dashes;
  dashes.id = m_drawing.newId();
  m_drawing.context.drawables[dashes.id] = &dashes;
  begin();
  m_sink->setShowTraits(false);
  drawEntity([&](OdGiWorldDraw& wd) {
    wd.entityTraits().assignLineType(dashes.id);
    wd.worldGeometry().drawXline(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    wd.worldGeometry().drawRay(OdGePoint3d(0, 1, 0), OdGePoint3d(0, 2, 0));
  });
  // The 20 units across the field and the 4 up from the ray's base, in centred unit dashes.
  ASSERT_EQ(m_log.lines.size(), 11u + 3u);
  EXPECT_EQ(m_log.lines[0], "drawPolyline 2 (-10,0,0) (-9.5,0,0)");
  EXPECT_EQ(m_log.lines[10], "drawPolyline 2 (9.5,0,0) (10,0,0)");
  EXPECT_EQ(m_log.lines[11], "drawPolyline 2 (0,1,0) (0,1.5,0)");
  EXPECT_EQ(m_log.lines[13], "drawPolyline 2 (0,4.5,0) (0,5,0)");

  // In a scaled and moved block the line still spans the field, in dashes of the block's units.
  m_log.lines.clear();
  m_vectorizer->beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 3, 0)) *
                                    OdGeMatrix3d::scaling(2.0));
  drawEntity([&](OdGiWorldDraw& wd) {
    wd.entityTraits().assignLineType(dashes.id);
    wd.worldGeometry().drawXline(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  });
  m_vectorizer->endModelTransform();
  ASSERT_EQ(m_log.lines.size(), 5u + 1u);
  EXPECT_EQ(m_log.lines[0], "drawPolyline 2 (-10,3,0) (-9,3,0)");
  EXPECT_EQ(m_log.lines[5], "drawPolyline 2 (9,3,0) (10,3,0)");
}

TEST_F(ImplTest, ModelToDeviceFollowsTheModelTransform) {
  begin();
  const OdGePoint3d origin = m_vectorizer->modelToDeviceTransform() * OdGePoint3d::kOrigin;
  EXPECT_EQ(origin, OdGePoint3d(400, 200, 0)) << "the world origin at the rectangle's centre";
  m_vectorizer->beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  EXPECT_EQ(m_vectorizer->modelToDeviceTransform() * OdGePoint3d::kOrigin,
            OdGePoint3d(440, 200, 0));
  m_vectorizer->endModelTransform();
  EXPECT_EQ(m_vectorizer->modelToDeviceTransform() * OdGePoint3d::kOrigin, origin);
  EXPECT_EQ(m_vectorizer->usedViewDataFlags(), 0u) << "the device transform is not view data";
}

TEST_F(ImplTest, EmptyMeshesDrawAndRecordNothing) {
  begin();
  m_vectorizer->setUsedViewDataFlags(0);
  const OdGePoint3d points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m_vectorizer->drawMesh(0, 2, points, nullptr, nullptr, nullptr);
  EXPECT_TRUE(m_log.lines.empty());
  EXPECT_EQ(m_vectorizer->usedViewDataFlags(), 0u);
  m_vectorizer->drawMesh(2, 2, points, nullptr, nullptr, nullptr);
  EXPECT_EQ(m_log.lines.size(), 1u);
  EXPECT_EQ(m_vectorizer->usedViewDataFlags(), 0x4u) << "a drawn mesh depends on the render mode";
}

TEST_F(ImplTest, NestedLineweightOverridesInheritTheOuterScale) {
  begin();
  using Override = OdGiBaseVectorizerImpl::LineweightOverride;
  Override outer;
  outer.flags = Override::kScaleGiven;
  outer.scale = 0.5 / 40.0;  // the view shows 40 pixels per unit: pixel scale 0.5
  EXPECT_EQ(m_vectorizer->lineweightToPixels(3), 0) << "no override, no pixels";
  m_vectorizer->beginLineweightOverride(&outer);
  m_vectorizer->beginLineweightOverride(nullptr);
  ASSERT_NE(m_vectorizer->activeLineweightOverride(), nullptr);
  EXPECT_DOUBLE_EQ(m_vectorizer->activeLineweightOverride()->scale, outer.scale);
  EXPECT_EQ(m_vectorizer->lineweightToPixels(3), 2) << "1.5 rounds away from zero";
  m_vectorizer->endLineweightOverride();
  m_vectorizer->endLineweightOverride();
  m_vectorizer->endLineweightOverride();  // one too many leaves the stack empty
  EXPECT_EQ(m_vectorizer->activeLineweightOverride(), nullptr);
}

// A drawing context with plot styles: colour-dependent (kind 1) or named (kind 2); each style
// screens by its key, so the fetched record shows which key was asked.
class PlotStyleContext : public KxTestContext {
 public:
  int kind = 1;
  mutable std::vector<std::string> asked;
  int plotStyleKind() const override { return kind; }
  void plotStyleForColorIndex(int index, OdPsPlotStyleData& data) const override {
    asked.push_back("colour " + std::to_string(index));
    data.screening = OdInt16(index);
  }
  void plotStyleForNameId(OdDbStub*, OdPsPlotStyleData& data) const override {
    asked.push_back("name");
    data.screening = 42;
  }
};

TEST_F(ImplTest, PlotStylesAreFetchedOnlyWhenTheirKeyChanges) {
  PlotStyleContext context;
  OdDbStub* style = m_drawing.newId();
  const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
  for (int kind : {1, 2}) {
    context.kind = kind;
    context.asked.clear();
    begin(&context);
    std::vector<int> screening;
    drawEntity([&](OdGiWorldDraw& wd) {
      for (OdInt16 colour : {3, 3, 5}) {
        wd.entityTraits().assignColorIndex(OdUInt16(colour));
        wd.entityTraits().assignPlotStyleName(kOdGiPsById, style);
        wd.worldGeometry().drawPolyline(2, line);
        screening.push_back(m_vectorizer->plotStyle().screening);
      }
    });
    m_vectorizer->endViewVectorization();
    if (kind == 1) {
      EXPECT_EQ(context.asked, (std::vector<std::string>{"colour 3", "colour 5"}));
      EXPECT_EQ(screening, (std::vector<int>{3, 3, 5}));
    } else {
      EXPECT_EQ(context.asked, (std::vector<std::string>{"name"}));
      EXPECT_EQ(screening, (std::vector<int>{42, 42, 42}));
    }
  }
}

// A layer whose colour differs in one viewport.
class ViewportLayer : public KxTestLayer {
 public:
  OdDbStub* overriddenIn = nullptr;
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return false; }
  void drawInViewportImpl(OdGiViewportDraw* vd) const override {
    if (vd->viewportEntityId() == overriddenIn) vd->entityTraits().assignColorIndex(1);
  }
};

TEST_F(ImplTest, LayersTakeTheOverridesOfTheViewsViewport) {
  OdStaticRxObject<ViewportLayer> layer;
  layer.id = m_drawing.newId(&m_log, "L");
  layer.color.setColorIndex(5);
  layer.overriddenIn = m_drawing.newId();
  m_drawing.context.drawables[layer.id] = &layer;
  m_sink->setShowTraits(false);
  for (OdDbStub* viewport : {layer.overriddenIn, m_drawing.newId()}) {
    OdGsClientViewInfo info;
    info.viewportObjectId = viewport;
    m_view->attachToDevice(nullptr, &info);
    begin();
    m_vectorizer->setUsedViewDataFlags(0);
    KxTestEntity& e = m_drawing.entity();
    e.layer = layer.id;
    e.draw = [&](OdGiWorldDraw&) {
      m_log.add(KxDrawLog::hex(m_vectorizer->effectiveTraits().color.color()));
    };
    m_vectorizer->drawNested(&e);
    EXPECT_EQ(m_vectorizer->usedViewDataFlags() & 0x1u, 0x1u) << "drawn on a per-viewport layer";
    m_vectorizer->endViewVectorization();
  }
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{"0xC3000001", "0xC3000005"}));
}

TEST(PlotStyleColours, ScreeningGreyScaleAndTheBackground) {
  OdGsPlotColorEnvironment white;
  white.background = 0xFFFFFF;
  const OdCmEntityColor red(255, 0, 0);
  struct Case {
    const char* what;
    OdInt16 screening;
    OdUInt16 flags;
    OdUInt32 expected;
  };
  const Case cases[] = {
      {"screening 50 on white", 50, 0, 0xC2FF8080},
      {"screening 0", 0, 0, 0xC2FFFFFF},
      {"grey scale", 100, PlotStyleData::kGrayscale, 0xC24C4C4C},
  };
  for (const Case& c : cases) {
    PlotStyleData style;
    style.screening = c.screening;
    style.flags = c.flags;
    const PlotStyleData result = odgsEffectivePlotStyle(style, red, 25, true, white);
    EXPECT_EQ(result.color.color(), c.expected) << c.what;
    EXPECT_EQ(result.lineweight, 0.25) << "the object's lineweight in millimetres";
    EXPECT_EQ(result.fillStyle, 64) << "an always-filled object fills solid";
  }
  PlotStyleData own;
  own.setColor(OdCmEntityColor(255, 255, 255));
  own.setColor(OdCmEntityColor(0, 0, 0));
  OdGsPlotColorEnvironment black;
  EXPECT_EQ(odgsEffectivePlotStyle(own, red, 25, false, black).color.color(), 0xC2FFFFFFu)
      << "a style colour equal to the background turns to its opposite";
  EXPECT_EQ(odgsEffectivePlotStyle(own, red, 25, false, black).fillStyle, 73);
  OdCmEntityColor aci5;
  aci5.setColorIndex(5);
  PlotStyleData dithered;
  dithered.flags = PlotStyleData::kDither;
  EXPECT_THROW(odgsEffectivePlotStyle(dithered, aci5, 25, false, black), OdError)
      << "an index beyond the device palette";
}

}  // namespace
