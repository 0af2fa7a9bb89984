// The classes of this library as the database module sees them, and the entry of the whole
// drawing-database module: the core module with every library above it added as a provider.
#pragma once

#include "platform/kernel/OdRxModule.h"

void odDbObjectsInitClasses();
void odDbObjectsUninitClasses();

// Adds the tables, entities, annotation and objects libraries to the database module's start.
void odDbAddAllClassProviders();
// The entry of the drawing-database module for a static module table: the module with every
// library of the object model.
OdRxModule* odDbCreateDatabaseModule(const OdString& moduleName);

class OdDbDatabase;
// "ACAD_MATERIAL" with the materials "ByLayer", "ByBlock" and "Global" (made when missing).
void odCreateDefaultMaterials(OdDbDatabase* db);
// "ACAD_VISUALSTYLE" (made when missing).
void odEnsureVisualStyleDictionary(OdDbDatabase* db);
