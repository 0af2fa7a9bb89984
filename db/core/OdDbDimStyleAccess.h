// How the core reaches the dimension variables of a dimension style record. The record class
// lives in a library above the core; that library installs the reader when its classes are
// bound. Without it, asking for a style's variables raises 255 "Not initialized yet".
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDimensionInfo.h"

// Copies the variables of `record` into `out`; false when the object is not a dimension style.
using OdDbDimStyleVariablesReader = bool (*)(const OdDbObject* record, OdDimensionInfo& out);

// The process-wide reader (null until a library installs one).
OdDbDimStyleVariablesReader& odDbDimStyleVariablesReader();

// The variables of the style `styleId`, opened for read: 255 without a reader,
// NotThatKindOfClass for an object that is not a dimension style, the open's error otherwise.
OdDimensionInfo odDbDimStyleVariables(const OdDbObjectId& styleId);
