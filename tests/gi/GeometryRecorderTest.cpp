// Recording primitives into the byte stream and playing them back: every record replays the
// call it was made from, replays repeat, and the stream layout holds where readers rely on it.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// An open polyline with one segment of each kind the tests need: a straight one from (0,0) to
// (2,0), an arc from (2,0) to (2,1), and a last vertex that starts no segment. Elevation,
// thickness, bulge and widths are non-zero somewhere, so a value lost on the way through a
// recording or a copy can show up.
class ThreeVertexPline : public OdStaticRxObject<OdGiPolyline> {
 public:
  OdGePoint2d points[3] = {{0, 0}, {2, 0}, {2, 1}};
  unsigned numVerts() const override { return 3; }
  bool isClosed() const override { return false; }
  OdGeVector3d normal() const override { return OdGeVector3d::kZAxis; }
  double thickness() const override { return 0.5; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return true; }
  double elevation() const override { return 3.0; }
  // Index 0 is the line and 1 the arc; 2 answers kPoint because nothing follows the last vertex of
  // an open polyline.
  SegType segType(unsigned i) const override { return i < 1 ? kLine : i == 1 ? kArc : kPoint; }
  // Valid for indices 0 and 1 only, since the end point is read from points[i + 1]. The z of 3 has
  // to stay equal to elevation().
  void getLineSegAt(unsigned i, OdGeLineSeg3d& l) const override {
    l.set(OdGePoint3d(points[i].x, points[i].y, 3),
          OdGePoint3d(points[i + 1].x, points[i + 1].y, 3));
  }
  // Unlike the 3D overload this one wraps, so index 2 gives the closing segment from (2,1) back to
  // (0,0).
  void getLineSegAt(unsigned i, OdGeLineSeg2d& l) const override {
    l.set(points[i], points[(i + 1) % 3]);
  }
  void getArcSegAt(unsigned, OdGeCircArc3d&) const override {}
  void getArcSegAt(unsigned i, OdGeCircArc2d& a) const override {
    a.set(points[i], points[i + 1], 0.5);
  }
  void getPointAt(unsigned i, OdGePoint2d& p) const override { p = points[i]; }
  double getBulgeAt(unsigned i) const override { return i == 1 ? 0.5 : 0.0; }
  void getWidthsAt(unsigned i, double& s, double& e) const override {
    s = 0.1 * i;
    e = 0.2 * i;
  }
};

// Draws one call of every geometry record into `g`.
void drawEverything(OdGiConveyorGeometry& g, const OdGiPolyline& pline) {
  const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdGeVector3d n(0, 0, 1), ext(0, 0, 2);
  // One face in the usual shell layout: the vertex count 4, then the indices 0 to 3 into pts. The
  // list length passed along is therefore 5, not 4.
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  // The terminating 0 is needed by the drawText call that passes -1 as its length;
  // drawTextWithExtents passes 3 instead, so both ways of giving a length are covered.
  const OdChar text[] = {u'a', u'b', u'c', 0};
  const OdGePoint2d boundary[2] = {{0, 0}, {3, 2}};
  const OdGePoint3d box[2] = {{0, 0, 0}, {3, 1, 0}};
  const OdUInt8 flags[4] = {6, 6, 6, 7};
  OdGePoint3dArray control = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  // A cubic with four control points needs 4 + 3 + 1 = 8 knots; the fourfold end knots make the
  // curve start and end on its outer control points.
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const OdGeNurbCurve3d nurbs(3, OdGeKnotVector().set(8, knots), control);
  const OdCmEntityColor colours[2];
  const OdInt32 markers[2] = {7, 8};

  g.passExtents(pts, true);
  g.drawCircle(pts[1], 2.5, n, &ext);
  g.drawCircle3pt(pts[0], pts[1], pts[2]);
  g.drawCircularArc(pts[1], 2.5, n, OdGeVector3d(1, 0, 0), 1.25, kOdGiArcChord, &ext);
  g.drawCircularArc3pt(pts[0], pts[1], pts[2], kOdGiArcSector);
  // The same primitive is drawn with all its optional arguments and then with none, so both forms
  // of the record are replayed.
  g.drawPolyline(4, pts, &n, &ext, 12);
  g.drawPolyline(2, pts);
  g.plineProc(pline, nullptr, 1, 2);
  g.drawPolygon(4, pts, nullptr, &ext);
  g.drawMesh(2, 2, pts);
  g.drawShell(4, pts, 5, faces);
  g.drawTextWithExtents(pts[1], n, ext, text, 3, true, nullptr, &ext, box);
  g.drawText(pts[1], n, ext, text, -1, false, nullptr);
  g.drawShape(pts[2], n, ext, 42, nullptr, &ext);
  g.drawNurbs(nurbs);
  g.drawEllipArc(
      OdGeEllipArc3d(pts[1], OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 3, 1, 0.5, 2.0), box,
      kOdGiArcChord, &ext);
  g.drawRasterImage(pts[0], n, ext, nullptr, boundary, 2, true, 60, 40, 10);
  g.drawMetafile(pts[0], n, ext, nullptr, false, true);
  g.drawXline2pt(pts[0], pts[1]);
  g.drawRay2pt(pts[1], pts[2]);
  g.drawPolypoint(2, pts, colours, nullptr, nullptr, nullptr, markers, 3);
  g.drawRowOfDots(5, pts[1], ext);
  g.drawXline(pts[0], n);
  g.drawRay(pts[1], n);
  g.drawTtfPolygons(4, pts, 5, faces, flags, nullptr);
  g.edgeProc(OdArray<OdGeCurve2d*>(), nullptr);
}

