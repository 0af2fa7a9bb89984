// The Reed-Solomon (255, k) coding of R2007 files: blocks of 255 bytes, k of data then 255 - k
// of parity, stored interleaved (byte j of block i at j * blockCount + i). The code is over
// GF(256) with the field polynomial x^8 + x^6 + x^5 + x^3 + 1 (0x169); byte i of a block is the
// coefficient of x^i, and the generator's roots are alpha^1 .. alpha^(255 - k).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/kernel/OdTypes.h"

// The data bytes of `blockCount` interleaved blocks at `in` (blockCount * 255 bytes).
std::vector<OdUInt8> dwgReedSolomonDeinterleave(const OdUInt8* in, std::size_t blockCount, std::size_t k);
// True when every interleaved block at `in` is a code word (all syndromes zero).
bool dwgReedSolomonCheck(const OdUInt8* in, std::size_t blockCount, std::size_t k);
// Corrects the interleaved blocks in place: up to (255 - k) / 2 damaged bytes per block are
// found and repaired (Berlekamp-Massey, Chien search, Forney). False when a block has more than
// the code can correct; the bytes of such a block are left as they were.
bool dwgReedSolomonCorrect(OdUInt8* in, std::size_t blockCount, std::size_t k);
