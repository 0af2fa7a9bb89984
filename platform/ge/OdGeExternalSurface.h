#pragma once
// Surfaces that live outside the geometry library (a solid model's surfaces): the interface
// their owner implements, and the bounded surface the library evaluates through it.
#include <memory>
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

// The interface an outside surface implements. The kind tests name the library surface it
// stands for; the queries answer as that surface's operations of the same names.
class OdIGeExternalSurface {
 public:
  virtual ~OdIGeExternalSurface() = default;

  virtual int externalKind() const = 0;
  virtual bool isPlane() const = 0;
  virtual bool isSphere() const = 0;
  virtual bool isCylinder() const = 0;
  virtual bool isCone() const = 0;
  virtual bool isEllipCylinder() const = 0;
  virtual bool isEllipCone() const = 0;
  virtual bool isTorus() const = 0;
  virtual bool isOwnerOfSurface() const = 0;
  virtual void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const = 0;
  virtual bool isClosedInU(const OdGeTol& tol) const = 0;
  virtual bool isClosedInV(const OdGeTol& tol) const = 0;
  virtual OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                                OdGeVector3dArray& derivatives, OdGeVector3d& normal) const = 0;
  virtual OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                                OdGeVector3dArray& derivatives) const = 0;
  virtual OdGePoint3d evalPoint(const OdGePoint2d& param) const = 0;
  virtual OdGePoint2d paramOf(const OdGePoint3d& point, const OdGeTol& tol) const = 0;
  virtual bool isNormalReversed() const = 0;
  virtual bool isOn(const OdGePoint3d& point, const OdGeTol& tol) const = 0;
  virtual OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const = 0;
  virtual double distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const = 0;
  virtual void reverseNormal() = 0;
  // The adapter's own kind code (an entity kind); isAdapterKind compares with it.
  virtual int adapterKind() const = 0;
  virtual bool isAdapterKind(int kind) const = 0;
  // The nearest point of what the outside surface stands for, for implementations that
  // evaluate nothing else (a blend's support); false when it has none.
  virtual bool supportPointQuery(const OdGePoint3d& point, OdGePoint3d& result) const = 0;
  virtual bool isNurbs() const = 0;
  virtual bool hasSurface() const = 0;
  // A new copy of the surface it stands for, owned by the caller.
  virtual bool copySurface(std::unique_ptr<OdGeSurface>& surface) const = 0;
  // Takes the other implementation's surface; implementations of another kind raise the
  // not-implemented error.
  virtual OdIGeExternalSurface& assign(const OdIGeExternalSurface& other) = 0;
  virtual std::unique_ptr<OdIGeExternalSurface> clone() const = 0;
};

// The library's surface over an outside one, unbounded beyond the outside surface's own
// envelope. With the copy flag it keeps its own clone of the implementation, else it uses the
// caller's, which must outlive it.
class OdGeExternalBoundedSurface : public OdGeSurface {
 public:
  OdGeExternalBoundedSurface(const OdIGeExternalSurface& surface, int externalKind, bool makeCopy);
  OdGeExternalBoundedSurface(const OdGeExternalBoundedSurface& other);
  OdGeExternalBoundedSurface& operator=(const OdGeExternalBoundedSurface&) = delete;

  OdGe::EntityId type() const override { return OdGe::kExternalBoundedSurface; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kExternalBoundedSurface || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeExternalBoundedSurface>(*this);
  }
  // Not for outside surfaces: the not-implemented error.
  OdGeEntity3d& transformBy(const OdGeMatrix3d&) override;

  int externalSurfaceKind() const { return m_kind; }
  const OdIGeExternalSurface& externalSurface() const { return *m_surface; }
  // A new copy of the library surface the outside one stands for; none when it has none.
  std::unique_ptr<OdGeSurface> baseSurface() const;
  bool isOwnerOfSurface() const { return m_owned != nullptr; }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override {
    m_surface->getEnvelope(uRange, vRange);
  }
  bool isClosedInU(const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->isClosedInU(tol);
  }
  bool isClosedInV(const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->isClosedInV(tol);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override {
    return m_surface->evalPoint(param);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                        OdGeVector3dArray& derivatives) const override {
    return m_surface->evalPoint(param, numDeriv, derivatives);
  }
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->paramOf(point, tol);
  }
  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->closestPointTo(point, tol);
  }

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  bool outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  std::unique_ptr<OdIGeExternalSurface> m_owned;
  const OdIGeExternalSurface* m_surface = nullptr;
  int m_kind = 0;
};

// The library's surface over an outside one, as the outside surface defines it (entity kind
// 48). It keeps its own clone of the implementation.
class OdGeExternalSurface : public OdGeSurface {
 public:
  explicit OdGeExternalSurface(const OdIGeExternalSurface& surface);
  OdGeExternalSurface(const OdGeExternalSurface& other);
  OdGeExternalSurface& operator=(const OdGeExternalSurface&) = delete;

  OdGe::EntityId type() const override { return OdGe::kExternalSurface; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kExternalSurface || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeExternalSurface>(*this);
  }
  // Not for outside surfaces: the not-implemented error.
  OdGeEntity3d& transformBy(const OdGeMatrix3d&) override;

  const OdIGeExternalSurface& externalSurface() const { return *m_surface; }
  // The outside surface's own nearest point, for surfaces that answer nothing else.
  bool supportPoint(const OdGePoint3d& point, OdGePoint3d& result) const {
    return m_surface->supportPointQuery(point, result);
  }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override {
    m_surface->getEnvelope(uRange, vRange);
  }
  bool isClosedInU(const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->isClosedInU(tol);
  }
  bool isClosedInV(const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->isClosedInV(tol);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override {
    return m_surface->evalPoint(param);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                        OdGeVector3dArray& derivatives) const override {
    return m_surface->evalPoint(param, numDeriv, derivatives);
  }
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->paramOf(point, tol);
  }
  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_surface->closestPointTo(point, tol);
  }

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  bool outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  std::unique_ptr<OdIGeExternalSurface> m_surface;
};

// The error of an operation a geometry kind does not implement.
class OdError_GeNotImplemted : public OdError {
 public:
  explicit OdError_GeNotImplemted(const OdString& message) : OdError(eNotImplementedYet, message) {}
};

// The library's name of an entity kind ("OdGeExternalSurface" for 48 and so on); "OdGeEntity3d"
// for kinds without one here.
const char* odgeEntityKindName(int kind);
