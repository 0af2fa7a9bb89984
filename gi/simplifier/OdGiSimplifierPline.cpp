// Lightweight polylines: zero-width runs become polylines, wide straight segments four-cornered
// shells mitred against their neighbours, wide arcs chains of quadrilaterals (or whole arcs
// for a device that takes them), and a thickness turns the pieces into meshes and prisms.
#include <algorithm>
#include <cmath>
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/simplifier/OdGiPline.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/kernel/OdError.h"

namespace {
// Widths up to this size count as zero. The joins also use it as the largest difference at which a
// segment's two widths still count as equal.
constexpr double kWidthTol = 1e-10;

// Both ends must be zero: a straight segment that tapers from 2 to 0 is still a wide one and goes
// out as a shell.
bool zeroWidth(double start, double end) {
  return std::fabs(start) <= kWidthTol && std::fabs(end) <= kWidthTol;
}

// A non-zero constant width overrides the widths stored at the vertices; those are read when the
// constant width is zero and the polyline carries widths. The results may be negative: straight()
// draws widths of opposite sign as a crossed shape, while the arc code raises negative ones to
// zero.
void segmentWidths(const OdGiPolyline& pline, unsigned index, double& start, double& end) {
  if (std::fabs(pline.getConstantWidth()) > kWidthTol || !pline.hasWidth()) {
    start = end = pline.getConstantWidth();
    return;
  }
  pline.getWidthsAt(index, start, end);
}

// Whether p lies between corners a and e, along x when their x magnitudes differ, else along y.
bool between(const OdGePoint2d& p, const OdGePoint3d& a, const OdGePoint3d& e) {
  const bool alongX = std::fabs(std::fabs(a.x) - std::fabs(e.x)) > kWidthTol;
  const double v = alongX ? p.x : p.y, lo = alongX ? std::min(a.x, e.x) : std::min(a.y, e.y),
               hi = alongX ? std::max(a.x, e.x) : std::max(a.y, e.y);
  return v >= lo && v <= hi;
}

// Shared tests of the arc joins: the radial line through the arc's end meets the lines of the
// straight segment's sides at P and Q close enough to the vertex v.
bool radialJoin(OdGiGeometrySimplifier& s, const OdGePoint2d& center, const OdGePoint2d& through,
                const OdGePoint3d* corners, const OdGePoint2d& v, double w, OdGePoint2d& p,
                OdGePoint2d& q) {
  // An arc end that lies on the centre gives the radial line no direction.
  if (center.isEqualTo(through)) return false;
  // The three lines are scratch objects of the simplifier, and the line joins set the same slots,
  // so nothing may rely on them after this call; the result leaves through p and q.
  OdGeLine2d& radial = s.cachedLine2d(0);
  radial.set(center, through);
  OdGeLine2d& side03 = s.cachedLine2d(1);
  OdGeLine2d& side12 = s.cachedLine2d(2);
  const OdGePoint2d c0 = corners[0].convert2d(), c1 = corners[1].convert2d(),
                    c2 = corners[2].convert2d(), c3 = corners[3].convert2d();
  if (c0.isEqualTo(c3) || c1.isEqualTo(c2)) return false;
  side03.set(c0, c3);
  side12.set(c1, c2);
  if (!radial.intersectWith(side03, p) || !radial.intersectWith(side12, q)) return false;
  const OdGePoint2d m((p.x + q.x) * 0.5, (p.y + q.y) * 0.5);
  // An allowance that grows with the distance from the origin, about 1e-10 at coordinates near
  // 1e6. It is added to the distances below, so a borderline join far out is refused rather than
  // accepted.
  const double slack = m.asVector().length() * 1e-16;
  // With w = 4, P and Q may each lie up to 8 from the vertex and their midpoint up to 1. A radial
  // line that cuts the sides at a steep slant pushes the points further out, and the join is then
  // refused.
  if (p.distanceTo(v) + slack > 2.0 * w || q.distanceTo(v) + slack > 2.0 * w ||
      w * 0.25 < m.distanceTo(v) + slack)
    return false;
  // One crossing on the extension of its side is accepted as long as the other falls within its
  // own side's range.
  return between(p, corners[0], corners[3]) || between(q, corners[1], corners[2]);
}
}  // namespace

