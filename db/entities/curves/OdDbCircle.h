// OdDbCircle: a full circle in the plane of its normal. The centre is a world point in memory
// and an OCS point in files.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbCircleImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  void setThickness(double thickness) override { m_thickness = thickness; }
  // 137 "Cannot transform by non-uniform scaling matrix" (nothing changed) for a matrix that
  // scales the plane's axes differently or skews them.
  OdResult transformPoint(const OdGeMatrix3d& xform) override;
  OdGePoint3d centerInOcs() const;
  void setCenterFromOcs(const OdGePoint3d& ocsCenter);
  // P(t) = centre + M (r cos t, r sin t, 0), M the plane's axes.
  OdGePoint3d pointAt(double angle) const;
  OdGeVector3d vectorAt(double angle) const;

  // The groups and fields the arc shares; the arc adds its angles after them.
  OdResult readDxfCircleGroups(OdDbEntity* entity, OdDbDxfFiler* filer, bool stopAtMarker);
  void writeDxfCircleGroups(OdDbDxfFiler* filer) const;
  void readDwgCircleFields(OdDbDwgFiler* filer, const OdDbObject* object);
  void writeDwgCircleFields(OdDbDwgFiler* filer) const;
  // The R12 groups of both, the arc's angles included when asked for.
  void readDxfR12(OdDbEntity* entity, OdDbDxfFiler* filer, double* startAngle, double* endAngle);
  void writeDxfR12(OdDbDxfFiler* filer) const;

  double m_radius = 0.0;
  OdGePoint3d m_center;
};

class OdDbCircle : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCircle);

  OdGePoint3d centerPoint() const;
  void setCenterPoint(const OdGePoint3d& center);
  double radiusValue() const;
  void setRadiusValue(double radius);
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
  // A matrix the circle cannot take makes an ellipse (or, failing that, a line) copy.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;

  bool isClosedCurve() const override { return true; }
  bool isPeriodicCurve() const override { return true; }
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
  OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10) const override;
  OdResult setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal = nullptr,
                          double tolerance = 1e-10) override;

 protected:
  explicit OdDbCircle(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbCircleImpl* circleImpl() const {
    return static_cast<OdDbCircleImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;

// Copies the extended data and the common entity properties of `source` into `target`.
void odCopyEntityCommonData(const OdDbEntity* source, OdDbEntity* target);

// What reading a DXF record of the loader's filer gives a new circle bound to its stub when the
// record holds only its handle, the owner its stub has, the entity's marker, a layer name that
// gave `layer`, the circle's marker, its centre in full and its radius: false, with nothing
// changed, when the read would do more (odDbReadPlainEntityDxf), the record then to be read
// whole.
bool odDbReadPlainCircleDxf(OdDbCircle* circle, const OdDbObjectId& layer,
                            const OdGePoint3d& center, double radius);
