#include "platform/dxf/OdDxfGroupReader.h"
#include <cmath>
#include <cstring>
#include <limits>
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdNumberText.h"

namespace {

constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A DOS end-of-file mark (^Z) ends old files after their last group.
bool isEmptyLine(std::string_view s) {
  const std::string_view t = trimmed(s);
  return t.empty() || t == "\x1a";
}

// A group code: optional sign and at most six digits; anything else is no code.
bool parseCode(std::string_view text, int& code) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  code = negative ? -value : value;
  return true;
}

// The integer ranges the codes allow; unsigned writers put 16- and 32-bit values above the
// signed maximum.
bool inRange(OdDxfValueType type, OdInt64 v) {
  switch (type) {
    case OdDxfValueType::kInt16:
      return v >= -32768 && v <= 65535;
    case OdDxfValueType::kInt32:
      return v >= std::numeric_limits<OdInt32>::min() && v <= 0xFFFFFFFFLL;
    default:
      return true;
  }
}

OdString quoted(std::string_view text) {
  // Messages show at most the start of a long value, in printable ASCII.
  std::string shown;
  for (const char c : text.substr(0, 40)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (text.size() > 40) shown += "...";
  return OdString("\"" + shown + "\"");
}

OdString codeText(int code) { return OdString(std::to_string(code)); }

bool parseHex(std::string_view text, std::vector<OdUInt8>& out) {
  if (text.size() % 2) return false;
  out.resize(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = text[i + k];
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else
        return false;
      v = v * 16 + d;
    }
    out[i / 2] = OdUInt8(v);
  }
  return true;
}

bool parseHandle(std::string_view text, OdDbHandle& handle) {
  text = trimmed(text);
  if (text.empty()) {  // R12 files may write an empty handle for "none"
    handle = OdDbHandle();
    return true;
  }
  if (text.size() > 16) return false;
  // Every record names its handle and owner: hexadecimal digits are read here directly (at most
  // 16 fit the value), anything else by the general rule.
  OdUInt64 v = 0;
  for (const char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = unsigned(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = unsigned(c - 'a' + 10);
    else {
      v = 0;
      if (!odParseUInt(text, v, 16)) return false;
      break;
    }
    v = (v << 4) | digit;
  }
  handle = OdDbHandle(v);
  return true;
}

template <class T>
T littleEndian(const OdUInt8* b) {
  std::make_unsigned_t<T> v = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
  return static_cast<T>(v);
}

}  // namespace

OdDxfGroupReader::OdDxfGroupReader(const void* data, std::size_t size) : m_source(data, size) {
  detectFormat();
}

OdDxfGroupReader::OdDxfGroupReader(OdStreamBuf* stream) : m_source(stream) { detectFormat(); }

void OdDxfGroupReader::detectFormat() {
  if (m_source.startsWith(kBinarySentinel, kBinarySentinelSize)) {
    char skip[kBinarySentinelSize];
    m_source.readBytes(skip, sizeof(skip));
    m_binary = true;
    // The first group is 0 "SECTION" or a 999 comment. With two-byte codes its second byte is
    // the code's high byte (0, or 3 for 999); with one-byte codes it is the first character of
    // the text, and a comment's code starts with the escape 255.
    OdUInt8 first[2] = {0, 0};
    if (m_source.peekBytes(first, 2)) {
      const int code = first[0] | (first[1] << 8);
      m_twoByteCodes = first[0] != 255 && (first[1] == 0 || code == 999);
    }
    return;
  }
  if (m_source.startsWith(kUtf8Bom, sizeof(kUtf8Bom))) {
    char skip[sizeof(kUtf8Bom)];
    m_source.readBytes(skip, sizeof(skip));
    m_utf8Marked = true;  // whatever version the header names, the text is UTF-8
  }
}

void OdDxfGroupReader::fail(OdResult code, const OdString& detail) const {
  throw OdDxfReadError(code, m_groupStart, m_binary, detail);
}

void OdDxfGroupReader::failValue(int code, OdDxfValueType type, std::string_view text) const {
  OdString detail = quoted(text);
  detail += OdString(" is not a ");
  detail += OdString(odDxfValueTypeName(type));
  detail += OdString(" (group code ");
  detail += codeText(code);
  detail += OdString(")");
  fail(eInvalidGroupCode, detail);
}

bool OdDxfGroupReader::textIsUtf8() const {
  return m_utf8Marked || odDxfVersionUsesUtf8(m_version);
}

