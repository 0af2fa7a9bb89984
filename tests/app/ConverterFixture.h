// A started program whose converter writes PNG pictures of a small fixed size, with the batch's
// metafile made, for tests that convert whole drawings.
#pragma once

#include <gtest/gtest.h>
#include <sstream>
#include "app/KestrixApp.h"
#include "tests/app/AppTestSupport.h"

namespace kxtest {

class ConverterFixture : public ::testing::Test {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;

 protected:
  void SetUp() override {
    app.InitInstance({"/?"});  // starts the kernel with the drawing database
    converter().setColorOptions(0, 0, 100 / 25.4);
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kWidth, kHeight);  // PNG
    converter().offLayers.clear();
    converter().createBatchMetafile();
  }
  void TearDown() override {
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  TempDir dir;
};

}  // namespace kxtest
