#pragma once
// A circular arc or full circle in 3D.
//
// point(t) = centre + radius * (cos t * refVec + sin t * (normal x refVec)), t in
// [startAng, endAng]: the parameter is the angle from the reference vector, counter-clockwise
// about the normal.
#include "platform/ge/OdGeCurve3d.h"

class OdGeLinearEnt3d;

class OdGeCircArc3d : public OdGeCurve3d {
 public:
  // The unit circle about the origin in the XY plane.
  OdGeCircArc3d() = default;
  // A full circle; the reference vector is the normal's arbitrary-axis x direction.
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                double radius, double startAng, double endAng);
  // Through three points, from the first through the second to the third. Throws
  // OdError(eDegenerateGeometry) when they do not define a circle.
  OdGeCircArc3d(const OdGePoint3d& startPoint, const OdGePoint3d& secondPoint,
                const OdGePoint3d& endPoint);

  OdGe::EntityId type() const override { return OdGe::kCircArc3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCircArc3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeCircArc3d>(*this); }

  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  // The normal and reference vector are made unit and perpendicular (the reference vector is
  // projected into the plane; when it has no part there the arbitrary-axis x is used).
  // Throws OdError(eInvalidInput) for a zero normal; the arc is unchanged then.
  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal,
                     const OdGeVector3d& refVec, double radius, double startAng, double endAng);
  // Through three points. status: kOk; kEqualArg1Arg2, kEqualArg1Arg3 or kEqualArg2Arg3 for
  // coincident points; kLinearlyDependentArg1Arg2Arg3 (8) for collinear ones. The arc is
  // left unchanged unless the status is kOk.
  OdGeCircArc3d& set(const OdGePoint3d& startPoint, const OdGePoint3d& secondPoint,
                     const OdGePoint3d& endPoint, OdGe::ErrorCondition& status);
  OdGeCircArc3d& set(const OdGePoint3d& startPoint, const OdGePoint3d& secondPoint,
                     const OdGePoint3d& endPoint);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d refVec() const { return m_refVec; }
  double radius() const { return m_radius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  OdGePoint3d startPoint() const { return evalPoint(m_startAng); }
  OdGePoint3d endPoint() const { return evalPoint(m_endAng); }
  // Unit tangents at the ends, in the direction of increasing parameter.
  OdGeVector3d startTangent() const;
  OdGeVector3d endTangent() const;
  OdGePlane plane() const;

  OdGeCircArc3d& setCenter(const OdGePoint3d& center);
  OdGeCircArc3d& setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec);
  OdGeCircArc3d& setRadius(double radius);
  OdGeCircArc3d& setAngles(double startAng, double endAng);

  void getInterval(OdGeInterval& interval) const override { interval.set(m_startAng, m_endAng); }
  bool setInterval(const OdGeInterval& interval) override;

  using OdGeCurve3d::evalPoint;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  // The angle of the point's projection, in [startAng, startAng + 2pi); for a point beyond
  // the arc, the parameter of the nearer end.
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  // A full turn (or more) of sweep, or coinciding end points.
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isPeriodic(double& period) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Area between the arc and its chord: r^2/2 * (sweep - sin sweep).
  bool area(double startParam, double endParam, double& value,
            const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d& reverseParam() override;
  // Rotations, reflections, translations and uniform scaling. A matrix that would turn the
  // circle into an ellipse throws OdError(eInvalidInput) and leaves the arc unchanged; convert
  // to an OdGeEllipArc3d for those.
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // Equal angle steps by the arc step rule of the deviation and the radius.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

  // Intersections, within tol, on the arc (and on the line's interval). numInt is 0, 1 or 2.
  // A line in the arc's plane meets it in up to two points; a line crossing the plane in at
  // most one.
  bool intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  // Coplanar arcs only (false otherwise); coincident circles give no points.
  bool intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

 private:
  OdGeVector3d perpVec() const { return m_normal.crossProduct(m_refVec); }
  // Whether the angle (any turn) lies on the arc, within an angle tolerance.
  bool onArcAngle(double angle, double angTol) const;
  // The angle of a point in the arc's plane, measured from the reference vector.
  double angleOf(const OdGePoint3d& point) const;

  OdGePoint3d m_center;
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  OdGeVector3d m_refVec{1.0, 0.0, 0.0};
  double m_radius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.283185307179586;
};
