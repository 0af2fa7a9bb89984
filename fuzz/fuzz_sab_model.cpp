// Fuzzes SAB model data: the binary tags read into a model (an input without the 15-byte magic
// gets one, so every input reaches the binary reader), then the model walked and written back
// as SAT and SAB, both read again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include "fuzz/SolidDrawFuzz.h"
#include "fuzz/SolidModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size < 15 || (std::memcmp(data, "ACIS BinaryFile", 15) != 0 &&
                    std::memcmp(data, "ASM BinaryFile4", 15) != 0))
    bytes.insert(0, "ACIS BinaryFile");
  if (auto model = solidfuzz::readModelBytes(bytes)) {
    solidfuzz::drawModel(*model);
    solidfuzz::roundTrip(*model);
  }
  return 0;
}
