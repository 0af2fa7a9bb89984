/*
 * Computes the vector from the centre line to one edge of a tapering segment or arc, blending the
 * start and end widths by the parameter's position.
 */
#include "gi/linetypers/OdGiLinetypeWidth.h"
#include <algorithm>

OdGiLineSegWidth::OdGiLineSegWidth(double startWidth, double endWidth, const OdGeLineSeg3d& segment,
                                   const OdGeVector3d& normal)
    : m_startWidth(startWidth), m_endWidth(endWidth) {
  OdGeInterval interval;
  segment.getInterval(interval);
  m_lower = interval.lowerBound();
  m_upper = interval.upperBound();
  OdGeVector3d direction = segment.endPoint() - segment.startPoint();
  const double length = direction.length();
  // A zero-length segment keeps a zero direction, so its width vector is zero and nothing is
  // divided by zero.
  if (length > 0.0) direction /= length;
  // Halved here so that full widths can be applied later: with a unit normal across the segment,
  // widths 2 and 4 give a vector 1.5 long midway.
  m_halfSide = normal.crossProduct(direction) / 2;
}

OdGeVector3d OdGiLineSegWidth::halfWidthVector(double param, const OdGePoint3d&) const {
  const double span = m_upper - m_lower;
  const double t = span > 0.0 ? (param - m_lower) / span : 0.0;
  return m_halfSide * ((1 - t) * m_startWidth + t * m_endWidth);
}

OdGiCircArcWidth::OdGiCircArcWidth(double startWidth, double endWidth, const OdGeCircArc3d& arc)
    : m_startWidth(std::min(startWidth, 2 * arc.radius())),
      m_endWidth(std::min(endWidth, 2 * arc.radius())),
      m_arc(arc) {}

OdGeVector3d OdGiCircArcWidth::halfWidthVector(double param, const OdGePoint3d& point) const {
  const double span = m_arc.endAng() - m_arc.startAng();
  const double f = span > 0.0 ? (param - m_arc.startAng()) / span : 0.0;
  const double r = m_arc.radius();
  if (!(r > 0.0)) return OdGeVector3d();
  return (point - m_arc.center()) / r / 2 * ((1 - f) * m_startWidth + f * m_endWidth);
}
