/*
 * Defines OdDbLine as a drawing class over OdDbCurve, with OdDbLineImpl as its record.
 */
#include "db/entities/OdDbLine.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLine, OdDbCurve, OdDbLineImpl, u"AcDbLine")
