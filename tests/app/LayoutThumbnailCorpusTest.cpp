// The preview pictures of real drawings' layouts: drawings of the versions that keep them as
// bitmaps in an xrecord come back with each layout's picture as PNG, and the xrecord gone;
// later drawings keep them as PNG in their data storage (a DXF file's ACDSDATA section).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

class LayoutThumbnailCorpusTest : public kxtest::ConverterFixture {
 protected:
  void TearDown() override {
    m_db.release();
    kxtest::ConverterFixture::TearDown();
  }
  // The layouts of a corpus drawing, opened for read; the drawing stays open in m_db.
  std::vector<OdDbLayoutPtr> layoutsOf(const char* drawing) {
    std::vector<OdDbLayoutPtr> found;
    m_db = converter().openDrawing(kxtest::corpusDrawing(drawing).string());
    EXPECT_FALSE(m_db.isNull()) << converter().failureReason();
    if (m_db.isNull()) return found;
    OdDbDictionaryPtr layouts(m_db->idOfLayoutDictionary(false).openObject());
    EXPECT_FALSE(layouts.isNull());
    if (layouts.isNull()) return found;
    for (const auto& entry : layouts->entries()) {
      OdDbLayoutPtr layout(entry.second.openObject());
      if (!layout.isNull()) found.push_back(layout);
    }
    return found;
  }
  OdDbDatabasePtr m_db;
};

TEST_F(LayoutThumbnailCorpusTest, OlderDrawingsBringTheirLayoutPreviewsBackAsPng) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2007/Line.dxf", "2010/Leader.dxf", "2010/Leader.dwg"}) {
    SCOPED_TRACE(drawing);
    int withPreview = 0;
    for (const OdDbLayoutPtr& layout : layoutsOf(drawing)) {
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

TEST_F(LayoutThumbnailCorpusTest, LaterDrawingsBringTheirLayoutPreviewsFromTheirDataStorage) {
  KX_SKIP_WITHOUT_CORPUS();
  const struct {
    const char* drawing;
    int previews;
  } cases[] = {{"2013/Leader.dwg", 1},  {"2013/gh109_1.dwg", 2}, {"2018/Arc.dwg", 1},
               {"2013/gh109_1.dxf", 2}, {"2018/TS1.dxf", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    int withPreview = 0;
    for (const OdDbLayoutPtr& layout : layoutsOf(c.drawing)) {
      if (layout->thumbnail().png.empty()) continue;
      ++withPreview;
      const std::vector<OdUInt8>& png = layout->thumbnail().png;
      EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
      // The whole file: it ends with its IEND chunk.
      ASSERT_GE(png.size(), 12u);
      EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    }
    EXPECT_EQ(withPreview, c.previews);
  }
}

}  // namespace
