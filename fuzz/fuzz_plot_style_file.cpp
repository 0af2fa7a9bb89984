// Fuzzes the plot style file reader (CTB and STB). An input that starts like a plot style file is
// read as one, header words and compressed body as they come; any other input is taken as the
// body text, compressed into a well-formed file and read, so the fuzzer also reaches the text
// parser. A table that was read must write, and what was written must read back
// (an error there aborts: what this writer writes, this reader must take).
#include <zlib.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "gi/OdGiModule.h"
#include "gi/plot/OdPsPlotStyleFile.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void startOnce() {
  static OdStaticRxObject<OdPlainSystemServices> services;
  static const bool started = [] {
    odInitialize(&services);
    odLoadGiModule();
    return true;
  }();
  (void)started;
}

OdMemoryStreamPtr streamOf(const std::uint8_t* data, std::size_t size) {
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  if (size) stream->putBytes(data, OdUInt32(size));
  stream->rewind();
  return stream;
}

// The text in a well-formed file around its compressed form.
OdMemoryStreamPtr fileAround(const std::uint8_t* text, std::size_t size) {
  uLongf bodySize = compressBound(uLong(size));
  std::basic_string<std::uint8_t> file(60 + bodySize, 0);
  compress(file.data() + 60, &bodySize, text, uLong(size));
  for (int shift = 0; shift < 32; shift += 8) {
    file[52 + std::size_t(shift / 8)] = std::uint8_t(size >> shift);
    file[56 + std::size_t(shift / 8)] = std::uint8_t(bodySize >> shift);
  }
  return streamOf(file.data(), 60 + bodySize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  startOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  OdMemoryStreamPtr stream =
      input.substr(0, 14) == "PIAFILEVERSION" ? streamOf(data, size) : fileAround(data, size);
  OdPsPlotStyleTableImplPtr table;
  try {
    table = odReadPlotStyleFile(*stream);
  } catch (const OdError& error) {
    require(error.code() == eInvalidInput);
    return 0;
  }
  OdMemoryStreamPtr written = odCreateMemoryStream();
  odWritePlotStyleFile(*written, *table);
  written->rewind();
  OdPsPlotStyleTableImplPtr back = odReadPlotStyleFile(*written);
  // A colour-dependent table keeps only the colour indices a file can name (0-254), so only a
  // named table must come back with every style.
  if (!table->aciTableAvailableValue()) require(back->plotStyleCount() == table->plotStyleCount());
  require(back->lineweightCount() == table->lineweightCount());
  return 0;
}
