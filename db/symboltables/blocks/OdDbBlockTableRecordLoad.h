// What the file loaders hand a block table record while they read: its entities in file order
// and its BLOCK / ENDBLK markers. Meant for the loader hooks of the database core.
#pragma once

#include <cstddef>
#include "platform/filers/OdDbObjectId.h"

class OdDbObject;

// Appends a resident entity to a block's entity list without the checks of appendOdDbEntity
// (the file decides the order); marks attribute definitions. Nothing for another owner class.
void odDbBlockRecordAppendLoadedEntity(OdDbObject* blockRecord, OdDbObject* entity);
// Appends the id of an entity a load left in its file (of a kind that is no attribute
// definition) as odDbBlockRecordAppendLoadedEntity appends a resident one.
void odDbBlockRecordAppendUnloadedEntity(OdDbObject* blockRecord, const OdDbObjectId& entity);
// One entity for odDbBlockRecordAppendEntities: its id, and its object when it is resident (null
// for one a load left in its file, of a kind that is no attribute definition).
struct OdDbEntityToAppend {
  OdDbObjectId id;
  const OdDbObject* object = nullptr;
};
// Appends a run of entities as the two calls above append them one by one, in order: a loader
// gathers the entities of one block and hands them over together, so the record is asked about
// its class and grown once for the run.
void odDbBlockRecordAppendEntities(OdDbObject* blockRecord, const OdDbEntityToAppend* entities,
                                   std::size_t count);
// Gives a block its BLOCK (end false) or ENDBLK (end true) marker and makes the block its owner.
void odDbBlockRecordSetBoundary(OdDbObject* blockRecord, OdDbObject* boundary, bool end);
// The same for a marker left in its file, known by its id (its stub's owner is the block).
void odDbBlockRecordSetBoundaryId(OdDbObject* blockRecord, const OdDbObjectId& boundary, bool end);
