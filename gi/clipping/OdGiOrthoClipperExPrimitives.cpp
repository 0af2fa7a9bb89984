// The clipping node's geometry side. Each primitive is first decided whole when it can be: no
// stage passes it, an empty clip region drops it, and its box tested against the clip space
// passes or drops it untouched. Only what crosses is clipped: lines, polylines and faces exactly
// by the engine; curves, text and shapes after tessellation, the pieces being clipped exactly
// and recorded, so that a primitive that turns out not to be cut still leaves as it came.
#include <algorithm>
#include <cmath>
#include "gi/raster/OdGiRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/clipengine/ClipCurves.h"
#include "gi/clipping/OdGiOrthoClipperExImpl.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/kernel/OdError.h"

using namespace ExClip;

namespace {

using Whole = std::function<void(OdGiConveyorGeometry&)>;

// A null pointer and a vector no longer than 1e-10 both count as no extrusion, so a caller that
// passes a zero vector still gets the exact clipping instead of the tessellation.
bool hasExtrusion(const OdGeVector3d* extrusion) {
  return extrusion && extrusion->length() > 1e-10;
}

// The points of one kept interval of a polyline: its cut ends and the vertices between them.
void intervalPoints(const OdGePoint3d* pts, std::int32_t segments, const ClipInterval& interval,
                    std::vector<OdGePoint3d>& out, std::int32_t& firstVertex) {
  // The caller reuses one vector for its intervals, so what the last one left must go first.
  out.clear();
  // An interval without a start begins with the polyline, and one without an end runs to the end
  // of the last segment. With 4 points there are 3 segments, so an interval with neither end goes
  // from value 0 in segment 0 to value 1 in segment 2, which is pts[3].
  const ClipParam start = interval.start.value_or(ClipParam{0.0, 0, true});
  const ClipParam end = interval.end.value_or(ClipParam{1.0, segments - 1, false});
  // The caller adds this segment number to its selection marker, so it must be that of the segment
  // where the piece starts, even when the cut lies at that segment's far end.
  firstVertex = start.segment;
  auto add = [&](const OdGePoint3d& p) {
    // A cut that falls on a vertex would give that point twice: a start at value 1 of segment 0 is
    // pts[1], and the loop over the vertices adds pts[1] again.
    if (out.empty() || out.back() != p) out.push_back(p);
  };
  add(ClipSpace::pointAtPolylineParam(pts, start));
  // Vertex v is where segment v begins, so the vertices between the cuts run from the one after
  // the start segment to the one that opens the end segment. A start in segment 1 and an end in
  // segment 3 add pts[2] and pts[3].
  for (std::int32_t v = start.segment + 1; v <= end.segment && v <= segments; ++v) add(pts[v]);
  add(ClipSpace::pointAtPolylineParam(pts, end));
  // A piece of no length (a dot of a linetype on the boundary) stays a dot.
  if (out.size() == 1) out.push_back(out.front());
}

}  // namespace

// Between its construction and finish(), what the node emits is recorded; finish() plays the
// recording on when something was cut, else sends the primitive on whole or drops it. The
// destructor restores the node's state however the clipping ends.
class OdGiOrthoClipperExImpl::TessScope {
 public:
  // Saves what the scope will change, then puts a recorder in the place of the output and of the
  // conveyor context. The saving must come first, since restore() writes these values back as they
  // are.
  TessScope(OdGiOrthoClipperExImpl& node, bool skipPretest) : m_node(node) {
    m_savedOverride = node.m_outputOverride;
    m_savedFlags = node.m_flags & (kDropped | kPassed | kCut | kNoPretest);
    m_savedContext = node.OdGiGeometrySimplifier::conveyorContext();
    m_savedRenderMode = node.renderMode();
    // m_recording is the depth of open scopes and picks the recorder, so a tessellation started
    // inside another one records apart from it. Recorders are kept for later scopes of the same
    // depth, and being held by pointer they stay where they are when the vector grows.
    if (node.m_recording == node.m_recorders.size())
      node.m_recorders.push_back(std::make_unique<OdGiGeometryRecorderTraits>());
    m_recorder = node.m_recorders[node.m_recording++].get();
    m_recorder->setConveyorContext(m_savedContext);
    m_recorder->restart();
    node.m_outputOverride = m_recorder;
    if (m_savedContext) node.OdGiGeometrySimplifier::attachConveyorContext(m_recorder);
    // Set again after the context is exchanged, so that the tessellation runs in the render mode
    // that held before the scope, whatever attaching a context does to it.
    node.setRenderMode(m_savedRenderMode);
    // The result bits start empty, so that at the end they tell what happened to the pieces of
    // this tessellation and not to earlier primitives.
    node.m_flags &= ~(kDropped | kPassed | kCut);
    if (skipPretest) node.m_flags |= kNoPretest;
  }
  ~TessScope() { restore(); }
  TessScope(const TessScope&) = delete;
  TessScope& operator=(const TessScope&) = delete;

  template <class Replay>
  void finish(const Replay& replay) {
    // The end of the recording is taken first, and restore() must run before output() is asked:
    // until then the override still points to the recorder, and the recording would be played into
    // itself.
    const OdUInt64 end = m_recorder->stream().tell();
    restore();
    OdGiConveyorGeometry& out = m_node.output();
    // Pieces of which some passed and some were dropped make a cut primitive even when no single
    // piece was cut, as with a text that has one letter inside and the next outside. No bit at all
    // means that nothing was drawn, which ends as dropped.
    if ((m_result & kCut) || ((m_result & kDropped) && (m_result & kPassed))) {
      // The result bits are set after restore() has put the saved ones back, so they add to those
      // of an enclosing scope, which in turn learns from them how this part of it fared.
      m_node.m_flags |= kCut;
      OdGiGeometryPlayerTraits player(m_recorder->stream(), out, m_savedContext);
      // restore() has already given the recorder's place back, so the recording holds only as long
      // as the playing opens no new scope on this node: that scope would take the same recorder
      // and restart it.
      player.playWithTraits(end);
    } else if (m_result & kPassed) {
      replay(out);
      m_node.m_flags |= kPassed;
    } else {
      m_node.m_flags |= kDropped;
    }
  }

 private:
  void restore() {
    // finish() and the destructor both come here. A second run would lower m_recording twice and
    // write the old flags over the result that finish() has just set.
    if (m_restored) return;
    m_restored = true;
    // The result is read before the flags are overwritten below; finish() has no other source for
    // it.
    m_result = m_node.m_flags & (kDropped | kPassed | kCut);
    m_node.m_outputOverride = m_savedOverride;
    if (m_savedContext) m_node.OdGiGeometrySimplifier::attachConveyorContext(m_savedContext);
    m_node.setRenderMode(m_savedRenderMode);
    // Bits other than these four keep what the tessellation left in them. kNoPretest comes back as
    // it was before, so a nested scope that skips the box test does not switch it off for the
    // pieces of the outer one, nor leave it on after itself.
    m_node.m_flags =
        OdUInt16((m_node.m_flags & ~(kDropped | kPassed | kCut | kNoPretest)) | m_savedFlags);
    --m_node.m_recording;
  }

  OdGiOrthoClipperExImpl& m_node;
  OdGiGeometryRecorderTraits* m_recorder = nullptr;
  OdGiConveyorGeometry* m_savedOverride = nullptr;
  OdGiConveyorContext* m_savedContext = nullptr;
  int m_savedRenderMode = 0;
  OdUInt16 m_savedFlags = 0;
  OdUInt16 m_result = 0;
  bool m_restored = false;
};

template <class Replay>
bool OdGiOrthoClipperExImpl::decidedWhole(const Replay& replay) {
  // The order matters: a node without stages passes the primitive on before the empty region is
  // looked at. A true return means that the primitive is finished, with its flag set for an
  // enclosing scope, and the caller must not draw it again.
  if (!(m_flags & kHasStages)) {
    replay(output());
    m_flags |= kPassed;
    return true;
  }
  if (m_flags & kClipsEverything) {
    m_flags |= kDropped;
    return true;
  }
  return false;
}

