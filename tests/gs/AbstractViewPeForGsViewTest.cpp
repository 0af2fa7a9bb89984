// The view extension of graphics views: zoom to extents, the camera rule of setView, copying a
// view from another object, the settings' ranges and the wrong-kind error.
#include <gtest/gtest.h>
#include <cmath>
#include "GsTestEnvironment.h"
#include "gs/OdAbstractViewPeForGsView.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsPerspectiveFitTracker.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// An object that carries a view of its own through a scripted extension.
class ScriptedSource : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(ScriptedSource);
  OdGePoint3d target = OdGePoint3d(1, 2, 3);
  OdGeVector3d direction = OdGeVector3d(0, 0, 4);
  OdGeVector3d up = OdGeVector3d::kYAxis;
  OdGePoint2d offset;
  bool adjusts = false;
  bool perspective = false;
  bool frontOn = false, backOn = false, atEye = false;
  double front = 0.0, back = 0.0;
  int mode = 0;
  bool sharesWithViews = false;
};
ODRX_NO_CONS_DEFINE_MEMBERS(ScriptedSource, OdRxObject)

class ScriptedSourcePE : public OdAbstractViewPE {
 public:
  static const ScriptedSource& of(const OdRxObject* o) {
    return *dynamic_cast<const ScriptedSource*>(o);
  }
  OdGePoint3d target(const OdRxObject* v) const override { return of(v).target; }
  OdGeVector3d direction(const OdRxObject* v) const override { return of(v).direction; }
  OdGeVector3d upVector(const OdRxObject* v) const override { return of(v).up; }
  double fieldWidth(const OdRxObject*) const override { return 8.0; }
  double fieldHeight(const OdRxObject*) const override { return 6.0; }
  bool isPerspective(const OdRxObject* v) const override { return of(v).perspective; }
  OdGePoint2d viewOffset(const OdRxObject* v) const override { return of(v).offset; }
  bool wantsCentreAdjustment(const OdRxObject* v) const override { return of(v).adjusts; }
  bool isFrontClipOn(const OdRxObject* v) const override { return of(v).frontOn; }
  bool isBackClipOn(const OdRxObject* v) const override { return of(v).backOn; }
  bool isFrontClipAtEye(const OdRxObject* v) const override { return of(v).atEye; }
  double frontClipDistance(const OdRxObject* v) const override { return of(v).front; }
  double backClipDistance(const OdRxObject* v) const override { return of(v).back; }
  int renderMode(const OdRxObject* v) const override { return of(v).mode; }
  bool sharesAppearance(const OdRxObject*, const OdRxObject* second) const override {
    return of(second).sharesWithViews;
  }
  void setView(OdRxObject*, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double,
               double, bool, const OdGePoint2d&) const override {}
};

class TestView : public OdGsViewImpl {};
OdSmartPtr<TestView> newView() {
  auto v = OdRxObjectImpl<TestView>::createObject();
  v->setScreenRect(0.0, 100.0, 100.0, 0.0);
  return v;
}

class AbstractViewPeForGsViewTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    odgsRegisterDatabasePEClasses();
    ScriptedSource::rxInitClass();
    OdGsView::desc()->addX(OdAbstractViewPE::desc(), odAbstractViewPeForGsView());
    ScriptedSource::desc()->addX(OdAbstractViewPE::desc(), &m_sourcePE);
  }
  void TearDown() override {
    ScriptedSource::desc()->delX(OdAbstractViewPE::desc());
    OdGsView::desc()->delX(OdAbstractViewPE::desc());
    ScriptedSource::rxUninitClass();
    odgsUnregisterDatabasePEClasses();
    GsTestEnvironment::TearDown();
  }
  const OdAbstractViewPeForGsView* pe = odAbstractViewPeForGsView();
  OdStaticRxObject<ScriptedSourcePE> m_sourcePE;
};

void expectPoint(const OdGePoint3d& actual, const OdGePoint3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

}  // namespace

TEST_F(AbstractViewPeForGsViewTest, RegisteredUnderItsNameAndFoundThroughTheViewClass) {
  EXPECT_EQ(odrxFindClass(u"OdAbstractViewPeForGsView").get(), OdAbstractViewPeForGsView::desc());
  auto view = newView();
  EXPECT_EQ(odAbstractViewPEOf(view.get()).get(), pe);
}

