#pragma once
// A parametric 3D curve: point(t) over a parameter interval.
//
// The base class answers the measuring and searching questions (length, parameter at a
// length, closest point, area, adaptive sampling) numerically from evalPoint with
// derivatives; the concrete curves override them with closed forms where those exist.
#include <vector>

#include "platform/ge/OdGeEntity3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeTol.h"

class OdGePlane;

class OdGeCurve3d : public OdGeEntity3d {
 public:
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCurve3d || OdGeEntity3d::isKindOf(kind);
  }
  // The polymorphic copy, typed as a curve.
  std::unique_ptr<OdGeCurve3d> copy() const;

  // The parameter domain (tolerance 1e-12 unless the curve says otherwise).
  virtual void getInterval(OdGeInterval& interval) const = 0;
  void getInterval(OdGeInterval& interval, OdGePoint3d& start, OdGePoint3d& end) const;
  // Restricts a bounded curve to a sub-interval; false for curves that cannot.
  virtual bool setInterval(const OdGeInterval& interval);

  virtual OdGePoint3d evalPoint(double param) const;
  // The point and, in `derivatives`, the first numDeriv derivatives (numDeriv >= 0).
  virtual OdGePoint3d evalPoint(double param, int numDeriv,
                                OdGeVector3dArray& derivatives) const = 0;

  // False (and `point` untouched) for an unbounded end.
  virtual bool hasStartPoint(OdGePoint3d& point) const;
  virtual bool hasEndPoint(OdGePoint3d& point) const;
  OdGePoint3d startPoint() const;  // the origin-free convention: evalPoint(lower bound)
  OdGePoint3d endPoint() const;

  // Parameter of the curve point nearest to `point` (the point need not be on the curve).
  virtual double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGePoint3d closestPointTo(const OdGePoint3d& point,
                                     const OdGeTol& tol = OdGeContext::gTol) const;
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isOn(const OdGePoint3d& point, double& param, const OdGeTol& tol = OdGeContext::gTol) const;

  // Arc length between two parameters (never negative), to about `tol` relative accuracy.
  virtual double length(double fromParam, double toParam,
                        double tol = OdGeContext::gTol.equalPoint()) const;
  // Length of the whole (bounded) curve; 0 for an unbounded one.
  double length() const;
  // The parameter at arc length `length` from `datumParam`, walking with the parameter when
  // posParamDir is true and against it otherwise. On a bounded curve the answer stops at the
  // end of the domain.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = OdGeContext::gTol.equalPoint()) const;

  virtual bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual bool isPeriodic(double& period) const;
  // True with the curve's plane when all of it lies in one plane; a straight or point-like
  // curve is planar with any plane containing it.
  virtual bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const;

  // Area between the curve from startParam to endParam and the chord closing it. False when
  // that part of the curve does not lie in one plane.
  virtual bool area(double startParam, double endParam, double& value,
                    const OdGeTol& tol = OdGeContext::gTol) const;

  // Reverses the direction of the parameter; the point set stays the same.
  virtual OdGeCurve3d& reverseParam() = 0;

  // Points along the curve from fromParam to toParam, no farther than approxEps from the
  // curve between neighbours. The first point is at fromParam, the last at toParam.
  // `paramArray`, when given, receives the parameter of every point.
  void getSamplePoints(double fromParam, double toParam, double approxEps,
                       OdGePoint3dArray& pointArray, OdGeDoubleArray* paramArray = nullptr) const;
  // The same, appending to the arrays.
  virtual void appendSamplePoints(double fromParam, double toParam, double approxEps,
                                  OdGePoint3dArray& pointArray,
                                  OdGeDoubleArray* paramArray = nullptr) const;
  // numSample points at equal parameter steps over the (bounded) interval.
  void getSamplePoints(int numSample, OdGePoint3dArray& pointArray) const;

 protected:
  OdGeCurve3d() = default;
  OdGeCurve3d(const OdGeCurve3d&) = default;
  OdGeCurve3d& operator=(const OdGeCurve3d&) = default;

  // Parameters between fromParam and toParam (both included, in increasing order) where the
  // curve may lose smoothness; the numeric methods never integrate or sample across them.
  // The default cuts the range into 8 equal pieces.
  virtual void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const;
  // Nearest parameter within [lower, upper] (bounded), by sampling and Newton refinement.
  double nearestParamIn(const OdGePoint3d& point, double lower, double upper) const;
  // The bounded domain for searching: the interval, or a window around the origin for
  // unbounded curves (which override the searches anyway).
  void searchRange(double& lower, double& upper) const;
};

// Adaptive chord-height sampling of any curve: each piece between `breaks` is halved until
// the curve stays within approxEps of the chord (tested at 1/4, 1/2 and 3/4 of the piece),
// at most 2^16 pieces per break interval and about a million points in all. A deviation
// that is zero, negative or not a number is replaced by 1/1000 of the size of the sampled part.
void odGeAdaptiveSample(const OdGeCurve3d& curve, const std::vector<double>& breaks,
                        double approxEps, OdGePoint3dArray& points, OdGeDoubleArray* params);
