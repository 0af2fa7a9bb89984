// Fuzzes the kernel's text handling: UTF-8 and code-page conversions, formatting with
// outside values (the format itself stays fixed, as in the program), caseless comparison and
// number parsing. Besides running without a sanitizer report, it checks the properties callers
// rely on:
//   - UTF-8 -> OdString -> UTF-8 -> OdString is stable after the first step;
//   - text that a code page can hold comes back unchanged from that page;
//   - the caseless order is antisymmetric and ignores a change of case;
//   - numbers read the same from 8-bit and from UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdNumberText.h"
#include "platform/kernel/OdString.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

int sign(int v) { return (v > 0) - (v < 0); }

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof(T) ? size : sizeof(T);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int page = data[0] % (CP_CNT + 2) - 1;  // every page, plus -1 and CP_CNT as unknown ones
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // UTF-8 in and out.
  const OdString text = OdString::fromUtf8(bytes);
  const std::string utf8 = text.toUtf8();
  require(OdString::fromUtf8(utf8) == text);

  // The code page round trip.
  bool all = false;
  const std::string narrow = odUtf16ToCodePage(text.view(), page, '?', &all);
  const std::u16string back = odCodePageToUtf16(narrow, page);
  if (all) require(back == text.view());
  require(odIsRepresentable(text.view(), page) == all);
  const OdString fromBytes(narrow.c_str(), static_cast<OdCodePageId>(page));
  (void)fromBytes.ansiString(static_cast<OdCodePageId>(page));
  (void)odCodePageToUtf16(bytes, page);  // the raw input as 8-bit text of the page
  for (const char16_t c : text.view().substr(0, 8)) {
    OdUInt16 code = 0;
    OdChar ch = 0;
    if (odWideCharToCodePage(c, page, code)) (void)odCodePageToWideChar(code, page, ch);
  }

  // Caseless order.
  const OdString other = OdString::fromUtf8(bytes.substr(bytes.size() / 2));
  require(sign(text.iCompare(other)) == -sign(other.iCompare(text)));
  require(text.iCompare(text) == 0);
  OdString upper = text;
  upper.makeUpper();
  OdString lower = text;
  lower.makeLower();
  require(upper.iCompare(lower) == 0);

  // Formatting outside values with a fixed format.
  const std::uint8_t* p = data + 1;
  std::size_t left = size - 1;
  const int i = take<int>(p, left);
  const double d = take<double>(p, left);
  const long long ll = take<long long>(p, left);
  const unsigned u = take<unsigned>(p, left);
  const int width = take<std::uint8_t>(p, left);
  const int precision = take<std::uint8_t>(p, left) - 16;
  OdString formatted;
  formatted.format(u"%d|%5.2f|%g|%e|%x|%X|%lld|%u|%ls|%s|%c|%10.3ls|%*.*f|%-*d|%#o|%+.3g|%%",
                   i, d, d, d, u, u, ll, u, text.c_str(), utf8.c_str(), static_cast<int>(u & 0xFFFF),
                   text.c_str(), width, precision, d, width, i, u, d);
  require(!formatted.isEmpty());

  // Numbers.
  double narrowValue = 0.0, wideValue = 0.0;
  const std::size_t narrowUsed = odStrToDouble(bytes, narrowValue);
  const std::size_t wideUsed = odStrToDouble(text.view(), wideValue);
  bool ascii = true;
  for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x7F && c != 0;
  if (ascii) {
    require(narrowUsed == wideUsed);
    require(narrowValue == wideValue || (narrowValue != narrowValue && wideValue != wideValue));
  }
  double parsed = 0.0;
  if (odParseDouble(bytes, parsed) && parsed == parsed) {
    double again = 0.0;
    require(odParseDouble(std::string_view(odDoubleToShortestText(parsed)), again) && again == parsed);
  }
  OdInt64 integer = 0;
  (void)odParseInt(bytes, integer);
  (void)odParseInt(bytes, integer, 16);
  return 0;
}
