#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontServicesImpl.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

void OdFontServicesModule::initApp() {
  OdSmartPtr<OdDbFontServices> services =
      OdRxObjectImpl<OdDbFontServicesImpl, OdDbFontServices>::createObject();
  odrxPutService(OdString(u"OdDbFontServices"), services.get());
}

void OdFontServicesModule::uninitApp() {
  odrxRemoveService(OdString(u"OdDbFontServices"));
  odClearFontSubstitutionLog();
}
