// The head of an R2004–2018 data page: 32 bytes, each 32-bit word masked with the page's file
// address, holding the page type, the section's number, the compressed size, the page's size in
// the file, its start in the section, and the checksums of the head and of the data.
#pragma once

#include <cstddef>
#include "platform/kernel/OdTypes.h"

constexpr OdUInt32 kDwgDataPageType = 0x4163043B;
constexpr OdUInt32 kDwgDataPageMask = 0x4164536B;
constexpr std::size_t kDwgDataPageHeadSize = 32;
// The decompressed size of a data page of the sections a drawing is read from (every R2004–2018
// writer uses it for them).
constexpr std::size_t kDwgDataPageDecompressedSize = 0x7400;
