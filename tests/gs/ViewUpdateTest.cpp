// The main road of drawing: a device updates its views, each view borrows its vectorizer for a
// pass, the root drawables are drawn (or recorded and played), the frame follows, and the view
// is valid afterwards; what a second update does; aborts; the frame's shapes and what it leaves
// behind.
#include <gtest/gtest.h>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsModel.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdError.h"

namespace {

// Runs a vectorizing device against a logging sink and compares the logged lines and the number of
// draw calls with what a pass should produce. A test takes its device and first view from setUp,
// fills the view through addScene or counted, and then updates the device. Geometry travels from
// an entity's draw function through the view into m_sink, which writes to m_log. The log, the
// context, the model and the draw counter are shared through the fixture, so counts add up over
// successive updates unless a test resets them.
class TestModel : public OdGsModel {
 public:
  RenderType type = kMain;
  void onAdded(OdGiDrawable*, OdGiDrawable*) override {}
  void onModified(OdGiDrawable*, OdGiDrawable*) override {}
  void onErased(OdGiDrawable*, OdGiDrawable*) override {}
  void invalidate() override {}
  RenderType renderType() const override { return type; }
};

class ViewUpdateTest : public GsVectorizerEnvironment {
 protected:
  // Not the gtest hook SetUp: a test calls this itself with the view class it wants.
  // OdGsBaseViewVectorizer draws straight to the sink, while OdGsMetafileViewVectorizer records
  // first on a composite device. The caller's smart pointer receives the device and has to stay in
  // scope while the returned view is used.
  template <class Base>
  LoggingView<Base>& setUp(OdSmartPtr<OdGsBaseVectorizeDevice>& device) {
    return makeLoggingDevice<Base>(device, &m_context, m_sink);
  }
  // An entity that counts how often it is asked to draw.
  KxTestEntity& counted(const std::function<void(OdGiWorldDraw&)>& draw) {
    KxTestEntity& e = m_drawing.entity();
    // The draw function is captured by value, because the entity calls it after counted has
    // returned. The count goes up before the call, so a drawable that throws or aborts is counted
    // as well.
    e.draw = [this, draw](OdGiWorldDraw& wd) {
      ++m_drawCalls;
      draw(wd);
    };
    return e;
  }
  void addScene(OdGsView& view) {
    // One unit covers 40 pixels, the origin lies at (400,200) and y points down on the device. The
    // end (5,5,0) therefore lands on (400+200, 200-200), the (600,0,0) in kScene.
    view.add(&counted([](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {{-5, -5, 0}, {5, 5, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    }),
             &m_model);
    view.add(&counted([](OdGiWorldDraw& wd) {
      wd.entityTraits().assignColorIndex(3);
      const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
      wd.worldGeometry().drawPolygon(4, square);
    }),
             &m_model);
  }

  AbortingContext m_context;
  OdStaticRxObject<TestModel> m_model;
  KxLoggingGeometrySink m_sink{m_log};
  int m_drawCalls = 0;
};

const std::vector<std::string> kScene = {
    "drawPolyline 2 (200,400,0) (600,0,0) | color=0xC3000007 layer=null lt=null lw=25 flags=0",
    "drawPolygon 4 (400,200,0) (440,200,0) (440,160,0) (400,160,0) | color=0xC3000003 layer=null "
    "lt=null lw=25 flags=0",
};
// The frame runs around the whole 800 by 400 output and repeats its first corner to close, which
// makes five points. The border colour 0xFF0000 appears here with its red and blue bytes
// exchanged.
const std::string kFrame =
    "drawPolyline 5 (0,400,0) (0,0,0) (800,0,0) (800,400,0) (0,400,0) | color=0xC20000FF "
    "layer=null lt=null lw=0 flags=0";

TEST_F(ViewUpdateTest, AnUpdateDrawsTheSceneAndTheFrameAndLeavesTheViewValid) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  addScene(view);
  view.setBorderProperties(0xFF0000, 2);  // blue, red in the low byte
  view.setBorderVisible(true);
  device->update();
  std::vector<std::string> expected = kScene;
  expected.push_back(kFrame);
  EXPECT_EQ(m_log.lines, expected);
  EXPECT_EQ(m_drawCalls, 2);
  EXPECT_TRUE(view.isValid());
  EXPECT_FALSE(device->isWhollyInvalid());

  // An unchanged view is not drawn again: without a graphics cache nothing is kept to replay,
  // and a valid view borrows no vectorizer at all.
  device->update();
  EXPECT_EQ(m_drawCalls, 2);
  EXPECT_EQ(m_log.lines.size(), 3u);

  view.invalidate();
  device->update();
  EXPECT_EQ(m_drawCalls, 4) << "an invalidated view asks its drawables again";
  EXPECT_EQ(m_log.lines.size(), 6u);
}

TEST_F(ViewUpdateTest, ACompositeDeviceRecordsInTheGeometryPassAndPlaysInTheScreenPass) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsMetafileViewVectorizer>(device);
  // A composite device works in two passes. updateGeometry asks the drawables and keeps their
  // output as metafiles; updateScreen plays these without asking again, so the count stays at 2
  // while the log fills. The order matters, since the second pass lives on what the first
  // recorded.
  device->setCompositeClient(true);
  addScene(view);
  device->updateGeometry();
  EXPECT_EQ(m_drawCalls, 2);
  EXPECT_TRUE(m_log.lines.empty()) << "recording sends nothing to the device";
  device->updateScreen();
  EXPECT_EQ(m_drawCalls, 2) << "the screen pass plays what was recorded";
  EXPECT_EQ(m_log.lines, kScene) << "played with the traits it was drawn with";
  EXPECT_EQ(view.flags() & 0x3u, 0u) << "the screen pass leaves the view drawn";
  EXPECT_TRUE(view.rootDrawables()[0].rootMetafile.isNull()) << "a played metafile is let go";
}

TEST_F(ViewUpdateTest, HiddenViewsAndViewsWithoutAreaAreNotDrawn) {
  for (bool composite : {false, true}) {
    OdSmartPtr<OdGsBaseVectorizeDevice> device;
    auto& first = setUp<OdGsBaseViewVectorizer>(device);
    device->setCompositeClient(composite);
    // A second view has to be added to the device and connected to the sink by hand, or its output
    // would not reach the log. The cast relies on the logging device creating views of the class
    // given to setUp.
    OdGsViewPtr made = device->createView();
    auto& second = static_cast<LoggingView<OdGsBaseViewVectorizer>&>(*made);
    device->addView(&second);
    second.connect(m_sink);
    m_drawCalls = 0;
    addScene(first);
    addScene(second);
    first.hide();
    device->update();
    EXPECT_EQ(m_drawCalls, 2) << "only the shown view, composite " << composite;
    first.show();
    // Equal corners give a viewport of zero size. Both views are invalidated, since a valid view
    // would be skipped anyway; the two drawables of the second view then take the count from 2 to
    // 4.
    first.setViewport(OdGePoint2d(0.5, 0.5), OdGePoint2d(0.5, 0.5));
    first.invalidate();
    second.invalidate();
    device->update();
    EXPECT_EQ(m_drawCalls, 4) << "a view without area is not drawn, composite " << composite;
  }
}

TEST_F(ViewUpdateTest, WithoutRecordingTheScreenPassDrawsTheDrawables) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  device->setCompositeClient(true);
  addScene(view);
  device->updateGeometry();
  EXPECT_EQ(m_drawCalls, 0);
  device->updateScreen();
  EXPECT_EQ(m_drawCalls, 2);
  EXPECT_EQ(m_log.lines, kScene);
}

