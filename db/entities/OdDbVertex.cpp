/*
 * Registers OdDbVertex as abstract, so no record type is named for it.
 */
#include "db/entities/OdDbVertex.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbVertex, OdDbEntity, u"AcDbVertex")
