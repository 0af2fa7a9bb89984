// The save conversion of a whole database for an older file version: what that version cannot
// hold moves into the forms it keeps (extended data, extension-dictionary entries, names, the
// annotative objects' per-scale copies and layers). Mutates the drawing: for the save path only,
// on a database that is written and then dropped or read again.
#pragma once

class OdDbDatabase;

// Runs the save conversion of every block record, and through it of every entity the record
// holds, for `version` (format 0 DWG, any other value DXF), blocks the conversions add included;
// then lists the objects they decomposed in the root dictionary's "ACDB_RECOMPOSE_DATA". Nothing
// to do at the current version.
void odConvertDatabaseForSave(OdDbDatabase* db, int format, int version);
