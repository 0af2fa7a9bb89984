// Format versions of DXF files: the $ACADVER text and the version number the filers compare.
// Versions before R12 get the numbers below vAC09 in release order, so that every "R12 or
// older" rule is one comparison.
#pragma once

#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdString.h"

// The number for a $ACADVER text ("AC1015" -> vAC15); -1 for a text that names no version.
int odDxfVersionFromAcadVer(const OdString& acadVer);
// The $ACADVER text of a version number (the nearest lower known one); "AC1032" above it.
OdString odDxfAcadVerOfVersion(int version);
// Text is UTF-8 from AC1021 on, in the drawing's code page before.
inline bool odDxfVersionUsesUtf8(int version) { return version >= OdDb::vAC21; }
// R12 and older: no subclass markers, optional handles, "$MODEL_SPACE"/"$PAPER_SPACE" blocks.
inline bool odDxfVersionIsR12OrOlder(int version) { return version <= OdDb::vAC09; }
