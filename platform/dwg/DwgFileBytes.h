// Where the DWG reader finds a file's bytes: in memory (bytes handed over, or the caller's), or
// in a file open for reading, read where they are needed with pread into memory the reader keeps.
//
// A file is never read through its memory mapping here: if another process cut the file short
// while it is read, touching a mapped page past the new end would end the whole process (SIGBUS),
// a folder batch with it. A read from the file that comes up short is an end-of-file error for
// this drawing instead, and bytes once read cannot change under the checks made on them.
#pragma once

#include <span>
#include <string>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdFileStreamBuf;

class DwgFileBytes {
 public:
  DwgFileBytes() = default;
  explicit DwgFileBytes(std::span<const OdUInt8> memory)
      : m_memory(memory), m_size(memory.size()) {}
  // The file of `stream` (open for reading, kept open while this is used), of `size` bytes when
  // the read began.
  DwgFileBytes(const OdFileStreamBuf& stream, OdUInt64 size) : m_stream(&stream), m_size(size) {}

  OdUInt64 size() const { return m_size; }
  bool inMemory() const { return m_stream == nullptr; }
  std::span<const OdUInt8> memory() const { return m_memory; }

  // The `count` bytes at `offset`: where they lie in memory, else read from the file into
  // `scratch` (grown to them when smaller: a scratch used again keeps its memory). Raises
  // eEndOfFile naming `what` when they pass the size, or when the file ends before them now.
  const OdUInt8* at(OdUInt64 offset, std::size_t count, std::vector<OdUInt8>& scratch,
                    const std::string& what) const;
  // As `at`, always into `out` (replacing what it held).
  void copy(OdUInt64 offset, std::size_t count, std::vector<OdUInt8>& out,
            const std::string& what) const;
  // As `at`, always into the `count` bytes at `out`.
  void copy(OdUInt64 offset, std::size_t count, OdUInt8* out, const std::string& what) const;

 private:
  void readFromFile(OdUInt64 offset, std::size_t count, OdUInt8* out,
                    const std::string& what) const;

  std::span<const OdUInt8> m_memory;
  const OdFileStreamBuf* m_stream = nullptr;
  OdUInt64 m_size = 0;
};
