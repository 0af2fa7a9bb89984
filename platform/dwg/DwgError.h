// How the DWG machinery reports bad input. Every failure is an OdError with a file-error code:
//   eEndOfFile (46)        a read past the end of the data it was bounded to (an object, a section,
//                          the file);
//   eDwgNeedsRecovery (169) a structure that does not check out (a CRC, a checksum, a sentinel, a
//                          page map entry, a size beyond what the file can hold);
//   eInvalidDwgVersion (42) a version this reader cannot read;
//   eUnknownFileType (58)  not a DWG file at all.
// In recover mode the file reader turns the errors of one section or object into DwgIssue lines
// instead of failing the whole drawing.
#pragma once

#include <string>

#include "platform/kernel/OdError.h"

// One problem that a recovering read stepped over: where it happened and what was wrong.
struct DwgIssue {
  std::string where;  // "section AcDb:Handles", "object 1F", ...
  std::string what;   // the error text
};

[[noreturn]] void dwgThrow(OdResult code, const std::string& text);
// A structure that does not check out (eDwgNeedsRecovery) with a text saying which.
[[noreturn]] void dwgThrowCorrupt(const std::string& text);
// A read past the end of bounded data (eEndOfFile) with a text saying of what.
[[noreturn]] void dwgThrowEnd(const std::string& text);

// A sanity cap on anything a file asks us to allocate: no DWG section, page or object is
// allowed to claim more than this, so a flipped bit in a size field cannot exhaust memory.
constexpr OdUInt64 kDwgMaxAllocation = 512ull * 1024 * 1024;
