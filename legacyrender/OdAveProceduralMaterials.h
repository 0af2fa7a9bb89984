// The legacy materials whose diffuse place holds the parameters of a procedural texture:
// granite, marble and wood. The parameters travel as a block of little-endian reals and
// integers under a type name ("GRANITE" 200 bytes, "MARBLE" 112, "WOOD" 152); values the layout
// fixes are written as fixed and passed over when read.
#pragma once

#include "legacyrender/OdAveMaterial.h"

struct OdAveGraniteMaterialImpl : OdAveMaterialImpl {
  std::array<OdAveColor, 4> colors = {{{1, 1, 1}, {0.5, 0.5, 0.5}, {0, 0, 0}, {0.7, 0.7, 0.7}}};
  std::array<double, 4> colorValues = {1, 1, 1, 1};
  std::array<double, 5> factors = {1, 1, 1, 1, 1};
  std::array<double, 3> tailTriple = {0.16, 0.16, 0.16};
  void readProceduralData(const OdAveProceduralData& data) override;
  void writeProceduralData(OdAveProceduralData& data) const override;
};

struct OdAveMarbleMaterialImpl : OdAveMaterialImpl {
  std::array<OdAveColor, 2> colors = {{{1, 1, 1}, {0, 0, 0}}};
  std::array<double, 2> colorValues = {1, 1};
  OdInt32 count = 3;
  double factor1 = 1.0;
  std::array<double, 3> tailTriple = {0.16, 0.16, 0.16};
  void readProceduralData(const OdAveProceduralData& data) override;
  void writeProceduralData(OdAveProceduralData& data) const override;
};

struct OdAveWoodMaterialImpl : OdAveMaterialImpl {
  std::array<OdAveColor, 2> colors = {{{0.6, 0.4, 0.3}, {0.3, 0.2, 0.2}}};
  std::array<double, 2> colorValues = {1, 1};
  std::array<double, 4> factors = {0.5, 6.0, 0.4, 0.2};
  std::array<double, 3> tailTriple = {0.16, 0.16, 0.16};
  void readProceduralData(const OdAveProceduralData& data) override;
  void writeProceduralData(OdAveProceduralData& data) const override;
};

class OdAveGraniteMaterial : public OdAveMaterial {
 public:
  ODRX_DECLARE_MEMBERS(OdAveGraniteMaterial);
  OdAveGraniteMaterial() : OdAveMaterial(std::make_unique<OdAveGraniteMaterialImpl>()) {}
  int materialKind() const override { return kGranite; }
};
class OdAveMarbleMaterial : public OdAveMaterial {
 public:
  ODRX_DECLARE_MEMBERS(OdAveMarbleMaterial);
  OdAveMarbleMaterial() : OdAveMaterial(std::make_unique<OdAveMarbleMaterialImpl>()) {}
  int materialKind() const override { return kMarble; }
};
class OdAveWoodMaterial : public OdAveMaterial {
 public:
  ODRX_DECLARE_MEMBERS(OdAveWoodMaterial);
  OdAveWoodMaterial() : OdAveMaterial(std::make_unique<OdAveWoodMaterialImpl>()) {}
  int materialKind() const override { return kWood; }
};

// The procedural material a record's type name names (any letter case), or null.
OdAveMaterialPtr odAveCreateProceduralMaterial(const OdString& typeName);
