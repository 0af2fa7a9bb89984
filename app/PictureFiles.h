// Finding the picture file that a drawing names: the name was written on another system, so
// "\" separates folders and the case of the letters may not match the file on disk.
#pragma once

#include <string>
#include "db/core/database/OdDbNamedFileRule.h"

// The file to load for a picture named `nameInDrawing` by a drawing in `drawingFolder`, or
// empty when there is none. Tried in order: the name as written, the name under the drawing's
// folder, the bare file name in the drawing's folder; each matching every folder and file name
// case-insensitively where the exact name does not exist. A file found is answered, by its
// resolved path, only when the named-file rule lets it be opened under `allowed` (without it:
// the drawing's folder and its parent's); what it refused goes to `refused` ("<path>: <why>")
// when given.
std::string findPictureFile(const std::string& nameInDrawing, const std::string& drawingFolder,
                            std::string* refused = nullptr,
                            const OdDbNamedFileFolders* allowed = nullptr);
