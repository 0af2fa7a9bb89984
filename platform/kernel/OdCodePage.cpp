// Code pages: names, Windows numbers and conversions.
//
// Each page is turned into lookup tables once, on first use, by asking the C library's iconv for
// every byte (and, for double-byte pages, every lead/trail pair). After that a conversion is a
// table walk: no iconv state shared between threads, no dependence on the C locale, and a result
// that is the same for every call. Should iconv lack a page, the page is read as ANSI 1252,
// whose table is built in so that the kernel's default page always works.
#include "platform/kernel/OdCodePage.h"
#include <iconv.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/kernel/OdAscii.h"

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;
constexpr char16_t kNoChar = 0xFFFF;  // table entry: the byte or pair means nothing

// The names are held in the row, not pointed at: a table of addresses is relocated at every start.
struct PageInfo {
  char name[10];       // the table name, lower case
  char iconvName[15];  // empty: no 8-bit table (undefined, UTF-16, UTF-8)
  unsigned windows;    // Windows code page number, 3 when there is none
  bool multiByte;

  const char* iconvNameOrNull() const { return iconvName[0] ? iconvName : nullptr; }
};

// Indexed by OdCodePageId.
constexpr std::array<PageInfo, CP_CNT> kPages = {{
    {"undefined", "", 3, false},
    {"ascii", "ANSI_X3.4-1968", 20127, false},
    {"iso8859-1", "ISO-8859-1", 28591, false},
    {"iso8859-2", "ISO-8859-2", 28592, false},
    {"iso8859-3", "ISO-8859-3", 28593, false},
    {"iso8859-4", "ISO-8859-4", 28594, false},
    {"iso8859-5", "ISO-8859-5", 28595, false},
    {"iso8859-6", "ISO-8859-6", 28596, false},
    {"iso8859-7", "ISO-8859-7", 28597, false},
    {"iso8859-8", "ISO-8859-8", 28598, false},
    {"iso8859-9", "ISO-8859-9", 28599, false},
    {"dos437", "CP437", 437, false},
    {"dos850", "CP850", 850, false},
    {"dos852", "CP852", 852, false},
    {"dos855", "CP855", 855, false},
    {"dos857", "CP857", 857, false},
    {"dos860", "CP860", 860, false},
    {"dos861", "CP861", 861, false},
    {"dos863", "CP863", 863, false},
    {"dos864", "CP864", 864, false},
    {"dos865", "CP865", 865, false},
    {"dos869", "CP869", 869, false},
    {"dos932", "CP932", 932, true},
    {"mac-roman", "MACINTOSH", 10000, false},
    {"big5", "BIG5", 950, true},
    {"ksc5601", "CP949", 949, true},
    {"johab", "JOHAB", 1361, true},
    {"dos866", "CP866", 866, false},
    {"ansi_1250", "CP1250", 1250, false},
    {"ansi_1251", "CP1251", 1251, false},
    {"ansi_1252", "CP1252", 1252, false},
    {"gb2312", "CP936", 936, true},
    {"ansi_1253", "CP1253", 1253, false},
    {"ansi_1254", "CP1254", 1254, false},
    {"ansi_1255", "CP1255", 1255, false},
    {"ansi_1256", "CP1256", 1256, false},
    {"ansi_1257", "CP1257", 1257, false},
    {"ansi_874", "CP874", 874, false},
    {"ansi_932", "CP932", 932, true},
    {"ansi_936", "CP936", 936, true},
    {"ansi_949", "CP949", 949, true},
    {"ansi_950", "CP950", 950, true},
    {"ansi_1361", "JOHAB", 1361, true},
    {"ansi_1200", "", 1200, false},
    {"ansi_1258", "CP1258", 1258, false},
    {"utf8", "", 65001, false},
}};

// The upper half of ANSI 1252 as iconv gives it (the five codes it leaves undefined are none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, kNoChar, 0x201A,  0x0192, 0x201E,  0x2026,  0x2020, 0x2021,  0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152,  kNoChar, 0x017D, kNoChar, kNoChar, 0x2018, 0x2019,  0x201C, 0x201D, 0x2022,
    0x2013, 0x2014,  0x02DC,  0x2122, 0x0161,  0x203A,  0x0153, kNoChar, 0x017E, 0x0178};