// 1 inside, -1 outside, 0 to be clipped (crossing, no box, or the test skipped).
template <class Replay>
int OdGiOrthoClipperExImpl::pretest(const Replay& replay, bool sizeFlag, bool sectionsWanted) {
  // Set while the pieces of a tessellation are drawn whose maker judged a box test for each of
  // them not worth its cost; they then go straight to the exact clipping.
  if (m_flags & kNoPretest) return 0;
  m_probe->resetExtents();
  // The box is found by drawing the primitive into the probe with the same replay that would emit
  // it, so it is the box of just what would leave the node. A primitive that yields no valid box
  // is left to the clipping.
  replay(m_probe->geometry());
  OdGeExtents3d box;
  if (!m_probe->getExtents(box) || !box.isValidExtents()) return 0;
  const ClipExtents extents{box.minPoint(), box.maxPoint()};
  const int side = fromEngine(m_space.classifyExtents(extents, sizeFlag));
  // A primitive inside that a sectioning plane crosses must still be cut for its section.
  if (side == 1 && sectionsWanted && m_sectionOutput.hasDestination() &&
      m_space.classifyExtents(extents, sizeFlag, true) == -1)
    return 0;
  // A side other than 0 has been fully dealt with here, emitted or dropped and flagged, so callers
  // have only to return.
  if (side == 1) {
    replay(output());
    m_flags |= kPassed;
  } else if (side == -1) {
    m_flags |= kDropped;
  }
  return side;
}

template <class Replay, class Tess>
void OdGiOrthoClipperExImpl::tessellate(const Replay& replay, bool piecesSkipPretest,
                                        const Tess& tess) {
  // The scope must open before the tessellation draws and finish after it. If the tessellation
  // throws, finish() is not reached, nothing of the recording is played, and the destructor still
  // puts the node's state back.
  TessScope scope(*this, piecesSkipPretest);
  tess();
  scope.finish(replay);
}

template <class Replay, class Tess>
void OdGiOrthoClipperExImpl::pretestThenTessellate(const Replay& replay, bool sizeFlag,
                                                   bool piecesSkipPretest, const Tess& tess) {
  // Asks for no sections, so a primitive that lies inside is passed on whole here even where a
  // sectioning plane crosses it.
  if (decidedWhole(replay) || pretest(replay, sizeFlag, false) != 0) return;
  tessellate(replay, piecesSkipPretest, tess);
}

// ---- lines and polylines ----------------------------------------------------------------------

void OdGiOrthoClipperExImpl::clipPolylineExact(OdInt32 n, const OdGePoint3d* pts,
                                               const OdGeVector3d* normal, OdInt32 marker,
                                               const Whole& whole) {
  // One point makes no segment, so it is tested as a point. Callers must pass n of at least 1.
  if (n == 1) {
    if (m_space.containsPoint(pts[0])) {
      whole(output());
      m_flags |= kPassed;
    } else {
      m_flags |= kDropped;
    }
    return;
  }
  ClipIntervalList list;
  const bool cut = m_space.clipPolyline(n - 1, pts, list);
  // An empty list is looked at before `cut`, since nothing kept means dropped whatever the engine
  // says of cutting. A list that is not empty together with no cut means the polyline is inside as
  // a whole.
  if (list.empty()) {
    m_flags |= kDropped;
    return;
  }
  if (!cut) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  // A closed polyline cut open keeps its run over the closing vertex as one piece, so that a
  // linetype runs on across it.
  const std::int32_t segments = n - 1;
  auto atStart = [](const ClipInterval& i) {
    return !i.start || (i.start->segment == 0 && i.start->value <= 0.0);
  };
  auto atEnd = [segments](const ClipInterval& i) {
    return !i.end || (i.end->segment == segments - 1 && i.end->value >= 1.0);
  };
  // Take a closed square p0 to p4, with p4 equal to p0, that loses the middle of segment 1 between
  // q1 and q2. The kept intervals are p0 p1 q1 and q2 p2 p3 p4; joined they leave as the one piece
  // q2 p2 p3 p4 p1 q1. A single interval needs no joining.
  const bool joinEnds =
      pts[0] == pts[n - 1] && list.size() >= 2 && atStart(list.front()) && atEnd(list.back());
  std::vector<OdGePoint3d> piece, head;
  for (std::size_t k = 0; k < list.size(); ++k) {
    std::int32_t first = 0;
    intervalPoints(pts, segments, list[k], piece, first);
    // The first piece is held back and leaves with the last one, whose first segment then gives
    // the marker for both.
    if (joinEnds && k == 0) {
      head = piece;
      continue;
    }
    // The first point of the held piece is left out, because it is the closing vertex that the
    // last piece already ends with.
    if (joinEnds && k + 1 == list.size())
      piece.insert(piece.end(), head.begin() + (head.empty() ? 0 : 1), head.end());
    if (piece.size() < 2) continue;
    // A piece is marked with the segment it starts in: with marker 10, one that begins in segment
    // 2 gets 12. A negative marker stays as it is, since adding to it could turn it into a valid
    // one. The extrusion is null because extruded polylines do not come here.
    output().drawPolyline(OdInt32(piece.size()), piece.data(), normal, nullptr,
                          marker < 0 ? marker : marker + first);
  }
  m_flags |= kCut;
}

void OdGiOrthoClipperExImpl::drawPolyline(OdInt32 n, const OdGePoint3d* pts,
                                          const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                          OdInt32 marker) {
  if (n < 1 || !pts) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawPolyline(n, pts, normal, extrusion, marker);
  };
  if (decidedWhole(whole)) return;
  // An extruded polyline spans surfaces, so it may need sections and is tessellated into pieces
  // rather than clipped along its line.
  if (hasExtrusion(extrusion)) {
    if (pretest(whole, n > 3, true) != 0) return;
    tessellate(whole, true,
               [&] { OdGiGeometrySimplifier::drawPolyline(n, pts, normal, extrusion, marker); });
    return;
  }
  // With three points or fewer the exact clipping is tried at once; it finds by itself that a
  // polyline is wholly inside or outside, so leaving out the box test changes the cost and not the
  // result.
  if (n > 3 && pretest(whole, n > 64, false) != 0) return;
  clipPolylineExact(n, pts, normal, marker, whole);
}

void OdGiOrthoClipperExImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                       OdUInt32 firstSegment, OdUInt32 numSegments) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.plineProc(polyline, xform, firstSegment, numSegments);
  };
  // The pieces keep their own box test, so that the parts of a long polyline far from the clip
  // boundary are settled without being clipped.
  pretestThenTessellate(whole, true, false, [&] {
    OdGiGeometrySimplifier::plineProc(polyline, xform, firstSegment, numSegments);
  });
}

void OdGiOrthoClipperExImpl::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  // Goes through the same path as a drawn polyline, so while a TessScope is open the clipped
  // pieces go to its recorder and their result bits count towards the whole primitive. The marker
  // -1 means none.
  drawPolyline(count, points, nullptr, nullptr, -1);
}

void OdGiOrthoClipperExImpl::polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                                            const OdGeVector3d* normal) {
  drawPolygon(count, points, normal, nullptr);
}

