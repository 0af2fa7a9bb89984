// OdDbEllipse: an elliptical arc in space. The geometry is held whole by an elliptical arc of the
// geometry library; its parameters are eccentric angles, while the public angles are the polar
// angles of the points about the normal from the major axis.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGeEllipArc3d.h"

class OdDbEllipseImpl : public OdDbEntityImpl {
 public:
  // Major axis, minor axis from normal x major, radii and parameters at once. An end parameter
  // below the start one (an arc stored across parameter 0) is moved up by whole turns: the arc
  // always runs anticlockwise from its start, at most one turn.
  void setArc(const OdGePoint3d& center, const OdGeVector3d& normal,
              const OdGeVector3d& majorAxisVector, double ratio, double startParam,
              double endParam);
  double ratio() const { return m_ratio; }
  // Takes the file values back from the arc after a change of its geometry.
  void syncFromArc();

  OdGeEllipArc3d m_arc;
  // The values as given (file or definition), so that writing them back is exact: the arc keeps
  // unit axes and radii, from which they come back only up to rounding.
  OdGeVector3d m_majorVector = OdGeVector3d::kXAxis;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_ratio = 1.0;
};

class OdDbEllipse : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEllipse);

  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& center);
  OdGeVector3d normalVector() const;
  OdGeVector3d majorAxisVector() const;
  OdGeVector3d minorAxisVector() const;
  double radiusRatioValue() const;
  double startAngleValue() const;
  double endAngleValue() const;
  void setStartParamValue(double param);
  void setEndParamValue(double param);
  void getDefinition(OdGePoint3d& center, OdGeVector3d& unitNormal, OdGeVector3d& majorAxis,
                     double& ratio, double& startAngle, double& endAngle) const;
  // Throws 5 "Invalid input" (nothing changed) for a ratio outside [1e-6, 1], a zero normal or
  // major axis, or a normal not perpendicular to the major axis. Equal angles give a full ellipse.
  void setDefinition(const OdGePoint3d& center, const OdGeVector3d& unitNormal,
                     const OdGeVector3d& majorAxis, double ratio, double startAngle = 0.0,
                     double endAngle = 6.283185307179586);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The same groups without subclass markers, each coordinate a group of its own (the record of
  // a file from R13 on written without markers; R12 files hold no ellipses).
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;

  bool isClosedCurve() const override;
  bool isPeriodicCurve() const override { return true; }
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
  OdResult reverseDirection() override;
  OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10) const override;
  OdResult setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal = nullptr,
                          double tolerance = 1e-10) override;

 protected:
  explicit OdDbEllipse(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbEllipseImpl* ellipseImpl() const {
    return static_cast<OdDbEllipseImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;

// Polar angle about the normal of the point at an eccentric parameter, and back (ratio minor /
// major); each stays within the turn of its argument.
double odEllipseAngleFromParam(double param, double ratio);
double odEllipseParamFromAngle(double angle, double ratio);

// What a circle or arc becomes when a matrix it cannot take transforms a copy of it: an ellipse
// of ratio 1 with the source's common data, or, when no ellipse can be defined, a line from
// `lineStart` to `lineEnd`. Not transformed yet.
OdDbEntityPtr odEllipseOrLineForCircle(const OdDbEntity* source, const OdGePoint3d& center,
                                       const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
                                       double startAngle, double endAngle,
                                       const OdGePoint3d& lineStart, const OdGePoint3d& lineEnd);
