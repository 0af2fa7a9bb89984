#pragma once
// Spline-surface kinds simple enough to build their own B-spline form, so that they draw also
// when the file stores no approximation: a profile revolved about an axis (also evaluated
// exactly, through the adapter of SplSurAdapters.h), the sum of two curves, and a parameter
// rectangle of another surface.
#include <memory>
#include <optional>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/nurbs/NurbsCurve.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceRecord.h"

namespace ACIS {

class Rot_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_profile, file);
  }
  // The profile, axis point and axis direction; from 500 the common fields, below only the
  // u and v ranges and, from 300, the discontinuities.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "rot_spl_sur" : "rotsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }

  bool buildApproximation(BS3_Surface& out) const override;
  // The exact surface: an external surface over a revolved-surface adapter.
  std::unique_ptr<OdGeSurface> makePlatformSurface() const override;
  // The profile as a NURBS curve: an ellipse over the u range within one turn, a straight
  // line between its ends (or the ends of a bounded u range), else its own NURBS curve.
  std::optional<ABc_NURBSCurve> profileNurbs() const;

  CurveDef* profile() const { return m_profile.get(); }
  const OdGePoint3d& axisPoint() const { return m_axisPoint; }
  const OdGeVector3d& axisDirection() const { return m_axisDirection; }

 private:
  std::unique_ptr<CurveDef> m_profile;
  OdGePoint3d m_axisPoint;
  OdGeVector3d m_axisDirection;
};

class Sum_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_first, file);
    moveHeldToFile(m_second, file);
  }
  // The first curve (u), the second (v) and the base point; then the common fields as the
  // revolved surface has them.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "sum_spl_sur" : "sumsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  // first(u) + second(v) - base: ruled when either curve is straight, else translational.
  bool buildApproximation(BS3_Surface& out) const override;

  CurveDef* firstCurve() const { return m_first.get(); }
  CurveDef* secondCurve() const { return m_second.get(); }
  const OdGePoint3d& basePoint() const { return m_base; }

 protected:
  void setCurves(std::unique_ptr<CurveDef> first, std::unique_ptr<CurveDef> second,
                 const OdGePoint3d& base);

 private:
  std::unique_ptr<CurveDef> m_first, m_second;
  OdGePoint3d m_base;
};

class Sub_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_support, file);
  }
  // The u and v ranges of the rectangle, then the support surface.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "sub_spl_sur" : "subsur";
  }
  // The whole support when it is a spline surface with a B-spline form; the rectangle stays
  // in the ranges.
  bool buildApproximation(BS3_Surface& out) const override;
  SurfaceDef* supportSurface() const { return m_support.get(); }

 private:
  std::unique_ptr<SurfaceDef> m_support;
};

// Reads the common fields where the revolved and sum surfaces keep them: from 500 in full,
// below only the two ranges and (from 300) the discontinuities.
void readOwnSplineFields(Spl_sur& surface, AUXStreamIn& in);
void writeOwnSplineFields(Spl_sur& surface, AUXStreamOut& out);
// A curve definition's identifier for the version and its fields; ABException 6 without one.
void writeOwnedCurve(const std::unique_ptr<CurveDef>& curve, AUXStreamOut& out);

}  // namespace ACIS
