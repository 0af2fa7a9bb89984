/*
 * Binds the project class to its base, data class and class name.
 */
#include "db/objects/OdDbVbaProject.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVbaProject, OdDbObject, OdDbVbaProjectImpl, u"AcDbVbaProject")
