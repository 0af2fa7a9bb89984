// The selection node: which primitives meet a rectangle, a polygon or a fence, in crossing and
// inside modes, and what is reported to the reactor or marked in the drawable descriptions.
#include <gtest/gtest.h>
#include <functional>
#include "gi/selection/OdGiSelectProc.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// A context whose innermost drawable description the test sets.
class SelectionDescContext : public KxTraitsConveyorContext {
 public:
  OdGiDrawableDesc* desc = nullptr;
  const OdGiDrawableDesc* currentDrawableDesc() const override { return desc; }
  const OdGiDrawableDesc* currentDrawablePath() const override { return desc; }
};

class CountingReactor : public OdGiSelectionReactor {
 public:
  int hits = 0, descriptions = 0;
  OdUInt32 answer = 0;
  bool pathForm = true;
  OdUInt32 selected(const OdGiDrawableDesc& path, const OdGiViewport*) override {
    if (!path.persistId && !path.pTransientDrawable) return pathForm ? 0u : OdUInt32(kNoPathForm);
    if (!pathForm) return kNoPathForm;
    ++hits;
    return answer;
  }
  OdUInt32 selectedDescription(const OdGiDrawableDesc&) override {
    ++descriptions;
    return 0;
  }
};

class SelectionTest : public KxGiModuleTest {
 public:
  void SetUp() override {
    KxGiModuleTest::SetUp();
    node = OdGiSelectProc::cast(OdGiSelectProc::desc()->create().get());
    node->attachConveyorContext(&context);
    node->assignFixedDeviations(OdArray<double>{0.01, 0.01, 0.01, 0.01, 0.01});
    node->inputSide().attachSource(entry);
    desc.persistId = reinterpret_cast<OdDbStub*>(0x100);
    context.desc = &desc;
  }
  void TearDown() override {
    node.release();
    KxGiModuleTest::TearDown();
  }
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  void line(double x0, double y0, double x1, double y1) {
    const OdGePoint3d pts[2] = {{x0, y0, 0}, {x1, y1, 0}};
    in().drawPolyline(2, pts);
  }
  SelectionDescContext context;
  OdGiDrawableDesc desc;
  CountingReactor reactor;
  OdGiSelectProcPtr node;
  OdGiConveyorEntryPoint entry;
};

const OdGePoint2d kBox[2] = {{0, 0}, {10, 10}};

TEST_F(SelectionTest, CrossingAndInsideModesAgainstARectangle) {
  struct Case {
    const char* name;
    int mode;
    std::function<void(SelectionTest&)> draw;
    bool reported;  // crossing modes: a hit; inside modes: marked as not wholly inside
  };
  const Case cases[] = {
      {"inside, crossing mode", OdGiSelectProc::kCrossing, [](auto& t) { t.line(2, 2, 8, 8); },
       true},
      {"outside, crossing mode", OdGiSelectProc::kCrossing, [](auto& t) { t.line(20, 2, 30, 8); },
       false},
      {"through, crossing mode", OdGiSelectProc::kCrossing, [](auto& t) { t.line(-5, 5, 15, 5); },
       true},
      {"along an edge", OdGiSelectProc::kCrossing, [](auto& t) { t.line(2, 0, 8, 0); }, true},
      {"inside, inside mode", OdGiSelectProc::kInside, [](auto& t) { t.line(2, 2, 8, 8); }, false},
      {"outside, inside mode", OdGiSelectProc::kInside, [](auto& t) { t.line(20, 2, 30, 8); },
       true},
      {"construction line, inside mode", OdGiSelectProc::kInside,
       [](auto& t) { t.in().drawXline(OdGePoint3d(50, 50, 0), OdGeVector3d(1, 0, 0)); }, true},
      {"construction line through", OdGiSelectProc::kCrossing,
       [](auto& t) { t.in().drawXline(OdGePoint3d(50, 5, 0), OdGeVector3d(1, 0, 0)); }, true},
      {"ray pointing away", OdGiSelectProc::kCrossing,
       [](auto& t) { t.in().drawRay(OdGePoint3d(50, 5, 0), OdGeVector3d(1, 0, 0)); }, false},
  };
  for (const Case& c : cases) {
    desc.nSelectionFlags = 0;
    reactor.hits = 0;
    ASSERT_TRUE(node->setSelectionArea(kBox, 2, c.mode, &reactor));
    c.draw(*this);
    const bool inside = c.mode == OdGiSelectProc::kInside;
    const bool reported =
        inside ? (desc.nSelectionFlags & OdGiSelectProc::kFlagOutside) != 0 : reactor.hits > 0;
    EXPECT_EQ(reported, c.reported) << c.name;
    EXPECT_TRUE(desc.nSelectionFlags & OdGiSelectProc::kFlagTested) << c.name;
  }
}

