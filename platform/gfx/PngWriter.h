// PNG pictures written by our own encoder, no PNG library: the chunks framed here, the rows
// filtered here and deflated by our run deflater or zlib, with the row filters and compression
// chosen for drawings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// Writes the picture to the file as PNG: 24 bits per pixel, or 32 with alpha, and its
// resolution (pHYs). Without alpha the caller has found every pixel opaque: their colours are
// written as they stand. Each row is filtered by None, Sub or Up, whichever leaves it the fewest
// run breaks (PngRowFilters.h): a background of any colour becomes runs. The rows are compressed
// in pieces that zlib never shifts its window for, by runs (RunDeflater.h, the bytes of zlib's
// run strategy), or by zlib's full search at level 4 where a piece is detailed
// (ZlibPieceStream.h); a picture nearly all background as one stream. Measured on the pictures of
// 190 corpus drawings at 1168 x 826, against unfiltered rows in one stream (runs for a grey
// background, the full search at level 6 for a coloured one): on a black background two thirds of
// the instructions for files 4 % smaller, on a blue or green one a fifth for files 4 % larger, on
// pictures of text two thirds for files 25 % smaller.
// False for a picture without pixels or past PNG's side, or when the file cannot be written or
// zlib fails.
bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha);

// The same PNG file as bytes in memory; empty where writePng would answer false.
std::vector<std::uint8_t> pngBytes(const PixelView& picture, bool withAlpha);

}  // namespace kx::gfx
