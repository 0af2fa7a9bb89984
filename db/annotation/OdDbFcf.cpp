/*
 * Registers the feature control frame as a drawing class with its record.
 */
#include "db/annotation/OdDbFcf.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFcf, OdDbEntity, OdDbFcfImpl, u"AcDbFcf")
