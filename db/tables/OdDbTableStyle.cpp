/*
 * Ties the table style class to its impl type and class name.
 */
#include "db/tables/OdDbTableStyle.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTableStyle, OdDbObject, OdDbTableStyleImpl, u"AcDbTableStyle")
