/*
 * Represents a line as a root point and a direction, where parameter t stands for root plus t
 * times direction. The direction's length therefore sets the parameter scale and must survive
 * reading, writing and reversal. Ranges may be open, and conversion to NURBS substitutes a finite
 * one.
 */
#include "modeler/model/geometry/CurveStraight.h"
#include <cmath>
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

void StraightDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_root).readVector(m_direction);
  CurveDef::readFields(in);
}

void StraightDef::writeFields(AUXStreamOut& out) {
  // Written as read, the fields as they are: a direction recomputed from two points on the
  // line loses bits.
  if (out.writesAsRead())
    out.writePosition(m_root).writeVector(m_direction);
  else
    out.writePosition(evalPoint(0.0)).writeVector(evalPoint(1.0) - evalPoint(0.0));
  CurveDef::writeFields(out);
}

double StraightDef::startParam() const {
  const OdGeInterval range = parameterRange();
  // Each side is tested by itself, so a range bounded on one side gives one finite and one
  // infinite end.
  return range.isBoundedBelow() ? range.lowerBound() : -HUGE_VAL;
}

double StraightDef::endParam() const {
  const OdGeInterval range = parameterRange();
  return range.isBoundedAbove() ? range.upperBound() : HUGE_VAL;
}

double StraightDef::paramOf(const OdGePoint3d& point) const {
  const double d2 = m_direction.dotProduct(m_direction);
  // Projects the point onto the line: root (0, 0, 0), direction (2, 0, 0) and point (3, 5, 0) give
  // 6 / 4 = 1.5. The negated test also sends a NaN length to 0, along with directions no longer
  // than 1e-10.
  if (!(d2 > 1e-20)) return 0.0;
  return (point - m_root).dotProduct(m_direction) / d2;
}

bool StraightDef::toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const {
  // An infinite line has no NURBS form: an unbounded range takes the definition's own, and
  // [0, 1] when that is unbounded too.
  OdGeInterval cut = range.isBounded() ? range : parameterRange();
  if (!cut.isBounded()) cut.set(0.0, 1.0);
  OdGeLineSeg3d line = workLine();
  line.setInterval(cut);
  curve = OdGeNurbCurve3d(line);
  return true;
}

const OdGeNurbCurve3d* StraightDef::cachedNurbs() { throw ABException(5); }

std::unique_ptr<OdGeCurve3d> StraightDef::createGeCurve(const OdGeInterval& range) const {
  auto line = std::make_unique<OdGeLineSeg3d>(workLine());
  if (range.isBounded()) line->setInterval(range);
  return line;
}

void Straight::readFields(AUXStreamIn& in) {
  Curve::readFields(in);
  m_def.readFields(in);
}

void Straight::writeFields(AUXStreamOut& out) {
  Curve::writeFields(out);
  m_def.writeFields(out);
}

void reverseGeLine(OdGeLineSeg3d& line) {
  // Point and step are taken before set() changes the line. Interval [2, 5] becomes [-5, -2], and
  // at -5 the negated step gives p + 5 * step, the old end.
  const OdGePoint3d p = line.evalPoint(0.0);
  const OdGeVector3d step = line.evalPoint(1.0) - p;
  OdGeInterval interval;
  line.getInterval(interval);
  line.set(p, -step);
  line.setInterval(OdGeInterval(-interval.upperBound(), -interval.lowerBound(), 1e-12));
}

}  // namespace ACIS
