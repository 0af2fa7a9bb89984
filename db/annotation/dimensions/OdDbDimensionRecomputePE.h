// How a dimension reaches the code that builds its block: the recompute lives in a module above
// the database ("RecomputeDimBlock"), which attaches one implementation of this extension to each
// dimension class when it is loaded. Without it a dimension keeps whatever block it has.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/OdDimensionInfo.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbDimension;

class OdDbDimensionRecomputePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbDimensionRecomputePE);

 public:
  // Measures the dimension and stores the measurement on it; the block is not touched.
  virtual void updateMeasurement(OdDbDimension* dimension) = 0;
  // Builds the dimension's block from its points and effective variables and stores it on the
  // dimension (which must be open for write). Failures are thrown as OdError.
  virtual void rebuildDimensionBlock(OdDbDimension* dimension) = 0;
  // The text the dimension would show for `measurement` with the user text `dimensionText`.
  virtual void formatMeasurement(OdDbDimension* dimension, OdString& text, double measurement,
                                 const OdString& dimensionText) = 0;
  // The entities of a block built with `vars` in place of the dimension's own variables, the
  // user text `dimensionText` and the text at its default place, in the dimension's plane;
  // nothing of the dimension changes (the display of a dimensional constraint is made so).
  virtual void composeWithVariables(const OdDbDimension* dimension, const OdDimensionInfo& vars,
                                    const OdString& dimensionText,
                                    std::vector<OdDbEntityPtr>& entities) = 0;
};
using OdDbDimensionRecomputePEPtr = OdSmartPtr<OdDbDimensionRecomputePE>;

// The extension attached to the dimension's class, or null.
OdDbDimensionRecomputePEPtr odDimensionRecomputePE(const OdDbDimension* dimension);

void odDbDimensionRecomputePEInitClass();
void odDbDimensionRecomputePEUninitClass();
