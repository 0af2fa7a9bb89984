// Dimension variables of the database set several at once by their DXF group codes, as one
// change undo puts back (opcode 6). Unlike the setters by name, this door stores the values as
// given, without the variables' checks or notices: it serves code that carries a dimension
// style's values over whole.
#pragma once

#include "db/core/xdata/OdResBuf.h"

class OdDbDatabase;
class OdDbDwgFiler;

// `chain`: one buffer a variable, its restype the variable's group code (DIMSTYLE group codes:
// 40 DIMSCALE, 271 DIMDEC, ...) and its value of the variable's kind (integers for flags, colour
// indices and lineweights). A code of no variable raises 5 "Invalid input", a value of another
// kind 68 "Invalid ResBuf", before anything changes. The replaced values are recorded for undo.
void odDbSetDimVarsByGroupCode(OdDbDatabase* db, const OdResBuf* chain);
// The replay of opcode 6 (after the opcode is read): the recorded values set again the same
// way, which records the values they replace for redo.
void odDbReplayDimVarsUndo(OdDbDatabase* db, OdDbDwgFiler* record);
