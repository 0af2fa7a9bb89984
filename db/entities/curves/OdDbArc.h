// OdDbArc: the counterclockwise part of a circle from its start angle to its end angle, both
// measured in the OCS of the normal.
#pragma once

#include "db/entities/curves/OdDbCircle.h"

class OdDbArcImpl : public OdDbCircleImpl {
 public:
  OdResult transformPoint(const OdGeMatrix3d& xform) override;
  // The end angle moved into [start, start + 2 pi).
  double endParam() const;
  // Angles as the setters keep them: in [0, 2 pi], 2 pi only from a negative whole turn.
  static double normalizedAngle(double angle);

  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
};

class OdDbArc : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbArc);

  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& center);
  double radiusValue() const;
  void setRadiusValue(double radius);
  double startAngleValue() const;
  void setStartAngleValue(double angle);
  double endAngleValue() const;
  void setEndAngleValue(double angle);
  OdGeVector3d normalValue() const;
  void setNormalValue(const OdGeVector3d& normal);
  double thicknessValue() const;
  void setThicknessValue(double thickness);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  double thicknessForDraw() const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;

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
  explicit OdDbArc(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbArcImpl* arcImpl() const { return static_cast<OdDbArcImpl*>(OdDbObjectImpl::getImpl(this)); }
};
using OdDbArcPtr = OdSmartPtr<OdDbArc>;

// The same for an arc, its record's circle part followed by the arc's marker and its two angles
// (in degrees, as the file gives them).
bool odDbReadPlainArcDxf(OdDbArc* arc, const OdDbObjectId& layer, const OdGePoint3d& center,
                         double radius, double startDegrees, double endDegrees);
