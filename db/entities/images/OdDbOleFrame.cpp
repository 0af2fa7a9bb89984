/*
 * Defines the drawing class OdDbOleFrame, derived from OdDbFrame, with OdDbOleFrameImpl behind it.
 */
#include "db/entities/images/OdDbOleFrame.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbOleFrame, OdDbFrame, OdDbOleFrameImpl, u"AcDbOleFrame")
