// A small drawing tree (lines, arcs, an ellipse, a NURBS curve, a wide polyline, a shell with a
// hole, text, and a nested block with ByBlock and ByLayer traits on layer "0") through the
// vectorizer and its conveyor: into the logging sink as primitives, under a non-uniform view, and
// into a tessellating device.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// A device that tessellates everything and logs what it would draw, with the traits.
class LoggingDevice : public OdGiGeometrySimplifier {
 public:
  // Keeps references only, so the log and the context must outlive the device.
  LoggingDevice(KxDrawLog& log, const OdGiConveyorContext& context)
      : m_log(log), m_context(context) {}
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    countNonFinite(count, points);
    // Overwritten by each polyline, so after a drawing it describes the last one. A line of two
    // points never counts as closed, even when both coincide.
    closed =
        count > 2 && points[0] == points[count - 1];  // exact: a closed curve ends where it starts
    add("polyline " + std::to_string(count));
  }
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override {
    countNonFinite(count, points);
    add("polygon " + std::to_string(count));
  }
  // A triangle comes as indices without coordinates, so it adds a line to the log but nothing to
  // nonFinite.
  void triangleFaceOut(const OdInt32*, const OdGeVector3d*) override { add("triangle"); }
  bool closed = false;
  int nonFinite = 0;  // points with a NaN or infinite coordinate

 private:
  void countNonFinite(OdInt32 count, const OdGePoint3d* points) {
    // One test covers all three coordinates: a NaN or an infinity in any of them makes the sum
    // non-finite, and opposite infinities add up to NaN.
    for (OdInt32 i = 0; i < count; ++i)
      if (!std::isfinite(points[i].x + points[i].y + points[i].z)) ++nonFinite;
  }
  // Reads the traits at the moment of the call, so each line carries what was in effect for that
  // piece.
  void add(const std::string& what) {
    m_log.add(what + " color=" + KxDrawLog::hex(m_context.effectiveTraits().color.color()) +
              " layer=" + m_log.id(m_context.effectiveTraits().layer));
  }
  KxDrawLog& m_log;
  const OdGiConveyorContext& m_context;
};

