// Header variables kept as text in the dictionary "AcDbVariableDictionary" of the named objects
// dictionary, one dictionary variable per header variable, come back into the header after a
// read. Each entry is converted to its variable's type and set; an entry whose value is refused
// is reported (see odReportUnrestoredSysVar) and the reading goes on. An entry of another class
// than a dictionary variable ends the reading with 63 "Not that kind of class".
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;
class OdString;

// Drawings of format AC1015 and older: besides the variables of the newer formats a few older
// ones; "OBSCOLOR" and "OBSLTYPE" are read under their present names; "PSOLHEIGHT", "PSOLWIDTH"
// and "CANNOSCALE" leave the dictionary afterwards; the "ACDBHEADERROUNDTRIPXREC" dictionary gives
// back the colour and material dictionaries it kept and is erased.
void odReadVariableDictionaryOlder(OdDbDatabase* db, OdDbAuditInfo* audit);
// Drawings of the newer formats.
void odReadVariableDictionaryNewer(OdDbDatabase* db, OdDbAuditInfo* audit);
// Whether the reader that runs for a drawing of that format version takes the variable of that
// name back into the header; the other entries are only kept.
bool odVariableDictionaryReaderTakes(const OdString& name, int fileVersion);
