// What a rebuilt dimension names that its drawing lacks: a text style, an arrow block or a
// linetype stands in for by the default, so the picture differs from what the file meant and the
// drawing's log line must say so.
#pragma once

#include "db/core/OdDimensionInfo.h"
#include "db/core/xdata/OdResBuf.h"

class OdDbDimension;

// Makes the standard arrowhead blocks that the dimension's overrides name by name (keys 5, 6
// and 7, as old files write them) and the drawing lacks, so that its variables find them.
// acadData: the dimension's "ACAD" extended data (taken once by the caller for both calls: the
// copy costs more than the walks).
void odDimMakeNamedArrowBlocks(const OdDbDimension* dimension, const OdResBuf* acadData);

// Tells the drawing's host services, when they listen, of each text style, arrow block and
// linetype the dimension's block draws with that its overrides name by a handle or a name that
// names nothing, or that its variables name by an id whose object is gone. Once per rebuild; the
// host counts each name once.
void odDimReportMissingReferences(const OdDbDimension* dimension, const OdDimensionInfo& vars,
                                  const OdResBuf* acadData);