TEST_F(ViewUpdateTest, ADrawableThatThrowsLeavesTheViewReadyForTheNextUpdate) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsMetafileViewVectorizer>(device);
  device->setCompositeClient(true);
  bool fail = true;
  view.add(&counted([&](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
    // The line is drawn before the throw so that a half-made recording exists. The log compared at
    // the end covers both updates and holds one line, which shows that the broken recording was
    // not played.
    wd.worldGeometry().drawPolyline(2, line);
    if (fail) throw OdError(eInvalidInput);
  }),
           nullptr);
  EXPECT_NO_THROW(device->update()) << "the device's update swallows the failure";
  EXPECT_FALSE(device->isUpToDate()) << "but never passes for a drawn picture";
  EXPECT_FALSE(device->lastUpdateError().empty()) << "and keeps the reason";
  EXPECT_FALSE(view.isValid());
  EXPECT_FALSE(view.isRecording()) << "the recording ended with the pass";
  fail = false;
  m_sink.setShowTraits(false);
  device->update();
  EXPECT_EQ(m_log.lines, std::vector<std::string>{"drawPolyline 2 (400,200,0) (440,200,0)"})
      << "the device gets its output back";
  EXPECT_TRUE(view.isValid());
}

TEST_F(ViewUpdateTest, AnAbortedUpdateLeavesTheViewInvalidAndNeedingRegeneration) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  // std::exchange returns true on the first call and leaves false behind, so the first draw raises
  // the abort flag and a later one lowers it. It rises during the first of three roots, hence the
  // count of 1.
  bool abortOnce = true;
  // In the scene's model: a view with roots outside any model too is drawn at every update.
  view.add(&counted([&](OdGiWorldDraw&) { m_context.abort = std::exchange(abortOnce, false); }),
           &m_model);
  addScene(view);
  device->update();
  EXPECT_EQ(m_drawCalls, 1) << "nothing is drawn after the abort";
  EXPECT_EQ(view.flags() & 0x3u, 0x3u);
  EXPECT_TRUE(device->isWhollyInvalid()) << "an aborted update keeps the device's invalid state";
  // The flag is still up from the first update, and the drawable would lower it only when asked
  // again, so the test clears it. The full pass then makes 1 + 2 = 3 calls.
  m_context.abort = false;
  m_drawCalls = 0;
  device->update();
  EXPECT_EQ(m_drawCalls, 3);
  EXPECT_TRUE(view.isValid());
}

