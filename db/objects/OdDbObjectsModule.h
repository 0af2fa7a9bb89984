// The classes of this library as the database module sees them.
#pragma once

#include "db/objects/styles/OdDbStandardVisualStyles.h"
#include "platform/kernel/OdRxModule.h"

void odDbObjectsInitClasses();
void odDbObjectsUninitClasses();

// The whole object model under `module`: the core first, then the tables, entities, annotation
// and objects libraries, each after the libraries its classes derive from, and the default
// content of new databases.
void odDbObjectModelInitClasses(OdRxModule* module);
// Stops the libraries of `odDbObjectModelInitClasses` in reverse order, the core last.
void odDbObjectModelUninitClasses();

// The entry of the drawing-database module without the read path, for a static module table:
// new databases with their default content, no file reading (255 "Not initialized yet").
OdRxModule* odDbCreateObjectModelModule(const OdString& moduleName);

class OdDbDatabase;
// A new drawing's "ACAD_MATERIAL" with "ByLayer", "ByBlock" and "Global" in grey (made when
// missing).
void odCreateDefaultMaterials(OdDbDatabase* db);
// A read drawing's: only the missing ones are made, with the plain defaults.
void odEnsureMaterialDictionary(OdDbDatabase* db);
