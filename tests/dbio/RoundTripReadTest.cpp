// What an older file version keeps for newer properties comes back on every read: an entity's
// "ACAD" markers as its fields are read, the round-trip xrecords of layers and styles in the
// closing steps. Consumed data leaves the drawing.
#include <algorithm>
#include <filesystem>
#include "DxfReadTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"

using namespace dxfread;

namespace {

// Extended data names its application in group 1001, and DXF expects that name to be registered
// here, so the LINE's "ACAD" data depends on this table. Handles 9 and 12 must not be used by
// another record of the drawing.
const Groups kAppIdTable = {
    {0, "TABLE"},
    {2, "APPID"},
    {5, "9"},
    {330, "0"},
    {100, "AcDbSymbolTable"},
    {70, "1"},
    {0, "APPID"},
    {5, "12"},
    {330, "9"},
    {100, "AcDbSymbolTableRecord"},
    {100, "AcDbRegAppTableRecord"},
    {2, "ACAD"},
    {70, "0"},
    {0, "ENDTAB"},
};

// The small drawing with the regapp "ACAD", `lineXdata` after the LINE's own groups, and layer
// "Walls" (11) holding the round-trip xrecord 51 with `layerData` when that is not empty.
Groups drawingWith(const Groups& lineXdata, const Groups& layerData) {
  Groups groups = smallDrawing();
  auto tables = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("TABLES")));
  groups.insert(tables + 1, kAppIdTable.begin(), kAppIdTable.end());
  // Searched afresh after each insert, which invalidates earlier iterators. Code 0 opens a new
  // record, so groups placed just before the CIRCLE still belong to the LINE.
  auto lineEnd = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("CIRCLE")));
  groups.insert(lineEnd, lineXdata.begin(), lineXdata.end());
  if (layerData.empty()) return groups;
  auto layer = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("11")));
  groups.insert(layer + 1, {{102, "{ACAD_XDICTIONARY"}, {360, "50"}, {102, "}"}});
  Groups objects = {
      {0, "DICTIONARY"},
      {5, "50"},
      {330, "11"},
      {100, "AcDbDictionary"},
      {281, "1"},
      {3, "ACAD_XREC_ROUNDTRIP"},
      {360, "51"},
      {0, "XRECORD"},
      {5, "51"},
      {330, "50"},
      {100, "AcDbXrecord"},
      {280, "1"},
  };
  // The XRECORD has to stay last in the list: the appended groups then become its data.
  objects.insert(objects.end(), layerData.begin(), layerData.end());
  // The reverse search stops at the last ENDSEC and base() points one past it. With ENDSEC at
  // index 200, base() is 201 and the insert happens at 200, inside the last section, which must be
  // OBJECTS.
  auto end = std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end.base() - 1, objects.begin(), objects.end());
  return groups;
}

}  // namespace

using RoundTripRead = DxfReadTest;

TEST_F(RoundTripRead, EntityMarkersComeBackAndLeaveTheExtendedData) {
  // Each marker string is followed by the 1070 group with its value; "kept" has none and is no
  // marker. 141 is 128 + 13, and the weight expected is that of index 13.
  kxdump::ReadResult r = read(dxfText(drawingWith({{1001, "ACAD"},
                                                   {1000, "RTLwPs"},
                                                   {1070, "141"},
                                                   {1000, "RTShadowFlags"},
                                                   {1070, "2"},
                                                   {1000, "kept"}},
                                                  {})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x30).openObject();
  auto* line = dynamic_cast<OdDbEntity*>(object.get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->lineWeight(), 60);  // index 13
  EXPECT_FALSE(line->castsShadows());
  // Only what the markers did not claim stays.
  OdResBufPtr rest = line->xdataForApplication(u"ACAD");
  // The head of the chain is the application name itself, so the surviving string is the second
  // item and must be the last.
  ASSERT_FALSE(rest.isNull());
  ASSERT_NE(rest->next(), nullptr);
  EXPECT_EQ(rest->next()->getString().toUtf8(), "kept");
  EXPECT_EQ(rest->next()->next(), nullptr);
}

TEST_F(RoundTripRead, LayerXrecordIsAppliedAndRemoved) {
  // The true colour 0xC20A141E ends in the bytes 0A 14 1E, red 10, green 20, blue 30. It must win
  // over the colour index 1 given before it. In decimal it is 3255440414, beyond a signed 32-bit
  // integer.
  kxdump::ReadResult r = read(dxfText(drawingWith({}, {{102, "LINEWEIGHT"},
                                                       {280, "13"},
                                                       {102, "PLOTBIT"},
                                                       {280, "0"},
                                                       {102, "COLORACI"},
                                                       {70, "1"},
                                                       {102, "COLORTRUE"},
                                                       {90, std::to_string(0xC20A141E)}})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x11).openObject();
  auto* layer = dynamic_cast<OdDbLayerTableRecord*>(object.get());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->lineweight(), 60);
  EXPECT_FALSE(layer->isPlottable());
  EXPECT_TRUE(layer->color().isByColor());
  EXPECT_EQ(layer->color().blue(), 30);
  // The xrecord was the only entry of dictionary 50, so once it is consumed the layer must let go
  // of the dictionary as well.
  EXPECT_TRUE(layer->xdictionaryId().isNull());
  EXPECT_TRUE(r.db->getOdDbObjectId(0x51).isErased());
}

TEST_F(RoundTripRead, MalformedLayerDataWarnsAndStays) {
  // Cleared first so that a warning found below can only come from this read.
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(drawingWith({}, {{102, "LINEWEIGHT"}, {1, "thin"}})));
  ASSERT_FALSE(r.recovered) << r.normalError;
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("Invalid ResBuf") != std::string::npos;
  }));
  EXPECT_FALSE(r.db->getOdDbObjectId(0x51).isErased());
}
