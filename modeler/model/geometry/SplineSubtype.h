#pragma once
// The spline-surface subtypes: the common part Spl_sur (approximation level, the stored or
// summarised B-spline approximation, forms, singularities, ranges, discontinuities) and the
// exact spline surface, whose approximation is the surface itself. Other spline-surface kinds
// read as unknown subtypes until they are built.
#include <memory>
#include <vector>
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/nurbs/BsSummary.h"
#include "modeler/model/nurbs/BsSurface.h"

namespace ACIS {

// The parameters where a curve or surface direction is discontinuous in its first, second and
// third derivative.
class Discontinuity_info : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  // For each order: a count, then that many doubles.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::vector<double>& values(int order) const { return m_values[order]; }
  void clear() {
    for (auto& v : m_values) v.clear();
  }

 private:
  std::vector<double> m_values[3];
};

// An interval kept exactly as the data wrote it (bounds in the order given).
struct StoredInterval {
  bool lowerSet = false, upperSet = false;
  double lower = 0.0, upper = 0.0;
  void read(AUXStreamIn& in);
  void write(AUXStreamOut& out) const;
  OdGeInterval interval() const;
};

class Spl_sur : public SUBTYPE_OBJECT {
 public:
  explicit Spl_sur(File* file);
  void moveToFile(File* file) override {
    SUBTYPE_OBJECT::moveToFile(file);
    m_uDisc.moveToFile(file);
    m_vDisc.moveToFile(file);
  }
  ~Spl_sur() override;

  // The common fields: level (from 500), then by level the surface and fit tolerance, the
  // summary, or the two ranges, with forms and singularities; from 300 the discontinuities.
  void readFields(AUXStreamIn& in) override;
  // ABException 6 for a level other than "full" below version 500.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "spl_sur"; }
  void defaultLeadingFields() override { m_dataVersion = defaultDataVersion(); }
  void readLeadingFields(AUXStreamIn& in) override { in.readInteger(m_dataVersion); }
  void writeLeadingFields(AUXStreamOut& out) override {
    if (out.version() >= 21200) out.writeInteger(m_dataVersion);
  }
  virtual int defaultDataVersion() const { return 20900; }

  // A new empty approximation, owned; the level becomes "full".
  BS3_Surface* newApproximation();
  void setApproximation(std::unique_ptr<BS3_Surface> surface);
  // The subtype's own exact platform surface; none here.
  virtual std::unique_ptr<OdGeSurface> makePlatformSurface() const { return nullptr; }
  // Fills the surface; the base copies the stored approximation (false without one).
  virtual bool buildApproximation(BS3_Surface& out) const;
  bool hasApproximationData() const { return m_level.value() != 2; }

  // Restores every field to its default (the approximation is dropped).
  void reset();
  // The form a subtype takes for a version that does not know it: the common fields, then
  // what an exact spline surface adds (a false T/F logical from 21500, the evaluable surface's
  // knot ranges from 201, extension kind 0 from 21200). ABException 6 without a surface.
  void writeAsExactSurface(AUXStreamOut& out);
  // The evaluable surface kept as the stored approximation at level "full"; false without one.
  bool makeApproximationFull();
  // The surface the face draws: the stored approximation or one the subtype builds, aligned
  // with the summary; built once. None when there is neither.
  const BS3_Surface* evaluableSurface();
  // The summary's ranges at level "summary", else unbounded.
  void summaryRanges(OdGeInterval& u, OdGeInterval& v) const;

  int level() const { return m_level.value(); }
  const OdGeInterval& uRange() const { return m_uRange; }
  const OdGeInterval& vRange() const { return m_vRange; }
  const BS3_Surface* approximation() const { return m_approximation.get(); }
  const Summary_BS3_Surface& summary() const { return m_summary; }

  // For the subtypes that keep some of these fields in places of their own.
  void storeURange(const OdGeInterval& range) { m_uRange = range; }
  void storeVRange(const OdGeInterval& range) { m_vRange = range; }
  Discontinuity_info& uDiscontinuities() { return m_uDisc; }
  Discontinuity_info& vDiscontinuities() { return m_vDisc; }
  // 0 open, 1 closed, 2 periodic, 3 unset.
  int uForm() const { return m_uForm.value(); }
  int vForm() const { return m_vForm.value(); }
  void setUForm(int form) { m_uForm.setValue(form); }
  double fitTolerance() const { return m_fitTolerance; }
  void setFitTolerance(double value) { m_fitTolerance = value; }

 private:
  void deriveFromApproximation();

  std::unique_ptr<BS3_Surface> m_evaluable;
  Enum::Save_Approx_Level m_level{2};
  double m_fitTolerance = 0.0;
  std::unique_ptr<BS3_Surface> m_approximation;
  Summary_BS3_Surface m_summary;
  Enum::Bs_BigForm m_uForm, m_vForm;
  Enum::Bs_BigSing m_uSing, m_vSing;
  OdGeInterval m_uRange{1e-12};
  OdGeInterval m_vRange{1e-12};
  Discontinuity_info m_uDisc, m_vDisc;
  std::int32_t m_dataVersion = 20900;
  bool m_building = false;
};

class Exact_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  // After the base: from 21500 a T/F logical, from 201 its own u and v ranges, from 21200 the
  // extension kind.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "exact_spl_sur" : "exactsur";
  }
  int extension() const { return m_extension.value(); }

 private:
  StoredInterval m_ownU, m_ownV;
  Enum::ExactSplSurExtendType m_extension;
};

}  // namespace ACIS
