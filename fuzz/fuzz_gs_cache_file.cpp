// The graphics cache file as a device loads it: the input is read as a cache file into a device
// of two views that show a small drawing of the database (a list of lines on two layers, one
// with a material, a point light and two inserts of a block, one with an attribute, cached by
// block reference nodes), whose handles the file's ids name; whatever the load answers, the
// device is then updated and must draw. Its seeds (fuzz/seeds/fuzz_gs_cache_file) are files
// the device tests save (`KESTRIX_WRITE_FUZZ_SEEDS=<folder> build/tests/gs/gs_tests
// --gtest_filter='CacheFileDevice*Restored*:CacheFileBlock*Linked*'`).
#include <cstddef>
#include <cstdint>
#include <memory>
#include "gi/OdGiModule.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/OdGsRegistration.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/gs/CacheFileTestSupport.h"
#include "tests/gs/GsLoggingDevice.h"

namespace {

struct CacheFileFuzzEnvironment {
  OdStaticRxObject<OdPlainSystemServices> services;
  KxDrawLog log;
  KxTestDrawing drawing;
  std::unique_ptr<KxCacheFileDrawing> fixture;
  std::unique_ptr<KxHandleDatabaseRegistration> registration;
  std::unique_ptr<KxCacheFileInserts> inserts;
  CacheFileFuzzEnvironment() {
    odInitialize(&services);
    odgsRegisterInterfaceClasses();
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    odgsRegisterModuleClasses();
    fixture = std::make_unique<KxCacheFileDrawing>(drawing, log);
    registration = std::make_unique<KxHandleDatabaseRegistration>(fixture->pe);
    inserts = std::make_unique<KxCacheFileInserts>(drawing, *fixture);
    inserts->first.attributes = {&inserts->attribute};
    fixture->list.children.push_back(&inserts->first);
    fixture->list.children.push_back(&inserts->second);
  }
};

CacheFileFuzzEnvironment& environment() {
  static CacheFileFuzzEnvironment made;  // lives as long as the process
  return made;
}

using FuzzView = LoggingView<OdGsMetafileViewVectorizer>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CacheFileFuzzEnvironment& env = environment();
  KxLoggingGeometrySink sink{env.log};
  KxLoggingGeometrySink secondSink{env.log};
  OdSmartPtr<OdGsBaseVectorizeDevice> device;
  FuzzView& first =
      makeLoggingDevice<OdGsMetafileViewVectorizer>(device, &env.drawing.context, sink);
  OdGsViewPtr second = device->createView();
  device->addView(second.get());
  static_cast<FuzzView&>(*second).connect(secondSink);
  device->setBlocksCache(true);
  first.add(&env.fixture->list, nullptr);
  second->add(&env.fixture->list, nullptr);
  OdStaticRxObject<OdFlatMemStream> stream;
  stream.init(static_cast<const void*>(data), size);
  try {
    OdGsFilerPtr filer = odgsCreateFiler(&stream, false, &env.fixture->database);
    if (!filer.isNull()) device->loadDeviceState(*filer);
  } catch (const OdError&) {
    // A refused file: the device keeps what was read and draws what it cannot trust again.
  }
  // A file may hold any camera and settings; what is drawn is bounded all the same.
  device->setDrawingBudget(100000);
  device->update();
  env.log.lines.clear();
  return 0;
}
