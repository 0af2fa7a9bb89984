// Drawings of formats before AC1021 keep the dimension variables that came with AC1021 (DIMFXL,
// DIMFXLON, DIMARCSYM, DIMJOGANG, DIMTFILL, DIMTFILLCLR) as xrecords of the dictionary
// "ACAD_2007HEADERVARS_RT" of the named objects dictionary. Reading them sets the variables and
// takes the dictionary out of the named objects dictionary, also when nothing in it was usable.
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;

// An entry that is missing, no xrecord, empty or of another group code than its variable's is
// passed over silently; a refused value is reported (odReportUnrestoredSysVar).
void odRead2007HeaderVarsRoundTrip(OdDbDatabase* db, OdDbAuditInfo* audit);