struct PageTables {
  std::array<char16_t, 256> single{};  // byte -> unit (kNoChar: undefined or a lead byte)
  std::array<bool, 256> lead{};        // lead bytes of a double-byte page
  std::vector<char16_t> pairs;         // (lead << 8 | trail) -> unit; empty for 8-bit pages
  std::vector<OdUInt16> encode;        // unit -> byte or (lead << 8 | trail); 0 = none but U+0000
};

bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// One iconv call over a complete input; answers the UTF-16 units produced, or none on failure.
bool iconvOne(iconv_t cd, const unsigned char* in, std::size_t inLen, char16_t& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char inBuf[4];
  std::memcpy(inBuf, in, inLen);
  char* inPtr = inBuf;
  std::size_t inLeft = inLen;
  char outBuf[16];
  char* outPtr = outBuf;
  std::size_t outLeft = sizeof(outBuf);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return false;
  if (inLeft != 0 || outPtr - outBuf != 2) return false;  // exactly one BMP unit
  std::memcpy(&out, outBuf, 2);
  return !isSurrogate(out) && out != 0xFFFD;
}

// Whether iconv takes the byte as the start of a longer sequence.
bool iconvIsLead(iconv_t cd, unsigned char b) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char inBuf[1] = {static_cast<char>(b)};
  char* inPtr = inBuf;
  std::size_t inLeft = 1;
  char outBuf[16];
  char* outPtr = outBuf;
  std::size_t outLeft = sizeof(outBuf);
  return iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) &&
         errno == EINVAL;
}

void fillEncode(PageTables& t) {
  t.encode.assign(0x10000, 0);
  // Later entries do not override earlier ones: the lowest code of a character wins.
  std::vector<bool> seen(0x10000, false);
  seen[0] = true;
  for (unsigned b = 1; b < 256; ++b) {
    const char16_t u = t.single[b];
    if (u != kNoChar && !seen[u]) {
      seen[u] = true;
      t.encode[u] = static_cast<OdUInt16>(b);
    }
  }
  for (std::size_t code = 0; code < t.pairs.size(); ++code) {
    const char16_t u = t.pairs[code];
    if (u != kNoChar && !seen[u]) {
      seen[u] = true;
      t.encode[u] = static_cast<OdUInt16>(code);
    }
  }
}

void fillBuiltIn1252(PageTables& t) {
  for (unsigned b = 0; b < 256; ++b) t.single[b] = static_cast<char16_t>(b);
  for (unsigned b = 0x80; b < 0xA0; ++b) t.single[b] = kCp1252High[b - 0x80];
  t.lead.fill(false);
  t.pairs.clear();
  fillEncode(t);
}

bool buildFromIconv(PageTables& t, const PageInfo& info) {
  iconv_t cd = iconv_open("UTF-16LE", info.iconvNameOrNull());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  t.single.fill(kNoChar);
  t.single[0] = 0;
  t.lead.fill(false);
  for (unsigned b = 1; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    char16_t u = 0;
    if (iconvOne(cd, &byte, 1, u)) {
      t.single[b] = u;
    } else if (info.multiByte && b >= 0x80 && iconvIsLead(cd, byte)) {
      t.lead[b] = true;
    }
  }
  if (info.multiByte) {
    t.pairs.assign(0x10000, kNoChar);
    for (unsigned lead = 0x80; lead < 256; ++lead) {
      if (!t.lead[lead]) continue;
      for (unsigned trail = 0x21; trail < 256; ++trail) {
        const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                       static_cast<unsigned char>(trail)};
        char16_t u = 0;
        if (iconvOne(cd, pair, 2, u)) t.pairs[lead << 8 | trail] = u;
      }
    }
  }
  iconv_close(cd);
  fillEncode(t);
  return true;
}

const PageTables& tablesFor(int page) {
  static std::array<std::once_flag, CP_CNT> once;
  static std::array<std::unique_ptr<PageTables>, CP_CNT> tables;
  const PageInfo& info = kPages[page];
  std::call_once(once[page], [&] {
    auto t = std::make_unique<PageTables>();
    // ANSI 1252, the system page of every drawing without one of its own, is the table this
    // file holds: asking iconv for it loads two conversion modules and makes 255 calls, a
    // fifth of a millisecond of every conversion with text.
    if (page == CP_ANSI_1252 || !buildFromIconv(*t, info)) fillBuiltIn1252(*t);
    tables[page] = std::move(t);
  });
  return *tables[page];
}