TEST(GeometryRecorder, EveryRecordReplaysItsCallAndReplaysRepeat) {
  ThreeVertexPline pline;
  KxDrawLog direct, replayed;
  KxLoggingGeometrySink directSink(direct), replaySink(replayed);
  // The log of this direct drawing is the expected result; the recorded route has to produce the
  // same lines in the same order.
  drawEverything(directSink, pline);

  OdGiGeometryRecorderPlayerPtr player = OdGiGeometryRecorderPlayerImpl::createObject();
  drawEverything(player->recordingGeometry(), pline);
  player->replay(replaySink);
  EXPECT_EQ(replayed.lines, direct.lines);

  // The log is not cleared first, so the second replay lands behind the first and the size must
  // double.
  player->replay(replaySink);
  // This has to be an ASSERT: the comparison below steps direct.lines.size() entries into
  // replayed.lines and reads as many again.
  ASSERT_EQ(replayed.lines.size(), 2 * direct.lines.size());
  EXPECT_TRUE(std::equal(direct.lines.begin(), direct.lines.end(),
                         replayed.lines.begin() + direct.lines.size()));

  // Drawing after a replay appends; after a restart only the new primitive plays.
  const OdGePoint3d two[2] = {{0, 0, 0}, {5, 5, 5}};
  player->restartRecording();
  player->recordingGeometry().drawPolyline(2, two);
  replayed.lines.clear();
  player->replay(replaySink);
  ASSERT_EQ(replayed.lines.size(), 1u);
  EXPECT_EQ(replayed.lines[0], "drawPolyline 2 (0,0,0) (5,5,5)");
}

// The recorder's stream after one call, opcode first.
template <class Draw>
std::vector<OdUInt8> bytesOf(Draw draw) {
  OdGiGeometryRecorder recorder;
  draw(recorder);
  // The size is taken before rewinding and the rewind comes before getBytes, because reading
  // starts at the current position and recording leaves that at the end.
  const OdUInt64 size = recorder.recordedSize();
  std::vector<OdUInt8> bytes(size);
  recorder.stream().rewind();
  recorder.stream().getBytes(bytes.data(), OdUInt32(size));
  return bytes;
}

