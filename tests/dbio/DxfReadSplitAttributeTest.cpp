// A multi-line attribute that an older file holds split into single-line attributes comes back
// whole through the DXF read path: the line attributes go, the multiline text returns, and lines
// an older program changed win over the kept multiline text.
#include "DxfReadTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"

namespace dxfread {
namespace {

class DxfReadSplitAttribute : public DxfReadTest {};

// A block "B" inserted once (40) with the first line's attribute (41, whose extension dictionary
// 50 holds the "ACAD_MLATT" record 51) and the second line's (42, text `secondLine`); the first
// line is underlined.
std::string splitDrawing(const char* version, const char* secondLine) {
  Groups groups = smallDrawing();
  groups[3].second = version;
  auto before = [&](int code, const char* value, int skip) {
    auto at = groups.begin();
    for (; at != groups.end(); ++at)
      if (at->first == code && at->second == value && skip-- == 0) break;
    return at;
  };
  const Groups record = {
      {0, "BLOCK_RECORD"},           {5, "3A"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"}, {2, "B"},
  };
  groups.insert(before(0, "ENDTAB", 1), record.begin(), record.end());
  const Groups block = {
      {0, "BLOCK"},
      {5, "3B"},
      {330, "3A"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "B"},
      {70, "0"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {3, "B"},
      {1, ""},
      {0, "ENDBLK"},
      {5, "3C"},
      {330, "3A"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
  };
  groups.insert(before(0, "ENDSEC", 2), block.begin(), block.end());
  const Groups insert = {
      {0, "INSERT"},   {5, "40"},
      {330, "1F"},     {100, "AcDbEntity"},
      {8, "0"},        {100, "AcDbBlockReference"},
      {66, "1"},       {2, "B"},
      {10, "0.0"},     {20, "0.0"},
      {30, "0.0"},     {0, "ATTRIB"},
      {5, "41"},       {102, "{ACAD_XDICTIONARY"},
      {360, "50"},     {102, "}"},
      {330, "40"},     {100, "AcDbEntity"},
      {8, "0"},        {100, "AcDbText"},
      {10, "5.0"},     {20, "5.0"},
      {30, "0.0"},     {40, "1.0"},
      {1, "%%UHello"}, {100, "AcDbAttribute"},
      {2, "T_001"},    {70, "0"},
      {0, "ATTRIB"},   {5, "42"},
      {330, "40"},     {100, "AcDbEntity"},
      {8, "0"},        {100, "AcDbText"},
      {10, "5.0"},     {20, "3.5"},
      {30, "0.0"},     {40, "1.0"},
      {1, secondLine}, {100, "AcDbAttribute"},
      {2, "T_002"},    {70, "0"},
      {0, "SEQEND"},   {5, "43"},
      {330, "40"},     {100, "AcDbEntity"},
      {8, "0"},
  };
  groups.insert(before(0, "LINE", 0), insert.begin(), insert.end());
  const Groups objects = {
      {0, "DICTIONARY"},
      {5, "50"},
      {330, "41"},
      {100, "AcDbDictionary"},
      {281, "1"},
      {3, "ACAD_MLATT"},
      {360, "51"},
      {0, "XRECORD"},
      {5, "51"},
      {330, "50"},
      {100, "AcDbXrecord"},
      {280, "1"},
      {70, "2"},
      {70, "0"},
      {70, "1"},
      {340, "42"},
      {40, "1.0"},
      {2, "T"},
      {1, "Embedded Object"},
      {10, "5.0"},
      {20, "6.0"},
      {30, "0.0"},
      {40, "1.0"},
      {41, "0.0"},
      {71, "1"},
      {72, "5"},
      {1, "{\\LHello}\\PWorld"},
  };
  groups.insert(before(0, "ENDSEC", 4), objects.begin(), objects.end());
  return dxfText(groups);
}

TEST_F(DxfReadSplitAttribute, TheLinesBecomeOneMultilineAttributeAgain) {
  struct Case {
    const char* version;
    const char* secondLine;
    const char* contents;  // null: the lines stay as the file has them
  } cases[] = {
      {"AC1024", "World", "{\\LHello}\\PWorld"},
      // Changed by an older program: the joined single lines win, each "%%U" switching the
      // underline group on or off.
      {"AC1024", "%%UEarth", "{\\LHello\\P}Earth"},
      // The newest files hold multi-line attributes whole: lines there are single-line ones.
      {"AC1032", "World", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.secondLine);
    kxdump::ReadResult r = read(splitDrawing(c.version, c.secondLine));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    OdDbBlockReferencePtr insert =
        OdDbBlockReference::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(insert.isNull());
    std::vector<OdDbObjectId> kept;
    for (const OdDbObjectId& id : insert->attributeIds())
      if (!id.isErased()) kept.push_back(id);
    if (!c.contents) {
      EXPECT_EQ(kept.size(), 2u);
      continue;
    }
    ASSERT_EQ(kept.size(), 1u);
    OdDbAttributePtr attribute = OdDbAttribute::cast(kept[0].openObject().get());
    ASSERT_FALSE(attribute.isNull());
    EXPECT_EQ(attribute->fetchTag(), OdString(u"T"));
    ASSERT_TRUE(attribute->isMultiline());
    EXPECT_EQ(attribute->fetchMTextPtr()->contents(), OdString::fromUtf8(c.contents));
    EXPECT_TRUE(attribute->xdictionaryId().isNullOrErased());
    EXPECT_TRUE(r.db->getOdDbObjectId(0x42).isErased());
  }
}

}  // namespace
}  // namespace dxfread
