#pragma once
// Shared constants and enumerations of the geometry library.

inline constexpr double OdaPI = 3.14159265358979323846;
inline constexpr double Oda2PI = 6.283185307179586;
inline constexpr double OdaPI2 = OdaPI / 2.0;
inline constexpr double OdaPI4 = OdaPI / 4.0;
inline constexpr double OdaDegreesPerRadian = 180.0 / OdaPI;
inline constexpr double OdaRadiansPerDegree = OdaPI / 180.0;

// The tolerance the geometry library works with when none is given (OdGeTol's default):
// lengths, distances, cross products and determinants within it of zero count as zero.
inline constexpr double OdGeDefaultTol = 1e-10;

// The sentinel for "no extents": any real coordinate lies between -1e20 and 1e20.
inline constexpr double OdGeExtentsHuge = 1e20;

namespace OdGe {

// How an operation that can meet degenerate input ended. The values are stored and compared
// by callers (8: three collinear points, 12-14: plane fit answers), so they are fixed.
enum ErrorCondition {
  kOk = 0,
  k0This = 1,
  k0Arg1 = 2,
  k0Arg2 = 3,
  kPerpendicularArg1Arg2 = 4,
  kEqualArg1Arg2 = 5,
  kEqualArg1Arg3 = 6,
  kEqualArg2Arg3 = 7,
  kLinearlyDependentArg1Arg2Arg3 = 8,
  kArg1TooBig = 9,
  kArg1OnThis = 10,
  kArg1InsideThis = 11,
  kNonCoplanarGeometry = 12,
  kDegenerateGeometry = 13,
  kSingularPoint = 14
};

// What a set of points spans (the values are those the entities report).
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

// Which side of a plane a point lies on.
enum PointOnPlane { kOnPositiveSide = 1, kOnNegativeSide = -1, kOnPlane = 0 };

// Kinds of geometry entity. The numbers are part of the interface: drawing code stores them
// and switches on them (e.g. 11 circular arc, 17 elliptical arc, 21 linear entity, 25 plane).
enum EntityId {
  kEntity2d = 0,
  kEntity3d = 1,
  kPointEnt2d = 2,
  kPointEnt3d = 3,
  kPosition2d = 4,
  kPosition3d = 5,
  kPointOnCurve2d = 6,
  kPointOnCurve3d = 7,
  kPointOnSurface = 8,
  kBoundedPlane = 9,
  kCircArc2d = 10,
  kCircArc3d = 11,
  kConic2d = 12,
  kConic3d = 13,
  kCurve2d = 14,
  kCurve3d = 15,
  kEllipArc2d = 16,
  kEllipArc3d = 17,
  kLine2d = 18,
  kLine3d = 19,
  kLinearEnt2d = 20,
  kLinearEnt3d = 21,
  kLineSeg2d = 22,
  kLineSeg3d = 23,
  kPlanarEnt = 24,
  kPlane = 25,
  kRay2d = 26,
  kRay3d = 27,
  kSurface = 28,
  kSphere = 29,
  kCylinder = 30,
  kTorus = 31,
  kCone = 32,
  kSplineEnt2d = 33,
  kPolyline2d = 34,
  kAugPolyline2d = 35,
  kNurbCurve2d = 36,
  kDSpline2d = 37,
  kCubicSplineCurve2d = 38,
  kSplineEnt3d = 39,
  kPolyline3d = 40,
  kAugPolyline3d = 41,
  kNurbCurve3d = 42,
  kDSpline3d = 43,
  kCubicSplineCurve3d = 44,
  kTrimmedCrv2d = 45,
  kCompositeCrv2d = 46,
  kCompositeCrv3d = 47,
  kExternalSurface = 48,
  kNurbSurface = 49,
  kTrimmedSurface = 50,
  kOffsetSurface = 51,
  kEnvelope2d = 52,
  kCurveBoundedSurface = 53,
  kExternalCurve3d = 54,
  kExternalCurve2d = 55,
  kSurfaceCurve2dTo3d = 56,
  kSurfaceCurve3dTo2d = 57,
  kExternalBoundedSurface = 58,
  kCurveCurveInt2d = 59,
  kCurveCurveInt3d = 60,
  kBoundBlock2d = 61,
  kBoundBlock3d = 62,
  kOffsetCurve2d = 63,
  kOffsetCurve3d = 64,
  kPolynomCurve3d = 65,
  kBezierCurve3d = 66,
  kObject = 67,
  kFitData3d = 68,
  kHatch = 69,
  kTrimmedCurve2d = 70,
  kTrimmedCurve3d = 71,
  kCurveSampleData = 72,
  kEllipCone = 73,
  kEllipCylinder = 74,
  kIntervalBoundBlock = 75,
  kClipBoundary2d = 76,
  kExternalObject = 77,
  kCurveSurfaceInt = 78,
  kSurfaceSurfaceInt = 79,
  kHelix = 80,
  kSpunSurface = 81,
};

}  // namespace OdGe
