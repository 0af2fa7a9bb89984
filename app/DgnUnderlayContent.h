// The content of DGN underlays. A DGN v7 file (the format's element file) holds one design
// model, the item of whatever name: its lines, shapes, arcs, points and texts as GDAL's DGN
// driver gives them, read in a helper process (DgnModelProcess) within the budgets of a PDF page, and
// drawn in the colours of the file's colour table under the reference, over their extents in the
// file's master units. A DGN v8 file (a compound document) no free library reads: it is refused
// as a version not read (eNotImplementedYet), so its references draw their frame and the lines
// naming the file, and are counted as underlays of DGN v8.
#pragma once

#include <string>
#include "db/entities/images/OdDbUnderlayDefinition.h"

// The largest DGN file read for an underlay.
inline constexpr long long kMaxDgnUnderlayBytes = 256LL * 1024 * 1024;

enum class DgnFileVersion { kV7, kV8, kOther };

// The version the file's first bytes show: v7 starts with its design file header element
// (type 9, with or without the complex bit), v8 is a compound document.
DgnFileVersion dgnFileVersion(const std::string& bytes);

OdSmartPtr<OdDbUnderlayHostPE> newDgnUnderlayHost();
