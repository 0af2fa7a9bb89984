// OdDbLine: a line segment between two world points. Its parameter is the distance from the
// start point; the normal only orients its thickness.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbLineImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  void setThickness(double thickness) override { m_thickness = thickness; }
  OdResult transformPoint(const OdGeMatrix3d& xform) override;
  void setPoints(const OdGePoint3d& start, const OdGePoint3d& end) {
    m_start = start;
    m_end = end;
  }

  OdGePoint3d m_start;
  OdGePoint3d m_end;
};

class OdDbLine : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLine);

  OdGePoint3d startPointValue() const;
  OdGePoint3d endPointValue() const;
  void setStartPointValue(const OdGePoint3d& point);
  void setEndPointValue(const OdGePoint3d& point);
  OdGeVector3d normalValue() const;
  // A vector not longer than 1e-10 throws 5 "Invalid input".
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
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  bool extentsWhileClosed(OdGeExtents3d& extents) const override;
  bool addExtentsWhileClosed(OdGeExtents3d& box) const override;
  bool lineWhileClosed(OdGePoint3d ends[2], OdGeVector3d& normal) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;

  OdResult endParameter(double& param) const override;
  OdResult startPointOf(OdGePoint3d& point) const override;
  OdResult endPointOf(OdGePoint3d& point) const override;
  // The point on the extended line is delivered even when the answer is 5 (beyond the ends).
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
  explicit OdDbLine(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbLineImpl* lineImpl() const {
    return static_cast<OdDbLineImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbLinePtr = OdSmartPtr<OdDbLine>;

// What reading a DXF record of the loader's filer gives a new line bound to its stub when the
// record holds only its handle, the owner its stub has, the entity's marker, a layer name that
// gave `layer`, the line's marker and its two points, each coordinate given: false, with
// nothing changed, when the read would do more (odDbReadPlainEntityDxf), the record then to be
// read whole.
bool odDbReadPlainLineDxf(OdDbLine* line, const OdDbObjectId& layer, const OdGePoint3d& start,
                          const OdGePoint3d& end);
