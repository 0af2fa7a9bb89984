/*
 * Exercises the memo that odKeepStyleFonts fills and odRecallStyleFonts answers from. A request
 * style is kept together with its loaded copy, a drawing and a table stamp, then the recall fills
 * a style that has no fonts yet. Both tests share the process-wide font table and leave the keys
 * they add in it, so a stamp counts only until the next add.
 */
#include <gtest/gtest.h>
#include "fonts/OdFontTable.h"
#include "fonts/OdStyleFontsMemo.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdGiTextStyle requestFor(const char16_t* fileName) {
  OdGiTextStyle style;
  style.assignFontFileName(OdString(fileName));
  return style;
}

// What loading `request` gave: a font and its path.
OdGiTextStyle loadedAs(const OdGiTextStyle& request, const OdFontPtr& font, const char16_t* path) {
  OdGiTextStyle loaded = request;
  loaded.setFont(font);
  loaded.setResolvedPaths(OdString(path), OdString());
  loaded.setLoadedFlag(true);
  return loaded;
}

}  // namespace

TEST(StyleFontsMemo, AStyleGetsItsKeptFontsOnlyWhileTheTableAndTheRequestStay) {
  OdFontTable& table = *odFontTable();
  const OdFontPtr font = table.defaultShapeFont();
  const OdRxObjectPtr database = OdRxObjectImpl<OdFontTable>::createObject();
  const OdGiTextStyle request = requestFor(u"memo-romans.shx");
  odKeepStyleFonts(request, loadedAs(request, font, u"/fonts/memo-romans.shx"), database.get(),
                   table.stamp());

  // A copy of the request with its own size, width and mirroring: the same fonts.
  OdGiTextStyle again = request;
  again.setTextSize(7.0);
  again.markBackward(true);
  ASSERT_TRUE(odRecallStyleFonts(again, database.get()));
  EXPECT_EQ(again.font().get(), font.get());
  EXPECT_EQ(again.resolvedFontPath(), OdString(u"/fonts/memo-romans.shx"));
  EXPECT_TRUE(again.isLoaded());
  EXPECT_EQ(again.textSize(), 7.0);

  struct Case {
    const char* what;
    OdGiTextStyle style;
    const OdRxObject* database;
  };
  OdGiTextStyle withBigFont = request;
  withBigFont.assignBigFontFileName(OdString(u"memo-big.shx"));
  OdGiTextStyle asShapes = request;
  asShapes.markShapeFile(true);
  // Same file name as the kept request, but a font is already set, and that alone must make the
  // recall refuse.
  OdGiTextStyle carryingFont = request;
  carryingFont.setFont(table.defaultFont());
  const Case others[] = {
      {"another file", requestFor(u"memo-other.shx"), database.get()},
      {"another big font", withBigFont, database.get()},
      {"a shape file", asShapes, database.get()},
      {"fonts of its own", carryingFont, database.get()},
      {"another drawing", request, nullptr},
  };
  // Each case is copied because the recall writes into the style it is given, while the array is
  // const.
  for (Case c : others) EXPECT_FALSE(odRecallStyleFonts(c.style, c.database)) << c.what;

  // Any change of the table (a font found, a scope's fonts forgotten) ends the kept answers.
  table.add(OdString(u"memo-test-key"), font, OdString());
  // Starts from the request again: `again` already carries fonts, so its refusal would prove
  // nothing about the table.
  OdGiTextStyle afterChange = request;
  EXPECT_FALSE(odRecallStyleFonts(afterChange, database.get()));
  EXPECT_TRUE(afterChange.font().isNull());
}

TEST(StyleFontsMemo, LoadsThatChangedTheTableOrGaveABigFontAreNotKept) {
  OdFontTable& table = *odFontTable();
  const OdFontPtr font = table.defaultShapeFont();
  const OdGiTextStyle request = requestFor(u"memo-changing.shx");
  // Taken before the add, so the stamp is out of date by the time the result is offered to the
  // memo.
  const OdFontTable::Stamp before = table.stamp();
  table.add(OdString(u"memo-changing-key"), font, OdString());  // the load found a font
  odKeepStyleFonts(request, loadedAs(request, font, u"/x.shx"), nullptr, before);
  OdGiTextStyle again = request;
  EXPECT_FALSE(odRecallStyleFonts(again, nullptr));

  OdGiTextStyle bigRequest = requestFor(u"memo-with-big.shx");
  OdGiTextStyle withBig = loadedAs(bigRequest, font, u"/x.shx");
  withBig.setBigFont(table.defaultFont());
  // The stamp is current here, which leaves the big font as the only reason not to keep the
  // result.
  odKeepStyleFonts(bigRequest, withBig, nullptr, table.stamp());
  EXPECT_FALSE(odRecallStyleFonts(bigRequest, nullptr));
}
