// Which characters a symbol name may hold, by where they stand.
#include <gtest/gtest.h>
#include "db/core/values/OdDbNameCharacters.h"

namespace {

TEST(NameCharacters, SymbolNamesByPositionAndMode) {
  struct Case {
    const char16_t* name;
    bool extended;
    bool allowed;
  };
  // A space may stand inside a name but not at either end. The bar follows the same rule, and only
  // in extended mode: "A|B" passes there, "|AB" and "AB|" do not.
  const Case cases[] = {
      {u"Layer 1", false, true},    {u" Layer", false, false}, {u"Layer ", false, false},
      {u"A|B", false, false},       {u"A|B", true, true},      {u"|AB", true, false},
      {u"AB|", true, false},        {u"A*B", false, false},    {u"*", true, false},
      {u"", false, false},          {u"x", false, true},       {u" ", false, false},
      {u"Straße-ä_1", false, true}, {u"A\tB", false, false},   {u"A\u200BB", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odValidateSymbolName(OdString(c.name), nullptr, c.extended),
              c.allowed ? eOk : eInvalidInput)
        << OdString(c.name).toUtf8() << (c.extended ? " extended" : "");
}

TEST(NameCharacters, IndexOfTheFirstCharacterRefused) {
  // Characters are given as first and last of a range, with a zero ending the list: '0' to '9'
  // also covers the 1 to 4 used below.
  const std::uint32_t digits[] = {'0', '9', 0};
  const std::uint32_t dashInside[] = {2, '-', '-', 0};
  // -1 means every character was accepted. An empty name gives 0 instead, so it counts as refused
  // although it has no character there.
  EXPECT_EQ(odValidateNameChars(u"12-34", false, digits, dashInside), -1);
  EXPECT_EQ(odValidateNameChars(u"12-3a", false, digits, dashInside), 4);
  EXPECT_EQ(odValidateNameChars(u"-12", false, digits, dashInside), 0);
  EXPECT_EQ(odValidateNameChars(u"", false, digits, dashInside), 0);
  // Only the first 4096 characters are looked at.
  OdString longName;
  // The refused 'x' lands at index 4096, just past the last one examined, so the answer is still
  // -1.
  for (int i = 0; i < 4096; ++i) longName += OdString(u"7");
  longName += OdString(u"x");
  EXPECT_EQ(odValidateNameChars(longName, false, digits, nullptr), -1);
}

}  // namespace
