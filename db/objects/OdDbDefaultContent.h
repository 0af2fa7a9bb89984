// The default content of a new database, and of a database a file is being read into (which
// then gets only what the file may lack).
#pragma once

class OdDbDatabase;

void odDbCreateDefaultContent(OdDbDatabase* db, int measurement);

// Attaches the default-content extension (`OdDbDefaultContentPE`) to the database class, through
// which the core makes a new database's content and its missing standard objects; detaching
// takes it away again.
void odDbAttachDefaultContent();
void odDbDetachDefaultContent();
