// OdDbSpline: a NURBS curve that may also carry the fit data it was made from. A spline whose
// data do not make a curve (knot count against degree and control points, bad values) is kept
// empty: it draws nothing, its queries answer 147 "Degenerate geometry", and the audit removes it.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDbSplinePE.h"
#include "platform/ge/OdGeNurbCurve3d.h"

class OdDbSplineImpl : public OdDbEntityImpl {
 public:
  OdDbSplineImpl();

  enum CacheFlags : OdUInt8 { kEndsCoincide = 1, kPlanar = 2, kLinear = 4 };
  enum SplineFlags : OdUInt32 {
    kFitMethod = 1,
    kShowControlPoints = 2,
    kClosed = 4,
    kFitWithParam = 8
  };
  static constexpr OdUInt32 kControlDataParam = 15;

  void invalidatePlanarity() { m_cacheFlags = OdUInt8((m_cacheFlags & ~kPlanar) | kLinear); }
  void updatePlanarity();
  bool isPlanar() {
    updatePlanarity();
    return (m_cacheFlags & kPlanar) != 0;
  }
  bool isLinear() {
    updatePlanarity();
    return (m_cacheFlags & (kPlanar | kLinear)) == (kPlanar | kLinear);
  }
  // First and last fit point (else control point) closer than 1e-6; 147 without control points.
  bool endsCoincide() const;
  // The fit points and tangents, or the control data, as the file's degree and flags say; false
  // (the curve emptied) when they do not make a curve.
  bool setFromFileData(int degree, const OdGeKnotVector& knots,
                       const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                       bool periodic, const OdGePoint3dArray& fitPoints,
                       const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                       double fitTolerance);

  // Files up to "AC1024" keep the fit method, the display of control points, the closed flag and
  // the knot parameterization in extended data; they come back here, and the data go.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;

  OdGeNurbCurve3d m_curve;
  OdUInt8 m_cacheFlags = kPlanar;
  OdUInt32 m_splineFlags = 0;
  OdUInt32 m_knotParam = 0;
  double m_controlPointTolerance = 1e-10;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

class OdDbSpline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSpline);

  void getNurbsDefinition(int& degree, bool& rational, bool& closed, bool& periodic,
                          OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots,
                          OdGeDoubleArray& weights, double& controlPointTolerance) const;
  // 144 "General modeling failure" when the counts or values do not make a curve.
  OdResult setNurbsDefinition(int degree, bool rational, bool closed, bool periodic,
                              const OdGePoint3dArray& controlPoints, const OdGeKnotVector& knots,
                              const OdGeDoubleArray& weights, double controlPointTolerance = 1e-10);
  // 144 for a fit point beyond 1e31 or farther than 1e16 from the one before.
  OdResult setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                      const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
  int numControlPoints() const;
  int numFitPoints() const;
  OdGePoint3d controlPointAt(int index) const;
  int degree() const;
  bool isPlanarFlag() const;
  bool hasFitData() const;
  // The curve itself, for readers of its geometry.
  const OdGeNurbCurve3d& nurbsCurve() const;
  // The extension attached to the spline class (OdDbSplinePE.h), or null.
  OdDbSplinePEPtr asSplinePE() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  // The spline's own fields, after the entity's (also where a spline is kept without them).
  OdResult readDwgSplineData(OdDbDwgFiler* filer);
  void writeDwgSplineData(OdDbDwgFiler* filer) const;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // Splits at the corners (interior knots of full multiplicity where the control polygon
  // turns); 4 "Not applicable" for a smooth spline.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  bool isPlanar() const override;
  OdResult planeOf(OdGePlane& plane) const override;

  bool isClosedCurve() const override;
  OdResult startParameter(double& param) const override;
  OdResult endParameter(double& param) const override;
  OdResult startPointOf(OdGePoint3d& point) const override;
  OdResult endPointOf(OdGePoint3d& point) const override;
  OdResult pointAtParameter(double param, OdGePoint3d& point) const override;
  OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult distanceAtParameter(double param, double& dist) const override;
  OdResult parameterAtDistance(double dist, double& param) const override;
  OdResult firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;
  OdResult secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;
  OdResult enclosedArea(double& area) const override;
  OdResult splitAtParameters(const OdGeDoubleArray& params,
                             OdRxObjectPtrArray& curves) const override;
  OdResult reverseDirection() override;
  OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10) const override;
  OdResult setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal = nullptr,
                          double tolerance = 1e-10) override;

 protected:
  explicit OdDbSpline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSplineImpl* splineImpl() const {
    return static_cast<OdDbSplineImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;
