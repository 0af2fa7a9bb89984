// The "AVE_MATERIAL" items a legacy material travels as: one fixed sequence of 148 entries (the
// braces of 1002 items, the fields, fillers and fixed values, and five map slots, each empty or
// a bitmap block; the diffuse slot of a procedural material holds its parameter block). The
// writer makes the sequence from a material; the reader walks it, storing the fields and
// requiring only the group codes of the rest.
#pragma once

#include "db/core/xdata/OdResBuf.h"
#include "legacyrender/OdAveMaterial.h"

// The whole chain, its 1001 "AVE_MATERIAL" item first. `procedural` is the material's
// parameter block when it is of a procedural kind (written in the diffuse slot), else null.
OdResBufPtr odAveWriteMaterialRecord(const OdAveMaterialImpl& material,
                                     const OdAveProceduralData* procedural);
// Reads the chain (positioned on its 1001 item) into `material`, the diffuse slot's parameter
// block into `procedural`. A missing item, a wrong group code or a bad map kind raises
// OdError(eInvalidResBuf) where it stands; what was stored before stays.
void odAveReadMaterialRecord(const OdResBuf* chain, OdAveMaterialImpl& material,
                             OdAveProceduralData& procedural);
