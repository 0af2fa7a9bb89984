// Device modules loaded by name, the graphics module's classes, the reactors, and the table of
// database protocol extensions.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsModuleClasses.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {

// Checks how device modules are loaded by name, make devices and views, report to reactors and
// unload again, and how the database extension table is filled and emptied. The fixture registers
// a static map of module names, and the tests load from it through the dynamic linker. A module
// unloads only once the smart pointers to it and its devices are gone, so the tests scope or
// release those pointers before asking. Module and class registrations are shared by the whole
// process, which is why tests undo what they set up.
class TestDeviceModule : public OdGsBaseModule {
 protected:
  // A plain device: its views come from the module.
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override {
    return OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  }
  OdSmartPtr<OdGsViewImpl> newViewObject() override {
    return OdRxObjectImpl<GsCountingView>::createObject();
  }
};

// A device module whose factory makes nothing.
class EmptyDeviceModule : public TestDeviceModule {
 protected:
  // The null result makes `odgsCreateDevice` fail with `eInvalidInput`, although the module itself
  // loads.
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override {
    return OdSmartPtr<OdGsBaseVectorizeDevice>();
  }
};

// Derives from `OdRxModule` directly, so it loads like any module but cannot be cast to a graphics
// module. That is the `eNotThatKindOfClass` case.
class PlainModule : public OdRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};

// Two names share one class, which gives two separately loaded modules with the same behaviour.
// The end entry closes the list and must stay last.
const OdStaticModuleEntry kTestModules[] = {
    ODRX_STATIC_MODULE_ENTRY("TestDevices", TestDeviceModule),
    ODRX_STATIC_MODULE_ENTRY("OtherDevices", TestDeviceModule),
    ODRX_STATIC_MODULE_ENTRY("NoDevices", EmptyDeviceModule),
    ODRX_STATIC_MODULE_ENTRY("NotGraphics", PlainModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

struct LogReactor : OdGsModuleReactor {
  // Must be set before the reactor is added to a module, because the callbacks dereference it
  // unchecked.
  std::vector<std::string>* log = nullptr;
  std::string name;
  // A raw pointer on purpose: a smart pointer would hold a reference and keep the module from
  // unloading.
  OdGsModule* removeSelfFrom = nullptr;
  void viewCreated(OdGsView*) override { log->push_back(name + " created"); }
  void viewToBeDestroyed(OdGsView*) override { log->push_back(name + " destroyed"); }
  // Logs before leaving, so the entry exists even when the reactor removes itself in the middle of
  // the notification.
  void moduleToBeUnloaded(OdGsModule*) override {
    log->push_back(name + " unloading");
    if (removeSelfFrom) removeSelfFrom->removeReactor(this);
  }
};

class GsModuleTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    odrxInitStaticModuleMap(kTestModules);
  }
  // The cast yields null when the loaded module is not a graphics module.
  static OdGsModulePtr load(const char* name) {
    return OdGsModule::cast(odrxLoadModule(OdString(name)));
  }
};

TEST_F(GsModuleTest, ConverterLoadsADeviceModuleByNameAndMakesItsDevice) {
  {
    // The pointers live in this inner block, so all references are dropped before the unload that
    // must succeed.
    OdGsModulePtr module = load("TestDevices");
    ASSERT_FALSE(module.isNull());
    EXPECT_TRUE(OdRxDynamicLinker::getModule(OdGsBaseModule::gsModuleName()))
        << "the device module keeps the graphics module loaded";
    EXPECT_TRUE(odrxFindClass(u"OdGsBaseModule")) << "the graphics module registered its classes";

    OdGsDevicePtr device = module->createDevice();
    ASSERT_FALSE(device.isNull());
    auto* base = static_cast<OdGsBaseVectorizeDevice*>(device.get());
    EXPECT_EQ(base->module(), module.get());
    OdGsViewPtr view = device->createView();
    EXPECT_NE(dynamic_cast<GsCountingView*>(view.get()), nullptr)
        << "views come from the module's factory";
    EXPECT_TRUE(module->createBitmapDevice().isNull()) << "no bitmap factory: empty, no error";

    EXPECT_FALSE(odrxUnloadModule(u"TestDevices")) << "held by the device and this test";
  }
  EXPECT_TRUE(odrxUnloadModule(u"TestDevices"));
  EXPECT_FALSE(OdRxDynamicLinker::getModule(OdGsBaseModule::gsModuleName()))
      << "the last device module took it down";
  EXPECT_FALSE(odrxFindClass(u"OdGsBaseModule"));
}

