// Finding the data pages of an R2004–2018 file without its page and section maps. Those files
// keep both maps near their end, after the pages, so a file cut short loses them first. Each
// data page still names its section by number and its place in it, in a head masked with the
// page's address and guarded by checksums: a recovering read finds the pages by trying that head
// at every address, keeping the pages whose head and data check out.
#pragma once

#include <vector>
#include "platform/dwg/DwgFileBytes.h"

struct DwgFoundPage {
  OdUInt64 address = 0;         // of the page's head in the file
  OdUInt32 section = 0;         // the section's number (the section map would give its name)
  OdUInt32 compressedSize = 0;  // of the data after the head
  OdUInt64 startOffset = 0;     // in the section
};

struct DwgPageScan {
  std::vector<DwgFoundPage> pages;  // in file order
  // The scan gave up before the file's end: the data checksums it computed passed a few times
  // the file's size (only data made to look like page heads everywhere does that).
  bool stoppedEarly = false;
};

// Scans the file from `from` (the end of its fixed header) to its end. Linear in the file's size.
DwgPageScan dwgScanDataPages(const DwgFileBytes& file, OdUInt64 from);
