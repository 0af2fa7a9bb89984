// PNG pictures written through libpng, with the row filter and compression level chosen for
// drawings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// Writes the picture to the file as PNG: 24 bits per pixel, or 32 with alpha, and its
// resolution (pHYs). The rows are not filtered and zlib compresses at level 6: measured on the
// pictures of the corpus drawings (wide areas of one colour, thin lines), that takes a third of
// the time of libpng's default (every filter tried per row) for files about 5 % larger; the
// faster levels 1 to 3 make them three times larger. False when libpng fails.
bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha);

// The same PNG file as bytes in memory; empty when libpng fails.
std::vector<std::uint8_t> pngBytes(const PixelView& picture, bool withAlpha);

}  // namespace kx::gfx
