/*
 * Starts and stops the database core's class registrations. Start goes from the object bases
 * through the event service and drawing classes to the init functions of the added providers; stop
 * runs the providers' uninit functions first and ends with the object base. The provider list
 * outlives a stop, so a later start runs the same providers again.
 */
#include "db/core/OdDbDatabaseModule.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/OdDbClassBinding.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseExtensions.h"
#include "db/core/OdDbDrawingClasses.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityOverrules.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectReactor.h"
#include "db/core/OdDbXrecord.h"
#include "db/core/OdResBuf.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using Provider = std::pair<void (*)(), void (*)()>;
// Built on first use, so a provider can be added during static initialization of another source
// file.
std::vector<Provider>& providers() {
  static std::vector<Provider> list;
  return list;
}

// Registers a class of the core unless it is registered already (another module or an earlier
// start may have done it).
template <class T>
void initIfMissing() {
  if (!T::desc()) T::rxInitClass();
}
template <class T>
void uninitIfPresent() {
  if (T::desc()) T::rxUninitClass();
}

// True only while the registered event service is the one made here; a service found at start is
// left in place at stop.
bool g_ownsEventObject = false;
}  // namespace

void odDbAddClassProvider(void (*init)(), void (*uninit)()) {
  const Provider entry{init, uninit};
  // Both pointers are compared: the same init with a different uninit counts as a new provider.
  if (std::find(providers().begin(), providers().end(), entry) == providers().end())
    providers().push_back(entry);
}

void OdDwgModule::initApp() {
  odDbBindAbstract<OdDbObject>(u"AcDbObject");
  odDbBindAbstract<OdDbEntity>(u"AcDbEntity");
  odDbBindAbstract<OdDbCurve>(u"AcDbCurve");
  initIfMissing<OdDbObject>();
  odDbRegisterBaseClasses(this);
  initIfMissing<OdDbObjectReactor>();
  initIfMissing<OdDbObjectOverrule>();
  initIfMissing<OdDbPropertiesOverrule>();
  initIfMissing<OdDbDatabaseReactor>();
  initIfMissing<OdDbDatabase>();
  initIfMissing<OdResBuf>();
  initIfMissing<OdDbHostAppServices>();
  initIfMissing<OdProxyClass>();
  if (odrxGetService(u"OdRxEvent").isNull()) {
    OdRxEventImplPtr events = OdRxObjectImpl<OdRxEventImpl>::createObject();
    odrxPutService(u"OdRxEvent", events.get());
    g_ownsEventObject = true;
  }
  OdDbXrecord::rxInitClass();
  registerDrawingClasses(this);
  odDbRegisterEntityEditClasses();
  odDbRegisterDatabaseExtensionClasses();
  odDbRegisterAnnotationScaleClasses();
  // Providers come last because their init may rely on the classes registered above. An init must
  // not add a new provider, since growing the vector would invalidate this loop's iterators.
  for (const Provider& provider : providers())
    if (provider.first) provider.first();
}

void OdDwgModule::uninitApp() {
  // With providers A then B, B's uninit runs before A's, while the core classes are still
  // registered.
  for (auto it = providers().rbegin(); it != providers().rend(); ++it)
    if (it->second) it->second();
  odDbUnregisterAnnotationScaleClasses();
  odDbUnregisterDatabaseExtensionClasses();
  odDbUnregisterEntityEditClasses();
  unregisterDrawingClasses();
  if (g_ownsEventObject) {
    odrxRemoveService(u"OdRxEvent");
    g_ownsEventObject = false;
  }
  uninitIfPresent<OdProxyClass>();
  uninitIfPresent<OdDbHostAppServices>();
  uninitIfPresent<OdResBuf>();
  uninitIfPresent<OdDbDatabase>();
  uninitIfPresent<OdDbDatabaseReactor>();
  uninitIfPresent<OdDbPropertiesOverrule>();
  uninitIfPresent<OdDbObjectOverrule>();
  uninitIfPresent<OdDbObjectReactor>();
  odDbUnregisterBaseClasses();
  uninitIfPresent<OdDbObject>();
}

OdRxModule* odDbCreateCoreModule(const OdString& moduleName) {
  return OdRxStaticModule<OdDwgModule>::create(moduleName);
}
