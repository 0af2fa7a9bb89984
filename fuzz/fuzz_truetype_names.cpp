// Fuzzes the TrueType "name" table reader: single fonts and "ttcf" collections from outside.
// Besides running without a sanitizer report it checks that a successful read names a face.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "fonts/OdTrueTypeFaceLookup.h"
#include "platform/kernel/OdMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto stream = OdFlatMemStream::createNew(data, size);
  FontDescriptor descriptor;
  if (odReadFaceFromStream(*stream, descriptor) && descriptor.typeface.isEmpty()) std::abort();
  stream->seek(0, OdStreamBuf::kSeekFromStart);
  OdString face;
  bool bold = false, italic = false;
  if (odReadTrueTypeNameTable(*stream, face, bold, italic) && face.isEmpty()) std::abort();
  return 0;
}
