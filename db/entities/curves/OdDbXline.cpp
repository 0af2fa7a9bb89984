/*
 * Defines the infinite line from the ray's shared members, passing false for their flag.
 */
#include "db/entities/curves/OdDbXline.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbRayMembers.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbXline, OdDbCurve, OdDbXlineImpl, u"AcDbXline")
ODDB_DEFINE_RAY_LIKE_MEMBERS(OdDbXline, false, u"AcDbXline")
