// Selection by device points through the graphics cache: the entities under a pick point or in
// a window are reported, found through the list's spatial index so that only those near the
// area are drawn again; the conveyor a view selects through.
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <set>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gi/OdGiPathNode.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsSelectionConveyor.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// A unit line from (x, 0) to (x + 1, 1) that counts its drawings.
class PickedEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  double x = 0.0;
  double z = 0.0;
  int drawn = 0;
  PickedEntity() {
    draw = [this](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{x, 0, z}, {x + 1, 1, z}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    extents.set(OdGePoint3d(x, 0, z), OdGePoint3d(x + 1, 1, z));
    return eOk;
  }
};

// A view that records what its vectorizer outputs untransformed, in eye coordinates, as the
// selection sees the drawing: a selection may play its recordings.
class EyeRecordingView : public OdGsMetafileViewVectorizer {
 public:
  bool selectsWithRecordings() const override { return true; }
};
class EyeRecordingDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<EyeRecordingView>::createObject().get());
  }
};

// The drawables reported, and the path of the last report kept as a path to highlight.
class HitCollector : public OdGiSelectionReactor {
 public:
  std::set<const OdGiDrawable*> hits;
  std::unique_ptr<OdGiPathOfDesc> lastPath;
  OdUInt32 selected(const OdGiDrawableDesc& path, const OdGiViewport*) override {
    if (!path.persistId && !path.pTransientDrawable) return 0;  // the probe
    hits.insert(path.pTransientDrawable);
    lastPath = std::make_unique<OdGiPathOfDesc>(path);
    return 0;
  }
};

class CacheSelectionTest : public GsVectorizerEnvironment {
 protected:
  OdGsViewImpl& setUp(bool cached = true, bool eyeRecordings = false) {
    OdGsViewImpl* made = nullptr;
    if (eyeRecordings) {
      m_device = OdRxObjectImpl<EyeRecordingDevice>::createObject();
      m_device->setUserGiContext(&m_drawing.context);
      OdGsViewPtr created = m_device->createView();
      made = static_cast<OdGsViewImpl*>(created.get());
      m_device->addView(made);
      OdGsDCRect rect;
      rect.right = 800;
      rect.bottom = 400;
      m_device->onSize(rect);
      made->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    } else {
      made = &makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    }
    OdGsViewImpl& view = *made;
    view.add(&m_list, cached ? m_model.get() : nullptr);
    m_view = &static_cast<OdGsBaseVectorizeView&>(view);
    return view;
  }
  PickedEntity& entity(double x, double z = 0.0) {
    auto& made = m_entities.emplace_back(std::make_unique<OdStaticRxObject<PickedEntity>>());
    made->x = x;
    made->z = z;
    m_list.children.push_back(made.get());
    return *made;
  }
  // Where a world point lies on the device.
  OdGePoint2d device(double x, double y) const {
    OdGePoint3d p(x, y, 0);
    p.transformBy(m_view->worldToDeviceMatrix());
    return OdGePoint2d(p.x, p.y);
  }
  // Forgets what the update drew.
  void resetCounts() {
    for (auto& e : m_entities) e->drawn = 0;
    m_log.lines.clear();
  }
  std::set<const OdGiDrawable*> select(std::vector<OdGePoint2d> points, int mode) {
    HitCollector hits;
    m_view->select(points.data(), int(points.size()), &hits, mode);
    return hits.hits;
  }

  OdStaticRxObject<KxTestEntityList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<PickedEntity>>> m_entities;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  OdGsBaseVectorizeView* m_view = nullptr;
};

TEST_F(CacheSelectionTest, PointsAndWindowsReportWhatTheyMeetDrawingOnlyWhatIsNearby) {
  setUp();
  PickedEntity& a = entity(0.0);
  PickedEntity& b = entity(3.0);
  PickedEntity& far = entity(-4.0);
  m_device->update();
  resetCounts();

  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    int mode;
    std::set<const OdGiDrawable*> expected;
  };
  const Case cases[] = {
      {"pick on a", {device(0.5, 0.5)}, OdGiSelectProc::kCrossing, {&a}},
      {"pick in empty space", {device(2.0, -2.0)}, OdGiSelectProc::kCrossing, {}},
      {"crossing window over a and b",
       {device(-0.5, 0.2), device(3.5, 0.8)},
       OdGiSelectProc::kCrossing,
       {&a, &b}},
      {"inside window holding b only",
       {device(2.5, -0.5), device(4.5, 1.5)},
       OdGiSelectProc::kInside,
       {&b}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select(c.points, c.mode), c.expected) << c.name;
    EXPECT_EQ(far.drawn, 0) << c.name << ": the index keeps far entities out";
  }
  EXPECT_GT(a.drawn, 0);
  EXPECT_EQ(takeShownColors(m_log), std::vector<int>{}) << "a selection draws nothing";

  // Extents the view remembers for the root that miss the index leave the index's own.
  m_view->setRootExtents(0, OdGeExtents3d(OdGePoint3d(50, 50, 0), OdGePoint3d(60, 60, 0)), 0);
  EXPECT_EQ(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing),
            (std::set<const OdGiDrawable*>{&a}));
}

TEST_F(CacheSelectionTest, AModelClosedToSelectionsIsPassedOver) {
  setUp();
  PickedEntity& a = entity(0.0);
  m_device->update();
  m_model->setOption04(false);
  EXPECT_TRUE(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing).empty());
  EXPECT_EQ(a.drawn, 1) << "only the update drew it";
}

TEST_F(CacheSelectionTest, ARootWithoutCacheIsDrawnWhole) {
  setUp(false);
  PickedEntity& a = entity(0.0);
  PickedEntity& far = entity(-4.0);
  m_device->update();
  resetCounts();
  EXPECT_EQ(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing),
            (std::set<const OdGiDrawable*>{&a}));
  EXPECT_EQ(far.drawn, 1);
}

