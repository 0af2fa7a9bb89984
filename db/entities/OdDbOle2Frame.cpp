/*
 * Registers OdDbOle2Frame as a kind of OdDbOleFrame with its own record type.
 */
#include "db/entities/OdDbOle2Frame.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbOle2Frame, OdDbOleFrame, OdDbOle2FrameImpl, u"AcDbOle2Frame")
