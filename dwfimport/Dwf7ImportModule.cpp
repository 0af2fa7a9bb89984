// The module "TD_Dwf7Import": a maker of importers while it runs.
#include <atomic>
#include "dwfimport/DwfImporter.h"
#include "dwfimport/OdDwfImport.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace TD_DWF_IMPORT {

namespace {
// A plain pointer that owns nothing; it is null while no module runs.
std::atomic<Dwf7ImportModule*> g_runningDwfImportModule{nullptr};
}  // namespace

void Dwf7ImportModule::initApp() { g_runningDwfImportModule.store(this); }

void Dwf7ImportModule::uninitApp() {
  // The exchange writes the current value into its first argument when it fails, so it needs a
  // local copy of this. A module that has since taken the place stays registered.
  Dwf7ImportModule* self = this;
  g_runningDwfImportModule.compare_exchange_strong(self, nullptr);
}

OdDwfImportPtr Dwf7ImportModule::createImporter() {
  return OdRxObjectImpl<DwfImporter, OdDwfImport>::createObject();
}

Dwf7ImportModule* Dwf7ImportModule::running() { return g_runningDwfImportModule.load(); }

}  // namespace TD_DWF_IMPORT
