/*
 * Binds OdDbFace, with OdDbFaceImpl holding its data, to AcDbFace.
 */
#include "db/entities/OdDbFace.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFace, OdDbEntity, OdDbFaceImpl, u"AcDbFace")
