// Lights and cameras read from a DXF file: a light's photometric xrecord comes back into its
// fields once the drawing is whole (the light is not open then), and goes; a light list keeps
// its lights by their handles. With KESTRIX_WRITE_FUZZ_SEEDS set to a folder the drawing with
// both is saved there as a seed of the DXF fuzzers.
#include <cstdlib>
#include <fstream>
#include <string>
#include "DxfReadTestSupport.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/render/OdDbLight.h"
#include "db/objects/render/OdDbLightList.h"

using namespace dxfread;

namespace {

class LightRead : public DxfReadTest {};

// The small drawing as an AC1027 file with a point light (40) whose extension dictionary (41)
// holds the photometric xrecord (42), and a camera (43).
Groups drawingWithLight() {
  Groups groups = smallDrawing();
  for (auto& group : groups)
    if (group.second == "AC1015") group.second = "AC1027";
  const Groups entities = {
      {0, "LIGHT"},       {5, "40"},   {330, "1F"},         {102, "{ACAD_XDICTIONARY"},
      {360, "41"},        {102, "}"},  {100, "AcDbEntity"}, {8, "0"},
      {100, "AcDbLight"}, {90, "1"},   {1, "lamp"},         {70, "2"},
      {10, "5.0"},        {20, "5.0"}, {30, "0.0"},         {0, "CAMERA"},
      {5, "43"},          {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}};
  const Groups objects = {{0, "DICTIONARY"},
                          {5, "41"},
                          {330, "40"},
                          {100, "AcDbDictionary"},
                          {280, "1"},
                          {3, "ADSK_XREC_PHOTOMETRICLIGHTINFO"},
                          {360, "42"},
                          {0, "XRECORD"},
                          {5, "42"},
                          {330, "41"},
                          {100, "AcDbXrecord"},
                          {280, "1"},
                          {300, "web.ies"},
                          {76, "1"},
                          {77, "2"}};
  auto endOf = [&groups](const char* section) {
    auto at = std::find(groups.begin(), groups.end(), std::pair<int, std::string>{2, section});
    return std::find(at, groups.end(), std::pair<int, std::string>{0, "ENDSEC"});
  };
  groups.insert(endOf("ENTITIES"), entities.begin(), entities.end());
  groups.insert(endOf("OBJECTS"), objects.begin(), objects.end());
  return groups;
}

TEST_F(LightRead, PhotometricXrecordIsFoldedIntoTheLight) {
  kxdump::ReadResult r = read(dxfText(drawingWithLight()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbLightPtr light = OdDbLight::cast(db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(light.isNull());
  EXPECT_EQ(light->name(), OdString(u"lamp"));
  EXPECT_TRUE(light->hasPhotometricData());
  EXPECT_EQ(light->glyphDisplay(), 2);
  EXPECT_TRUE(light->hasTarget());
  EXPECT_EQ(light->webFileName(), OdString(u"web.ies"));
  EXPECT_TRUE(db->getOdDbObjectId(0x42).isErased());
  EXPECT_TRUE(db->getOdDbObjectId(0x41).isErased());
  EXPECT_FALSE(OdDbCamera::cast(db->getOdDbObjectId(0x43).openObject().get()).isNull());
}

TEST_F(LightRead, LightListKeepsItsLightsByHandle) {
  Groups groups = drawingWithLight();
  const Groups list = {{0, "LIGHTLIST"}, {5, "44"},  {330, "C"}, {100, "AcDbLightList"},
                       {90, "1"},        {90, "2"},  {5, "40"},  {1, "lamp"},
                       {5, "4A"},        {1, "gone"}};
  auto root = std::find(groups.begin(), groups.end(), std::pair<int, std::string>{350, "D"});
  root = groups.insert(root + 1, {{3, "LIGHTS"}, {350, "44"}});
  auto end = std::find(root, groups.end(), std::pair<int, std::string>{0, "ENDSEC"});
  groups.insert(end, list.begin(), list.end());
  const std::string text = dxfText(groups);
  const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  if (seeds) std::ofstream(std::string(seeds) + "/lights.dxf", std::ios::binary) << text;
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbLightListPtr lights = OdDbLightList::cast(r.db->getOdDbObjectId(0x44).openObject().get());
  ASSERT_FALSE(lights.isNull());
  ASSERT_EQ(lights->lights().size(), 2u);
  EXPECT_EQ(OdUInt64(lights->lights()[0].handle), 0x40u);
  EXPECT_EQ(lights->lights()[1].name, OdString(u"gone"));
  EXPECT_EQ(OdUInt64(lights->lights()[1].handle), 0x4Au);
}

}  // namespace
