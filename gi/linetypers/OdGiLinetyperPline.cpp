// Lightweight polylines through the linetyper: segment by segment, each a walk of its own so
// the pattern starts afresh at every vertex, or, when arcs join segments of one width or the
// polyline asks for linetype generation, as one run of points along which the pattern runs
// on. Wide polylines get dashes as wide as the polyline at that place.
#include <algorithm>
#include <cmath>
#include "gi/OdGiPolyline.h"
#include "gi/linetypers/OdGiLinetypeWidth.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include "platform/ge/OdGe.h"

namespace {

// A constant width along a run of points: across each straight piece, in the run's plane.
class RunWidth : public OdGiLinetypeWidth {
 public:
  RunWidth(const OdGePolyline3d& run, const OdGeVector3d& normal, double width)
      : m_run(run), m_normal(normal), m_half(width / 2) {}
  OdGeVector3d halfWidthVector(double param, const OdGePoint3d&) const override {
    const int last = m_run.numFitPoints() - 1;
    if (last < 1) return OdGeVector3d();
    const int k = std::clamp(int(std::floor(param)), 0, last - 1);
    OdGeVector3d d = m_run.fitPointAt(k + 1) - m_run.fitPointAt(k);
    if (d.isZeroLength()) return OdGeVector3d();
    return m_normal.crossProduct(d.normal()) * m_half;
  }

 private:
  const OdGePolyline3d& m_run;
  OdGeVector3d m_normal;
  double m_half;
};

struct WidthScope {
  const OdGiLinetypeWidth*& slot;
  WidthScope(const OdGiLinetypeWidth*& s, const OdGiLinetypeWidth* w) : slot(s) { slot = w; }
  ~WidthScope() { slot = nullptr; }
};

}  // namespace

void OdGiLinetyperImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                  OdUInt32 firstSegment, OdUInt32 numSegments) {
  if (!dashing()) {
    destination().plineProc(polyline, xform, firstSegment, numSegments);
    return;
  }
  const unsigned count = polyline.numVerts();
  if (count == 0) return;
  const bool wholeClosed =
      polyline.isClosed() && firstSegment == 0 && (numSegments == 0 || numSegments == count);
  const unsigned last = wholeClosed ? count : count - 1;
  if (numSegments == 0) numSegments = polyline.isClosed() ? count : count - 1;
  const unsigned end = std::min<OdUInt64>(OdUInt64(firstSegment) + numSegments, last);
  if (firstSegment >= end) {
    if (count == 1) OdGiGeometrySimplifier::plineProc(polyline, xform, firstSegment, 0);
    return;
  }
  OdGeVector3d normal = polyline.normal();
  if (xform) normal.transformBy(*xform);
  m_normalMissing = normal.isZeroLength();
  if (!m_normalMissing) m_normal = normal.normal();
  const double thickness = polyline.thickness();
  if (std::fabs(thickness) > OdGeDefaultTol && !m_normalMissing) {
    m_extrusionCopy = m_normal * thickness;
    m_extrusion = &m_extrusionCopy;
  } else {
    m_extrusion = nullptr;
  }
  const double constantWidth = polyline.getConstantWidth();
  const bool hasConstant = std::fabs(constantWidth) > OdGeDefaultTol;
  const bool hasWidths = !hasConstant && polyline.hasWidth();
  bool bulged = false;
  bool tapered = false;
  for (unsigned i = firstSegment; i < end; ++i) {
    if (polyline.segType(i) == OdGiPolyline::kArc) bulged = true;
    if (hasWidths) {
      double w0 = 0, w1 = 0;
      polyline.getWidthsAt(i, w0, w1);
      if (std::fabs(w0 - w1) > OdGeDefaultTol) tapered = true;
    }
  }
  // With linetype generation the pattern runs on through straight vertices as well. A wide
  // polyline keeps the segment walk: the run's dashes would not turn its corners cleanly.
  const bool runOn = polyline.hasPlinegen() && !hasConstant && !hasWidths;
  if ((bulged || runOn) && !tapered)
    walkPlineAsRun(polyline, xform, firstSegment, end, hasConstant ? constantWidth : -1.0);
  else
    walkPlineSegments(polyline, xform, firstSegment, end);
}

void OdGiLinetyperImpl::walkPlineAsRun(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                       unsigned first, unsigned end, double constantWidth) {
  OdGePoint3dArray points;
  double width = constantWidth;
  for (unsigned i = first; i < end; ++i) {
    switch (polyline.segType(i)) {
      case OdGiPolyline::kLine: {
        OdGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        points.append(line.startPoint());
        points.append(line.endPoint());
        break;
      }
      case OdGiPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        arc.appendSamplePoints(arc.startAng(), arc.endAng(),
                               deviationFor(kOdGiMaxDevForCurve, arc.center()), points);
        break;
      }
      default:
        break;
    }
    if (width < 0.0 && polyline.hasWidth()) {
      double w0 = 0, w1 = 0;
      polyline.getWidthsAt(i, w0, w1);
      width = std::max(width, w0);
    }
  }
  if (points.size() < 2) return;
  if (xform)
    for (OdGePoint3d& p : points) p.transformBy(*xform);
  m_points = points;
  m_polyline.set(m_points);
  std::unique_ptr<RunWidth> runWidth;
  if (width > OdGeDefaultTol && !m_normalMissing)
    runWidth = std::make_unique<RunWidth>(m_polyline, m_normal, width);
  WidthScope scope(m_width, runWidth.get());
  const int fit = m_fitMode != 2             ? m_fitMode
                  : (m_flags & kScaledToFit) ? OdGiLinetypeApplier::kFitAlways
                                             : OdGiLinetypeApplier::kFitWhenClosed;
  walk(m_polyline, fit);
}

