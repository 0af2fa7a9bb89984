#include "devices/GsDIBSection.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include "platform/gfx/Colour.h"
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdError.h"

namespace {
bool supportedDibDepth(int depth) {
  return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 24 ||
         depth == 32;
}
}  // namespace

GsDIBSection::~GsDIBSection() {
  if (m_memoryDc) kx::gdi::DeleteDC(m_memoryDc);
}

kx::gdi::HDC GsDIBSection::memoryContext() {
  if (!m_memoryDc) m_memoryDc = kx::gdi::CreateCompatibleDC(0);
  return m_memoryDc;
}

void GsDIBSection::create(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || !supportedDibDepth(depth)) throw OdError(eInvalidInput);
  if (exists() && width == this->width() && height == this->height() && depth == m_depth) return;
  releaseBitmap();
  const std::uint64_t bytes = std::uint64_t{scanLineSizeFor(width, depth)} * std::uint64_t(height);
  try {
    // A fresh bitmap is black, as a new DIB section's memory is zero.
    m_surface.emplace(width, height, 96.0, kx::gfx::makeArgb(255, 0, 0, 0));
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) throw OdError(eExtendedError);
    m_bits.assign(static_cast<std::size_t>(bytes), 0);
  } catch (const kx::gfx::GfxError&) {
    releaseBitmap();
    throw OdError(eExtendedError);
  } catch (const std::bad_alloc&) {
    releaseBitmap();
    throw OdError(eOutOfMemory);
  }
  m_depth = depth;
}

int GsDIBSection::width() const { return exists() ? m_surface->width() : 0; }
int GsDIBSection::height() const { return exists() ? m_surface->height() : 0; }

std::uint32_t GsDIBSection::scanLineSizeFor(int width, int depth) {
  if (width <= 0 || depth <= 0) return 0;
  const std::uint64_t bits = std::uint64_t(width) * std::uint64_t(depth);
  return static_cast<std::uint32_t>(((bits + 7) / 8 + 3) / 4 * 4);
}

std::uint32_t GsDIBSection::scanLineSize() const {
  return exists() ? scanLineSizeFor(width(), m_depth) : 0;
}

void GsDIBSection::copyScanLines(std::uint8_t* destination, std::uint32_t first,
                                 std::uint32_t count) const {
  if (!exists() || std::uint64_t{first} + count > std::uint64_t(height()))
    throw OdError_InvalidIndex();
  const std::size_t row = scanLineSize();
  std::memcpy(destination, m_bits.data() + first * row, count * row);
}

void GsDIBSection::setColorTable(std::span<const std::uint32_t> colours) {
  m_paletteData.clear();
  m_paletteData.reserve(colours.size() * 4);
  for (const std::uint32_t c : colours) {
    m_paletteData.push_back(static_cast<std::uint8_t>(c >> 16));
    m_paletteData.push_back(static_cast<std::uint8_t>(c >> 8));
    m_paletteData.push_back(static_cast<std::uint8_t>(c));
    m_paletteData.push_back(static_cast<std::uint8_t>(c >> 24));
  }
}

void GsDIBSection::releaseBitmap() {
  m_surface.reset();
  m_bits.clear();
  m_depth = 0;
}

std::uint8_t GsDIBSection::nearestIndex(std::uint32_t argb) const {
  const int r = kx::gfx::redOf(argb), g = kx::gfx::greenOf(argb), b = kx::gfx::blueOf(argb);
  const std::size_t entries =
      std::min<std::size_t>(m_paletteData.size() / 4, std::size_t{1} << m_depth);
  if (entries == 0) {
    // Without a colour table: grey levels, 0 black up to the last index white.
    const int levels = (1 << m_depth) - 1;
    return static_cast<std::uint8_t>(((30 * r + 59 * g + 11 * b) * levels + 12750) / 25500);
  }
  std::size_t best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < entries; ++i) {
    const long db = long(m_paletteData[i * 4]) - b;
    const long dg = long(m_paletteData[i * 4 + 1]) - g;
    const long dr = long(m_paletteData[i * 4 + 2]) - r;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return static_cast<std::uint8_t>(best);
}

void GsDIBSection::syncBits() {
  if (!exists()) return;
  const kx::gfx::PixelView view = m_surface->pixels();
  const int w = width(), h = height();
  const std::size_t row = scanLineSize();
  std::fill(m_bits.begin(), m_bits.end(), std::uint8_t{0});
  for (int y = 0; y < h; ++y) {
    // DIB rows run bottom-up: the surface's top row is the last.
    std::uint8_t* out = m_bits.data() + std::size_t(h - 1 - y) * row;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = view.at(x, y);
      const std::uint8_t r = kx::gfx::redOf(c), g = kx::gfx::greenOf(c), b = kx::gfx::blueOf(c);
      switch (m_depth) {
        case 32:
          out[x * 4] = b, out[x * 4 + 1] = g, out[x * 4 + 2] = r, out[x * 4 + 3] = 0;
          break;
        case 24:
          out[x * 3] = b, out[x * 3 + 1] = g, out[x * 3 + 2] = r;
          break;
        case 16: {
          const std::uint16_t v = std::uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
          out[x * 2] = std::uint8_t(v), out[x * 2 + 1] = std::uint8_t(v >> 8);
          break;
        }
        default: {
          const std::uint8_t index = nearestIndex(c);
          const int perByte = 8 / m_depth;
          const int shift = 8 - m_depth * (x % perByte + 1);
          out[x / perByte] = std::uint8_t(out[x / perByte] | (index << shift));
        }
      }
    }
  }
}
