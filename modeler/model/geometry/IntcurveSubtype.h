#pragma once
// The intersection-curve subtypes: the common part Int_cur (approximation level, the stored
// or summarised B-spline approximation, the two surfaces and parameter curves the curve lies
// on, ranges, discontinuities) and the parametric intersection curve. Other intersection-curve
// kinds read as unknown subtypes until they are built.
#include <memory>
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/nurbs/BsSummary.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "platform/ge/OdGeCurve3d.h"

namespace ACIS {

class Int_cur : public SUBTYPE_OBJECT {
 public:
  explicit Int_cur(File* file);
  void moveToFile(File* file) override {
    SUBTYPE_OBJECT::moveToFile(file);
    moveHeldToFile(m_surface1, file);
    moveHeldToFile(m_surface2, file);
    m_discontinuities.moveToFile(file);
  }
  ~Int_cur() override;

  // The common fields, in file order (see the comment of readFields in the .cpp).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "int_cur"; }

  // The approximating curve; none when it is "nullbs" (a summary is completed first).
  const BS3_Curve* approximation();
  // Parameter of a point on the approximation; ABException 6 without one.
  double approximationParamOf(const OdGePoint3d& point);
  // Last knot minus first knot; 0 without an approximation.
  double approximationSpan();
  // ABException 6 without an approximation.
  bool isApproximationClosed();
  void setApproximation(std::unique_ptr<BS3_Curve> curve);
  // The curve carried onto a support surface when no approximation is stored, or none.
  const OdGeCurve3d* cachedCurve() const { return m_cached.get(); }
  // Completes a summary-level approximation from a support: the pcurve carried onto its
  // surface, kept when its interval matches the summary's.
  bool completeApproximation();
  bool buildCurveOnSurface(const BS2_Curve& pcurve, const OdGeSurface& surface);
  // The approximation as the surface's isocurve where the pcurve keeps one parameter constant
  // (within 1e-6), trimmed to the pcurve's extent in the other and reversed when it runs
  // backwards; false for any other pcurve. ABException 7 when the trim leaves nothing.
  bool buildIsoparametric(const BS2_Curve& pcurve, const OdGeNurbSurface& surface);

  void supportGeometry(const BS2_Curve*& pcurve1, SurfaceDef*& surface1, const BS2_Curve*& pcurve2,
                       SurfaceDef*& surface2) const;
  SurfaceDef* surface(int which) const { return which == 1 ? m_surface1.get() : m_surface2.get(); }
  const BS2_Curve& pcurve(int which) const { return which == 1 ? m_pcurve1 : m_pcurve2; }
  int level() const { return m_level.value(); }
  const OdGeInterval& baseRange() const { return m_baseRange; }

 protected:
  // For subtypes that keep a field list of their own in place of the common one.
  std::int32_t& dataVersion() { return m_dataVersion; }
  std::unique_ptr<SurfaceDef>& surfaceSlot(int which) {
    return which == 1 ? m_surface1 : m_surface2;
  }
  BS2_Curve& pcurveSlot(int which) { return which == 1 ? m_pcurve1 : m_pcurve2; }
  double fitTolerance() const { return m_fitTolerance; }
  // A copy of the curve as the full approximation with its fit tolerance; the base range
  // becomes the curve's.
  void setApproximationFromSpline(const BS3_Curve& curve, double tolerance);
  void setBaseRange(const OdGeInterval& range) { m_baseRange = range; }

 private:
  Enum::Save_Approx_Level m_level{2};
  std::int32_t m_dataVersion = 21500;
  std::unique_ptr<OdGeCurve3d> m_cached;
  std::unique_ptr<BS3_Curve> m_curve;
  Summary_BS3_Curve m_summary;
  double m_fitTolerance = 0.0;
  OdGeInterval m_baseRange{1e-12};
  StoredInterval m_storedBaseRange;
  Enum::Bs_BigForm m_closure;
  std::unique_ptr<SurfaceDef> m_surface1, m_surface2;
  BS2_Curve m_pcurve1, m_pcurve2;
  StoredInterval m_safeRange;
  Discontinuity_info m_discontinuities;
  std::int32_t m_trailing = 0;
};

class Par_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // After the base: from 105 the surface side, from 21700 a T/F logical.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "par_int_cur" : "parcur";
  }
  bool onFirstSurface() const { return m_surf.value(); }
  // A builder's curve: the 3D B-spline kept at level "full" with its fit tolerance, lying on
  // the surface with the parameter-space B-spline there (control points (u, v, 0)).
  // ABException 2 when the platform refuses the parameter-space data.
  void setOnSurface(const BS3_Curve& curve, double fitTolerance,
                    std::unique_ptr<SurfaceDef> surface, int degree, const OdGeKnotVector& knots,
                    const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                    bool periodic);

 private:
  AUXLogicalSurf m_surf{true};
  AUXLogicalTF m_flag;
};

}  // namespace ACIS