OdString OdDxfGroupReader::decode(std::string_view bytes) const {
  const bool utf8 = textIsUtf8();
  if (bytes.size() > kSharedTextLength) return odDxfDecodeText(bytes, utf8, m_codePage);
  if (utf8 != m_sharedUtf8 || m_codePage != m_sharedCodePage) {
    for (SharedText& slot : m_sharedTexts) slot.used = false;
    m_sharedUtf8 = utf8;
    m_sharedCodePage = m_codePage;
  }
  if (m_sharedTexts.empty()) m_sharedTexts.resize(kSharedTextSlots);
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : bytes) hash = (hash ^ std::uint8_t(c)) * 0x100000001B3ULL;
  SharedText& slot = m_sharedTexts[std::size_t(hash) & (kSharedTextSlots - 1)];
  if (slot.used && slot.bytes == bytes) return slot.text;
  OdString text = odDxfDecodeText(bytes, utf8, m_codePage);
  slot.bytes.assign(bytes);
  slot.text = text;
  slot.used = true;
  return text;
}

bool OdDxfGroupReader::next(OdDxfGroup& group) {
  return m_binary ? nextBinary(group) : nextAscii(group);
}

bool OdDxfGroupReader::lineNotRead(OdDxfByteSource::Result result) {
  if (result == OdDxfByteSource::Result::kEnd) return false;
  ++m_line;  // skipped
  throw OdDxfReadError(eStringTooLong, m_line, false,
                       OdString("the line is longer than " + std::to_string(m_lineCap) + " bytes"));
}

bool OdDxfGroupReader::nextAscii(OdDxfGroup& group) {
  // The code line is done with before the value line is read: a read may move the window
  // the line was seen in.
  std::string_view codeLine;
  if (!readLine(codeLine)) return false;
  m_groupStart = m_line;
  int code = 0;
  // Writers put the code right-aligned in three columns ("  0", " 10", "330"): read those
  // digits at once, anything else through the general rule.
  bool parsed = false;
  if (const std::size_t n = codeLine.size(); n > 0 && n <= 4) {
    int value = 0;
    std::size_t i = 0;
    while (i < n && codeLine[i] == ' ') ++i;
    const std::size_t digitsFrom = i;
    for (; i < n && codeLine[i] >= '0' && codeLine[i] <= '9'; ++i)
      value = value * 10 + (codeLine[i] - '0');
    if (i == n && i > digitsFrom) {
      code = value;
      parsed = true;
    }
  }
  if (!parsed) {
    if (isEmptyLine(codeLine)) {
      // Blank lines after the last group end the data; anywhere else they are a bad code.
      const OdUInt64 blankLine = m_line;
      std::string_view rest;
      while (readLine(rest)) {
        if (!isEmptyLine(rest)) {
          throw OdDxfReadError(eInvalidGroupCode, blankLine, false,
                               OdString("an empty line where a group code must be"));
        }
      }
      return false;
    }
    parsed = parseCode(codeLine, code);
  }
  const OdDxfValueType type = parsed ? odDxfValueType(code) : OdDxfValueType::kInvalid;
  if (type == OdDxfValueType::kInvalid) {
    // The value line goes with the bad code, so that a recovering reader stays on pairs.
    const OdString detail =
        parsed ? OdString("group code ") + codeText(code) + OdString(" does not exist")
               : quoted(codeLine) + OdString(" is not a group code");
    std::string_view skipped;
    readLine(skipped);
    fail(eInvalidGroupCode, detail);
  }
  std::string_view valueLine;
  if (!readLine(valueLine)) {
    throw OdDxfReadError(
        eEndOfFile, m_groupStart, false,
        OdString("the data ends before the value of group code ") + codeText(code));
  }
  group.code = code;
  parseAsciiValue(type, code, valueLine, group.value);
  return true;
}

