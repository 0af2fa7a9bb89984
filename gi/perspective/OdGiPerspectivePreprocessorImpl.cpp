/*
 * Sorts incoming primitives into those handed straight to the destination and those sent through
 * the geometry simplifier, whose polylines and polygons come back through polylineOut and
 * polygonFaceOut. Both routes for lines and polygons meet in clippedPolyline and clippedPolygon,
 * which cut at the two optional planes before drawing. The planes are held in eye coordinates
 * while the points are in model coordinates, so the tests use the viewport matrix of the attached
 * conveyor context. Raster images take a separate path: they are wrapped in a tag that carries a
 * context shared by the whole node, which later code finds again through queryX.
 */
#include <cmath>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class OdGiPerspectivePreprocessorImpl
    : public OdGiConveyorNodeImpl<OdGiPerspectivePreprocessorImpl, OdGiPerspectivePreprocessor>,
      public OdGiGeometrySimplifier {
 public:
  void assignDeviation(const OdGiDeviation* deviation) override {
    OdGiGeometrySimplifier::setDeviationSource(deviation);
  }
  void assignFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  // The template keeps no context of its own: the simplifier is the one that reads it.
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiGeometrySimplifier::attachConveyorContext(context);
  }
  void setEnabled(bool on) override {
    // The flag has to change first, because entryGeometry reads it to choose between this node and
    // the destination.
    m_enabled = on;
    pointSourcesTo(entryGeometry());
  }
  bool isEnabled() const override { return m_enabled; }
  void setFrontClip(bool on, double eyeZ) override {
    // A plane at a height that is not finite counts as switched off. With NaN, every point would
    // fail the test in kept and the whole drawing would vanish.
    m_planes[0] = {on && std::isfinite(eyeZ), eyeZ, 1.0};
  }
  void setBackClip(bool on, double eyeZ) override {
    // The sign of -1 turns the comparison round, so that the same code cuts what is farther away
    // instead of what is nearer.
    m_planes[1] = {on && std::isfinite(eyeZ), eyeZ, -1.0};
  }

  // ---- passed on, reduced or tessellated ----
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 first,
                 OdUInt32 count) override {
    // Constant width and widths of single segments are asked for separately, and arcs only within
    // the range to be drawn. One of these is enough to send the polyline to the simplifier, since
    // a projection would not keep it.
    const bool plain = std::fabs(polyline.thickness()) <= OdGeDefaultTol &&
                       std::fabs(polyline.getConstantWidth()) <= OdGeDefaultTol && !polyline.hasWidth() &&
                       !odGiPolylineHasArcSegment(polyline, first, count);
    // A plain polyline that crosses a clipping plane is cut in the simplifier's segments.
    if (plain && (!clipping() || (!xform && inFront(polyline))))
      destination().plineProc(polyline, xform, first, count);
    else
      OdGiGeometrySimplifier::plineProc(polyline, xform, first, count);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    // The simplifier's version is called by its qualified name; a plain call would enter this
    // override again without end. Its pieces are clipped when they come back through the output
    // methods.
    if (extrusion)
      OdGiGeometrySimplifier::drawPolyline(n, points, normal, extrusion, marker);
    else
      clippedPolyline(n, points, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override {
    if (extrusion)
      OdGiGeometrySimplifier::drawPolygon(n, points, normal, extrusion);
    else
      clippedPolygon(n, points);
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* points, const OdCmEntityColor* colors,
                     const OdUInt32* transparency, const OdGeVector3d* normals,
                     const OdGeVector3d* extrusions, const OdInt32* markers,
                     OdInt32 pointSize) override {
    // Points with extrusions are left to the simplifier. The others keep their colors,
    // transparency and markers, and lose only their normals.
    if (extrusions)
      OdGiGeometrySimplifier::drawPolypoint(n, points, colors, transparency, normals, extrusions,
                                            markers, pointSize);
    else
      destination().drawPolypoint(n, points, colors, transparency, nullptr, nullptr, markers,
                                  pointSize);
  }
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawXline2pt(a, b);
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawRay2pt(a, b);
  }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawXline(p, d);
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawRay(p, d);
  }
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override {
    // The product is taken in 64 bits: 50000 rows by 50000 columns are 2500000000 points, more
    // than a 32-bit signed count can hold. A grid without rows or columns is passed on unchanged.
    if (rows > 0 && columns > 0 && !inFront(OdInt64(rows) * columns, points))
      OdGiGeometrySimplifier::drawMesh(rows, columns, points, e, f, v);
    else
      destination().drawMesh(rows, columns, points, e, f, v);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* points, OdInt32 size, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    // One vertex past a plane sends the complete shell through the simplifier; otherwise it stays
    // one shell, with its edge, face and vertex data.
    if (!inFront(n, points))
      OdGiGeometrySimplifier::drawShell(n, points, size, faces, e, f, v);
    else
      destination().drawShell(n, points, size, faces, e, f, v);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override { destination().drawNurbs(curve); }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    destination().passExtents(extents, valid);
  }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* points, OdInt32 size, const OdInt32* faces,
                       const void* passedOn, const OdGiFaceData* f) override {
    destination().drawTtfPolygons(n, points, size, faces, passedOn, f);
  }
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* boundary, OdUInt32 count,
                       bool transparency, double brightness, double contrast,
                       double fade) override {
    // Made at the first image and then reused, so that the images tagged by this node share one
    // context and its thread count.
    if (m_context.isNull()) m_context = new OdGiPerspectivePreprocessorContext();
    auto* tagged = new OdRxObjectImpl<OdGiPerspectivePreprocessorImage>();
    // Takes over the reference the new object was created with, so the tag is freed at the end of
    // this call unless the destination has taken a reference of its own.
    OdSmartPtr<OdGiPerspectivePreprocessorImage> held(tagged, kOdRxObjAttach);
    tagged->setWrappedImage(image);
    tagged->setContext(m_context.get());
    destination().drawRasterImage(origin, u, v, tagged, boundary, count, transparency, brightness,
                                  contrast, fade);
  }

  // ---- the simplifier's outputs ----
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    // The simplifier's output carries no marker, so -1 is passed in its place.
    clippedPolyline(count, points, -1);
  }
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override {
    clippedPolygon(count, points);
  }

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    if (m_enabled) return static_cast<OdGiGeometrySimplifier&>(*this);
    return destination();
  }

 private:
  // A plane across the eye's z axis: what lies past it (sign +1: nearer the eye than z, the
  // front; -1: farther, the back) is cut off.
  struct Plane {
    // With sign 1 and z = -1, a point at eye z = -0.5 gives 0.5 and is cut off, while one at -5
    // gives -4 and is kept. With sign -1 and z = -10, a point at -12 gives 2 and is cut off.
    bool on = false;
    double z = 0.0;
    double sign = 1.0;
  };
  bool clipping() const { return m_planes[0].on || m_planes[1].on; }

  // How far a model point lies past a plane (positive: cut off). The current model transform
  // is the viewport's, asked once for each primitive.
  OdGeMatrix3d modelToEye() const {
    // Without a context the identity matrix is used, so the points are taken to be in eye
    // coordinates already.
    OdGiConveyorContext* context = OdGiGeometrySimplifier::conveyorContext();
    return context ? context->giViewport().modelToEyeMatrix() : OdGeMatrix3d();
  }
  static double past(const OdGeMatrix3d& toEye, const OdGePoint3d& p, const Plane& plane) {
    // Only the eye's z is needed, so just the third row of the matrix is applied.
    const double z = toEye(2, 0) * p.x + toEye(2, 1) * p.y + toEye(2, 2) * p.z + toEye(2, 3);
    return plane.sign * (z - plane.z);
  }
  bool kept(const OdGeMatrix3d& toEye, const OdGePoint3d& p) const {
    // A point exactly on a plane is kept. The test is written as a negation so that a NaN distance
    // counts as cut off; a plain "greater than 0" would let it through.
    for (const Plane& plane : m_planes)
      if (plane.on && !(past(toEye, p, plane) <= 0.0)) return false;
    return true;
  }
  bool inFront(OdInt64 n, const OdGePoint3d* points) const {
    // An empty or null list counts as in front, so it reaches the destination unchanged. When the
    // answer is false, the callers can therefore rely on n > 0 and a pointer that is not null.
    if (!clipping() || n <= 0 || !points) return true;
    const OdGeMatrix3d toEye = modelToEye();
    // Testing the vertices is enough: each plane keeps a half space, and a straight edge or flat
    // face between kept points cannot leave it.
    for (OdInt64 i = 0; i < n; ++i)
      if (!kept(toEye, points[i])) return false;
    return true;
  }
  bool inFront(const OdGiPolyline& polyline) const {
    const unsigned count = polyline.numVerts();
    if (count == 0) return true;
    const OdGeMatrix3d toEye = modelToEye();
    OdGeLineSeg3d segment;
    // Covers the whole polyline, not only the range to be drawn. The closing segment of a closed
    // one needs no test, since it joins two vertices tested here.
    for (unsigned i = 0; i + 1 < count; ++i) {
      polyline.getLineSegAt(i, segment);
      if (!kept(toEye, segment.startPoint()) || !kept(toEye, segment.endPoint())) return false;
    }
    // A single vertex has no segment to test, so the answer is false and the simplifier gets the
    // polyline.
    return count > 1;
  }

  // Each run of points on the kept side of `plane` goes to `emit`, ended where it meets it.
  template <class Emit>
  static void cutRuns(const OdGeMatrix3d& toEye, OdInt32 n, const OdGePoint3d* points,
                      const Plane& plane, Emit&& emit) {
    // A plane that is off hands the points through without a copy, which lets clippedPolyline nest
    // two cuts whichever planes are on.
    if (!plane.on) {
      emit(n, points);
      return;
    }
    std::vector<OdGePoint3d> run;
    const auto flush = [&] {
      // A run of a single point is no line and is dropped.
      if (run.size() >= 2) emit(OdInt32(run.size()), run.data());
      run.clear();
    };
    double before = 0.0;
    for (OdInt32 i = 0; i < n; ++i) {
      const double d = past(toEye, points[i], plane);
      // The line crosses the plane when just one of the two ends is kept. Both distances must be
      // finite, or the division below would yield no usable point.
      if (i > 0 && (before <= 0.0) != (d <= 0.0) && std::isfinite(before) && std::isfinite(d)) {
        // The distances have opposite signs, so t falls between the two points. From -1 to 3 it is
        // -1 / (-1 - 3) = 0.25, a quarter of the way along.
        const double t = before / (before - d);
        run.push_back(points[i - 1] + (points[i] - points[i - 1]) * t);
        // On the way out the crossing ends the run; on the way in it starts one, and the kept
        // point follows it below.
        if (d > 0.0) flush();
      }
      if (d <= 0.0) run.push_back(points[i]);
      before = d;
    }
    // Sends the last run, which ended on the kept side and so met no crossing to flush it.
    flush();
  }
  void clippedPolyline(OdInt32 n, const OdGePoint3d* points, OdInt32 marker) {
    if (inFront(n, points)) {
      destination().drawPolyline(n, points, nullptr, nullptr, marker);
      return;
    }
    const OdGeMatrix3d toEye = modelToEye();
    // Each run left by the front plane is cut again by the back plane, so one polyline can become
    // several. Every piece carries the marker of the whole.
    cutRuns(toEye, n, points, m_planes[0], [&](OdInt32 count, const OdGePoint3d* run) {
      cutRuns(toEye, count, run, m_planes[1], [&](OdInt32 pieceCount, const OdGePoint3d* piece) {
        destination().drawPolyline(pieceCount, piece, nullptr, nullptr, marker);
      });
    });
  }
  // The polygon's part on the kept side of `plane`, its cut edges joined along it.
  static std::vector<OdGePoint3d> cutPolygon(const OdGeMatrix3d& toEye,
                                             const std::vector<OdGePoint3d>& points,
                                             const Plane& plane) {
    if (!plane.on) return points;
    std::vector<OdGePoint3d> kept;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const OdGePoint3d& a = points[i];
      // The modulo closes the loop from the last vertex to the first. With no points left, as
      // after a first plane that cut everything, the loop does not run.
      const OdGePoint3d& b = points[(i + 1) % n];
      const double da = past(toEye, a, plane), db = past(toEye, b, plane);
      if (da <= 0.0) kept.push_back(a);
      // The crossing is added after a and before the next vertex, which keeps the outline in
      // order. For distances -1 and 1 the factor is -1 / -2 = 0.5, the middle of the edge.
      if ((da <= 0.0) != (db <= 0.0) && std::isfinite(da) && std::isfinite(db))
        kept.push_back(a + (b - a) * (da / (da - db)));
    }
    return kept;
  }
  void clippedPolygon(OdInt32 n, const OdGePoint3d* points) {
    if (inFront(n, points)) {
      destination().drawPolygon(n, points, nullptr, nullptr);
      return;
    }
    const OdGeMatrix3d toEye = modelToEye();
    std::vector<OdGePoint3d> kept(points, points + n);
    // The second cut works on what the first has left, so the result lies between both planes.
    for (const Plane& plane : m_planes) kept = cutPolygon(toEye, kept, plane);
    // Fewer than three points enclose no area, and nothing is drawn.
    if (kept.size() >= 3)
      destination().drawPolygon(OdInt32(kept.size()), kept.data(), nullptr, nullptr);
  }

  bool m_enabled = true;
  Plane m_planes[2];
  OdGiPerspectivePreprocessorContextPtr m_context;
};

}  // namespace