TEST(GeometryRecorder, StreamLayoutEdgeCases) {
  // A circle without extrusion and one with a zero extrusion both write 24 zero bytes.
  const OdGeVector3d zero;
  for (const OdGeVector3d* extrusion : {static_cast<const OdGeVector3d*>(nullptr), &zero}) {
    const auto bytes = bytesOf([&](OdGiGeometryRecorder& r) {
      r.drawCircle(OdGePoint3d(), 1, OdGeVector3d::kZAxis, extrusion);
    });
    // Opcode 4, centre 24, radius 8, normal 24 and extrusion 24 make 84 bytes. The extrusion is
    // stored even when absent, so a reader cannot tell a null pointer from a zero vector by these
    // bytes.
    ASSERT_EQ(bytes.size(), 4u + 24 + 8 + 24 + 24);
    EXPECT_TRUE(std::all_of(bytes.end() - 24, bytes.end(), [](OdUInt8 b) { return b == 0; }));
  }
  // A terminated string of three characters: length -3 and six bytes of characters.
  const OdChar text[] = {u'a', u'b', u'c', 0};
  const auto textBytes = bytesOf([&](OdGiGeometryRecorder& r) {
    r.drawText(OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), text, -1, false, nullptr);
  });
  OdInt32 length = 0;
  // The length sits at offset 76, behind the opcode and three vectors of 24 bytes. It is copied
  // out with memcpy because a byte buffer must not be read through an OdInt32 pointer.
  std::memcpy(&length, textBytes.data() + 4 + 72, 4);
  EXPECT_EQ(length, -3);
  // The total is 119 bytes; the six character bytes are three two-byte characters, so the
  // terminator is not stored.
  EXPECT_EQ(textBytes.size(), 4u + 72 + 4 + 6 + 1 + 8 + 24);

  // Base marker -1 leaves the marker out; -2 is written as eight sign-extended bytes.
  const OdGePoint3d p[1];
  const auto noMarker =
      bytesOf([&](OdGiGeometryRecorder& r) { r.drawPolyline(1, p, nullptr, nullptr, -1); });
  // With no normal, extrusion or marker the record ends after the two bytes that follow the point,
  // 34 in all.
  EXPECT_EQ(noMarker.size(), 4u + 4 + 24 + 2);
  const auto marker =
      bytesOf([&](OdGiGeometryRecorder& r) { r.drawPolyline(1, p, nullptr, nullptr, -2); });
  ASSERT_EQ(marker.size(), 4u + 4 + 24 + 2 + 8);
  // Offset 32 is 4 + 4 + 24, the first of those two bytes. The marker is the only optional part
  // given here, so 0x4 alone announces the eight bytes behind it.
  EXPECT_EQ(marker[32], 0x4);
  EXPECT_EQ(std::vector<OdUInt8>(marker.end() - 8, marker.end()),
            (std::vector<OdUInt8>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

  // A one-by-one mesh with edge data: an edge block of count 0 alone.
  OdGiEdgeData edges;
  // A grid of one by one vertex has 1 * 0 + 1 * 0 = 0 edges, so this visibility entry belongs to
  // no edge and must not add a byte to the 48 expected below.
  const OdUInt8 visibility[1] = {1};
  edges.setVisibility(visibility);
  const auto mesh = bytesOf([&](OdGiGeometryRecorder& r) { r.drawMesh(1, 1, p, &edges); });
  EXPECT_EQ(mesh.size(), 4u + 8 + 24 + 4 + 4 + 4);
}

TEST(GeometryRecorder, UnknownOpcodesAndTruncatedRecordsAreRefused) {
  for (OdInt32 opcode : {25, 30, 19, 1000}) {
    OdGiGeometryRecorder recorder;
    const OdGePoint3d p[2];
    // A valid record goes in front of the bad opcode, so the test can see that playback gets as
    // far as the bad one and delivers what came before.
    recorder.drawPolyline(2, p);
    recorder.stream().putBytes(&opcode, 4);
    const OdUInt64 end = recorder.recordedSize();
    recorder.stream().rewind();
    KxDrawLog log;
    KxLoggingGeometrySink sink(log);
    // A try block is used in place of EXPECT_THROW because the error code is checked too, not just
    // the exception type.
    try {
      OdGiGeometryPlayer(recorder.stream(), sink).play(end);
      FAIL() << opcode;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
    EXPECT_EQ(log.lines.size(), 1u) << "the records before it were played";
  }
  // A count that promises more points than the recording holds.
  OdGiGeometryRecorder recorder;
  // The count is 2147483647 while the whole recording is 8 bytes long. The player has to notice
  // this itself: an allocation failure would be a different exception type and fail the test.
  const OdInt32 header[2] = {OdGiRecordOpcode::kPolyline, 0x7FFFFFFF};
  recorder.stream().putBytes(header, 8);
  const OdUInt64 end = recorder.recordedSize();
  recorder.stream().rewind();
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  EXPECT_THROW(OdGiGeometryPlayer(recorder.stream(), sink).play(end), OdError);
}

TEST(GeometryRecorder, TraitsRecordingAnswersSetValuesAndReplaysThem) {
  KxTraitsConveyorContext context;
  // The wrapped traits get a scale that differs from the 5.0 set later, so each answer shows
  // whether it came from them or from the recorder.
  context.traits.data.lineTypeScale = 2.0;
  OdGiGeometryRecorderTraits recorder(&context);
  // There is no object behind this address; it is only stored, recorded and compared, and must
  // never be dereferenced.
  OdDbStub* const linetype = reinterpret_cast<OdDbStub*>(0x1234);
  recorder.subEntityTraits().assignLineType(linetype);
  EXPECT_EQ(recorder.currentLineType(), linetype);
  EXPECT_EQ(recorder.currentLineTypeScale(), 2.0) << "not set: the wrapped answer";
  recorder.assignLineTypeScale(5.0);
  EXPECT_EQ(recorder.currentLineTypeScale(), 5.0);
  EXPECT_EQ(context.traits.data.lineType, nullptr) << "the wrapped traits keep their values";
  OdCmEntityColor red;
  red.setRgbBytes(255, 0, 0);
  recorder.assignTrueColor(red);
  recorder.onTraitsModified();
  const OdGePoint3d p[2];
  recorder.drawPolyline(2, p);

  // Only the recorder's answers are reset, falling back to the null line type of the wrapped
  // traits. Records already in the stream stay, which is why the playback below still delivers
  // linetype and 5.0.
  recorder.setConveyorContext(&context);
  EXPECT_EQ(recorder.currentLineType(), nullptr) << "a new context forgets what was set";

  const OdUInt64 end = recorder.recordedSize();
  recorder.stream().rewind();
  KxTraitsConveyorContext target;
  KxDrawLog log;
  KxLoggingGeometrySink sink(log, &target);
  OdGiGeometryPlayer(recorder.stream(), sink, &target.traits, &target).play(end);
  EXPECT_EQ(target.traits.data.lineType, linetype);
  EXPECT_EQ(target.traits.data.lineTypeScale, 5.0);
  EXPECT_EQ(target.traits.data.color, red);
  // The single onTraitsModified call was recorded as well and reaches the target context once.
  EXPECT_EQ(target.modifications, 1);
  EXPECT_EQ(log.lines.size(), 1u);

  // A plain reader knows no traits records.
  recorder.stream().rewind();
  EXPECT_THROW(OdGiGeometryPlayer(recorder.stream(), sink).play(end), OdError);

  // The mixed player takes the context's traits when given none, and without any sink still
  // consumes the traits records and plays the geometry.
  KxTraitsConveyorContext viaContext;
  log.lines.clear();
  // There is no rewind after the refused playback above, so this relies on the player starting at
  // the first record, where the line type was written. The returned value is the position reached.
  EXPECT_EQ(OdGiGeometryPlayerTraits(recorder.stream(), sink, &viaContext).playWithTraits(end),
            end);
  EXPECT_EQ(viaContext.traits.data.lineType, linetype);
  EXPECT_EQ(viaContext.modifications, 1);
  log.lines.clear();
  OdGiGeometryPlayerTraits(recorder.stream(), sink, nullptr).playAllWithTraits();
  EXPECT_EQ(log.lines.size(), 1u);

  const OdInt32 notTraits = 25;
  // Playback moves the stream position, so go to the end before appending or the opcode could
  // overwrite a record.
  recorder.stream().seek(0, OdStreamBuf::kSeekFromEnd);
  recorder.stream().putBytes(&notTraits, 4);
  EXPECT_THROW(OdGiGeometryPlayerTraits(recorder.stream(), sink, nullptr).playAllWithTraits(),
               OdError);
}

TEST(StoredPolyline, CopiesAnOpenPolylineWithItsClosingEntry) {
  ThreeVertexPline source;
  // Everything checked below is asked of the copy, not of the source.
  const OdGiRPlPlineProc copy(source);
  EXPECT_EQ(copy.numVerts(), 3u);
  OdGePoint2d p;
  copy.getPointAt(2, p);
  EXPECT_TRUE(p.isEqualTo(OdGePoint2d(2, 1)));
  EXPECT_EQ(copy.getBulgeAt(1), 0.5);
  double s = 0, e = 0;
  copy.getWidthsAt(1, s, e);
  EXPECT_DOUBLE_EQ(e, 0.2);
  EXPECT_EQ(copy.segType(2), OdGiPolyline::kPoint);
  // Index 3 equals numVerts() and is the first one out of range; 2 was still accepted above.
  EXPECT_THROW(copy.getPointAt(3, p), OdError_InvalidIndex);
  OdGeLineSeg3d line;
  copy.getLineSegAt(0, line);
  // The point (0,0) comes back with z = 3, so the copy keeps the height of the source as well as
  // its 2D points.
  EXPECT_TRUE(line.startPoint().isEqualTo(OdGePoint3d(0, 0, 3)));
}

}  // namespace