TEST_F(ViewUpdateTest, LayersFrozenInTheViewHideTheirGeometry) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  m_sink.setShowTraits(false);
  OdDbStub* shown = m_drawing.layer(m_log, "shown", 1).id;
  OdDbStub* frozen = m_drawing.layer(m_log, "frozen", 2).id;
  for (OdDbStub* layer : {frozen, shown}) {
    KxTestEntity& e = counted([](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    });
    e.layer = layer;
    view.add(&e, nullptr);
  }
  // The layers were made in m_drawing, but the device works with m_context, so the drawing's
  // drawables are handed over before the update to let the layer ids be resolved.
  m_context.drawables = m_drawing.context.drawables;
  view.freezeLayer(frozen);
  device->update();
  EXPECT_EQ(m_log.lines, std::vector<std::string>{"drawPolyline 2 (400,200,0) (440,200,0)"});
}

// Three roots, main, main and sprite, give two changes. Starting in the main type costs none, and
// neither does going from one main root to the next.
TEST_F(ViewUpdateTest, RootsOfOneRenderTypeSwitchItOnce) {
  OdStaticRxObject<TestModel> sprites;  // outlives the view, which tells its models when it goes
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  sprites.type = OdGsModel::kSprite;
  addScene(view);  // both in the main model
  view.add(&counted([](OdGiWorldDraw&) {}), &sprites);
  device->update();
  EXPECT_EQ(view.renderTypeChanges, 2) << "into the sprite type and back to the main one";
}

TEST_F(ViewUpdateTest, GeometryForSelectionOnlyIsNotDrawn) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  m_sink.setShowTraits(false);
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
    // The same line is drawn twice, first for selection and then normally, and one copy reaches
    // the log. This drawable turns the trait off itself; the next one leaves it on, and the third
    // one's diagonal to (440,160,0) must appear all the same.
    wd.entityTraits().assignSelectionGeom(true);
    wd.worldGeometry().drawPolyline(2, line);
    wd.entityTraits().assignSelectionGeom(false);
    wd.worldGeometry().drawPolyline(2, line);
  }),
           nullptr);
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {0, 1, 0}};
    wd.entityTraits().assignSelectionGeom(true);  // the drawable ends with its output parked
    wd.worldGeometry().drawPolyline(2, line);
  }),
           nullptr);
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  }),
           nullptr);
  device->update();
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{"drawPolyline 2 (400,200,0) (440,200,0)",
                                                   "drawPolyline 2 (400,200,0) (440,160,0)"}));
}

