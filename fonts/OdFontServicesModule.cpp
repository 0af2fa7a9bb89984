/*
 * Starting loads the pipeline's classes, then publishes the TrueType engine and a newly made font
 * services object; stopping withdraws both names before it gives the pipeline load back. The
 * m_holdsGi flag pairs one load with one release, so a repeated start or stop keeps the count
 * balanced.
 */
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiModule.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
const OdString kFontServicesKey(u"OdDbFontServices");
const OdString kTrueTypeEngineKey(u"TT_FONT_ENGINE");
}  // namespace

void OdFontServicesModule::initApp() {
  if (!m_holdsGi) {
    odLoadGiModule();
    m_holdsGi = true;
  }
  // The engine lives for the process; a second start publishes the same one.
  static OdStaticRxObject<OdTrueTypeEngine> engine;
  odrxPutService(kTrueTypeEngineKey, &engine);
  OdSmartPtr<OdDbFontServices> services =
      OdRxObjectImpl<OdDbFontServicesImpl, OdDbFontServices>::createObject();
  odrxPutService(kFontServicesKey, services.get());
}

void OdFontServicesModule::uninitApp() {
  odrxRemoveService(kFontServicesKey);
  odrxRemoveService(kTrueTypeEngineKey);
  odClearFontSubstitutionLog();
  if (m_holdsGi) {
    m_holdsGi = false;
    odReleaseGiModule();
  }
}
