// Names of output pictures built from names found inside drawings.
#pragma once

#include <set>
#include <string>
#include <vector>

// The file-name part for a layout's picture: a layout name comes from the drawing, so it may
// hold "/", "\" or ".."; each becomes "_" so the picture stays inside the output folder.
std::string layoutFileNamePart(const std::string& layoutName);

// The picture names (no folder, no extension) of one drawing's layouts, in their order: each
// base + "_" + layout name (made safe), unless that is the name of an earlier layout of the
// drawing or one that a drawing of the batch with a longer base could give (base "plan" and
// layout "x_Model" against drawing "plan_x" and its "Model"); then base + "_" + layout + n, or
// base + "_" + n + "_" + layout, for the first n from 2 that is free. Every drawing decides from
// the batch's bases alone, so no picture replaces another's whatever order they convert in.
std::vector<std::string> layoutPictureNames(const std::string& baseName,
                                            const std::vector<std::string>& layoutNames,
                                            const std::set<std::string>& batchBases);
