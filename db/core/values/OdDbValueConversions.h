// Name and id conversions of the header variables that hold objects, as the access by name sees
// them (outside a name, text type 5005; inside an id, type 330), and two numeric checks of
// block references.
#pragma once

#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeScale3d.h"

class OdDbDatabase;

namespace OdDbConversion {
constexpr int kIdToName = 0;
constexpr int kNameToId = 1;
constexpr int kNameType = 5005;
constexpr int kIdType = 330;
}  // namespace OdDbConversion

// Over a symbol table. Name to id: the special name (when given) gives the null id; a name no
// live record carries raises 5 "Invalid input". Id to name: the record's name, the special name
// for the null id (or an empty text).
void odNameIdConversion(const OdDbObjectId& tableId, OdResBuf* buffer, int direction,
                        const OdString& specialName = OdString());
// Over the block table with "." for none; a name shown from an id loses one leading "_" unless
// it starts with "__" ("_ArchTick" shows as "ArchTick").
void odBlockNameIdConversion(const OdDbObjectId& blockTableId, OdResBuf* buffer, int direction);
// CMLSTYLE: name to id looks in "ACAD_MLINESTYLE" (made when missing) and gives the null id for
// an unknown name; id to name opens the style (a null or erased id raises the open's error).
void odMlineStyleNameIdConversion(OdDbDatabase* db, OdResBuf* buffer, int direction);
// Over a style dictionary: an empty name gives the null id; a name not found gives the null id
// when it is the default name and raises 5 otherwise. Id to name: the entry's name, or the
// default name.
void odStyleDictionaryNameIdConversion(const OdDbObjectId& dictionaryId, OdResBuf* buffer,
                                       int direction, const OdString& defaultName);

// True when each component's magnitude lies in (1e-15, 1e99).
bool odIsValidScale3d(const OdGeScale3d& scale);
// A magnitude above 1e15 sets the angle to 0 and answers false; otherwise the angle is brought
// into [0, 2*pi] (an angle of exactly 2*pi is kept) and the answer is true.
bool odNormalizeAngle(double& angle);
