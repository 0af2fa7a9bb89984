// Reads DXF groups one at a time from ASCII or binary DXF data.
//
// ASCII: a group is a code line and a value line (LF or CRLF, blanks around the code allowed).
// Binary: the sentinel line kBinarySentinel, then codes of one byte (before R13; 255 announces a
// two-byte code) or two bytes, each followed by its value in the binary form of its code's type.
// The value type comes from the code alone (OdDxfGroup.h). Text is decoded with the file's code
// page, or as UTF-8 from AC1021 on; the section scanner tells the reader both as soon as the
// header names them.
//
// Malformed data raises OdDxfReadError; a read never consumes more memory than one line (capped)
// plus one read-ahead block, and every step consumes input, so no input makes it loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include "platform/dxf/OdDxfByteSource.h"
#include "platform/dxf/OdDxfGroup.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdResult.h"

class OdDxfGroupReader {
 public:
  // The 22 bytes that start every binary DXF file.
  static constexpr char kBinarySentinel[] =
      "AutoCAD Binary DXF\r\n\x1a";  // plus its terminating zero
  static constexpr std::size_t kBinarySentinelSize = 22;
  // Real files keep lines short (values up to a few hundred bytes); the cap only stops hostile
  // data from making one line take all memory.
  static constexpr std::size_t kDefaultLineCap = 1024 * 1024;

  OdDxfGroupReader(const void* data, std::size_t size);
  // Reads the stream from its current position.
  explicit OdDxfGroupReader(OdStreamBuf* stream);
  OdDxfGroupReader(const OdDxfGroupReader&) = delete;
  OdDxfGroupReader& operator=(const OdDxfGroupReader&) = delete;

  bool isBinary() const { return m_binary; }
  bool hasTwoByteCodes() const { return m_twoByteCodes; }

  // The format version decides the text encoding (UTF-8 from AC1021 on, or after a UTF-8 byte
  // order mark); -1 while unknown.
  void setVersion(int version) { m_version = version; }
  int version() const { return m_version; }
  // The code page of 8-bit text (before AC1021); the system code page until the header names one.
  void setCodePage(int codePage) { m_codePage = codePage; }
  int codePage() const { return m_codePage; }
  void setLineCap(std::size_t cap) { m_lineCap = cap; }
  // A 16-bit group code whose value may be any 32-bit integer in text files until set back to
  // -1: a TABLE record's group 70 counts its records, and writers put counts past 65,535 there.
  void setWideCountCode(int code) { m_wideCountCode = code; }

  // Reads the next group: false at the end of the data (trailing blank lines and a DOS end-of-file
  // mark included). Throws OdDxfReadError for anything malformed.
  bool next(OdDxfGroup& group);
  // Where the last group read started: 1-based line (ASCII) or byte offset (binary).
  OdUInt64 groupStart() const { return m_groupStart; }
  // The line or byte offset the next read starts at.
  OdUInt64 position() const { return m_binary ? m_source.position() : m_line + 1; }

  // Raises an OdDxfReadError at the last group's start.
  [[noreturn]] void fail(OdResult code, const OdString& detail) const;

 private:
  void detectFormat();
  bool nextAscii(OdDxfGroup& group);
  bool nextBinary(OdDxfGroup& group);
  // The next line without its CR, valid until the next read.
  bool readLine(std::string_view& out);
  bool textIsUtf8() const;
  OdString decode(std::string_view bytes) const;
  void parseAsciiValue(OdDxfValueType type, int code, std::string_view text,
                       OdDxfGroup::Value& value) const;
  [[noreturn]] void failValue(int code, OdDxfValueType type, std::string_view text) const;

  OdDxfByteSource m_source;
  bool m_binary = false;
  bool m_twoByteCodes = true;
  bool m_utf8Marked = false;  // the data starts with a UTF-8 byte order mark
  int m_version = -1;
  int m_codePage = kOdSystemCodePage;
  std::size_t m_lineCap = kDefaultLineCap;
  int m_wideCountCode = -1;
  OdUInt64 m_line = 0;  // lines consumed (ASCII)
  OdUInt64 m_groupStart = 0;

  // Short texts repeat all through a file (layer names, record names, subclass markers): they
  // share one string. The cache is bounded, and emptied when the decoding rules change.
  struct TextHash {
    using is_transparent = void;
    // FNV-1a: the texts are at most kSharedTextLength bytes, and a byte loop beats the general
    // string hash on them (every text group of the file is looked up).
    std::size_t operator()(std::string_view s) const noexcept {
      std::uint64_t h = 0xCBF29CE484222325ULL;
      for (const char c : s) h = (h ^ std::uint8_t(c)) * 0x100000001B3ULL;
      return std::size_t(h);
    }
  };
  static constexpr std::size_t kSharedTextLength = 48;
  static constexpr std::size_t kSharedTextCount = 4096;
  mutable std::unordered_map<std::string, OdString, TextHash, std::equal_to<>> m_sharedTexts;
  mutable bool m_sharedUtf8 = false;
  mutable int m_sharedCodePage = -1;
};
