// printf-like formatting into UTF-16.
//
// The C library's printf family is not used: it would read the decimal separator from the
// current locale, it knows wchar_t (32 bits here) and not char16_t, and a format text handed to
// it is trusted completely. This formatter parses the format itself, writes numbers with
// std::to_chars, bounds widths and precisions, and ignores %n.
#include "platform/kernel/OdFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/kernel/OdCodePage.h"

namespace odformat {
namespace {

// Bounds on what an argument can ask for, so that a stray '*' value cannot exhaust memory.
constexpr int kMaxWidth = 1 << 16;
constexpr int kMaxFloatPrecision = 400;
constexpr int kMaxIntPrecision = 1 << 12;

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kIntMax, kSize, kPtrDiff, kLongDouble, kInt32, kInt64 };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
  Size size = Size::kDefault;
  bool wide = false;  // 'l' or 'w' on %s and %c
};

void appendAscii(std::u16string& out, std::string_view s) {
  for (const char c : s) out += static_cast<char16_t>(static_cast<unsigned char>(c));
}

// Writes sign/prefix, zero padding, digits and space padding per the flags.
void emitPadded(std::u16string& out, const Spec& spec, std::string_view prefix, std::string_view body,
                bool zeroPadAllowed) {
  const int len = static_cast<int>(prefix.size() + body.size());
  const int pad = std::max(0, spec.width - len);
  if (spec.left) {
    appendAscii(out, prefix);
    appendAscii(out, body);
    out.append(static_cast<std::size_t>(pad), u' ');
  } else if (spec.zero && zeroPadAllowed) {
    appendAscii(out, prefix);
    out.append(static_cast<std::size_t>(pad), u'0');
    appendAscii(out, body);
  } else {
    out.append(static_cast<std::size_t>(pad), u' ');
    appendAscii(out, prefix);
    appendAscii(out, body);
  }
}

void emitText(std::u16string& out, const Spec& spec, std::u16string_view text) {
  const int pad = std::max(0, spec.width - static_cast<int>(std::min<std::size_t>(text.size(), kMaxWidth)));
  if (!spec.left) out.append(static_cast<std::size_t>(pad), u' ');
  out.append(text);
  if (spec.left) out.append(static_cast<std::size_t>(pad), u' ');
}

std::int64_t readSigned(va_list& args, Size size) {
  switch (size) {
    case Size::kChar: return static_cast<signed char>(va_arg(args, int));
    case Size::kShort: return static_cast<short>(va_arg(args, int));
    case Size::kLong: return va_arg(args, long);
    case Size::kLongLong:
    case Size::kInt64: return va_arg(args, long long);
    case Size::kIntMax: return va_arg(args, std::intmax_t);
    case Size::kSize:
    case Size::kPtrDiff: return va_arg(args, std::ptrdiff_t);
    default: return va_arg(args, int);
  }
}

std::uint64_t readUnsigned(va_list& args, Size size) {
  switch (size) {
    case Size::kChar: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Size::kShort: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Size::kLong: return va_arg(args, unsigned long);
    case Size::kLongLong:
    case Size::kInt64: return va_arg(args, unsigned long long);
    case Size::kIntMax: return va_arg(args, std::uintmax_t);
    case Size::kSize:
    case Size::kPtrDiff: return va_arg(args, std::size_t);
    default: return va_arg(args, unsigned);
  }
}

void formatInteger(std::u16string& out, const Spec& spec, char conv, va_list& args) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (conv == 'd' || conv == 'i') {
    const std::int64_t v = readSigned(args, spec.size);
    negative = v < 0;
    magnitude = negative ? (0 - static_cast<std::uint64_t>(v)) : static_cast<std::uint64_t>(v);
  } else {
    magnitude = readUnsigned(args, spec.size);
  }
  const int base = (conv == 'x' || conv == 'X') ? 16 : conv == 'o' ? 8 : 10;
  char digits[72];
  int len = 0;
  if (!(magnitude == 0 && spec.precision == 0)) {
    auto res = std::to_chars(digits, digits + sizeof(digits), magnitude, base);
    len = static_cast<int>(res.ptr - digits);
  }
  if (conv == 'X') std::transform(digits, digits + len, digits, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 32) : c; });
  std::string body;
  const int precision = std::min(spec.precision, kMaxIntPrecision);
  if (precision > len) body.assign(static_cast<std::size_t>(precision - len), '0');
  body.append(digits, static_cast<std::size_t>(len));
  if (conv == 'o' && spec.alt && (body.empty() || body[0] != '0')) body.insert(body.begin(), '0');
  std::string prefix;
  if (negative) prefix = "-";
  else if ((conv == 'd' || conv == 'i') && spec.plus) prefix = "+";
  else if ((conv == 'd' || conv == 'i') && spec.space) prefix = " ";
  if (spec.alt && magnitude != 0 && conv == 'x') prefix += "0x";
  if (spec.alt && magnitude != 0 && conv == 'X') prefix += "0X";
  emitPadded(out, spec, prefix, body, spec.precision < 0);
}

