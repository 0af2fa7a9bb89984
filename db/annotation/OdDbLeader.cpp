/*
 * Registers the leader as a curve class with its own record.
 */
#include "db/annotation/OdDbLeader.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLeader, OdDbCurve, OdDbLeaderImpl, u"AcDbLeader")
