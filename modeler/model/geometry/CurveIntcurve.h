#pragma once
// The intersection curve: a definition ("intcurve") holding a sense and an intersection-curve
// subtype, evaluated through the subtype's B-spline approximation, and its record
// ("intcurve-curve"); and the degenerate curve ("degenerate_curve"), a curve collapsed to a
// point.
#include <memory>
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {

class IntcurveDef : public CurveDef {
 public:
  explicit IntcurveDef(File* file) : m_file(file) {}
  // The model whose subtypes the definition reads and names.
  File* file() const { return m_file; }
  void moveToFile(File* file) override { m_file = file; }
  // The sense (ABException 6 below version 103), the subtype block, the base's range.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "intcurve"; }

  // ABException 5: the curve evaluates through its NURBS curve only.
  OdGePoint3d evalPoint(double param) const override;
  double startParam() const override;
  double endParam() const override;
  bool isPeriodic() const override;
  double period() const override;
  double paramOf(const OdGePoint3d& point) const override;
  bool toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const override;
  // The approximation's curve, or its reversed copy for a reversed sense (built once); none
  // without an approximation; ABException 6 when the subtype is not an intersection curve.
  const OdGeNurbCurve3d* cachedNurbs() override;
  std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval& range) const override;

  void setSubtype(SUBTYPE_OBJECT* subtype);
  // ABException 6 without a subtype.
  SUBTYPE_OBJECT* subtype() const;
  // The intersection-curve subtype, or none.
  Int_cur* intCur() const { return dynamic_cast<Int_cur*>(m_subtype); }
  bool reversed() const { return m_sense.value(); }
  void setSense(bool reversed) { m_sense.set(reversed); }
  // The first (which = 1) or second pcurve of the subtype as a platform curve.
  bool pcurveAsNurbs(OdGeNurbCurve2d& out, int which) const;

 private:
  const OdGeNurbCurve3d* nurbs() const { return const_cast<IntcurveDef*>(this)->cachedNurbs(); }

  File* m_file;
  AUXLogicalReverse m_sense;
  SUBTYPE_OBJECT* m_subtype = nullptr;
  std::unique_ptr<OdGeNurbCurve3d> m_reversed;
};

class Intcurve : public Curve {
 public:
  explicit Intcurve(File* file) : Curve(file), m_def(file) {}
  void moveToFile(File* file) override {
    Curve::moveToFile(file);
    m_def.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("intcurve", Curve::typeName(version));
  }
  CurveDef* definition() override { return &m_def; }
  int curveKind() const override { return 2; }
  IntcurveDef& intcurve() { return m_def; }

 private:
  IntcurveDef m_def;
};

class Degenerate_curveDef : public CurveDef {
 public:
  using CurveDef::CurveDef;
  // The point, then the base's range.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "degenerate_curve"; }
  // No parametrisation: the evaluating operations raise ABException 5.
  OdGePoint3d evalPoint(double) const override { throw ABException(5); }
  double startParam() const override { throw ABException(5); }
  double endParam() const override { throw ABException(5); }
  bool isPeriodic() const override { return false; }
  double period() const override { throw ABException(5); }
  double paramOf(const OdGePoint3d&) const override { throw ABException(5); }
  bool toNurbs(OdGeNurbCurve3d&, const OdGeInterval&) const override { return false; }
  const OdGeNurbCurve3d* cachedNurbs() override { return nullptr; }
  std::unique_ptr<OdGeCurve3d> createGeCurve(const OdGeInterval&) const override { return nullptr; }
  const OdGePoint3d& point() const { return m_point; }

 private:
  OdGePoint3d m_point;
};

}  // namespace ACIS
