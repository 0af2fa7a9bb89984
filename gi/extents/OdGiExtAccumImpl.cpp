/*
 * Widens one box, m_box, by the primitives drawn into it. Point lists go through addPoints and
 * curves through the extents helpers into a box of their own, which unite sweeps by the extrusion
 * and merges; primitives without a common extrusion add single points directly. Lightweight
 * polylines take a loop: m_plines breaks them up and draws the pieces back into the same object.
 * The box keeps growing across calls, so a node that is used again needs resetExtents in between.
 */
#include <cmath>
#include "gi/OdGiContext.h"
#include "gi/OdGiFinite.h"
#include "gi/extents/OdGiCurveExtents.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/extents/OdGiMeshShownPoints.h"
#include "gi/extents/OdGiTextExtents.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Breaks a lightweight polyline up exactly as a device's simplifier does (mitred joins, caps,
// bow ties, wide arcs) and hands the pieces to the accumulator, which measures them exactly.
// Without a conveyor context it changes no traits; zero-width arcs stay whole.
class PlineMeasurer : public OdGiGeometrySimplifier {
 public:
  explicit PlineMeasurer(OdGiConveyorGeometry& accum) : m_accum(accum) {}
  // The accumulator boxes an arc from its own geometry, while chords could fall short of the
  // curve: a half circle of radius 1 cut into three equal chords reaches only 0.866 high.
  bool keepsArcs(OdUInt32) const override { return true; }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* ext, OdInt32 marker) override {
    m_accum.drawPolyline(n, pts, normal, ext, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* ext) override {
    m_accum.drawPolygon(n, pts, normal, ext);
  }
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override {
    m_accum.drawMesh(rows, cols, pts, e, f, v);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    m_accum.drawShell(n, pts, fs, faces, e, f, v);
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* ext) override {
    m_accum.drawCircle(c, r, n, ext);
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType type, const OdGeVector3d* ext) override {
    m_accum.drawCircularArc(c, r, n, s, sweep, type, ext);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d* ext) override {
    m_accum.drawEllipArc(arc, ends, type, ext);
  }

 private:
  OdGiConveyorGeometry& m_accum;
};