// The corners run round the shell: 0 and 1 at the start, 2 and 3 at the end, with side 1-2 to the
// left of the direction and side 0-3 to the right. From (0,0) to (10,0) with both widths 2, n is
// (0,1) and the corners are (0,-1), (0,1), (10,1), (10,-1). The joins and the face lists in
// straight() depend on this order. A negative width swaps the two corners at its end.
void odGiPlineSegmentCorners(const OdGeLineSeg2d& segment, double startWidth, double endWidth,
                             double elevation, OdGePoint3d* corners) {
  // Four corners at the origin stand for no shape; the joins refuse zero widths by their own
  // tests, and straight() returns before it asks for corners.
  if (zeroWidth(startWidth, endWidth)) {
    for (int i = 0; i < 4; ++i) corners[i] = OdGePoint3d::kOrigin;
    return;
  }
  const OdGePoint2d start = segment.startPoint(), end = segment.endPoint();
  const double angle = (end - start).angle() + M_PI / 2.0;
  const OdGeVector2d n(std::cos(angle), std::sin(angle));
  auto at = [elevation](const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, elevation); };
  corners[0] = at(start - n * (startWidth / 2.0));
  corners[1] = at(start + n * (startWidth / 2.0));
  corners[2] = at(end + n * (endWidth / 2.0));
  corners[3] = at(end - n * (endWidth / 2.0));
}

// Computes the corners of segment b's shell and, where a mitre with segment c is possible, moves
// the end corners 2 and 3 onto it. On false, `corners` still holds b's square-ended shape, which
// straight() draws as it is. On true, the shell of c has to start from corners 3 and 2 as its own
// 0 and 1, or the two shells would not meet along one line.
bool odGiPlineLineLineJoin(OdGiGeometrySimplifier& s, const OdGiPolyline& pline, unsigned b,
                           unsigned c, OdGePoint3d* corners) {
  double sb, eb, sc, ec;
  segmentWidths(pline, b, sb, eb);
  segmentWidths(pline, c, sc, ec);
  // Slot 0 holds straight()'s own segment, so the joins keep to the other slots.
  OdGeLineSeg2d& segB = s.cachedLineSeg2d(1);
  OdGeLineSeg2d& segC = s.cachedLineSeg2d(2);
  pline.getLineSegAt(b, segB);
  pline.getLineSegAt(c, segC);
  const double z = pline.elevation();
  OdGePoint3d cornersC[5];
  odGiPlineSegmentCorners(segC, sc, ec, z, cornersC);
  odGiPlineSegmentCorners(segB, sb, eb, z, corners);
  if (zeroWidth(sb, eb) || zeroWidth(sc, ec) || std::fabs(sc) <= kWidthTol) return false;
  const OdGeVector2d dirB = segB.endPoint() - segB.startPoint(),
                     dirC = segC.endPoint() - segC.startPoint();
  if (dirB.length() == 0.0 || dirC.length() == 0.0) return false;
  // Reversing dirC makes alpha the interior angle at the vertex: pi when c runs straight on, pi /
  // 2 at a square corner, 0 when it doubles back. Within 0.01 radian of pi the square ends are
  // kept.
  const double alpha = dirB.angleTo(-dirC);
  if (std::fabs(M_PI - alpha) <= 0.01) return false;
  const OdGePoint2d v = segB.endPoint();
  const bool constant = std::fabs(pline.getConstantWidth()) > kWidthTol || !pline.hasWidth();
  if (constant) {
    // The mitre reaches half the width divided by sin(alpha / 2) from the vertex, which grows
    // without bound as the angle closes, so sharp corners keep their square ends.
    if (alpha <= 0.50536052) return false;
    const OdGeVector2d nb = dirB.perpVector().normal(), nc = dirC.perpVector().normal();
    const double theta = nb.angleTo(nc);
    OdGeVector2d mitre = nb;
    // The sign of the cross product tells which way the polyline turns, so the mitre direction
    // ends up halfway between the two normals for left and right turns alike.
    mitre.rotateBy(nb.crossProduct(nc) > 0.0 ? theta / 2.0 : -theta / 2.0);
    // h is the share of the unit mitre direction that lies across b; dividing half the width by it
    // puts the corner on b's side line. With width 2, b along +x to (10,0) and c along +y, mitre
    // is (-0.707, 0.707), h is 0.707 and m is (-1,1), so corner 2 becomes (9,1) and corner 3
    // becomes (11,-1).
    const double h = dirB.normal().crossProduct(mitre);
    if (std::fabs(h) <= kWidthTol) return false;
    const OdGeVector2d m = mitre * (sc * 0.5 / h);
    corners[2] = OdGePoint3d(v.x + m.x, v.y + m.y, z);
    corners[3] = OdGePoint3d(v.x - m.x, v.y - m.y, z);
    return true;
  }
  // Tapered sides are not parallel to their segment, so a direction halfway between the normals
  // would miss them. The matching side lines of the two shells are intersected instead, 0-3 with
  // 0-3 and 1-2 with 1-2.
  OdGeLine2d& b03 = s.cachedLine2d(0);
  OdGeLine2d& b12 = s.cachedLine2d(1);
  OdGeLine2d& c03 = s.cachedLine2d(2);
  OdGeLine2d& c12 = s.cachedLine2d(3);
  // A side whose two corners coincide defines no line to intersect.
  if (corners[0].isEqualTo(corners[3]) || corners[1].isEqualTo(corners[2]) ||
      cornersC[0].isEqualTo(cornersC[3]) || cornersC[1].isEqualTo(cornersC[2]))
    return false;
  b03.set(corners[0].convert2d(), corners[3].convert2d());
  b12.set(corners[1].convert2d(), corners[2].convert2d());
  c03.set(cornersC[0].convert2d(), cornersC[3].convert2d());
  c12.set(cornersC[1].convert2d(), cornersC[2].convert2d());
  OdGePoint2d x1, x2;
  if (!b03.intersectWith(c03, x1) || !b12.intersectWith(c12, x2)) return false;
  // Nearly parallel sides can meet far from the vertex; from twice the larger of the two widths
  // there onwards, b keeps its square end.
  if (std::max(x1.distanceTo(v), x2.distanceTo(v)) >= 2.0 * std::max(eb, sc)) return false;
  corners[2] = OdGePoint3d(x2.x, x2.y, z);
  corners[3] = OdGePoint3d(x1.x, x1.y, z);
  return true;
}

