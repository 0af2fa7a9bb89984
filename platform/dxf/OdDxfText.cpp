#include "platform/dxf/OdDxfText.h"
#include "platform/kernel/OdCodePage.h"

namespace {

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Four hex digits at text[pos..pos+3]; -1 when they are not all there.
int hex4(const std::u16string& text, std::size_t pos) {
  if (pos + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int d = hexDigit(text[pos + i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

void appendEscape(std::string& out, char16_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
}

// Whether no byte has its high bit set, in one pass the compiler widens: the text of a file
// is read through here, and a test and a branch a byte were most of a plain line's decoding.
bool allAscii(std::string_view bytes) {
  unsigned char bits = 0;
  for (const char b : bytes) bits |= static_cast<unsigned char>(b);
  return bits < 0x80;
}

// Only a backslash two before a '+' after 'U' or 'M' can start an escape: the format codes of
// multiline text ("\P", "\f...;") are backslashes that stay as they are.
bool holdsEscape(std::string_view bytes) {
  for (std::size_t at = bytes.find('\\'); at != std::string_view::npos;
       at = bytes.find('\\', at + 1)) {
    if (at + 2 < bytes.size() && bytes[at + 2] == '+' &&
        (bytes[at + 1] == 'U' || bytes[at + 1] == 'M'))
      return true;
  }
  return false;
}

}  // namespace

std::u16string odDxfReplaceEscapes(std::u16string text) {
  std::size_t pos = text.find(u'\\');
  if (pos == std::u16string::npos) return text;
  std::u16string out;
  out.reserve(text.size());
  out.append(text, 0, pos);
  while (pos < text.size()) {
    const char16_t c = text[pos];
    if (c != u'\\') {
      // The stretch up to the next backslash holds no escape: it goes over in one step.
      std::size_t next = text.find(u'\\', pos);
      if (next == std::u16string::npos) next = text.size();
      out.append(text, pos, next - pos);
      pos = next;
      continue;
    }
    if (pos + 2 < text.size() && text[pos + 2] == u'+') {
      if (text[pos + 1] == u'U') {
        const int unit = hex4(text, pos + 3);
        if (unit >= 0) {
          out += char16_t(unit);
          pos += 7;
          continue;
        }
      } else if (text[pos + 1] == u'M' && pos + 3 < text.size()) {
        const int page = odMultiByteEscapePage(text[pos + 3]);
        const int code = hex4(text, pos + 4);
        OdChar ch = 0;
        if (page && code >= 0 && odCodePageToWideChar(OdUInt16(code), page, ch)) {
          out += ch;
          pos += 8;
          continue;
        }
      }
    }
    out += c;
    ++pos;
  }
  return out;
}

OdString odDxfDecodeText(std::string_view bytes, bool utf8, int codePage) {
  const bool ascii = allAscii(bytes);
  const bool escapes = ascii && holdsEscape(bytes);
  // Nearly every text of a file is ASCII without an escape: its units are its bytes, written
  // straight into the string's own storage (a text made first and then copied in took two
  // allocations where one does).
  if (ascii && !escapes) {
    OdString out;
    if (bytes.empty()) return out;
    OdChar* units = out.getBuffer(int(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) units[i] = OdChar(bytes[i]);
    return out;
  }
  std::u16string text;
  if (ascii) {
    text.assign(bytes.begin(), bytes.end());
  } else {
    text = utf8 ? odUtf8ToUtf16(bytes) : odCodePageToUtf16(bytes, codePage);
  }
  return OdString(odDxfReplaceEscapes(std::move(text)));
}

std::string odDxfEncodeText(const OdString& text, bool utf8, int codePage) {
  std::string out;
  const std::u16string_view units = text.view();
  out.reserve(units.size());
  std::size_t runStart = 0;
  // Runs of units the encoding holds are converted in one go; the others are escaped one by one.
  auto flush = [&](std::size_t end) {
    if (end <= runStart) return;
    const std::u16string_view run = units.substr(runStart, end - runStart);
    out += utf8 ? odUtf16ToUtf8(run) : odUtf16ToCodePage(run, codePage);
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    bool escape = c == u'\n' || c == u'\r' || c == 0;
    // A backslash that would read back as the start of an escape is itself escaped.
    if (c == u'\\' && i + 2 < units.size() && (units[i + 1] == u'U' || units[i + 1] == u'M') &&
        units[i + 2] == u'+') {
      escape = true;
    }
    if (!escape && c >= 0x80) {
      if (utf8) {
        // An unpaired surrogate has no UTF-8 form.
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high) {
          if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
          }
          escape = true;
        } else if (low) {
          escape = true;
        }
      } else {
        OdUInt16 code = 0;
        escape = !odWideCharToCodePage(c, codePage, code);
      }
    }
    if (escape) {
      flush(i);
      appendEscape(out, c);
      runStart = i + 1;
    }
  }
  flush(units.size());
  return out;
}
