#include "modeler/entities/ModelerModule.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerGeometryCreatorABImpl.h"
#include "modeler/entities/OdModelerGeometryCreatorPEImpl.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "platform/kernel/OdRxDictionary.h"

wrRenderSettings& odModelerRenderSettings() {
  // Lives for the whole run: its values outlast a stop and a new start of the module.
  static wrRenderSettings settings = [] {
    wrRenderSettings defaults;
    return wrRenderSettingsDefaults(defaults);
  }();
  return settings;
}

OdResult ModelerModule::setRenderSettings(const wrRenderSettings* settings) {
  if (settings) odModelerRenderSettings() = *settings;
  return eOk;
}

void ModelerModule::getRenderSettings(wrRenderSettings* settings) const {
  *settings = odModelerRenderSettings();
}

void ModelerModule::initApp() {
  OdModelerGeometryNRImpl::rxInitClass();
  OdModelerGeometryImpl::rxInitClass();
  OdModelerGeometryCreatorABImpl::rxInitClass();
  OdModelerGeometryCreatorPE::rxInitClass();
  OdModelerGeometryCreatorPEImpl::rxInitClass();
  OdModelerGeometryCreator::desc()->addX(OdModelerGeometryCreatorPE::desc(),
                                         &odModelerCreatorNurbsExtension());
  odrxPutService(kOdModelerGeometryCreatorService, OdModelerGeometryCreatorABImpl::desc());
}

void ModelerModule::uninitApp() {
  odrxRemoveService(kOdModelerGeometryCreatorService);
  OdModelerGeometryCreator::desc()->delX(OdModelerGeometryCreatorPE::desc());
  OdModelerGeometryCreatorPEImpl::rxUninitClass();
  OdModelerGeometryCreatorPE::rxUninitClass();
  OdModelerGeometryCreatorABImpl::rxUninitClass();
  OdModelerGeometryImpl::rxUninitClass();
  OdModelerGeometryNRImpl::rxUninitClass();
}
