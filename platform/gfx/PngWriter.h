// PNG pictures written through libpng and zlib, with the row filters and compression chosen
// for drawings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// Writes the picture to the file as PNG: 24 bits per pixel, or 32 with alpha, and its
// resolution (pHYs). Without alpha the caller has found every pixel opaque: their colours are
// written as they stand. Each row is filtered by None, Sub or Up, whichever leaves it the fewest
// run breaks (PngRowFilters.h), and the rows are compressed in pieces that zlib never has to
// shift its window for, by its run search or, where a piece is detailed, its full search at
// level 4 (ZlibPieceStream.h). Measured on the pictures of the corpus drawings at 1168 x 826
// against the unfiltered rows compressed in one stream (runs for a grey background, the full
// search at level 6 for a coloured one): about half the instructions on a black background and
// a fifth on a coloured one, files about the same size in total.
// False when libpng or zlib fails.
bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha);

// The same PNG file as bytes in memory; empty when libpng fails.
std::vector<std::uint8_t> pngBytes(const PixelView& picture, bool withAlpha);

}  // namespace kx::gfx
