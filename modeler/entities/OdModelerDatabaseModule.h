// The drawing-database module with the modeler entities: the database module of db/io, whose
// start is followed by the registration of the modeler interface classes, the placeholder and
// on-demand modeler classes, and the binding of "AcDb3dSolid", "AcDbRegion" and "AcDbBody" to
// their classes here. Programs that read drawings with solids list it under the database
// module's name (kOdDbModuleName) in place of odDbCreateDatabaseModule.
#pragma once

#include "platform/kernel/OdRxModule.h"

OdRxModule* odModelerCreateDatabaseModule(const OdString& moduleName);

// The registrations alone, for a database module started otherwise.
void odModelerEntitiesInitClasses();
void odModelerEntitiesUninitClasses();