void OdGiOrthoClipperExImpl::clipUnbounded(const OdGePoint3d& base, const OdGeVector3d& dir,
                                           bool ray, bool twoPoint) {
  // The four kinds of call share this code, and the two flags pick the kind that came in. The
  // second point is rebuilt as base + dir, so what is not cut leaves by the same method it entered
  // by.
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    if (ray && twoPoint)
      g.drawRay2pt(base, base + dir);
    else if (ray)
      g.drawRay(base, dir);
    else if (twoPoint)
      g.drawXline2pt(base, base + dir);
    else
      g.drawXline(base, dir);
  };
  if (decidedWhole(whole)) return;
  // Comes after decidedWhole(), so with no stages even a degenerate line is passed on as it came.
  // Written as a negated comparison, the test also catches a length that is not a number. No box
  // test is made, as a line without ends has no box.
  if (!(dir.length() > 0.0) || !std::isfinite(dir.length())) {
    m_flags |= kDropped;
    return;
  }
  ClipIntervalList list;
  const bool cut = ray ? m_space.clipRay(base, dir, list) : m_space.clipLine(base, dir, list);
  if (list.empty()) {
    m_flags |= kDropped;
    return;
  }
  if (!cut) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  OdGiConveyorGeometry& out = output();
  // The ends an interval has decide its form. For an endless line along x with direction (1,0,0),
  // keeping x from 2 to 5 gives a segment, keeping x above 2 a ray from 2 along the direction, and
  // keeping x below 5 a ray from 5 against it.
  for (const ClipInterval& interval : list) {
    const std::optional<ClipParam>& start = interval.start;
    if (start && interval.end) {
      const OdGePoint3d seg[2] = {ClipSpace::pointAtLineParam(base, dir, *start),
                                  ClipSpace::pointAtLineParam(base, dir, *interval.end)};
      out.drawPolyline(2, seg, nullptr, nullptr, -1);
    } else if (start) {
      const OdGePoint3d from = ClipSpace::pointAtLineParam(base, dir, *start);
      if (twoPoint)
        out.drawRay2pt(from, from + dir);
      else
        out.drawRay(from, dir);
    } else if (interval.end) {
      const OdGePoint3d from = ClipSpace::pointAtLineParam(base, dir, *interval.end);
      if (twoPoint)
        out.drawRay2pt(from, from - dir);
      else
        out.drawRay(from, -dir);
    } else {
      whole(out);
    }
  }
  m_flags |= kCut;
}

void OdGiOrthoClipperExImpl::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  clipUnbounded(a, b - a, false, true);
}
void OdGiOrthoClipperExImpl::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  clipUnbounded(a, b - a, true, true);
}
void OdGiOrthoClipperExImpl::drawXline(const OdGePoint3d& p, const OdGeVector3d& d) {
  clipUnbounded(p, d, false, false);
}
void OdGiOrthoClipperExImpl::drawRay(const OdGePoint3d& p, const OdGeVector3d& d) {
  clipUnbounded(p, d, true, false);
}

// ---- faces ------------------------------------------------------------------------------------

void OdGiOrthoClipperExImpl::drawPolygon(OdInt32 n, const OdGePoint3d* pts,
                                         const OdGeVector3d* normal,
                                         const OdGeVector3d* extrusion) {
  if (n < 1 || !pts) return;
  while (n > 1 && pts[n - 1] == pts[0]) --n;
  // Counted after the repeated closing points have been taken off, so a polygon of three points
  // whose last equals its first is drawn as a line, and one whose points all coincide as a point.
  if (n < 3) {
    drawPolyline(n, pts, normal, nullptr, -1);
    return;
  }
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawPolygon(n, pts, normal, extrusion); };
  if (decidedWhole(whole)) return;
  if (pretest(whole, n > 5 || hasExtrusion(extrusion), true) != 0) return;
  if (hasExtrusion(extrusion)) {
    tessellate(whole, true,
               [&] { OdGiGeometrySimplifier::drawPolygon(n, pts, normal, extrusion); });
    return;
  }
  // The fill mode is asked only after the box test, so a polygon wholly inside or outside is
  // settled alike in both modes.
  if (!fillModeQuery()) {
    // An unfilled polygon shows only its outline, so the cut must not add edges along the clip
    // boundary: the outline is clipped as a closed polyline.
    std::vector<OdGePoint3d> outline(pts, pts + n);
    outline.push_back(pts[0]);
    // When the outline proves uncut, the polygon itself is sent on and not the polyline made for
    // clipping, so the receiver gets the kind of primitive that was drawn.
    clipPolylineExact(OdInt32(outline.size()), outline.data(), normal, -1,
                      [&](OdGiConveyorGeometry& g) { g.drawPolygon(n, pts, normal, nullptr); });
    return;
  }
  // The polygon becomes a shell of one face: a triangle gives the list 3, 0, 1, 2. As there is one
  // face, the pointer to the single normal serves as the array of face normals.
  std::vector<OdInt32> faces(std::size_t(n) + 1);
  faces[0] = n;
  for (OdInt32 i = 0; i < n; ++i) faces[std::size_t(i) + 1] = i;
  OdGiFaceData faceData;
  if (normal) faceData.setNormals(normal);
  clipShellFaces(n, pts, OdInt32(faces.size()), faces.data(), nullptr, normal ? &faceData : nullptr,
                 nullptr, whole, true);
}

namespace {

// One loop of a shell's face list.
struct ShellLoop {
  std::size_t at = 0;  // of its first vertex index in the face list
  OdInt32 size = 0;
  bool hole = false;
  OdInt32 face = 0;  // the face it belongs to
  OdInt32 edge = 0;  // the number of its first edge
};

// Shell data shifted to start at a face or an edge, for a batch emitted as it came.
OdGiEdgeData edgeDataFrom(const OdGiEdgeData& e, OdInt32 first) {
  // The pointers are moved forward, not the data copied, so the result is good only as long as the
  // input arrays are. Kinds of data that the input lacks stay unset.
  OdGiEdgeData out;
  if (e.colors()) out.setColors(e.colors() + first);
  if (e.trueColors()) out.setTrueColors(e.trueColors() + first);
  if (e.layerIds()) out.setLayers(e.layerIds() + first);
  if (e.linetypeIds()) out.setLinetypes(e.linetypeIds() + first);
  if (e.selectionMarkers()) out.setSelectionMarkers(e.selectionMarkers() + first);
  if (e.visibility()) out.setVisibility(e.visibility() + first);
  return out;
}

OdGiFaceData faceDataFrom(const OdGiFaceData& f, OdInt32 first) {
  // Works as for the edges, but `first` counts faces: a batch that starts at face 12 reads its
  // first colour from the input's element 12.
  OdGiFaceData out;
  if (f.colors()) out.setColors(f.colors() + first);
  if (f.trueColors()) out.setTrueColors(f.trueColors() + first);
  if (f.layerIds()) out.setLayers(f.layerIds() + first);
  if (f.selectionMarkers()) out.setSelectionMarkers(f.selectionMarkers() + first);
  if (f.visibility()) out.setVisibility(f.visibility() + first);
  if (f.normals()) out.setNormals(f.normals() + first);
  if (f.materials()) out.setMaterials(f.materials() + first);
  if (f.mappers()) out.setMappers(f.mappers() + first);
  if (f.transparency()) out.setTransparency(f.transparency() + first);
  if (f.fillOrigins()) out.setFillOrigins(f.fillOrigins() + first);
  if (f.fillDirections()) out.setFillDirections(f.fillDirections() + first);
  return out;
}

// The data of a rebuilt shell, gathered per output face, edge and vertex from the input's.
struct RebuiltShell {
  // An optional array gets an entry for each output face, edge or vertex if the input has that
  // kind of data, and otherwise none. It is therefore empty or of full length, which is what lets
  // the emitting code set it by a mere test for emptiness.
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  std::vector<OdUInt16> faceColors;
  std::vector<OdCmEntityColor> faceTrueColors;
  std::vector<OdDbStub*> faceLayers;
  std::vector<OdInt32> faceMarkers;
  std::vector<OdUInt8> faceVisibility;
  std::vector<OdGeVector3d> faceNormals;
  std::vector<OdDbStub*> faceMaterials;
  std::vector<OdGiMapper> faceMappers;
  std::vector<OdUInt32> faceTransparency;
  std::vector<OdUInt16> edgeColors;
  std::vector<OdCmEntityColor> edgeTrueColors;
  std::vector<OdDbStub*> edgeLayers;
  std::vector<OdDbStub*> edgeLinetypes;
  std::vector<OdInt32> edgeMarkers;
  std::vector<OdUInt8> edgeVisibility;
  std::vector<OdGeVector3d> vertexNormals;
  std::vector<OdCmEntityColor> vertexColors;

