// The database's current values that new entities take (CLAYER, CECOLOR, CELTYPE, CELTSCALE,
// CELWEIGHT, CEPSNTYPE, CEPSNID, CMATERIAL, CSHADOW, THICKNESS, CETRANSPARENCY) and the plot
// style mode (PSTYLEMODE), gathered in one place.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;

struct OdDbEntityCurrentValues {
  OdDbObjectId layer;     // null: layer "0"
  OdDbObjectId linetype;  // null: ByLayer
  OdDbObjectId material;  // null: leave the entity's material kind
  OdCmColor color;        // by layer
  double linetypeScale = 1.0;
  int lineweight = -1;    // by layer
  OdInt8 plotStyleType = 0;
  OdDbObjectId plotStyleId;
  OdUInt8 shadowMode = 0;
  double thickness = 0.0;
  OdUInt32 transparency = 0;  // by layer
  bool colorDependentPlotStyles = true;
};

OdDbEntityCurrentValues odDbEntityCurrentValues(const OdDbDatabase* database);
