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

// The bytes a scan for records or pages over `scanned` bytes may check sums over: each is checked
// once, with what lies between them, while data made to look like records or pages everywhere
// would make every byte cost a sum over what follows it. A little more for a small scan.
constexpr OdUInt64 dwgScanCheckBudget(OdUInt64 scanned) { return scanned * 4 + (1 << 16); }
