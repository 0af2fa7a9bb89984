/*
 * Draws a measured primitive up to twice: first into a private accumulator to get its box, then
 * into the destination that classify() picks from that box. Infinite lines, rays, ready-made
 * extents and boundary info skip the measuring and go to a fixed side. The filter limits, the
 * optional prism and the destinations are shared state that applies to each later primitive until
 * changed. The sorting does not look at m_active, which is only reported to the owner.
 */
#include "gi/clipping/OdGiSpatialFilter.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/clipping/OdGiClipPrism.h"
#include "platform/ge/OdGeBoundBlock3d.h"

// One accumulator serves all primitives, which is why sort() has to reset it each time.
OdGiSpatialFilter::OdGiSpatialFilter() : m_accum(OdGiExtAccum::createInstance()) {}

// Only x and y of the rectangle are used; depth limits come from the two z arguments, each with
// its own switch. The exact prism is separate state and stays as it was.
void OdGiSpatialFilter::setFilter(const OdGeExtents3d& rectangle, bool clipLower, double lowerZ,
                                  bool clipUpper, double upperZ) {
  m_rectangle = rectangle;
  m_clipLower = clipLower;
  m_clipUpper = clipUpper;
  m_lowerZ = lowerZ;
  m_upperZ = upperZ;
  // Equality counts as set, so a rectangle from (0, 0) to (10, 0) still restricts, while one with
  // x from 1 to 0 does not.
  const bool rectangleSet = rectangle.minPoint().x <= rectangle.maxPoint().x &&
                            rectangle.minPoint().y <= rectangle.maxPoint().y;
  m_active = clipLower || clipUpper || rectangleSet;
}

OdGiSpatialFilter::Side OdGiSpatialFilter::classify(const OdGeExtents3d& box) const {
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  // Written as a negated "all in order" test so that a NaN coordinate, which fails every
  // comparison, is caught along with an inverted box.
  if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return kOutside;
  // These starting values mean "no restriction" and stay in force when the rectangle is not set.
  bool insideX = true, insideY = true, disjointX = false, disjointY = false;
  const OdGePoint3d& rlo = m_rectangle.minPoint();
  const OdGePoint3d& rhi = m_rectangle.maxPoint();
  if (rlo.x <= rhi.x && rlo.y <= rhi.y) {
    insideX = lo.x >= rlo.x && hi.x <= rhi.x;
    insideY = lo.y >= rlo.y && hi.y <= rhi.y;
    disjointX = rhi.x < lo.x || rlo.x > hi.x;
    disjointY = rhi.y < lo.y || rlo.y > hi.y;
  }
  // A bound that is off passes its half of the test. With only the lower bound on, at 0, a box
  // with z 1..900 is inside, -1..1 is crossing, and -3..-1 is outside because 0 > -1.
  const bool insideZ = (!m_clipLower || lo.z >= m_lowerZ) && (!m_clipUpper || hi.z <= m_upperZ);
  const bool disjointZ = (m_clipUpper && m_upperZ < lo.z) || (m_clipLower && m_lowerZ > hi.z);
  // A box within the rectangle that the prism does not contain is reported as crossing, not
  // outside: failing to be contained does not prove that the two are apart.
  if (insideX && insideY && insideZ)
    return !m_exact || m_exact->containsBoxXY(box) ? kInside : kIntersecting;
  // Being apart on a single axis is enough to rule out any overlap.
  if (disjointX || disjointY || disjointZ) return kOutside;
  return kIntersecting;
}

// The callable may run twice, so it must issue the same primitive each time. It is used only
// during this call, which lets the callers capture their arguments by reference.
template <class Draw>
void OdGiSpatialFilter::sort(const Draw& draw) {
  // Without the reset, a primitive at x 50..51 drawn after one at x 0..1 would measure as 0..51.
  m_accum->resetExtents();
  draw(m_accum->geometry());
  OdGeExtents3d box;
  // A primitive that yields no extents gets the invalid box, which classify() puts outside.
  if (!m_accum->getExtents(box)) box = OdGeExtents3d::kInvalid;
  OdGiConveyorGeometry* target = m_destinations[classify(box)];
  // The shared empty geometry is recognised by its address, which saves a second drawing that
  // would have no effect.
  if (target != &OdGiEmptyGeometry::kind()) draw(*target);
}

// Gives null when the side still points at the empty geometry, so callers need just one test.
void OdGiSpatialFilter::toSide(Side side, OdGiConveyorGeometry*& target) const {
  target = m_destinations[side];
  if (target == &OdGiEmptyGeometry::kind()) target = nullptr;
}

