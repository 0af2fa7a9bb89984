// What a header or dimension variable accepts when it is set, and the undo code its change is
// recorded under. One row per variable that has a setter; the checks are the same small set for
// all of them. A refused value raises OdError_InvalidSysvarValue (result 5) whose context names
// the variable and, for a range, carries the limits.
#pragma once

#include <variant>
#include "db/core/header/OdDbHeaderVariables.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

struct OdDbVariableRule {
  enum Check {
    kNone,
    kIntRange,       // lo..hi as integers
    kRealRange,      // lo..hi as doubles (a NaN passes); the error shows shownLo..shownHi
    kNotNegative,    // not below 0.0 (a NaN passes)
    kPositive,       // above 0.0 (a NaN passes)
    kNotZero,        // an integer other than 0
    kPointMode,      // PDMODE: 0..4 plus 0, 32, 64 or 96
    kLineweight,     // one of the 27 values of the lineweight set
    kColorNotNone,   // a colour whose method is not "none"
    kNotMethod3,     // a transparency word whose method byte is not 3
    kAnnotativeDwg,  // 0..1, and only while the database holds no annotative objects
    kMleaderScale,   // not below 0.0
    kId              // an object the variable may hold (see OdDbIdVariableCheck.h)
  };
  OdRowText<21> name;  // as errors and notices carry it: "ANGBASE", "dimadec"
  Check check;
  double lo, hi;
  double shownLo, shownHi;
  OdInt16 undoCode;
  // 8 or 16: the undo record keeps the old value narrowed to that many bits; 0: in its own kind.
  OdUInt8 undoBits;
};

// The rule of header variable `index` (see odDbHeaderVarAt); null for a variable without a
// setter of its own (the dates, the code page, the space-wide UCS values, TILEMODE).
const OdDbVariableRule* odDbHeaderVarRule(int index);
// The rule of dimension variable `index` (see odDimVarAt): the 78 rows, undo codes 333 to 410.
const OdDbVariableRule& odDbDimVarRule(int index);
// The header variable (kind 0) or dimension variable (kind 1) an undo code belongs to; false for
// a code of neither.
bool odDbVariableOfUndoCode(OdInt16 code, int& kind, int& index);

// The checks. An integer or flag value is given as OdInt64, a real as double, the others as
// themselves (see OdDbHeaderValue); a value of another kind passes.
void odDbCheckVariableValue(OdDbDatabase* db, const OdDbVariableRule& rule,
                            const OdDbHeaderValue& value);
// Whether a lineweight belongs to the set: -3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40,
// 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200 and 211.
bool odIsLineweightValue(OdInt64 value);