// Joins arc b to the straight segment c after it: the radial line through the arc's end is cut
// with the sides of c, and the two points become c's start corners 0 and 1. Both segments need an
// even width, and c a non-zero one. `startCorners` is written on success alone, so the answer must
// be kept with it, as m_hasHeld does.
bool odGiPlineArcLineJoin(OdGiGeometrySimplifier& s, const OdGiPolyline& pline,
                          const OdGeCircArc2d& arcB, unsigned b, unsigned c,
                          OdGePoint3d* startCorners) {
  double sb, eb, sc, ec;
  segmentWidths(pline, b, sb, eb);
  segmentWidths(pline, c, sc, ec);
  sb = std::max(sb, 0.0);
  eb = std::max(eb, 0.0);
  if (std::fabs(sc) <= kWidthTol || std::fabs(sc - ec) > kWidthTol ||
      std::fabs(sb - eb) > kWidthTol)
    return false;
  OdGeLineSeg2d& segC = s.cachedLineSeg2d(2);
  pline.getLineSegAt(c, segC);
  OdGePoint3d corners[5];
  const double z = pline.elevation();
  odGiPlineSegmentCorners(segC, sc, ec, z, corners);
  OdGePoint2d p, q;
  if (!radialJoin(s, arcB.center(), arcB.endPoint(), corners, segC.startPoint(), std::max(eb, sc),
                  p, q))
    return false;
  startCorners[0] = OdGePoint3d(p.x, p.y, z);
  startCorners[1] = OdGePoint3d(q.x, q.y, z);
  return true;
}

// The opposite case, straight segment b running into arc c. The square-ended corners of b are
// filled in before any test, so a false answer still leaves a shell to draw. On success the end
// corners move to the radial line through the arc's start: 2 along side 1-2, 3 along side 0-3.
bool odGiPlineLineArcJoin(OdGiGeometrySimplifier& s, const OdGiPolyline& pline, unsigned b,
                          unsigned c, OdGePoint3d* corners) {
  double sb, eb, sc, ec;
  segmentWidths(pline, b, sb, eb);
  segmentWidths(pline, c, sc, ec);
  sc = std::max(sc, 0.0);
  ec = std::max(ec, 0.0);
  OdGeLineSeg2d& segB = s.cachedLineSeg2d(1);
  pline.getLineSegAt(b, segB);
  const double z = pline.elevation();
  odGiPlineSegmentCorners(segB, sb, eb, z, corners);
  if (std::fabs(sb - eb) > kWidthTol || std::fabs(sc - ec) > kWidthTol ||
      std::fabs(eb) <= kWidthTol)
    return false;
  OdGeCircArc2d& arcC = s.cachedCircArc2d();
  pline.getArcSegAt(c, arcC);
  OdGePoint2d p, q;
  if (!radialJoin(s, arcC.center(), arcC.startPoint(), corners, segB.endPoint(), std::max(sc, eb),
                  p, q))
    return false;
  corners[2] = OdGePoint3d(q.x, q.y, z);
  corners[3] = OdGePoint3d(p.x, p.y, z);
  return true;
}

