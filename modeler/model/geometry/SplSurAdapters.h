#pragma once
// Two more ways the platform sees model surfaces (entity kind 48): the revolved spline surface,
// evaluated exactly as its profile turned about its axis, and a blend's support, which answers
// only its nearest point so that the rolling-ball construction can take the two supports as
// surfaces. Operations they do not answer raise OdError_GeNotImplemted.
#include <memory>
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeExternalSurface.h"

namespace ACIS {

class Rot_spl_sur;
class BlendSupport;

// Raises OdError_GeNotImplemted naming the operation (through the platform's handler, whose
// other errors pass on unchanged).
[[noreturn]] void reportAdapterNotImplemented(const char* operation);

class spl_sur_ExternalImpl : public OdIGeExternalSurface {
 public:
  spl_sur_ExternalImpl() = default;
  ~spl_sur_ExternalImpl() override;
  spl_sur_ExternalImpl(const spl_sur_ExternalImpl&) = delete;
  spl_sur_ExternalImpl& operator=(const spl_sur_ExternalImpl&) = delete;

  int externalKind() const override { return 0; }
  bool isPlane() const override { return false; }
  bool isSphere() const override { return false; }
  bool isCylinder() const override { return false; }
  bool isCone() const override { return false; }
  bool isEllipCylinder() const override { return false; }
  bool isEllipCone() const override { return false; }
  bool isTorus() const override { return false; }
  bool isOwnerOfSurface() const override { return m_owned; }
  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  // Closed by the closure form, else when the profile is closed over the whole u range.
  bool isClosedInU(const OdGeTol& tol) const override;
  // Closed by the closure form, else when the v range spans a whole turn.
  bool isClosedInV(const OdGeTol& tol) const override;
  // The profile's point at u turned by v (radians) about the axis; first derivatives only
  // (more are not implemented).
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv, OdGeVector3dArray& derivatives,
                        OdGeVector3d& normal) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                        OdGeVector3dArray& derivatives) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  // The angle that turns a reference point of the profile into the point's half plane, and
  // the profile's parameter of the point turned back by it.
  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol) const override;
  bool isNormalReversed() const override { return m_normalReversed; }
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const override;
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const override;
  void reverseNormal() override { m_normalReversed = !m_normalReversed; }
  int adapterKind() const override { return OdGe::kExternalSurface; }
  bool isAdapterKind(int kind) const override { return kind == adapterKind(); }
  bool supportPointQuery(const OdGePoint3d&, OdGePoint3d&) const override { return false; }
  bool isNurbs() const override { return false; }
  bool hasSurface() const override { return m_surface != nullptr; }
  bool copySurface(std::unique_ptr<OdGeSurface>&) const override { return false; }
  OdIGeExternalSurface& assign(const OdIGeExternalSurface& other) override;
  std::unique_ptr<OdIGeExternalSurface> clone() const override;

  // The surface is referred to, never destroyed here; an owned one is not implemented (the
  // handler is told first, then the surface is taken all the same).
  void set(const Rot_spl_sur* surface, int ignored, bool owned);
  void makeOwnedCopy();

 private:
  // The profile's platform curve, limited to the u range; built on first use.
  const OdGeCurve3d* profileCurve() const;
  OdGePoint3d turned(const OdGePoint3d& point, double angle) const;

  const Rot_spl_sur* m_surface = nullptr;
  bool m_owned = false;
  mutable std::unique_ptr<OdGeCurve3d> m_profile;
  mutable bool m_profileTried = false;
  bool m_normalReversed = false;
};

class blendSupportExternalImpl : public OdIGeExternalSurface {
 public:
  blendSupportExternalImpl() = default;
  blendSupportExternalImpl(const blendSupportExternalImpl&) = delete;
  blendSupportExternalImpl& operator=(const blendSupportExternalImpl&) = delete;

  int externalKind() const override { return 0; }
  bool isPlane() const override;
  bool isSphere() const override;
  bool isCylinder() const override;
  bool isCone() const override;
  bool isEllipCylinder() const override;
  bool isEllipCone() const override;
  bool isTorus() const override;
  bool isOwnerOfSurface() const override;
  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  bool isClosedInU(const OdGeTol& tol) const override;
  bool isClosedInV(const OdGeTol& tol) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv, OdGeVector3dArray& derivatives,
                        OdGeVector3d& normal) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                        OdGeVector3dArray& derivatives) const override;
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol) const override;
  bool isNormalReversed() const override { return m_normalReversed; }
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const override;
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const override;
  void reverseNormal() override { m_normalReversed = !m_normalReversed; }
  int adapterKind() const override { return OdGe::kExternalSurface; }
  bool isAdapterKind(int kind) const override { return kind == adapterKind(); }
  // The support's own nearest point.
  bool supportPointQuery(const OdGePoint3d& point, OdGePoint3d& result) const override;
  bool isNurbs() const override { return false; }
  bool hasSurface() const override { return m_support != nullptr; }
  bool copySurface(std::unique_ptr<OdGeSurface>&) const override { return false; }
  OdIGeExternalSurface& assign(const OdIGeExternalSurface& other) override;
  std::unique_ptr<OdIGeExternalSurface> clone() const override;

  void set(BlendSupport* support, int ignored, bool owned);
  void makeOwnedCopy();

 private:
  BlendSupport* m_support = nullptr;
  bool m_owned = false;
  bool m_normalReversed = false;
};

}  // namespace ACIS
