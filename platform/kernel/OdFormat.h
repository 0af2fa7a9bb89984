// The printf-like formatter behind OdString::format and OdAnsiString::format (kernel internal).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace odformat {

// Formats `fmt` with the arguments. Narrow %s arguments are decoded from `narrowCodePage`
// (an OdCodePageId). The format is parsed here and never passed to the C library.
std::u16string formatV(std::u16string_view fmt, va_list args, int narrowCodePage);

}  // namespace odformat
