// Fuzzes the reading of embedded objects' compound documents and the pictures in them: the
// header, the allocation tables and their extension chain, the directory tree, short and
// ordinary stream chains, the object's streams (native data, presentations, user type) and the
// bitmaps and metafiles found there. A damaged document must come out as a GfxError, never a
// crash, a loop or an allocation beyond the document's own size and the picture limits.
#include <cstddef>
#include <cstdint>
#include <span>
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/DibPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/OleItemPicture.h"

namespace {

template <class Read>
void readQuietly(Read read) {
  try {
    read();
  } catch (const kx::gfx::GfxError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  readQuietly([&] {
    const kx::gfx::CompoundDocument document(bytes);
    (void)document.rootStreamNames();
    readQuietly([&] { (void)kx::gfx::oleItemUserType(document); });
    readQuietly([&] { (void)kx::gfx::oleItemKind(document); });
    readQuietly([&] { (void)kx::gfx::oleItemPicture(document); });
  });
  // The picture readers on their own, as the streams hand them over.
  readQuietly([&] { (void)kx::gfx::windowsMetafileBitmap(bytes); });
  readQuietly([&] { (void)kx::gfx::enhancedMetafileBitmap(bytes); });
  readQuietly([&] { (void)kx::gfx::decodePackedDib(bytes); });
  readQuietly([&] { (void)kx::gfx::decodeBmpFile(bytes); });
  return 0;
}