  // To be called once for a loop that opens a face and not for its holes, which share the data of
  // their face; an extra call would shift the data of the faces after it.
  void addFace(const OdGiFaceData* f, OdInt32 face) {
    if (!f) return;
    if (f->colors()) faceColors.push_back(f->colors()[face]);
    if (f->trueColors()) faceTrueColors.push_back(f->trueColors()[face]);
    if (f->layerIds()) faceLayers.push_back(f->layerIds()[face]);
    if (f->selectionMarkers()) faceMarkers.push_back(f->selectionMarkers()[face]);
    if (f->visibility()) faceVisibility.push_back(f->visibility()[face]);
    if (f->normals()) faceNormals.push_back(f->normals()[face]);
    if (f->materials()) faceMaterials.push_back(f->materials()[face]);
    if (f->mappers()) faceMappers.push_back(f->mappers()[face]);
    if (f->transparency()) faceTransparency.push_back(f->transparency()[face]);
  }
  // `edge` is the input edge the output edge lies on, or -1 for an edge made by the cut.
  void addEdge(const OdGiEdgeData* e, OdInt32 edge) {
    // An edge made by the cut has no input to read from, so it takes fixed neutral values and is
    // hidden: the clip boundary must not show as lines of the shell.
    const bool made = edge < 0;
    if (e && e->colors()) edgeColors.push_back(made ? OdUInt16(7) : e->colors()[edge]);
    if (e && e->trueColors()) {
      if (made) {
        OdCmEntityColor c;
        c.setColorMethod(OdCmEntityColor::kForeground);
        edgeTrueColors.push_back(c);
      } else {
        edgeTrueColors.push_back(e->trueColors()[edge]);
      }
    }
    if (e && e->layerIds()) edgeLayers.push_back(made ? nullptr : e->layerIds()[edge]);
    if (e && e->linetypeIds()) edgeLinetypes.push_back(made ? nullptr : e->linetypeIds()[edge]);
    if (e && e->selectionMarkers()) edgeMarkers.push_back(made ? 0 : e->selectionMarkers()[edge]);
    OdUInt8 visible = OdUInt8(kOdGiVisible);
    if (made)
      visible = OdUInt8(kOdGiInvisible);
    else if (e && e->visibility())
      visible = e->visibility()[edge];
    // Filled for each edge even when the input has no visibility data, because the edges made by
    // the cut must be told apart from the others in any case.
    edgeVisibility.push_back(visible);
  }
};

// A vertex names the input edges on both sides of it, so the edge between two neighbours is the
// one that both name. In a square with edges 0 to 3, vertex 1 carries 0 and 1 and vertex 2 carries
// 1 and 2, which gives 1. With no common edge the result is -1, and the edge counts as made by the
// cut.
OdInt32 sharedEdge(const ClipVertexAttrs& p, const ClipVertexAttrs& q) {
  for (std::int32_t id : {p.idA, p.idB})
    if (id != -1 && (id == q.idA || id == q.idB)) return id;
  return -1;
}

// Rounds to the nearest whole value, halves upward, so a blended 127.5 becomes 128. The clamp
// keeps a value just outside the range from wrapping round in the cast to a byte.
OdUInt8 colorComponent(float c) {
  return OdUInt8(std::clamp(std::floor(double(c) + 0.5), 0.0, 255.0));
}

}  // namespace