// The concrete class is local to this file, so this is where the abstract node is tied to it.
ODRX_CONS_DEFINE_MEMBERS(OdGiPerspectivePreprocessor, OdGiConveyorNode,
                         OdGiPerspectivePreprocessorImpl)

void OdGiPerspectivePreprocessorContext::ensureThreadPool() {
  // The drawing code registers no thread pool: one thread re-samples.
  if (m_threadCount == 0) m_threadCount = 1;
}

OdRxObject* OdGiPerspectivePreprocessorImage::queryX(const OdRxClass* cls) const {
  // The lookup runs before the context is handed out, so the caller does not read the thread count
  // of 0 that means "not yet looked up".
  if (cls && cls == OdGiPerspectivePreprocessor::desc() && !m_context.isNull()) {
    m_context->ensureThreadPool();
    return m_context.get();
  }
  return OdGiRasterImageWrapper::queryX(cls);
}

OdRxObjectPtr OdGiPerspectivePreprocessorImage::clone() const {
  auto* copy = new OdRxObjectImpl<OdGiPerspectivePreprocessorImage>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  // The picture is cloned but the context is shared, so the copy answers queryX with the same
  // context as the original.
  copy->setWrappedImage(cloneOfWrapped().get());
  copy->setContext(m_context.get());
  return held;
}

