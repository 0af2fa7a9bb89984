// A DXF drawing that has no OBJECTS section gains the default dictionaries and styles on reading.
#include "DxfReadTestSupport.h"
#include "db/symboltables/OdDbDictionary.h"

using namespace dxfread;

namespace {
using DefaultDictionariesReadTest = DxfReadTest;

// Handles tie the sections together: the line names 1F, the model space block record, as its owner
// in group 330, so that record must keep its handle. The handle seed FF lies above every handle
// used here, the highest being 30, which leaves room for the objects the read adds.
std::string dxfWithoutObjects() {
  const Groups groups = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FF"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "2"},
      {0, "BLOCK_RECORD"}, {5, "1F"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Model_Space"},
      {0, "BLOCK_RECORD"}, {5, "1B"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Paper_Space"},
      {0, "ENDTAB"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "LINE"}, {5, "30"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
      {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "1.0"}, {31, "0.0"},
      {0, "ENDSEC"}, {0, "EOF"}};
  return dxfText(groups);
}
}  // namespace

// The drawing must come through the normal read, since a recovered one stops the test before any
// dictionary is looked at.
TEST_F(DefaultDictionariesReadTest, BlkDxfWithoutObjectsGainsTheDefaultDictionaries) {
  kxdump::ReadResult r = read(dxfWithoutObjects());
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject();
  OdDbDictionaryPtr nod = OdDbDictionary::cast(root.get());
  ASSERT_FALSE(nod.isNull());
  // Only the presence of each key is checked here, not what its entry holds.
  for (const OdChar* key : {u"ACAD_GROUP", u"ACAD_MLINESTYLE", u"ACAD_TABLESTYLE", u"ACAD_MLEADERSTYLE"})
    EXPECT_TRUE(nod->has(key)) << OdString(key).toUtf8();
  // This goes through the database's own id for the dictionary instead of the root entry, so both
  // routes are covered, and the Standard entry shows it was not left empty.
  OdDbObjectPtr styles = db->idOfTableStyleDictionary(false).openObject();
  ASSERT_FALSE(styles.isNull());
  EXPECT_TRUE(OdDbDictionary::cast(styles.get())->has(u"Standard"));
}