// Brings up the kernel and the Gi module for each test, builds the tree, and leaves the vectorizer
// without a destination. Each test attaches its own sink or device before calling drawAll().
class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kernel comes first, as the class registration and the module load build on it. The
    // vectorizer is made last, once all of that is in place.
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    buildTree();
    m_vectorizer = std::make_unique<OdGiBaseVectorizer>();
    m_vectorizer->attachContext(&m_drawing.context);
  }
  void TearDown() override {
    // Reset by hand because members are destroyed only after TearDown, when the module would
    // already be released. The rest undoes SetUp in reverse order.
    m_vectorizer.reset();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  void buildTree() {
    // Layer "0" alone is given extra flags, among them kByBlock. What is drawn on it inside a
    // block is expected to come out on the layer of the block reference.
    OdDbStub* zero = m_drawing.layer(m_log, "0", 7, 0x40000 | OdGiLayerTraits::kByBlock).id;
    OdDbStub* a = m_drawing.layer(m_log, "A", 1).id;
    OdDbStub* b = m_drawing.layer(m_log, "B", 3).id;
    m_pline.closed = false;
    m_pline.constantWidth = 0.5;
    OdGiRPlPlineProc::Segment first, second;
    first.start = OdGePoint2d(0, 0);
    first.end = OdGePoint2d(4, 0);
    second.start = OdGePoint2d(4, 0);
    second.end = OdGePoint2d(4, 4);
    second.bulge = 0.5;
    OdGiRPlPlineProc::Segment last;
    // The closing segment has zero length and only marks the end point (4,4).
    last.start = last.end = OdGePoint2d(4, 4);
    m_pline.segments = {first, second, last};
    OdGePoint3dArray fit;
    // Zigzag fit points (0,0), (1,2), (2,0), (3,2), (4,0). A cubic through five points has seven
    // control points, the number the first test expects in the log.
    for (int i = 0; i < 5; ++i) fit.push_back(OdGePoint3d(i, (i % 2) * 2.0, 0));
    m_nurbs = std::make_unique<OdGeNurbCurve3d>(fit, OdGeVector3d(), OdGeVector3d(), false, false);

    KxTestEntity& shapes = m_drawing.entity();
    shapes.layer = b;
    // Runs during drawAll(), not here, so m_nurbs and m_pline must stay as they are until the
    // drawing is done.
    shapes.draw = [this](OdGiWorldDraw& wd) {
      OdGiWorldGeometry& g = wd.worldGeometry();
      const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 2, 0)};
      g.drawPolyline(2, line);
      g.drawCircularArc(OdGePoint3d(0, 0, 0), 2.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5);
      g.drawCircle(OdGePoint3d(5, 5, 0), 1.0, OdGeVector3d::kZAxis);
      g.drawEllipArc(OdGeEllipArc3d(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis,
                                    OdGeVector3d::kYAxis, 3.0, 1.0));
      g.drawNurbs(*m_nurbs);
      // From here on the entity's closed shapes are to be filled, which concerns the wide polyline
      // and the shell below.
      wd.entityTraits().assignFillType(kOdGiFillAlways);
      g.drawPline(m_pline);
      const OdGePoint3d square[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                     {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
      // A negative count marks a loop as a hole in the face before it: the outer square uses
      // vertices 0 to 3, the hole 4 to 7. The hole runs the opposite way round. The list has 5 + 5
      // = 10 entries.
      const OdInt32 faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
      g.drawShell(8, square, 10, faces);
      OdGiTextStyle style;
      style.setTextSize(2.0);
      const OdChar text[] = u"Kx";
      g.drawText(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text, 2, false,
                 &style);
    };
    // Sets no colour, so it takes that of its layer, and the layer is in turn decided by the
    // enclosing block.
    KxTestEntity& onZero = m_drawing.entity();
    onZero.layer = zero;
    onZero.draw = [](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
      wd.worldGeometry().drawPolyline(2, line);
    };
    KxTestEntity& byBlockCircle = m_drawing.entity();
    byBlockCircle.layer = b;
    // Index 0 is ByBlock: the colour comes from the reference that holds the circle, while its
    // layer stays B.
    byBlockCircle.color.setColorIndex(0);
    byBlockCircle.draw = [](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
    };
    // ByBlock itself and on layer "0", so it passes on what the outer reference provides, for the
    // layer as well as the colour.
    KxTestBlockRef& inner = m_drawing.blockRef();
    inner.layer = zero;
    inner.color.setColorIndex(0);
    inner.children = {&onZero, &byBlockCircle};
    KxTestBlockRef& outer = m_drawing.blockRef();
    outer.layer = a;
    outer.color.setColorIndex(30);
    outer.transform = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
    outer.children = {&inner};
    // Only top-level drawables are listed. The children are reached through their references;
    // listing them here too would draw them twice.
    m_roots = {&shapes, &outer};
  }
  // The device at the end of the chain, tessellating within 0.01.
  void attachDevice(LoggingDevice& device) {
    // The vectorizer serves as the device's context, which is where the logged colour and layer
    // come from.
    device.attachConveyorContext(m_vectorizer.get());
    const double deviations[5] = {0.01, 0.01, 0.01, 0.01, 0.01};
    m_vectorizer->modelToViewProc().assignFixedDeviations(deviations);
    // The device takes its tolerance from the model-to-view node, so both work with the same
    // deviation.
    device.setDeviationSource(&m_vectorizer->modelToViewProc().eyeDeviation());
    m_vectorizer->finalOutput().attachDestination(device);
  }
  // The drawing must lie between begin and end. It may be called repeatedly; the log and the
  // device's counters then simply go on growing.
  void drawAll() {
    m_vectorizer->beginViewVectorization();
    for (const OdGiDrawable* root : m_roots) m_vectorizer->drawNested(root);
    m_vectorizer->endViewVectorization();
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  KxDrawLog m_log;
  KxTestDrawing m_drawing;
  OdGiRPlPlineProc m_pline;
  std::unique_ptr<OdGeNurbCurve3d> m_nurbs;
  // Not owned: the drawables belong to m_drawing.
  std::vector<const OdGiDrawable*> m_roots;
  std::unique_ptr<OdGiBaseVectorizer> m_vectorizer;
};

TEST_F(PipelineTest, TreeArrivesAsPrimitivesWithResolvedTraits) {
  // Given the vectorizer as context, the sink adds the traits in effect to each line.
  KxLoggingGeometrySink sink(m_log, m_vectorizer.get());
  m_vectorizer->finalOutput().attachDestination(sink);
  drawAll();
  // The low byte of the colour is the index: 3 is that of layer B. Further down 1 is layer A's and
  // 0x1E is 30, the outer reference's own colour.
  const std::string onB = " | color=0xC3000003 layer=B lt=null lw=25 flags=0";
  // The whole log is compared, so a missing, extra or reordered primitive fails: eight lines from
  // the first entity, then two from the block.
  EXPECT_EQ(
      m_log.lines,
      (std::vector<std::string>{
          "drawPolyline 2 (0,0,0) (4,2,0)" + onB,
          "drawCircularArc (0,0,0) r=2 n=(0,0,1) start=(1,0,0) sweep=1.5 type=0" + onB,
          "drawCircle (5,5,0) r=1 n=(0,0,1)" + onB,
          "drawEllipArc (0,5,0) major=(3,0,0) minor=(0,1,0) angles=0,6.28319 type=0" + onB,
          "drawNurbs degree=3 points=7" + onB,
          "plineProc 0 0" + onB,
          "drawShell 8 (0,0,0) (4,0,0) (4,4,0) (0,4,0) (1,1,0) (1,3,0) (3,3,0) (3,1,0) "
          "faces=4,0,1,2,3,-4,4,5,6,7" +
              onB,
          "drawText (1,1,0) u=(2,0,0) v=(0,2,0) \"Kx\"" + onB,
          // layer "0" in the block takes the block reference's layer A (red)
          "drawPolyline 2 (10,0,0) (11,0,0) | color=0xC3000001 layer=A lt=null lw=25 flags=0",
          // ByBlock colour passes through the ByBlock inner block to the outer colour 30
          "drawCircle (10,0,0) r=1 n=(0,0,1) | color=0xC300001E layer=B lt=null lw=25 flags=0",
      }));
}

TEST_F(PipelineTest, NonUniformViewTurnsCirclesIntoEllipses) {
  KxLoggingGeometrySink sink(m_log, m_vectorizer.get());
  // Without the traits a line ends after its geometry, so it can be compared in full.
  sink.setShowTraits(false);
  m_vectorizer->finalOutput().attachDestination(sink);
  OdGeMatrix3d view;
  // The x axis is doubled and the others stay. A circle of radius 1 then measures 2 by 1, which
  // only an ellipse can describe, so the arc and both circles change their kind while the rest
  // keep theirs.
  view.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0),
                      OdGeVector3d(0, 0, 1));
  m_vectorizer->setOutputTransform(view);
  drawAll();
  const std::vector<std::string> names = m_log.names();
  EXPECT_EQ(names, (std::vector<std::string>{"drawPolyline", "drawEllipArc", "drawEllipArc",
                                             "drawEllipArc", "drawNurbs", "plineProc", "drawShell",
                                             "drawText", "drawPolyline", "drawEllipArc"}));
  EXPECT_EQ(m_log.lines[0], "drawPolyline 2 (0,0,0) (8,2,0)");
  // The position and the baseline are doubled in x, and the height vector, along y, stays at 2.
  EXPECT_EQ(m_log.lines[7], "drawText (2,1,0) u=(4,0,0) v=(0,2,0) \"Kx\"");
  // x = 0 and 1 move by 10 to 10 and 11, then double to 20 and 22. In the opposite order they
  // would end at 10 and 12.
  EXPECT_EQ(m_log.lines[8], "drawPolyline 2 (20,0,0) (22,0,0)")
      << "the block's model transform, then the view";
  EXPECT_NE(m_log.lines[9].find("drawEllipArc (20,0,0) major=(2,0,0) minor=(0,1,0)"),
            std::string::npos)
      << m_log.lines[9];
}

