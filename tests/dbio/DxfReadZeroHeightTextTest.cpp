// A text of height 0 takes the drawing's TEXTSIZE as it is read, so it needs the header's
// value before the entities, not the database's default.
#include <string>
#include "DxfReadTestSupport.h"
#include "db/annotation/text/OdDbText.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

// Writes the same groups for either version: a header giving $TEXTSIZE as 5.0, then one TEXT whose
// height (group 40) is 0.0, with no handles, tables or subclass markers.
std::string zeroHeightText(const char* version) {
  return dxfText({{0, "SECTION"},
                  {2, "HEADER"},
                  {9, "$ACADVER"},
                  {1, version},
                  {9, "$TEXTSIZE"},
                  {40, "5.0"},
                  {0, "ENDSEC"},
                  {0, "SECTION"},
                  {2, "ENTITIES"},
                  {0, "TEXT"},
                  {8, "0"},
                  {10, "0"},
                  {20, "0"},
                  {30, "0"},
                  {40, "0.0"},
                  {1, "H0"},
                  {0, "ENDSEC"},
                  {0, "EOF"}});
}

class DxfReadZeroHeightText : public DxfReadTest {};

TEST_F(DxfReadZeroHeightText, TakesTheHeadersTextSize) {
  // One version from before subclass markers and one from after, as the height must be taken over
  // in both.
  for (const char* version : {"AC1009", "AC1024"}) {
    SCOPED_TRACE(version);
    kxdump::ReadResult r = read(zeroHeightText(version));
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    // Keeps the block record alive while the raw pointer `model` is used.
    OdDbObjectPtr object = r.db->idOfModelSpaceBlock().openObject();
    auto* model = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    ASSERT_NE(model, nullptr);
    OdDbBlockEntityIteratorPtr it = model->newIterator();
    // The TEXT is the file's only entity, so the first one must be it; a dropped record stops the
    // test here.
    ASSERT_FALSE(it->done());
    OdDbTextPtr text = OdDbText::cast(it->entity(OdDb::kForRead, false).get());
    ASSERT_FALSE(text.isNull());
    // 5.0 is exact in binary, so plain equality will do; a height left at 0 fails.
    EXPECT_EQ(text->fetchHeight(), 5.0);
  }
}

}  // namespace
