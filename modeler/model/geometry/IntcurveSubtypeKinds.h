#pragma once
// The intersection-curve subtypes that keep the data defining their curve procedurally (exact,
// surface-surface, offset, law, subset, blend, offset by two values, perspective silhouette,
// offset on a surface, projection). None evaluates that data: it is kept so that the model is
// written back unchanged, and the curve is drawn through the approximation of the common part.
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/records/LawRecords.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

// A nested curve definition: read by name, written with its name for the version.
struct OwnedCurveDef {
  std::unique_ptr<CurveDef> curve;
  void moveToFile(File* file) { moveHeldToFile(curve, file); }
  void read(File* file, AUXStreamIn& in);
  // ABException 6 without a curve.
  void write(AUXStreamOut& out) const;
};

class Exact_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // From 201 the range, from 21500 the two extend types.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "exact_int_cur" : "exactcur";
  }
  OdGeInterval range() const { return m_range.interval(); }
  int firstExtendType() const { return m_firstExtend.value(); }
  int secondExtendType() const { return m_secondExtend.value(); }

 private:
  StoredInterval m_range;
  Enum::IntCurveExtendType m_firstExtend{4}, m_secondExtend{4};
};

// A fresh exact curve whose full approximation is the NURBS curve.
Exact_int_cur* exactCurveFromNurbs(File* file, const OdGeNurbCurve3d& curve);

class Int_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  std::string typeName(int version) const override {
    return version >= 21200 ? "int_int_cur" : "surfintcur";
  }
};

class Offset_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void moveToFile(File* file) override {
    Int_cur::moveToFile(file);
    m_base.moveToFile(file);
    m_firstLaw.moveToFile(file);
    m_secondLaw.moveToFile(file);
  }
  // The base curve, two values, the direction; from 202 two laws, below two more values.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "offset_int_cur" : "offsetintcur";
  }
  CurveDef* baseCurve() const { return m_base.curve.get(); }

 private:
  OwnedCurveDef m_base;
  double m_first = 0.0, m_second = 0.0;
  OdGeVector3d m_direction;
  LawDef m_firstLaw{m_file}, m_secondLaw{m_file};
  double m_firstLegacy = 0.0, m_secondLegacy = 0.0;
};

class Law_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void moveToFile(File* file) override {
    Int_cur::moveToFile(file);
    m_law.moveToFile(file);
    for (auto& law : m_auxiliary) moveHeldToFile(law, file);
  }
  // Below 500 the law's start and end; the law; a count and that many further laws.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "law_int_cur" : "lawintcur";
  }
  double lawStart() const { return m_start; }
  double lawEnd() const { return m_end; }
  const LawDef& law() const { return m_law; }
  std::size_t auxiliaryLawCount() const { return m_auxiliary.size(); }
  // The law text over [start, end], which also becomes the base range; no auxiliary laws.
  void setLaw(double start, double end, const std::string& text);
  using Int_cur::setApproximationFromSpline;

 private:
  double m_start = 0.0, m_end = 0.0;
  LawDef m_law{m_file};
  std::vector<std::unique_ptr<LawDef>> m_auxiliary;
};

class Subset_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void moveToFile(File* file) override {
    Int_cur::moveToFile(file);
    m_base.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "subset_int_cur" : "subsetintcur";
  }
  CurveDef* baseCurve() const { return m_base.curve.get(); }

 private:
  Enum::CurveExtensionType m_extension;
  OwnedCurveDef m_base;
};

class Blend_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // From 105 the surface it lies on.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "blend_int_cur" : "bldcur";
  }

 private:
  AUXLogicalSurf m_which;
};

class Off_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "off_int_cur" : "offintcur";
  }

 private:
  double m_first = 0.0, m_second = 0.0;
};

class Persp_silh_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "persp_silh_int_cur" : "perspsil";
  }
  const OdGePoint3d& viewPosition() const { return m_view; }

 private:
  OdGePoint3d m_view;
};

class Off_surf_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void moveToFile(File* file) override {
    Int_cur::moveToFile(file);
    m_base.moveToFile(file);
  }
  // Two ranges, the base curve, a third range, three values.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "off_surf_int_cur" : "offsurfintcur";
  }
  CurveDef* baseCurve() const { return m_base.curve.get(); }

 private:
  StoredInterval m_firstRange, m_secondRange;
  OwnedCurveDef m_base;
  StoredInterval m_thirdRange;
  double m_first = 0.0, m_second = 0.0, m_third = 1.0;
};

class Proj_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  void moveToFile(File* file) override {
    Int_cur::moveToFile(file);
    m_base.moveToFile(file);
  }
  // The base curve; below 21200 a range (read and dropped; written from the curve or the
  // common part); the surface it lies on.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "proj_int_cur" : "projcur";
  }
  CurveDef* baseCurve() const { return m_base.curve.get(); }

 private:
  OwnedCurveDef m_base;
  AUXLogicalSurf m_which;
};

}  // namespace ACIS
