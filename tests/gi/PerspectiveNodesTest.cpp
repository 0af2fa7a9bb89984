// The perspective preprocessor's routing and the warp of raster images under a perspective.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "gi/perspective/OdGiPerspectiveRasterImage.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TestRasterImage.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using PerspectiveTest = KxGiModuleTest;

// An image holding its rows in memory.
class PixelImage : public OdStaticRxObject<OdGiRasterImage> {
 public:
  // rowByteSize() runs while the object is still being built, so the three sizes must be set
  // first. They are, because members are initialised in declaration order and m_rows is declared
  // last. The vector starts zero-filled.
  PixelImage(OdUInt32 width, OdUInt32 height, OdUInt32 depth)
      : m_width(width), m_height(height), m_depth(depth), m_rows(rowByteSize() * height) {}
  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 paletteColorCount() const override { return 0; }
  OdUInt32 paletteColor(OdUInt32) const override { return 0; }
  OdUInt32 paletteByteSize() const override { return 0; }
  void copyPalette(OdUInt8*) const override {}
  // `first` and `count` are in rows and are not checked: the caller keeps first + count within the
  // height.
  void copyRows(OdUInt8* bytes, OdUInt32 first, OdUInt32 count) const override {
    std::copy_n(m_rows.data() + first * rowByteSize(), count * rowByteSize(), bytes);
  }
  // Points into the vector itself, so a pixel written through rows() shows up here without a copy.
  const OdUInt8* rowData() const override { return m_rows.data(); }
  OdGiPixelLayout pixelLayout() const override { return {}; }
  OdUInt32 rowAlignment() const override { return 4; }
  std::vector<OdUInt8>& rows() { return m_rows; }

 private:
  OdUInt32 m_width, m_height, m_depth;
  std::vector<OdUInt8> m_rows;
};

// Appends one segment per vertex to `made`, so it expects an empty pline and at least one vertex.
// The vertices {(0,0), bulge 1} and {(2,0), 0} give an arc from (0,0) to (2,0) followed by a point
// at (2,0).
void polyline(OdGiRPlPlineProc& made,
              std::initializer_list<std::pair<OdGePoint2d, double>> vertices) {
  for (const auto& [point, bulge] : vertices) {
    OdGiRPlPlineProc::Segment s;
    s.start = point;
    s.bulge = bulge;
    s.type = bulge != 0.0 ? OdGiPolyline::kArc : OdGiPolyline::kLine;
    made.segments.push_back(s);
  }
  // Each vertex states only its start; the end is the start of the next one. The last segment has
  // no successor, so its end is left alone.
  for (size_t i = 0; i + 1 < made.segments.size(); ++i)
    made.segments[i].end = made.segments[i + 1].start;
  // The last vertex only ends the run, so the line or arc type chosen for it in the loop is
  // replaced.
  made.segments.back().type = OdGiPolyline::kPoint;
}

// Wires entry point, preprocessor and logging sink into one pipeline. The member order matters:
// the sink is built on the log, and on destruction the entry and the node's pointer go before the
// context, the sink and the log that they refer to.
struct Chain {
  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  KxTraitsConveyorContext context;
  OdGiPerspectivePreprocessorPtr node;
  OdGiConveyorEntryPoint entry;
  Chain() {
    node = OdGiPerspectivePreprocessor::cast(OdGiPerspectivePreprocessor::desc()->create().get());
    node->attachConveyorContext(&context);
    // Five equal deviations, so a curve is sampled to within 0.01 whichever of them the node
    // consults.
    node->assignFixedDeviations(OdArray<double>{0.01, 0.01, 0.01, 0.01, 0.01});
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
  }
  // Asks the entry on each call instead of caching the sink, because switching the node off or
  // attaching another destination changes the answer.
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
};

