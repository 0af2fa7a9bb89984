/*
 * Defines the block reference as an entity over its placement record.
 */
#include "db/entities/OdDbBlockReference.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockReference, OdDbEntity, OdDbBlockReferenceImpl,
                          u"AcDbBlockReference")
