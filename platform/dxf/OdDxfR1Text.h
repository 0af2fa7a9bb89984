// The exchange files of the first releases, written before DXF had group codes: each item is a
// line "NAME,layer" followed by lines of comma-separated numbers (as many as its kind holds) and
// then its text lines. The file ends at its last item or at an end-of-file mark (26), after
// which the writer may have left anything.
#pragma once

#include <string_view>
#include <utility>
#include <vector>
#include "platform/dxf/OdDxfFileContents.h"

// Whether a line starts such a file: "NAME,digits".
bool odDxfIsR1TextItemLine(std::string_view line);

struct OdDxfR1TextResult {
  OdDxfFileContents contents;
  std::vector<std::pair<OdString, int>> omitted;  // entities with no database form, by kind
};

// Reads the whole file. A strict read raises OdDxfReadError (46 for a file that ends inside an
// item, 67 for a value that is no number, 69 for an unknown item); a recovering read records the
// error as an issue and keeps what it read before it.
OdDxfR1TextResult odDxfReadR1Text(std::string_view bytes, bool recover);
