// Fuzzes SAT model data: the text read into a model (header, records of every kind, kept
// tokens of unknown ones, record numbers, references and the check of every link), then the
// model walked and written back as SAT and SAB, both read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include "fuzz/SolidDrawFuzz.h"
#include "fuzz/SolidModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto model = solidfuzz::readModelBytes(bytes)) {
    solidfuzz::drawModel(*model);
    solidfuzz::roundTrip(*model);
  }
  return 0;
}
