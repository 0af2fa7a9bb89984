#pragma once
// A parametric surface: point(u, v) over a u and a v parameter range.
//
// Concrete surfaces give the point and its first partial derivatives; the base answers the
// second derivatives by central differences of the first, the normal from their cross product,
// and the searches (parameter of a point, closest point) by sampling and Newton refinement.
// The analytic surfaces override the searches with closed forms.
#include "platform/ge/OdGeEntity3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeTol.h"

// The parameter range of one direction of a surface: tolerance, bounds, a flag per bound.
using GeParamRange = OdGeInterval;

class OdGeSurface : public OdGeEntity3d {
 public:
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kSurface || OdGeEntity3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeSurface> copySurface() const;

  // The u and v ranges; either may be unbounded.
  virtual void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const = 0;
  virtual bool isClosedInU(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual bool isClosedInV(const OdGeTol& tol = OdGeContext::gTol) const;

  virtual OdGePoint3d evalPoint(const OdGePoint2d& param) const;
  // The point and its derivatives: numDeriv 1 gives (du, dv); 2 adds (duu, duv, dvv).
  virtual OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv,
                                OdGeVector3dArray& derivatives) const;
  // The same with the unit normal (du × dv, reversed when the normal is reversed; a zero
  // cross product, as at a pole, takes the normal of a point nudged into the range).
  OdGePoint3d evalPoint(const OdGePoint2d& param, int numDeriv, OdGeVector3dArray& derivatives,
                        OdGeVector3d& normal) const;
  OdGeVector3d normalAt(const OdGePoint2d& param) const;
  // Newton refinement of the nearest parameters from a start, kept inside the bounded sides
  // of the envelope.
  OdGePoint2d refineParam(const OdGePoint3d& point, OdGePoint2d start) const;

  // The parameters of the surface point nearest to the point.
  virtual OdGePoint2d paramOf(const OdGePoint3d& point,
                              const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGePoint3d closestPointTo(const OdGePoint3d& point,
                                     const OdGeTol& tol = OdGeContext::gTol) const;
  double distanceTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isNormalReversed() const { return m_normalReversed; }
  OdGeSurface& reverseNormal() {
    m_normalReversed = !m_normalReversed;
    return *this;
  }

 protected:
  OdGeSurface() = default;
  OdGeSurface(const OdGeSurface&) = default;
  OdGeSurface& operator=(const OdGeSurface&) = default;
  constexpr explicit OdGeSurface(bool normalReversed) : m_normalReversed(normalReversed) {}

  // The point and its first partial derivatives.
  virtual void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                             OdGeVector3d& dv) const = 0;
  // The bounded window the numeric searches look in: the envelope, with an unbounded side
  // replaced by a window around 0.
  void searchWindow(OdGeInterval& uRange, OdGeInterval& vRange) const;
  // The start of paramOf's search: the nearest to the point of (kParamSamples + 1)²
  // parameters spread evenly over the search window (u outer, v inner, the first of equals),
  // the sample at index i of a range being paramSample(range, i). A surface may find the same
  // sample in a cheaper way, to the bit.
  static constexpr int kParamSamples = 16;
  static double paramSample(const OdGeInterval& range, int i) {
    return range.lowerBound() + range.length() * i / kParamSamples;
  }
  virtual OdGePoint2d nearestSample(const OdGePoint3d& point, const OdGeInterval& uRange,
                                    const OdGeInterval& vRange) const;
  // The unit normal where du × dv vanishes or points the wrong way for the surface's own
  // idea of outside; none by default (du × dv is the normal).
  virtual bool outwardNormal(const OdGePoint2d&, const OdGePoint3d&, OdGeVector3d&) const {
    return false;
  }

 private:
  bool m_normalReversed = false;
};

// The platform's handler of operations a geometry kind does not implement: raises OdError
// with the code (3, not implemented yet, for a missing operation).
[[noreturn]] void odgeNotImplemented(int code);
