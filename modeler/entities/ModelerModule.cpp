#include "modeler/entities/ModelerModule.h"

#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerGeometryCreatorABImpl.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "platform/kernel/OdRxDictionary.h"

void ModelerModule::initApp() {
  OdModelerGeometryNRImpl::rxInitClass();
  OdModelerGeometryImpl::rxInitClass();
  OdModelerGeometryCreatorABImpl::rxInitClass();
  odrxPutService(kOdModelerGeometryCreatorService, OdModelerGeometryCreatorABImpl::desc());
}

void ModelerModule::uninitApp() {
  odrxRemoveService(kOdModelerGeometryCreatorService);
  OdModelerGeometryCreatorABImpl::rxUninitClass();
  OdModelerGeometryImpl::rxUninitClass();
  OdModelerGeometryNRImpl::rxUninitClass();
}
