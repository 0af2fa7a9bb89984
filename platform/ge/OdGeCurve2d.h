#pragma once
// A parametric 2D curve: point(t) over a parameter interval.
//
// The measuring and searching operations default to the same numerics as the 3D curves (the
// curve is viewed in the plane z = 0); concrete curves override them with closed forms.
#include <vector>

#include "platform/ge/OdGeEntity2d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeTol.h"

class OdGeCurve2d : public OdGeEntity2d {
 public:
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCurve2d || OdGeEntity2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeCurve2d> copy() const;

  virtual void getInterval(OdGeInterval& interval) const = 0;
  void getInterval(OdGeInterval& interval, OdGePoint2d& start, OdGePoint2d& end) const;
  virtual bool setInterval(const OdGeInterval& interval);

  virtual OdGePoint2d evalPoint(double param) const;
  virtual OdGePoint2d evalPoint(double param, int numDeriv,
                                OdGeVector2dArray& derivatives) const = 0;
  bool hasStartPoint(OdGePoint2d& point) const;
  bool hasEndPoint(OdGePoint2d& point) const;
  OdGePoint2d startPoint() const;
  OdGePoint2d endPoint() const;

  virtual double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGePoint2d closestPointTo(const OdGePoint2d& point,
                                     const OdGeTol& tol = OdGeContext::gTol) const;
  double distanceTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isOn(const OdGePoint2d& point, double& param, const OdGeTol& tol = OdGeContext::gTol) const;

  virtual double length(double fromParam, double toParam,
                        double tol = OdGeContext::gTol.equalPoint()) const;
  double length() const;
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = OdGeContext::gTol.equalPoint()) const;
  virtual bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual bool isPeriodic(double& period) const;
  // Area between the curve from startParam to endParam and the chord closing it (>= 0).
  virtual bool area(double startParam, double endParam, double& value,
                    const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGeCurve2d& reverseParam() = 0;

  // As for the 3D curves: first point at fromParam, last at toParam, chords within approxEps.
  void getSamplePoints(double fromParam, double toParam, double approxEps,
                       OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray = nullptr) const;
  virtual void appendSamplePoints(double fromParam, double toParam, double approxEps,
                                  OdGePoint2dArray& pointArray,
                                  OdGeDoubleArray* paramArray = nullptr) const;
  void getSamplePoints(int numSample, OdGePoint2dArray& pointArray) const;

 protected:
  OdGeCurve2d() = default;
  OdGeCurve2d(const OdGeCurve2d&) = default;
  OdGeCurve2d& operator=(const OdGeCurve2d&) = default;

  // See OdGeCurve3d::breakParams.
  virtual void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const;
  friend class OdGeCurve2dAs3d;
};

// The 3D matrix acting on the plane z = 0 as the 2D matrix does.
OdGeMatrix3d odGeMatrix3dFrom2d(const OdGeMatrix2d& m);

inline OdGePoint3d odGeLift(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }
inline OdGeVector3d odGeLift(const OdGeVector2d& v) { return OdGeVector3d(v.x, v.y, 0.0); }
