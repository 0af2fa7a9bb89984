// The read-path library as the database module sees it: at module start it registers the file
// loaders and attaches the reading extension to the database class; at module stop it takes it
// away again.
#pragma once

#include "platform/kernel/OdRxModule.h"

void odDbIoInitClasses();
void odDbIoUninitClasses();

// The entry of the drawing-database module for a static module table: the core module with
// every library of the object model and the read path.
OdRxModule* odDbCreateDatabaseModule(const OdString& moduleName);
