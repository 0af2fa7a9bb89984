// Reading legacy materials from their holders (references of "RM_SDB" with "AVE_MATERIAL"
// data), and the "AVE_FINISH" links by which entities and layers name their material's holder.
#pragma once

#include <vector>
#include "legacyrender/OdAveMaterial.h"
#include "platform/kernel/OdRxArrayIterator.h"

// The material a holder holds: a procedural one when the record's type name names a kind and
// its parameters read, else a standard one; null when the holder is no block reference or has
// no "AVE_MATERIAL" data. A record cut short keeps what was read.
OdAveMaterialPtr odAveReadMaterial(const OdDbObjectId& holderId);
// The material name the holder's record begins with, or empty.
OdString odAveReadMaterialHolderName(const OdDbObjectId& holderId);
// The first holder whose material name is `name` in any letter case; null when none is.
OdDbObjectId odAveFindMaterialHolder(OdDbDatabase* database, const OdString& name);
void odAveCollectMaterials(OdDbDatabase* database, std::vector<OdRxObjectPtr>& materials);
OdRxArrayIteratorPtr odAveMaterialIterator(OdDbDatabase* database);
// The holder an object's "AVE_FINISH" link names; false without a well-formed link.
bool odAveFinishMaterialId(const OdDbObjectId& objectId, OdDbObjectId& holderId);
// Removes the object's "AVE_FINISH" data (nothing is opened for write without it).
void odAveRemoveFinishLink(const OdDbObjectId& objectId);
