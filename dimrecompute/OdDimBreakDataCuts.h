// Feeding a dimension's break data to the cutter: the references of its "ACAD_BREAKDATA" entry
// become breaks (fixed points as they stand, a named object as the segments and circles it is
// made of in world coordinates), and the dimension line, extension lines and arcs of a rebuilt
// block are cut by them.
#pragma once

#include <vector>
#include "dimrecompute/OdDimBreakCutter.h"

// The breaks of the break data of `owner` (a dimension or a multileader); empty without any.
// Objects that cannot be opened, or are no curves, give no break.
std::vector<OdDimBreak> odDimBreaksOfDimension(const OdDbObject* owner);

// Cuts the breakable entities the recomputor noted (`recomputor.breakableEntities`) where the
// dimension's break data says, with gaps of the style's break size scaled by DIMSCALE. The
// other entities stay as they are, in their order.
void odDimCutAtBreakData(const OdDbDimension* dimension, const OdDimRecomputor& recomputor,
                         const OdDimensionInfo& vars, OdDimEntityList& entities);