// Keeps the images it is given.
struct ImageKeeper : KxLoggingGeometrySink {
  // The base class needs a log to be constructed with; the images are what the tests look at.
  KxDrawLog unused;
  std::vector<OdGiRasterImagePtr> images;
  ImageKeeper() : KxLoggingGeometrySink(unused) {}
  void drawRasterImage(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage* img, const OdGePoint2d*, OdUInt32, bool, double,
                       double, double) override {
    // The smart pointer holds the image beyond the draw call, so a test can examine it once
    // drawing is done.
    images.push_back(OdGiRasterImagePtr(img));
  }
};

// Runs each primitive through a fresh Chain and looks at the first logged line, then at the number
// of lines. Lines, straight plines and shells keep their kind, while a bulge, a real width, a
// thickness or a circle arrives as simpler geometry.
TEST_F(PerspectiveTest, PreprocessorPassesLinesAndTessellatesWhatAProjectionCannotMap) {
  const OdGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const OdGeVector3d normal = OdGeVector3d::kZAxis, up(0, 0, 2);
  struct Case {
    const char* name;
    std::function<void(OdGiConveyorGeometry&)> draw;
    // Compared as a prefix of the logged line, so it may be a bare call name or spell out the
    // points and the marker as well.
    const char* firstCall;  // the first primitive the destination sees
    bool passedWhole;       // exactly one call reaches the destination
  };
  OdGiRPlPlineProc straight, bulged, thin, wide, thick;
  // These four share one L-shaped path of two straight segments and differ only in the property
  // set below, so any change in routing comes from that property.
  for (OdGiRPlPlineProc* p : {&straight, &thin, &wide, &thick})
    polyline(*p, {{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}});
  polyline(bulged, {{{0, 0}, 1.0}, {{2, 0}, 0}});
  // The two widths lie on either side of the 1e-10 tolerance: 1e-11 still counts as no width and
  // stays a pline, 1e-9 is real and turns into a shell.
  thin.constantWidth = 1e-11;
  wide.constantWidth = 1e-9;
  thick.thicknessValue = 1.0;
  const Case cases[] = {
      {"straight pline", [&](auto& g) { g.plineProc(straight); }, "plineProc", true},
      {"width within 1e-10", [&](auto& g) { g.plineProc(thin); }, "plineProc", true},
      {"bulge", [&](auto& g) { g.plineProc(bulged); }, "drawPolyline", false},
      {"width 1e-9", [&](auto& g) { g.plineProc(wide); }, "drawShell", false},
      {"thickness", [&](auto& g) { g.plineProc(thick); }, "drawMesh", false},
      {"polyline drops its normal", [&](auto& g) { g.drawPolyline(3, pts, &normal, nullptr, 7); },
       "drawPolyline 3 (0,0,0) (1,0,0) (1,1,0) marker=7", true},
      {"polygon drops its normal", [&](auto& g) { g.drawPolygon(3, pts, &normal, nullptr); },
       "drawPolygon 3 (0,0,0) (1,0,0) (1,1,0)", true},
      {"extruded polyline", [&](auto& g) { g.drawPolyline(2, pts, nullptr, &up, -1); }, "drawMesh",
       true},
      {"circle", [&](auto& g) { g.drawCircle(pts[0], 1.0, normal); }, "drawPolyline", true},
      {"construction line", [&](auto& g) { g.drawXline2pt(pts[0], pts[1]); }, "drawXline2pt", true},
      {"shell",
       [&](auto& g) {
         // A face list holds a vertex count followed by that many indices: 3, then 0, 1, 2, which
         // makes four entries.
         const OdInt32 faces[4] = {3, 0, 1, 2};
         g.drawShell(3, pts, 4, faces);
       },
       "drawShell", true},
  };
  for (const Case& c : cases) {
    Chain chain;
    c.draw(chain.in());
    // ASSERT rather than EXPECT: the next line reads lines[0], which must exist.
    ASSERT_FALSE(chain.log.lines.empty()) << c.name;
    // rfind with position 0 can only match at the start, so a result of 0 means "starts with".
    EXPECT_EQ(chain.log.lines[0].rfind(c.firstCall, 0), 0u) << c.name << ": " << chain.log.lines[0];
    if (c.passedWhole) {
      EXPECT_EQ(chain.log.lines.size(), 1u) << c.name;
    }
  }
  // A circle's samples lie on it, as many as the deviation asks.
  Chain chain;
  // The length of the text stands in for the number of points. At radius 10 and deviation 0.01 a
  // chord may span 2 * acos(1 - 0.001), about 0.089 radians, which takes some 70 points, far more
  // than 200 characters.
  chain.in().drawCircle(OdGePoint3d(0, 0, 0), 10.0, normal);
  EXPECT_GT(chain.log.lines[0].size(), 200u) << "0.01 of 10 needs dozens of samples";
}

