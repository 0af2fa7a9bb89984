#pragma once
// The ASCII character rules the kernel's texts use where the C library's would follow the locale.

namespace OdAscii {

// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isSpace(char32_t c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace OdAscii
