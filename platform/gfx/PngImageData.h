// The image data of a PNG file (its IDAT chunks): the picture's rows filtered and compressed in
// pieces, on several threads when the picture is large enough to pay for them.
#pragma once

#include <cstddef>
#include <cstdio>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// How many threads beside the caller's the save of the picture takes, when it may use `threads`
// in all: one for each 16 pieces (1 MB of rows). A helper costs its start and the first pages of
// its stack (its buffers are the caller's), which on virtual machines that make a fault cost
// some 25 us come to as much as compressing a few pieces. A picture of 1168 x 826 (45 pieces)
// takes two: a dense drawing's saved in 3.0 ms with them against 4.6 ms without (5.4 ms with
// seven); a sparse drawing's took as long with them as without.
std::size_t pngSaveHelpers(const PixelView& picture, bool withAlpha, unsigned threads);

// Writes the IDAT chunks of the picture, 24 bits a pixel (32 with alpha), with `helpers`
// threads beside the caller's. Each piece of rows is filtered and compressed by whichever
// thread takes it, and written in order: the bytes are the same for any number of helpers. A
// picture compressed as one stream (nearly all background) takes no helper whatever `helpers`
// says, and any other no more than its detail pays for (one for each 16 pieces' worth of the
// run breaks that make a piece detailed). False when zlib or the file fails.
bool writePngImageData(std::FILE* file, const PixelView& picture, bool withAlpha,
                       std::size_t helpers);

}  // namespace kx::gfx
