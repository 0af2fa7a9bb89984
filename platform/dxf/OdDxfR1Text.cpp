/*
 * Reads items one by one and feeds them to an OdDxfR1Builder, whose finish() makes the contents
 * returned. For each head line odDxfReadR1Text asks odDxfR1ItemShape how many numbers and texts
 * follow, and reads exactly that many through R1TextLines before adding the item. Nothing in the
 * file marks where an item ends, so those counts alone keep the reading in step. The first error
 * ends the reading, in a recovering read too.
 */
#include "platform/dxf/OdDxfR1Text.h"
#include <charconv>
#include <cmath>
#include <string>
#include "platform/dxf/OdDxfR1Items.h"
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfText.h"

namespace {

class R1TextLines {
 public:
  // The file ends at the end-of-file mark (26) of the systems it was written on, when it has one:
  // what the writer left after it is no part of the file.
  explicit R1TextLines(std::string_view bytes) : m_bytes(bytes.substr(0, bytes.find('\x1A'))) {}
  bool atEnd() const { return m_pos >= m_bytes.size(); }
  OdUInt64 line() const { return m_line; }
  // Call only while atEnd() is false. After a last line without a newline the position is one past
  // the bytes, and substr would throw there. "A\n" gives one line, with no empty one after it.
  std::string_view next() {
    const std::size_t end = std::min(m_bytes.find('\n', m_pos), m_bytes.size());
    std::string_view l = m_bytes.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    ++m_line;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
  }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
  OdUInt64 m_line = 0;
};

std::string_view r1Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// from_chars refuses a leading plus sign but accepts "inf" and "nan", hence the strip and the
// finite test. The test of the end refuses leftovers, as in "1.5x".
bool r1Number(std::string_view s, double& value) {
  s = r1Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && error == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

[[noreturn]] void r1Fail(OdResult code, OdUInt64 line, const std::string& detail) {
  throw OdDxfReadError(code, line, false, OdString(detail.c_str()));
}

}  // namespace

// In "LINE,3" the comma is at 4 and the digits run from 5 to 6, the line's length, so it matches;
// "LINE," has no digit and does not.
bool odDxfIsR1TextItemLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() &&
         ((line[i] >= 'A' && line[i] <= 'Z') || line[i] == '$' || line[i] == '_'))
    ++i;
  if (i == 0 || i == line.size() || line[i] != ',') return false;
  const std::size_t digitsFrom = ++i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  return i > digitsFrom && (i == line.size() || line[i] == '\r' || line[i] == '\n');
}

OdDxfR1TextResult odDxfReadR1Text(std::string_view bytes, bool recover) {
  OdDxfR1Builder builder(OdString(u"AC1.40"), 2);
  R1TextLines lines(bytes);
  OdDxfR1TextResult result;
  std::vector<OdDxfIssue> issues;
  try {
    bool any = false;
    while (!lines.atEnd()) {
      const std::string_view head = lines.next();
      if (r1Trim(head).empty()) continue;
      if (!odDxfIsR1TextItemLine(head))
        r1Fail(eBadDxfSequence, lines.line(), "no item starts here");
      any = true;
      OdDxfR1Item item;
      const std::size_t comma = head.find(',');
      item.kind = OdString(std::string(head.substr(0, comma)).c_str());
      item.where = lines.line();
      std::from_chars(head.data() + comma + 1, head.data() + head.size(), item.layer);
      std::size_t numbers = 0, texts = 0;
      bool setting = false;
      if (!odDxfR1ItemShape(item.kind, numbers, texts, setting))
        r1Fail(eBadDxfSequence, lines.line(), "unknown item " + item.kind.toUtf8());
      while (item.numbers.size() < numbers) {
        if (lines.atEnd()) r1Fail(eEndOfFile, lines.line(), "the file ends inside an item");
        std::string_view values = lines.next();
        while (true) {
          const std::size_t next = values.find(',');
          double v = 0;
          // With four numbers expected, "1,2,3,4,5" fails at the fifth, and a trailing comma fails
          // as an empty value.
          if (item.numbers.size() == numbers || !r1Number(values.substr(0, next), v))
            r1Fail(eInvalidGroupCode, lines.line(),
                   "a value of " + item.kind.toUtf8() + " is not a number");
          item.numbers.push_back(v);
          if (next == std::string_view::npos) break;
          values.remove_prefix(next + 1);
        }
      }
      while (item.texts.size() < texts) {
        if (lines.atEnd()) r1Fail(eEndOfFile, lines.line(), "the file ends inside an item");
        item.texts.push_back(odDxfDecodeText(lines.next(), false, 0));
      }
      try {
        builder.add(item);
      } catch (const OdDxfReadError&) {
        // Caught ahead of its base OdError, so that an error with its own code and place is not
        // wrapped again.
        throw;
      } catch (const OdError& e) {
        // The head's line is given, as lines.line() has moved on to the item's last line.
        r1Fail(eBadDxfSequence, item.where, std::string(e.description().toUtf8()));
      }
    }
    if (!any) r1Fail(eEndOfFile, lines.line(), "the file holds no item");
  } catch (const OdDxfReadError& e) {
    if (!recover) throw;
    OdDxfIssue issue;
    issue.code = e.code();
    issue.where = e.where();
    issue.detail = e.detail();
    issue.binary = e.binary();
    issues.push_back(std::move(issue));
  }
  // Also runs after a recorded error: the builder holds the items added before it, and an item cut
  // short never reached it.
  result.contents = builder.finish(result.omitted);
  result.contents.issueCount = issues.size();
  result.contents.issues = std::move(issues);
  return result;
}
