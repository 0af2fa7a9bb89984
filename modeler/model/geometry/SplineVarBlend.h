#pragma once
// Variable-radius blends: the blend's fields with a second defining curve, its convexity and
// envelope, and from 21200 a range and two parameter curves; the surface-to-surface kind,
// which versions without its radius function get in the form of an exact spline surface.
// Both draw through the approximation the file stores.
#include "modeler/model/geometry/SplineBlend.h"

namespace ACIS {

class Var_blend_spl_sur : public Blend_spl_sur {
 public:
  using Blend_spl_sur::Blend_spl_sur;
  void moveToFile(File* file) override {
    Blend_spl_sur::moveToFile(file);
    moveHeldToFile(m_secondCurve, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "varblendsplsur"; }
  bool convex() const { return m_convex; }
  bool envelope() const { return m_envelope; }

 private:
  std::unique_ptr<CurveDef> m_secondCurve;
  AUXLogicalConvex m_convex{true};
  AUXLogicalEnvelope m_envelope{true};
  OdGeInterval m_range{1e-12};
  BS2_Curve m_firstPCurve, m_secondPCurve;
};

class Srf_srf_v_bl_spl_sur : public Var_blend_spl_sur {
 public:
  using Var_blend_spl_sur::Var_blend_spl_sur;
  // "exactsur" for a version that cannot hold one of its radii.
  std::string typeName(int version) const override;
  // The variable blend's fields, or the exact spline surface's where the version cannot hold
  // a radius.
  void writeFields(AUXStreamOut& out) override;

 private:
  bool writableAt(int version) const;
};

}  // namespace ACIS
