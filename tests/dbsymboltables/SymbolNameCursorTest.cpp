// The name cursor behind the naming rules of older file versions.
#include <gtest/gtest.h>
#include "db/symboltables/SymbolNameCursor.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

// A fresh cursor for each name, so no position or held character carries over from one case to the
// next.
OdString oldStyle(const OdString& name, int codePage = CP_ANSI_1252) {
  SymbolNameCursor cursor;
  cursor.init(name, codePage);
  return cursor.oldStyleName();
}

TEST(SymbolNameCursor, OldStyleNames) {
  // In "a b.c" the letters go to upper case, and the space and the full stop each become an
  // underscore, so the length stays the same.
  const std::pair<OdString, OdString> cases[] = {
      {u"*Model_Space", u"*MODEL_SPACE"},
      {u"a b.c", u"A_B_C"},
      {u"x|y", u"X|Y"},
      {u"$-_9", u"$-_9"},
      {u"*a*b", u"*A_B"},                // only a leading "*" stays
      {u"Stra\u00DFe", u"STRA\u00DFE"},  // a letter of the code page stays
      {u"K\u4E2D", u"K_"},               // a letter the code page cannot hold does not
      {u"x\u00A7y", u"X_Y"},             // held by the code page but not a letter
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(oldStyle(name), expected);
  // The same letter under two code pages: 1251 holds it, 1252 does not, so only the second
  // replaces it.
  EXPECT_EQ(oldStyle(u"\u0416", CP_ANSI_1251), OdString(u"\u0416"));
  EXPECT_EQ(oldStyle(u"\u0416", CP_ANSI_1252), OdString(u"_"));
}

TEST(SymbolNameCursor, StringOperationsWorkOnTheWholeName) {
  SymbolNameCursor cursor;
  cursor.init(u"ABCDEFGHIJ", CP_ANSI_1252);
  EXPECT_EQ(cursor.advance(), u'A');
  EXPECT_EQ(cursor.current(), u'A');
  // The suffix takes the place of the end and the length stays 10: 10 - 3 = 7 characters are kept.
  // The cursor already stands on "A", yet the whole name is used.
  EXPECT_EQ(cursor.withSuffix(u"_01"), OdString(u"ABCDEFG_01"));
  EXPECT_EQ(cursor.left(3), OdString(u"ABC"));
  EXPECT_EQ(cursor.right(20), OdString(u"ABCDEFGHIJ"));
  EXPECT_EQ(cursor.findChar(u'C'), 2);
  EXPECT_EQ(cursor.findChar(u'z'), SymbolNameCursor::kNotFound);
  EXPECT_EQ(cursor.findOneOf(u"xyJ"), 9);
  EXPECT_EQ(cursor.replaceChar(u'B', u'_'), OdString(u"A_CDEFGHIJ"));
  // A second init starts over: the "A" held from the first name is gone. With 2 characters and a
  // suffix of 3 nothing of the name is left.
  cursor.init(u"ab", CP_ANSI_1252);
  EXPECT_EQ(cursor.withSuffix(u"_01"), OdString(u"_01"));
  EXPECT_EQ(cursor.upperCase(), OdString(u"AB"));
  EXPECT_EQ(cursor.current(), u'a') << "nothing held: the first character is fetched";
  EXPECT_EQ(cursor.advance(), u'b');
  EXPECT_EQ(cursor.advance(), 0);
  EXPECT_EQ(cursor.advance(), 0);
}

TEST(SymbolNameCursor, RefusesNamesTooLongForSixteenBitPositions) {
  SymbolNameCursor cursor;
  // 0xFFFE characters is the longest name taken, and one more is refused.
  EXPECT_NO_THROW(cursor.init(OdString(u'a', 0xFFFE), CP_ANSI_1252));
  try {
    cursor.init(OdString(u'a', 0xFFFF), CP_ANSI_1252);
    FAIL() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidInput);
  }
}

}  // namespace
