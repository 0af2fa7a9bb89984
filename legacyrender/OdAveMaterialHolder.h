// Making a material holder where there is none: the block "RM_SDB" with the attribute
// definitions a holder shows its material through, and a new reference of it in model space.
#pragma once

#include <span>
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbHandle.h"

class OdDbBlockTableRecord;
class OdDbDatabase;

// One attribute definition of a holder block.
struct OdAveHolderAttribute {
  const OdChar* tag;
  const OdChar* prompt;
  const OdChar* text;
  OdUInt8 flags;  // bit 0: invisible
  OdUInt16 colorIndex;
};

// The 23 definitions of "RM_SDB", in the order a holder's attributes follow them.
std::span<const OdAveHolderAttribute> odAveMaterialHolderAttributes();

// Appends one attribute definition per entry to the (resident) block, on the layer and with the
// text style given; the height is the style's fixed height, else 0.2.
void odAveBuildMaterialHolderBlock(OdDbBlockTableRecord* block,
                                   std::span<const OdAveHolderAttribute> entries,
                                   const OdDbObjectId& layerId, const OdDbObjectId& textStyleId);

// A new reference of the block at the origin, in `ownerBlockId` (model space when null), under
// `handle` unless it is null, with one attribute per definition of the block. A null layer and
// colour 256 leave the reference's own. Null for a null block.
OdDbObjectId odAveInsertHolder(const OdDbObjectId& blockId, const OdDbObjectId& layerId,
                               OdUInt16 colorIndex, OdDbHandle handle,
                               const OdDbObjectId& ownerBlockId);

// A new material holder in model space (the block made first when the drawing has none).
OdDbObjectId odAveCreateMaterialHolder(OdDbDatabase* database, OdDbHandle handle);
