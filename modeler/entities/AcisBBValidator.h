// The checks a B-rep builder's face passes before it is built: its loops closed, in order,
// on the face and not crossing themselves, each edge's parameter curve over the edge's own
// interval, and every curve and surface a NURBS one.
#pragma once

#include "modeler/entities/OdBrepBuilderBase.h"
#include "platform/ge/OdGeTol.h"

class BrepBuilderValidator {
 public:
  explicit BrepBuilderValidator(const OdBrepBuilderBase& builder) : m_builder(builder) {}
  virtual ~BrepBuilderValidator() = default;

  bool isEnabled() const { return m_enabled; }
  // Throws OdError 452 (a loop without coedges), 453 (a coedge that does not start where the
  // one before ended), 454 (a loop that does not close), 455 (a curve off the face), 456 (a
  // loop crossing itself; 5 for one sampled too finely to test) or 457 (a parameter curve
  // over another interval than its edge's).
  void checkGeometry() const;

 protected:
  const OdBrepBuilderBase& m_builder;
  // The equal-vector and equal-point values points are compared with.
  OdGeTol m_tolerance{1e-6, 1e-6};
  bool m_enabled = true;
};

class AcisBBValidator : public BrepBuilderValidator {
 public:
  using BrepBuilderValidator::BrepBuilderValidator;
  // The geometric check, where a curve off the face only ends the check (the deviation pass
  // of the build measures that with the fit distance), then the kinds: 25 for an edge curve,
  // a parameter curve or a surface that is not NURBS.
  void validate() const;
  double fitDistance() const { return m_fit.equalPoint(); }

 private:
  void checkTypes() const;
  OdGeTol m_fit{0.001, 0.001};
};
