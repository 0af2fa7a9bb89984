// The kernel and the graphics system's classes, set up for each test and taken down after it.
#pragma once

#include <gtest/gtest.h>
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

class GsTestEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgsRegisterInterfaceClasses();
  }
  void TearDown() override {
    odgsUnregisterInterfaceClasses();
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};
