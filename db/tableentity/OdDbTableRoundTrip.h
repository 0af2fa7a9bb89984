// What a table of a newer version leaves in its "ACAD_XREC_ROUNDTRIP" xrecord when it is saved
// in a version before 2007: the value formats of its row types and, per cell, a checksum of the
// cell's text with the cell's typed value and flags (in a data table the xrecord owns). After a
// read they come back into the table: a cell takes its value back only while its text is still
// the one the checksum was made of.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbTable;

// The checksum of a cell's text: the sum of i x c(i) over the text's 8-bit characters in the
// drawing's code page (i from 1, each character a signed byte); 0 for an empty text.
double odDbTableTextChecksum(const OdString& text, const OdDbDatabase* db);

// Takes one table's round-trip records back (the table open for write) after a read of
// `version` (format 0 DWG, 1 DXF): the 2008 section (the pieces a save made of a broken table
// are erased and the table is whole again; the content copy becomes the table's content, except
// that a table read from a newer DWG keeps its own unless the copy holds more than its grid, and
// is erased; the geometry object stays), and the pre-2007 section. Answers whether the
// pre-2007 section's cells were taken back: false when the table has none, or its cells do not
// fit the table (its saved sizes differ: the cells stay as read; the row types' value formats
// are taken all the same). A content copy or geometry of another class is an OdError 63.
bool odDbTableRestoreRoundTrip(OdDbTable* table, int format, int version);

// Every table of the drawing, after a read: damaged round-trip data of one table is reported
// and the table stays as read.
void odDbTablesRestoreAfterLoad(OdDbDatabase* db);
