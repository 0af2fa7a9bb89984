#pragma once
// The last two spline-surface kinds: a profile swept along a fixed direction (a sum surface
// whose second curve is a line it makes itself, written as a plain sum for old versions), and
// a surface given by a law with its sub-laws, drawn through the approximation the file stores
// and written as an exact spline surface for versions without it.
#include <memory>
#include <vector>
#include "modeler/model/records/LawRecords.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"

namespace ACIS {

class Cyl_sur : public Sum_spl_sur {
 public:
  using Sum_spl_sur::Sum_spl_sur;
  // The profile, the direction and the root point, then the common fields.
  void readFields(AUXStreamIn& in) override;
  // Below 20800 in the sum surface's form.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "cyl_spl_sur" : version >= 20800 ? "cylsur" : "sumsur";
  }
  int defaultDataVersion() const override { return 21201; }
  OdGeVector3d direction() const;
  OdGePoint3d root() const;
};

class Law_spl_sur : public Spl_sur {
 public:
  explicit Law_spl_sur(File* file) : Spl_sur(file), m_law(file) {}
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    m_law.moveToFile(file);
    for (auto& law : m_subLaws) moveHeldToFile(law, file);
  }
  // Below 500 the four ends of the ranges; the law, a count and that many sub-laws; then the
  // common fields.
  void readFields(AUXStreamIn& in) override;
  // Below 400 as an exact spline surface.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 400 ? "lawsur" : "exactsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  const LawDef& law() const { return m_law; }
  std::size_t subLawCount() const { return m_subLaws.size(); }

 private:
  LawDef m_law;
  std::vector<std::unique_ptr<LawDef>> m_subLaws;
};

}  // namespace ACIS
