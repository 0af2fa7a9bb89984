// Fuzzes the readers of the program's own text files: the settings file (".kxc", read from the
// welcome page or with /C) and the list of layers to switch off. Both come from the user's disk
// and may hold anything; reading must end, stay in bounds and leave settings the program can
// use (a background colour among the eight it offers).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include "app/IMGOpenDwg.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The readers take a path; each fuzzer process writes its inputs to a file of its own.
const std::string& inputPath() {
  static const std::string path = "/tmp/kx_fuzz_settings_" + std::to_string(::getpid()) + ".kxc";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  CIMGOpenDwg settings;
  settings.readConfiguration(inputPath());
  require(settings.BackColor >= 0 && settings.BackColor <= 7);
  settings.readOffLayersFrom(inputPath());
  for (const std::string& name : settings.offLayers) require(!name.empty());
  return 0;
}
