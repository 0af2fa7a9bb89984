// OdDbRay: a half-infinite line from a base point along a unit direction. Its parameter is the
// signed distance from the base point. The construction line shares its record.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// The data behind both a ray and a construction line. Points are evaluated as m_basePoint +
// m_direction * param, so a parameter equals a distance just as long as the direction has length
// 1. setUnitDir, setFromGeCurve and transformBy normalise what they store for this reason; new
// code that sets m_direction should do likewise.
class OdDbRayImpl : public OdDbEntityImpl {
 public:
  // The direction is brought back to unit length after the matrix, so parameters do not scale
  // away: after a uniform scaling by 2, the point that was at parameter 3 is found at parameter 6.
  // Parameters saved before a scaling must be computed again.
  void transformBy(const OdGeMatrix3d& xform);
  // The signed distance of the point along the direction; false when it is off the line (or,
  // for a ray, behind the base point).
  bool parameterOf(const OdGePoint3d& point, bool bothWays, double& param) const;

  // The point at parameter 0. It is the start of a ray, but on a construction line just a
  // reference point, with positive and negative parameters on either side.
  OdGePoint3d m_basePoint;
  // Starts as the X axis rather than a zero vector, so a new record already describes a line: with
  // the base point at the origin, parameter 5 gives (5, 0, 0).
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

// The operations that rays and construction lines share.
#define ODDB_RAY_LIKE_MEMBERS                                                             \
  OdGePoint3d basePoint() const;                                                          \
  void setBasePoint(const OdGePoint3d& point);                                            \
  OdGeVector3d unitDir() const;                                                           \
  void setUnitDir(const OdGeVector3d& direction);                                         \
  OdResult readDwgFields(OdDbDwgFiler* filer) override;                                   \
  void writeDwgFields(OdDbDwgFiler* filer) const override;                                \
  OdResult readDxfFields(OdDbDxfFiler* filer) override;                                   \
  void writeDxfFields(OdDbDxfFiler* filer) const override;                                \
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;                          \
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;                        \
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;                \
  OdResult planeOf(OdGePlane& plane) const override;                                      \
  OdResult startParameter(double& param) const override;                                  \
  OdResult endParameter(double& param) const override;                                    \
  OdResult startPointOf(OdGePoint3d& point) const override;                               \
  OdResult endPointOf(OdGePoint3d& point) const override;                                 \
  OdResult pointAtParameter(double param, OdGePoint3d& point) const override;             \
  OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const override;      \
  OdResult distanceAtParameter(double param, double& dist) const override;                \
  OdResult parameterAtDistance(double dist, double& param) const override;                \
  OdResult firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;  \
  OdResult secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const override; \
  OdResult enclosedArea(double& area) const override;                                     \
  OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10)       \
      const override;                                                                     \
  OdResult setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal = nullptr, \
                          double tolerance = 1e-10) override;                             \
                                                                                          \
 protected:                                                                               \
  OdDbRayImpl* rayImpl() const { return static_cast<OdDbRayImpl*>(OdDbObjectImpl::getImpl(this)); }

// A curve whose declarations come from the macro above and whose bodies come from
// ODDB_DEFINE_RAY_LIKE_MEMBERS, expanded in OdDbRay.cpp with IsRay set to true. A new shared
// operation needs an entry in both macros; adding it to one alone breaks the build or the link.
class OdDbRay : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRay);
  // The macro ends in a protected section, where it places rayImpl(). A public member added after
  // this line needs its own access label.
  ODDB_RAY_LIKE_MEMBERS

 protected:
  // The implementation must be an OdDbRayImpl or derive from it: rayImpl() casts to that type with
  // no run-time check.
  explicit OdDbRay(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  // Lets instances of this template reach the protected constructor, which ordinary callers cannot
  // use.
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRayPtr = OdSmartPtr<OdDbRay>;
