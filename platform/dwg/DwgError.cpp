/*
 * Raises the DWG errors and turns caught ones into issues and readable reasons. The throwing
 * helpers differ in code and type; `dwgIssueOf` recovers the lost part from the type, and
 * `dwgIssueReason` words the result.
 */
#include "platform/dwg/DwgError.h"
#include <string_view>

void dwgThrow(OdResult code, const std::string& text) { throw OdError(code, OdString(text)); }
void dwgThrowCorrupt(const std::string& text) { dwgThrow(eDwgNeedsRecovery, text); }
void dwgThrowEnd(const std::string& text) { dwgThrow(eEndOfFile, text); }
void dwgThrowFileEnds(const std::string& part, const std::string& text, OdResult code) {
  throw DwgFileEndsError(code, part, text);
}

DwgIssue dwgIssueOf(const std::string& where, const OdError& error) {
  DwgIssue issue{where, error.what(), {}};
  // Only the derived type names a part, so other errors leave the field empty.
  if (const auto* ends = dynamic_cast<const DwgFileEndsError*>(&error))
    issue.fileEndsBefore = ends->part();
  return issue;
}

namespace {

std::string issueReasonAlone(const DwgIssue& issue) {
  if (!issue.fileEndsBefore.empty()) {
    // "section AcDb:Template" reads "its AcDb:Template section", "table LAYER" "its LAYER table".
    std::string part = issue.fileEndsBefore;
    // A name with another beginning, such as "entity section", stays as it is.
    for (const std::string_view kind : {"section", "table"})
      if (part.size() > kind.size() + 1 && part.starts_with(kind) && part[kind.size()] == ' ') {
        part = part.substr(kind.size() + 1) + " " + std::string(kind);
        break;
      }
    return "the file ends before its " + part + " does";
  }
  // Leaves out the place when the error text already opens with it, so it is not said twice.
  if (issue.where.empty() || issue.what.starts_with(issue.where)) return issue.what;
  return issue.where + ": " + issue.what;
}

}  // namespace

std::string dwgIssueReason(const DwgIssue& issue) {
  std::string reason = issueReasonAlone(issue);
  if (!issue.recoveredInstead.empty()) reason += " (" + issue.recoveredInstead + ")";
  return reason;
}
