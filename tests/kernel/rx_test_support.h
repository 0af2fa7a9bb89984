// Test support for the run-time layer: a started kernel for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

// Starts the kernel with plain system services in SetUp and stops it in TearDown, so every
// test sees empty class and service dictionaries.
class RxKernelTest : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
};
