// The host services' warnings by result code, thread counts for kinds of work, the plain bitmap
// device and the TrueType file lookup through the font services.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MyServices.h"
#include "fonts/OdFont.h"
#include "fonts/OdFontServicesModule.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxThreadPoolService.h"

namespace {

class WarningHost : public MyServices {
 public:
  using ExHostAppServices::warning;
  mutable std::vector<std::pair<std::string, std::string>> warnings;  // prefix ("-": none), text
  void warning(const char* prefix, const OdString& message) const override {
    warnings.emplace_back(prefix ? prefix : "-", message.toUtf8());
  }
};

class FourThreadPool : public OdRxThreadPoolService {
 public:
  void initApp() override {}
  void uninitApp() override {}
  int numThreads() const override { return 4; }
};

class PlainModule : public OdRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};

// The loader keeps every table for the process: these modules exist only while a test of this
// suite runs, so that later tests (whose graphics module looks for a "ThreadPool") meet none.
bool g_tablesLive = false;
template <class T>
OdRxModule* whileLive(const OdString& name) {
  return g_tablesLive ? OdRxStaticModule<T>::create(name) : nullptr;
}
const OdStaticModuleEntry kPool[] = {{u"ThreadPool", &whileLive<FourThreadPool>},
                                     ODRX_END_STATIC_MODULE_MAP()};
// Modules under the awaited names that are not what the names promise.
const OdStaticModuleEntry kImpostors[] = {{u"ThreadPool", &whileLive<PlainModule>},
                                          {u"WinOpenGL.txv", &whileLive<PlainModule>},
                                          ODRX_END_STATIC_MODULE_MAP()};

class HostServicesBase : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    g_tablesLive = true;
  }
  void TearDown() override {
    odrxUnloadModule(u"ThreadPool");
    odrxUnloadModule(u"WinOpenGL.txv");
    g_tablesLive = false;
    odUninitialize();
  }
  OdStaticRxObject<WarningHost> m_services;
};

TEST_F(HostServicesBase, WarningsByCodeCarryTheCodesMessage) {
  m_services.warningCode("FNTSUBST", eInvalidInput);
  m_services.warningCodeNoPrefix(eKeyNotFound);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"FNTSUBST", "Invalid input"}, {"-", "Key not found"}};
  EXPECT_EQ(m_services.warnings, expected);
  EXPECT_EQ(m_services.errorDescription(eCharacterNotFound), OdString(u"Character not found"));
}

TEST_F(HostServicesBase, ThreadCountsFollowTheThreadUseBits) {
  // Without the bits no pool is asked for, whether or not the program has one.
  for (int kind = 0; kind <= 3; ++kind) EXPECT_EQ(m_services.threadCountFor(kind), 1) << kind;
  m_services.setThreadUseFlags(0x3);
  EXPECT_EQ(m_services.threadCountFor(2), 1) << "no pool in the module table";
  m_services.setThreadUseFlags(0);
  odrxInitStaticModuleMap(kPool);
  EXPECT_EQ(m_services.numThreads(2), 1);
  EXPECT_TRUE(OdRxDynamicLinker::getModule(u"ThreadPool").isNull());

  struct Case {
    OdUInt16 flags;
    int kind, threads;
  };
  const Case cases[] = {{0x1, 2, 4}, {0x1, 1, 1}, {0x2, 1, 4}, {0x2, 2, 1}, {0x3, 3, 1}, {0x3, 0, 1}};
  for (const Case& c : cases) {
    m_services.setThreadUseFlags(c.flags);
    EXPECT_EQ(m_services.threadCountFor(c.kind), c.threads) << c.flags << " kind " << c.kind;
  }
  // The loader of drawings asks through numThreads.
  m_services.setThreadUseFlags(0x1);
  EXPECT_EQ(m_services.numThreads(2), 4);

  ASSERT_TRUE(odrxUnloadModule(u"ThreadPool"));
  odrxInitStaticModuleMap(kImpostors);
  try {
    m_services.threadCountFor(2);
    FAIL() << "a module that is no thread pool is refused";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
}

TEST_F(HostServicesBase, BaseBitmapDeviceIsNullWithoutAGraphicsModule) {
  EXPECT_TRUE(m_services.baseBitmapDevice().isNull());
  EXPECT_TRUE(m_services.bitmapDeviceFor(nullptr, nullptr, 0).isNull());
  odrxInitStaticModuleMap(kImpostors);
  EXPECT_NO_THROW(EXPECT_TRUE(m_services.baseBitmapDevice().isNull()));
}

TEST_F(HostServicesBase, TrueTypeFilesComeFromTheFontServices) {
  FontDescriptor request;
  request.typeface = u"DejaVu Sans";
  OdString path(u"untouched");
  EXPECT_FALSE(m_services.trueTypeFileForStyle(request, path));
  EXPECT_EQ(path, OdString(u"untouched"));

  OdStaticRxObject<PlainModule> stranger;
  odrxPutService(u"OdDbFontServices", &stranger);
  try {
    m_services.trueTypeFileForStyle(request, path);
    ADD_FAILURE() << "a service of another kind is refused";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  odrxRemoveService(u"OdDbFontServices");

  OdStaticRxObject<OdFontServicesModule> fonts;
  fonts.initApp();
  path = OdString();
  const bool found = m_services.trueTypeFileForStyle(request, path);
  fonts.uninitApp();
  if (!found) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_NE(path.find(OdString(u"DejaVuSans")), -1) << path.toUtf8();
}

}  // namespace
