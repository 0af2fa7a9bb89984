// Lightweight polylines through the linetyper: segment by segment, each a walk of its own so
// the pattern starts afresh at every vertex, or, when arcs join segments of one width or the
// polyline asks for linetype generation, as one run of points along which the pattern runs
// on. Wide polylines get dashes as wide as the polyline at that place.
#include <algorithm>
#include <cmath>
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/linetypers/OdGiLinetypeWidth.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include "platform/ge/OdGe.h"

namespace {

// The width along a run of points, interpolated between the widths kept for the two ends of
// each straight piece and laid across that piece in the run's plane. A run holds every shared
// vertex twice, so the piece between the two copies has no length and no direction of its own:
// a point there takes the direction of the nearest piece that has one.
class RunWidth : public OdGiLinetypeWidth {
 public:
  RunWidth(const OdGePolyline3d& run, const OdGeVector3d& normal, std::vector<double> widths)
      : m_run(run), m_normal(normal), m_widths(std::move(widths)) {}
  OdGeVector3d halfWidthVector(double param, const OdGePoint3d&) const override {
    const int last = std::min(m_run.numFitPoints(), int(m_widths.size())) - 1;
    if (last < 1) return OdGeVector3d();
    const int k = std::clamp(int(std::floor(param)), 0, last - 1);
    const double f = std::clamp(param - k, 0.0, 1.0);
    const double half = ((1 - f) * m_widths[k] + f * m_widths[k + 1]) / 2;
    for (const int j : {k, k + 1, k - 1}) {
      if (j < 0 || j >= last) continue;
      const OdGeVector3d d = m_run.fitPointAt(j + 1) - m_run.fitPointAt(j);
      if (!d.isZeroLength()) return m_normal.crossProduct(d.normal()) * half;
    }
    return OdGeVector3d();
  }

 private:
  const OdGePolyline3d& m_run;
  OdGeVector3d m_normal;
  std::vector<double> m_widths;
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
  bool drawn = false;
  for (unsigned i = firstSegment; i < end; ++i) {
    const OdGiPolyline::SegType type = polyline.segType(i);
    if (type == OdGiPolyline::kArc) bulged = true;
    if (type == OdGiPolyline::kArc || type == OdGiPolyline::kLine) drawn = true;
    if (hasWidths) {
      double w0 = 0, w1 = 0;
      polyline.getWidthsAt(i, w0, w1);
      if (std::fabs(w0 - w1) > OdGeDefaultTol) tapered = true;
    }
  }
  // With linetype generation the pattern runs on through straight vertices as well, tapers and
  // all. Without it, only arcs joining segments of one width each run on. A range of coincident
  // points has nothing to run along: the segment walk draws its dot.
  if (drawn && (polyline.hasPlinegen() || (bulged && !tapered)))
    walkPlineAsRun(polyline, xform, firstSegment, end);
  else
    walkPlineSegments(polyline, xform, firstSegment, end);
}

void OdGiLinetyperImpl::walkPlineAsRun(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                       unsigned first, unsigned end) {
  const double constantWidth = polyline.getConstantWidth();
  const bool hasConstant = std::fabs(constantWidth) > OdGeDefaultTol;
  const bool perSegment = !hasConstant && polyline.hasWidth();
  const bool withWidths = hasConstant || perSegment;
  OdGePoint3dArray points;
  // One width per point: the two ends of a line keep the segment's own two widths, the samples
  // of an arc the width at their angle.
  std::vector<double> widths;
  bool wide = false;
  OdGeDoubleArray angles;
  for (unsigned i = first; i < end; ++i) {
    double w0 = hasConstant ? constantWidth : 0.0, w1 = w0;
    if (perSegment) {
      polyline.getWidthsAt(i, w0, w1);
      // Sides that cross over have no outline along a run.
      w0 = std::max(w0, 0.0);
      w1 = std::max(w1, 0.0);
    }
    const unsigned before = points.size();
    switch (polyline.segType(i)) {
      case OdGiPolyline::kLine: {
        OdGeLineSeg3d line;
        polyline.getLineSegAt(i, line);
        points.append(line.startPoint());
        points.append(line.endPoint());
        if (withWidths) {
          widths.push_back(w0);
          widths.push_back(w1);
        }
        break;
      }
      case OdGiPolyline::kArc: {
        OdGeCircArc3d arc;
        polyline.getArcSegAt(i, arc);
        angles.clear();
        arc.appendSamplePoints(arc.startAng(), arc.endAng(),
                               deviationFor(kOdGiMaxDevForCurve, arc.center()), points,
                               withWidths ? &angles : nullptr);
        const double span = arc.endAng() - arc.startAng();
        for (const double a : angles) {
          const double f = span > 0.0 ? std::clamp((a - arc.startAng()) / span, 0.0, 1.0) : 0.0;
          widths.push_back((1 - f) * w0 + f * w1);
        }
        break;
      }
      default:
        break;
    }
    if (points.size() > before) wide = wide || w0 > OdGeDefaultTol || w1 > OdGeDefaultTol;
  }
  if (points.size() < 2) return;
  if (xform)
    for (OdGePoint3d& p : points) p.transformBy(*xform);
  m_points = points;
  m_polyline.set(m_points);
  std::unique_ptr<RunWidth> runWidth;
  if (wide && !m_normalMissing && widths.size() == points.size())
    runWidth = std::make_unique<RunWidth>(m_polyline, m_normal, std::move(widths));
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
      drawWideOutline(points.getPtr(), params.getPtr(), points.size(), false);
      return true;
    }
    case OdGe::kPolyline3d: {
      const auto& poly = static_cast<const OdGePolyline3d&>(*curve);
      poly.appendSamplePoints(from, to, 0.0, points, &params);
      // The run holds a shared vertex twice, once as the end of the segment before it and once
      // as the start of the one after: the dash is split there, each segment's piece an outline
      // of its own at that segment's width and direction. One outline through both copies
      // would take its width there from the piece of no length between them, and narrow to a
      // point.
      const unsigned n = points.size();
      unsigned start = 0;
      for (unsigned i = 0; i < n; ++i) {
        if (i + 1 < n && points[i].distanceTo(points[i + 1]) > OdGeDefaultTol) continue;
        drawWideOutline(points.getPtr() + start, params.getPtr() + start, i + 1 - start, true);
        start = i + 1;
      }
      return true;
    }
    default:
      return false;
  }
}

void OdGiLinetyperImpl::drawWideOutline(const OdGePoint3d* points, const double* params, unsigned n,
                                        bool endsBack) {
  if (n < 2) return;
  std::vector<OdGeVector3d> half(n);
  bool flat = true;
  for (unsigned i = 0; i < n; ++i) {
    double t = params[i];
    // The last point takes its width from the piece it ends, not from the one after it.
    if (endsBack && i + 1 == n) t = std::nextafter(t, params[0]);
    half[i] = m_width->halfWidthVector(t, points[i]);
    flat = flat && half[i].isZeroLength();
  }
  // A piece of no width (a segment of width 0 in a wide polyline) is a thin dash.
  if (flat) {
    destination().drawPolyline(OdInt32(n), points, outputNormal(), m_extrusion, -1);
    return;
  }
  OdGePoint3dArray outline;
  outline.reserve(2 * n);
  for (unsigned i = 0; i < n; ++i) outline.append(points[i] + half[i]);
  for (unsigned i = n; i-- > 0;) outline.append(points[i] - half[i]);
  destination().drawPolygon(OdInt32(outline.size()), outline.getPtr(), outputNormal(), m_extrusion);
}
