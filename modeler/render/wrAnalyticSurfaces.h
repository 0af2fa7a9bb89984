// The adapters of the analytic surfaces: planes, spheres, circular and elliptic cylinders and
// cones, tori. Their steps come in closed form from the render settings (a chord of a circle,
// an angle), their poles from the geometry (a sphere's latitudes ±π/2, a cone's apex, where a
// self-intersecting torus meets its axis), and their isolines are drawn as true circles, arcs
// and straight segments.
//
// Parameters as the geometry library defines them: sphere u latitude, v longitude; cylinder and
// cone u along the axis, v the angle round it; torus u the angle round the axis, v the angle
// round the tube. Ruled surfaces (cylinders, cones) get no circles round their axis from the
// drawing's isoline setting, only straight rulings.
#pragma once

#include "modeler/render/wrSurfaceImpl.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCone.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeSphere.h"
#include "platform/ge/OdGeTorus.h"

// The angular step of a circle of radius R for the longest edge L (0 = no limit), and of the
// angle limit A in degrees (0 = no limit); HUGE_VAL when the limit does not apply.
double wrChordStep(double radius, double maxEdgeLength);
double wrAngleStep(double maxAngleDegrees);

class wrPlane : public wrGeSurfaceImpl<OdGePlane> {
 public:
  using wrGeSurfaceImpl::wrGeSurfaceImpl;
  bool hasDegenerateSide(int) override { return false; }
  double uSeamMargin() override { return HUGE_VAL; }
  double vSeamMargin() override { return HUGE_VAL; }
  int uIsolineCount(const wrIsolineRequest* params) override;
  int vIsolineCount(const wrIsolineRequest* params) override;
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  void maxSteps(double& uStep, double& vStep) override;
};

// What the round adapters share: a scratch arc to fit arcs through three points, and the
// count rule of the angle direction v.
template <class G>
class wrRoundSurface : public wrGeSurfaceImpl<G> {
 public:
  using wrGeSurfaceImpl<G>::wrGeSurfaceImpl;
  double vSeamMargin() override;
  int vIsolineCount(const wrIsolineRequest* params) override;

 protected:
  // The isoline from `from` to `to` along u (at constant v) or along v, as the arc through its
  // ends and middle, or the three points when they fit no arc.
  void drawArcThrough(OdGiGeometry& geometry, double fixed, double from, double to, bool alongU);
  // The pole mask; -1 until computed.
  int m_poles = -1;
  OdGeCircArc3d m_arc;
};

class wrSphere : public wrRoundSurface<OdGeSphere> {
 public:
  using wrRoundSurface::wrRoundSurface;
  bool hasDegenerateSide(int mask) override;
  double uSeamMargin() override { return HUGE_VAL; }
  int uIsolineCount(const wrIsolineRequest* params) override;
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  bool isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                      const wrIsolineRequest* params) override;
  void maxSteps(double& uStep, double& vStep) override;
};

// Cylinders and cones: rulings along u, circles round the axis at constant u.
template <class G>
class wrRuledSurface : public wrRoundSurface<G> {
 public:
  using wrRoundSurface<G>::wrRoundSurface;
  double uSeamMargin() override { return HUGE_VAL; }
  int uIsolineCount(const wrIsolineRequest* params) override;
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  bool isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                      const wrIsolineRequest* params) override;
  // u runs along the axis, v round it: a line of constant v is a ruling.
  int rulingParameter() const override { return 1; }

 protected:
  // The circle at constant u over the full revolution, else the arc through three points.
  void drawCircleAtU(OdGiGeometry& geometry, double u, double vFrom, double vTo,
                     const OdGeVector3d& axis);
};

class wrCylinder : public wrRuledSurface<OdGeCylinder> {
 public:
  using wrRuledSurface::wrRuledSurface;
  bool hasDegenerateSide(int) override { return false; }
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  void maxSteps(double& uStep, double& vStep) override;
};

class wrEllipCylinder : public wrRuledSurface<OdGeEllipCylinder> {
 public:
  using wrRuledSurface::wrRuledSurface;
  bool hasDegenerateSide(int) override { return false; }
  // A ring round the axis: an ellipse, sampled to the draw object's isoline deviation.
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  void maxSteps(double& uStep, double& vStep) override;
};

class wrCone : public wrRuledSurface<OdGeCone> {
 public:
  using wrRuledSurface::wrRuledSurface;
  bool hasDegenerateSide(int mask) override;
  void vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                   const wrIsolineRequest* params) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  OdGePoint2d paramOfPoint(const OdGePoint3d& point, double hint) override;
  void maxSteps(double& uStep, double& vStep) override;
};

class wrEllipCone : public wrRuledSurface<OdGeEllipCone> {
 public:
  using wrRuledSurface::wrRuledSurface;
  bool hasDegenerateSide(int mask) override;
  void vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                   const wrIsolineRequest* params) override;
  // A ring round the axis: an ellipse, sampled to the draw object's isoline deviation.
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  void maxSteps(double& uStep, double& vStep) override;
};

class wrTorus : public wrRoundSurface<OdGeTorus> {
 public:
  using wrRoundSurface::wrRoundSurface;
  bool hasDegenerateSide(int mask) override;
  double uSeamMargin() override;
  int uIsolineCount(const wrIsolineRequest* params) override;
  void vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                   const wrIsolineRequest* params) override;
  void drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) override;
  void drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) override;
  OdGePoint2d paramOfPoint(const OdGePoint3d& point, double hint) override;
  bool isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                      const wrIsolineRequest* params) override;
  void maxSteps(double& uStep, double& vStep) override;
};

// The polyline of a vertex that sits on a pole of a closed direction: the pole's side swept
// from -π to π (downward: from π to -π) at the vertex's fixed parameter, closed by a copy of the
// array's first point. `alongV` sweeps v at fixed u, else u at fixed v.
void wrAppendPoleSweep(OdGePoint2dArray& uv, double fixed, double step, bool downward, bool alongV);
