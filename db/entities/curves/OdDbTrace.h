// OdDbTrace: a filled quadrilateral (or triangle) in the plane of its normal, optionally extruded
// by its thickness. The solid shares its record and its whole behaviour. Corners are world
// points in memory and OCS points in files; the outline runs corner 0, 1, 3, 2.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"

// The corners are this record's own; normal and thickness are inherited. All of them are read and
// set directly by the entity classes, which do the open-state and argument checks first, so
// nothing here repeats those.
class OdDbTraceImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  // Only the number changes: the corners lie on the base face, and the extruded face is worked out
  // when drawing.
  void setThickness(double thickness) override { m_thickness = thickness; }
  OdResult transformPoint(const OdGeMatrix3d& xform) override;
  // Run once at the end of a read, when both the corners and the normal are known. With a normal
  // other than the world one, a second call would move the corners again.
  void pointsFromOcs();
  // Throws 28 "Invalid index" above 3.
  OdGePoint3d cornerPointInOcs(unsigned index) const;

  // The entity goes along because checking the normal and reading the common DXF groups both need
  // it.
  OdResult readDwg(OdDbDwgFiler* filer, OdDbEntity* entity);
  void writeDwg(OdDbDwgFiler* filer) const;
  OdResult readDxf(OdDbDxfFiler* filer, OdDbEntity* entity);
  void writeDxf(OdDbDxfFiler* filer) const;
  OdResult readDxfR12(OdDbDxfFiler* filer, OdDbEntity* entity);
  void writeDxfR12(OdDbDxfFiler* filer) const;
  bool drawInWorld(OdGiWorldDraw* worldDraw) const;
  void drawInViewport(OdGiViewportDraw* viewportDraw, const OdDbEntity* entity) const;

  // The order zigzags. For a unit square the corners are (0,0), (1,0), (0,1), (1,1), and the
  // outline 0, 1, 3, 2 gives (0,0), (1,0), (1,1), (0,1).
  OdGePoint3d m_corners[4];
};

// The operations that the solid and the trace share, declared once for both classes.
#define ODDB_TRACE_LIKE_MEMBERS                                           \
  OdGePoint3d cornerPoint(unsigned index) const;                          \
  void setCornerPoint(unsigned index, const OdGePoint3d& point);          \
  OdGeVector3d normalValue() const;                                       \
  void setNormalValue(const OdGeVector3d& normal);                        \
  double thicknessValue() const;                                          \
  void setThicknessValue(double thickness);                               \
  OdResult readDwgFields(OdDbDwgFiler* filer) override;                   \
  void writeDwgFields(OdDbDwgFiler* filer) const override;                \
  OdResult readDxfFields(OdDbDxfFiler* filer) override;                   \
  void writeDxfFields(OdDbDxfFiler* filer) const override;                \
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;                \
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;             \
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;          \
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override; \
  double thicknessForDraw() const override;                               \
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;        \
  bool isPlanar() const override { return true; }                         \
  OdResult planeOf(OdGePlane& plane) const override;                      \
                                                                          \
 protected:                                                               \
  OdDbTraceImpl* traceImpl() const {                                      \
    return static_cast<OdDbTraceImpl*>(OdDbObjectImpl::getImpl(this));    \
  }

class OdDbTrace : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTrace);
  // The macro ends in a protected section, so a public member added below it needs its own access
  // label.
  ODDB_TRACE_LIKE_MEMBERS

 protected:
  // The record must be an OdDbTraceImpl: traceImpl() casts to it without a check.
  explicit OdDbTrace(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTracePtr = OdSmartPtr<OdDbTrace>;
