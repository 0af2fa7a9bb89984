// The module loader and the static module table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "rx_test_support.h"

namespace {

// Start and stop calls of the test modules, in order, as "init:<name>" / "uninit:<name>".
std::vector<std::string> g_log;

// Registers itself as a service under its own name while it runs. The service dictionary then
// holds a reference too, which keeps the module from being unloaded until the entry is removed.
class LoggingModule : public OdRxModule {
 public:
  void initApp() override {
    g_log.push_back("init:" + moduleName().toUtf8());
    odrxPutService(moduleName(), this);
  }
  void uninitApp() override {
    g_log.push_back("uninit:" + moduleName().toUtf8());
    odrxRemoveService(moduleName());
  }
};

// Loads the logging module while it starts, as a module that needs another one does.
class DependentModule : public OdRxModule {
 public:
  // Logs before it loads, so its own start stands ahead of the needed module's in the log. The
  // tests below rely on that order.
  void initApp() override {
    g_log.push_back("init:" + moduleName().toUtf8());
    m_needed = odrxLoadModule(u"PlotStyleServices");
  }
  void uninitApp() override {
    g_log.push_back("uninit:" + moduleName().toUtf8());
    // Letting go here, rather than at destruction, frees the needed module to be stopped next.
    m_needed = nullptr;
  }

