// AcisBrepBuilder: the modeler module's B-rep builder. `build` validates the face, measures
// how far each edge's curve strays from its parameter curve on the surface, makes the body's
// records in a model and hands them on as a modeler object read back from SAT text.
#pragma once

#include <map>
#include "modeler/entities/AcisBBValidator.h"
#include "modeler/entities/OdBrepBuilderBase.h"

class AcisBrepBuilder : public OdBrepBuilderBase {
 public:
  explicit AcisBrepBuilder(int brepKind) : OdBrepBuilderBase(brepKind), m_validator(*this) {}
  void build(OdModelerGeometryPtr& out) override;

 private:
  // The tolerance of each edge whose curve strays as far as the fit distance; 455 for one that
  // strays farther.
  std::map<OdUInt32, double> computeEdgeTolerances() const;
  double measureEdgeDeviation(const OdGeCurve3d& curve, const OdGeCurve2d& paramCurve,
                              const OdGeSurface& surface) const;

  AcisBBValidator m_validator;
};
