// Drawings of format AC1014 and older keep header variables their header lacks as xrecords of
// the dictionary "ACDBHEADERROUNDTRIPXREC" of the named objects dictionary, one per variable.
// Reading one takes the entries it knows out of that dictionary in a fixed order, sets the
// variables and erases each xrecord it used.
#pragma once

#include "db/core/xdata/OdResBuf.h"

class OdDbDatabase;
class OdDbDictionary;

// A defective entry or a refused value ends the reading with warning 70 "Invalid RoundTripR14
// data" to the host; the variables read before it stay set, the later entries stay unread.
void odReadHeaderRoundTripXrecord(OdDbDatabase* db);

// Takes the entry `key` out of the round-trip dictionary and hands back its data. False when
// there was no entry or it was no xrecord; raises 68 "Invalid ResBuf" (leaving the xrecord) when
// the data is empty or its first item has another group code than `groupCode`; otherwise the
// xrecord is erased and the answer is true.
bool odTakeHeaderRoundTripEntry(OdDbDictionary* roundTrip, OdResBufPtr& chain, const OdString& key,
                                int groupCode);
