/*
 * Registers OdDbTrace as a direct entity class with its record type.
 */
#include "db/entities/OdDbTrace.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTrace, OdDbEntity, OdDbTraceImpl, u"AcDbTrace")
