// The repair of the dictionaries every drawing is expected to have: the named objects
// dictionary, "ACAD_GROUP", "ACAD_MLINESTYLE" with its "Standard" style, "ACAD_PLOTSETTINGS" and
// "ACAD_PLOTSTYLENAME". Run after a DXF read and by the audit of a recover read, so that
// drawing and later lookups always find them.
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;

// With `auditInfo`, whether to fix is its setting (else `fix`); every problem found is counted
// and reported through it ("Database", ..., "Created"), every problem fixed counted. Without
// fixing nothing is created.
void odAuditRootDictionaries(OdDbDatabase* db, OdDbAuditInfo* auditInfo, bool fix);
