// Fixed-width integer names and the basic scalar types of the drawing kernel.
#pragma once

#include <cstddef>
#include <cstdint>

using OdInt8 = std::int8_t;
using OdUInt8 = std::uint8_t;
using OdInt16 = std::int16_t;
using OdUInt16 = std::uint16_t;
using OdInt32 = std::int32_t;
using OdUInt32 = std::uint32_t;
using OdInt64 = std::int64_t;
using OdUInt64 = std::uint64_t;
using OdIntPtr = std::intptr_t;
using OdUIntPtr = std::uintptr_t;

// One UTF-16 code unit. wchar_t is 32 bits on Linux, so the kernel's text never uses it.
using OdChar = char16_t;

// Selection marker of a piece of drawn geometry; wide enough to carry an address.
using OdGsMarker = OdIntPtr;
constexpr OdGsMarker kNullSubentIndex = 0;

// A UTF-16 literal: OD_T("text") is u"text".
#define OD_T(x) u##x