bool odGiPolylineHasArcSegment(const OdGiPolyline& polyline, OdUInt32 first, OdUInt32 count) {
  const OdUInt32 vertices = polyline.numVerts();
  // An open polyline of 4 vertices has 3 segments, a closed one 4. The inner test keeps an empty
  // open polyline from wrapping 0 - 1 round to a huge unsigned count.
  if (count == 0) count = polyline.isClosed() ? vertices : (vertices ? vertices - 1 : 0);
  // The second bound is needed when first is not 0: with first = 2 and count = 4 on 4 vertices,
  // the loop stops at 4 and not at 6.
  for (OdUInt32 i = first; i < first + count && i < vertices; ++i)
    if (polyline.segType(i) == OdGiPolyline::kArc) return true;
  return false;
}

OdGiPerspectivePreprocessorContext* odGiPerspectiveContextOf(const OdGiRasterImage* image) {
  // The cast below is unchecked. It relies on an image answering this class with a context or with
  // null, so no image class may answer it with anything else.
  if (!image || !OdGiPerspectivePreprocessor::desc()) return nullptr;
  // The context is not an image: it is found only through the tag's own query.
  return static_cast<OdGiPerspectivePreprocessorContext*>(
      image->queryX(OdGiPerspectivePreprocessor::desc()));
}
