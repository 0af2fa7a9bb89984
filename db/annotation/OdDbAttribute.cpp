/*
 * Ties OdDbAttribute to its base, its data class and the name "AcDbAttribute".
 */
#include "db/annotation/OdDbAttribute.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAttribute, OdDbText, OdDbAttributeImpl, u"AcDbAttribute")
