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
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/dxf/OdDxfByteSource.h"
#include "platform/dxf/OdDxfGroup.h"
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfVersion.h"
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
  // Adds the bytes it read to odDxfBytesTokenized.
  ~OdDxfGroupReader();
  OdDxfGroupReader(const OdDxfGroupReader&) = delete;
  OdDxfGroupReader& operator=(const OdDxfGroupReader&) = delete;

  // Reads a memory block from its start as groups of the same file: a piece of the data read
  // before (a record found again), in the format, version and text coding found for it.
  void restartOn(const void* data, std::size_t size) {
    noteBytesRead();
    m_source.restartOn(data, size);
    m_line = 0;
    m_groupStart = m_groupStartByte = 0;
  }

  bool isBinary() const { return m_binary; }
  // Whether the data started with a UTF-8 byte order mark (its text is UTF-8 whatever the version).
  bool utf8Marked() const { return m_utf8Marked; }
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
  // A handle group code whose values are names until set back to -1: a DIMSTYLE record's group 5
  // names its arrow block ("ARCHTICK", or empty for none), not the record.
  void setNameCode(int code) { m_nameCode = code; }
  // A recovering reader of a text file goes past each bad pair of lines (a code that names no
  // group, a value its group cannot hold) and may meet hundreds where the lines are out of step:
  // with pair errors held, such an error is kept instead of raised (the pair consumed, as when
  // raised), next answers true and a record's reading kBadPair. Other errors are raised still.
  void setHoldPairErrors(bool hold) { m_holdPairErrors = hold; }
  // Whether a held error carries its detail (the text of the bad line): a recovering scan that
  // tells only its first problems' texts stops asking for them, and its held errors then say
  // only what and where. Raised errors keep their details always.
  void setHeldErrorDetails(bool details) { m_heldDetails = details; }
  // The error the last read held, if any; it is dropped before the next read.
  const OdDxfReadError* heldError() const { return m_held ? &*m_held : nullptr; }
  void dropHeldError() { m_held.reset(); }

  // Reads the next group: false at the end of the data (trailing blank lines and a DOS end-of-file
  // mark included). Throws OdDxfReadError for anything malformed.
  bool next(OdDxfGroup& group) { return m_binary ? nextBinary(group) : nextAscii(group); }
  // Reads groups onto the end of `groups` up to the first whose code is 0 or 999, which is read
  // into `stop`: a record's groups, without a call for each. False at the end of the data. A
  // group whose read fails is not added; the error is raised as by next.
  bool readRecordGroups(std::vector<OdDxfGroup>& groups, OdDxfGroup& stop);

  // How a reading of a record's groups ended.
  enum class RecordEnd {
    kStop,  // at a group 0 or 999, read into `stop`
    kEndOfData,
    kNotInPlace,  // the next group is not whole in the read-ahead window (nothing of it read)
    kRoomFull,    // the next group would make `groups` grow (nothing of it read)
    kBadPair,     // a bad pair of lines, its error held (see setHoldPairErrors)
  };
  // Where a reading of a record's groups must stop short: before a group that would make the
  // source read ahead (the data a caller has seen stays as it was), before a group that would
  // make the vector of groups grow.
  enum RecordLimit : unsigned { kNoLimit = 0, kStayInWindow = 1, kStayInRoom = 2 };
  // As readRecordGroups, the record's groups being groups[0, count): the elements from `count`
  // on are left over from an earlier record and are written over (their values' room and
  // shared texts serve again), new ones added past the end. `count` counts the groups read,
  // also when a read fails; the elements past it are no group of the record.
  RecordEnd readRecordGroups(std::vector<OdDxfGroup>& groups, std::size_t& count, OdDxfGroup& stop,
                             unsigned limits);
  // Where the last group read started: 1-based line (ASCII) or byte offset (binary).
  OdUInt64 groupStart() const { return m_groupStart; }
  // The byte offset, from where the reader started, at which the last group's code begins.
  OdUInt64 groupStartByte() const { return m_groupStartByte; }
  // The line or byte offset the next read starts at.
  OdUInt64 position() const { return m_binary ? m_source.position() : m_line + 1; }

  // Raises an OdDxfReadError at the last group's start.
  [[noreturn]] void fail(OdResult code, const OdString& detail) const;

 private:
  // Adds the bytes read since the start or the last restart to the count of the process.
  void noteBytesRead();
  void detectFormat();
  bool nextAscii(OdDxfGroup& group);
  // A whole group (code line and value line) found in the read-ahead window and consumed, its
  // lines counted: false, consuming nothing, when the group is not there whole, a line passes
  // the cap or the code line is not of the plain form. The value is left as bytes (without
  // its CR), valid until the next read.
  bool takeGroupInPlace(int& code, std::string_view& value);
  // The groups of a record as far as they are whole in the window and of the plain form:
  // kNotInPlace where the general rule must take over.
  RecordEnd takeRecordGroupsInPlace(std::vector<OdDxfGroup>& groups, std::size_t& count,
                                    OdDxfGroup& stop, unsigned limits);
  // The group that ends a record, taken in place (the share ready): its value read into `stop`.
  // False when its error is held.
  [[gnu::noinline]] bool takeStopGroup(OdDxfValueType type, int code, std::string_view text,
                                       OdDxfGroup& stop);
  [[noreturn]] void failNoSuchCode(int code) const;
  OdString noSuchCodeDetail(int code) const;
  // Raises the error of a bad pair of lines at the last group's start, or holds it when pair
  // errors are held in a text file: false then. The detail is made only when it is wanted.
  template <class MakeDetail>
  bool failPair(OdResult code, MakeDetail&& makeDetail) const;
  // The value of a group taken in place when it has the form writers give it (a plain decimal,
  // a short text, hexadecimal digits), handed to `store`; false, storing nothing, for the
  // general rule to read.
  // `kShareReady`: the share was made ready for the decoding rules before (prepareShare).
  template <bool kShareReady = false, class Store>
  bool readUsualValue(OdDxfValueType type, int code, std::string_view text, Store&& store) const;
  // A code that names no group: its value line is skipped and the error raised (or held).
  void failOnBadCode(int code, bool parsed, std::string_view codeLine);
  // The value line of a group whose code was read.
  bool readValue(OdDxfGroup& group, int code, OdDxfValueType type);
  bool nextBinary(OdDxfGroup& group);
  // The next line without its CR, valid until the next read.
  bool readLine(std::string_view& out) {
    const OdDxfByteSource::Result result = m_source.readLine(out, m_lineCap);
    if (result != OdDxfByteSource::Result::kOk) return lineNotRead(result);
    ++m_line;
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    return true;
  }
  // A read that was not kOk: false at the end of the data; a line past the cap (skipped) raises
  // 154.
  bool lineNotRead(OdDxfByteSource::Result result);
  bool textIsUtf8() const { return m_utf8Marked || odDxfVersionUsesUtf8(m_version); }
  OdString decode(std::string_view bytes) const;
  void decodeInto(std::string_view bytes, OdDxfGroup::Value& value) const;
  // The decoded text of at most kSharedTextLength bytes, from the share (see below); valid
  // until the next text is read.
  const OdString& sharedText(std::string_view bytes) const {
    prepareShare();
    return sharedTextOfReadyShare(bytes);
  }
  // The share made, and emptied when the decoding rules changed since its texts were decoded:
  // once for all the groups of a record read in place, where the rules stay as they are.
  void prepareShare() const;
  const OdString& sharedTextOfReadyShare(std::string_view bytes) const;
  // False when its error is held.
  bool parseAsciiValue(OdDxfValueType type, int code, std::string_view text,
                       OdDxfGroup::Value& value) const;
  [[noreturn]] void failValue(int code, OdDxfValueType type, std::string_view text) const;
  OdString valueErrorDetail(int code, OdDxfValueType type, std::string_view text) const;

  OdDxfByteSource m_source;
  bool m_holdPairErrors = false;
  bool m_heldDetails = true;
  mutable std::optional<OdDxfReadError> m_held;
  bool m_binary = false;
  bool m_twoByteCodes = true;
  bool m_utf8Marked = false;  // the data starts with a UTF-8 byte order mark
  int m_version = -1;
  int m_codePage = kOdSystemCodePage;
  std::size_t m_lineCap = kDefaultLineCap;
  int m_wideCountCode = -1;
  int m_nameCode = -1;
  OdUInt64 m_line = 0;  // lines consumed (ASCII)
  OdUInt64 m_groupStart = 0;
  OdUInt64 m_groupStartByte = 0;

  // Short texts repeat all through a file (layer names, record names, subclass markers): they
  // share one string. The cache is a fixed table of slots chosen by a hash of the bytes, a
  // new text taking the place of the one in its slot, and is emptied when the decoding rules
  // change.
  static constexpr std::size_t kSharedTextLength = 48;
  struct SharedText {
    std::uint64_t hash = 0;  // of the bytes: a slot's text is compared only when it matches
    std::uint32_t size = 0;
    bool used = false;
    char bytes[kSharedTextLength];
    OdString text;
  };
  // The text a new bytes' slot takes (the slot is taken over).
  const OdString& takeSharedSlot(SharedText& slot, std::string_view bytes,
                                 std::uint64_t hash) const;
  // At most this many slots (a power of two), fewer for short data: a small file has few texts
  // to share, and the table is made and let go with each reader.
  static constexpr std::size_t kSharedTextSlots = 2048;
  static constexpr std::size_t kFewestSharedTextSlots = 64;
  mutable std::vector<SharedText> m_sharedTexts;  // made on the first text
  mutable int m_sharedSlotBits = 0;               // log2 of the slots made
  mutable bool m_sharedUtf8 = false;
  mutable int m_sharedCodePage = -1;
};

// The bytes every group reader of the process has read so far, each read counted (data read
// twice counts twice): a benchmark compares it with the size of the files read. A reader adds
// its bytes when it ends or restarts.
OdUInt64 odDxfBytesTokenized();
