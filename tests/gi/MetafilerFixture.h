// A metafiler recording into a new metafile, with fixed deviations and a conveyor context that
// keeps traits, for the tests of recording and of writing recordings out.
#pragma once

#include <gtest/gtest.h>
#include "gi/metafile/OdGiMetafiler.h"
#include "platform/ge/OdGePoint3d.h"
#include "tests/gi/GiModuleScope.h"
#include "tests/support/TraitsConveyorContext.h"

struct KxMetafilerFixture : ::testing::Test {
  KxGiModuleScope module;
  KxTraitsConveyorContext context;
  OdGiMetafilerPtr metafilerPtr = OdGiMetafiler::createObject();
  OdGiMetafilerImpl& metafiler = static_cast<OdGiMetafilerImpl&>(*metafilerPtr);
  OdGiGeometryMetafilePtr metafile = OdGiGeometryMetafile::createObject();
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdInt32 quad[5] = {4, 0, 1, 2, 3};  // the square as one face

  void SetUp() override {
    metafiler.attachConveyorContext(&context);
    metafiler.useFixedDeviations({0.01, 0.01, 0, 0, 0});
    metafiler.startMetafile(metafile.get());
  }
};
