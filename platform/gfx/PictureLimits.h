#pragma once

#include <cstdint>

namespace kx::gfx {

// The largest picture we agree to make: 400 megapixels, 1.6 GB as a 32-bit surface.
inline constexpr std::uint64_t kMaxPixelCount = 400'000'000;

// Resolutions outside this range describe no real output and overflow the files' fields.
inline constexpr double kMinDpi = 1.0;
inline constexpr double kMaxDpi = 1'000'000.0;

// Cairo cannot make an image surface wider or taller than this.
inline constexpr int kMaxRasterSide = 32767;

// Throws GfxError, before anything is allocated, when width or height is not positive, when
// width × height exceeds kMaxPixelCount, or when dpi is outside [kMinDpi, kMaxDpi] (zero,
// negative and not-a-number included).
// Metafile output checks the same (it needs no bitmap, but the sizes still become its frame).
void checkPictureSize(long long width, long long height, double dpi);

// As checkPictureSize, and also refuses a side longer than a raster surface can have.
void checkRasterSize(long long width, long long height, double dpi);

}  // namespace kx::gfx
