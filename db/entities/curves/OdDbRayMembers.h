// The member definitions that rays and construction lines share. `IsRay` picks the differences:
// the ray starts at its base point and only points ahead of it are on it.
#pragma once

#include <cmath>
#include "db/entities/curves/OdDbRay.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeLinearEnt3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

// Expands to ordinary, non-inline definitions, so use it in just one source file per class. IsRay
// is tested with plain `if`, so both branches must compile for both classes. A ray refuses
// parameters below -1e-10; a construction line takes any sign. Distance drops the sign (parameter
// -5 gives 5), while parameterAtDistance returns the distance itself. Infinite ends report
// eNotApplicable and extents eInvalidExtents, as no finite box holds the line. DWG reads and
// writes must keep the same order. setFromGeCurve checks the type before its static_cast and
// before asking for write access.
#define ODDB_DEFINE_RAY_LIKE_MEMBERS(ClassName, IsRay, Subclass)                                \
  OdGePoint3d ClassName::basePoint() const {                                                    \
    assertReadEnabled();                                                                        \
    return rayImpl()->m_basePoint;                                                              \
  }                                                                                             \
  void ClassName::setBasePoint(const OdGePoint3d& point) {                                      \
    assertWriteEnabled();                                                                       \
    rayImpl()->m_basePoint = point;                                                             \
  }                                                                                             \
  OdGeVector3d ClassName::unitDir() const {                                                     \
    assertReadEnabled();                                                                        \
    return rayImpl()->m_direction;                                                              \
  }                                                                                             \
  void ClassName::setUnitDir(const OdGeVector3d& direction) {                                   \
    assertWriteEnabled();                                                                       \
    rayImpl()->m_direction = direction.normal();                                                \
  }                                                                                             \
  OdResult ClassName::readDwgFields(OdDbDwgFiler* filer) {                                      \
    const OdResult base = OdDbEntity::readDwgFields(filer);                                     \
    if (base != eOk) return base;                                                               \
    rayImpl()->m_basePoint = filer->rdPoint3d();                                                \
    rayImpl()->m_direction = filer->rdVector3d();                                               \
    return eOk;                                                                                 \
  }                                                                                             \
  void ClassName::writeDwgFields(OdDbDwgFiler* filer) const {                                   \
    OdDbEntity::writeDwgFields(filer);                                                          \
    filer->wrPoint3d(rayImpl()->m_basePoint);                                                   \
    filer->wrVector3d(rayImpl()->m_direction);                                                  \
  }                                                                                             \
  OdResult ClassName::readDxfFields(OdDbDxfFiler* filer) {                                      \
    const OdResult base = OdDbEntity::readDxfFields(filer);                                     \
    if (base != eOk) return base;                                                               \
    if (!filer->atSubclassData(Subclass)) return eOk;                                           \
    std::vector<OdUInt8> graphics;                                                              \
    while (!filer->atEndOfObject() && !filer->atExtendedData()) {                               \
      const int code = filer->nextItem();                                                       \
      if (code == 10)                                                                           \
        rayImpl()->m_basePoint = filer->rdPoint3d();                                            \
      else if (code == 11)                                                                      \
        rayImpl()->m_direction = filer->rdVector3d();                                           \
      else if (!(IsRay))                                                                        \
        rayImpl()->readDxfGroup(this, filer, code, graphics);                                   \
    }                                                                                           \
    return eOk;                                                                                 \
  }                                                                                             \
  void ClassName::writeDxfFields(OdDbDxfFiler* filer) const {                                   \
    if (filer->dwgVersion() < OdDb::vAC10) return;                                              \
    OdDbEntity::writeDxfFields(filer);                                                          \
    filer->wrSubclassMarker(Subclass);                                                          \
    filer->wrPoint3d(10, rayImpl()->m_basePoint);                                               \
    filer->wrVector3d(11, rayImpl()->m_direction, 16);                                          \
  }                                                                                             \
  bool ClassName::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {                             \
    const OdDbRayImpl* impl = rayImpl();                                                        \
    const OdGePoint3d through = impl->m_basePoint + impl->m_direction;                          \
    if (IsRay)                                                                                  \
      worldDraw->worldGeometry().drawRay(impl->m_basePoint, through);                           \
    else                                                                                        \
      worldDraw->worldGeometry().drawXline(impl->m_basePoint, through);                         \
    return true;                                                                                \
  }                                                                                             \
  OdResult ClassName::transformByDefault(const OdGeMatrix3d& xform) {                           \
    assertWriteEnabled();                                                                       \
    rayImpl()->transformBy(xform);                                                              \
    transformXdataByMatrix(xform);                                                              \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::computeGeometricExtents(OdGeExtents3d&) const { return eInvalidExtents; } \
  OdResult ClassName::planeOf(OdGePlane& plane) const {                                         \
    assertReadEnabled();                                                                        \
    plane.set(rayImpl()->m_basePoint, rayImpl()->m_direction.perpVector());                     \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::startParameter(double& param) const {                                     \
    if (!(IsRay)) return eNotApplicable;                                                        \
    param = 0.0;                                                                                \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::endParameter(double&) const { return eNotApplicable; }                    \
  OdResult ClassName::startPointOf(OdGePoint3d& point) const {                                  \
    if (!(IsRay)) return eNotApplicable;                                                        \
    point = basePoint();                                                                        \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::endPointOf(OdGePoint3d&) const { return eNotApplicable; }                 \
  OdResult ClassName::pointAtParameter(double param, OdGePoint3d& point) const {                \
    assertReadEnabled();                                                                        \
    if ((IsRay) && param < -1e-10) return eInvalidInput;                                        \
    point = rayImpl()->m_basePoint + rayImpl()->m_direction * param;                            \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::parameterAtPoint(const OdGePoint3d& point, double& param) const {         \
    assertReadEnabled();                                                                        \
    return rayImpl()->parameterOf(point, !(IsRay), param) ? eOk : eInvalidInput;                \
  }                                                                                             \
  OdResult ClassName::distanceAtParameter(double param, double& dist) const {                   \
    dist = std::fabs(param);                                                                    \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::parameterAtDistance(double dist, double& param) const {                   \
    param = dist;                                                                               \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::firstDerivativeAtParameter(double, OdGeVector3d& deriv) const {           \
    deriv = unitDir();                                                                          \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::secondDerivativeAtParameter(double, OdGeVector3d& deriv) const {          \
    deriv = OdGeVector3d(0.0, 0.0, 0.0);                                                        \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::enclosedArea(double& area) const {                                        \
    area = 0.0;                                                                                 \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {            \
    assertReadEnabled();                                                                        \
    if (IsRay)                                                                                  \
      curve = std::make_unique<OdGeRay3d>(rayImpl()->m_basePoint, rayImpl()->m_direction);      \
    else                                                                                        \
      curve = std::make_unique<OdGeLine3d>(rayImpl()->m_basePoint, rayImpl()->m_direction);     \
    return eOk;                                                                                 \
  }                                                                                             \
  OdResult ClassName::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d*, double) {   \
    if (curve.type() != ((IsRay) ? OdGe::kRay3d : OdGe::kLine3d)) return eWrongObjectType;      \
    const auto& line = static_cast<const OdGeLinearEnt3d&>(curve);                              \
    assertWriteEnabled();                                                                       \
    rayImpl()->m_basePoint = line.pointOnLine();                                                \
    rayImpl()->m_direction = line.direction().normal();                                         \
    return eOk;                                                                                 \
  }
