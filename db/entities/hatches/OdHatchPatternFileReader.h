// Reads the text form of hatch pattern files: "*NAME, description" headers, each followed by
// lines of "angle, base x, base y, offset x, offset y[, dash...]".
#pragma once

#include <string_view>
#include <utility>
#include <vector>
#include "gi/OdGiFill.h"
#include "platform/kernel/OdString.h"

using OdNamedHatchPattern = std::pair<OdString, OdHatchPattern>;

// Every pattern of the text, in file order. Reading stops at the first significant line after a
// pattern that is not a header, as the files of other programs expect.
std::vector<OdNamedHatchPattern> odReadHatchPatternText(std::string_view text);