class OdGiExtAccumImpl : public OdGiConveyorNodeImpl<OdGiExtAccumImpl, OdGiExtAccum>,
                         public OdGiConveyorGeometry {
 public:
  void attachConveyorContext(OdGiConveyorContext* context) override {
    // Only the node gets the context, which drawText reads back through conveyorContext();
    // m_plines is left without one.
    OdGiConveyorNodeImpl::attachConveyorContext(context);
  }
  OdGiConveyorGeometry& geometry() override { return *this; }
  bool getExtents(OdGeExtents3d& extents) const override {
    if (!m_box.isValidExtents()) return false;
    extents = m_box;
    return true;
  }
  // Replaces the box unchecked, so an invalid one leaves getExtents answering false, as after a
  // reset; addExtents ignores an invalid box and keeps what is there.
  void setExtents(const OdGeExtents3d& extents) override { m_box = extents; }
  void addExtents(const OdGeExtents3d& extents) override {
    if (extents.isValidExtents()) m_box.addExt(extents);
  }
  void resetExtents() override { m_box = OdGeExtents3d(); }

  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 first,
                 OdUInt32 count) override {
    m_plines.plineProc(polyline, xform, first, count);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*, const OdGeVector3d* ext,
                    OdInt32) override {
    addPoints(n, pts, ext);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*,
                   const OdGeVector3d* ext) override {
    addPoints(n, pts, ext);
  }
  // The two points give the line's place and direction, not its ends; counting them would tie the
  // box to where the line was defined.
  void drawXline2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData*) override {
    if (rows <= 0 || cols <= 0 || !pts) return;
    OdGeExtents3d box;
    odGiForEachShownMeshPoint(rows, cols, pts, e, f, [&](const OdGePoint3d& point) {
      if (odGiIsFinite(point)) box.addPoint(point);
    });
    unite(box, nullptr);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
    if (n <= 0 || !pts) return;
    OdGeExtents3d box;
    box.addPoint(pts[0]);
    // The list is made of runs, a count followed by that many indices; a negative count marks a
    // hole, which lies within its face and adds nothing. With 4 0 1 2 3 -3 4 5 6, the first run
    // adds vertices 0 to 3, then -3 is read and the three indices after it are stepped over.
    for (OdInt32 at = 0; faces && at < fs;) {
      const OdInt32 count = faces[at++];
      const OdInt32 size = count > 0 ? count : -count;
      // The position advances even where a vertex is skipped, so the next count is read from the
      // right place; a run cut short by the list's end stops at fs.
      for (OdInt32 i = 0; i < size && at < fs; ++i, ++at)
        if (count > 0 && faces[at] >= 0 && faces[at] < n) box.addPoint(pts[faces[at]]);
    }
    unite(box, nullptr);
  }
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d* ext) override {
    unite(odGiThreePointArcExtents(a, b, c, true, kOdGiArcSimple), ext);
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* ext) override {
    unite(odGiCircleExtents(c, r, n), ext);
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType type, const OdGeVector3d* ext) override {
    unite(odGiThreePointArcExtents(a, b, c, false, type), ext);
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType type, const OdGeVector3d* ext) override {
    unite(odGiCircularArcExtents(c, r, n, s, sweep, type), ext);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d* ext) override {
    OdGeExtents3d box = odGiEllipArcExtents(arc);
    if (ends) {
      box.addPoint(ends[0]);
      box.addPoint(ends[1]);
    }
    // A sector is closed through the centre, which may lie outside the curve's box: an arc of
    // radius 2 about the origin from 30 to 60 degrees spans 1 to 1.73 on both axes, and the centre
    // takes that down to 0.
    if (type == kOdGiArcSector) box.addPoint(arc.center());
    unite(box, ext);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    OdGeInterval range;
    curve.getInterval(range);
    OdGePoint3dArray samples;
    // The distance between the curve's ends scales the sampling tolerance: ends 50 apart give
    // 0.005. Where the ends meet the distance is 0 and the 1e-9 floor takes over.
    const double size =
        curve.evalPoint(range.lowerBound()).distanceTo(curve.evalPoint(range.upperBound()));
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), std::max(size * 1e-4, 1e-9),
                          samples);
    addPoints(OdInt32(samples.size()), samples.getPtr(), nullptr);
  }
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* ext) override {
    if (!msg || !style) return;
    OdGePoint3d lo, hi;
    odComputeTextExtents(conveyorContext(), *style, msg, len, raw ? 4 : 0, lo, hi);
    // Equal corners mean that nothing was measured; going on would pull a bare point into the box.
    if (lo.isEqualTo(hi)) return;
    OdGeExtents3d box(lo, hi);
    if (ext) box.sweepByVector(*ext);
    OdGeMatrix3d frame;
    // Carries the box from the text's frame to p along u and v. With p (10,5,0), u (0,1,0) and v
    // (-1,0,0), a text box from (0,0) to (4,1) comes out as x 9 to 10 and y 5 to 9.
    frame.setCoordSystem(p, u, v, OdGeVector3d(0, 0, 0));
    box.transformBy(frame);
    unite(box, nullptr);
  }
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                           const OdGeVector3d* ext, const void* passed) override {
    // A box measured upstream (minimum, maximum) is not measured again.
    const OdGePoint3d* given = static_cast<const OdGePoint3d*>(passed);
    if (!given || !OdGeExtents3d(given[0], given[1]).isValidExtents()) {
      drawText(p, u, v, msg, len, raw, style, ext);
      return;
    }
    // A valid box without size is an answer, not a missing measurement, so it is neither measured
    // again nor counted.
    if (given[0].isEqualTo(given[1])) return;
    OdGeExtents3d box(given[0], given[1]);
    OdGeMatrix3d frame;
    frame.setCoordSystem(p, u, v, OdGeVector3d(0, 0, 0));
    box.transformBy(frame);
    unite(box, ext);
  }
  void drawShape(const OdGePoint3d& p, const OdGeVector3d&, const OdGeVector3d&, int,
                 const OdGiTextStyle*, const OdGeVector3d* ext) override {
    addPoints(1, &p, ext);  // shape boxes come with the font services
  }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* bnd, OdUInt32 nb, bool,
                       double, double, double) override {
    if (!image) return;  // nothing is drawn without an image either
    OdGePoint3dArray corners;
    odGiRasterBoundaryPoints(o, u, v, *image, bnd, nb, corners);
    addPoints(OdInt32(corners.size()), corners.getPtr(), nullptr);
  }
  void drawMetafile(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                    const OdGiMetafile*, bool, bool) override {}
  void drawXline(const OdGePoint3d&, const OdGeVector3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGeVector3d&) override {}
  void passExtents(const OdGePoint3d* extents, bool) override {
    if (!extents) return;
    m_box.addPoint(extents[0]);
    m_box.addPoint(extents[1]);
  }
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                       const void*, const OdGiFaceData* f) override {
    drawShell(n, pts, fs, faces, nullptr, f, nullptr);
  }
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor*, const OdUInt32*,
                     const OdGeVector3d*, const OdGeVector3d* exts, const OdInt32*,
                     OdInt32) override {
    if (n <= 0 || !pts) return;
    // Each point has its own extrusion, which is why this does not go through addPoints, where one
    // vector sweeps the whole set.
    for (OdInt32 i = 0; i < n; ++i) {
      addPoint(pts[i]);
      if (exts) addPoint(pts[i] + exts[i]);
    }
  }
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override {
    if (n <= 0) return;
    addPoint(start);
    // The dots lie on a straight line, so the first and last bound the row: 5 dots from x 1 with a
    // step of 2 end at 1 + 2 * 4 = 9, and a single dot ends where it starts.
    addPoint(start + step * double(n - 1));
  }
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override {
    OdGePoint3dArray samples;
    odGiEdgeSamples(edges, xform, samples);
    for (const OdGePoint3d& point : samples) addPoint(point);
  }

 private:
  void addPoint(const OdGePoint3d& p) {
    if (odGiIsFinite(p)) m_box.addPoint(p);
  }
  void addPoints(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* ext) {
    if (n <= 0 || !pts) return;
    // A box of its own, because the sweep in unite must stretch this primitive alone; sweeping
    // m_box would stretch what was measured before it.
    OdGeExtents3d box;
    for (OdInt32 i = 0; i < n; ++i)
      if (odGiIsFinite(pts[i])) box.addPoint(pts[i]);
    unite(box, ext);
  }
  // Non-finite coordinates never widen the box: one bad point must not make it infinite.
  void unite(OdGeExtents3d box, const OdGeVector3d* ext) {
    if (!box.isValidExtents()) return;
    if (ext) box.sweepByVector(*ext);
    // Tested after the sweep, since a bad vector or an overflowing sum can spoil a box whose
    // points were finite. The primitive is then dropped whole.
    if (!odGiIsFinite(box.minPoint()) || !odGiIsFinite(box.maxPoint())) return;
    m_box.addExt(box);
  }

  OdGeExtents3d m_box;
  PlineMeasurer m_plines{*this};
};

}  // namespace

// The implementation sits in an anonymous namespace and cannot be named elsewhere, so this
// registration is what lets createInstance make one from the abstract class's descriptor.
ODRX_CONS_DEFINE_MEMBERS(OdGiExtAccum, OdGiConveyorNode, OdGiExtAccumImpl)

OdGiExtAccumPtr OdGiExtAccum::createInstance() {
  OdRxObjectPtr made = OdRxMembers::create(desc());
  OdGiExtAccumPtr node = OdGiExtAccum::cast(made.get());
  if (node.isNull()) throw OdError_NotThatKindOfClass();
  return node;
}
