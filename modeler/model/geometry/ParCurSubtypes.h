#pragma once
// The parameter-space curve subtypes: a 2D curve in a surface's parameter plane, stored
// explicitly with its surface (exppc), taken from one side of an intersection curve (imppc),
// or stored explicitly with a law and a range (lawpc).
#include <memory>
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/records/LawRecords.h"
#include "modeler/model/geometry/SurfaceRecord.h"

namespace ACIS {

class Par_cur : public SUBTYPE_OBJECT {
 public:
  using SUBTYPE_OBJECT::SUBTYPE_OBJECT;
  // The 2D curve and the surface it lies on; none when the subtype has them not.
  virtual const BS2_Curve* pcurveCurve() const = 0;
  virtual SurfaceDef* pcurveSurface() const = 0;
};

class Exp_par_cur : public Par_cur {
 public:
  using Par_cur::Par_cur;
  void moveToFile(File* file) override {
    Par_cur::moveToFile(file);
    moveHeldToFile(m_surface, file);
  }
  // The 2D curve, a double, the surface definition.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "exp_par_cur" : "exppc";
  }
  const BS2_Curve* pcurveCurve() const override { return &m_curve; }
  SurfaceDef* pcurveSurface() const override { return m_surface.get(); }
  const BS2_Curve& explicitCurve() const { return m_curve; }
  void setSurface(std::unique_ptr<SurfaceDef> surface) { m_surface = std::move(surface); }
  void setValueD(double value) { m_d = value; }
  double valueD() const { return m_d; }

 private:
  BS2_Curve m_curve;
  double m_d = 0.0;
  std::unique_ptr<SurfaceDef> m_surface;
};

class Law_par_cur : public Exp_par_cur {
 public:
  explicit Law_par_cur(File* file) : Exp_par_cur(file), m_law(file) {}
  void moveToFile(File* file) override {
    Exp_par_cur::moveToFile(file);
    m_law.moveToFile(file);
  }
  // The explicit fields, the law, the range's two ends as plain doubles.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "law_par_cur" : "lawpc";
  }
  const LawDef& law() const { return m_law; }
  const OdGeInterval& range() const { return m_range; }
  void setRange(const OdGeInterval& range) { m_range = range; }

 private:
  LawDef m_law;
  OdGeInterval m_range{1e-12};
};

class Imp_par_cur : public Par_cur {
 public:
  explicit Imp_par_cur(File* file) : Par_cur(file), m_intcurve(file) {}
  void moveToFile(File* file) override {
    Par_cur::moveToFile(file);
    m_intcurve.moveToFile(file);
  }
  // The intersection curve's fields, then the side.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "imp_par_cur" : "imppc";
  }
  // The intersection curve's first pcurve and surface for "surf1", its second for "surf2".
  const BS2_Curve* pcurveCurve() const override;
  SurfaceDef* pcurveSurface() const override;
  bool firstSide() const { return m_side.value(); }

 private:
  IntcurveDef m_intcurve;
  AUXLogicalSurf m_side{true};
};

}  // namespace ACIS
