// The preview pictures of real drawings' layouts: drawings of the versions that keep them as
// bitmaps in an xrecord come back with each layout's picture as PNG, and the xrecord gone.
#include <gtest/gtest.h>
#include <string>
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbLayout.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

class LayoutThumbnailCorpusTest : public kxtest::ConverterFixture {};

TEST_F(LayoutThumbnailCorpusTest, OlderDrawingsBringTheirLayoutPreviewsBackAsPng) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2007/Line.dxf", "2010/Leader.dxf", "2010/Leader.dwg"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing(drawing).string());
    ASSERT_FALSE(db.isNull()) << converter().failureReason();
    OdDbDictionaryPtr layouts(db->idOfLayoutDictionary(false).openObject());
    ASSERT_FALSE(layouts.isNull());
    int withPreview = 0;
    for (const auto& entry : layouts->entries()) {
      OdDbLayoutPtr layout(entry.second.openObject());
      if (layout.isNull()) continue;
      const OdThumbnailRecord& thumbnail = layout->thumbnail();
      if (!thumbnail.png.empty()) {
        ++withPreview;
        EXPECT_TRUE(thumbnail.dib.empty());
        ASSERT_GE(thumbnail.png.size(), 8u);
        EXPECT_EQ(std::string(thumbnail.png.begin() + 1, thumbnail.png.begin() + 4), "PNG");
      }
      OdDbDictionaryPtr xdict(layout->xdictionaryId().openObject());
      if (!xdict.isNull()) {
        EXPECT_TRUE(xdict->getAt(u"ADSK_XREC_LAYOUTTHUMBNAIL").isNull());
      }
    }
    EXPECT_GE(withPreview, 1);
  }
}

}  // namespace