// Past the front plane a projection turns points around: what reaches past it is cut at it
// (the test viewport's eye coordinates are the model's, the plane is z = 1). A view that clips
// at the back too (z = -1) keeps what lies between the two planes.
TEST_F(PerspectiveTest, PreprocessorCutsWhatReachesPastTheFrontPlane) {
  // One row per shape. The names say "past" for z above 1 and "behind" for z below -1.
  const struct {
    const char* name;
    std::vector<OdGePoint3d> points;
    // Selects the call. A polyline may leave as several pieces, while the polygons here stay one
    // closed outline or vanish.
    bool polygon;
    // The complete log in order; an empty list means that nothing may arrive. For the line out and
    // back, the segment from (0,0,0) to (1,0,2) meets z = 1 halfway at x = 0.5 and the return
    // segment meets it at x = 1.5, which leaves two separate polylines.
    std::vector<std::string> drawn;
    // Defaults to off, so rows that need only the front plane leave it out.
    bool back = false;
  } cases[] = {
      {"line into the plane", {{0, 0, 0}, {0, 0, 2}}, false, {"drawPolyline 2 (0,0,0) (0,0,1)"}},
      {"line out of it and back",
       {{0, 0, 0}, {1, 0, 2}, {2, 0, 0}},
       false,
       {"drawPolyline 2 (0,0,0) (0.5,0,1)", "drawPolyline 2 (1.5,0,1) (2,0,0)"}},
      {"line from past it and back",
       {{0, 0, 2}, {1, 0, 0}, {2, 0, 2}},
       false,
       {"drawPolyline 3 (0.5,0,1) (1,0,0) (1.5,0,1)"}},
      {"line wholly past it", {{0, 0, 2}, {1, 0, 3}}, false, {}},
      {"line on it", {{0, 0, 1}, {1, 0, 1}}, false, {"drawPolyline 2 (0,0,1) (1,0,1)"}},
      {"polygon across it",
       {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}},
       true,
       {"drawPolygon 4 (0,0,0) (2,0,0) (2,0,1) (0,0,1)"}},
      {"polygon wholly past it", {{0, 0, 2}, {1, 0, 2}, {1, 1, 3}}, true, {}},
      {"line through both planes",
       {{0, 0, -3}, {0, 0, 3}},
       false,
       {"drawPolyline 2 (0,0,-1) (0,0,1)"},
       true},
      {"line wholly behind the back", {{0, 0, -2}, {1, 0, -3}}, false, {}, true},
      {"polygon through both planes",
       {{0, 0, -3}, {2, 0, -3}, {2, 0, 3}, {0, 0, 3}},
       true,
       {"drawPolygon 4 (2,0,-1) (2,0,1) (0,0,1) (0,0,-1)"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain;
    chain.node->setFrontClip(true, 1.0);
    // The back plane is passed for every row and only its switch varies. With both planes on, z
    // from -1 to 1 survives, so a line from z = -3 to 3 is cut at both ends.
    chain.node->setBackClip(c.back, -1.0);
    const auto n = OdInt32(c.points.size());
    if (c.polygon)
      chain.in().drawPolygon(n, c.points.data(), nullptr, nullptr);
    else
      chain.in().drawPolyline(n, c.points.data(), nullptr, nullptr, -1);
    // Compares text exactly, so the vertex at which a cut polygon starts matters too: the one
    // through both planes is expected to begin at (2,0,-1).
    EXPECT_EQ(chain.log.lines, c.drawn);
  }
  // A shell that crosses the plane reaches the destination as its cut pieces; without the clip
  // it passes whole.
  const OdGePoint3d corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  // One quadrilateral standing in the xz plane from z = 0 to z = 2, so the plane z = 1 cuts it in
  // half.
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  for (const bool clip : {true, false}) {
    Chain chain;
    chain.node->setFrontClip(clip, 1.0);
    chain.in().drawShell(4, corners, 5, faces);
    ASSERT_FALSE(chain.log.lines.empty());
    if (!clip) {
      EXPECT_EQ(chain.log.lines.size(), 1u);
      EXPECT_EQ(chain.log.lines[0].rfind("drawShell", 0), 0u) << chain.log.lines[0];
      continue;
    }
    for (const std::string& line : chain.log.lines) {
      // A corner left at z = 2 would be logged with ",2)" at its end; the cut pieces stop at 1.
      EXPECT_EQ(line.find(",2)"), std::string::npos) << line;
      // With position 0, npos means that the line does not start with "drawShell": the pieces come
      // as other primitives.
      EXPECT_EQ(line.rfind("drawShell", 0), std::string::npos) << line;
    }
  }
}

// Switching the node off rewires the entry straight to the destination, so nothing is wrapped or
// converted on the way.
TEST_F(PerspectiveTest, DisabledPreprocessorPassesEverythingAsSentAndImagesUntagged) {
  KxTestRasterImage image(4, 4, 24);
  Chain chain;
  chain.node->setEnabled(false);
  // Equal addresses show that the node is out of the path altogether, not merely forwarding calls.
  EXPECT_EQ(&chain.entry.destinationSink(), &chain.sink);
  ImageKeeper seen;
  // Attached while the node is off; the next in() asks the entry again and so reaches this sink.
  chain.node->outputSide().attachDestination(seen);
  chain.in().drawRasterImage(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, &image,
                             nullptr, 0);
  ASSERT_EQ(seen.images.size(), 1u);
  // The very same object arrives. An enabled node would hand over a tag around it, and only a tag
  // has a perspective context to report.
  EXPECT_EQ(seen.images[0].get(), &image);
  EXPECT_EQ(odGiPerspectiveContextOf(seen.images[0].get()), nullptr);
}

// An enabled node wraps each image in a tag that answers for the image and carries the node's
// context. The two images differ in size and depth, yet both tags must lead to the same context
// object.
TEST_F(PerspectiveTest, TaggedImagesShareOneContextThatReportsOneThread) {
  KxTestRasterImage a(4, 4, 24), b(8, 2, 8);  // outlive the tags that wrap them
  Chain chain;
  ImageKeeper keep;
  chain.node->outputSide().attachDestination(keep);
  chain.in().drawRasterImage(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, &a, nullptr,
                             0);
  chain.in().drawRasterImage(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, &b, nullptr,
                             0);
  ASSERT_EQ(keep.images.size(), 2u);
  EXPECT_EQ(keep.images[1]->widthInPixels(), 8u) << "the tag answers as the image";
  OdGiPerspectivePreprocessorContext* first = odGiPerspectiveContextOf(keep.images[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, odGiPerspectiveContextOf(keep.images[1].get()));
  EXPECT_EQ(first->threadCount(), 1u);
  chain.node.release();  // the images keep the context alive
  EXPECT_EQ(odGiPerspectiveContextOf(keep.images[0].get())->threadCount(), 1u);
}

// A projective map whose w grows with y: the far edge of an image in the xy plane shrinks.
OdGeMatrix3d tiltedPerspective() {
  // Starts from the identity, so w = 1 + 0.01 * y. For the 100 x 50 image with unit pixels the
  // edge at y = 0 keeps its width of 100, while the edge at y = 50 has w = 1.5 and shrinks to
  // about 66.7.
  OdGeMatrix3d m;
  m(3, 1) = 0.01;
  return m;
}

// The warp takes result, origin, u, v and boundary by reference and writes its answer into them. A
// null result means that the source image can be used as it is with the returned frame; the last
// argument forces a new image.
TEST_F(PerspectiveTest, WarpMovesAnImageSeenStraightOnAndResamplesATiltedOne) {
  PixelImage image(100, 50, 24);
  OdGePoint3d origin(10, 0, 0);
  OdGeVector3d u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  OdGePoint2dArray boundary;
  OdGiRasterImagePtr result;
  OdGeMatrix3d straight;
  straight(3, 2) = 0.01;  // depth only: an image at z = 0 looks the same
  // The outline stays a rectangle and force is off, so no new image is made and the frame comes
  // back unchanged.
  odGiPerspectiveWarpRasterImage(result, &image, origin, u, v, boundary, straight, false);
  EXPECT_TRUE(result.isNull());
  EXPECT_TRUE(origin.isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(u.isEqualTo(OdGeVector3d::kXAxis) && v.isEqualTo(OdGeVector3d::kYAxis));
  EXPECT_TRUE(boundary.isEmpty());

  odGiPerspectiveWarpRasterImage(result, &image, origin, u, v, boundary, straight, true);
  ASSERT_FALSE(result.isNull()) << "force re-samples even a rectangle";

  // The forced call writes its own frame and boundary into these variables, so they are set back
  // before the next warp.
  origin = OdGePoint3d(0, 0, 0), u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  boundary.clear();
  odGiPerspectiveWarpRasterImage(result, &image, origin, u, v, boundary, tiltedPerspective(),
                                 false);
  ASSERT_FALSE(result.isNull()) << "a trapezoid needs a new image";
  EXPECT_EQ(boundary.size(), 4u);
  // Takes the smaller side because only that one is fixed at 50 here; the other follows from the
  // proportions of the warped frame.
  EXPECT_EQ(std::min(result->widthInPixels(), result->heightInPixels()), 50u)
      << "the shorter side keeps the shorter source side";
  EXPECT_NE(result->rowData(), nullptr) << "rows are rendered on the first request";
}

TEST_F(PerspectiveTest, WarpSizesTheNewImageByTheKeptFrameAndMapsTheBoundary) {
  PixelImage image(100, 50, 24);
  OdGeMatrix3d scale;
  // One source pixel becomes 0.04 x 0.02, so 100 x 50 pixels measure 4 x 1. The shorter side, 1,
  // keeps its 50 pixels, which makes a new pixel 0.02 wide and gives 4 / 0.02 = 200 across.
  scale(0, 0) = 0.04, scale(1, 1) = 0.02;  // the frame measures 4 x 1
  OdGePoint3d origin;
  OdGeVector3d u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  OdGePoint2dArray boundary;
  OdGiRasterImagePtr result;
  odGiPerspectiveWarpRasterImage(result, &image, origin, u, v, boundary, scale, true);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(result->widthInPixels(), 200u);
  EXPECT_EQ(result->heightInPixels(), 50u);
  ASSERT_EQ(boundary.size(), 4u);
  // The boundary is in pixels of the new image. The source outline starts half a pixel before the
  // first pixel centre: -0.5 * 0.04 / 0.02 = -1 in x and -0.5 * 0.02 / 0.02 = -0.5 in y. The
  // opposite corner, 99.5 by 49.5, lands on 199 by 49.5.
  EXPECT_NEAR(boundary[0].x, -1.0, 1e-9);
  EXPECT_NEAR(boundary[0].y, -0.5, 1e-9);
  EXPECT_NEAR(boundary[2].x, 199.0, 1e-9);
  EXPECT_NEAR(boundary[2].y, 49.5, 1e-9);
  // u and v span one pixel of the new image, 4 / 200 and 1 / 50, so its pixels are square although
  // the source pixels were stretched.
  EXPECT_TRUE(u.isEqualTo(OdGeVector3d(0.02, 0, 0)));
  EXPECT_TRUE(v.isEqualTo(OdGeVector3d(0, 0.02, 0)));
}

TEST_F(PerspectiveTest, ResamplingKeepsPaletteIndicesAndBlendsTrueColourTowardTheEdge) {
  PixelImage indexed(2, 1, 8);
  // Two indices far apart: a blend of them, such as 105, would name an unrelated palette colour.
  indexed.rows()[0] = 10, indexed.rows()[1] = 200;
  OdGePoint3d origin;
  OdGeVector3d u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  OdGePoint2dArray boundary;
  OdGiRasterImagePtr result;
  // The identity with force on re-samples at the same size, so each new pixel falls on one source
  // pixel.
  odGiPerspectiveWarpRasterImage(result, &indexed, origin, u, v, boundary, OdGeMatrix3d(), true);
  ASSERT_FALSE(result.isNull());
  ASSERT_EQ(result->widthInPixels(), 2u);
  const OdUInt8* rows = result->rowData();
  EXPECT_EQ(rows[0], 10) << "nearest pixel: no index is blended";
  EXPECT_EQ(rows[1], 200);

  PixelImage white(2, 1, 32);
  std::fill(white.rows().begin(), white.rows().end(), 0xFF);
  OdRxObjectImpl<OdGiRasterImagePixelsAccessor> access;
  access.attachImage(&white);
  EXPECT_EQ(access.sampleAt(0.0, 0.0), 0xFFFFFFFFu);
  // Halfway between pixel 1 and the absent pixel 2, each channel is half of 255, 127.5, cut down
  // to 127 or 0x7F.
  EXPECT_EQ(access.sampleAt(1.5, 0.0), 0x7F7F7F7Fu) << "the missing neighbour reads 0, alpha too";
  EXPECT_EQ(access.sampleAt(-0.5, 0.0), 0xFFFFFFFFu) << "truncation toward zero";
  // At 2.0 the sample lies wholly outside the two pixels, so nothing is left to blend and the
  // result is 0, the same as pixelAt gives out of range.
  EXPECT_EQ(access.sampleAt(2.0, 0.0), 0u);
  EXPECT_EQ(access.pixelAt(5, 0), 0u);
  EXPECT_THROW(access.copyFrom(&white), OdError);
}

// Even with force on, input that would give an empty, a huge or an undefined frame must leave the
// result null.
TEST_F(PerspectiveTest, HostileImagesOnlyMoveInsteadOfTakingUnboundedMemory) {
  struct Case {
    const char* name;
    OdUInt32 width, height;
    OdGeMatrix3d matrix;
  };
  OdGeMatrix3d edgeOn;
  // Every y is mapped to 0, so the image has no height and no pixel size can be derived from it.
  edgeOn(1, 1) = 0.0;  // the image seen exactly edge on
  OdGeMatrix3d nan = tiltedPerspective();
  // One NaN in the x scale spreads to every projected x, and comparisons with NaN are false, so a
  // plain upper limit on the size would not stop it.
  nan(0, 0) = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{"edge on", 100, 50, edgeOn},
                        {"a billion pixels", 100000, 100000, tiltedPerspective()},
                        {"not a number", 100, 50, nan}};
  for (const Case& c : cases) {
    // PixelImage would set aside memory for all its rows in the constructor, which does not suit
    // the 100000 x 100000 case.
    KxTestRasterImage image(c.width, c.height, 24);
    OdGePoint3d origin;
    OdGeVector3d u = OdGeVector3d::kXAxis * 1e-3, v = OdGeVector3d::kYAxis * 1e-3;
    OdGePoint2dArray boundary;
    OdGiRasterImagePtr result;
    odGiPerspectiveWarpRasterImage(result, &image, origin, u, v, boundary, c.matrix, true);
    EXPECT_TRUE(result.isNull()) << c.name;
  }
}

}  // namespace
