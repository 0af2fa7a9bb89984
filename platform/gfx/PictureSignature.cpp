#include "platform/gfx/PictureSignature.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/TiffDirectory.h"

namespace kx::gfx::detail {
namespace {

bool signatureStartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

bool isPcxHeader(std::span<const std::uint8_t> head) {
  if (head.size() < 4 || head[0] != 0x0A) return false;
  const std::uint8_t version = head[1], encoding = head[2], bits = head[3];
  return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1 &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

bool isIconHeader(std::span<const std::uint8_t> head) {
  return head.size() >= 6 && head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0 &&
         (head[4] | head[5] << 8) != 0;
}

bool isPhotoshopHeader(std::span<const std::uint8_t> head) {
  return signatureStartsWith(head, "8BPS") && head.size() >= 6 && head[4] == 0 &&
         (head[5] == 1 || head[5] == 2);
}

// A Targa file of the second version ends in its footer's signature.
bool hasTargaFooter(std::span<const std::uint8_t> tail) {
  constexpr std::string_view signature{"TRUEVISION-XFILE.\0", 18};
  return tail.size() >= signature.size() &&
         std::memcmp(tail.data() + tail.size() - signature.size(), signature.data(),
                     signature.size()) == 0;
}

// A Targa file of the first version has no signature: its 18-byte header is taken when every
// field that has a fixed set of values holds one of them (the colour map, the image kind and the
// depth it goes with).
bool isTargaHeader(std::span<const std::uint8_t> head) {
  if (head.size() < 18) return false;
  const std::uint8_t mapType = head[1], kind = head[2], mapEntryBits = head[7], depth = head[16];
  if (mapType > 1 || (head[17] & 0xC0) != 0) return false;
  if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 &&
      mapEntryBits != 32)
    return false;
  switch (kind) {
    case 1:  // colour-mapped, plain or run-length encoded
    case 9:
      return mapType == 1 && (depth == 8 || depth == 16);
    case 2:  // true colour
    case 10:
      return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case 3:  // grey
    case 11:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// A picture of some pixels whose identification field, colour map and footer leave some bytes
// in the file (the picture library's reader takes what is left as a length to allocate).
bool targaFieldsFit(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail,
                    unsigned long long fileBytes) {
  const unsigned width = head[12] | head[13] << 8, height = head[14] | head[15] << 8;
  const unsigned long long mapEntries = head[1] == 0 ? 0 : (head[5] | head[6] << 8);
  const unsigned long long fields = 18ull + head[0] + mapEntries * ((head[7] + 7u) / 8u) +
                                    (hasTargaFooter(tail) ? kPictureSignatureTailBytes : 0);
  return width != 0 && height != 0 && fields < fileBytes;
}

bool tiffLayoutIsRead(std::FILE* stream) {
  const std::optional<TiffDirectory> directory =
      TiffDirectory::readFirst([stream](std::uint64_t at, void* to, std::size_t bytes) {
        return at <= std::uint64_t(LONG_MAX) && std::fseek(stream, long(at), SEEK_SET) == 0 &&
               std::fread(to, 1, bytes, stream) == bytes;
      });
  // What cannot be read is left to the library to refuse.
  if (!directory) return true;
  std::uint64_t samples = 1, bits = 1, planar = 1, photometric = 0;
  for (const TiffDirectory::Entry& entry : directory->entries()) {
    if (entry.tag == 258) bits = directory->firstValue(entry);
    if (entry.tag == 277) samples = directory->firstValue(entry);
    if (entry.tag == 284) planar = directory->firstValue(entry);
    if (entry.tag == 262) photometric = directory->firstValue(entry);
  }
  constexpr std::uint64_t kPalette = 3;
  if (photometric == kPalette && samples != 1) return false;
  constexpr std::uint64_t kReadPixelBits[] = {1, 2, 4, 8, 16, 24, 32, 48, 64, 96, 128};
  return samples >= 1 && samples <= 4 && bits >= 1 && bits <= 64 && (planar == 1 || samples == 1) &&
         std::find(std::begin(kReadPixelBits), std::end(kReadPixelBits), samples * bits) !=
             std::end(kReadPixelBits);
}

// Why the picture library must not be given a Targa file's pixels, or empty when it may: its
// reader writes a run that goes beyond the last pixel past the picture, and takes pixels that
// end before the picture does from whatever its buffers held.
std::string targaPixelsRefusal(std::FILE* stream) {
  std::uint8_t head[18];
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(head, 1, 18, stream) != 18) return {};
  const bool runs = head[2] >= 9 && head[2] <= 11;
  if (!runs && (head[2] < 1 || head[2] > 3)) return {};  // no picture the reader takes
  if (std::fseek(stream, 0, SEEK_END) != 0) return {};
  const long fileBytes = std::ftell(stream);
  const unsigned long long width = head[12] | head[13] << 8, height = head[14] | head[15] << 8;
  const unsigned long long mapEntries = head[1] == 0 ? 0 : (head[5] | head[6] << 8);
  const long pixelsAt = long(18 + head[0] + mapEntries * ((head[7] + 7u) / 8u));
  const unsigned long long pixelBytes = (head[16] + 7u) / 8u;
  const unsigned long long pixels = width * height;
  const std::string endsEarly = damagedPicture("its pixels end before the picture does");
  if (fileBytes < pixelsAt) return endsEarly;
  if (!runs) {
    const auto pixelFileBytes = static_cast<unsigned long long>(fileBytes - pixelsAt);
    return pixels * pixelBytes > pixelFileBytes ? endsEarly : std::string();
  }
  if (std::fseek(stream, pixelsAt, SEEK_SET) != 0) return {};
  // Each packet takes at least one byte of the file, so the walk ends within it.
  long at = pixelsAt;
  for (unsigned long long decoded = 0; decoded < pixels;) {
    const int packet = std::fgetc(stream);
    if (packet == EOF) return endsEarly;
    const unsigned long long count = unsigned(packet & 0x7F) + 1u;
    if (decoded + count > pixels)
      return damagedPicture("a run of its pixels goes beyond the picture");
    decoded += count;
    const long skipped = long((packet & 0x80) ? pixelBytes : count * pixelBytes);
    at += 1 + skipped;
    if (at > fileBytes) return endsEarly;
    if (std::fseek(stream, skipped, SEEK_CUR) != 0) return {};
  }
  return {};
}

}  // namespace

FREE_IMAGE_FORMAT pictureFormatOfSignature(std::span<const std::uint8_t> head,
                                           std::span<const std::uint8_t> tail,
                                           unsigned long long fileBytes) {
  head = head.first(std::min(head.size(), kPictureSignatureHeadBytes));
  if (signatureStartsWith(head, "BM")) return FIF_BMP;
  if (signatureStartsWith(head, "\xFF\xD8\xFF")) return FIF_JPEG;
  if (signatureStartsWith(head, "\x89PNG\r\n\x1A\n")) return FIF_PNG;
  if (signatureStartsWith(head, "GIF87a") || signatureStartsWith(head, "GIF89a")) return FIF_GIF;
  // Classic TIFF and BigTIFF, in either byte order.
  if (signatureStartsWith(head, std::string_view("II*\0", 4)) ||
      signatureStartsWith(head, std::string_view("MM\0*", 4)) ||
      signatureStartsWith(head, std::string_view("II+\0", 4)) ||
      signatureStartsWith(head, std::string_view("MM\0+", 4)))
    return FIF_TIFF;
  if (isPhotoshopHeader(head)) return FIF_PSD;
  if (isIconHeader(head)) return FIF_ICO;
  if (isPcxHeader(head)) return FIF_PCX;
  if (isTargaHeader(head) && targaFieldsFit(head, tail, fileBytes)) return FIF_TARGA;
  return FIF_UNKNOWN;
}

std::string pictureRefusal(FREE_IMAGE_FORMAT format, std::FILE* stream) {
  if (format == FIF_PSD || format == FIF_ICO)
    return std::string("pictures of the format ") + freeImage().GetFormatFromFIF(format) +
           " are not supported";
  if (format == FIF_TIFF && !tiffLayoutIsRead(stream))
    return "its pixel layout (samples a pixel, bits a sample) is not supported";
  if (format == FIF_TARGA) return targaPixelsRefusal(stream);
  return std::string();
}

}  // namespace kx::gfx::detail
