// SAT text read from the DXF groups of a modeler entity: a line longer than a group holds comes
// cut in two ways, groups 3 ending in a group 1 as this program writes it, or a group 1
// continued by groups 3 as other programs write it, and both give the line back whole. A text
// value's escapes are undone: "^ " is a caret, "^" and a character from '@' to '_' a control
// character; a character above 0xFF is read as '?'.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "modeler/entities/OdAcisDataFiling.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

std::string readLines(const std::vector<std::pair<int, std::u16string>>& groups) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler);
  for (const auto& [code, value] : groups) filer->wrString(code, OdString(value));
  filer->rewind();
  const std::vector<OdUInt8> text = odReadDxfSatText(filer.get());
  return std::string(text.begin(), text.end());
}

std::string readLines(const std::vector<std::pair<int, std::string>>& groups) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler);
  for (const auto& [code, value] : groups) filer->wrString(code, OdString(value.c_str()));
  filer->rewind();
  const std::vector<OdUInt8> text = odReadDxfSatText(filer.get());
  return std::string(text.begin(), text.end());
}

TEST(SatDxfLines, LongLinesComeBackWholeInEitherCut) {
  const std::string full(255, 'a'), fullRecord = std::string(254, 'b') + "#";
  const std::string chunk(255, 'c');
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;
    std::string text;
  } cases[] = {
      {"groups 3 ending in a group 1",
       {{3, chunk}, {3, chunk}, {1, "end #"}},
       chunk + chunk + "end #\n"},
      {"a group 1 continued by a group 3",
       {{1, full}, {3, "tail #"}, {1, "next #"}},
       full + "tail #\n" + "next #\n"},
      {"a group 1 continued by two groups 3",
       {{1, full}, {3, chunk}, {3, "tail #"}},
       full + chunk + "tail #\n"},
      {"a full line that ends its record, then a line cut into groups 3",
       {{1, fullRecord}, {3, chunk}, {1, "z #"}},
       fullRecord + "\n" + chunk + "z #\n"},
      {"a long line of groups 3 that ends no record, then another",
       {{3, chunk}, {1, "more"}, {3, chunk}, {1, "z #"}},
       chunk + "more\n" + chunk + "z #\n"},
      {"a full group 1 last", {{1, "x #"}, {1, full}}, "x #\n" + full + "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, readLines(c.groups)) << c.what;
}

TEST(SatDxfLines, EscapesAndWideCharactersAreUndone) {
  struct Case {
    const char* what;
    std::u16string value;
    std::string text;
  } cases[] = {
      {"plain text", u"point $-1 1 2 3 #", "point $-1 1 2 3 #\n"},
      {"an escaped caret", u"a^ b #", "a^b #\n"},
      {"control characters", u"^@^I^J^_ #", std::string("\0\t\n\x1f #\n", 7)},
      {"a caret before a character that escapes nothing", u"^a^` #", "^a^` #\n"},
      {"a caret last", u"x ^", "x ^\n"},
      {"a character above 0xFF", u"x \u0416 \u00e9 #", "x ? \xe9 #\n"},
      {"a wide character beside an escape", u"\u0416^ ^J", "?^\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, readLines({{1, c.value}})) << c.what;
}

}  // namespace