 private:
  OdRxModulePtr m_needed;
};

// Throws in place of starting. Its stop is logged so that a stop without a completed start would
// show up in g_log.
class FailingModule : public OdRxModule {
 public:
  void initApp() override { throw OdError(eNotImplementedYet); }
  void uninitApp() override { g_log.push_back("uninit:failing"); }
};

// The names are spelled as the loader is to report them. The end entry closes the table and must
// stay last.
const OdStaticModuleEntry kTestModules[] = {
    ODRX_STATIC_MODULE_ENTRY("PlotStyleServices", LoggingModule),
    ODRX_STATIC_MODULE_ENTRY("WinGDI.txv", LoggingModule),
    ODRX_STATIC_MODULE_ENTRY("RecomputeDimBlock", DependentModule),
    ODRX_STATIC_MODULE_ENTRY("Failing", FailingModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

class ModuleTest : public RxKernelTest {
 protected:
  // The table is registered before the base fixture's own set-up, and the log is cleared last, so
  // a test sees only the calls it causes itself.
  void SetUp() override {
    odrxInitStaticModuleMap(kTestModules);
    RxKernelTest::SetUp();
    g_log.clear();
  }
};

TEST_F(ModuleTest, LoadingByNameStartsAModuleOnce) {
  OdRxModulePtr first = odrxLoadModule(u"PlotStyleServices");
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->moduleName(), OdString(u"PlotStyleServices"));
  EXPECT_EQ(odrxGetService(u"PlotStyleServices").get(), first.get());
  // Another letter case must lead to the same object; the log with a single "init" shows that no
  // second module was made or started.
  OdRxModulePtr again = odrxLoadModule(u"plotstyleservices");
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(g_log, (std::vector<std::string>{"init:PlotStyleServices"}));
  EXPECT_TRUE(first->isKindOf(OdRxModule::desc()));
}

TEST_F(ModuleTest, LibraryExtensionsAreIgnoredInNames) {
  EXPECT_FALSE(odrxLoadModule(u"WinGDI.txv").isNull());
  EXPECT_EQ(odrxLoadModule(u"WinGDI").get(), OdRxDynamicLinker::getModule(u"WINGDI.TXV").get());
  EXPECT_FALSE(odrxLoadModule(u"PlotStyleServices.dll").isNull());
  // Names come in load order and as the table spells them: "WinGDI.txv" keeps its extension, while
  // the ".dll" asked for is not carried over to "PlotStyleServices".
  EXPECT_EQ(OdRxDynamicLinker::loadedModuleNames(),
            (std::vector<OdString>{OdString(u"WinGDI.txv"), OdString(u"PlotStyleServices")}));
}

TEST_F(ModuleTest, UnknownNamesAnswerEmptyWhenSilentAndRaiseOtherwise) {
  // The second argument asks for silence: an unlisted name then gives an empty pointer, where
  // false gives an exception that carries the name.
  EXPECT_TRUE(odrxLoadModule(u"RU_Do.dll", true).isNull());
  EXPECT_FALSE(OdRxDynamicLinker::isModuleAvailable(u"RxRasterServices"));
  try {
    odrxLoadModule(u"RxRasterServices", false);
    // Reached only when the call above returns without raising.
    FAIL();
  } catch (const OdError_FileNotFound& e) {
    EXPECT_EQ(e.code(), eFileNotFound);
    EXPECT_EQ(e.fileName(), OdString(u"RxRasterServices"));
  }
  EXPECT_TRUE(OdRxDynamicLinker::loadedModuleNames().empty());
}

TEST_F(ModuleTest, ANameOutsideTheTablesIsMadeWithTheGivenEntry) {
  OdRxModulePtr db = odLoadModuleWithEntry(u"RU_Do.dll", &OdRxStaticModule<LoggingModule>::create);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(db->moduleName(), OdString(u"RU_Do.dll"));
  // A null entry is enough here because the module is already loaded. At the end of this test the
  // same null with an unknown name raises, since nothing can make the module.
  EXPECT_EQ(odLoadModuleWithEntry(u"RU_Do.dll", nullptr).get(), db.get());  // loaded once
  EXPECT_EQ(odrxLoadModule(u"RU_Do").get(), db.get());
  // A listed name uses its table entry, not the one given.
  OdRxModulePtr listed = odLoadModuleWithEntry(u"RecomputeDimBlock", &OdRxStaticModule<FailingModule>::create);
  // FailingModule would have thrown and logged nothing, so these lines prove that the table's
  // DependentModule was made, bringing PlotStyleServices with it.
  EXPECT_EQ(g_log, (std::vector<std::string>{"init:RU_Do.dll", "init:RecomputeDimBlock", "init:PlotStyleServices"}));
  EXPECT_THROW(odLoadModuleWithEntry(u"Nowhere", nullptr), OdError_FileNotFound);
}

TEST_F(ModuleTest, UnloadStopsOnceAndOnlyWhenNobodyHoldsTheModule) {
  OdRxModulePtr module = odrxLoadModule(u"PlotStyleServices");
  // LoggingModule put itself in this dictionary on starting. Without the removal, that reference
  // would still block the unload after `module` is cleared.
  odrxServiceDictionary()->remove(u"PlotStyleServices");  // only the test and the loader hold it now
  EXPECT_FALSE(odrxUnloadModule(u"PlotStyleServices"));  // still held here
  module = nullptr;
  EXPECT_TRUE(odrxUnloadModule(u"PlotStyleServices"));
  // Nothing of that name is loaded any more, so the answer is false and the log gains no second
  // stop.
  EXPECT_FALSE(odrxUnloadModule(u"PlotStyleServices"));
  EXPECT_EQ(g_log, (std::vector<std::string>{"init:PlotStyleServices", "uninit:PlotStyleServices"}));
  EXPECT_TRUE(OdRxDynamicLinker::getModule(u"PlotStyleServices").isNull());
  // A new load makes and starts a new module.
  EXPECT_FALSE(odrxLoadModule(u"PlotStyleServices").isNull());
  EXPECT_EQ(g_log.back(), "init:PlotStyleServices");
}

TEST_F(ModuleTest, AModuleMayLoadAnotherWhileStarting) {
  ASSERT_FALSE(odrxLoadModule(u"RecomputeDimBlock").isNull());
  // The inner load runs inside the outer initApp, so the loader has to accept a call while another
  // one is in progress.
  EXPECT_EQ(g_log, (std::vector<std::string>{"init:RecomputeDimBlock", "init:PlotStyleServices"}));
  EXPECT_EQ(OdRxDynamicLinker::loadedModuleNames().size(), 2u);
}

TEST_F(ModuleTest, AFailedStartLeavesNothingLoaded) {
  EXPECT_THROW(odrxLoadModule(u"Failing"), OdError);
  // The exception passes through to the caller, and the half-started module must not stay findable
  // by name.
  EXPECT_TRUE(OdRxDynamicLinker::getModule(u"Failing").isNull());
  EXPECT_TRUE(g_log.empty());  // a module that did not start is not stopped
}

TEST_F(ModuleTest, StoppingTheKernelStopsModulesNewestFirst) {
  odrxLoadModule(u"WinGDI.txv");
  odrxLoadModule(u"RecomputeDimBlock");
  g_log.clear();
  // PlotStyleServices finishes starting before RecomputeDimBlock, whose initApp waits for it. The
  // expected stops are the reverse of the order in which starts finished: WinGDI,
  // PlotStyleServices, RecomputeDimBlock.
  odUninitialize();
  // A module stops before the module it loaded while starting.
  EXPECT_EQ(g_log, (std::vector<std::string>{"uninit:RecomputeDimBlock", "uninit:PlotStyleServices",
                                             "uninit:WinGDI.txv"}));
  EXPECT_TRUE(OdRxDynamicLinker::loadedModuleNames().empty());
  odInitialize(&m_services);  // the tables stay: a restarted kernel serves them again
  EXPECT_FALSE(odrxLoadModule(u"WinGDI.txv").isNull());
}

TEST_F(ModuleTest, UnloadUnreferencedFollowsReleasedDependencies) {
  // The returned pointer is dropped at once, so from here on the test holds neither module.
  odrxLoadModule(u"RecomputeDimBlock");
  odrxServiceDictionary()->remove(u"PlotStyleServices");
  g_log.clear();
  // At first only RecomputeDimBlock is free, as its m_needed still holds PlotStyleServices.
  // Stopping it clears that pointer, and the same call must then stop the second module as well.
  OdRxDynamicLinker::unloadUnreferenced();
  EXPECT_EQ(g_log, (std::vector<std::string>{"uninit:RecomputeDimBlock", "uninit:PlotStyleServices"}));
}

}  // namespace
