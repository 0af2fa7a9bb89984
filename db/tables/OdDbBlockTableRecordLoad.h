// What the file loaders hand a block table record while they read: its entities in file order
// and its BLOCK / ENDBLK markers. Meant for the loader hooks of the database core.
#pragma once

class OdDbObject;
class OdDbObjectId;

// Appends a resident entity to a block's entity list without the checks of appendOdDbEntity
// (the file decides the order); marks attribute definitions. Nothing for another owner class.
void odDbBlockRecordAppendLoadedEntity(OdDbObject* blockRecord, OdDbObject* entity);
// Appends the id of an entity a load left in its file (of a kind that is no attribute
// definition) as odDbBlockRecordAppendLoadedEntity appends a resident one.
void odDbBlockRecordAppendUnloadedEntity(OdDbObject* blockRecord, const OdDbObjectId& entity);
// Gives a block its BLOCK (end false) or ENDBLK (end true) marker and makes the block its owner.
void odDbBlockRecordSetBoundary(OdDbObject* blockRecord, OdDbObject* boundary, bool end);
