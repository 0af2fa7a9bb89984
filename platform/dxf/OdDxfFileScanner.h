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
  // With a sink: the groups are read on a thread of its own while the sink takes the records
  // read before, on the calling thread as always (a large file on a machine of several cores).
  // The sink sees the same records, in the same order, with the same `soFar`.
  bool readAhead = false;
  // How many of the issues a recovering scan keeps with their details (the text of the bad line
  // or group); the rest keep what and where only. A caller that tells no more than the first
  // issue's text says so, and the scan then makes no text for the others.
  std::size_t issueDetails = OdDxfFileContents::kMaxIssues;
  // The solids' models of ACDSDATA ("ASM_Data") are left in the file, each record's place kept
  // (a loader that can read the file again reads them back when each solid needs its model).
  bool dataStoragePlaces = false;
};

// The sections whose records a scan hands out one by one.
enum class OdDxfRecordSection { kTables, kBlocks, kEntities, kObjects };

// Takes each record of TABLES, BLOCKS, ENTITIES and OBJECTS in file order, a few records after
// its last group is read (they go in small batches), so that a large file never has all its
// groups in memory at once. What the call sees of the scan is as if the record had gone the
// moment it ended; the sink does not look at the scan's reader or source while the scan runs
// (it may run on another thread). The record's groups are reused once the call returns. What
// the scan has read before (header variables, classes, the version and code page the header
// named, the code page text is read in) is in `soFar`; the record lists there stay empty. An
// error the sink throws ends the scan.
class OdDxfRecordSink {
 public:
  virtual ~OdDxfRecordSink() = default;
  virtual void record(OdDxfRecordSection section, const OdDxfRecord& record,
                      const OdDxfFileContents& soFar) = 0;
};

// Scans from the reader's position to group 0 "EOF". With a sink, the records go to the sink
// and the contents keep everything else.
OdDxfFileContents odDxfScan(OdDxfGroupReader& reader, const OdDxfScanOptions& options = {},
                            OdDxfRecordSink* sink = nullptr);
OdDxfFileContents odDxfScanMemory(const void* data, std::size_t size,
                                  const OdDxfScanOptions& options = {});
OdDxfFileContents odDxfScanStream(OdStreamBuf* stream, const OdDxfScanOptions& options = {});

// Sets the reader's version and code page from a header variable as the scan meets it; the
// streaming filer uses the same rule.
void odDxfApplyHeaderVariable(OdDxfGroupReader& reader, const OdString& name,
                              const OdDxfGroup& group);