TEST_F(CacheSelectionTest, HiddenNodesAreSelectedOnlyWhenMarkedSo) {
  setUp();
  PickedEntity& a = entity(0.0);
  m_device->update();
  auto& node = dynamic_cast<OdGsEntityNode&>(*dynamic_cast<OdGsNode*>(a.attachedGsNode()));
  const std::vector<OdGePoint2d> pick{device(0.5, 0.5)};
  node.setFlags(OdGsEntityNode::kEntityNoDisplay, true);
  EXPECT_TRUE(select(pick, OdGiSelectProc::kCrossing).empty());
  node.setFlags(OdGsEntityNode::kEntitySelectWhenHidden, true);
  EXPECT_EQ(select(pick, OdGiSelectProc::kCrossing).size(), 1u);
  node.setFlags(OdGsEntityNode::kEntityNotSelectable, true);
  EXPECT_TRUE(select(pick, OdGiSelectProc::kCrossing).empty());
  EXPECT_TRUE(node.flags() & OdGsEntityNode::kEntityNotSelected);
}

TEST_F(CacheSelectionTest, RecordingsInEyeCoordinatesArePlayedInsteadOfDrawing) {
  setUp(true, true);
  PickedEntity& a = entity(0.0);
  entity(3.0);
  m_device->update();
  resetCounts();
  EXPECT_EQ(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing),
            (std::set<const OdGiDrawable*>{&a}));
  EXPECT_EQ(a.drawn, 0) << "its recording was played";
}

TEST_F(CacheSelectionTest, InPerspectiveNothingNearTheCameraIsPicked) {
  OdGsViewImpl& view = setUp(false);  // drawn whole: only the conveyor keeps the near one out
  view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10,
               OdGsView::kPerspective);
  view.setLensLength(20.0);  // so short that the view itself shows nearly up to the eye
  const double f = view.focalLength();
  // Seen from the camera both lines pass under the pick; the near one would fill the view.
  PickedEntity& nearCamera = entity(0.0, 0.97 * f);
  PickedEntity& onTarget = entity(0.0);
  m_device->update();
  EXPECT_EQ(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing),
            (std::set<const OdGiDrawable*>{&onTarget}));
  nearCamera.z = 0.9 * f;  // nearer than the target, yet within the limit
  EXPECT_EQ(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing),
            (std::set<const OdGiDrawable*>{&nearCamera, &onTarget}));
}

TEST_F(CacheSelectionTest, AFailingDrawableLeavesTheViewDrawingAsBefore) {
  setUp();
  PickedEntity& a = entity(0.0);
  m_device->update();
  a.draw = [](OdGiWorldDraw&) { throw OdError(eInvalidInput); };
  EXPECT_THROW(select({device(0.5, 0.5)}, OdGiSelectProc::kCrossing), OdError);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(select({OdGePoint2d(nan, 0)}, OdGiSelectProc::kCrossing), OdError);
  EXPECT_THROW(select({}, OdGiSelectProc::kCrossing), OdError);
  m_log.lines.clear();
  m_view->invalidate();
  m_device->update();
  EXPECT_EQ(takeShownColors(m_log).size(), 1u) << "the output reaches the device again";
}

TEST_F(CacheSelectionTest, AReportedPathCanBeHighlighted) {
  setUp();
  PickedEntity& a = entity(0.0);
  entity(3.0);
  m_device->update();
  HitCollector hits;
  const OdGePoint2d pick = device(0.5, 0.5);
  m_view->select(&pick, 1, &hits, OdGiSelectProc::kCrossing);
  ASSERT_NE(hits.lastPath, nullptr);
  EXPECT_TRUE(m_model->highlightPath(*hits.lastPath->innermost(), true));
  auto* node = dynamic_cast<OdGsNode*>(a.attachedGsNode());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->flags() & OdGsNode::kHighlighted);
}

TEST_F(CacheSelectionTest, TheConveyorClipsDepthWhereTheViewDoes) {
  OdGsViewImpl& view = setUp();
  struct Case {
    const char* name;
    std::function<void(OdGsViewImpl&)> set;
    bool clipper, perspective, lowerOn, upperOn;
  };
  const Case cases[] = {
      {"parallel", [](OdGsViewImpl&) {}, false, false, false, false},
      {"front clip",
       [](OdGsViewImpl& v) {
         v.setFrontClip(2.0);
         v.setFrontClipEnabled(true);
       },
       true, false, false, true},
      {"back clip",
       [](OdGsViewImpl& v) {
         v.setBackClip(-3.0);
         v.setBackClipEnabled(true);
       },
       true, false, true, false},
      {"perspective",
       [](OdGsViewImpl& v) {
         v.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10,
                   OdGsView::kPerspective);
       },
       true, true, false, true},
  };
  for (const Case& c : cases) {
    view.setFrontClipEnabled(false);
    view.setBackClipEnabled(false);
    view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    c.set(view);
    OdGsSelectionConveyor conveyor(view);
    bool lowerOn = false, upperOn = false;
    double lower = 0, upper = 0;
    conveyor.depthLimits(lowerOn, lower, upperOn, upper);
    EXPECT_EQ(conveyor.hasDepthClipper(), c.clipper) << c.name;
    EXPECT_EQ(conveyor.hasPerspective(), c.perspective) << c.name;
    EXPECT_EQ(lowerOn, c.lowerOn) << c.name;
    EXPECT_EQ(upperOn, c.upperOn) << c.name;
    if (c.perspective) {
      EXPECT_DOUBLE_EQ(upper, 0.95 * view.focalLength()) << c.name;
    }
  }
}

}  // namespace
