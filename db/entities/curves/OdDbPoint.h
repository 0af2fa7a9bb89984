// OdDbPoint: a single position. Its look comes from the drawing's PDMODE and PDSIZE: a dot needs
// no view, while the symbols are drawn per view (a size of 0 or below is a share of the view's
// height). Points on the layer "Defpoints" are always dots, drawn with the traits of layer "0".
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"

class OdGiGeometry;

class OdDbPointImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  void setThickness(double thickness) override { m_thickness = thickness; }
  // The display symbol of mode `mode` and size `size` in the point's own frame.
  void drawShape(OdGiGeometry& geometry, double size, int mode) const;

  OdGePoint3d m_position;
  double m_xAxisAngle = 0.0;
};

class OdDbPoint : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPoint);

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  double ecsRotation() const;
  void setEcsRotation(double angle);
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

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  double thicknessForDraw() const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;

 protected:
  explicit OdDbPoint(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbPointImpl* pointImpl() const {
    return static_cast<OdDbPointImpl*>(OdDbObjectImpl::getImpl(this));
  }
  // True when the point's layer (layer "0" without one) is the drawing's "Defpoints".
  bool onDefpoints(OdDbDatabase* db) const;
};
using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
