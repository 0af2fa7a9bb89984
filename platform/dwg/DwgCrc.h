// The check sums of the DWG format.
//  - dwgCrc16: the 16-bit CRC (reflected polynomial 0xA001) that guards the file header,
//    header variables, classes, object map pages and every object record. Most uses start from
//    the seed 0xC0C1.
//  - dwgCrc32: the common CRC-32 (reflected 0xEDB88320) of the R2004+ file header.
//  - dwgPageChecksum: the Adler-like sum of R2004+ pages (two 16-bit sums modulo 0xFFF1).
#pragma once

#include <cstddef>

#include "platform/kernel/OdTypes.h"

constexpr OdUInt16 kDwgCrcSeed = 0xC0C1;

OdUInt16 dwgCrc16(OdUInt16 seed, const OdUInt8* data, std::size_t size);
OdUInt32 dwgCrc32(OdUInt32 seed, const OdUInt8* data, std::size_t size);
OdUInt32 dwgPageChecksum(OdUInt32 seed, const OdUInt8* data, std::size_t size);