TEST_F(SelectionTest, FilledFaceUnderTheAreaIsHitAndAFenceNeverCloses) {
  node->setViewRenderMode(2);  // faces are tested as faces
  const OdGePoint2d small[3] = {{4, 4}, {5, 4}, {5, 5}};
  node->setSelectionArea(small, 3, OdGiSelectProc::kCrossingPolygon, &reactor);
  const OdGePoint3d big[3] = {{-100, -100, 0}, {100, -100, 0}, {0, 100, 0}};
  const OdInt32 faces[4] = {3, 0, 1, 2};
  in().drawShell(3, big, 4, faces);
  EXPECT_EQ(reactor.hits, 1) << "the area lies inside the face";

  reactor.hits = 0;
  const OdGePoint2d fence[3] = {{0, 0}, {10, 0}, {10, 10}};
  node->setSelectionArea(fence, 3, OdGiSelectProc::kFence, &reactor);
  line(2, 2, 4, 8);  // crosses only the closing edge the fence does not have
  EXPECT_EQ(reactor.hits, 0);
  line(5, -5, 5, 5);
  EXPECT_EQ(reactor.hits, 1);
}

TEST_F(SelectionTest, ProbeAndInsideModeReporting) {
  reactor.pathForm = false;
  EXPECT_FALSE(node->setSelectionArea(kBox, 2, OdGiSelectProc::kInside, &reactor));
  line(20, 20, 30, 30);
  EXPECT_TRUE(desc.nSelectionFlags & OdGiSelectProc::kFlagDone)
      << "without the path form a failing drawable is done at once";

  reactor.pathForm = true;
  desc.nSelectionFlags = 0;
  EXPECT_TRUE(node->setSelectionArea(kBox, 2, OdGiSelectProc::kInside, &reactor));
  line(2, 2, 8, 8);
  node->endDrawable(0);
  EXPECT_EQ(reactor.hits, 1) << "wholly inside: reported at its end";
  desc.nSelectionFlags = 0;
  line(2, 2, 8, 8);
  line(2, 2, 20, 8);
  node->endDrawable(0);
  EXPECT_EQ(reactor.hits, 1) << "one primitive outside: not reported";

  reactor.answer = OdGiSelectionReactor::kStop | OdGiSelectionReactor::kDone;
  node->setSelectionArea(kBox, 2, OdGiSelectProc::kCrossing, &reactor);
  desc.nSelectionFlags = 0;
  line(2, 2, 8, 8);
  EXPECT_TRUE(desc.nSelectionFlags & OdGiSelectProc::kFlagStop);
  EXPECT_TRUE(desc.nSelectionFlags & OdGiSelectProc::kFlagDone);
}

// Two faces under a small area, the farther drawn first: with depth order the nearer is reported
// first; a reactor answer "done" for one drawable passes over its later records.
TEST_F(SelectionTest, DepthOrderReportsTheNearestHitFirst) {
  struct OrderReactor : CountingReactor {
    std::vector<OdDbStub*> order;
    OdUInt32 selected(const OdGiDrawableDesc& path, const OdGiViewport* vp) override {
      if (path.persistId) order.push_back(path.persistId);
      return CountingReactor::selected(path, vp);
    }
  } ordered;
  node->setViewRenderMode(2);
  const OdGePoint2d small[3] = {{4, 4}, {5, 4}, {5, 5}};
  node->setSelectionArea(small, 3, OdGiSelectProc::kDepthCrossing, &ordered);
  const OdInt32 faces[4] = {3, 0, 1, 2};
  OdGiDrawableDesc far, near;
  far.persistId = reinterpret_cast<OdDbStub*>(0x1);
  near.persistId = reinterpret_cast<OdDbStub*>(0x2);
  for (auto [d, z] : {std::pair{&far, -5.0}, {&near, 5.0}}) {
    context.desc = d;
    const OdGePoint3d big[3] = {{-100, -100, z}, {100, -100, z}, {0, 100, z}};
    in().drawShell(3, big, 4, faces);
    node->endDrawable(0);
  }
  EXPECT_TRUE(ordered.order.empty()) << "nothing is reported while drawing";
  node->endDrawable(OdGiSelectProc::kEndOfSelection);
  ASSERT_EQ(ordered.order.size(), 2u);
  EXPECT_EQ(ordered.order[0], near.persistId);
  EXPECT_EQ(ordered.order[1], far.persistId);

  node->setViewRenderMode(0);  // a 2D view: plain crossing, reported at once
  ordered.order.clear();
  node->setSelectionArea(small, 3, OdGiSelectProc::kDepthCrossing, &ordered);
  context.desc = &far;
  line(0, 4.5, 10, 4.5);
  EXPECT_EQ(ordered.order.size(), 1u);
}

}  // namespace