TEST_F(AbstractViewPeForGsViewTest, ParallelZoomTakesTheBoxSizeTimesTheFactorInTheTargetPlane) {
  struct Case {
    double factor, width, height, tolerance;
  };
  // A factor within 1e-10 of one is not applied at all.
  const Case cases[] = {
      {1.02, 4.08, 2.04, 1e-9}, {1.0, 4.0, 2.0, 1e-13}, {1.0 + 1e-11, 4.0, 2.0, 1e-13}};
  for (const Case& c : cases) {
    auto view = newView();
    view->setView(OdGePoint3d(1, 2, 8), OdGePoint3d(1, 2, 3), OdGeVector3d::kYAxis, 1, 1);
    OdGeBoundBlock3d box(OdGePoint3d(10, 20, 0), OdGePoint3d(14, 22, 5));
    box.transformBy(view->viewingMatrix());
    ASSERT_TRUE(pe->zoomExtents(view.get(), &box, c.factor));
    EXPECT_NEAR(view->requestedFieldWidth(), c.width, c.tolerance) << c.factor;
    EXPECT_NEAR(view->requestedFieldHeight(), c.height, c.tolerance) << c.factor;
    // Centred on the box, still in the plane z = 3 and five units from the camera.
    expectPoint(view->target(), OdGePoint3d(12, 21, 3));
    expectPoint(view->position(), OdGePoint3d(12, 21, 8));
  }
}

TEST_F(AbstractViewPeForGsViewTest, ZoomWithoutExtentsLeavesTheViewAlone) {
  auto view = newView();
  view->setView(OdGePoint3d(0, 0, 5), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 3, 3);
  EXPECT_FALSE(pe->zoomExtents(view.get(), nullptr, 1.02));
  expectPoint(view->target(), OdGePoint3d::kOrigin);
  EXPECT_EQ(view->requestedFieldWidth(), 3.0);
}

TEST_F(AbstractViewPeForGsViewTest, FarOutBoxesAreClampedForTheCentreOnly) {
  auto view = newView();
  view->setView(OdGePoint3d(0, 0, 5), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 3, 3);
  const OdGeBoundBlock3d box(OdGePoint3d(-1e102, -2, -1), OdGePoint3d(1e101, 2, 1));
  ASSERT_TRUE(pe->zoomExtents(view.get(), &box, 1.0));
  // Unclamped the centre would lie near -4.5e101; what is left is the rounding of the box's
  // own corners.
  EXPECT_LT(std::fabs(view->target().x), 1e90);
  EXPECT_DOUBLE_EQ(view->requestedFieldWidth(), 1e101 + 1e102);
}

TEST_F(AbstractViewPeForGsViewTest, PerspectiveZoomPutsTheCameraAtTheApexFartherBack) {
  // A box far wider than tall: the horizontal sides bind, the vertical ones have room.
  auto view = newView();
  view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 2, 2,
                OdGsView::kPerspective);
  const double w = view->fieldWidth(), h = view->fieldHeight();
  const double focal = 50.0 / 42.0 * std::sqrt(w * w + h * h);
  const OdGeBoundBlock3d box(OdGePoint3d(-30, -1, 0), OdGePoint3d(30, 1, 0));
  ASSERT_TRUE(pe->zoomExtents(view.get(), &box, 1.02));
  // The eye sees x = +-30 in the plane z = 0 at the field's half-angle: it sits 30 / k back,
  // and the field grows so that the focal distance is that far. The factor is not used.
  const double k = w / focal * 0.5;
  expectPoint(view->target(), OdGePoint3d::kOrigin);
  expectPoint(view->position(), OdGePoint3d(0, 0, 10));
  EXPECT_NEAR(view->requestedFieldWidth(), 30 / k * w / focal, 1e-9);
  EXPECT_NEAR(view->requestedFieldHeight(), 30 / k * h / focal, 1e-9);
  EXPECT_NEAR(view->focalLength(), 30 / k, 1e-9);
}

TEST_F(AbstractViewPeForGsViewTest, TrackerApexIsWhereTheBindingSidesMeet) {
  PerspectiveFitTracker tracker(1.0);
  tracker.add(1, 0);
  tracker.add(-1, 0);
  tracker.add(0, -5);  // well inside
  OdGePoint2d apex;
  ASSERT_TRUE(tracker.apex(apex));
  EXPECT_NEAR(apex.x, 0.0, 1e-12);
  EXPECT_NEAR(apex.y, 1.0, 1e-12);
  EXPECT_FALSE(PerspectiveFitTracker(0.0).apex(apex)) << "parallel sides never meet";
}