void OdGiSpatialFilter::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                  OdUInt32 first, OdUInt32 count) {
  sort([&](OdGiConveyorGeometry& g) { g.plineProc(polyline, xform, first, count); });
}
void OdGiSpatialFilter::drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                                     const OdGeVector3d* extrusion, OdInt32 marker) {
  sort([&](OdGiConveyorGeometry& g) { g.drawPolyline(n, pts, normal, extrusion, marker); });
}
void OdGiSpatialFilter::drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                                    const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawPolygon(n, pts, normal, extrusion); });
}
// An unbounded line has no finite box to compare, so it is not measured.
void OdGiSpatialFilter::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdGiConveyorGeometry* target;
  toSide(kIntersecting, target);
  if (target) target->drawXline2pt(a, b);
}
// A ray that points away from the volume goes to the crossing side too; its direction is not
// examined here.
void OdGiSpatialFilter::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdGiConveyorGeometry* target;
  toSide(kIntersecting, target);
  if (target) target->drawRay2pt(a, b);
}
void OdGiSpatialFilter::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                                 const OdGiEdgeData* e, const OdGiFaceData* f,
                                 const OdGiVertexData* v) {
  sort([&](OdGiConveyorGeometry& g) { g.drawMesh(rows, cols, pts, e, f, v); });
}
// A shell is sorted whole. With the rectangle 0..10, faces at x 2..4 and x 20..22 give one box
// 2..22, so the shell is crossing although no face meets the edge.
void OdGiSpatialFilter::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                  const OdInt32* faces, const OdGiEdgeData* e,
                                  const OdGiFaceData* f, const OdGiVertexData* v) {
  sort([&](OdGiConveyorGeometry& g) { g.drawShell(n, pts, fs, faces, e, f, v); });
}
void OdGiSpatialFilter::drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                      const OdGePoint3d& c, const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawCircle3pt(a, b, c, extrusion); });
}
// The box test leans towards crossing. A circle of radius 1 around (10.9, 10.9) has a box starting
// at 9.9 and so overlaps the rectangle 0..10, yet the circle itself misses the corner.
void OdGiSpatialFilter::drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                   const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawCircle(c, r, n, extrusion); });
}
// The arc type matters to both passes: a sector reaches to its centre, so its box can be larger
// than that of the bare arc.
void OdGiSpatialFilter::drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                           const OdGePoint3d& c, OdGiArcType type,
                                           const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawCircularArc3pt(a, b, c, type, extrusion); });
}
void OdGiSpatialFilter::drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                        const OdGeVector3d& s, double sweep, OdGiArcType type,
                                        const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawCircularArc(c, r, n, s, sweep, type, extrusion); });
}
void OdGiSpatialFilter::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                     OdGiArcType type, const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawEllipArc(arc, ends, type, extrusion); });
}
void OdGiSpatialFilter::drawNurbs(const OdGeNurbCurve3d& curve) {
  sort([&](OdGiConveyorGeometry& g) { g.drawNurbs(curve); });
}
void OdGiSpatialFilter::drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                                 const OdChar* msg, OdInt32 len, bool raw,
                                 const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawText(p, u, v, msg, len, raw, style, extrusion); });
}
void OdGiSpatialFilter::drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u,
                                            const OdGeVector3d& v, const OdChar* msg, OdInt32 len,
                                            bool raw, const OdGiTextStyle* style,
                                            const OdGeVector3d* extrusion, const void* passed) {
  sort([&](OdGiConveyorGeometry& g) {
    g.drawTextWithExtents(p, u, v, msg, len, raw, style, extrusion, passed);
  });
}
void OdGiSpatialFilter::drawShape(const OdGePoint3d& p, const OdGeVector3d& u,
                                  const OdGeVector3d& v, int shape, const OdGiTextStyle* style,
                                  const OdGeVector3d* extrusion) {
  sort([&](OdGiConveyorGeometry& g) { g.drawShape(p, u, v, shape, style, extrusion); });
}
void OdGiSpatialFilter::drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdGiRasterImage* img,
                                        const OdGePoint2d* bnd, OdUInt32 nb, bool tr, double br,
                                        double co, double fa) {
  sort([&](OdGiConveyorGeometry& g) { g.drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa); });
}
void OdGiSpatialFilter::drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u,
                                     const OdGeVector3d& v, const OdGiMetafile* mf, bool dc,
                                     bool clip) {
  sort([&](OdGiConveyorGeometry& g) { g.drawMetafile(o, u, v, mf, dc, clip); });
}
void OdGiSpatialFilter::drawXline(const OdGePoint3d& p, const OdGeVector3d& d) {
  OdGiConveyorGeometry* target;
  toSide(kIntersecting, target);
  if (target) target->drawXline(p, d);
}
void OdGiSpatialFilter::drawRay(const OdGePoint3d& p, const OdGeVector3d& d) {
  OdGiConveyorGeometry* target;
  toSide(kIntersecting, target);
  if (target) target->drawRay(p, d);
}
// Ready-made extents are not compared with the volume. They go to the inside destination alone and
// are dropped if that one is empty.
void OdGiSpatialFilter::passExtents(const OdGePoint3d* extents, bool valid) {
  OdGiConveyorGeometry* target;
  toSide(kInside, target);
  if (target) target->passExtents(extents, valid);
}
void OdGiSpatialFilter::drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                        const OdInt32* faces, const void* passed,
                                        const OdGiFaceData* f) {
  sort([&](OdGiConveyorGeometry& g) { g.drawTtfPolygons(n, pts, fs, faces, passed, f); });
}
// The target may change `box` and `flags` through the references; with no crossing destination
// both keep the caller's values.
void OdGiSpatialFilter::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  OdGiConveyorGeometry* target;
  toSide(kIntersecting, target);
  if (target) target->passBoundaryInfo(box, flags);
}
// The points are not sorted one by one: points at x -5 and x 15 make a box that crosses the
// rectangle 0..10, though neither lies in it.
void OdGiSpatialFilter::drawPolypoint(OdInt32 n, const OdGePoint3d* pts,
                                      const OdCmEntityColor* colors, const OdUInt32* transp,
                                      const OdGeVector3d* normals, const OdGeVector3d* exts,
                                      const OdInt32* markers, OdInt32 size) {
  sort([&](OdGiConveyorGeometry& g) {
    g.drawPolypoint(n, pts, colors, transp, normals, exts, markers, size);
  });
}
void OdGiSpatialFilter::drawRowOfDots(OdInt32 n, const OdGePoint3d& start,
                                      const OdGeVector3d& step) {
  sort([&](OdGiConveyorGeometry& g) { g.drawRowOfDots(n, start, step); });
}
// All edges are measured together and go to one destination, so the loops of a boundary are not
// split up.
void OdGiSpatialFilter::edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) {
  sort([&](OdGiConveyorGeometry& g) { g.edgeProc(edges, xform); });
}
