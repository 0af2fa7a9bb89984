// The default content of a new database, and of a database a file is being read into (which
// then gets only what the file may lack).
#pragma once

class OdDbDatabase;

void odDbCreateDefaultContent(OdDbDatabase* db, int measurement);
