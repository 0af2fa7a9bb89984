// Scans a whole DXF file into its sections (OdDxfFileContents): HEADER variables, CLASSES
// records, the records of TABLES, BLOCKS, ENTITIES and OBJECTS; THUMBNAILIMAGE, ACDSDATA and
// unknown sections are skipped. The scan is one loop over the groups (no recursion on file data).
//
// A strict scan throws the first OdDxfReadError: 46 for data that ends inside a section or
// without group 0 "EOF", 67 for a bad group code or a value unfit for its code, 69 for groups out
// of order, 154 for an overlong line. A recovering scan records each as an issue, skips what it
// cannot place and goes on; it keeps what it read before an early end.
#pragma once

#include <cstddef>

#include "platform/dxf/OdDxfFileContents.h"
#include "platform/dxf/OdDxfGroupReader.h"

struct OdDxfScanOptions {
  bool recover = false;
  std::size_t lineCap = OdDxfGroupReader::kDefaultLineCap;
  // The code page of 8-bit text when the file names none.
  int defaultCodePage = kOdSystemCodePage;
};

// Scans from the reader's position to group 0 "EOF".
OdDxfFileContents odDxfScan(OdDxfGroupReader& reader, const OdDxfScanOptions& options = {});
OdDxfFileContents odDxfScanMemory(const void* data, std::size_t size, const OdDxfScanOptions& options = {});
OdDxfFileContents odDxfScanStream(OdStreamBuf* stream, const OdDxfScanOptions& options = {});

// Sets the reader's version and code page from a header variable as the scan meets it; the
// streaming filer uses the same rule.
void odDxfApplyHeaderVariable(OdDxfGroupReader& reader, const OdString& name, const OdDxfGroup& group);
