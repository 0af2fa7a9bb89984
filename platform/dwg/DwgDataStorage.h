// The data-storage section of DWG files from AC1027 on ("AcDb:AcDsPrototype_1b"): binary
// records kept beside the objects, each keyed by the handle of the object it belongs to (a
// layout's preview picture as PNG, a solid's modeler data).
//
// The section is a small file of its own: a head ("jard") giving the place of the segment
// index and the number of the data index segment; segments, each opened by the signature
// 0xD5AC and a six-letter name, their contents 0x30 bytes further on. The segment index lists
// each segment's offset and size; the data index lists each record's segment, its offset there
// and its schema. A data segment ("_data_") holds its records' heads one after another (size,
// count, handle, the offset of the record's data), padded to 16 bytes, and then the data, each
// piece its length and its bytes.
#pragma once

#include <cstddef>
#include <span>
#include <vector>
#include "platform/kernel/OdTypes.h"

struct DwgDataStorageRecord {
  OdUInt64 handle = 0;
  std::size_t offset = 0;  // of the record's bytes in the section
  std::size_t size = 0;
};

// The records whose head and bytes lie wholly inside the section, in data index order. A
// section that is not of this form gives none; a record that does not fit is left out.
std::vector<DwgDataStorageRecord> dwgReadDataStorage(std::span<const OdUInt8> section);

// The section's name in the section map.
constexpr const char* kDwgSectionDataStorage = "AcDb:AcDsPrototype_1b";