void OdGiOrthoClipperExImpl::clipShellFaces(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize,
                                            const OdInt32* faces, const OdGiEdgeData* e,
                                            const OdGiFaceData* f, const OdGiVertexData* v,
                                            const Whole& whole, bool polygonRule) {
  // Read the face list; a loop that runs past the end or names a vertex that is not there ends
  // it (the part before is clipped).
  std::vector<ShellLoop> loops;
  {
    // The list 4 0 1 2 3 -3 4 5 6 gives two loops: one at 1 of size 4 with edges from 0, and a
    // hole at 6 of size 3 with edges from 4, both of face 0. A negative count marks a hole of the
    // face before it.
    OdInt32 face = -1, edge = 0;
    for (std::size_t at = 0; at < std::size_t(faceListSize);) {
      // Held in a wider type, so that negating the most negative 32-bit count does not overflow.
      const long long s = faces[at];
      const long long count = s < 0 ? -s : s;
      if (count == 0 || count > (long long)(std::size_t(faceListSize) - at - 1)) break;
      bool valid = true;
      for (long long k = 1; k <= count && valid; ++k)
        valid = faces[at + std::size_t(k)] >= 0 && faces[at + std::size_t(k)] < n;
      if (!valid) break;
      if (s > 0) ++face;
      // A hole before the first face belongs to none and is left out, but its edges are still
      // counted below, so that the edges after it keep their place in the edge data.
      if (face >= 0) loops.push_back({at + 1, OdInt32(count), s < 0, face, edge});
      edge += OdInt32(count);
      at += std::size_t(count) + 1;
    }
  }
  // With no usable loop nothing is emitted and no result bit is set, so an enclosing scope is not
  // swayed by it.
  if (loops.empty()) return;

  enum BatchState { kInside, kOutside, kCutBatch };
  struct Batch {
    std::size_t first = 0, last = 0;  // loops [first, last)
    // Stays kInside unless the clipping changes the batch or empties it.
    BatchState state = kInside;
    ClipLoopList result;
  };
  std::vector<Batch> batches;
  const bool vertexNormals = v && v->normals();
  const bool vertexColors = v && v->trueColors();
  std::size_t next = 0;
  while (next < loops.size()) {
    Batch batch;
    batch.first = next;
    std::size_t refs = 0;
    // A batch takes whole faces with their holes until it holds m_batchLimit vertex references.
    // With a limit of 10, quads go in threes, since 8 is still below it and 12 is not. The body
    // runs before the test, so a face larger than the limit still gets a batch and the loop moves
    // on.
    do {
      refs += std::size_t(loops[next].size);
      ++next;
      while (next < loops.size() && loops[next].hole) refs += std::size_t(loops[next++].size);
    } while (next < loops.size() && refs < m_batchLimit);
    batch.last = next;

    ClipLoopList list;
    for (std::size_t l = batch.first; l < batch.last; ++l) {
      const ShellLoop& sl = loops[l];
      ClipLoop loop;
      // The tag carries the face number through the clipping; it is how an output loop finds the
      // data of the face it came from.
      loop.tag = sl.face;
      loop.setHole(sl.hole);
      for (OdInt32 k = 0; k < sl.size; ++k) {
        const OdInt32 index = faces[sl.at + std::size_t(k)];
        ClipVertexAttrs attrs;
        // Carries the input's vertex number, so that a vertex that survives can be recognised
        // afterwards and shared again between the faces that used it.
        attrs.id = index;
        // The edge that arrives at the vertex, and below it the edge that leaves. For k = 0 in a
        // loop of 4 with edges from 8 these are 11 and 8, so the first vertex is tied to the
        // loop's last edge.
        attrs.idA = sl.edge + (k + sl.size - 1) % sl.size;
        attrs.idB = sl.edge + k;
        if (vertexNormals) {
          attrs.flags |= kClipAttrsNormal;
          attrs.normal = v->normals()[index];
        }
        if (vertexColors) {
          attrs.flags |= kClipAttrsColor;
          const OdCmEntityColor& c = v->trueColors()[index];
          attrs.color = {float(c.red()), float(c.green()), float(c.blue()), 255.0f};
        }
        loop.append(pts[index], &attrs);
      }
      list.push_back(std::move(loop));
    }
    // The list is clipped in place, so from here on it holds the result. It is tested for
    // emptiness first, because an emptied batch is outside even though it changed.
    const bool changed = m_space.clipLoops(list);
    if (list.empty())
      batch.state = kOutside;
    else if (changed)
      batch.state = kCutBatch;
    batch.result = std::move(list);
    batches.push_back(std::move(batch));
  }

  // Nothing is emitted until all batches have been clipped. If none was touched, the primitive
  // leaves through `whole` as one call, so a mesh stays a mesh and a polygon a polygon.
  const bool allInside = std::all_of(batches.begin(), batches.end(),
                                     [](const Batch& b) { return b.state == kInside; });
  const bool allOutside = std::all_of(batches.begin(), batches.end(),
                                      [](const Batch& b) { return b.state == kOutside; });
  if (allInside) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  if (allOutside) {
    m_flags |= kDropped;
    return;
  }

  // Made after the whole and dropped cases have returned, so those leave the traits alone. From
  // here what is emitted is a shell, and the added flag marks one that was drawn as a polygon.
  OdGiTraitsScope traits(traitsSink(), OdGiGeometrySimplifier::conveyorContext());
  if (polygonRule) traits.addDrawFlags(OdGiSimplifierDrawFlags::kPolygonRule);
  OdGiConveyorGeometry& out = output();
  // The output number of each input vertex within the current batch, -1 if it has none yet. It is
  // allocated once for the full vertex count and shared by the batches.
  std::vector<OdInt32> remap(std::size_t(n), -1);
  for (const Batch& batch : batches) {
    if (batch.state == kOutside) continue;
    if (batch.state == kInside) {
      const ShellLoop& first = loops[batch.first];
      const ShellLoop& last = loops[batch.last - 1];
      // One less than the first vertex index, to take in the count before it. The slice still
      // refers to the full vertex array, so the points and vertex data go on unshifted, while edge
      // and face data are moved to the batch's first edge and face.
      const std::size_t begin = first.at - 1;
      const std::size_t end = last.at + std::size_t(last.size);
      const OdGiEdgeData edges = e ? edgeDataFrom(*e, first.edge) : OdGiEdgeData();
      const OdGiFaceData faceData = f ? faceDataFrom(*f, first.face) : OdGiFaceData();
      out.drawShell(n, pts, OdInt32(end - begin), faces + begin, e ? &edges : nullptr,
                    f ? &faceData : nullptr, v);
      continue;
    }
    RebuiltShell shell;
    std::vector<OdInt32> touched;
    for (const ClipLoop& loop : batch.result) {
      const std::size_t count = loop.vertices.size();
      if (count < 3) continue;
      // A hole that would come first in the rebuilt shell is written as a face, with face data of
      // its own, since a face list cannot open with a hole.
      const bool hole = loop.isHole() && !shell.faces.empty();
      shell.faces.push_back(hole ? -OdInt32(count) : OdInt32(count));
      // The clamp keeps the tag within the faces that were read, whatever the clipped loop
      // carries, as it is used as an index into the face arrays.
      if (!hole) shell.addFace(f, std::clamp<OdInt32>(loop.tag, 0, loops.back().face));
      const bool attrs = loop.hasAttrs();
      for (std::size_t k = 0; k < count; ++k) {
        const OdInt32 input = attrs ? loop.attrs[k].id : -1;
        // A known input vertex is written once and then shared. A point whose id is not an input
        // number gets a new vertex each time it occurs, even where two faces meet at the same
        // place.
        if (input >= 0 && input < n && remap[std::size_t(input)] >= 0) {
          shell.faces.push_back(remap[std::size_t(input)]);
        } else {
          const OdInt32 index = OdInt32(shell.vertices.size());
          if (input >= 0 && input < n) {
            remap[std::size_t(input)] = index;
            touched.push_back(input);
          }
          shell.faces.push_back(index);
          shell.vertices.push_back(loop.vertices[k]);
          if (vertexNormals) {
            // A vertex that comes back without a normal gets the z axis, and below one without a
            // colour gets black. Leaving the entry out would shift the data of the vertices after
            // it.
            shell.vertexNormals.push_back(attrs && (loop.attrs[k].flags & kClipAttrsNormal)
                                              ? loop.attrs[k].normal
                                              : OdGeVector3d(0, 0, 1));
          }
          if (vertexColors) {
            OdCmEntityColor c(0, 0, 0);
            if (attrs && (loop.attrs[k].flags & kClipAttrsColor))
              c = OdCmEntityColor(colorComponent(loop.attrs[k].color[0]),
                                  colorComponent(loop.attrs[k].color[1]),
                                  colorComponent(loop.attrs[k].color[2]));
            shell.vertexColors.push_back(c);
          }
        }
        const OdInt32 edge =
            attrs ? sharedEdge(loop.attrs[k], loop.attrs[(k + 1) % count]) : loops.front().edge;
        // One entry for each vertex of a loop, holes included, in the order of the face list. The
        // edge runs from vertex k to the next, and the last one returns to the first.
        shell.addEdge(e, edge);
      }
    }
    // Resets just the entries this batch has set. Leaving them would make the next shell refer to
    // vertices of this one; refilling the whole array would cost the full vertex count for every
    // batch.
    for (OdInt32 input : touched) remap[std::size_t(input)] = -1;
    if (shell.faces.empty()) continue;
    OdGiEdgeData edges;
    // The data objects take pointers into the vectors of `shell`, so these may not grow from here
    // on and must live until drawShell() returns.
    if (!shell.edgeColors.empty()) edges.setColors(shell.edgeColors.data());
    if (!shell.edgeTrueColors.empty()) edges.setTrueColors(shell.edgeTrueColors.data());
    if (!shell.edgeLayers.empty()) edges.setLayers(shell.edgeLayers.data());
    if (!shell.edgeLinetypes.empty()) edges.setLinetypes(shell.edgeLinetypes.data());
    if (!shell.edgeMarkers.empty()) edges.setSelectionMarkers(shell.edgeMarkers.data());
    edges.setVisibility(shell.edgeVisibility.data());
    OdGiFaceData faceData;
    if (!shell.faceColors.empty()) faceData.setColors(shell.faceColors.data());
    if (!shell.faceTrueColors.empty()) faceData.setTrueColors(shell.faceTrueColors.data());
    if (!shell.faceLayers.empty()) faceData.setLayers(shell.faceLayers.data());
    if (!shell.faceMarkers.empty()) faceData.setSelectionMarkers(shell.faceMarkers.data());
    if (!shell.faceVisibility.empty()) faceData.setVisibility(shell.faceVisibility.data());
    if (!shell.faceNormals.empty()) faceData.setNormals(shell.faceNormals.data());
    if (!shell.faceMaterials.empty()) faceData.setMaterials(shell.faceMaterials.data());
    if (!shell.faceMappers.empty()) faceData.setMappers(shell.faceMappers.data());
    if (!shell.faceTransparency.empty()) faceData.setTransparency(shell.faceTransparency.data());
    OdGiVertexData vertexData;
    if (!shell.vertexNormals.empty()) vertexData.setNormals(shell.vertexNormals.data());
    if (!shell.vertexColors.empty()) vertexData.setTrueColors(shell.vertexColors.data());
    if (v) vertexData.setOrientationFlag(v->orientationFlag());
    // The edge data is passed even when the input had none, as it carries the hiding of the edges
    // made by the cut; face and vertex data go along if the input had them.
    out.drawShell(OdInt32(shell.vertices.size()), shell.vertices.data(),
                  OdInt32(shell.faces.size()), shell.faces.data(), &edges, f ? &faceData : nullptr,
                  v ? &vertexData : nullptr);
  }
  // Reached as well when no batch was cut but some were inside and others outside, since the shell
  // as a whole has lost a part.
  m_flags |= kCut;
}

