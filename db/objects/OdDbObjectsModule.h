// The classes of this library as the database module sees them.
#pragma once

void odDbObjectsInitClasses();
void odDbObjectsUninitClasses();

// Adds the tables, entities, annotation and objects libraries to the database module's start.
void odDbAddAllClassProviders();

class OdDbDatabase;
// "ACAD_MATERIAL" with the materials "ByLayer", "ByBlock" and "Global" (made when missing).
void odCreateDefaultMaterials(OdDbDatabase* db);
// "ACAD_VISUALSTYLE" (made when missing).
void odEnsureVisualStyleDictionary(OdDbDatabase* db);