// Turns n centre-line samples into 2n points, the outer side in order and then the inner side
// reversed, so the partner of sample i is at 2n - 1 - i. Offsets are fractions of the vector from
// the centre, which lets arc() pass transformed samples with the untransformed radius and widths.
// Radius 10, widths 2 to 4 and three samples give the fractions 0.1, 0.15 and 0.2, so offsets of
// 1, 1.5 and 2.
void odGiWidenArcPoints(OdGePoint3dArray& samples, double startWidth, double endWidth,
                        double radius, const OdGePoint3d& center) {
  const unsigned n = samples.size();
  if (n == 0 || radius == 0.0) return;
  const double base = startWidth * 0.5 / radius;
  // A single sample has no step; n - 1 would be a zero divisor.
  const double step = n > 1 ? (endWidth - startWidth) * 0.5 / radius / double(n - 1) : 0.0;
  OdGePoint3dArray widened;
  widened.resize(2 * n);
  for (unsigned i = 0; i < n; ++i) {
    const OdGeVector3d d = (samples[i] - center) * (base + double(i) * step);
    widened[i] = samples[i] + d;
    widened[2 * n - 1 - i] = samples[i] - d;
  }
  samples = widened;
}

namespace {

// The working state of one plineProc call.
class PlineDrawer {
 public:
  PlineDrawer(OdGiGeometrySimplifier& s, const OdGiPolyline& pline, const OdGeMatrix3d* xform)
      : m_s(s), m_pline(pline), m_xform(xform), m_traitsScope(s.traitsSink(), s.conveyorContext()) {
    const OdGeVector3d normal = pline.normal();
    // A zero normal falls back to the Z axis for positions, while the extrusion below uses the
    // normal as given and then has no length.
    m_plane = OdGeMatrix3d::planeToWorld(normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
    // The xform is multiplied from the left: a point is first lifted out of the polyline's plane
    // and then transformed.
    if (xform) m_plane = *xform * m_plane;
    if (std::fabs(pline.thickness()) > OdGeContext::gTol.equalPoint()) {
      OdGeVector3d e = normal * pline.thickness();
      if (xform) e.transformBy(*xform);
      m_extrusion = e;
      m_hasExtrusion = true;
    }
    m_normal = normal;
    m_hasNormal = true;
    if (xform) {
      OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis;
      x.transformBy(*xform);
      y.transformBy(*xform);
      m_normal = x.crossProduct(y);
      const double l = m_normal.length();
      // An xform that collapses both axes onto one line leaves a cross product of length zero;
      // normal() then answers null.
      m_hasNormal = l > 0.0;
      if (m_hasNormal) m_normal /= l;
    }
    // Read before anything is drawn, since noFill() and restoreFill() need the caller's fill type
    // and not one they have set themselves.
    m_savedFillType = s.traitsSink() ? s.traitsSink()->currentFillType() : kOdGiFillNever;
    m_savedPlane = m_traitsScope.savedFillPlane();
    const OdUInt32 flags = s.conveyorContext() ? s.conveyorContext()->drawContextFlags() : 0;
    // Bit 0x40 makes straight() and arc() send each segment out apart under its own marker, except
    // while plot output is active. Bit 0x80 has the context told of each of those markers too.
    m_marked = (flags & 0x40) &&
               !(s.conveyorContext() && s.conveyorContext()->giContext().plotOutputActive());
    m_notify = m_marked && (flags & 0x80);
    // The length test is needed beside m_hasExtrusion, which follows from the thickness alone: a
    // zero normal or a flattening xform leaves an extrusion without length.
    m_thickMesh = m_marked && m_hasExtrusion && !m_extrusion.isZeroLength() && s.renderMode() > 2;
    m_keepsArcs = s.keepsArcs(flags);
  }

  void draw(unsigned first, unsigned end);

 private:
  OdGePoint3d map(const OdGePoint2d& p) const {
    return m_plane * OdGePoint3d(p.x, p.y, m_pline.elevation());
  }
  const OdGeVector3d* normal() const { return m_hasNormal ? &m_normal : nullptr; }
  const OdGeVector3d* extrusion() const { return m_hasExtrusion ? &m_extrusion : nullptr; }
  // With nothing gathered this does nothing, so callers can flush before any output that has to
  // come after the run.
  void flushPolyline(OdInt32 marker) {
    if (m_buffer.empty()) return;
    m_s.drawPolyline(static_cast<OdInt32>(m_buffer.size()), m_buffer.getPtr(), normal(),
                     extrusion(), marker);
    m_buffer.clear();
  }
  void flushThickMesh(OdInt32 marker);
  void assignMarker(OdInt32 marker) {
    if (!m_s.traitsSink()) return;
    m_s.traitsSink()->assignSelectionMarker(marker);
    if (m_notify && m_s.conveyorContext()) m_s.conveyorContext()->onTraitsModified();
  }
  bool aborted() const { return m_s.conveyorContext() && m_s.conveyorContext()->regenAborted(); }
  // Acts when the caller's fill type was kOdGiFillAlways. restoreFill() starts from the same
  // condition, so any other fill type stays untouched by both.
  void noFill() {
    if (m_s.traitsSink() && m_savedFillType == kOdGiFillAlways &&
        (m_s.renderMode() <= 1 || !m_hasExtrusion))
      m_traitsScope.setFillType(kOdGiFillNever, nullptr);
  }
  void restoreFill() {
    if (m_s.traitsSink() && m_savedFillType == kOdGiFillAlways)
      m_traitsScope.setFillType(kOdGiFillAlways, m_savedPlane);
  }
  void append(const OdGePoint3d& p) { m_buffer.append(p); }
  // False from here or from arc() means that the regeneration was aborted; draw() then returns at
  // once, without sending what is still gathered.
  bool straight(unsigned i, unsigned first, unsigned end);
  // The straight line between the arc segment i's end points, drawn thin.
  bool chord(unsigned i);
  bool arc(unsigned i, unsigned end);

  OdGiGeometrySimplifier& m_s;
  const OdGiPolyline& m_pline;
  const OdGeMatrix3d* m_xform;
  OdGiTraitsScope m_traitsScope;
  OdGeMatrix3d m_plane;
  OdGeVector3d m_extrusion, m_normal;
  bool m_hasExtrusion = false, m_hasNormal = false;
  OdGiFillType m_savedFillType;
  const OdGeVector3d* m_savedPlane = nullptr;
  bool m_marked = false, m_notify = false, m_thickMesh = false, m_keepsArcs = false,
       m_skipDuplicates = false;
  // The points of the current zero-width run, already mapped to output coordinates.
  OdGePoint3dArray m_buffer;
  OdInt32 m_baseMarker = 0;
  // Start corners 0 and 1 for the next straight shell, left by the join with the segment before it
  // and valid while m_hasHeld is set. They are still in the polyline's plane, so straight() has to
  // put them in before it maps the corners.
  OdGePoint3d m_held[2];
  bool m_hasHeld = false;
  // Room for the five points of a crossed shape and their five extruded copies.
  OdGePoint3d m_corners[10];
};

// Builds a mesh with one row per gathered point and two columns, the point and its extruded copy,
// so the strip between two rows is the wall of one segment.
void PlineDrawer::flushThickMesh(OdInt32 marker) {
  if (m_buffer.empty()) return;
  OdGePoint3dArray points;
  std::vector<OdInt32> markers;
  points.append(m_buffer[0]);
  points.append(m_buffer[0] + m_extrusion);
  OdGePoint3d last = m_buffer[0];
  for (unsigned k = 1; k < m_buffer.size(); ++k) {
    if (m_skipDuplicates && m_buffer[k].isEqualTo(last)) continue;
    last = m_buffer[k];
    points.append(last);
    points.append(last + m_extrusion);
    // The marker follows the place in the buffer and not the number of rows kept, so a dropped
    // repeat still uses up its number: A, A, B with marker 5 gives a single wall marked 6.
    markers.push_back(marker + static_cast<OdInt32>(k) - 1);
  }
  // A single row has no wall.
  if (points.size() > 2) {
    OdGiFaceData faces;
    faces.setSelectionMarkers(markers.data());
    m_s.drawMesh(static_cast<OdInt32>(points.size() / 2), 2, points.getPtr(), nullptr, &faces);
  }
  m_buffer.clear();
  m_skipDuplicates = false;
}

void PlineDrawer::draw(unsigned first, unsigned end) {
  const bool closed = m_pline.isClosed();
  // The first shell of a closed polyline must start on the mitre at which the last one ends, but
  // the last is drawn at the very end. Their join is therefore computed ahead of the loop.
  if (closed && m_pline.segType(first) == OdGiPolyline::kLine && end > first) {
    const unsigned last = end - 1;
    if (m_pline.segType(last) == OdGiPolyline::kArc) {
      OdGeCircArc2d& arc2d = m_s.cachedCircArc2d();
      m_pline.getArcSegAt(last, arc2d);
      const OdGeCircArc2d arcCopy = arc2d;
      m_hasHeld = odGiPlineArcLineJoin(m_s, m_pline, arcCopy, last, first, m_held);
    } else if (m_pline.segType(last) == OdGiPolyline::kLine) {
      OdGePoint3d corners[5];
      m_hasHeld = odGiPlineLineLineJoin(m_s, m_pline, last, first, corners);
      if (m_hasHeld) {
        // Corner 3 is on the same side as the next shell's corner 0, and corner 2 on that of
        // corner 1, hence the crossed order.
        m_held[0] = corners[3];
        m_held[1] = corners[2];
      }
    }
  }
  // Segments past the vertices are empty: a range beyond them (a recording may name any) is walked
  // only as far as the vertices go, though `end` still decides where a closed chain wraps.
  const unsigned last = std::min(end, m_pline.numVerts());
  // Room for every point of the chain, where it may gather them all: a constant width makes every
  // segment a shell, and selection markers send each segment apart.
  const bool allWide = std::fabs(m_pline.getConstantWidth()) > kWidthTol;
  if (last > first && (m_thickMesh || (!m_marked && !allWide))) m_buffer.reserve(last - first + 1);
  // Markers number the segments from one, so segment i has marker i + 1, and the i + 2 set in
  // straight() and arc() belongs to the segment after it.
  m_baseMarker = static_cast<OdInt32>(first) + 1;
  for (unsigned i = first; i < last; ++i) {
    switch (m_pline.segType(i)) {
      case OdGiPolyline::kCoincident: {
        OdGePoint2d p2;
        m_pline.getPointAt(i, p2);
        const OdGePoint3d p = map(p2);
        if (m_thickMesh) {
          // In a thick mesh, point k of the buffer ends the run's k-th segment. A coincident
          // segment therefore adds its repeated point, or two when it opens the run, and
          // flushThickMesh() drops the repeats without losing count.
          append(p);
          if (m_buffer.size() == 1) append(p);
          m_skipDuplicates = true;
        } else if (m_buffer.empty() || !m_buffer.last().isEqualTo(p, OdGeTol(1e-10))) {
          append(p);
        }
        break;
      }
      case OdGiPolyline::kLine:
        if (!straight(i, first, end)) return;
        break;
      case OdGiPolyline::kArc:
        if (!arc(i, end)) return;
        break;
      default:
        break;
    }
  }
  if (m_thickMesh)
    flushThickMesh(m_baseMarker);
  else
    flushPolyline(m_baseMarker);
}

bool PlineDrawer::chord(unsigned i) {
  OdGePoint2d from, to;
  m_pline.getPointAt(i, from);
  // The segment that leaves the last vertex ends at vertex 0.
  m_pline.getPointAt(i + 1 < m_pline.numVerts() ? i + 1 : 0, to);
  noFill();
  if (m_buffer.empty()) append(map(from));
  append(map(to));
  m_hasHeld = false;
  return true;
}

bool PlineDrawer::straight(unsigned i, unsigned first, unsigned end) {
  double s, e;
  segmentWidths(m_pline, i, s, e);
  // The gathered run has to go out before the new marker is assigned, or it would be drawn under
  // this segment's marker.
  if (m_marked && !m_thickMesh) {
    flushPolyline(m_baseMarker);
    if (aborted()) return false;
    assignMarker(static_cast<OdInt32>(i) + 1);
  }
  OdGeLineSeg2d& seg = m_s.cachedLineSeg2d(0);
  m_pline.getLineSegAt(i, seg);
  if (zeroWidth(s, e)) {
    noFill();
    // In a run already begun, the end of the segment before serves as the start.
    if (m_buffer.empty()) append(map(seg.startPoint()));
    append(map(seg.endPoint()));
    m_hasHeld = false;
    return true;
  }
  if (m_thickMesh) {
    flushThickMesh(m_baseMarker);
    m_baseMarker = static_cast<OdInt32>(i) + 2;
    if (aborted()) return false;
    assignMarker(static_cast<OdInt32>(i) + 1);
  } else if (!m_marked) {
    flushPolyline(m_baseMarker);
    m_baseMarker = static_cast<OdInt32>(i) + 2;
    if (aborted()) return false;
  }
  restoreFill();
  // The shape of this segment's end depends on the next one, which for the last segment of a
  // closed chain is the first.
  unsigned k = i + 1;
  bool hasNext = true;
  if (k >= end) {
    if (m_pline.isClosed())
      k = first;
    else
      hasNext = false;
  }
  const OdGiPolyline::SegType next = hasNext ? m_pline.segType(k) : OdGiPolyline::kEmpty;
  const double z = m_pline.elevation();
  bool joined = false;
  if (next == OdGiPolyline::kArc) {
    joined = odGiPlineLineArcJoin(m_s, m_pline, i, k, m_corners);
  } else if (next == OdGiPolyline::kLine) {
    joined = odGiPlineLineLineJoin(m_s, m_pline, i, k, m_corners);
  } else {
    m_pline.getLineSegAt(i, seg);
    odGiPlineSegmentCorners(seg, s, e, z, m_corners);
  }
  if (m_hasHeld) {
    m_corners[0] = m_held[0];
    m_corners[1] = m_held[1];
  }
  // After a line-to-line mitre the next shell starts from these corners. Before an arc nothing is
  // held, because arc() works out the corners for a line after it.
  if (joined && next != OdGiPolyline::kArc) {
    m_held[0] = m_corners[3];
    m_held[1] = m_corners[2];
    m_hasHeld = true;
  } else {
    m_hasHeld = false;
  }
  for (int c = 0; c < 4; ++c) m_corners[c] = m_plane * m_corners[c];
  // Widths of opposite sign swap left and right at one end, so the sides cross. From (0,0) to
  // (10,0) with widths 2 and -2 they meet at (5,0), and the shape becomes two triangles that share
  // this point as index 4. Without a crossing the plain quadrilateral below is drawn.
  if ((s < 0.0 && 0.0 < e) || (s > 0.0 && 0.0 > e)) {
    OdGeLineSeg3d side1(m_corners[1], m_corners[2]), side2(m_corners[0], m_corners[3]);
    OdGePoint3d crossing;
    if (side1.intersectWith(side2, crossing)) {
      m_corners[4] = crossing;
      if (m_hasExtrusion) {
        // Point c + 5 is the extruded copy of point c. The list joins them into four triangles and
        // six side walls: 4 * 4 + 6 * 5 = 46 numbers.
        for (int c = 0; c < 5; ++c) m_corners[5 + c] = m_corners[c] + m_extrusion;
        static const OdInt32 prism[46] = {3, 0, 4, 1, 3, 4, 2, 3, 4, 0, 1, 6, 5, 4, 1, 4,
                                          9, 6, 4, 4, 0, 5, 9, 3, 5, 6, 9, 4, 4, 3, 8, 9,
                                          4, 3, 2, 7, 8, 4, 2, 4, 9, 7, 3, 9, 7, 8};
        m_s.drawShell(10, m_corners, 46, prism);
      } else {
        static const OdInt32 bowTie[8] = {3, 0, 4, 1, 3, 4, 2, 3};
        m_s.drawShell(5, m_corners, 8, bowTie);
      }
      return true;
    }
  }
  if (m_hasExtrusion) {
    for (int c = 0; c < 4; ++c) m_corners[4 + c] = m_corners[c] + m_extrusion;
    static const OdInt32 box[30] = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                                    4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};
    m_s.drawShell(8, m_corners, 30, box);
  } else {
    static const OdInt32 quad[5] = {4, 0, 1, 2, 3};
    m_s.drawShell(4, m_corners, 5, quad);
  }
  return true;
}

// A zero-width arc goes out as a true arc or adds its samples to the gathered run; a wide one goes
// out whole or as quadrilaterals between neighbouring samples. At the end the start corners for a
// following straight segment are left in m_held.
bool PlineDrawer::arc(unsigned i, unsigned end) {
  if (m_marked) {
    if (m_thickMesh) {
      flushThickMesh(m_baseMarker);
      m_baseMarker = static_cast<OdInt32>(i) + 2;
    } else {
      flushPolyline(m_baseMarker);
    }
    if (aborted()) return false;
    assignMarker(static_cast<OdInt32>(i) + 1);
  }
  OdGeCircArc3d& arc3d = m_s.cachedCircArc();
  m_pline.getArcSegAt(i, arc3d);
  // Read before the transform, because the widths are in the same untransformed units.
  const double arcRadius = arc3d.radius();
  OdGeEllipArc3d& ellipse = m_s.cachedEllipArc();
  ellipse.set(arc3d);
  if (m_xform) {
    try {
      ellipse.transformBy(*m_xform);
    } catch (const OdError&) {
      // An arc whose image passes the largest double (a file's vertex near 1e308) has no curve
      // to sample: its chord stands for it, as the straight segments around it are drawn.
      return chord(i);
    }
  }
  const double deviation = m_s.deviationFor(kOdGiMaxDevForCircle, ellipse.center());
  OdGePoint3dArray samples;
  ellipse.appendSamplePoints(ellipse.startAng(), ellipse.endAng(), deviation, samples);
  double s, e;
  segmentWidths(m_pline, i, s, e);
  s = std::max(s, 0.0);
  e = std::max(e, 0.0);
  bool drawn = false;
  if (zeroWidth(s, e)) {
    noFill();
    if (m_keepsArcs) {
      // The run gathered so far comes before the arc in the polyline and so must be drawn first.
      flushPolyline(m_baseMarker);
      if (ellipse.isCircular(OdGeTol(1e-10))) {
        double sweep = ellipse.endAng() - ellipse.startAng();
        // An end angle that has wrapped round gives a negative difference: 5.5 to 0.5 is -5,
        // corrected to about 1.28. Differences within 1e-10 of zero are left alone.
        if (sweep < -1e-10) sweep += 2.0 * M_PI;
        m_s.drawCircularArc(ellipse.center(), ellipse.majorRadius(), ellipse.normal(),
                            ellipse.startPoint() - ellipse.center(), sweep, kOdGiArcSimple,
                            extrusion());
      } else {
        m_s.drawEllipArc(ellipse, nullptr, kOdGiArcSimple, extrusion());
      }
    } else {
      for (const OdGePoint3d& p : samples) append(p);
    }
    drawn = true;
  }
  if (!drawn) {
    if (!m_marked) {
      flushPolyline(m_baseMarker);
      m_baseMarker = static_cast<OdInt32>(i) + 2;
      if (aborted()) return false;
    }
    restoreFill();
    // A width beyond the diameter would turn the inner side inside out.
    s = std::min(s, 2.0 * arcRadius);
    e = std::min(e, 2.0 * arcRadius);
    if (m_keepsArcs && std::fabs(s - e) <= kWidthTol) {
      flushPolyline(m_baseMarker);
      double width = s;
      bool offer = true;
      if (m_xform) {
        OdGePoint3d origin;
        OdGeVector3d x, y, z;
        m_xform->getCoordSystem(origin, x, y, z);
        // A whole arc takes one width, which must be scaled as the arc was. A uniform orthogonal
        // xform has a single scale; one that flattens z still has one in the arc's plane if x and
        // y stay perpendicular and equally long. In other cases the quadrilaterals are used.
        if (m_xform->isUniScaledOrtho(OdGeTol(1e-10))) {
          width *= m_xform->scale();
        } else if (std::fabs(x.dotProduct(y)) <= 1e-10 && z.isZeroLength() &&
                   std::fabs(x.length() - y.length()) <= 1e-10 &&
                   x.crossProduct(y).isParallelTo(ellipse.normal())) {
          width *= x.length();
        } else {
          offer = false;
        }
      }
      if (offer && m_s.wideArcOut(ellipse, width)) drawn = true;
    }
    if (!drawn) {
      // Kept from before the call below, which doubles the array. With n = 3 the quadrilaterals
      // are 0, 1, 4, 5 and 1, 2, 3, 4.
      const unsigned n = samples.size();
      odGiWidenArcPoints(samples, s, e, arcRadius, ellipse.center());
      for (unsigned k = 0; k + 1 < n; ++k) {
        const OdGePoint3d quad[4] = {samples[k], samples[k + 1], samples[2 * n - 2 - k],
                                     samples[2 * n - 1 - k]};
        m_s.drawPolygon(4, quad, normal(), extrusion());
      }
    }
  }
  // The step from a closing arc to the first segment is not handled here, as draw() did it before
  // its loop.
  if (i + 1 < end && m_pline.segType(i + 1) == OdGiPolyline::kLine) {
    OdGeCircArc2d arc2d;
    m_pline.getArcSegAt(i, arc2d);
    m_hasHeld = odGiPlineArcLineJoin(m_s, m_pline, arc2d, i, i + 1, m_held);
  } else {
    m_hasHeld = false;
  }
  // flushThickMesh() counts one point per segment, which the many samples of an arc would upset,
  // so they go out as an extruded polyline with marker -1.
  if (m_thickMesh) {
    flushPolyline(-1);
    if (aborted()) return false;
  }
  return true;
}

}  // namespace

