// Backgrounds and the render environment read from a DXF file under their record names, their
// references resolved, and the same again after the drawing is written out and read back.
#include "DxfReadTestSupport.h"
#include "db/objects/render/OdDbBackground.h"
#include "db/objects/render/OdDbRenderEnvironment.h"
#include "db/objects/render/OdDbSun.h"

using namespace dxfread;

namespace {

// Builds a drawing as group code and value pairs, reads it as DXF text, then writes the resulting
// database out and reads that text too. The same checks run on both databases, so a field that is
// read but not written back fails in the second round. The objects are found by handle, and the
// handles in the groups are hexadecimal: "40" there is 0x40 in the checks.
class BackgroundRead : public DxfReadTest {};

// The small drawing as an AC1032 file with a solid background (40), a sun (41), a sky (42)
// naming it, an image-based background (43) behind which the solid one shows, and a render
// environment (44).
Groups drawingWithBackgrounds() {
  Groups groups = smallDrawing();
  // Changes the value wherever it stands, whatever its group code, so the drawing must not use
  // this string for anything but its version.
  for (auto& group : groups)
    if (group.second == "AC1015") group.second = "AC1032";
  // Repeated codes within a record are told apart only by their order: the image background has
  // one 290 before its image name and another after its rotation. Keep the order when adding
  // groups.
  const Groups objects = {{0, "SOLID_BACKGROUND"},
                          {5, "40"},
                          {330, "C"},
                          {100, "AcDbSolidBackground"},
                          {90, "-1040187137"},
                          {0, "SUN"},
                          {5, "41"},
                          {330, "C"},
                          {100, "AcDbSun"},
                          {90, "1"},
                          {290, "1"},
                          {0, "SKYLIGHT_BACKGROUND"},
                          {5, "42"},
                          {330, "C"},
                          {100, "AcDbSkyBackground"},
                          {340, "41"},
                          {0, "RAPIDRTRENDERENVIRONMENT"},
                          {5, "43"},
                          {330, "C"},
                          {100, "AcDbIBLBackground"},
                          {90, "2"},
                          {290, "1"},
                          {1, "studio.hdr"},
                          {40, "200.0"},
                          {290, "0"},
                          {340, "40"},
                          {0, "RENDERENVIRONMENT"},
                          {5, "44"},
                          {330, "C"},
                          {100, "AcDbRenderEnvironment"},
                          {90, "1"},
                          {290, "1"},
                          {290, "0"},
                          {280, "10"},
                          {280, "20"},
                          {280, "30"},
                          {40, "1.0"},
                          {40, "2.0"},
                          {40, "3.0"},
                          {40, "4.0"},
                          {290, "0"},
                          {1, ""}};
  auto at = std::find(groups.begin(), groups.end(), std::pair<int, std::string>{2, "OBJECTS"});
  // The search for ENDSEC starts at the section's name because earlier sections end with the same
  // pair. Inserting at the found place puts the objects inside the section, just before its end.
  at = std::find(at, groups.end(), std::pair<int, std::string>{0, "ENDSEC"});
  groups.insert(at, objects.begin(), objects.end());
  return groups;
}

// A failed ASSERT leaves only this function, so the calling test goes on to its next step.
void expectBackgrounds(OdDbDatabase* db) {
  OdDbSolidBackgroundPtr solid =
      OdDbSolidBackground::cast(db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(solid.isNull());
  const auto* s = static_cast<OdDbSolidBackgroundImpl*>(OdDbObjectImpl::getImpl(solid.get()));
  // The filed -1040187137 is 0xC20000FF as an unsigned 32-bit number, and its lowest byte, FF, is
  // the 255 expected here.
  EXPECT_EQ(s->m_color.blue(), 255);
  OdDbSkyBackgroundPtr sky = OdDbSkyBackground::cast(db->getOdDbObjectId(0x42).openObject().get());
  ASSERT_FALSE(sky.isNull());
  EXPECT_EQ(static_cast<OdDbSkyBackgroundImpl*>(OdDbObjectImpl::getImpl(sky.get()))->m_sunId,
            db->getOdDbObjectId(0x41));
  OdDbIBLBackgroundPtr ibl = OdDbIBLBackground::cast(db->getOdDbObjectId(0x43).openObject().get());
  ASSERT_FALSE(ibl.isNull());
  EXPECT_EQ(ibl->imageName(), OdString(u"studio.hdr"));
  EXPECT_EQ(ibl->rotation(), 200.0);  // as read: the audit repairs it
  // This is the second 290 of the record, filed as 0; the first is 1, so mixing up the two would
  // fail here.
  EXPECT_FALSE(ibl->flag2());
  EXPECT_EQ(ibl->secondaryBackground(), db->getOdDbObjectId(0x40));
  OdDbRenderEnvironmentPtr environment =
      OdDbRenderEnvironment::cast(db->getOdDbObjectId(0x44).openObject().get());
  ASSERT_FALSE(environment.isNull());
  const auto* e =
      static_cast<OdDbRenderEnvironmentImpl*>(OdDbObjectImpl::getImpl(environment.get()));
  EXPECT_TRUE(e->m_fogEnabled);
  // The three 280 groups, 10, 20 and 30, become red, green and blue in the order they are filed.
  EXPECT_EQ(e->m_fogColor, OdCmEntityColor(10, 20, 30));
  // The far distance is the last of four 40 groups (1.0, 2.0, 3.0, 4.0), so a value skipped or
  // read twice before it would show here.
  EXPECT_EQ(e->m_fogFarDistance, 4.0);
}

TEST_F(BackgroundRead, ObjectsReadUnderTheirRecordNamesAndComeBackFromTheirOwnDxf) {
  kxdump::ReadResult r = read(dxfText(drawingWithBackgrounds()));
  ASSERT_FALSE(r.db.isNull());
  // A database that came from recovery would not prove that the normal read accepts these records.
  ASSERT_FALSE(r.recovered) << r.normalError;
  expectBackgrounds(r.db.get());
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_FALSE(again.db.isNull());
  ASSERT_FALSE(again.recovered) << again.normalError;
  expectBackgrounds(again.db.get());
}

}  // namespace
