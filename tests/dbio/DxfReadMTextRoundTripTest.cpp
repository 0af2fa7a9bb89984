// An older DXF file's multiline text takes back what the file kept for it in "ACAD" extended
// data, and the kept data goes.
#include <string>
#include "DxfReadTestSupport.h"
#include "db/annotation/OdDbMText.h"
#include "db/core/OdDbDatabase.h"

namespace dxfread {
namespace {

class DxfReadMTextRoundTrip : public DxfReadTest {};

TEST_F(DxfReadMTextRoundTrip, DefinedHeightAndBackgroundComeBackFromExtendedData) {
  // In the extended data each 1070 names a field and the group after it carries the value: 46 then
  // 7.5 is the defined height, and 46 then 2.0 in the first block is the background scale.
  const Groups mtext = {
      {0, "MTEXT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbMText"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {40, "2.5"},
      {41, "20.0"},
      {71, "1"},
      {72, "1"},
      {1, "kept"},
      {1001, "ACAD"},
      {1000, "ACAD_MTEXT_BBRT"},
      {1070, "91"},
      {1071, "1"},
      {1070, "46"},
      {1040, "2.0"},
      {1000, "ACAD_MTEXT_BERT"},
      {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"},
      {1070, "46"},
      {1040, "7.5"},
      {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"},
  };
  // Both versions get the height back, but only AC1015 takes the background from the extended
  // data; AC1018 ends with fill off and scale 1.5.
  struct Case {
    const char* version;
    bool background;
    double height;
  } cases[] = {{"AC1015", true, 7.5}, {"AC1018", false, 7.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Groups groups = smallDrawing();
    groups[3].second = c.version;
    // Stopping at the CIRCLE's group 0 puts the text between two whole entities; the small drawing
    // must hold a circle, the loop's only exit.
    auto at = groups.begin();
    while (!(at->first == 0 && at->second == "CIRCLE")) ++at;
    groups.insert(at, mtext.begin(), mtext.end());
    kxdump::ReadResult r = read(dxfText(groups));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    // Group 5 is hexadecimal, so "40" is looked up as 0x40.
    OdDbMTextPtr text = OdDbMText::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->backgroundFillOn(), c.background);
    EXPECT_DOUBLE_EQ(text->backgroundScaleFactor(), c.background ? 2.0 : 1.5);
    EXPECT_DOUBLE_EQ(text->definedHeight(), c.height);
    OdResBufPtr acad = text->xdataForApplication(u"ACAD");
    // A lone first item with nothing after it also counts as gone.
    EXPECT_TRUE(acad.isNull() || !acad->next());
  }
}

}  // namespace
}  // namespace dxfread
