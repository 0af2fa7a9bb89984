// A drawing converted with its plain entities' values kept in the file (the read a large DXF
// file takes, forced; a DWG drawing's plainest lines left in its object data, as always) or read
// whole, for tests that compare the two: its picture's pixels and what its log line tells beside
// its name and time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "db/io/OdDbDwgLoader.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/gfx/Image.h"
#include "tests/app/ConverterFixture.h"

namespace kxtest {

class KeptValuesFixture : public ConverterFixture {
 protected:
  void TearDown() override {
    OdDbDxfLoader::setOnDemandThreshold(OdDbDxfLoader::kDefaultOnDemandThreshold);
    OdDbDwgLoader::setLeavesPlainLines(true);
    ConverterFixture::TearDown();
  }
  struct Conversion {
    bool made = false;
    std::string failure;
    std::string line;  // what the drawing's log line tells beside its name and time
    std::vector<std::uint32_t> pixels;
  };
  Conversion convert(const std::filesystem::path& input, bool valuesKept) {
    OdDbDxfLoader::setOnDemandThreshold(valuesKept ? 0 : ~OdUInt64(0));
    OdDbDwgLoader::setLeavesPlainLines(valuesKept);
    std::filesystem::create_directories(dir.path() / "out");
    std::string name = (dir.path() / "out" / input.stem()).string();
    converter().clearMissingFonts();
    Conversion c;
    c.made = converter().convertFile(input.string(), name);
    c.failure = converter().failureReason();
    c.line = "failure: " + c.failure + "; not drawn: " + converter().notDrawn() +
             "; recovered: " + converter().recoveredBecause() +
             "; fonts substituted: " + converter().fontsSubstituted() +
             "; missing fonts: " + converter().missingFonts();
    if (c.made && std::filesystem::exists(name)) {
      const kx::gfx::Image image = kx::gfx::loadImage(name);
      c.pixels.assign(image.pixels().begin(), image.pixels().end());
      std::filesystem::remove(name);
    }
    return c;
  }
};

}  // namespace kxtest
