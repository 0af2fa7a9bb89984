/*
 * Defines the runtime class data of the abstract OLE frame base.
 */
#include "db/entities/images/OdDbFrame.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbFrame, OdDbEntity, u"AcDbFrame")
