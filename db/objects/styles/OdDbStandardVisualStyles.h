// The standard visual styles every drawing holds in its "ACAD_VISUALSTYLE" dictionary, by name
// and type, and the making of any that are missing.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDictionary;

// Makes the dictionary when it is missing or erased, then adds every standard style whose key
// it lacks (all 24 in the standard order to an empty one). Keys alone count: a style under a
// standard key is kept whatever it holds. OdError_NotThatKindOfClass when the named objects
// entry is no dictionary.
void odEnsureVisualStyleDictionary(OdDbDatabase* db);
// A new style of `type` (its values applied), with `name` as description and key.
void odAddStandardVisualStyle(OdDbDictionary* dictionary, int type, const OdString& name,
                              bool internalUseOnly);
// Whether `key` is a standard style's name in any case (no trailing blanks, nothing past
// ASCII); `type` is its type then.
bool odStandardVisualStyleType(const OdString& key, int& type);