void OdDxfGroupReader::parseAsciiValue(OdDxfValueType type, int code, std::string_view text,
                                       OdDxfGroup::Value& value) const {
  switch (type) {
    case OdDxfValueType::kString:
      value = decode(text);
      return;
    case OdDxfValueType::kDouble: {
      double d = 0.0;
      if (!odParseDouble(trimmed(text), d) || !std::isfinite(d)) failValue(code, type, text);
      value = d;
      return;
    }
    case OdDxfValueType::kInt16:
    case OdDxfValueType::kInt32:
    case OdDxfValueType::kInt64:
    case OdDxfValueType::kBool: {
      const std::string_view t = trimmed(text);
      OdInt64 v = 0;
      if (!odParseInt(t, v)) {
        // Some writers put integral reals into integer groups ("1.0").
        double d = 0.0;
        if (!odParseDouble(t, d) || !std::isfinite(d) || d != std::floor(d) ||
            std::fabs(d) > 9.0e15) {
          failValue(code, type, text);
        }
        v = OdInt64(d);
      }
      if (code == m_wideCountCode && type == OdDxfValueType::kInt16) {
        if (!inRange(OdDxfValueType::kInt32, v)) failValue(code, type, text);
        value = OdInt64(static_cast<OdInt32>(v));
        return;
      }
      if (!inRange(type, v)) failValue(code, type, text);
      // Values above the signed maximum keep their bit pattern, as binary files store them.
      if (type == OdDxfValueType::kBool)
        value = v != 0;
      else if (type == OdDxfValueType::kInt16)
        value = OdInt64(static_cast<OdInt16>(v));
      else if (type == OdDxfValueType::kInt32)
        value = OdInt64(static_cast<OdInt32>(v));
      else
        value = v;
      return;
    }
    case OdDxfValueType::kHandle: {
      OdDbHandle h;
      if (!parseHandle(text, h)) failValue(code, type, text);
      value = h;
      return;
    }
    case OdDxfValueType::kBinary: {
      std::vector<OdUInt8> bytes;
      if (!parseHex(trimmed(text), bytes)) failValue(code, type, text);
      value = std::move(bytes);
      return;
    }
    case OdDxfValueType::kInvalid:
      break;
  }
  fail(eInvalidGroupCode, OdString("group code ") + codeText(code) + OdString(" does not exist"));
}

bool OdDxfGroupReader::nextBinary(OdDxfGroup& group) {
  if (m_source.atEnd()) return false;
  m_groupStart = m_source.position();
  auto need = [&](void* out, std::size_t n) {
    if (!m_source.readBytes(out, n)) fail(eEndOfFile, OdString("the data ends inside a group"));
  };
  OdUInt8 b[8];
  int code = 0;
  if (m_twoByteCodes) {
    need(b, 2);
    code = littleEndian<OdUInt16>(b);
  } else {
    need(b, 1);
    code = b[0];
    if (code == 255) {
      need(b, 2);
      code = littleEndian<OdUInt16>(b);
    }
  }
  const OdDxfValueType type = odDxfValueType(code);
  if (type == OdDxfValueType::kInvalid)
    fail(eInvalidGroupCode, OdString("group code ") + codeText(code) + OdString(" does not exist"));
  group.code = code;
  switch (type) {
    case OdDxfValueType::kString:
    case OdDxfValueType::kHandle: {
      std::string_view valueLine;
      switch (m_source.readZeroTerminated(valueLine, m_lineCap)) {
        case OdDxfByteSource::Result::kOk:
          break;
        case OdDxfByteSource::Result::kEnd:
          fail(eEndOfFile, OdString("the data ends inside a string"));
        case OdDxfByteSource::Result::kTooLong:
          fail(eStringTooLong,
               OdString("a string is longer than " + std::to_string(m_lineCap) + " bytes"));
      }
      if (type == OdDxfValueType::kString) {
        group.value = decode(valueLine);
      } else {
        OdDbHandle h;
        if (!parseHandle(valueLine, h)) failValue(code, type, valueLine);
        group.value = h;
      }
      return true;
    }
    case OdDxfValueType::kDouble: {
      need(b, 8);
      const OdUInt64 bits = littleEndian<OdUInt64>(b);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      if (!std::isfinite(d))
        fail(eInvalidGroupCode,
             OdString("a real that is not finite (group code ") + codeText(code) + OdString(")"));
      group.value = d;
      return true;
    }
    case OdDxfValueType::kInt16:
      need(b, 2);
      group.value = OdInt64(littleEndian<OdInt16>(b));
      return true;
    case OdDxfValueType::kInt32:
      need(b, 4);
      group.value = OdInt64(littleEndian<OdInt32>(b));
      return true;
    case OdDxfValueType::kInt64:
      need(b, 8);
      group.value = littleEndian<OdInt64>(b);
      return true;
    case OdDxfValueType::kBool:
      need(b, 1);
      group.value = b[0] != 0;
      return true;
    case OdDxfValueType::kBinary: {
      need(b, 1);
      std::vector<OdUInt8> bytes(b[0]);
      if (!bytes.empty()) need(bytes.data(), bytes.size());
      group.value = std::move(bytes);
      return true;
    }
    case OdDxfValueType::kInvalid:
      break;
  }
  return false;
}
