// Graphics modules. A device module (the program's bitmap devices are one) derives from
// OdGsBaseModule: it makes devices and their views through its factories, tells its reactors
// when views come and go, and keeps the graphics system's own module loaded while it runs. The
// converter loads a device module by name and makes its device through `createDevice`.
#pragma once

#include <vector>
#include "gs/OdGsDevice.h"
#include "platform/kernel/OdRxModule.h"

class OdGsBaseVectorizeDevice;
class OdGsModule;
class OdGsViewImpl;

// Told about the views of a module and about the module's stop.
class OdGsModuleReactor : public OdRxObject {
 public:
  virtual void viewCreated(OdGsView* /*view*/) {}
  virtual void viewToBeDestroyed(OdGsView* /*view*/) {}
  virtual void moduleToBeUnloaded(OdGsModule* /*module*/) {}
};
using OdGsModuleReactorPtr = OdSmartPtr<OdGsModuleReactor>;

class OdGsModule : public OdRxModule {
 public:
  ODRX_DECLARE_MEMBERS(OdGsModule);
  // A new device of the module; empty when the module makes none of that kind.
  virtual OdGsDevicePtr createDevice() = 0;
  virtual OdGsDevicePtr createBitmapDevice() = 0;
  virtual void addReactor(OdGsModuleReactor* reactor) = 0;
  virtual void removeReactor(OdGsModuleReactor* reactor) = 0;
};
using OdGsModulePtr = OdSmartPtr<OdGsModule>;

class OdGsBaseModule : public OdGsModule {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBaseModule);

  // The graphics system's module, loaded by the first device module and unloaded after the
  // last one stops.
  static const OdChar* gsModuleName() { return u"TD_Gs.dll"; }

  void initApp() override;
  void uninitApp() override;

  OdGsDevicePtr createDevice() override;
  OdGsDevicePtr createBitmapDevice() override;
  void addReactor(OdGsModuleReactor* reactor) override;
  void removeReactor(OdGsModuleReactor* reactor) override;
  const std::vector<OdGsModuleReactorPtr>& reactors() const { return m_reactors; }
  bool holdsGsModule() const { return !m_gsModule.isNull(); }

  // A view for one of the module's devices: the module becomes the view's module and the
  // reactors hear of it. Null when the factory makes none.
  OdSmartPtr<OdGsViewImpl> newViewFor(OdGsBaseVectorizeDevice* device);
  // Sent by a view of this module as it is destroyed.
  void onViewDestroyed(OdGsView* view);

 protected:
  // The factories of a concrete module.
  virtual OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() = 0;
  virtual OdSmartPtr<OdGsViewImpl> newViewObject() = 0;
  // Modules without bitmap devices keep these.
  virtual OdSmartPtr<OdGsBaseVectorizeDevice> newBitmapDeviceObject();
  virtual OdSmartPtr<OdGsViewImpl> newBitmapViewObject();

 private:
  // Delivers a notification to each reactor of a snapshot that is still registered when its
  // turn comes, so that a reactor may remove itself or others while being told.
  template <class Fn>
  void notify(Fn&& fn);
  OdGsDevicePtr adopt(OdSmartPtr<OdGsBaseVectorizeDevice> device);

  std::vector<OdGsModuleReactorPtr> m_reactors;
  OdRxModulePtr m_gsModule;
};
using OdGsBaseModulePtr = OdSmartPtr<OdGsBaseModule>;

// Loads the device module of that name and makes its device. A name no module table lists
// raises 57 "File not found" with the name, a module that makes no graphics devices
// OdError_NotThatKindOfClass, and a module without a device of its own 5 "Invalid input": the
// converter never goes on without a device.
OdGsDevicePtr odgsCreateDevice(const OdString& moduleName);

// The graphics system's own module: it registers the graphics classes when it starts and takes
// them down when it stops.
class OdGsModuleObject : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;

 private:
  bool m_registeredInterfaces = false;
  bool m_registeredGiClasses = false;
};
