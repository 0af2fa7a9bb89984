// PNG pictures written through libpng, with the row filter and compression level chosen for
// drawings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// Writes the picture to the file as PNG: 24 bits per pixel, or 32 with alpha, and its
// resolution (pHYs). Without alpha the caller has found every pixel opaque: their colours are
// written as they stand. The rows are not filtered. A picture that is mostly grey (a drawing on
// a black or white background) is compressed by zlib's search for runs of one byte, at memory
// level 5: measured on the pictures of 48 corpus drawings, 2.7 times as fast as level 6 with
// the full search for files 7 % larger (the fast levels 1 to 3 of the full search take twice as
// long as the runs and make files 2.5 times larger). Any other picture (a coloured background,
// whose bytes make no runs: 46 times larger by runs) gets the full search at level 6, a third
// of the time of libpng's default (every filter tried per row) for files about 5 % larger.
// False when libpng fails.
bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha);

// The same PNG file as bytes in memory; empty when libpng fails.
std::vector<std::uint8_t> pngBytes(const PixelView& picture, bool withAlpha);

}  // namespace kx::gfx