TEST_F(ViewUpdateTest, TheFrameOutlinesTheClipRegionAndPutsTheLineweightsBack) {
  struct Case {
    const char* what;
    std::vector<OdUInt8> table;
    bool clipRegion;
    bool plotting;
    // Point counts of the expected polylines. A closed outline repeats its first point, so a
    // contour of 3 gives 4, one of 4 gives 5, and the plain rectangular viewport gives 5.
    std::vector<std::size_t> outlines;
  };
  const Case cases[] = {
      {"rectangle, empty table", {}, false, false, {5}},
      {"two contours, one entry", {3}, true, false, {4, 5}},
      {"rectangle, many entries", {1, 2, 3, 4}, false, false, {5}},
      {"plotting draws no frame", {}, false, true, {}},
  };
  for (const Case& c : cases) {
    OdSmartPtr<OdGsBaseVectorizeDevice> device;
    auto& view = setUp<OdGsBaseViewVectorizer>(device);
    m_log.lines.clear();
    m_sink.setShowTraits(false);
    m_context.plotting = c.plotting;
    view.setBorderVisible(true);
    view.setLineweightEnum(int(c.table.size()), c.table.data());
    if (c.clipRegion) {
      const int counts[2] = {3, 4};
      const OdGePoint2d points[7] = {{10, 10},   {100, 10},  {10, 100}, {200, 200},
                                     {300, 200}, {300, 300}, {200, 300}};
      view.setClipRegion(2, counts, points);
    }
    device->update();
    std::vector<std::size_t> outlines;
    // The text "drawPolyline " is 13 characters long, so what follows starts with the point count,
    // and std::stoul stops at the space behind it.
    for (const std::string& line : m_log.lines) outlines.push_back(std::stoul(line.substr(13)));
    EXPECT_EQ(outlines, c.outlines) << c.what;
    EXPECT_EQ(view.lineweightTable(), c.table) << c.what;
    EXPECT_TRUE(view.isValid()) << c.what;
    if (c.clipRegion && !m_log.lines.empty()) {
      EXPECT_EQ(m_log.lines[0], "drawPolyline 4 (10,10,0) (100,10,0) (10,100,0) (10,10,0)")
          << "the outline lands on the region's pixels";
    }
    m_context.plotting = false;
  }
}

TEST_F(ViewUpdateTest, EyeExtentsMeasureTheMainPictureAndDrawNothing) {
  OdStaticRxObject<TestModel> sprites;  // outlives the view, which tells its models when it goes
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  // Camera and target are moved to x = 10, so eye x is world x minus 10. The scene's line from -5
  // to 5 becomes -15 to -5, which tells eye coordinates from world ones.
  view.setView(OdGePoint3d(10, 0, 10), OdGePoint3d(10, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
  // The box starts with values of its own, so a failing call that touched it would show. A
  // successful call replaces them: had the old box been merged in, the high x would be 1 and not
  // -5.
  OdGeBoundBlock3d box(OdGePoint3d(-1, -1, -1), OdGePoint3d(1, 1, 1));
  EXPECT_FALSE(view.eyeExtents(box)) << "an empty view";
  view.add(&counted([](OdGiWorldDraw&) {}), &m_model);
  EXPECT_FALSE(view.eyeExtents(box)) << "drawables without geometry";
  OdGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  EXPECT_EQ(low, OdGePoint3d(-1, -1, -1)) << "left as it was";

  addScene(view);
  sprites.type = OdGsModel::kSprite;
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d far[2] = {{100, 100, 0}, {200, 200, 0}};
    wd.worldGeometry().drawPolyline(2, far);
  }),
           &sprites);
  OdDbStub* off = m_drawing.layer(m_log, "off", 1, 0x40000 | OdGiLayerTraits::kOff).id;
  m_context.drawables = m_drawing.context.drawables;
  // This line at y = -8 lies below the rest of the scene, whose lowest y is -5, so the -8 in the
  // result has to come from the layer that is off.
  KxTestEntity& onOffLayer = counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d below[2] = {{0, -8, 0}, {1, -8, 0}};
    wd.worldGeometry().drawPolyline(2, below);
  });
  onOffLayer.layer = off;
  view.add(&onOffLayer, &m_model);
  ASSERT_TRUE(view.eyeExtents(box));
  box.getMinMaxPoints(low, high);
  EXPECT_EQ(low, OdGePoint3d(-15, -8, 0)) << "in eye coordinates, layers that are off included";
  EXPECT_EQ(high, OdGePoint3d(-5, 5, 0)) << "models above the main picture left out";
  EXPECT_TRUE(m_log.lines.empty()) << "measuring draws nothing";
}

