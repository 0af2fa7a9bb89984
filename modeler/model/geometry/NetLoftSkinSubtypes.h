/*
 * Declares four spline surfaces that share one pattern: Spl_sur supplies the common fields and
 * each class adds its sections, parameters and flags. The type name and the field layout both
 * depend on the stream version, so typeName, readFields and writeFields have to change at the same
 * limits. Parallel vectors tie parameters to sections by index, and their sizes are set together
 * in readFields. When a surface changes file, moveToFile passes the move on to the nested
 * sections, laws and curves.
 */
#pragma once
// Surfaces interpolated through families of cross-section curves: the net (two crossing
// families), the loft (two lists of sections with their parameters), the closed loft (one
// list with optional end sections) and the skin. They keep their definition so that it is
// written back unchanged, and draw through the stored approximation; the lofts are exact
// spline surfaces for versions that do not know them.
#include <memory>
#include <vector>
#include "modeler/model/geometry/NetSkinSections.h"
#include "modeler/model/geometry/SplineSubtype.h"

namespace ACIS {

class Net_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  // Nested curves and laws are given a file when they are read, so they have to move along with
  // the surface or they would stay tied to the old one.
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    for (auto& x : m_first) x.moveToFile(file);
    for (auto& x : m_second) x.moveToFile(file);
    for (auto& law : m_laws) moveHeldToFile(law, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "net_spl_sur" : "netsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  std::size_t firstCount() const { return m_first.size(); }
  std::size_t secondCount() const { return m_second.size(); }
  const std::vector<double>& endValues() const { return m_endValues; }
  std::int32_t netInteger() const { return m_netInteger; }

 private:
  std::vector<NetSplineCurveV> m_first;
  std::vector<NetSplineCurveU> m_second;
  // One pair for each crossing of the two families, at i + n * j, where i counts the n curves of
  // the first family and j those of the second.
  std::vector<std::pair<double, double>> m_grid;
  // Null until readFields has run, which creates all four; writing at 700 or above before that
  // throws ABException 6.
  std::unique_ptr<LawDef> m_laws[4];
  // Two values for each curve of the first family, so 3 curves give 6; all are -1 when the stream
  // is older than 21200.
  std::vector<double> m_endValues;
  std::int32_t m_netInteger = 0;
  // One vector for each pair of m_grid, kept in stream order, and zero vectors below 21200.
  std::vector<OdGeVector3d> m_points;
};

class Loft_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    for (auto& list : m_sections)
      for (auto& x : list) x.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    // This limit must equal the one in writeFields, or the name would announce a layout other than
    // the one written.
    return version >= 21200 ? "loft_spl_sur" : "exactsur";
  }
  int defaultDataVersion() const override { return 21201; }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override {
    // Below 21200 the surface goes out under the exact surface's name and layout, and this logical
    // is left out.
    if (out.version() >= 21200) out.writeLogical(trailingLogical());
  }
  // The list must be 0 or 1; it is not checked.
  std::size_t sectionCount(int list) const { return m_sections[list].size(); }

 private:
  // Entry i belongs to section i of the same list. The writer loops over the sections and indexes
  // this vector without a check, so both must keep the same length.
  std::vector<double> m_parameters[2];
  std::vector<NetSkinBaseCurve> m_sections[2];
  std::int32_t m_loftInteger = 0;
  OdGeInterval m_ranges[2] = {OdGeInterval(1e-12), OdGeInterval(1e-12)};
  AUXLogicalTF m_flags[4];
  std::int32_t m_extra = 0;
};

class Cl_loft_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    m_leading.moveToFile(file);
    m_start.moveToFile(file);
    m_end.moveToFile(file);
    for (auto& x : m_sections) x.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    // The closed loft keeps the exact surface's name up to 21500, later than the loft: at version
    // 21300 a loft has its own name and a closed loft does not.
    return version >= 21500 ? "cl_loft_spl_sur" : "exactsur";
  }
  int defaultDataVersion() const override { return 21201; }
  std::size_t sectionCount() const { return m_sections.size(); }

 private:
  NetSkinBaseCurve m_leading;
  std::vector<NetSkinBaseCurve> m_sections;
  // Runs parallel to m_sections, one value for each section; m_leading has none.
  std::vector<double> m_parameters;
  // The start section is present when m_s1 or m_s2 is set, and the end section when m_e1 or m_e2
  // is.
  AUXLogicalTF m_s1, m_s2, m_e1, m_e2, m_f0;
  std::int32_t m_condition = 0;
  // Only 0 or 1 after a successful read; 0 means m_point is stored and 1 means m_curve is.
  std::int32_t m_curveMode = 0;
  OdGeInterval m_range{1e-12};
  BS3_Curve m_curve;
  OdGeVector3d m_point;
  NetSkinBaseCurve m_start, m_end;
  // Stored only together with the matching end section, and 0 after a read without one.
  double m_startValue = 0.0, m_endValue = 0.0;
};

class Skin_spl_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    for (auto& x : m_sections) x.moveToFile(file);
    for (auto& curve : m_curves) moveHeldToFile(curve, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "skin_spl_sur" : "skinsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }
  std::size_t sectionCount() const { return m_sections.size(); }
  bool arcLength() const { return m_arcLength.value(); }

 private:
  AUXLogicalSkin2p1Surface m_twoPlusOne;
  AUXLogicalArcLengthParameter m_arcLength;
  AUXLogicalPerpendicularOption m_perpendicular;
  std::vector<SkinSurCurve> m_sections;
  // Stored from version 400 on; a skin read from an older stream has none.
  std::vector<std::unique_ptr<CurveDef>> m_curves;
};

}  // namespace ACIS
