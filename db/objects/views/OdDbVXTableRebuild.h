// The viewport entity headers made anew from the paper layout, for a save in a format up to
// AC1015, which keeps one header per paper-space viewport linked in viewport order.
#pragma once

class OdDbDatabase;

// Gives every viewport of the paper layout a header (reusing the table's records in order,
// erased ones too, and adding what is missing), names the first "1" and the others nothing,
// carries each viewport's display state, links the headers first to last and erases the
// records left over. A layout without viewports leaves the table as it is. A paper space or
// layout of another class raises OdError_NotThatKindOfClass. The table's changes are one change
// bracket of the database: closed when done, aborted when a table or record of another class
// (OdError_NotThatKindOfClass) or any other error ends the rebuild, the error going on.
void odRebuildVXTable(OdDbDatabase* db);

// A DWG save in a format after AC1015 keeps no headers: the table and its records are erased.
void odDbVXTableConvertForSave(OdDbDatabase* db, int format, int version);
