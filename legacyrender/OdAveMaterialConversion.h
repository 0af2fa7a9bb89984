// The command "CONVERTOLDMATERIALS": every standard legacy material becomes a material object
// of the materials dictionary, the entities and layers linked to it move over to the new one,
// and the legacy material remembers the new material's handle. Granite, marble and wood
// materials, and names holding a backquote, are left as they are.
#pragma once

#include "gi/materials/OdGiMaterialMapRecord.h"
#include "gi/materials/OdGiMaterialTraits.h"
#include "legacyrender/OdAveMaterial.h"

class OdDbDatabase;
class OdEdCommandContext;

// A packed legacy colour (red in the low byte) with its factor: by colour, or the object's own
// colour (method 0) when the legacy colour is unset.
OdGiMaterialColor odAveMaterialColor(OdUInt32 packed, double factor, bool unset);
// A material map from a legacy map (none, or a map without a file: the plain record). `invert`
// turns the projection and reciprocal flags round; `keepProjection` leaves the projection 2.
OdGiMaterialMapRecord odAveMapFromBitmap(const OdAveBitmapImpl* map, bool invert,
                                         bool keepProjection);
// Backquotes become underscores and the name is refused (false); otherwise each of / | \ ? * "
// ; : , = ' becomes an underscore and the name is taken (true).
bool odAveMakeValidMaterialName(OdString& name);
// Every entity of every block and every layer linked to `holderId` gets `materialId` and
// loses its link.
void odAveReassignMaterial(OdDbDatabase* database, const OdDbObjectId& holderId,
                           const OdDbObjectId& materialId);
void odAveConvertOldMaterials(OdEdCommandContext* context);
