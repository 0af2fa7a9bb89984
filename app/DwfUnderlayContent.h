// The content of DWF underlays: a sheet of a DWF 6 or DWFx package (the item named by the
// sheet's title, its section name or its layout name; the only sheet for an empty name), or a
// single W2D stream (whatever the name), imported through the DWF import into a database of the
// item's own and drawn entity by entity under the reference. The item's coordinates are the
// sheet's: millimetres of its paper.
#pragma once

#include "db/entities/images/OdDbUnderlayDefinition.h"

// The largest DWF file read for an underlay.
inline constexpr long long kMaxDwfUnderlayBytes = 256LL * 1024 * 1024;

OdSmartPtr<OdDbUnderlayHostPE> newDwfUnderlayHost();
