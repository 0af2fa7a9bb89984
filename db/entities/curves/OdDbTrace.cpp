/*
 * Defines the trace class by two macros, one supplying the members shared with the solid.
 */
#include "db/entities/curves/OdDbTrace.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbTraceMembers.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTrace, OdDbEntity, OdDbTraceImpl, u"AcDbTrace")
ODDB_DEFINE_TRACE_LIKE_MEMBERS(OdDbTrace)
