/*
 * Registers OdDbSequenceEnd as a direct entity class with its record type.
 */
#include "db/entities/OdDbSequenceEnd.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSequenceEnd, OdDbEntity, OdDbSequenceEndImpl, u"AcDbSequenceEnd")
