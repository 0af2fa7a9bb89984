// Device modules and the graphics system's own module.
#include "gs/OdGsBaseModule.h"
#include <algorithm>
#include "gi/OdGiDrawable.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/OdGsMtServices.h"
#include "gs/OdGsRegistration.h"
#include "gs/OdGsTransientManagerImpl.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// Starts and stops device modules, makes their devices and views, and registers the graphics
// classes while the graphics system's module runs. A device module takes hold of that shared
// module in `initApp` and lets go of it in `uninitApp`. In between, `createDevice` passes a
// factory's device through `adopt`, which ties it to the module, so that the device later asks
// `newViewFor` for its views. Reactors hear of views and of the stop through `notify`.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsModule, OdRxModule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsBaseModule, OdGsModule)

// ---- device modules ----

void OdGsBaseModule::initApp() {
  if (m_gsModule) return;
  // The graphics system is linked into the program: when no module table lists it, its module
  // object is made here.
  m_gsModule = OdRxDynamicLinker::loadModuleWithEntry(gsModuleName(),
                                                      &OdRxStaticModule<OdGsModuleObject>::create);
}

void OdGsBaseModule::uninitApp() {
  notify([this](OdGsModuleReactor& r) { r.moduleToBeUnloaded(this); });
  if (!m_gsModule) throw OdError(eNotInitializedYet);
  // The module's own hold goes first: with it still in place, the unload below would find the
  // graphics module in use.
  m_gsModule.release();
  // Stays loaded while another device module holds it.
  OdRxDynamicLinker::unloadModule(gsModuleName());
}

template <class Fn>
void OdGsBaseModule::notify(Fn&& fn) {
  // Going over a copy keeps the loop valid when a reactor changes `m_reactors`. With A, B and C
  // registered, an A that removes B and adds D leaves A and C told; D waits for the next
  // notification.
  const std::vector<OdGsModuleReactorPtr> snapshot = m_reactors;
  for (const auto& reactor : snapshot) {
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end()) continue;
    fn(*reactor);
  }
}

// A factory's null goes through as an empty pointer, which `odgsCreateDevice` turns into an error.
// Without `setModule` the device's `makeView` would bypass the module's view factory and its
// reactors.
OdGsDevicePtr OdGsBaseModule::adopt(OdSmartPtr<OdGsBaseVectorizeDevice> device) {
  if (device.isNull()) return OdGsDevicePtr();
  device->setModule(this);
  return OdGsDevicePtr(device.get());
}

OdGsDevicePtr OdGsBaseModule::createDevice() { return adopt(newDeviceObject()); }

OdGsDevicePtr OdGsBaseModule::createBitmapDevice() { return adopt(newBitmapDeviceObject()); }

OdSmartPtr<OdGsBaseVectorizeDevice> OdGsBaseModule::newBitmapDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>();
}

OdSmartPtr<OdGsViewImpl> OdGsBaseModule::newBitmapViewObject() {
  return OdSmartPtr<OdGsViewImpl>();
}

void OdGsBaseModule::addReactor(OdGsModuleReactor* reactor) {
  if (!reactor) return;
  if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end()) return;
  m_reactors.emplace_back(reactor);
}

void OdGsBaseModule::removeReactor(OdGsModuleReactor* reactor) {
  const auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (found != m_reactors.end()) m_reactors.erase(found);
}

OdSmartPtr<OdGsViewImpl> OdGsBaseModule::newViewFor(OdGsBaseVectorizeDevice* /*device*/) {
  OdSmartPtr<OdGsViewImpl> view = newViewObject();
  if (view.isNull()) return view;
  view->setModule(this);
  // Reactors hear of the view before `attachNewView` ties it to the device.
  notify([&](OdGsModuleReactor& r) { r.viewCreated(view.get()); });
  return view;
}

// The view is on its way out: reactors may use the pointer during the call but must not keep it.
void OdGsBaseModule::onViewDestroyed(OdGsView* view) {
  notify([&](OdGsModuleReactor& r) { r.viewToBeDestroyed(view); });
}

OdGsDevicePtr odgsCreateDevice(const OdString& moduleName) {
  OdRxModulePtr loaded = OdRxDynamicLinker::loadModule(moduleName, false);
  if (loaded.isNull()) throw OdError_FileNotFound(moduleName);
  OdGsModulePtr module = OdGsModule::cast(loaded);
  if (module.isNull()) odThrowNotThatKindOfClass(loaded->isA(), OdGsModule::desc());
  OdGsDevicePtr device = module->createDevice();
  if (device.isNull()) throw OdError(eInvalidInput);
  return device;
}

// ---- the graphics system's module ----

void OdGsModuleObject::initApp() {
  odLoadGiModule();
  try {
    // The graphics classes derive from the drawable interfaces of the geometry pipeline.
    m_registeredGiClasses = odgiEnsureDrawableClasses();
    // The interface classes may be up already (the database side registers them for its
    // protocol extensions); the module takes down only what it put up.
    m_registeredInterfaces = OdGsDevice::desc() == nullptr;
    // Has to follow the test above: once the interface classes are registered, `desc()` is no
    // longer null and the answer would be wrong.
    odgsRegisterInterfaceClasses();
    odgsRegisterModuleClasses();
    OdGsDbProtocolExtensions::fill();
    startThreading();
    if (OdGsBaseVectorizeDevice::desc() && OdGiTransientManagerPE::desc())
      OdGsBaseVectorizeDevice::desc()->addX(OdGiTransientManagerPE::desc(),
                                            odgsTransientManagerPE());
    if (OdGsDevice::desc())
      OdGsDevice::desc()->addX(OdGsFilerCreatorPE::desc(), odgsFilerCreatorPE());
  } catch (...) {
    odReleaseGiModule();
    throw;
  }
}

// Extensions come off first, while the class descriptors they hang on still exist; the geometry
// module, loaded first, goes last.
void OdGsModuleObject::uninitApp() {
  if (OdGsDevice::desc() && OdGsFilerCreatorPE::desc())
    OdGsDevice::desc()->delX(OdGsFilerCreatorPE::desc());
  if (OdGsBaseVectorizeDevice::desc() && OdGiTransientManagerPE::desc())
    OdGsBaseVectorizeDevice::desc()->delX(OdGiTransientManagerPE::desc());
  stopThreading();
  OdGsDbProtocolExtensions::release();
  odgsUnregisterModuleClasses();
  if (m_registeredInterfaces) odgsUnregisterInterfaceClasses();
  m_registeredInterfaces = false;
  if (m_registeredGiClasses) odgiUnregisterDrawableClasses();
  m_registeredGiClasses = false;
  odReleaseGiModule();
}
