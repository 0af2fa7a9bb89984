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
