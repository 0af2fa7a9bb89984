/*
 * Registers OdDbFrame as an abstract class under AcDbFrame, without an implementation class.
 */
#include "db/entities/OdDbFrame.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbFrame, OdDbEntity, u"AcDbFrame")
