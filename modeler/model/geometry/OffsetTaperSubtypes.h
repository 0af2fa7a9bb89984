#pragma once
// Surfaces defined from another surface. The offset surface lies at a fixed distance from its
// progenitor and builds its B-spline form by offsetting the progenitor's. The tapers are ruled
// surfaces hanging from an edge curve on a support surface: the normal taper rules along the
// support's normal and builds its surface; the swept and ruled tapers add a draft vector and
// two coefficients and draw through their stored approximation.
#include <memory>
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/geometry/SplineSubtype.h"

namespace ACIS {

class Off_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_progenitor, file);
  }
  // The progenitor and the distance; from 500 the offset ranges are the progenitor's (or its
  // NURBS form's), below they are four doubles; the reversal and T/F logicals by version;
  // from 500 the common fields.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "off_spl_sur" : "offsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  // The stored approximation at level "full"; else the progenitor's NURBS form offset by the
  // distance and ranged to the offset ranges.
  bool buildApproximation(BS3_Surface& out) const override;

  SurfaceDef* progenitor() const { return m_progenitor.get(); }
  double distance() const { return m_distance; }
  const OdGeInterval& offsetURange() const { return m_offsetU; }
  const OdGeInterval& offsetVRange() const { return m_offsetV; }

 private:
  // The progenitor's ranges, or its NURBS form's where they are open.
  void completeOffsetRanges();

  std::unique_ptr<SurfaceDef> m_progenitor;
  double m_distance = 0.0;
  mutable OdGeInterval m_offsetU{1e-12}, m_offsetV{1e-12};
  AUXLogicalReverse m_firstReversed{false}, m_secondReversed{true};
  AUXLogicalTF m_firstFlag, m_secondFlag;
};

// The ruling direction of a taper at a point whose support normal is n: p·V − q·n, with
// p = 1/b and q = a/b when |b| > 1e-10, else p = b and q = a.
OdGeVector3d taperRuling(const OdGeVector3d& draft, double a, double b, const OdGeVector3d& normal);

class Taper_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    m_edge.moveToFile(file);
    moveHeldToFile(m_support, file);
  }
  // The support surface and the edge curve; below 300 the draft vector and coefficients; from
  // 500 the 2D curve, the taper value and the common fields, below the ranges and u closure.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "tapersur"; }
  // Rules the edge curve, sampled over the u range, along the draft direction at each point
  // over the v range; false without a curve, a support in NURBS form or bounded ranges.
  bool buildApproximation(BS3_Surface& out) const override;

  CurveDef* edgeCurve() const { return m_edge.curve.get(); }
  SurfaceDef* supportSurface() const { return m_support.get(); }
  const OdGeVector3d& draftVector() const { return m_draft; }
  double a() const { return m_a; }
  double b() const { return m_b; }

 protected:
  OwnedCurveDef m_edge;
  std::unique_ptr<SurfaceDef> m_support;
  BS2_Curve m_pcurve;
  double m_value = 0.0;
  OdGeVector3d m_draft;
  double m_a = 2.0, m_b = 2.0;
};

// Rules along the support's normal.
class Under_Taper_spl_sur : public Taper_spl_sur {
 public:
  using Taper_spl_sur::Taper_spl_sur;
  // From 300 a logical: its own below 21500, the subtype's T/F logical from 21500 (its own is
  // then the suffix).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "ortho_spl_sur" : version >= 300 ? "orthosur" : "tapersur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(m_flag); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(m_flag); }
  bool flag() const { return m_flag.value(); }

 private:
  AUXLogicalTF m_flag;
};

class Edge_taper_spl_sur : public Taper_spl_sur {
 public:
  using Taper_spl_sur::Taper_spl_sur;
  // The taper's fields, from 21500 a logical, from 300 the draft vector; the kinds go on.
  void readFields(AUXStreamIn& in) override;
  // As an exact spline surface at 200 and below.
  void writeFields(AUXStreamOut& out) override;
  bool buildApproximation(BS3_Surface& out) const override {
    return Spl_sur::buildApproximation(out);
  }

 private:
  AUXLogicalTF m_flag;
};

class Swept_taper_spl_sur : public Edge_taper_spl_sur {
 public:
  using Edge_taper_spl_sur::Edge_taper_spl_sur;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "swept_tpr_spl_sur" : version >= 201 ? "swepttapersur" : "exactsur";
  }
};

class Ruled_taper_spl_sur : public Edge_taper_spl_sur {
 public:
  using Edge_taper_spl_sur::Edge_taper_spl_sur;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "ruled_tpr_spl_sur" : version >= 201 ? "ruledtapersur" : "exactsur";
  }
  std::int32_t ruled() const { return m_ruled; }

 private:
  std::int32_t m_ruled = 1;
};

}  // namespace ACIS
