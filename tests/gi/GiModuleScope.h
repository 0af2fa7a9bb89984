// The kernel and the pipeline's classes for the duration of a test.
#pragma once

#include "gi/OdGiModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

struct KxGiModuleScope {
  OdStaticRxObject<OdPlainSystemServices> services;
  KxGiModuleScope() {
    odInitialize(&services);
    odLoadGiModule();
  }
  ~KxGiModuleScope() {
    odReleaseGiModule();
    odUninitialize();
  }
  KxGiModuleScope(const KxGiModuleScope&) = delete;
  KxGiModuleScope& operator=(const KxGiModuleScope&) = delete;
};
