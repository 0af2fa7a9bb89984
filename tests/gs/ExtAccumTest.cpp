// The cache's extents accumulator: widening by model-space line widths and by point sizes, and
// the largest lineweight kept for later widening in device units.
#include <gtest/gtest.h>
#include "GsVectorizerEnvironment.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gs/OdGsExtAccum.h"
#include "gs/OdGsLineweightOverrideSource.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Traits and the model-space lineweight override of the geometry being drawn.
struct DrawingState : OdGiConveyorContextWrapper, OdGsLineweightOverrideSource {
  OdGiSubEntityTraitsData traits;
  bool overridden = false;
  double scale = 1.0;
  const OdGiSubEntityTraitsData& effectiveTraits() const override { return traits; }
  bool modelSpaceLineweightScale(double& s) const override {
    s = scale;
    return overridden;
  }
};

class ExtAccumTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_view = OdRxObjectImpl<OdGsViewImpl>::createObject();
    // 10 pixels per unit both ways.
    m_view->setScreenRect(0.0, 100.0, 100.0, 0.0);
    m_view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0);
    m_accum = OdRxObjectImpl<OdGsExtAccum>::createObject();
    m_accum->attachConveyorContext(&m_state);
    m_accum->setLineweightView(m_view.get());
  }
  void TearDown() override {
    m_accum.release();
    m_view.release();
    GsVectorizerEnvironment::TearDown();
  }
  void line(double x0, double y0, double x1, double y1) {
    const OdGePoint3d points[2] = {OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0)};
    m_accum->geometry().drawPolyline(2, points);
  }
  OdGeExtents3d extents() const {
    OdGeExtents3d e;
    EXPECT_TRUE(m_accum->getExtents(e));
    return e;
  }

  DrawingState m_state;
  OdSmartPtr<OdGsViewImpl> m_view;
  OdSmartPtr<OdGsExtAccum> m_accum;
};

TEST_F(ExtAccumTest, ModelSpaceOverrideWidensEachPrimitiveByHalfItsWidth) {
  line(-5, -5, -4, -4);  // drawn before the override: stays as it is
  m_state.overridden = true;
  m_state.scale = 0.01;
  m_state.traits.lineWeight = 50;
  line(0, 0, 10, 0);
  const OdGeExtents3d e = extents();
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(-5, -5, -0.25)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(10.25, 0.25, 0.25))) << "Z grows too";
  EXPECT_EQ(m_accum->maxLineweight(), 0) << "a widened primitive needs no later widening";

  m_state.traits.lineWeight = -1;  // by layer: no width of its own here
  m_accum->resetExtents();
  line(0, 0, 10, 0);
  EXPECT_TRUE(extents().isEqualTo(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0))))
      << "a special lineweight must not shrink the box";
}

TEST_F(ExtAccumTest, WithoutOverrideTheLargestLineweightIsKept) {
  m_state.traits.lineWeight = 50;
  line(0, 0, 10, 0);
  EXPECT_TRUE(extents().isEqualTo(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0))));
  EXPECT_EQ(m_accum->maxLineweight(), 50);
  m_state.traits.lineWeight = -1;
  line(0, 0, 1, 1);
  EXPECT_EQ(m_accum->maxLineweight(), 50) << "never lowered";
  m_state.traits.lineWeight = 80;
  m_accum->geometry().drawRay2pt(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  m_accum->geometry().drawXline(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(m_accum->maxLineweight(), 50) << "rays and construction lines never count";
  m_accum->resetExtents();
  EXPECT_EQ(m_accum->maxLineweight(), 0);

  m_accum->setLineweightView(nullptr);
  m_state.overridden = true;
  line(0, 0, 10, 0);
  EXPECT_EQ(m_accum->maxLineweight(), 0) << "without a view nothing is widened or noted";
  EXPECT_TRUE(extents().isEqualTo(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0))));
}

TEST_F(ExtAccumTest, PointsLargerThanAPixelGrowByTwoPixels) {
  const OdGePoint3d points[2] = {OdGePoint3d(1, 1, 0), OdGePoint3d(3, 2, 0)};
  struct Case {
    OdInt32 size;
    double growth;
  } cases[] = {{1, 0.0}, {5, 0.2}};
  for (const auto& c : cases) {
    m_accum->resetExtents();
    m_accum->geometry().drawPolypoint(2, points, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      c.size);
    const OdGeExtents3d e = extents();
    EXPECT_NEAR(e.minPoint().x, 1 - c.growth, 1e-9) << "size " << c.size;
    EXPECT_NEAR(e.maxPoint().y, 2 + c.growth, 1e-9) << "size " << c.size;
    EXPECT_NEAR(e.maxPoint().z, c.growth, 1e-9) << "size " << c.size;
  }
}

}  // namespace