void OdGiOrthoClipperExImpl::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize,
                                       const OdInt32* faces, const OdGiEdgeData* e,
                                       const OdGiFaceData* f, const OdGiVertexData* v) {
  if (n <= 0 || !pts || faceListSize <= 0 || !faces) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawShell(n, pts, faceListSize, faces, e, f, v);
  };
  // Sections are asked for, so a shell that lies inside but is crossed by a sectioning plane goes
  // on to the clipping.
  if (decidedWhole(whole) || pretest(whole, faceListSize > 5, true) != 0) return;
  clipShellFaces(n, pts, faceListSize, faces, e, f, v, whole);
}

void OdGiOrthoClipperExImpl::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                                      const OdGiEdgeData* e, const OdGiFaceData* f,
                                      const OdGiVertexData* v) {
  if (rows <= 0 || cols <= 0 || !pts) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawMesh(rows, cols, pts, e, f, v); };
  if (decidedWhole(whole) || pretest(whole, true, true) != 0) return;
  // Tested before the quads are counted, as there would be none. Uncut, it still leaves as the
  // mesh it was.
  if (rows < 2 || cols < 2) {
    // A mesh of one row or column has no faces: its points form a polyline.
    clipPolylineExact(rows * cols, pts, nullptr, -1, whole);
    return;
  }
  const long long total = (long long)rows * cols;
  // A quad takes 5 numbers in the face list and there are fewer quads than vertices, so up to
  // 429496729 vertices the length of the list fits a signed 32-bit number.
  if (total > 0x7FFFFFFF / 5) throw OdError(eOutOfMemory);
  // The quads of the grid as shell faces; mesh face (r, c) keeps its number, and every shell
  // edge takes the data of the mesh edge it is.
  std::vector<OdInt32> faces;
  std::vector<OdInt32> edgeOf;
  faces.reserve(std::size_t((rows - 1) * (cols - 1)) * 5);
  for (OdInt32 r = 0; r + 1 < rows; ++r) {
    for (OdInt32 c = 0; c + 1 < cols; ++c) {
      // Mesh edges are numbered along the rows first, then along the columns. With 3 rows and 4
      // columns, quad (1, 2) has a = 6 and the face 4 6 7 11 10. Of the 17 edges the first 9 lie
      // along rows, and this quad's four are 5, 16, 8 and 14, in the order of its sides.
      const OdInt32 a = r * cols + c;
      faces.insert(faces.end(), {4, a, a + 1, a + 1 + cols, a + cols});
      edgeOf.insert(edgeOf.end(),
                    {r * (cols - 1) + c, rows * (cols - 1) + (c + 1) * (rows - 1) + r,
                     (r + 1) * (cols - 1) + c, rows * (cols - 1) + c * (rows - 1) + r});
    }
  }
  OdGiEdgeData edges;
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, linetypes;
  std::vector<OdInt32> markers;
  std::vector<OdUInt8> visibility;
  if (e) {
    // An edge between two quads is an edge of both in the shell, so its data is copied twice; a
    // mesh edge array could not be handed on as it is.
    for (OdInt32 m : edgeOf) {
      if (e->colors()) colors.push_back(e->colors()[m]);
      if (e->trueColors()) trueColors.push_back(e->trueColors()[m]);
      if (e->layerIds()) layers.push_back(e->layerIds()[m]);
      if (e->linetypeIds()) linetypes.push_back(e->linetypeIds()[m]);
      if (e->selectionMarkers()) markers.push_back(e->selectionMarkers()[m]);
      if (e->visibility()) visibility.push_back(e->visibility()[m]);
    }
    // The pointers are taken after the loop has ended, because a growing vector moves its
    // contents.
    if (e->colors()) edges.setColors(colors.data());
    if (e->trueColors()) edges.setTrueColors(trueColors.data());
    if (e->layerIds()) edges.setLayers(layers.data());
    if (e->linetypeIds()) edges.setLinetypes(linetypes.data());
    if (e->selectionMarkers()) edges.setSelectionMarkers(markers.data());
    if (e->visibility()) edges.setVisibility(visibility.data());
  }
  // Face and vertex data need no reordering: the quads were made in the mesh's own order, and the
  // vertices keep their numbers.
  clipShellFaces(OdInt32(total), pts, OdInt32(faces.size()), faces.data(), e ? &edges : nullptr, f,
                 v, whole);
}

// ---- curves -----------------------------------------------------------------------------------

template <class Curve, class Emit>
bool OdGiOrthoClipperExImpl::clipCurveAnalytic(const Curve& curve, const Emit& emit,
                                               const Whole& whole) {
  // False means that nothing has been decided or emitted and the caller must tessellate. True
  // means that the curve is finished, whether it was dropped, passed on or cut.
  if (!analyticCurves() || !ClipSpace::isClippableCurve(&curve)) return false;
  ClipIntervalList list;
  const bool cut = m_space.clipCurve(curve, list);
  if (list.empty()) {
    m_flags |= kDropped;
    return true;
  }
  if (!cut) {
    whole(output());
    m_flags |= kPassed;
    return true;
  }
  for (const ClipInterval& interval : list) {
    // An end the interval lacks is handed on as empty and not as a number, so an uncut end of the
    // curve is not given a parameter made up here.
    std::optional<double> start, end;
    if (interval.start) start = interval.start->value;
    if (interval.end) end = interval.end->value;
    std::unique_ptr<OdGeCurve3d> piece = makeCurvePiece(curve, start, end);
    if (piece) emit(*piece);
  }
  m_flags |= kCut;
  return true;
}

namespace {

void emitArcPiece(OdGiConveyorGeometry& out, const OdGeCurve3d& piece) {
  if (const auto* arc = dynamic_cast<const OdGeCircArc3d*>(&piece)) {
    // The piece is drawn by its own start direction and sweep, not by angles from the old
    // reference. A quarter of a circle from pi/2 to pi gets the direction to its point at pi/2 and
    // a sweep of pi/2.
    OdGeVector3d start = arc->startPoint() - arc->center();
    if (start.length() > 0) start.normalize();
    out.drawCircularArc(arc->center(), arc->radius(), arc->normal(), start,
                        arc->endAng() - arc->startAng(), kOdGiArcSimple, nullptr);
  } else if (const auto* ell = dynamic_cast<const OdGeEllipArc3d*>(&piece)) {
    out.drawEllipArc(*ell, nullptr, kOdGiArcSimple, nullptr);
  }
}

}  // namespace

void OdGiOrthoClipperExImpl::drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                        const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawCircle(c, r, n, extrusion); };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  // Clipped as a curve only when it is a bare outline: a filled circle has an area and an extruded
  // one a surface, and for both the kept part is more than arcs. The normal's length is tested
  // before it is normalised, and what fails here is tessellated.
  if (!hasExtrusion(extrusion) && !fillModeQuery() && n.length() > 1e-300 && r > 0) {
    const OdGeCircArc3d circle(c, n.normal(), r);
    if (clipCurveAnalytic(
            circle, [&](const OdGeCurve3d& p) { emitArcPiece(output(), p); }, whole))
      return;
  }
  tessellate(whole, true, [&] { OdGiGeometrySimplifier::drawCircle(c, r, n, extrusion); });
}