void OdGiLinetyperImpl::walkPlineSegments(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                          unsigned first, unsigned end) {
  const double constantWidth = polyline.getConstantWidth();
  const bool hasConstant = std::fabs(constantWidth) > OdGeDefaultTol;
  for (unsigned i = first; i < end; ++i) {
    if (isAborted()) return;
    double w0 = constantWidth, w1 = constantWidth;
    if (!hasConstant) {
      w0 = w1 = 0.0;
      if (polyline.hasWidth()) polyline.getWidthsAt(i, w0, w1);
    }
    const bool wide = std::fabs(w0) > OdGeDefaultTol || std::fabs(w1) > OdGeDefaultTol;
    switch (polyline.segType(i)) {
      case OdGiPolyline::kLine: {
        OdGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        if (xform) line.transformBy(*xform);
        std::unique_ptr<OdGiLineSegWidth> lineWidth;
        if (wide && !m_normalMissing)
          lineWidth = std::make_unique<OdGiLineSegWidth>(w0, w1, line, m_normal);
        WidthScope scope(m_width, lineWidth.get());
        m_segment = line;
        if (!walk(m_segment, fitFor(false))) {
          const OdGePoint3d ends[2] = {line.startPoint(), line.endPoint()};
          for (const OdGePoint3d& p : ends) {
            m_currentCurve = &m_segment;
            OdGeInterval interval;
            m_segment.getInterval(interval);
            takeDot(&p == ends ? interval.lowerBound() : interval.upperBound());
            m_currentCurve = nullptr;
          }
        }
        break;
      }
      case OdGiPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        if (xform) arc.transformBy(*xform);
        std::unique_ptr<OdGiCircArcWidth> arcWidth;
        if (wide)
          arcWidth = std::make_unique<OdGiCircArcWidth>(std::max(w0, 0.0), std::max(w1, 0.0), arc);
        WidthScope scope(m_width, arcWidth.get());
        m_applier->setTolerance(deviationFor(kOdGiMaxDevForCircle, arc.center()));
        walk(arc, fitFor(false));
        break;
      }
      default:
        // Coincident points draw a dot only when the whole range is made of them.
        if (i == first) {
          bool allPoints = true;
          for (unsigned k = first; k < end && allPoints; ++k)
            allPoints = polyline.segType(k) != OdGiPolyline::kLine &&
                        polyline.segType(k) != OdGiPolyline::kArc;
          if (allPoints) {
            OdGePoint2d p;
            polyline.getPointAt(end < polyline.numVerts() ? end : end - 1, p);
            OdGePoint3d point =
                OdGeMatrix3d::planeToWorld(polyline.normal().isZeroLength() ? OdGeVector3d::kZAxis
                                                                            : polyline.normal()) *
                OdGePoint3d(p.x, p.y, polyline.elevation());
            if (xform) point.transformBy(*xform);
            destination().drawPolyline(1, &point, outputNormal(), m_extrusion, -1);
            return;
          }
        }
        break;
    }
  }
}

bool OdGiLinetyperImpl::drawWideDash(double from, double to) {
  const OdGeCurve3d* curve = m_currentCurve;
  OdGePoint3dArray points;
  OdGeDoubleArray params;
  switch (curve->type()) {
    case OdGe::kLineSeg3d: {
      const OdGePoint3d p0 = curve->evalPoint(from), p1 = curve->evalPoint(to);
      const OdGeVector3d w0 = m_width->halfWidthVector(from, p0);
      const OdGeVector3d w1 = m_width->halfWidthVector(to, p1);
      const OdGePoint3d q[4] = {p0 + w0, p1 + w1, p1 - w1, p0 - w0};
      // Widths of opposite sign cross the sides over: a bow tie as two triangles.
      if ((q[3] - q[0]).dotProduct(q[2] - q[1]) < 0.0) {
        const double a = (q[0] - q[3]).length(), b = (q[1] - q[2]).length();
        if (a + b > 0.0) {
          const double t = a / (a + b);
          const OdGePoint3d x = p0 + (p1 - p0) * t;
          const OdGePoint3d left[3] = {q[0], x, q[3]};
          const OdGePoint3d right[3] = {x, q[2], q[1]};
          destination().drawPolygon(3, left, outputNormal(), m_extrusion);
          destination().drawPolygon(3, right, outputNormal(), m_extrusion);
          return true;
        }
      }
      destination().drawPolygon(4, q, outputNormal(), m_extrusion);
      return true;
    }
    case OdGe::kCircArc3d: {
      const auto& arc = static_cast<const OdGeCircArc3d&>(*curve);
      arc.appendSamplePoints(from, to, deviationFor(kOdGiMaxDevForCircle, arc.center()), points,
                             &params);
      break;
    }
    case OdGe::kPolyline3d: {
      const auto& poly = static_cast<const OdGePolyline3d&>(*curve);
      poly.appendSamplePoints(from, to, 0.0, points, &params);
      break;
    }
    default:
      return false;
  }
  const unsigned n = points.size();
  if (n < 2) return true;
  OdGePoint3dArray outline;
  outline.reserve(2 * n);
  std::vector<OdGeVector3d> half(n);
  for (unsigned i = 0; i < n; ++i) {
    half[i] = m_width->halfWidthVector(params[i], points[i]);
    outline.append(points[i] + half[i]);
  }
  for (unsigned i = n; i-- > 0;) outline.append(points[i] - half[i]);
  destination().drawPolygon(OdInt32(outline.size()), outline.getPtr(), outputNormal(), m_extrusion);
  return true;
}
