// How the core reaches the dimension variables of a dimension style record. The record class
// lives in a library above the core and implements OdDbDimStyleVariableSource.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/OdDimensionInfo.h"

class OdDbDimStyleVariableSource {
 public:
  virtual ~OdDbDimStyleVariableSource() = default;
  // The whole set of the style's variables (read check).
  virtual OdDimensionInfo dimensionVariables() const = 0;
  // Replaces the whole set (the caller has opened the style for write and recorded undo).
  virtual void assignDimensionVariables(const OdDimensionInfo& vars) = 0;
};

// The variables of the style `styleId`, opened for read: NotThatKindOfClass for an object that is
// not a dimension style, the open's error otherwise.
OdDimensionInfo odDbDimStyleVariables(const OdDbObjectId& styleId);