void OdGiGeometrySimplifier::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                       OdUInt32 firstSegment, OdUInt32 numSegments) {
  const unsigned count = polyline.numVerts();
  unsigned end = numSegments;
  // Zero numSegments stands for the whole polyline: four vertices make four segments when it is
  // closed and three when it is open.
  if (end == 0) {
    if (count == 0) return;
    end = count;
    if (!polyline.isClosed()) --end;
  }
  PlineDrawer drawer(*this, polyline, xform);
  // A lone vertex has no segment to walk, so it goes out as a polyline of one point, extruded when
  // there is a thickness.
  if (numSegments == 0 && count == 1) {
    OdGePoint2d p;
    polyline.getPointAt(0, p);
    OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(
        polyline.normal().isZeroLength() ? OdGeVector3d::kZAxis : polyline.normal());
    if (xform) plane = *xform * plane;
    const OdGePoint3d point = plane * OdGePoint3d(p.x, p.y, polyline.elevation());
    OdGeVector3d extrusion = polyline.normal() * polyline.thickness();
    if (xform) extrusion.transformBy(*xform);
    const bool thick = std::fabs(polyline.thickness()) > OdGeContext::gTol.equalPoint();
    drawPolyline(1, &point, nullptr, thick ? &extrusion : nullptr, -1);
    return;
  }
  drawer.draw(firstSegment, end);
}
