#pragma once
// A curve on a surface: a 2D curve in the surface's parameter plane carried onto the surface,
// point(t) = surface.evalPoint(curve2d.evalPoint(t)), over the 2D curve's interval.
#include <memory>
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeSurface.h"

class OdGeSurfaceCurve2dTo3dImpl : public OdGeCurve3d {
 public:
  // Keeps copies of both.
  OdGeSurfaceCurve2dTo3dImpl(const OdGeCurve2d& curve, const OdGeSurface& surface);
  OdGeSurfaceCurve2dTo3dImpl(const OdGeSurfaceCurve2dTo3dImpl& other);
  OdGeSurfaceCurve2dTo3dImpl& operator=(const OdGeSurfaceCurve2dTo3dImpl&) = delete;

  OdGe::EntityId type() const override { return OdGe::kSurfaceCurve2dTo3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kSurfaceCurve2dTo3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeSurfaceCurve2dTo3dImpl>(*this);
  }
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

  void getInterval(OdGeInterval& interval) const override { m_curve->getInterval(interval); }
  bool setInterval(const OdGeInterval& interval) override { return m_curve->setInterval(interval); }
  using OdGeCurve3d::evalPoint;
  // The chain rule: d/dt = Su·u' + Sv·v'.
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  OdGeCurve3d& reverseParam() override;

  const OdGeCurve2d& curve2d() const { return *m_curve; }
  const OdGeSurface& surface() const { return *m_surface; }

 private:
  std::unique_ptr<OdGeCurve2d> m_curve;
  std::unique_ptr<OdGeSurface> m_surface;
};
