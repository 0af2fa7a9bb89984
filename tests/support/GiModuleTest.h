// A test fixture with the kernel started and the geometry pipeline's module loaded.
#pragma once

#include <gtest/gtest.h>
#include "gi/OdGiModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

class KxGiModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odLoadGiModule();
  }
  void TearDown() override {
    odReleaseGiModule();
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};
