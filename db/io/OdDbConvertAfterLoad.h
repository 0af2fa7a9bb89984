// The conversion of a freshly read database to the current format: the header variables that
// older formats keep in round-trip stores come back, variables those formats lacked get values
// derived from others, and the working version (fileVersionAlt) becomes 33 with maintenance 4.
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;

// `loadedFromDxf` tells the readers the drawing came from a DXF file. The version converted from
// is the database's working version as the loader left it.
void odConvertDatabaseVersion(OdDbDatabase* db, bool loadedFromDxf, OdDbAuditInfo* audit);
