#pragma once
// Blend surfaces: the fillet along an edge (two supports, the defining curve along the blend,
// the offsets, radii and cross-section, and the ranges that tie them together) with its
// rolling-ball and curvature-continuous kinds, and the corner patch at a vertex, bounded by a
// list of boundary geometries. They draw through the approximation the file stores; the
// rolling ball can also build its own surface, the vertex blend has none.
#include <memory>
#include <vector>
#include "modeler/model/geometry/BlendGeometry.h"
#include "modeler/model/geometry/SplineSubtype.h"

namespace ACIS {

class Blend_spl_sur : public Spl_sur {
 public:
  explicit Blend_spl_sur(File* file) : Spl_sur(file), m_crossSection(file) {}
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_firstSupport, file);
    moveHeldToFile(m_secondSupport, file);
    moveHeldToFile(m_spine, file);
    moveHeldToFile(m_firstRadius, file);
    moveHeldToFile(m_secondRadius, file);
    m_crossSection.moveToFile(file);
  }

  // The supports, the spine and offsets, the radii and cross-section, the ranges (the common
  // fields in the middle from 500), from 21500 the T/F logical, from 21200 three integers.
  void readFields(AUXStreamIn& in) override;
  // Writing to version 400 or lower first completes unbounded ranges from each other and from
  // the spine (the object keeps them).
  void writeFields(AUXStreamOut& out) override;

  BlendSupport* firstSupport() const { return m_firstSupport.get(); }
  BlendSupport* secondSupport() const { return m_secondSupport.get(); }
  CurveDef* spine() const { return m_spine.get(); }
  double firstOffset() const { return m_firstOffset; }
  double secondOffset() const { return m_secondOffset; }
  int radiusCount() const { return m_radiusCount.value(); }
  Var_Radius* firstRadius() const { return m_firstRadius.get(); }
  Var_Radius* secondRadius() const { return m_secondRadius.get(); }
  const Var_Cross_Section& crossSection() const { return m_crossSection; }
  const OdGeInterval& crossRange() const { return m_crossRange; }
  const OdGeInterval& spineRange() const { return m_spineRange; }
  bool uClosed() const { return m_uClosed != 0; }
  bool vClosed() const { return m_vClosed != 0; }

 private:
  void completeRangesForOldVersions();

  std::unique_ptr<BlendSupport> m_firstSupport, m_secondSupport;
  std::unique_ptr<CurveDef> m_spine;
  double m_firstOffset = 0.0, m_secondOffset = 0.0;
  Enum::RadiusCount m_radiusCount{-1};
  std::unique_ptr<Var_Radius> m_firstRadius, m_secondRadius;
  Var_Cross_Section m_crossSection;
  OdGeInterval m_crossRange{1e-12};
  std::int32_t m_uClosed = 0, m_vClosed = 0;
  OdGeInterval m_spineRange{1e-12};
  std::int32_t m_extraInteger1 = 0;
  double m_extraReal1 = 0.0, m_extraReal2 = 0.0;
  std::int32_t m_extraInteger2 = 0;
  std::int32_t m_trailing[3] = {0, 0, 0};
};

// A ball of the first support's radius rolled between the two supports along the spine.
class Rb_Blend_spl_sur : public Blend_spl_sur {
 public:
  using Blend_spl_sur::Blend_spl_sur;
  std::string typeName(int version) const override {
    return version >= 21200 ? "rb_blend_spl_sur" : "rbblnsur";
  }
  // The platform's rolling-ball surface along the spine between the two supports, over the
  // spine range (else the v range) where it is bounded, a full turn for a circle.
  bool buildApproximation(BS3_Surface& out) const override;
};

class G2_Blend_spl_sur : public Blend_spl_sur {
 public:
  using Blend_spl_sur::Blend_spl_sur;
  // Two doubles, then the blend's fields.
  void readFields(AUXStreamIn& in) override;
  // Below 21200, which has no such blend, in the form of an exact spline surface.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "g2_blend_spl_sur" : "exactsur";
  }
  int defaultDataVersion() const override { return 21700; }

 private:
  double m_firstValue = 1.0, m_secondValue = 1.0;
};

class Vbl_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    for (auto& boundary : m_boundaries) moveHeldToFile(boundary, file);
  }
  // A count and that many boundaries, an integer and the fit tolerance; a negative count
  // fails the model (ABException 2).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "VBL_SURF" : "vertexblendsur";
  }
  // The patch has no B-spline form here: it is not drawn.
  bool buildApproximation(BS3_Surface&) const override { return false; }
  std::size_t boundaryCount() const { return m_boundaries.size(); }

 private:
  std::vector<std::unique_ptr<BdyGeom>> m_boundaries;
  std::int32_t m_boundaryInteger = 0;
};

}  // namespace ACIS