TEST_F(PipelineTest, TessellatingDeviceReceivesPolylinesAndFaces) {
  LoggingDevice device(m_log, *m_vectorizer);
  attachDevice(device);
  drawAll();
  // Counts the lines that start with the given word, whatever number of points and traits follow.
  auto count = [this](const std::string& prefix) {
    return std::count_if(m_log.lines.begin(), m_log.lines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  };
  EXPECT_GE(count("polyline"), 6) << "line, arc, circles, ellipse, NURBS and the block's line";
  EXPECT_GT(count("polygon") + count("triangle"), 0)
      << "the wide polyline and the shell are filled";
  // This relies on the drawing order: the circle inside the block is the last thing drawn, so
  // `closed` and the last log line both describe it.
  EXPECT_TRUE(device.closed) << "the last circle is closed exactly";
  const std::string& last = m_log.lines.back();
  // Starts at the colour, so the point count, which depends on the tessellation, plays no part.
  EXPECT_EQ(last.substr(last.find(" color=")), " color=0xC300001E layer=B")
      << "the ByBlock circle in the block";
}

}  // namespace

namespace {

// Degenerate primitives pass the whole chain (a non-uniform view, then a tessellating device)
// without a crash, an exception or a non-finite point reaching the device.
TEST_F(PipelineTest, DegenerateInputNeverCrashesTheChain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  KxTestEntity& bad = m_drawing.entity();
  // A thickness asks for the curves to be extruded as well, which takes the bad values through
  // that path too.
  bad.thickness = 2.0;
  bad.draw = [&](OdGiWorldDraw& wd) {
    OdGiWorldGeometry& g = wd.worldGeometry();
    const OdGeVector3d zero(0, 0, 0);
    // The circles take a zero normal, a zero radius and a NaN centre in turn. The arcs and the
    // ellipse that follow add an infinite radius, a NaN sweep, three coincident points and two
    // zero radii.
    g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, zero);
    g.drawCircle(OdGePoint3d(0, 0, 0), 0.0, OdGeVector3d::kZAxis);
    g.drawCircle(OdGePoint3d(nan, 0, 0), 1.0, OdGeVector3d::kZAxis);
    g.drawCircularArc(OdGePoint3d(0, 0, 0), inf, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0);
    g.drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis, zero, nan);
    g.drawCircle3pt(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0));
    g.drawEllipArc(
        OdGeEllipArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 0.0, 0.0));
    const OdGePoint3d line[2] = {OdGePoint3d(nan, 1, 0), OdGePoint3d(1, inf, 0)};
    g.drawPolyline(2, line, &zero);
    const OdGePoint3d flat[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    // The first face runs along one line and back, the second repeats a single vertex. The list
    // has 5 + 4 = 9 entries.
    const OdInt32 faces[] = {4, 0, 1, 2, 3, 3, 0, 0, 0};  // zero-area faces
    g.drawShell(4, flat, 9, faces);
    g.drawPolygon(3, flat);
    OdGiTextStyle style;
    // With both the normal and the direction zero, there is no plane in which to lay out the text.
    g.drawText(OdGePoint3d(0, 0, 0), zero, zero, u"x", 1, false, &style);
  };
  LoggingDevice device(m_log, *m_vectorizer);
  attachDevice(device);
  OdGeMatrix3d view;
  view.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0),
                      OdGeVector3d(0, 0, 1));
  m_vectorizer->setOutputTransform(view);
  // Copied before m_roots is replaced, since the tree is needed for the scaled insert and again
  // under the views below.
  const std::vector<const OdGiDrawable*> tree = m_roots;
  KxTestBlockRef& zeroScale = m_drawing.blockRef();  // an insert scaled to nothing
  // Scaling by 0 puts the whole tree on one point, and such a matrix has no inverse.
  zeroScale.transform = OdGeMatrix3d::scaling(0.0);
  zeroScale.children = tree;
  m_roots = {&bad, &zeroScale};
  EXPECT_NO_THROW(drawAll());
  EXPECT_EQ(device.nonFinite, 0);

  // The whole tree under views that flatten everything or hold a NaN.
  OdGeMatrix3d flat;
  // The y axis becomes a zero vector, so everything is pressed onto the xz plane.
  flat.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 0, 0),
                      OdGeVector3d(0, 0, 1));
  OdGeMatrix3d broken;
  // Any point sent through this matrix gets a NaN for x, so the count of zero below means that
  // none of them reaches the device.
  broken.entry[0][0] = std::numeric_limits<double>::quiet_NaN();
  for (const OdGeMatrix3d& degenerate : {flat, broken}) {
    m_vectorizer->setOutputTransform(degenerate);
    // The list is set afresh on each pass; otherwise `bad` would be added once more every time.
    m_roots = tree;
    m_roots.push_back(&bad);
    EXPECT_NO_THROW(drawAll());
    // The counter is never reset, so it also covers the drawings before this one.
    EXPECT_EQ(device.nonFinite, 0);
  }
}

}  // namespace
