// The classes of this library as the database module sees them.
#pragma once

void odDbObjectsInitClasses();
void odDbObjectsUninitClasses();

class OdRxModule;
// The whole object model under `module`: the core first, then the tables, entities, annotation
// and objects libraries, each after the libraries its classes derive from.
void odDbObjectModelInitClasses(OdRxModule* module);
// Stops the libraries of `odDbObjectModelInitClasses` in reverse order, the core last.
void odDbObjectModelUninitClasses();

class OdDbDatabase;
// "ACAD_MATERIAL" with the materials "ByLayer", "ByBlock" and "Global" (made when missing).
void odCreateDefaultMaterials(OdDbDatabase* db);
// "ACAD_VISUALSTYLE" (made when missing).
void odEnsureVisualStyleDictionary(OdDbDatabase* db);
