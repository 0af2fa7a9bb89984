// A DXF drawing keeps its colour objects, and its entities use them.
#include "DxfReadTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/objects/styles/OdDbColor.h"

using namespace dxfread;

namespace {
using ColorObjectRead = DxfReadTest;
}  // namespace

// One colour is checked from three sides: the object found by its handle, its entry in the colour
// dictionary, and the line that uses it. All three must lead to the same object id, so an equal
// copy of the colour would not pass.
TEST_F(ColorObjectRead, DxfDrawingKeepsItsColourObjectAndTheEntityUsesIt) {
  kxdump::ReadResult r = kxdump::readFile(kernel(), KX_TEST_DATA_DIR "/named_color_r2004.dxf");
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();

  OdDbObjectPtr object = db->getOdDbObjectId(0x40).openObject();
  ASSERT_FALSE(object.isNull());
  ASSERT_TRUE(object->isKindOf(OdDbColor::desc()));
  const OdCmColor& color = OdDbColor::cast(object.get())->colorReference();
  EXPECT_EQ(color.color(), 0xC2FFD800u);
  EXPECT_EQ(color.colorName().toUtf8(), "RAL 1003");
  EXPECT_EQ(color.bookName().toUtf8(), "RAL CLASSIC");

  // The key joins the book name and the colour name with a dollar sign, so book RAL CLASSIC and
  // colour RAL 1003 give RAL CLASSIC$RAL 1003.
  OdDbObjectPtr dict = db->idOfColorDictionary(false).openObject();
  ASSERT_NE(odDbEntryDictionary(dict.get()), nullptr);
  EXPECT_EQ(odDbEntryDictionary(dict.get())->findIdByName(OdString(u"RAL CLASSIC$RAL 1003")),
            object->selfId());

  OdDbEntityPtr line = OdDbEntity::cast(db->getOdDbObjectId(0x30).openObject().get());
  ASSERT_FALSE(line.isNull());
  // The id shows the line refers to the object itself; the name shows that the line's own colour
  // value carries the object's name too.
  EXPECT_EQ(line->colorId(), object->selfId());
  EXPECT_EQ(line->color().colorName().toUtf8(), "RAL 1003");
}
