// W3dReader: reads one W3D stream (the 3D streaming graphics of a DWF model section) opcode by
// opcode and hands what it parsed to a sink. Each opcode is one byte followed by its payload:
// little-endian 32-bit integers and single-precision floats, strings as a length and 8-bit
// characters. The stream is a stranger's: every count is checked against the bytes left before
// anything is reserved, values must be finite, point indices of shells must name points, and
// segments nest at most kMaxSegmentDepth deep; the first fault stops the reading with a
// W3dFormatError naming it and its offset (what the sink received until then stays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include "dwfimport/DwfImportProgress.h"
#include "dwfimport/W3dSink.h"

namespace TD_DWF_IMPORT {

class W3dFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class W3dReader {
 public:
  static constexpr int kMaxSegmentDepth = 256;

  W3dReader(std::span<const std::uint8_t> stream, W3dSink& sink);

  // Reads to the termination opcode (0x04) or the end of the stream.
  void read();
  // The meter moves with the bytes read (about every half per cent of the stream).
  void setProgress(const DwfProgressShare& share) { m_progress = share; }

 private:
  [[noreturn]] void fail(const std::string& what) const;
  void need(std::size_t count) const;
  std::size_t remaining() const { return m_bytes.size() - m_pos; }
  std::uint8_t byte();
  std::uint32_t u32();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  double real();
  OdGePoint3d point();
  std::string shortString();  // a one-byte length and the characters
  // A 32-bit count of items of `itemSize` bytes each that must fit in the rest of the stream.
  std::size_t count(std::size_t itemSize);
  void skip(std::size_t size);

  // One opcode; false at the termination opcode.
  bool readOpcode();
  void textFont();
  void textOpcode(bool withEncoding);
  void shell();
  void nurbsCurve();
  void cameraOpcode(char opcode);

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
  DwfProgressShare m_progress;
  std::size_t m_opcodeStart = 0;
  int m_depth = 0;
  W3dSink& m_sink;
};

}  // namespace TD_DWF_IMPORT
