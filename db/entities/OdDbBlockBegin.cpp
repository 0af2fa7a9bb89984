/*
 * Defines the block's opening entity with OdDbBlockBeginImpl as its record.
 */
#include "db/entities/OdDbBlockBegin.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockBegin, OdDbEntity, OdDbBlockBeginImpl, u"AcDbBlockBegin")
