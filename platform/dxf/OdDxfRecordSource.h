// A DXF file's records read again once the load is over. A record's largest values (a solid's
// model, some 5 KB of text for a box) need not be held from the read to the moment they are
// used, when the file they came from is still open: the record is read back from its place.
//
// Only a text file read from a file stream without a byte order mark has one (the records of a
// binary file, and of data in memory, are not read again). The stream stays open as long as a
// source refers to it; reads are pread(2)s at the record's place and never move the stream, so
// a source may be read from any thread, even while the stream is being scanned.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>
#include "platform/dxf/OdDxfGroup.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDxfRecordSource {
 public:
  // Whether the stream's records can be read again: a file read stream.
  static bool canReadAgain(OdStreamBuf* stream);
  // The source of the records a scan of `stream` from `base` on finds, their text decoded as
  // the file's version and code page say; null when the stream is not a file read stream.
  static std::shared_ptr<const OdDxfRecordSource> forStream(OdStreamBuf* stream, OdUInt64 base,
                                                            int version, int codePage);

  // The groups of the record whose bytes lie at `offset` (from the scan's start) for `length`
  // bytes, group 0 first: false when the file no longer holds them whole (cut short since, a
  // failed read) or they are no record (the file changed in place).
  bool readGroups(OdUInt64 offset, OdUInt64 length, std::vector<OdDxfGroup>& groups) const;

 private:
  OdDxfRecordSource(OdSmartPtr<OdFileStreamBuf> file, OdUInt64 base, int version, int codePage)
      : m_file(std::move(file)), m_base(base), m_version(version), m_codePage(codePage) {}

  OdSmartPtr<OdFileStreamBuf> m_file;
  OdUInt64 m_base;
  int m_version;
  int m_codePage;
};

// Where a record lies: its source and its bytes. Empty (no source, or a length of 0: a record
// the scan did not see ended) when it cannot be read again.
struct OdDxfRecordPlace {
  std::shared_ptr<const OdDxfRecordSource> source;
  OdUInt64 offset = 0;
  OdUInt64 length = 0;

  explicit operator bool() const { return source && length > 0; }
  bool readGroups(std::vector<OdDxfGroup>& groups) const {
    return *this && source->readGroups(offset, length, groups);
  }
};

// The bytes of the "ASM_Data" piece of the data storage record (ACDSRECORD) at `place`, when
// the record is that of `handle` (its group 320); empty otherwise, or when it cannot be read.
std::vector<OdUInt8> odDxfDataStorageBytesAt(const OdDxfRecordPlace& place, OdUInt64 handle);
