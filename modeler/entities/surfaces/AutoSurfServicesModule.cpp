/*
 * Ties the registration of OdAsSurfBody to the module's start and stop.
 */
#include "modeler/entities/surfaces/AutoSurfServicesModule.h"
#include "modeler/entities/surfaces/OdAsSurfBody.h"

void AutoSurfServicesModule::initApp() { OdAsSurfBody::rxInitClass(); }

void AutoSurfServicesModule::uninitApp() { OdAsSurfBody::rxUninitClass(); }
