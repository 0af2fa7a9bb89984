// Drawings of the first releases ("AC1.40", "AC1.50"): a head of settings with the layer colour
// table, then one run of entity records without sizes (the blocks inline, between BLOCK and
// ENDBLK), which the head bounds by its end offset and entity count.
#pragma once

#include <vector>
#include "platform/dwg/DwgFilePreR13.h"

// Reads a first-release drawing into the records of an R12 DXF file. `release` is the order
// number of its version text (2 or 3).
DwgPreR13Result dwgReadR1(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options,
                          int release);
