// The object part of a record read through the loader's filer, for the entity part's read,
// which has just made the object's write check itself.
#pragma once

#include "platform/kernel/OdResult.h"

class OdDbEntity;
class OdDbObject;
class OdDwgFileStream;

// Reads the owner, the persistent reactors and the extension dictionary, as
// OdDbObject::readDwgFields does with a file filer. Its write check is repeated only where it
// could change something (an undo recording, or an object the check has not marked modified);
// `plain`: the caller's check found it would change nothing, and nothing has changed since.
void odDbReadObjectFileFieldsAfterCheck(OdDbObject* object, OdDwgFileStream* filer,
                                        bool plain = false);

// The entity part of a record read through the loader's filer, as OdDbEntity::readDwgFields
// reads it from that filer, for the entity classes whose own reads have the filer as itself.
OdResult odDbReadEntityFileFields(OdDbEntity* entity, OdDwgFileStream* filer);

class OdDbDatabase;
class OdDbObjectId;
class OdString;

// The layer a DXF record's non-empty layer name gives an entity being read: the record of the
// name, or of the name without the spaces around it; null when the drawing has neither (the
// read then leaves the entity's layer to the end of the load).
OdDbObjectId odDbLayerNamedInDxf(OdDbDatabase* db, const OdString& name);

// What reading a DXF record through the loader's filer does for the object and entity fields of
// a new entity bound to its stub when they hold only its handle, the owner its stub has, the
// entity's marker and a layer name that gave `layer` (odDbLayerNamedInDxf, not null). False,
// with nothing changed, when the read would do more (an undo recording, a write check that
// changes something): the record is then read whole.
bool odDbReadPlainEntityDxf(OdDbEntity* entity, const OdDbObjectId& layer);

// What the end of a DXF record's read does when no extended data follows its fields.
void odDbEndDxfRecordWithoutXdata(OdDbObject* object);
