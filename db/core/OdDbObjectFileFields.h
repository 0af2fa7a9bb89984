// The object part of a record read through the loader's filer, for the entity part's read,
// which has just made the object's write check itself.
#pragma once

class OdDbObject;
class OdDwgFileStream;

// Reads the owner, the persistent reactors and the extension dictionary, as
// OdDbObject::readDwgFields does with a file filer. Its write check is repeated only where it
// could change something (an undo recording, or an object the check has not marked modified).
void odDbReadObjectFileFieldsAfterCheck(OdDbObject* object, OdDwgFileStream* filer);
