// The per-annotation-scale record an annotative dimension's block is built for: its scale sets
// DIMSCALE (1 / the scale), and it may set DIMTOFL, DIMSOXD, DIMATFIT, DIMTIX and DIMTMOVE
// otherwise than the style. Annotative dimensions are filed with DIMSCALE 0; their blocks hold
// the sizes of the record's scale.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/core/OdDimensionInfo.h"

class OdDbDimensionObjectContextData;

// The record one rebuild is for, with its scale in paper units per drawing unit (not about 0).
struct OdDimScaleRecord {
  OdDbDimensionObjectContextData* record;
  double ratio;
};

// Applies that record to `vars`: DIMSCALE 1 / the ratio, and the variables the record sets.
void odDimApplyScaleRecord(const OdDimScaleRecord& scale, OdDimensionInfo& vars);

// Applies the dimension's per-scale record to `vars`: the record whose block is the
// dimension's own, else the default record, else the first. False (vars unchanged) when the
// dimension has no record or the record's scale cannot be read or is about 0.
bool odDimApplyScaleContext(const OdDbDimension* dimension, OdDimensionInfo& vars);
