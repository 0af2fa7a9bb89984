#pragma once
// The adapter through which the platform evaluates a model surface: it holds one platform
// surface (plane, cylinder, cone, sphere, torus or NURBS surface) that a surface definition
// built, and answers the platform's external-surface queries by forwarding them to it.
#include <memory>
#include "platform/ge/OdGeExternalSurface.h"

namespace ACIS {

class ABSurface_ExternalImpl : public OdIGeExternalSurface {
 public:
  ABSurface_ExternalImpl() = default;
  ~ABSurface_ExternalImpl() override;
  ABSurface_ExternalImpl(const ABSurface_ExternalImpl&) = delete;
  ABSurface_ExternalImpl& operator=(const ABSurface_ExternalImpl&) = delete;

  int externalKind() const override { return 0; }
  bool isPlane() const override { return kindIs(OdGe::kPlane); }
  bool isSphere() const override { return kindIs(OdGe::kSphere); }
  bool isCylinder() const override { return kindIs(OdGe::kCylinder); }
  bool isCone() const override { return kindIs(OdGe::kCone); }
  bool isEllipCylinder() const override { return kindIs(OdGe::kEllipCylinder); }
  bool isEllipCone() const override { return kindIs(OdGe::kEllipCone); }
  bool isTorus() const override { return kindIs(OdGe::kTorus); }
  bool isOwnerOfSurface() const override { return m_owned != nullptr; }
  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override {
    m_surface->getEnvelope(uRange, vRange);
  }
  bool isClosedInU(const OdGeTol& tol) const override { return m_surface->isClosedInU(tol); }
  bool isClosedInV(const OdGeTol& tol) const override { return m_surface->isClosedInV(tol); }
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv, OdGeVector3dArray& derivatives,
                        OdGeVector3d& normal) const override {
    return m_surface->evalPoint(param, numDeriv, derivatives, normal);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                        OdGeVector3dArray& derivatives) const override {
    return m_surface->evalPoint(param, numDeriv, derivatives);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override {
    return m_surface->evalPoint(param);
  }
  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol) const override {
    return m_surface->paramOf(point, tol);
  }
  bool isNormalReversed() const override { return m_surface->isNormalReversed(); }
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol) const override {
    return m_surface->isOn(point, tol);
  }
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const override {
    return m_surface->closestPointTo(point, tol);
  }
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const override {
    return m_surface->distanceTo(point, tol);
  }
  void reverseNormal() override { m_surface->reverseNormal(); }
  int adapterKind() const override { return OdGe::kExternalSurface; }
  bool isAdapterKind(int kind) const override { return kind == adapterKind(); }
  bool supportPointQuery(const OdGePoint3d&, OdGePoint3d&) const override { return false; }
  bool isNurbs() const override { return kindIs(OdGe::kNurbSurface); }
  bool hasSurface() const override { return m_surface != nullptr; }
  bool copySurface(std::unique_ptr<OdGeSurface>& surface) const override;
  // From another adapter: its surface, copied when it owns it, shared otherwise. From a
  // foreign implementation: OdError_GeNotImplemted.
  OdIGeExternalSurface& assign(const OdIGeExternalSurface& other) override;
  std::unique_ptr<OdIGeExternalSurface> clone() const override;

  // Holds a new copy of the surface with the copy flag (and owns it), else the surface itself.
  void set(OdGeSurface* surface, int ignored, bool makeCopy);
  void makeOwnedCopy();
  const OdGeSurface* surface() const { return m_surface; }

 private:
  bool kindIs(OdGe::EntityId kind) const { return m_surface && m_surface->type() == kind; }

  // The surface held: the owned copy, or the caller's surface.
  OdGeSurface* m_surface = nullptr;
  std::unique_ptr<OdGeSurface> m_owned;
};

}  // namespace ACIS
