// Finding the file of a font that a drawing names. Drawings come from other systems: names
// carry Windows folders ("C:\FONTS\ROMANS.SHX") or no extension at all ("romans"), and their
// case rarely matches the file's. A name is looked up by its file name alone, without regard
// to case, in the given folders in order (the drawing's folder, the configured font folders),
// then in the system's font folders and the folders below them.
#pragma once

#include <vector>
#include "platform/kernel/OdString.h"

// The path of the file, or empty. `defaultExtension` (".shx") is added to a name without one.
OdString odFindFontFile(const OdString& requested, const std::vector<OdString>& folders,
                        const OdString& defaultExtension = OdString(u".shx"),
                        bool systemFolders = true);
// The system's font folders as fontconfig lists them (their subfolders among them).
std::vector<OdString> odSystemFontFolders();
// The regular file of that name (without regard to case, a file name alone) in the system's
// font folders, or empty. The folders are read once per process.
OdString odFindSystemFontFile(const OdString& fileName);
