// The recomputor of each dimension kind, and the composition of a block without storing it.
#include <cmath>
#include "db/annotation/OdDbAlignedDimension.h"
#include "db/annotation/OdDbRotatedDimension.h"
#include "dimrecompute/OdAlignedDimRecomputor.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/kernel/OdError.h"

std::unique_ptr<OdDimRecomputor> odDimMakeRecomputor(const OdDbDimension* dimension) {
  if (!dimension) return nullptr;
  if (OdDbRotatedDimension::cast(dimension)) return std::make_unique<OdRotatedDimRecomputor>();
  if (OdDbAlignedDimension::cast(dimension)) return std::make_unique<OdAlignedDimRecomputor>();
  return nullptr;
}

OdDimEntityList odDimComposeBlockEntities(const OdDbDimension* dimension, double* measurement) {
  std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
  if (!recomputor) throw OdError(eNotApplicable);
  OdDimensionInfo vars = dimension->effectiveDimensionVariables();
  if (std::fabs(vars.dimscale) <= 1e-10 || !std::isfinite(vars.dimscale)) vars.dimscale = 1.0;
  OdDimEntityList entities;
  recomputor->fetchDimensionParams(dimension, vars);
  recomputor->measurement = -1.0;
  recomputor->adjustDefinitionPoints(vars);
  recomputor->computeMeasurement(vars);
  recomputor->composeBlockEntities(entities, vars);
  if (measurement) *measurement = recomputor->measurement;
  return entities;
}
