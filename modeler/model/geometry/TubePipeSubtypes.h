#pragma once
// Tubes and pipes: a circle swept along a spine curve. The tube keeps its radius and spine and
// draws through the stored approximation; the pipe adds the curve that fixes the zero angle of
// each cross-section circle and the angular range, and builds its own B-spline surface (u the
// circle angle, v along the spine).
#include <memory>
#include <optional>
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SplineSubtype.h"

namespace ACIS {

class Tube_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    m_spine.moveToFile(file);
  }
  // The common fields first, then the radius and the spine.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "tubesur"; }

  double radius() const { return m_radius; }
  CurveDef* spine() const { return m_spine.curve.get(); }

 protected:
  virtual void dropCurves() { m_spine.curve.reset(); }

  double m_radius = 0.0;
  OwnedCurveDef m_spine;
};

class Pipe_spl_sur : public Tube_spl_sur {
 public:
  using Tube_spl_sur::Tube_spl_sur;
  void moveToFile(File* file) override {
    Tube_spl_sur::moveToFile(file);
    m_reference.moveToFile(file);
  }
  // The radius, the spine, the reference curve, the angular range; from 500 the common
  // fields, below them the ranges follow from the angular range and the spine.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "pipe_spl_sur" : "pipesur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  // The pipe built along its spine; false without both curves in NURBS form.
  bool buildApproximation(BS3_Surface& out) const override;
  // The circle round the spine point at t (its normal the spine's tangent, reversed for a
  // negative radius; angle 0 towards the reference curve's point at t) over the angular
  // range within [-π, π]; none where the frame degenerates.
  std::optional<ABc_NURBSCurve> crossSection(const ABc_NURBSCurve& spine, double t) const;

  CurveDef* referenceCurve() const { return m_reference.curve.get(); }
  const OdGeInterval& angularRange() const { return m_angles; }

 protected:
  void dropCurves() override {
    Tube_spl_sur::dropCurves();
    m_reference.curve.reset();
  }

 private:
  OwnedCurveDef m_reference;
  OdGeInterval m_angles{1e-12};
};

}  // namespace ACIS
