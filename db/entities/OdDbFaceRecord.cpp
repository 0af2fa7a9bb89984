/*
 * Binds OdDbFaceRecord, with OdDbFaceRecordImpl as its data, to AcDbFaceRecord.
 */
#include "db/entities/OdDbFaceRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFaceRecord, OdDbEntity, OdDbFaceRecordImpl, u"AcDbFaceRecord")
