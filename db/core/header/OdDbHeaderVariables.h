// The header variables by name: a description of every variable (its kind and the DXF group code
// it is written with), generic access to its value, and the HEADER section of DXF files, which
// names each variable ("$INSBASE") followed by the groups of its value.
//
// Values set by name are stored as given: a file's values are taken as read and the audit checks
// them afterwards. Object-valued variables given by name or handle before their objects exist
// wait in the database until odDbResolveHeaderVariableNames finds them.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "platform/dxf/OdDxfFileContents.h"
#include "platform/dxf/OdDxfGroup.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbDatabase;

struct OdDbHeaderVarDesc {
  enum Kind {
    kReal, kAngle, kBool, kInt8, kInt16, kInt32, kInt64, kPoint2d, kPoint3d, kVector3d, kId, kString,
    kColor, kTransparency, kDate, kCodePage, kLineWeight
  };
  OdRowText<24> name;  // "ANGBASE"
  Kind kind;
  int dxfCode;           // 0: not part of a DXF HEADER section
  std::size_t nameHash;  // the name's caseless key hash (OdKeyHash.h), made at compile time
};

// The variables of the header list, in its order.
int odDbHeaderVarCount();
const OdDbHeaderVarDesc& odDbHeaderVarAt(int index);
// Position of a variable (caseless, "$" optional, DXF spellings such as "$OBSCOLOR" accepted);
// -1 for a name the header list does not hold (dimension variables and the file-level values
// below are reached through the DXF functions, not through this index).
int odDbHeaderVarIndex(const OdString& name);

// The value of any header variable: flags, integers, lineweights, transparency words and code
// pages as OdInt64, reals and angles as double, the others as themselves.
using OdDbHeaderValue = std::variant<OdInt64, double, OdString, OdGePoint2d, OdGePoint3d,
                                     OdGeVector3d, OdDbObjectId, OdCmColor, OdTimeStamp>;
// The stored value of variable `index`.
OdDbHeaderValue odDbHeaderVarValue(const OdDbDatabase* db, int index);
// Whether a value is of the alternative variable `index` is stored from.
bool odDbHeaderValueFits(int index, const OdDbHeaderValue& value);
// Stores the value as it is, cut to the width of the variable (no check, no notice, no undo);
// eInvalidInput (5) for a value of another kind.
void odDbHeaderVarStore(OdDbDatabase* db, int index, const OdDbHeaderValue& value);

// The value of variable `index` as text, for dumps and comparisons: numbers in their shortest
// exact form, points "x,y[,z]", flags "0"/"1", colours "BYLAYER", "BYBLOCK", "NONE", an index or
// "RGB:r,g,b", ids as the handle in hexadecimal ("0" for none), dates "day:msec", transparency
// words in hexadecimal.
OdString odDbHeaderVarText(OdDbDatabase* db, int index);
// The same for dimension variable `index` of the header (see odDimVarAt).
OdString odDbDimVarText(OdDbDatabase* db, int index);

// Sets one variable from the groups that follow its "9 $NAME" group. Besides the header list this
// takes the dimension variables ("$DIMSCALE"), "$ACADVER" and "$ACADMAINTVER" (the drawing's
// version words), "$HANDSEED", "$TDCREATE" and "$TDUPDATE" (local time), "$DIMUNIT" and "$DIMFIT"
// (obsolete, through their replacements), "$UCSORTHOREF" and "$PUCSORTHOREF".
// eOk when stored; eKeyNotFound for a name the database does not keep (callers skip it);
// eInvalidInput when the groups do not hold a value of the variable's kind.
OdResult odDbSetHeaderVariableFromDxf(OdDbDatabase* db, const OdString& name,
                                      const std::vector<OdDxfGroup>& groups);
inline OdResult odDbSetHeaderVariableFromDxf(OdDbDatabase* db, const OdDxfHeaderVariable& variable) {
  return odDbSetHeaderVariableFromDxf(db, variable.name, variable.groups);
}

// The groups a variable is written with in a DXF HEADER section; empty for a name not written
// there. Object ids are written as the record's name (the DXF custom), dates as Julian dates.
std::vector<OdDxfGroup> odDbHeaderVariableToDxf(OdDbDatabase* db, const OdString& name);

// Gives the object-valued variables that were named (or given by handle) before their objects
// existed the ids of those objects; names still not found leave the variable as it was.
void odDbResolveHeaderVariableNames(OdDbDatabase* db);
