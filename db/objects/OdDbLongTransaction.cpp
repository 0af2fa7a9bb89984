/*
 * Defines the class OdDbLongTransaction over its data class, named AcDbLongTransaction.
 */
#include "db/objects/OdDbLongTransaction.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLongTransaction, OdDbObject, OdDbLongTransactionImpl,
                          u"AcDbLongTransaction")