void OdGiOrthoClipperExImpl::drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                           const OdGePoint3d& c, const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawCircle3pt(a, b, c, extrusion); };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  if (!hasExtrusion(extrusion) && !fillModeQuery()) {
    OdGe::ErrorCondition status = OdGe::kOk;
    OdGeCircArc3d circle;
    circle.set(a, b, c, status);
    // Three points that define no circle, such as points on one line, give another status and are
    // left to the tessellation.
    if (status == OdGe::kOk) {
      // Set from three points the object spans the arc from the first to the last; the full turn
      // makes it the circle that was drawn.
      circle.setAngles(0.0, 2.0 * M_PI);
      if (clipCurveAnalytic(
              circle, [&](const OdGeCurve3d& p) { emitArcPiece(output(), p); }, whole))
        return;
    }
  }
  tessellate(whole, true, [&] { OdGiGeometrySimplifier::drawCircle3pt(a, b, c, extrusion); });
}

void OdGiOrthoClipperExImpl::drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                             const OdGeVector3d& start, double sweep,
                                             OdGiArcType type, const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawCircularArc(c, r, n, start, sweep, type, extrusion);
  };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  // A sector or chord closes with straight edges, which clipping the bare curve would lose. A
  // sweep of zero or less is left to the tessellation too, as the arc below is built to run from 0
  // up to the sweep.
  if (type == kOdGiArcSimple && !hasExtrusion(extrusion) && sweep > 0 && r > 0 &&
      n.length() > 1e-300 && start.length() > 1e-300) {
    const OdGeVector3d normal = n.normal();
    // The arc's reference direction must lie in its plane, which the given start need not do: with
    // the normal along z, (3, 0, 4) becomes (3, 0, 0) and then (1, 0, 0). A start along the normal
    // leaves no direction, and the arc is tessellated.
    const OdGeVector3d ref = start.orthoProject(normal);
    if (ref.length() > 1e-300) {
      const OdGeCircArc3d arc(c, normal, ref.normal(), r, 0.0, sweep);
      if (clipCurveAnalytic(
              arc, [&](const OdGeCurve3d& p) { emitArcPiece(output(), p); }, whole))
        return;
    }
  }
  tessellate(whole, true, [&] {
    OdGiGeometrySimplifier::drawCircularArc(c, r, n, start, sweep, type, extrusion);
  });
}

void OdGiOrthoClipperExImpl::drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                                const OdGePoint3d& c, OdGiArcType type,
                                                const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawCircularArc3pt(a, b, c, type, extrusion);
  };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  // Here the object is used as set from the points, with no change of its angles, because the
  // primitive is the arc through them and not the full circle.
  if (type == kOdGiArcSimple && !hasExtrusion(extrusion)) {
    OdGe::ErrorCondition status = OdGe::kOk;
    OdGeCircArc3d arc;
    arc.set(a, b, c, status);
    if (status == OdGe::kOk &&
        clipCurveAnalytic(
            arc, [&](const OdGeCurve3d& p) { emitArcPiece(output(), p); }, whole))
      return;
  }
  tessellate(whole, true,
             [&] { OdGiGeometrySimplifier::drawCircularArc3pt(a, b, c, type, extrusion); });
}

void OdGiOrthoClipperExImpl::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                          OdGiArcType type, const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawEllipArc(arc, ends, type, extrusion); };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  // The analytic clipping works on the arc alone and would lose separately given end points. They
  // must therefore agree with the arc's own ends to 1e-10, or the arc is tessellated together with
  // them.
  const bool endsMatch = !ends || (ends[0].distanceTo(arc.startPoint()) <= 1e-10 &&
                                   ends[1].distanceTo(arc.endPoint()) <= 1e-10);
  if (type == kOdGiArcSimple && !hasExtrusion(extrusion) && endsMatch &&
      clipCurveAnalytic(
          arc, [&](const OdGeCurve3d& p) { emitArcPiece(output(), p); }, whole))
    return;
  tessellate(whole, true,
             [&] { OdGiGeometrySimplifier::drawEllipArc(arc, ends, type, extrusion); });
}

void OdGiOrthoClipperExImpl::drawNurbs(const OdGeNurbCurve3d& curve) {
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawNurbs(curve); };
  // No analytic clipping is tried for this kind of curve; its pieces skip the box test, the
  // curve's own box having just been found to cross.
  pretestThenTessellate(whole, true, true, [&] { OdGiGeometrySimplifier::drawNurbs(curve); });
}

// ---- text, shapes and the rest ----------------------------------------------------------------

void OdGiOrthoClipperExImpl::drawText(const OdGePoint3d& p, const OdGeVector3d& u,
                                      const OdGeVector3d& v, const OdChar* msg, OdInt32 len,
                                      bool raw, const OdGiTextStyle* style,
                                      const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawText(p, u, v, msg, len, raw, style, extrusion);
  };
  // The pieces keep their box test, so parts of a text lying well inside or outside are settled
  // cheaply. If they all pass, the text leaves as text and not as the lines or faces it was broken
  // into.
  pretestThenTessellate(whole, true, false, [&] {
    OdGiGeometrySimplifier::drawText(p, u, v, msg, len, raw, style, extrusion);
  });
}

void OdGiOrthoClipperExImpl::drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u,
                                                 const OdGeVector3d& v, const OdChar* msg,
                                                 OdInt32 len, bool raw, const OdGiTextStyle* style,
                                                 const OdGeVector3d* extrusion,
                                                 const void* passedOn) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawTextWithExtents(p, u, v, msg, len, raw, style, extrusion, passedOn);
  };
  pretestThenTessellate(whole, true, false, [&] {
    OdGiGeometrySimplifier::drawTextWithExtents(p, u, v, msg, len, raw, style, extrusion, passedOn);
  });
}

void OdGiOrthoClipperExImpl::drawShape(const OdGePoint3d& p, const OdGeVector3d& u,
                                       const OdGeVector3d& v, int shape, const OdGiTextStyle* style,
                                       const OdGeVector3d* extrusion) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawShape(p, u, v, shape, style, extrusion);
  };
  // In contrast to a text, the pieces go straight to the exact clipping.
  pretestThenTessellate(whole, false, true, [&] {
    OdGiGeometrySimplifier::drawShape(p, u, v, shape, style, extrusion);
  });
}

void OdGiOrthoClipperExImpl::drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts,
                                             OdInt32 faceListSize, const OdInt32* faces,
                                             const void* passedOn, const OdGiFaceData* f) {
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawTtfPolygons(n, pts, faceListSize, faces, passedOn, f);
  };
  pretestThenTessellate(whole, false, true, [&] {
    OdGiGeometrySimplifier::drawTtfPolygons(n, pts, faceListSize, faces, passedOn, f);
  });
}

void OdGiOrthoClipperExImpl::edgeProc(const OdArray<OdGeCurve2d*>& edges,
                                      const OdGeMatrix3d* xform) {
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.edgeProc(edges, xform); };
  pretestThenTessellate(whole, true, false,
                        [&] { OdGiGeometrySimplifier::edgeProc(edges, xform); });
}

