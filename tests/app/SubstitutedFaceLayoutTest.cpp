// Text set in a TrueType face the system lacks is drawn in the face fontconfig stands in for it
// with the same metrics (Liberation Sans for Arial): it must come out as its author laid it out,
// as wide and broken into lines where the author's program broke it, which the drawing stores.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <sstream>
#include "app/KestrixApp.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/Corpus.h"

namespace {

// The lines a multiline text is laid out in: the baselines of the single-line texts it explodes
// into (a line of words explodes into a text a word).
std::size_t laidOutLines(const OdDbMText& text) {
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(text.explode(pieces), eOk);
  std::set<long long> baselines;
  for (const OdRxObjectPtr& piece : pieces)
    if (const OdDbTextPtr single = OdDbText::cast(piece.get()); !single.isNull())
      baselines.insert(std::llround(single->fetchPosition().y * 1e6));
  return baselines.size();
}

// drawings/2007/Text.dwg: one multiline text, 0.2 high in the standard style (arial.ttf, Arial),
// 13.03 wide. Its author's program stored the layout it made: one line, 11.155 wide.
TEST(SubstitutedFace, ArialTextKeepsTheLineItsAuthorStored) {
  KX_SKIP_WITHOUT_CORPUS();
  const OdString arial = odSystemFontFileForFace(OdString(u"Arial"), false, false);
  if (arial.isEmpty() || arial.find(OdString(u"Liberation")) < 0)
    GTEST_SKIP() << "Arial is installed, or fontconfig gives no Liberation Sans for it ("
                 << arial.toUtf8() << ")";
  std::ostringstream out, err;
  CKestrixApp app{out, err};
  app.InitInstance({"/?"});
  {
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(kxtest::corpusDrawing("2007/Text.dwg").string()), Oda::kFileRead,
        Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = app.converter.services.readDrawingStream(stream.get());
    ASSERT_FALSE(db.isNull());
    OdDbMTextPtr text =
        OdDbMText::cast(db->getOdDbObjectId(OdDbHandle(0x1C0)).openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(text.isNull());
    const double storedWidth = text->actualWidth();
    ASSERT_NEAR(storedWidth, 11.155, 0.001);
    ASSERT_NEAR(text->actualHeight(), 0.262, 0.001) << "one line";

    OdGeExtents3d box;
    ASSERT_TRUE(odEntityFastExtents(text.get(), box));
    const double width = box.maxPoint().x - box.minPoint().x;
    EXPECT_NEAR(width, storedWidth, storedWidth * 0.005) << "the line as wide as its author's";
    EXPECT_EQ(laidOutLines(*text), 1u);
    // At a width its author's line fits in, it stays one line; a face scaled 4 % too wide
    // breaks it in two.
    text->setColumnType(0);  // its one dynamic column gives way to the width
    text->setWidth(storedWidth * 1.02);
    EXPECT_EQ(laidOutLines(*text), 1u);
  }
  app.ExitInstance();
}

}  // namespace
