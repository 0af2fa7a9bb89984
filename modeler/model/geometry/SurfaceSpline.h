#pragma once
// The spline surface: a definition ("spline") holding a sense and a spline-surface subtype,
// and its record ("spline-surface"). The platform surface is the subtype's evaluable B-spline
// surface behind an adapter.
#include <memory>
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {

class SplineDef : public SurfaceDef {
 public:
  explicit SplineDef(File* file) : m_file(file) {}
  // The model whose subtypes the definition reads and names.
  File* file() const { return m_file; }
  void moveToFile(File* file) override { m_file = file; }
  // From 103 the sense, then the subtype block, then the base's ranges.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const override { return "spline"; }
  int geSurfaceKind() const override { return 49; }
  std::unique_ptr<OdGeSurface> createGeSurface() override;
  bool projectPoint(const OdGePoint3d&, OdGePoint3d&) override { return false; }
  // The evaluable surface as it is (the ranges are not applied).
  bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                      const OdGeInterval& vRange) override;

  // ABException 6 when a subtype is already set.
  void setSubtype(SUBTYPE_OBJECT* subtype);
  SUBTYPE_OBJECT* subtype() const { return m_subtype; }
  bool sense() const { return m_sense.value(); }
  void setSense(bool reversed) { m_sense.set(reversed); }
  // The subtype's evaluable NURBS surface, or none.
  const OdGeNurbSurface* evaluableNurbs();

 private:
  File* m_file;
  AUXLogicalReverse m_sense;
  // Subtypes belong to the model file's subtype list, which shares them between records.
  SUBTYPE_OBJECT* m_subtype = nullptr;
  OdGeNurbSurface m_nurbs;
};

class Spline : public Surface {
 public:
  explicit Spline(File* file) : Surface(file), m_def(file) {}
  void moveToFile(File* file) override {
    Surface::moveToFile(file);
    m_def.moveToFile(file);
  }
  // The surface head, below 103 one integer (dropped), then the definition.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("spline", Surface::typeName(version));
  }
  SurfaceDef* definition() override { return &m_def; }
  SplineDef& spline() { return m_def; }

 private:
  SplineDef m_def;
};

}  // namespace ACIS
