// The value check of the header variables (and dimension-style variables) that hold the id of an
// object: the id must be a record of the right table, or an entry of the right dictionary, of
// the database; some variables also accept the null id. A failed check raises
// OdError_InvalidSysvarValue with the variable's name and leaves the variable unchanged.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

struct odIdVariableCheck {
  OdString name;                     // the variable, e.g. "CLAYER"
  OdDbDatabase* database = nullptr;  // null: the database the id belongs to
  OdDbObjectId value;
};

// True when the variable is one this check knows (CLAYER, CELTYPE, DIMLAYER, DIMLTYPE, DIMLTEX1,
// DIMLTEX2, TEXTSTYLE, DIMTXSTY, DIMSTYLE, UCSNAME, PUCSNAME, UCSBASE, PUCSBASE, DIMBLK,
// DIMBLK1, DIMBLK2, DIMLDRBLK, CMLSTYLE, CEPSNID, CTABLESTYLE, CMLEADERSTYLE,
// CVIEWDETAILSTYLE, CVIEWSECTIONSTYLE, CMATERIAL, INTERFEREOBJVS, INTERFEREVPVS, DRAGVS).
bool odIsIdVariable(const OdString& name);
// Raises OdError_InvalidSysvarValue(name) when the value does not pass, or when no database can
// be found for it; 5 ("Invalid input") for a variable this check does not know. The dictionary
// getters it uses may create a missing standard dictionary.
void odCheckIdVariable(const odIdVariableCheck& check);
