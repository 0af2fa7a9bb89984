/*
 * Brings the kernel up and down under one mutex and a nesting count, all kept in a single
 * KernelState. The first start stores the services and walks a class table forwards; the last stop
 * unloads the modules, walks the table backwards and then drops the dictionaries. The mutex is not
 * recursive and is held throughout, so code run by a start or stop must not call odInitialize,
 * odUninitialize or odIsInitialized.
 */
#include "platform/kernel/OdKernel.h"

#include <exception>
#include <mutex>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdKernelInternal.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxDispatchImpl.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxOverrule.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdRxVariant.h"

namespace {

struct KernelState {
  std::mutex mutex;
  int depth = 0;
  OdRxSystemServicesPtr services;
};

KernelState& state() {
  static KernelState instance;
  return instance;
}

// The kernel's classes, parents before children; removed in the reverse order.
struct KernelClass {
  void (*init)();
  void (*uninit)();
};
const KernelClass kKernelClasses[] = {
    {&OdRxClass::rxInitClass, &OdRxClass::rxUninitClass},
    {&OdRxIterator::rxInitClass, &OdRxIterator::rxUninitClass},
    {&OdRxDictionaryIterator::rxInitClass, &OdRxDictionaryIterator::rxUninitClass},
    {&OdRxDictionary::rxInitClass, &OdRxDictionary::rxUninitClass},
    {&OdRxModule::rxInitClass, &OdRxModule::rxUninitClass},
    {&OdRxOverrule::rxInitClass, &OdRxOverrule::rxUninitClass},
    {&OdStreamBuf::rxInitClass, &OdStreamBuf::rxUninitClass},
    {&OdMemoryStream::rxInitClass, &OdMemoryStream::rxUninitClass},
    {&OdFlatMemStream::rxInitClass, &OdFlatMemStream::rxUninitClass},
    {&OdFileStreamBuf::rxInitClass, &OdFileStreamBuf::rxUninitClass},
    {&OdRxSystemServices::rxInitClass, &OdRxSystemServices::rxUninitClass},
    {&OdRxEventReactor::rxInitClass, &OdRxEventReactor::rxUninitClass},
    {&OdRxEvent::rxInitClass, &OdRxEvent::rxUninitClass},
    {&OdRxEventImpl::rxInitClass, &OdRxEventImpl::rxUninitClass},
    {&OdRxVariant::rxInitClass, &OdRxVariant::rxUninitClass},
    {&OdRxPropDesc::rxInitClass, &OdRxPropDesc::rxUninitClass},
};

void registerKernelClasses() {
  OdRxClass*& objectDesc = OdRxKernelInternal::rxObjectDescHolder();
  // The root has no row in the table, so it is made here, before the rows that descend from it.
  if (!objectDesc) objectDesc = newOdRxClass(OdString(u"OdRxObject"), nullptr);
  for (const KernelClass& cls : kKernelClasses) cls.init();
}

void unregisterKernelClasses() {
  for (auto it = std::rbegin(kKernelClasses); it != std::rend(kKernelClasses); ++it) {
    try {
      it->uninit();
    } catch (const OdError&) {
      // Already removed by someone else; nothing left to undo for it.
    }
  }
  OdRxClass*& objectDesc = OdRxKernelInternal::rxObjectDescHolder();
  if (objectDesc) {
    deleteOdRxClass(objectDesc);
    objectDesc = nullptr;
  }
}

}  // namespace

// Reads without the mutex, so class and module code can ask for the services while a start or stop
// holds it. The pointer is borrowed.
OdRxSystemServices* odrxSystemServices() { return state().services.get(); }

void odInitialize(OdRxSystemServices* systemServices) {
  KernelState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.depth++ > 0) return;
  try {
    s.services = systemServices;
    registerKernelClasses();
  } catch (...) {
    // Back to 0, so that a later odInitialize starts afresh instead of passing for a nested call.
    s.depth = 0;
    s.services = nullptr;
    throw;
  }
}

void odUninitialize() {
  KernelState& s = state();
  std::lock_guard lock(s.mutex);
  // A stop without a start leaves the count at 0. From 2 it drops to 1 and nothing stops; from 1
  // it drops to 0 and the stop goes on.
  if (s.depth == 0 || --s.depth > 0) return;
  std::exception_ptr moduleError;
  try {
    OdRxKernelInternal::shutDownModules();
  } catch (...) {
    // Kept until the end, so that a failing module does not stop the classes, dictionaries and
    // services from being let go.
    moduleError = std::current_exception();
  }
  unregisterKernelClasses();
  OdRxKernelInternal::resetDictionaries();
  s.services = nullptr;
  if (moduleError) std::rethrow_exception(moduleError);
}

bool odIsInitialized() {
  KernelState& s = state();
  std::lock_guard lock(s.mutex);
  return s.depth > 0;
}
