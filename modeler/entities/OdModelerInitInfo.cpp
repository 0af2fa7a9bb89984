#include "modeler/entities/OdModelerInitInfo.h"
#include <atomic>
#include <mutex>
#include "modeler/entities/OdModelerGeometry.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"

namespace {

std::mutex& modelerLoadLock() {
  static std::mutex lock;
  return lock;
}

OdRxClassPtr publishedCreatorClass() {
  OdRxObjectPtr published = odrxGetService(kOdModelerGeometryCreatorService);
  return OdRxClassPtr(dynamic_cast<OdRxClass*>(published.get()));
}

}  // namespace

OdRxClassPtr odModelerCreatorClass() {
  OdRxClassPtr cls = publishedCreatorClass();
  if (!cls.isNull()) return cls;
  std::lock_guard<std::mutex> guard(modelerLoadLock());
  cls = publishedCreatorClass();
  if (!cls.isNull()) return cls;
  // Silently: a program without the modeler keeps its models as placeholders.
  odrxLoadModule(kOdModelerGeometryModuleName, true);
  return publishedCreatorClass();
}