// The page whose tables serve `codePage`: unknown ids and ids without tables (other than the
// UTF forms, handled by the callers) read as the system page.
int tablePage(int codePage) {
  if (codePage <= CP_UNDEFINED || codePage >= CP_CNT || !kPages[codePage].iconvNameOrNull())
    return kOdSystemCodePage;
  return codePage;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

OdCodePageId odSystemCodePage() { return kOdSystemCodePage; }

const char* odCodePageName(int codePage) {
  if (codePage < 0 || codePage >= CP_CNT) return kPages[CP_UNDEFINED].name;
  return kPages[codePage].name;
}

OdCodePageId odCodePageFromName(std::string_view name) {
  // From the last entry down, so that of two names the later page wins.
  for (int page = CP_CNT - 1; page > CP_UNDEFINED; --page) {
    const std::string_view candidate = kPages[page].name;
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = OdAscii::lower(name[i]) == candidate[i];
    if (same) return static_cast<OdCodePageId>(page);
  }
  return CP_UNDEFINED;
}

unsigned odCodePageToWindows(int codePage) {
  if (codePage <= CP_UNDEFINED || codePage >= CP_CNT) return 3;
  return kPages[codePage].windows;
}

OdCodePageId odWindowsToCodePage(unsigned windowsCodePage) {
  switch (windowsCodePage) {
    case 874:
      return CP_ANSI_874;
    case 932:
      return CP_ANSI_932;
    case 936:
      return CP_ANSI_936;
    case 949:
      return CP_ANSI_949;
    case 950:
      return CP_ANSI_950;
    case 1200:
      return CP_ANSI_1200;
    case 1250:
      return CP_ANSI_1250;
    case 1251:
      return CP_ANSI_1251;
    case 1252:
      return CP_ANSI_1252;
    case 1253:
      return CP_ANSI_1253;
    case 1254:
      return CP_ANSI_1254;
    case 1255:
      return CP_ANSI_1255;
    case 1256:
      return CP_ANSI_1256;
    case 1257:
      return CP_ANSI_1257;
    default:
      return CP_UNDEFINED;
  }
}

OdCodePageId odCharsetToCodePage(unsigned charset) {
  switch (charset) {
    case 0:
      return CP_ANSI_1252;  // ANSI
    case 77:
      return CP_MACINTOSH;  // Mac
    case 128:
      return CP_ANSI_932;  // Shift-JIS
    case 129:
      return CP_ANSI_949;  // Hangul
    case 130:
      return CP_ANSI_1361;  // Johab
    case 134:
      return CP_ANSI_936;  // GB 2312
    case 136:
      return CP_ANSI_950;  // Big5
    case 161:
      return CP_ANSI_1253;  // Greek
    case 162:
      return CP_ANSI_1254;  // Turkish
    case 163:
      return CP_ANSI_1258;  // Vietnamese
    case 177:
      return CP_ANSI_1255;  // Hebrew
    case 178:
      return CP_ANSI_1256;  // Arabic
    case 186:
      return CP_ANSI_1257;  // Baltic
    case 204:
      return CP_ANSI_1251;  // Cyrillic
    case 222:
      return CP_ANSI_874;  // Thai
    case 238:
      return CP_ANSI_1250;  // Eastern Europe
    case 255:
      return CP_DOS437;  // OEM
    default:
      return CP_UNDEFINED;
  }
}

bool odCodePageIsMultiByte(int codePage) {
  return codePage > CP_UNDEFINED && codePage < CP_CNT && kPages[codePage].multiByte;
}

std::u16string odUtf8ToUtf16(std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  // Nearly every text is plain ASCII: its leading run is widened at once, a byte a unit,
  // without growing the string one character at a time.
  std::size_t i = 0;
  while (i < n && s[i] < 0x80) ++i;
  std::u16string out(i, u'\0');
  for (std::size_t k = 0; k < i; ++k) out[k] = static_cast<char16_t>(s[k]);
  if (i == n) return out;
  out.reserve(n);
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      c = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      c = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      c = b & 0x07;
      min = 0x10000;
    }
    std::size_t used = 1;
    bool ok = len != 0;
    for (; ok && used < len; ++used) {
      if (i + used >= n || (s[i + used] & 0xC0) != 0x80)
        ok = false;
      else
        c = (c << 6) | (s[i + used] & 0x3F);
      if (!ok) break;
    }
    if (ok && (c < min || c > 0x10FFFF || isSurrogate(c))) ok = false;
    if (!ok) {
      // One replacement for the lead byte and the continuation bytes that followed it.
      out += kReplacementChar;
      i += std::max<std::size_t>(used, 1);
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += len;
  }
  return out;
}

