// The drawing's properties as older formats keep them: the xrecord "DWGPROPS" of the named objects
// dictionary, taken into the database's summary information after a read.
#pragma once

class OdDbDatabase;

// The record's groups, after its first (1, "DWGPROPS COOKIE"): 2 title, 3 subject, 4 author,
// 6 comments, 7 keywords, 8 last saved by, 9 revision number, 300 to 309 custom properties as
// "key=value" (an empty key is an unused slot), 40 to 42 the editing and save times (not kept),
// a second 1 the hyperlink base, then 90 the count of further custom properties, each a pair of
// texts (key, value), which end the record. The summary information is replaced by what the record
// holds; a drawing without the record, or whose record does not start with the marker, keeps its
// own. Reads no further than the record's data.
void odReadDrawingProperties(OdDbDatabase* db);
