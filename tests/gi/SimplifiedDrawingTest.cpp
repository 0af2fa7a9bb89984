// A small drawing (curves, a wide polyline, a shell with a hole, a quick-text box, a nested
// block with ByBlock and ByLayer traits on layer "0") vectorized through the conveyor into a
// device built on the simplifier: what the device receives, with its traits, also under a
// non-uniform block scale.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"

namespace {

// A device that receives polylines and triangles and notes the resolved traits of each.
class Device : public OdGiGeometrySimplifier {
 public:
  struct Output {
    std::string kind;
    std::vector<OdGePoint3d> points;
    OdUInt32 color;
    OdDbStub* layer;
  };
  std::vector<Output> outputs;
  void polylineOut(OdInt32 n, const OdGePoint3d* p) override { add("polyline", n, p); }
  void triangleFaceOut(const OdInt32* v, const OdGeVector3d*) override {
    const OdGePoint3d p[3] = {vertexList()[v[0]], vertexList()[v[1]], vertexList()[v[2]]};
    add("triangle", 3, p);
  }
  std::size_t count(const std::string& kind) const {
    return std::size_t(std::count_if(outputs.begin(), outputs.end(),
                                     [&](const Output& o) { return o.kind == kind; }));
  }

 private:
  void add(const char* kind, OdInt32 n, const OdGePoint3d* p) {
    const OdGiSubEntityTraitsData& t = conveyorContext()->effectiveTraits();
    outputs.push_back({kind, std::vector<OdGePoint3d>(p, p + n), t.color.color(), t.layer});
  }
};

class SimplifiedDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    m_vectorizer = std::make_unique<OdGiBaseVectorizer>();
    m_vectorizer->attachContext(&m_drawing.context);
    m_device.attachConveyorContext(m_vectorizer.get());
    m_device.useFixedDeviations({0.01, 0.01, 0.0, 0.0, 0.0});
    m_vectorizer->finalOutput().attachDestination(m_device);
    m_vectorizer->beginViewVectorization();
  }
  void TearDown() override {
    m_vectorizer->endViewVectorization();
    m_vectorizer.reset();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  void draw(const OdGiDrawable& drawable) { m_vectorizer->drawNested(&drawable); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  KxDrawLog m_log;
  KxTestDrawing m_drawing;
  std::unique_ptr<OdGiBaseVectorizer> m_vectorizer;
  Device m_device;
};

OdUInt32 aci(OdInt16 index) {
  OdCmEntityColor c;
  c.setColorIndex(index);
  return c.color();
}

TEST_F(SimplifiedDrawing, TreeOfPrimitivesReachesTheDeviceWithResolvedTraits) {
  OdDbStub* zero = m_drawing.layer(m_log, "0", 7, 0x40000 | OdGiLayerTraits::kByBlock).id;
  OdDbStub* red = m_drawing.layer(m_log, "red", 1).id;
  OdDbStub* blue = m_drawing.layer(m_log, "blue", 5).id;

  KxTestEntity& curves = m_drawing.entity();
  curves.layer = red;
  curves.draw = [](OdGiWorldDraw& wd) {
    OdGiWorldGeometry& g = wd.worldGeometry();
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
    g.drawPolyline(2, line);
    g.drawCircularArc(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, M_PI / 2);
    g.drawEllipArc(
        OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 1.0));
    OdGePoint3dArray control = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    g.drawNurbs(OdGeNurbCurve3d(3, OdGeKnotVector().set(8, knots), control));
  };

  KxTestEntity& wide = m_drawing.entity();
  wide.layer = red;
  wide.draw = [](OdGiWorldDraw& wd) {
    OdGiRPlPlineProc pline;
    pline.constantWidth = 0.5;
    pline.segments.resize(2);
    pline.segments[0].start = OdGePoint2d(0, 0);
    pline.segments[0].end = OdGePoint2d(4, 0);
    pline.segments[1].start = OdGePoint2d(4, 0);
    pline.segments[1].end = OdGePoint2d(0, 0);
    wd.entityTraits().assignFillType(kOdGiFillAlways);  // as a polyline entity does for wide ones
    wd.worldGeometry().drawPline(pline);
  };

  KxTestEntity& holed = m_drawing.entity();
  holed.layer = red;
  holed.draw = [](OdGiWorldDraw& wd) {
    wd.entityTraits().assignFillType(kOdGiFillAlways);
    const OdGePoint3d ring[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                 {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    const OdInt32 faces[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    wd.worldGeometry().drawShell(8, ring, 10, faces);
  };

  // A block on "blue" in colour 30: its ByBlock child takes 30, its ByLayer child on "0" the
  // block's layer and colour.
  KxTestEntity& byBlock = m_drawing.entity();
  byBlock.layer = red;
  byBlock.color.setColorIndex(0);
  byBlock.draw = curves.draw;
  KxTestEntity& onZero = m_drawing.entity();
  onZero.layer = zero;
  onZero.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {0, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  };
  KxTestBlockRef& block = m_drawing.blockRef();
  block.layer = blue;
  block.color.setColorIndex(30);
  block.children = {&byBlock, &onZero};

  draw(curves);
  const std::size_t curveOutputs = m_device.outputs.size();
  ASSERT_EQ(curveOutputs, 4u) << "line, arc, ellipse, NURBS";
  for (const Device::Output& o : m_device.outputs) {
    EXPECT_EQ(o.kind, "polyline");
    EXPECT_EQ(o.color, aci(1));
    EXPECT_EQ(o.layer, red);
  }
  const std::vector<OdGePoint3d>& ellipse = m_device.outputs[2].points;
  EXPECT_EQ(std::memcmp(&ellipse.front(), &ellipse.back(), sizeof(OdGePoint3d)), 0);

  draw(wide);
  std::size_t wideTriangles = m_device.count("triangle");
  EXPECT_GT(wideTriangles, 0u) << "wide segments are filled shells";

  m_device.outputs.clear();
  draw(holed);
  double area = 0.0;
  for (const Device::Output& o : m_device.outputs)
    if (o.kind == "triangle")
      area += 0.5 * (o.points[1] - o.points[0]).crossProduct(o.points[2] - o.points[0]).length();
  EXPECT_NEAR(area, 12.0, 1e-9);

  m_device.outputs.clear();
  draw(block);
  ASSERT_EQ(m_device.outputs.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m_device.outputs[i].color, aci(30)) << i;
    EXPECT_EQ(m_device.outputs[i].layer, red) << i;
  }
  EXPECT_EQ(m_device.outputs[4].color, aci(5));
  EXPECT_EQ(m_device.outputs[4].layer, blue);
}

TEST_F(SimplifiedDrawing, NonUniformScaleTurnsCirclesIntoClosedEllipses) {
  KxTestEntity& circle = m_drawing.entity();
  circle.draw = [](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawCircle(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis);
  };
  KxTestBlockRef& block = m_drawing.blockRef();
  block.transform.setToScaling(OdGeScale3d(2.0, 1.0, 1.0));
  block.children = {&circle};
  draw(block);
  ASSERT_EQ(m_device.outputs.size(), 1u);
  const std::vector<OdGePoint3d>& p = m_device.outputs[0].points;
  EXPECT_GT(p.size(), 8u);
  EXPECT_EQ(std::memcmp(&p.front(), &p.back(), sizeof(OdGePoint3d)), 0);
  for (const OdGePoint3d& q : p) EXPECT_NEAR(q.x * q.x / 4 + q.y * q.y, 1.0, 1e-9);
}

}  // namespace
