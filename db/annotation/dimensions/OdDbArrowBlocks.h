// Arrowheads named by text: files and overrides name an arrowhead block ("_Dot", "Closed", ...)
// while the dimension variables hold block ids.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// The block the name means: the block of that name, else, for a name without a leading "_",
// the block "_" + name. The null id for "", "." or no such block. 122 without database.
OdDbObjectId odFindArrowBlock(const OdString& name, OdDbDatabase* db);
// The arrowhead block for a name: the lookup above, else the standard arrowhead block of that
// name, made now.
OdDbObjectId odArrowBlockIdFromName(const OdString& name, OdDbDatabase* db);
// Makes the standard arrowhead block a name means ("_Closed", "closed", ...; see the list of
// nineteen), named with its "_", and answers its id; the null id for any other name. 122
// without database.
OdDbObjectId odCreateStandardArrowBlock(const OdString& name, OdDbDatabase* db);
// The block record's name without one leading "_" (erased records too); "" for the null id or
// an object that is no record.
OdString odArrowBlockNameFromId(const OdDbObjectId& id);
// Whether the name (after the last "|", then after the last "$", without a leading "_") is one
// of the tick-like arrowheads "None", "Oblique", "ArchTick", "DotSmall", "Integral", "Small".
bool odIsTickArrowName(const OdString& name);
