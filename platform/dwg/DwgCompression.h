// The two LZ77 variants of the DWG format.
// Both write into a caller-sized buffer and never past it: the size a page declares is the cap,
// so a corrupt page (or a crafted "decompression bomb") ends in eDwgNeedsRecovery, not in
// unbounded memory. Back references before the start of the output are errors too.
#pragma once

#include <cstddef>

#include "platform/kernel/OdTypes.h"

// R2004 and later (not R2007): decompresses `size` bytes into out[0, capacity) and answers the
// number of bytes produced.
std::size_t dwgDecompressR2004(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity);
// Its short copies are whole 16-byte moves: past the bytes it produced, within its capacity, it
// may have written up to this many bytes of scratch.
constexpr std::size_t kDecompressScratch = 16;
// R2007: the same contract for its own variant.
std::size_t dwgDecompressR2007(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity);