TEST_F(GsModuleTest, CreatingADeviceByModuleNameFailsLoudly) {
  // The returned device is a temporary and dies at the end of this statement, so it holds no
  // module afterwards.
  EXPECT_FALSE(odgsCreateDevice(u"TestDevices").isNull());
  const struct {
    const char16_t* name;
    OdResult code;
  } failures[] = {{u"NoSuchDevices", eFileNotFound},
                  {u"NotGraphics", eNotThatKindOfClass},
                  {u"NoDevices", eInvalidInput}};
  for (const auto& f : failures) {
    try {
      odgsCreateDevice(f.name);
      ADD_FAILURE() << "no error";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), f.code);
    }
  }
  // The calls above loaded modules by name without returning a pointer to release, so this sweep
  // takes down those nobody references.
  OdRxDynamicLinker::unloadUnreferenced();
}

TEST_F(GsModuleTest, GraphicsModuleStaysWhileAnyDeviceModuleRuns) {
  OdGsModulePtr first = load("TestDevices");
  OdGsModulePtr second = load("OtherDevices");
  // Drops the test's own reference; the unload on the next line would be refused while it is held.
  first.release();
  EXPECT_TRUE(odrxUnloadModule(u"TestDevices"));
  EXPECT_TRUE(odrxFindClass(u"OdGiPointLightTraitsImpl"))
      << "the other device module still holds it";
  EXPECT_THROW(odgsRegisterModuleClasses(), OdError) << "registering the classes twice";
  second.release();
  EXPECT_TRUE(odrxUnloadModule(u"OtherDevices"));
  EXPECT_FALSE(odrxFindClass(u"OdGiPointLightTraitsImpl"));
}

TEST_F(GsModuleTest, ReactorsHearOfViewsAndMayLeaveWhileTold) {
  std::vector<std::string> log;
  OdStaticRxObject<LogReactor> a;
  OdStaticRxObject<LogReactor> b;
  a.log = b.log = &log;
  a.name = "a";
  b.name = "b";
  OdGsModulePtr module = load("TestDevices");
  a.removeSelfFrom = module.get();
  module->addReactor(&a);
  module->addReactor(&a);
  module->addReactor(&b);
  module->removeReactor(nullptr);
  // Three additions leave two reactors: the second `a` is ignored, and so is removing null.
  EXPECT_EQ(static_cast<OdGsBaseModule*>(module.get())->reactors().size(), 2u);
  {
    OdGsDevicePtr device = module->createDevice();
    OdGsViewPtr view = device->createView();
  }
  EXPECT_EQ(log,
            (std::vector<std::string>{"a created", "b created", "a destroyed", "b destroyed"}));
  log.clear();
  module.release();
  EXPECT_TRUE(odrxUnloadModule(u"TestDevices"));
  // When `a` leaves during the notification, `b` moves from index 1 to 0. A plain index walk would
  // then go on to index 1 and miss `b`.
  EXPECT_EQ(log, (std::vector<std::string>{"a unloading", "b unloading"}))
      << "a reactor leaving while told is told once, and the others still are";
}

TEST_F(GsModuleTest, StoppingADeviceModuleThatNeverStartedFails) {
  // Built directly rather than loaded, so `initApp` has not run when `uninitApp` is called.
  OdStaticRxObject<TestDeviceModule> never;
  EXPECT_THROW(never.uninitApp(), OdError);
}

// Only its address is compared, so it need not implement the database extension interface.
class TestDatabasePE : public OdStaticRxObject<OdRxObject> {};

TEST_F(GsModuleTest, ProtocolExtensionTableFindsClassesByName) {
  OdGsDbProtocolExtensions::release();
  OdGsDbProtocolExtensions::fill();
  EXPECT_FALSE(OdGsDbProtocolExtensions::isFilled()) << "no database classes yet";
  OdGsDbProtocolExtensions::release();  // nothing found: nothing to do

  // The table looks classes up by name, so they must be registered before `fill` can find them.
  odgsRegisterDatabasePEClasses();
  OdGsDbProtocolExtensions::fill();
  EXPECT_TRUE(OdGsDbProtocolExtensions::isFilled());
  // Being filled does not mean that every entry was found.
  EXPECT_FALSE(OdGsDbProtocolExtensions::isFound(OdGsDbProtocolExtensions::kAnnotationScale));

  // An object whose class carries the database extension answers it; a null object nothing.
  auto device = OdRxObjectImpl<GsTestDevice>::createObject();
  TestDatabasePE extension;
  OdGsDevice::desc()->addX(OdDbBaseDatabasePE::desc(), &extension);
  EXPECT_EQ(
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, device.get())
          .get(),
      &extension)
      << "found through the parent class";
  EXPECT_TRUE(OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kLayer, device.get())
                  .isNull());
  EXPECT_TRUE(OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, nullptr)
                  .isNull());
  // The class descriptor outlives this test while `extension` is a local, so it must be detached
  // before it goes out of scope.
  OdGsDevice::desc()->delX(OdDbBaseDatabasePE::desc());
  OdGsDbProtocolExtensions::release();
  odgsUnregisterDatabasePEClasses();
}

}  // namespace
