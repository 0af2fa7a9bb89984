#include "db/tables/OdDbPlotSettings.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbPlotSettings, OdDbObject, u"AcDbPlotSettings")
