// The member definitions that the solid and the trace share (both forward to their record).
#pragma once

#include "db/entities/curves/OdDbTrace.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

// The setters refuse a bad index or normal before asking for write access, so a refused call
// changes nothing. The normal's test is written as a negation so that a NaN length fails it too.
// Setting the normal leaves the corners where they are, since they are world points. The DWG and
// DXF readers run the entity's part first and stop at its error; the R12 reader skips that step,
// because the record's own loop passes on the common groups. Extended data follows a transform
// only when the geometry accepted it.
#define ODDB_DEFINE_TRACE_LIKE_MEMBERS(ClassName)                                 \
  OdGePoint3d ClassName::cornerPoint(unsigned index) const {                      \
    assertReadEnabled();                                                          \
    if (index > 3) throw OdError_InvalidIndex();                                  \
    return traceImpl()->m_corners[index];                                         \
  }                                                                               \
  void ClassName::setCornerPoint(unsigned index, const OdGePoint3d& point) {      \
    if (index > 3) throw OdError_InvalidIndex();                                  \
    assertWriteEnabled();                                                         \
    traceImpl()->m_corners[index] = point;                                        \
  }                                                                               \
  OdGeVector3d ClassName::normalValue() const {                                   \
    assertReadEnabled();                                                          \
    return traceImpl()->m_normal;                                                 \
  }                                                                               \
  void ClassName::setNormalValue(const OdGeVector3d& normal) {                    \
    if (!(normal.length() > 1e-10)) throw OdError(eInvalidInput);                 \
    assertWriteEnabled();                                                         \
    traceImpl()->setNormal(normal);                                               \
  }                                                                               \
  double ClassName::thicknessValue() const {                                      \
    assertReadEnabled();                                                          \
    return traceImpl()->m_thickness;                                              \
  }                                                                               \
  void ClassName::setThicknessValue(double thickness) {                           \
    assertWriteEnabled();                                                         \
    traceImpl()->m_thickness = thickness;                                         \
  }                                                                               \
  OdResult ClassName::readDwgFields(OdDbDwgFiler* filer) {                        \
    const OdResult base = OdDbEntity::readDwgFields(filer);                       \
    return base != eOk ? base : traceImpl()->readDwg(filer, this);                \
  }                                                                               \
  void ClassName::writeDwgFields(OdDbDwgFiler* filer) const {                     \
    OdDbEntity::writeDwgFields(filer);                                            \
    traceImpl()->writeDwg(filer);                                                 \
  }                                                                               \
  OdResult ClassName::readDxfFields(OdDbDxfFiler* filer) {                        \
    const OdResult base = OdDbEntity::readDxfFields(filer);                       \
    return base != eOk ? base : traceImpl()->readDxf(filer, this);                \
  }                                                                               \
  void ClassName::writeDxfFields(OdDbDxfFiler* filer) const {                     \
    OdDbEntity::writeDxfFields(filer);                                            \
    traceImpl()->writeDxf(filer);                                                 \
  }                                                                               \
  OdResult ClassName::readDxfR12Fields(OdDbDxfFiler* filer) {                     \
    assertWriteEnabled();                                                         \
    return traceImpl()->readDxfR12(filer, this);                                  \
  }                                                                               \
  void ClassName::writeDxfR12Fields(OdDbDxfFiler* filer) const {                  \
    OdDbEntity::writeDxfR12Fields(filer);                                         \
    traceImpl()->writeDxfR12(filer);                                              \
  }                                                                               \
  bool ClassName::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {               \
    return traceImpl()->drawInWorld(worldDraw);                                   \
  }                                                                               \
  void ClassName::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {      \
    traceImpl()->drawInViewport(viewportDraw, this);                              \
  }                                                                               \
  double ClassName::thicknessForDraw() const { return traceImpl()->m_thickness; } \
  OdResult ClassName::transformByDefault(const OdGeMatrix3d& xform) {             \
    assertWriteEnabled();                                                         \
    const OdResult result = traceImpl()->transformPoint(xform);                   \
    if (result == eOk) transformXdataByMatrix(xform);                             \
    return result;                                                                \
  }                                                                               \
  OdResult ClassName::planeOf(OdGePlane& plane) const {                           \
    assertReadEnabled();                                                          \
    plane.set(traceImpl()->m_corners[0], traceImpl()->m_normal);                  \
    return eOk;                                                                   \
  }
