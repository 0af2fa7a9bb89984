// Finding the object records of a file without its object map. R13–R2000 files lay their
// records one after another in the file, R2004–2018 files in their object data section, each a
// modular-short size (from R2010 on with the handle stream's size), the data (type first, then
// the object's own handle) and a CRC, and keep the map after them: a file cut short loses the
// map first. A recovering read then walks the object data instead, taking each place
// where a record frames (a plausible type and handle, its CRC good) and stepping over what does
// not, byte by byte. A file saved over itself may keep records its map no longer lists: an
// object's older copy before the one the map names (the later copy is taken: a save appends), an
// erased object's record (taken as the others: nothing in it tells).
#pragma once

#include <cstddef>
#include <span>
#include <vector>
#include "platform/dwg/DwgFile.h"

struct DwgObjectScan {
  // The records found, by rising handle; the offsets are those of their size fields in the
  // bytes scanned. A handle met twice keeps its last record.
  std::vector<DwgObjectLocation> found;
  // Bytes passed over where no record framed.
  std::size_t bytesSkipped = 0;
  // The scan gave up before `end`: the bytes led it to check more than a few times their size
  // (only hostile data does; a file's own records are checked once each).
  bool stoppedEarly = false;
};

// A class count that lets a record name any class (a file whose classes section is lost).
constexpr std::size_t kDwgAnyClassCount = ~std::size_t(0);

// Scans [begin, end) of `bytes` for the records of a file of format `version` (R13 to R2000:
// the file; R2004 and later: its object data) with `classCount` classes. Its work is linear in
// the bytes scanned.
DwgObjectScan dwgScanObjectRecords(std::span<const OdUInt8> bytes, std::size_t begin,
                                   std::size_t end, int version, std::size_t classCount);