TEST_F(AbstractViewPeForGsViewTest, SetViewPlacesTheCameraByTheDirectionRule) {
  struct Case {
    OdGePoint3d target;
    OdGeVector3d direction;
    OdGePoint3d camera;
  };
  const Case cases[] = {
      {{1, 2, 3}, {0, 0, 7}, {1, 2, 10}},
      // A camera a millionth of a unit from a target 1e9 out is moved to 1e-7 of that distance.
      {{1e9, 0, 0}, {1e-3, 0, 0}, {1e9 + 100, 0, 0}},
  };
  for (const Case& c : cases) {
    auto view = newView();
    pe->setView(view.get(), c.target, c.direction, OdGeVector3d::kYAxis, 4, 3, false,
                OdGePoint2d(50, 50));
    EXPECT_NEAR(view->position().x, c.camera.x, 1e-6);
    EXPECT_NEAR(view->position().y, c.camera.y, 1e-9);
    EXPECT_NEAR(view->position().z, c.camera.z, 1e-9);
    EXPECT_EQ(view->requestedFieldWidth(), 4.0);
  }
}

TEST_F(AbstractViewPeForGsViewTest, ZeroLengthDirectionPutsTheCameraOnTheTarget) {
  // The view itself refuses a camera on its target, so a recording view shows what is asked.
  class Recording : public TestView {
   public:
    OdGePoint3d asked{-1, -1, -1};
    void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& up,
                 double w, double h, Projection p) override {
      asked = position;
      TestView::setView(position, target, up, w, h, p);
    }
  };
  auto view = OdRxObjectImpl<Recording>::createObject();
  pe->setView(view.get(), OdGePoint3d(4, 5, 6), OdGeVector3d(0, 0, 0), OdGeVector3d::kYAxis, 1, 1,
              false, OdGePoint2d());
  expectPoint(view->asked, OdGePoint3d(4, 5, 6));
}

TEST_F(AbstractViewPeForGsViewTest, SettingsKeepTheirRanges) {
  auto view = newView();
  pe->setRenderMode(view.get(), 3);
  pe->setRenderMode(view.get(), 7);
  EXPECT_EQ(pe->renderMode(view.get()), 3) << "7 changes nothing";
  view->setMode(OdGsView::kBoundingBox);
  EXPECT_EQ(pe->renderMode(view.get()), 0);

  pe->setViewOptionFlag(view.get(), false);
  pe->setViewOptionKind(view.get(), 2);
  EXPECT_EQ(pe->viewOptionKind(view.get()), 2);
  pe->setViewOptionKind(view.get(), 5);
  EXPECT_EQ(pe->viewOptionKind(view.get()), 1);
  EXPECT_FALSE(pe->viewOptionFlag(view.get())) << "the kind leaves the flag";
  pe->setViewOptionFlag(view.get(), true);
  EXPECT_EQ(pe->viewOptionKind(view.get()), 1) << "the flag leaves the kind";

  auto* a = reinterpret_cast<OdDbStub*>(0x10);
  auto* b = reinterpret_cast<OdDbStub*>(0x20);
  view->freezeLayer(reinterpret_cast<OdDbStub*>(0x30));
  pe->setFrozenLayers(view.get(), {b, a});
  EXPECT_EQ(view->frozenLayers(), (std::vector<OdDbStub*>{a, b}));
  pe->setFrontClipAtEye(view.get(), true);
  EXPECT_FALSE(pe->isFrontClipAtEye(view.get()));
}

TEST_F(AbstractViewPeForGsViewTest, TwistFollowsTheUpVectorAboutTheDirection) {
  auto view = newView();
  view->setView(OdGePoint3d(0, 0, 5), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 1, 1);
  const double straight = pe->viewTwist(view.get());
  const double a = 0.3;
  view->setView(OdGePoint3d(0, 0, 5), OdGePoint3d::kOrigin,
                OdGeVector3d(-std::sin(a), std::cos(a), 0), 1, 1);
  const double turned = pe->viewTwist(view.get());
  EXPECT_GE(turned, 0.0);
  EXPECT_LT(turned, Oda2PI);
  EXPECT_NEAR(std::remainder(straight - turned - a, Oda2PI), 0.0, 1e-9);
}

