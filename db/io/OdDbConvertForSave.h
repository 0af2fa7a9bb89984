// The save conversion of a whole database for an older file version: what that version cannot
// hold moves into the forms it keeps (extended data, extension-dictionary entries, names, the
// annotative entities' representation at the current scale). Mutates the drawing: for the save
// path only, on a database that is written and then dropped or read again.
#pragma once

class OdDbDatabase;

// Runs the save conversion of every block record, and through it of every entity the record
// holds, for `version` (format 0 DWG, any other value DXF). Nothing to do at the current version.
void odConvertDatabaseForSave(OdDbDatabase* db, int format, int version);
