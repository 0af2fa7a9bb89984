/*
 * Produces the solid's class registration and member bodies from macros, the bodies being those of
 * the trace.
 */
#include "db/entities/curves/OdDbSolid.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbTraceMembers.h"

// The registered parent is OdDbEntity: only the implementation derives from the trace's, so a
// solid cannot be cast to a trace entity.
ODDB_DEFINE_DRAWING_CLASS(OdDbSolid, OdDbEntity, OdDbSolidImpl, u"AcDbSolid")
ODDB_DEFINE_TRACE_LIKE_MEMBERS(OdDbSolid)
