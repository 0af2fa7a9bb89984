// Names of output pictures built from names found inside drawings.
#pragma once

#include <string>

// The file-name part for a layout's picture: a layout name comes from the drawing, so it may
// hold "/", "\" or ".."; each becomes "_" so the picture stays inside the output folder.
std::string layoutFileNamePart(const std::string& layoutName);

// folder + drawing base name + "_" + layout name (made safe), without extension.
std::string layoutOutputName(const std::string& folder, const std::string& baseName,
                             const std::string& layoutName);
