// The recomputor of each dimension kind, and the composition of a block without storing it.
#include <cmath>
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "dimrecompute/OdAlignedDimRecomputor.h"
#include "dimrecompute/OdAngularDimRecomputors.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "dimrecompute/OdDimScaleContext.h"
#include "dimrecompute/OdDimViewportScale.h"
#include "dimrecompute/OdOrdinateDimRecomputor.h"
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "platform/kernel/OdError.h"

// Picks the recomputor for a dimension's class and drives it to compose the block's entities in a
// list, leaving storage to the caller. Composition runs from the class lookup through the
// effective variables to the recomputor's own steps, with one OdDimensionInfo passed by reference
// through all of them. The casts are tried in order and the first match wins, so a class derived
// from another one tested here has to stand before its base. A null dimension or an unmatched
// class gives null.
std::unique_ptr<OdDimRecomputor> odDimMakeRecomputor(const OdDbDimension* dimension) {
  if (!dimension) return nullptr;
  if (OdDbRotatedDimension::cast(dimension)) return std::make_unique<OdRotatedDimRecomputor>();
  if (OdDbAlignedDimension::cast(dimension)) return std::make_unique<OdAlignedDimRecomputor>();
  if (OdDb2LineAngularDimension::cast(dimension))
    return std::make_unique<Od2LineAngularDimRecomputor>();
  if (OdDb3PointAngularDimension::cast(dimension))
    return std::make_unique<Od3PointAngularDimRecomputor>();
  if (OdDbRadialDimension::cast(dimension)) return std::make_unique<OdRadialDimRecomputor>();
  if (OdDbDiametricDimension::cast(dimension)) return std::make_unique<OdDiametricDimRecomputor>();
  if (OdDbOrdinateDimension::cast(dimension)) return std::make_unique<OdOrdinateDimRecomputor>();
  if (OdDbArcDimension::cast(dimension)) return std::make_unique<OdArcDimRecomputor>();
  if (OdDbRadialDimensionLarge::cast(dimension))
    return std::make_unique<OdRadialDimLargeRecomputor>();
  return nullptr;
}

// Works on a copy of the effective variables and needs a non-null dimension.
OdDimensionInfo odDimRecomputeVariables(const OdDbDimension* dimension, bool* perScale) {
  OdDimensionInfo vars = dimension->effectiveDimensionVariables();
  // Replaced before the zero test below, because a NaN compares false there and would otherwise
  // reach every scaled size.
  if (!std::isfinite(vars.dimscale)) vars.dimscale = 1.0;
  // An annotative dimension is built at the scale of its per-scale record (it is filed with
  // DIMSCALE 0); another with DIMSCALE 0 for the paper viewport it is seen through.
  const bool scaled = odDimApplyScaleContext(dimension, vars);
  // The viewport is asked only when no scale record applied: a DIMSCALE of 1e-12 counts as zero
  // here, while 0.5 is kept.
  if (!scaled && std::fabs(vars.dimscale) <= 1e-10)
    vars.dimscale = odDimViewportDimscale(dimension);
  if (perScale) *perScale = scaled;
  return vars;
}

// The order matters: the points are adjusted from the fetched parameters, and measuring and
// composing come after that. The reset follows the fetch, so a value the fetch left in
// `measurement` does not survive into the result.
void odDimRunRecomputor(OdDimRecomputor& recomputor, const OdDbDimension* dimension,
                        OdDimensionInfo& vars, OdDimEntityList& entities) {
  recomputor.fetchDimensionParams(dimension, vars);
  recomputor.measurement = -1.0;
  recomputor.adjustDefinitionPoints(vars);
  recomputor.computeMeasurement(vars);
  recomputor.composeBlockEntities(entities, vars);
}

OdDimEntityList odDimComposeBlockEntities(const OdDbDimension* dimension, double* measurement,
                                          const OdGeVector2d* knownTextExtents) {
  std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
  // Also ends the call for a null dimension, before the variables are read through it.
  if (!recomputor) throw OdError(eNotApplicable);
  if (knownTextExtents) recomputor->knownTextExtents = *knownTextExtents;
  // Sets perScaleRecord on the recomputor before the run, as the known extents are set above, so
  // both are in place when the text is built.
  OdDimensionInfo vars = odDimRecomputeVariables(dimension, &recomputor->perScaleRecord);
  OdDimEntityList entities;
  odDimRunRecomputor(*recomputor, dimension, vars, entities);
  // Reached only when the run did not throw; otherwise the caller's variable keeps its old value.
  if (measurement) *measurement = recomputor->measurement;
  return entities;
}
