#include "platform/gfx/PictureFormatDetection.h"
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/PictureSignature.h"

namespace kx::gfx {

std::size_t pictureFormatHeadBytes() { return detail::kPictureSignatureHeadBytes; }
std::size_t pictureFormatTailBytes() { return detail::kPictureSignatureTailBytes; }

int pictureFormatOfFileName(const std::string& utf8Name) {
  // The library only compares the extension with its formats' lists; no file is opened.
  return detail::freeImage().GetFIFFromFilename(utf8Name.c_str());
}

int pictureFormatOfBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail,
                         unsigned long long length) {
  return detail::pictureFormatOfSignature(head, tail, length);
}

}  // namespace kx::gfx