TEST_F(ViewUpdateTest, DeclaredExtentsCountAndFlaggedGeometryDoesNot) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d corners[2] = {{2, 2, 0}, {3, 4, 0}};
    wd.worldGeometry().declareExtents(corners);
  }),
           nullptr);
  view.add(&counted([](OdGiWorldDraw& wd) {
    const OdGePoint3d far[2] = {{100, 100, 0}, {200, 200, 0}};
    wd.entityTraits().assignDrawFlags(0x200000);  // drawn, but not measured
    wd.worldGeometry().drawPolyline(2, far);
  }),
           nullptr);
  OdGeBoundBlock3d box;
  ASSERT_TRUE(view.eyeExtents(box));
  OdGePoint3d low, high;
  box.getMinMaxPoints(low, high);
  EXPECT_EQ(low, OdGePoint3d(2, 2, 0));
  EXPECT_EQ(high, OdGePoint3d(3, 4, 0));
  m_sink.setShowTraits(false);
  device->update();
  EXPECT_EQ(m_log.lines.size(), 2u) << "the extents and the line reach the device";
}

TEST_F(ViewUpdateTest, AViewsOwnContextIsUsedAndSettingItAlwaysInvalidates) {
  AbortingContext own;  // outlives the view that holds it
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  addScene(view);
  device->update();
  ASSERT_TRUE(view.isValid());
  // The shared context logs lw=25, so 50 has to come from this one. Had the change of context not
  // invalidated the view, the next update would draw nothing and the last line would still say 25.
  own.defaultLineweight = 50;
  view.setUserGiContext(&own);
  EXPECT_EQ(view.userGiContext(), &own);
  device->update();
  EXPECT_NE(m_log.lines.back().find("lw=50"), std::string::npos) << "drawn with the view's context";
  view.setUserGiContext(&own);
  EXPECT_FALSE(view.isValid()) << "the same context again still invalidates";
}

TEST_F(ViewUpdateTest, AViewMadeThroughItsClassDrawsItself) {
  OdSmartPtr<OdGsViewImpl> view = OdGsViewImpl::createObject();
  ASSERT_FALSE(view.isNull());
  // createObject is called on OdGsViewImpl, yet the object must be one that can draw. Its concrete
  // class is not named here, so the cast finds out.
  auto* drawing = dynamic_cast<OdGsBaseVectorizeView*>(view.get());
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->vectorizerCapacity(), 1);
  EXPECT_NE(drawing->acquireVectorizer(true), nullptr);
}

TEST_F(ViewUpdateTest, NeverAbortModeOutlastsTheContext) {
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  auto& view = setUp<OdGsBaseViewVectorizer>(device);
  // The questions are asked inside a pass opened by hand, which is closed again at the end. The
  // context keeps asking for an abort throughout; setting the mode flag is what turns the answer
  // round.
  view.beginViewVectorization();
  m_context.abort = true;
  EXPECT_TRUE(view.regenAborted());
  view.setModeFlags(OdGsBaseVectorizer::kNeverAbort, true);
  EXPECT_FALSE(view.regenAborted());
  view.endViewVectorization();
}

}  // namespace
