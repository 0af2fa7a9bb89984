/*
 * Defines the link record's class over the plain OdDbObjectImpl, adding no fields.
 */
#include "db/objects/OdDbAseLinkRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(CAseDLPNTableRecord, OdDbObject, OdDbObjectImpl, u"CAseDLPNTableRecord")
