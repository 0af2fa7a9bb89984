// Reading a drawing into a database (the database's readFromStream and readDwgFileContents).
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdStreamBuf;

// Reads a DWG or DXF drawing from the stream into `db`, which has no content yet; with audit
// information the read recovers. Failures are OdError exceptions.
void odDbReadFromStream(OdDbDatabase* db, OdStreamBuf* stream, bool partialLoad,
                        OdDbAuditInfo* auditInfo, const OdString& password,
                        bool allowCodePageConversion);
// Completes a read whose loader is still attached; 0, and nothing done, when none is.
OdResult odDbReadDwgFileContents(OdDbDatabase* db);