TEST_F(AbstractViewPeForGsViewTest, CopyDropsCoincidentBackClipAndClipsAtTheSourceEye) {
  struct Case {
    double front, back;
    bool atEye;
    double expectedFront, expectedBack;
  };
  const Case cases[] = {
      {5.0, 5.0 * (1 + 1e-12), false, 5.0, 0.0},  // one plane: the back one goes
      {5.0, 8.0, false, 5.0, 8.0},
      {5.0, 8.0, true, 4.0, 8.0},  // at the eye: the direction's length
  };
  for (const Case& c : cases) {
    auto view = newView();
    OdStaticRxObject<ScriptedSource> source;
    source.frontOn = source.backOn = true;
    source.front = c.front;
    source.back = c.back;
    source.atEye = c.atEye;
    pe->setViewFrom(view.get(), &source);
    EXPECT_TRUE(view->isFrontClipEnabled());
    EXPECT_TRUE(view->isBackClipEnabled());
    EXPECT_DOUBLE_EQ(view->frontClip(), c.expectedFront);
    EXPECT_DOUBLE_EQ(view->backClip(), c.expectedBack);
  }
}

TEST_F(AbstractViewPeForGsViewTest, CopyLooksAtTheCentreOfASourceThatAdjustsIt) {
  struct Case {
    bool adjusts;
    OdGePoint2d offset;
    OdGePoint3d target;
  };
  const Case cases[] = {
      {false, {5, 5}, {1, 2, 3}},     // the offset is not the graphics view's to keep
      {true, {10, 20}, {10, 20, 3}},  // measured from the origin's projection
  };
  for (const Case& c : cases) {
    auto view = newView();
    OdStaticRxObject<ScriptedSource> source;
    source.adjusts = c.adjusts;
    source.offset = c.offset;
    pe->setViewFrom(view.get(), &source);
    expectPoint(view->target(), c.target);
    expectPoint(view->position(), c.target + OdGeVector3d(0, 0, 4));
    EXPECT_EQ(view->requestedFieldWidth(), 8.0);
  }
}

TEST_F(AbstractViewPeForGsViewTest, AppearanceIsCopiedUnlessTheSourceSharesIt) {
  for (const bool shares : {false, true}) {
    auto view = newView();
    OdStaticRxObject<ScriptedSource> source;
    source.mode = 4;
    source.sharesWithViews = shares;
    EXPECT_EQ(pe->sharesAppearance(view.get(), &source), shares);
    pe->setViewFrom(view.get(), &source);
    EXPECT_EQ(pe->renderMode(view.get()), shares ? 0 : 4);
  }
  auto first = newView(), second = newView();
  OdStaticRxObject<ScriptedSource> source;
  source.sharesWithViews = true;
  EXPECT_FALSE(pe->sharesAppearance(first.get(), second.get())) << "two views never share";
  EXPECT_FALSE(pe->sharesAppearance(&source, first.get())) << "the first must be a view";
}

TEST_F(AbstractViewPeForGsViewTest, OtherObjectsRaiseNotThatKindOfClass) {
  OdStaticRxObject<ScriptedSource> source;
  auto view = newView();
  const auto expectWrongKind = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotThatKindOfClass);
    }
  };
  expectWrongKind([&] { pe->target(&source); });
  expectWrongKind([&] { pe->setRenderMode(&source, 1); });
  expectWrongKind([&] { pe->setViewFrom(&source, view.get()); });
  // A source without the extension.
  ScriptedSource::desc()->delX(OdAbstractViewPE::desc());
  expectWrongKind([&] { pe->setViewFrom(view.get(), &source); });
  ScriptedSource::desc()->addX(OdAbstractViewPE::desc(), &m_sourcePE);
  // A null object passes as null.
  OdGeBoundBlock3d box;
  EXPECT_FALSE(pe->viewExtents(nullptr, box));
  EXPECT_TRUE(pe->viewOptionFlag(nullptr));
  EXPECT_EQ(pe->viewOptionKind(nullptr), 1);
  EXPECT_EQ(pe->idInViewDatabase(view.get(), nullptr), nullptr);
}
