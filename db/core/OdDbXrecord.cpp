/*
 * Defines OdDbXrecord as a drawing class derived from OdDbObject, implemented by OdDbXrecordImpl.
 */
#include "db/core/OdDbXrecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbXrecord, OdDbObject, OdDbXrecordImpl, u"AcDbXrecord")