void OdGiOrthoClipperExImpl::drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u,
                                             const OdGeVector3d& v, const OdGiRasterImage* img,
                                             const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                                             double br, double co, double fa) {
  if (!img) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa);
  };
  if (decidedWhole(whole) || pretest(whole, true, false) != 0) return;
  OdGePoint3dArray outline;
  // The image is clipped as the flat outline of its boundary, turned into points in space, since
  // the clipping knows nothing of pixels. Fewer than three points enclose no area, and the image
  // is dropped.
  odGiRasterBoundaryPoints(o, u, v, *img, bnd, nb, outline);
  if (outline.size() < 3) {
    m_flags |= kDropped;
    return;
  }
  ClipLoopList loops(1);
  loops[0].vertices.assign(outline.begin(), outline.end());
  const bool changed = m_space.clipLoops(loops);
  if (loops.empty()) {
    m_flags |= kDropped;
    return;
  }
  if (!changed) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  // Pixel (x, y) lies at o + (x + 0.5) u + (height - 0.5 - y) v: solve for x and y in the
  // plane of u and v. The pixels themselves are never resampled.
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double det = uu * vv - uv * uv;
  // Zero when u and v are parallel or one of them is null: the image then has no area and the
  // division below no meaning. The negated form also drops a value that is not a number.
  if (!(std::fabs(det) > 0.0)) {
    m_flags |= kDropped;
    return;
  }
  const double height = double(img->heightInPixels());
  // With u = (2,0,0), v = (0,3,0), a height of 10 and p at o + (5,6,0), det is 36, s = 10 * 9 / 36
  // = 2.5 and t = 18 * 4 / 36 = 2. The pixel is then (2, 7.5), as y counts down from the top.
  auto toPixel = [&](const OdGePoint3d& p) {
    const OdGeVector3d r = p - o;
    const double ru = r.dotProduct(u), rv = r.dotProduct(v);
    const double s = (ru * vv - rv * uv) / det, t = (rv * uu - ru * uv) / det;
    return OdGePoint2d(s - 0.5, height - 0.5 - t);
  };
  OdGiConveyorGeometry& out = output();
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // A hole is passed over here because the loop before it has already taken it in; this relies
    // on holes following directly on their outer loop. Each outer loop leaves as an image of its
    // own, with the same placement and another boundary.
    if (loops[i].isHole() || loops[i].vertices.size() < 3) continue;
    std::vector<OdGePoint2d> pixels;
    for (const OdGePoint3d& p : loops[i].vertices) pixels.push_back(toPixel(p));
    // A boundary is one loop: each hole joins it by a slit from the outer loop's first point
    // and back, which encloses nothing.
    for (std::size_t h = i + 1; h < loops.size() && loops[h].isHole(); ++h) {
      // An outer loop A B C D with a hole H1 H2 H3 becomes A B C D A H1 H2 H3 H1. The next hole,
      // or the closing of the boundary, leads from H1 back to A, so the slit is run once in each
      // direction.
      pixels.push_back(pixels.front());
      for (const OdGePoint3d& p : loops[h].vertices) pixels.push_back(toPixel(p));
      pixels.push_back(toPixel(loops[h].vertices.front()));
    }
    out.drawRasterImage(o, u, v, img, pixels.data(), OdUInt32(pixels.size()), tr, br, co, fa);
  }
  m_flags |= kCut;
}

void OdGiOrthoClipperExImpl::drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u,
                                          const OdGeVector3d& v, const OdGiMetafile* mf, bool dc,
                                          bool clip) {
  output().drawMetafile(o, u, v, mf, dc, clip);
}

void OdGiOrthoClipperExImpl::passExtents(const OdGePoint3d* extents, bool valid) {
  output().passExtents(extents, valid);
}

void OdGiOrthoClipperExImpl::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  if (m_flags & kHasStages) {
    // Starts as outside, so an empty clip region gives that answer without a test. Without stages
    // the flags go on as they came.
    int side = -1;
    if (!(m_flags & kClipsEverything)) {
      ClipOrientedBox block;
      box.get(block.origin, block.a, block.b, block.c);
      side = fromEngine(m_space.classifyBox(block));
    }
    // An outside box gets the bit 0x8 of a crossing one and 0x10 besides; an inside box adds
    // nothing. The box itself is handed on unclipped.
    if (side == -1)
      flags |= 0x18;
    else if (side == 0)
      flags |= 0x8;
  }
  output().passBoundaryInfo(box, flags);
}

void OdGiOrthoClipperExImpl::drawPolypoint(OdInt32 n, const OdGePoint3d* pts,
                                           const OdCmEntityColor* colors,
                                           const OdUInt32* transparency,
                                           const OdGeVector3d* normals,
                                           const OdGeVector3d* extrusions, const OdInt32* markers,
                                           OdInt32 size) {
  if (n <= 0 || !pts) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) {
    g.drawPolypoint(n, pts, colors, transparency, normals, extrusions, markers, size);
  };
  if (decidedWhole(whole)) return;
  // One point is left to the point test below, which costs no more than finding its box.
  if (n > 1 && pretest(whole, n > 64, false) != 0) return;
  std::vector<std::uint8_t> keep(std::size_t(n), 1);
  const int answer = m_space.markPointsInside(std::size_t(n), pts, keep.data());
  // 1 means that all points are inside and 0 that none is; with another answer `keep` tells them
  // apart, point by point.
  if (answer == 1) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  if (answer == 0) {
    m_flags |= kDropped;
    return;
  }
  std::vector<OdGePoint3d> p;
  std::vector<OdCmEntityColor> c;
  std::vector<OdUInt32> t;
  std::vector<OdGeVector3d> nn, ex;
  std::vector<OdInt32> m;
  // The arrays run in parallel, so a point and its attributes are kept or left out together. An
  // array that was not given stays null in the call below and is not passed as an empty one.
  for (std::size_t i = 0; i < std::size_t(n); ++i) {
    if (!keep[i]) continue;
    p.push_back(pts[i]);
    if (colors) c.push_back(colors[i]);
    if (transparency) t.push_back(transparency[i]);
    if (normals) nn.push_back(normals[i]);
    if (extrusions) ex.push_back(extrusions[i]);
    if (markers) m.push_back(markers[i]);
  }
  output().drawPolypoint(OdInt32(p.size()), p.data(), colors ? c.data() : nullptr,
                         transparency ? t.data() : nullptr, normals ? nn.data() : nullptr,
                         extrusions ? ex.data() : nullptr, markers ? m.data() : nullptr, size);
  m_flags |= kCut;
}

void OdGiOrthoClipperExImpl::drawRowOfDots(OdInt32 n, const OdGePoint3d& start,
                                           const OdGeVector3d& step) {
  if (n <= 0) return;
  const Whole whole = [&](OdGiConveyorGeometry& g) { g.drawRowOfDots(n, start, step); };
  if (decidedWhole(whole)) return;
  // The row is clipped as the segment from its first dot to its last, which n - 1 steps apart
  // gives; the kept stretches are then turned back into dot numbers.
  const OdGePoint3d row[2] = {start, start + step * double(n - 1)};
  // With one dot or a zero step there is no segment to clip, and a test of one point answers for
  // the whole row.
  if (n == 1 || row[0] == row[1]) {
    clipPolylineExact(1, row, nullptr, -1, whole);
    return;
  }
  ClipIntervalList list;
  const bool cut = m_space.clipPolyline(1, row, list);
  if (list.empty()) {
    m_flags |= kDropped;
    return;
  }
  if (!cut) {
    whole(output());
    m_flags |= kPassed;
    return;
  }
  const double magnitude =
      std::max({std::fabs(row[0].x), std::fabs(row[0].y), std::fabs(row[0].z), std::fabs(row[1].x),
                std::fabs(row[1].y), std::fabs(row[1].z), 1.0});
  // The tolerance grows with the coordinates, as their rounding does, and is divided by the row's
  // length to become a fraction of it. It keeps a dot that lies on the boundary from being lost to
  // rounding.
  const double eps = 1e-10 * magnitude / std::max(row[0].distanceTo(row[1]), 1e-300);
  const double last = double(n - 1);
  for (const ClipInterval& interval : list) {
    const double t0 = interval.start ? interval.start->value : 0.0;
    const double t1 = interval.end ? interval.end->value : 1.0;
    // For 11 dots over a length of 10, a kept stretch from 0.25 to 0.8 gives dots 3 to 8: 2.5 is
    // rounded up and 8 down. So 6 dots are drawn, the first at start + 3 steps, and they stay on
    // the places of the old row.
    const double i0 = std::max(0.0, std::ceil(t0 * last - eps * last));
    const double i1 = std::min(last, std::floor(t1 * last + eps * last));
    // A stretch that lies between two dots holds none: 0.32 to 0.38 of the same row gives 4 and 3.
    if (i0 > i1) continue;
    output().drawRowOfDots(OdInt32(i1 - i0) + 1, start + step * i0, step);
  }
  m_flags |= kCut;
}
