#pragma once
// What a 2D and a 3D curve answer alike from their interval and their points alone: the points
// at the ends, whether the ends meet, whether a point lies on the curve, the whole length, the
// samples into emptied arrays and the default cuts of the numerics. OdGeCurve2d and OdGeCurve3d
// answer through these, so that a fix to one dimension is a fix to both; each call goes to the
// curve's own (virtual) interval, points and searches.
#include <memory>
#include <vector>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeTol.h"

namespace OdGeCurveDefaults {

template <class Curve>
std::unique_ptr<Curve> copy(const Curve& curve) {
  return std::unique_ptr<Curve>(static_cast<Curve*>(curve.clone().release()));
}

// The interval, and the points at its bounded ends (an unbounded end leaves its point as it is).
template <class Curve, class Point>
void getInterval(const Curve& curve, OdGeInterval& interval, Point& start, Point& end) {
  curve.getInterval(interval);
  if (interval.isBoundedBelow()) start = curve.evalPoint(interval.lowerBound());
  if (interval.isBoundedAbove()) end = curve.evalPoint(interval.upperBound());
}

enum class End { kStart, kEnd };

// The point at that end of the interval; false, and `point` as it is, when the end is unbounded.
template <class Curve, class Point>
bool hasPointAt(const Curve& curve, End end, Point& point) {
  OdGeInterval i;
  curve.getInterval(i);
  const bool atEnd = end == End::kEnd;
  if (!(atEnd ? i.isBoundedAbove() : i.isBoundedBelow())) return false;
  point = curve.evalPoint(atEnd ? i.upperBound() : i.lowerBound());
  return true;
}

template <class Curve>
auto startPoint(const Curve& curve) {
  OdGeInterval i;
  curve.getInterval(i);
  return curve.evalPoint(i.lowerBound());
}

template <class Curve>
auto endPoint(const Curve& curve) {
  OdGeInterval i;
  curve.getInterval(i);
  return curve.evalPoint(i.upperBound());
}

// Whether the curve's nearest point to `point` lies within the tolerance of it; `param` is
// that point's parameter either way.
template <class Curve, class Point>
bool isOn(const Curve& curve, const Point& point, double& param, const OdGeTol& tol) {
  param = curve.paramOf(point, tol);
  return curve.evalPoint(param).distanceTo(point) <= tol.equalPoint();
}

// The length over the whole interval; 0 for an unbounded curve.
template <class Curve>
double length(const Curve& curve) {
  OdGeInterval i;
  curve.getInterval(i);
  return i.isBounded() ? curve.length(i.lowerBound(), i.upperBound()) : 0.0;
}

template <class Curve>
bool isClosed(const Curve& curve, const OdGeTol& tol) {
  OdGeInterval i;
  curve.getInterval(i);
  if (!i.isBounded()) return false;
  return curve.evalPoint(i.lowerBound()).isEqualTo(curve.evalPoint(i.upperBound()), tol);
}

// The curve's samples in arrays emptied first.
template <class Curve, class PointArray>
void getSamplePoints(const Curve& curve, double fromParam, double toParam, double approxEps,
                     PointArray& pointArray, OdGeDoubleArray* paramArray) {
  pointArray.clear();
  if (paramArray) paramArray->clear();
  curve.appendSamplePoints(fromParam, toParam, approxEps, pointArray, paramArray);
}

// The range cut into 8 equal pieces, both ends included.
inline void breakParams(double fromParam, double toParam, std::vector<double>& breaks) {
  breaks.clear();
  for (int i = 0; i <= 8; ++i) breaks.push_back(fromParam + (toParam - fromParam) * i / 8.0);
}

}  // namespace OdGeCurveDefaults