std::string odUtf16ToUtf8(std::u16string_view utf16) {
  // The leading run of ASCII units is narrowed at once (see odUtf8ToUtf16).
  std::size_t ascii = 0;
  while (ascii < utf16.size() && utf16[ascii] < 0x80) ++ascii;
  std::string out(ascii, '\0');
  for (std::size_t k = 0; k < ascii; ++k) out[k] = static_cast<char>(utf16[k]);
  if (ascii == utf16.size()) return out;
  out.reserve(utf16.size());
  for (std::size_t i = ascii; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (isSurrogate(c)) {
      c = kReplacementChar;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::u16string odCodePageToUtf16(std::string_view bytes, int codePage) {
  if (codePage == CP_UTF8) return odUtf8ToUtf16(bytes);
  std::u16string out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (codePage == CP_ANSI_1200) {
    for (std::size_t i = 0; i + 1 < n; i += 2) out += static_cast<char16_t>(s[i] | (s[i + 1] << 8));
    if (n % 2) out += kReplacementChar;
    return out;
  }
  const PageTables& t = tablesFor(tablePage(codePage));
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = s[i];
    if (t.lead[b]) {
      if (i + 1 < n) {
        const char16_t u = t.pairs[b << 8 | s[i + 1]];
        if (u != kNoChar) {
          out += u;
          ++i;
          continue;
        }
      }
      out += kReplacementChar;
      continue;
    }
    const char16_t u = t.single[b];
    out += u == kNoChar ? kReplacementChar : u;
  }
  return out;
}

std::string odUtf16ToCodePage(std::u16string_view text, int codePage, char replacement,
                              bool* allRepresentable) {
  bool all = true;
  std::string out;
  if (codePage == CP_UTF8) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        ++i;
      } else if (isSurrogate(c)) {
        all = false;
      }
    }
    out = odUtf16ToUtf8(text);
  } else if (codePage == CP_ANSI_1200) {
    out.reserve(text.size() * 2);
    for (const char16_t c : text) {
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
  } else {
    out.reserve(text.size());
    const PageTables& t = tablesFor(tablePage(codePage));
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (isSurrogate(c)) {
        // A pair is one character: one replacement for both halves.
        if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
          ++i;
        out += replacement;
        all = false;
        continue;
      }
      const OdUInt16 code = t.encode[c];
      if (code == 0 && c != 0) {
        out += replacement;
        all = false;
      } else if (code > 0xFF) {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
      } else {
        out += static_cast<char>(code);
      }
    }
  }
  if (allRepresentable) *allRepresentable = all;
  return out;
}

bool odIsRepresentable(std::u16string_view text, int codePage) {
  bool all = true;
  odUtf16ToCodePage(text, codePage, '?', &all);
  return all;
}

bool odWideCharToCodePage(OdChar ch, int codePage, OdUInt16& code) {
  if (isSurrogate(ch)) return false;
  if (codePage == CP_ANSI_1200) {
    code = ch;
    return true;
  }
  if (codePage == CP_UTF8) {
    if (ch >= 0x80) return false;  // more than two bytes may be needed
    code = ch;
    return true;
  }
  const PageTables& t = tablesFor(tablePage(codePage));
  const OdUInt16 c = t.encode[ch];
  if (c == 0 && ch != 0) return false;
  code = c;
  return true;
}

int odMultiByteEscapePage(char16_t digit) {
  switch (digit) {
    case u'1':
      return CP_ANSI_932;
    case u'2':
      return CP_ANSI_950;
    case u'3':
      return CP_ANSI_949;
    case u'4':
      return CP_ANSI_1361;
    case u'5':
      return CP_ANSI_936;
    default:
      return 0;
  }
}

bool odCodePageToWideChar(OdUInt16 code, int codePage, OdChar& ch) {
  if (codePage == CP_ANSI_1200) {
    ch = code;
    return !isSurrogate(code);
  }
  if (codePage == CP_UTF8) {
    if (code >= 0x80) return false;
    ch = code;
    return true;
  }
  const PageTables& t = tablesFor(tablePage(codePage));
  char16_t u = kNoChar;
  if (code <= 0xFF) {
    if (!t.lead[code]) u = t.single[code];
  } else if (!t.pairs.empty() && t.lead[code >> 8]) {
    u = t.pairs[code];
  }
  if (u == kNoChar) return false;
  ch = u;
  return true;
}
