#include "platform/gfx/PngChunk.h"
#include <zlib.h>

namespace kx::gfx {

bool writePngChunk(std::FILE* file, const char* type, const std::uint8_t* data, std::size_t size) {
  // A chunk's length field is 31 bits; the save cuts its image data far below that.
  if (size > 0x7FFFFFFF) return false;
  std::uint8_t head[8];
  storeBigEndian32(static_cast<std::uint32_t>(size), head);
  for (int k = 0; k < 4; ++k) head[4 + k] = static_cast<std::uint8_t>(type[k]);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  std::uint8_t tail[4];
  storeBigEndian32(static_cast<std::uint32_t>(crc), tail);
  return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

}  // namespace kx::gfx