void formatFloat(std::u16string& out, const Spec& spec, char conv, va_list& args) {
  const double v = spec.size == Size::kLongDouble ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
  const char lower = static_cast<char>(conv | 0x20);
  const bool upper = conv != lower;
  std::string prefix;
  if (std::signbit(v) && !std::isnan(v)) prefix = "-";
  else if (spec.plus) prefix = "+";
  else if (spec.space) prefix = " ";
  const double magnitude = std::fabs(v);
  std::string body;
  if (std::isnan(v) || std::isinf(v)) {
    body = std::isnan(v) ? "nan" : "inf";
  } else {
    int precision = spec.precision < 0 ? (lower == 'a' ? -1 : 6) : std::min(spec.precision, kMaxFloatPrecision);
    char buf[kMaxFloatPrecision + 400];
    std::to_chars_result res{};
    switch (lower) {
      case 'f': res = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::fixed, precision); break;
      case 'e': res = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::scientific, precision); break;
      case 'a':
        res = precision < 0 ? std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::hex)
                            : std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::hex, precision);
        prefix += "0x";
        break;
      default:
        res = std::to_chars(buf, buf + sizeof(buf), magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
        break;
    }
    if (res.ec != std::errc()) {
      body.push_back('?');  // empty here; GCC 12 at -O3 misreads a literal assignment
    } else {
      body.assign(buf, res.ptr);
      if (spec.alt && lower == 'f' && body.find('.') == std::string::npos) body += '.';
    }
  }
  if (upper) {
    for (char& c : prefix) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (char& c : body) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  emitPadded(out, spec, prefix, body, std::isfinite(v));
}

}  // namespace

std::u16string formatV(std::u16string_view fmt, va_list args, int narrowCodePage) {
  std::u16string out;
  out.reserve(fmt.size() + 16);
  va_list ap;
  va_copy(ap, args);
  const std::size_t n = fmt.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = fmt[i];
    if (c != u'%') {
      out += c;
      ++i;
      continue;
    }
    const std::size_t start = i++;
    if (i < n && fmt[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    Spec spec;
    for (; i < n; ++i) {
      const char16_t f = fmt[i];
      if (f == u'-') spec.left = true;
      else if (f == u'+') spec.plus = true;
      else if (f == u' ') spec.space = true;
      else if (f == u'#') spec.alt = true;
      else if (f == u'0') spec.zero = true;
      else break;
    }
    if (i < n && fmt[i] == u'*') {
      int w = va_arg(ap, int);
      if (w < 0) {
        spec.left = true;
        w = w == INT32_MIN ? kMaxWidth : -w;
      }
      spec.width = std::min(w, kMaxWidth);
      ++i;
    } else {
      while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
        spec.width = std::min(spec.width * 10 + (fmt[i] - u'0'), kMaxWidth);
        ++i;
      }
    }
    if (i < n && fmt[i] == u'.') {
      ++i;
      spec.precision = 0;
      if (i < n && fmt[i] == u'*') {
        const int p = va_arg(ap, int);
        spec.precision = p < 0 ? -1 : std::min(p, kMaxWidth);
        ++i;
      } else {
        while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
          spec.precision = std::min(spec.precision * 10 + (fmt[i] - u'0'), kMaxWidth);
          ++i;
        }
      }
    }
    // Size modifiers, the C ones and the Windows I32/I64/I.
    if (i < n) {
      const std::u16string_view rest = fmt.substr(i);
      if (rest.starts_with(u"hh")) { spec.size = Size::kChar; i += 2; }
      else if (rest.starts_with(u"ll")) { spec.size = Size::kLongLong; i += 2; }
      else if (rest.starts_with(u"I64")) { spec.size = Size::kInt64; i += 3; }
      else if (rest.starts_with(u"I32")) { spec.size = Size::kInt32; i += 3; }
      else if (rest[0] == u'h') { spec.size = Size::kShort; ++i; }
      else if (rest[0] == u'l') { spec.size = Size::kLong; spec.wide = true; ++i; }
      else if (rest[0] == u'w') { spec.wide = true; ++i; }
      else if (rest[0] == u'q') { spec.size = Size::kLongLong; ++i; }
      else if (rest[0] == u'j') { spec.size = Size::kIntMax; ++i; }
      else if (rest[0] == u'z') { spec.size = Size::kSize; ++i; }
      else if (rest[0] == u't' || rest[0] == u'I') { spec.size = Size::kPtrDiff; ++i; }
      else if (rest[0] == u'L') { spec.size = Size::kLongDouble; ++i; }
    }
    if (i >= n) {
      out.append(fmt.substr(start));  // an unfinished conversion stands as written
      break;
    }
    const char16_t conv = fmt[i++];
    switch (conv) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
        formatInteger(out, spec, static_cast<char>(conv), ap);
        break;
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        formatFloat(out, spec, static_cast<char>(conv), ap);
        break;
      case u'c': case u'C': {
        const char16_t ch = static_cast<char16_t>(va_arg(ap, unsigned));
        emitText(out, spec, std::u16string_view(&ch, 1));
        break;
      }
      case u's': case u'S': {
        if (spec.wide) {
          const char16_t* s = va_arg(ap, const char16_t*);
          if (!s) {
            emitText(out, spec, u"(null)");
            break;
          }
          std::size_t len = 0;
          const std::size_t limit = spec.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(spec.precision);
          while (len < limit && s[len]) ++len;
          emitText(out, spec, std::u16string_view(s, len));
        } else {
          const char* s = va_arg(ap, const char*);
          if (!s) {
            emitText(out, spec, u"(null)");
            break;
          }
          const std::size_t len = spec.precision < 0 ? std::strlen(s) : strnlen(s, static_cast<std::size_t>(spec.precision));
          emitText(out, spec, odCodePageToUtf16(std::string_view(s, len), narrowCodePage));
        }
        break;
      }
      case u'p': {
        const void* p = va_arg(ap, const void*);
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof(buf), reinterpret_cast<std::uintptr_t>(p), 16);
        emitPadded(out, spec, "0x", std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), false);
        break;
      }
      case u'n':
        (void)va_arg(ap, void*);  // writing through a pointer argument is never done
        break;
      default:
        out.append(fmt.substr(start, i - start));  // unknown: written as it stands, nothing read
        break;
    }
  }
  va_end(ap);
  return out;
}

}  // namespace odformat
