#include "modeler/entities/AutoSurfServicesModule.h"
#include "modeler/entities/OdAsSurfBody.h"

void AutoSurfServicesModule::initApp() { OdAsSurfBody::rxInitClass(); }

void AutoSurfServicesModule::uninitApp() { OdAsSurfBody::rxUninitClass(); }
