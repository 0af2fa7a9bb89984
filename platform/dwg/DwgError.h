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
#include <utility>
#include "platform/kernel/OdError.h"

// One problem that a recovering read stepped over: where it happened and what was wrong.
struct DwgIssue {
  std::string where;  // "section AcDb:Handles", "object 1F", ...
  std::string what;   // the error text
  // For a file cut short, the part of it the file ends before ("section AcDb:Template",
  // "entity section"); empty for any other problem.
  std::string fileEndsBefore;
  // What the read found in the lost part's stead, when it found anything ("312 object records
  // found by a scan of the object data"); empty otherwise.
  std::string recoveredInstead = {};
};

// What the issue says in plain words, for a drawing's log line: "the file ends before its
// AcDb:Template section does" for a file cut short, else what was wrong and where; followed by
// what was found in its stead, when anything was.
std::string dwgIssueReason(const DwgIssue& issue);

// The file ends before a part of it that its maps place there (a file cut short): an error
// (eEndOfFile as a rule) that names the part, so a recovering read can say so plainly.
class DwgFileEndsError : public OdError {
 public:
  DwgFileEndsError(OdResult code, std::string part, const std::string& text)
      : OdError(code, OdString(text)), m_part(std::move(part)) {}
  const std::string& part() const { return m_part; }

 private:
  std::string m_part;
};

[[noreturn]] void dwgThrow(OdResult code, const std::string& text);
// A structure that does not check out (eDwgNeedsRecovery) with a text saying which.
[[noreturn]] void dwgThrowCorrupt(const std::string& text);
// A read past the end of bounded data (eEndOfFile) with a text saying of what.
[[noreturn]] void dwgThrowEnd(const std::string& text);
// A part of the file (`part`: "section AcDb:Template", "table LAYER") that lies beyond its end:
// DwgFileEndsError with `text` and `code`.
[[noreturn]] void dwgThrowFileEnds(const std::string& part, const std::string& text,
                                   OdResult code = eEndOfFile);
// The issue of `where` for an error a recovering read stepped over: its text, and the part the
// file ends before when the error is DwgFileEndsError.
DwgIssue dwgIssueOf(const std::string& where, const OdError& error);

// A sanity cap on anything a file asks us to allocate: no DWG section, page or object is
// allowed to claim more than this, so a flipped bit in a size field cannot exhaust memory.
constexpr OdUInt64 kDwgMaxAllocation = 512ull * 1024 * 1024;
