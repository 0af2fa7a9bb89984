// A gradient hatch saved for a version without gradient fields comes back as a gradient when
// the drawing is read: the read's closing pass takes the round-trip xrecord into the hatch.
#include <cstring>
#include <iomanip>
#include <sstream>
#include "DxfReadTestSupport.h"
#include "db/entities/hatches/OdDbHatch.h"

using namespace dxfread;

namespace {

// The "Gradient1" chunk of a gradient named "LINEAR" from red (index 1) to blue (index 5).
std::string gradientChunkHex() {
  std::vector<unsigned char> bytes;
  auto put = [&](const void* v, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(v);
    bytes.insert(bytes.end(), p, p + n);
  };
  auto i32 = [&](std::int32_t v) { put(&v, 4); };
  auto i16 = [&](std::int16_t v) { put(&v, 2); };
  auto real = [&](double v) { put(&v, 8); };
  for (std::int32_t w : {123, 2, 1, 0}) i32(w);
  real(0.5);   // angle
  real(0.25);  // shift
  i32(0);      // two colours
  real(0.0);   // tint
  i32(2);
  for (auto [value, index] : {std::pair{0.0, 1u}, std::pair{1.0, 5u}}) {
    real(value);
    i32(24);
    i16(1);
    i16(0);
    i32(std::int32_t(0xC3000000u | index));
    i32(0), i32(0), i32(0);
  }
  i32(7);
  put("LINEAR", 7);
  std::ostringstream hex;
  for (unsigned char b : bytes)
    hex << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int(b);
  return hex.str();
}

// A solid square hatch (handle 40) in model space, `own` groups after its loop, its extension
// dictionary (50) named when `dictionary`.
Groups squareHatch(bool dictionary, const Groups& own) {
  Groups hatch = {{0, "HATCH"}, {5, "40"}};
  if (dictionary) hatch.insert(hatch.end(), {{102, "{ACAD_XDICTIONARY"}, {360, "50"}, {102, "}"}});
  const Groups fields = {
      {330, "1F"},  {100, "AcDbEntity"}, {8, "0"},    {62, "1"},    {100, "AcDbHatch"},
      {10, "0.0"},  {20, "0.0"},         {30, "0.0"}, {210, "0.0"}, {220, "0.0"},
      {230, "1.0"}, {2, "SOLID"},        {70, "1"},   {71, "0"},    {91, "1"},
      {92, "3"},    {72, "0"},           {73, "1"},   {93, "4"},    {10, "0.0"},
      {20, "0.0"},  {10, "4.0"},         {20, "0.0"}, {10, "4.0"},  {20, "4.0"},
      {10, "0.0"},  {20, "4.0"},         {97, "0"},   {75, "0"},    {76, "1"},
      {98, "0"},
  };
  hatch.insert(hatch.end(), fields.begin(), fields.end());
  hatch.insert(hatch.end(), own.begin(), own.end());
  return hatch;
}

Groups gradientDrawingWith(const Groups& entities) {
  Groups groups = smallDrawing();
  auto end = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("CIRCLE")));
  groups.insert(end, entities.begin(), entities.end());
  return groups;
}

// The small R2000 drawing with the square hatch whose extension dictionary (50) holds the
// round-trip xrecord (51) with `record`.
Groups drawingWithHatch(const Groups& record) {
  Groups groups = gradientDrawingWith(squareHatch(true, {}));
  Groups objects = {
      {0, "DICTIONARY"},
      {5, "50"},
      {330, "40"},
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
  objects.insert(objects.end(), record.begin(), record.end());
  auto sectionEnd =
      std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(sectionEnd.base() - 1, objects.begin(), objects.end());
  return groups;
}

}  // namespace

using HatchGradientRead = DxfReadTest;

TEST_F(HatchGradientRead, AGradientKeptBesideAnOlderHatchComesBackAndTheXrecordGoes) {
  kxdump::ReadResult r =
      read(dxfText(drawingWithHatch({{102, "Gradient1"}, {1004, gradientChunkHex()}})));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x40).openObject();
  auto* hatch = dynamic_cast<OdDbHatch*>(object.get());
  ASSERT_NE(hatch, nullptr);
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  EXPECT_EQ(impl->m_gradient, 1);
  EXPECT_EQ(impl->m_gradientName, OdString(u"LINEAR"));
  EXPECT_EQ(impl->m_patternAngle, 0.5);
  ASSERT_EQ(impl->m_gradientColors.size(), 2u);
  EXPECT_EQ(impl->m_gradientColors[1].colorIndex(), 5);
  EXPECT_TRUE(hatch->xdictionaryId().isNull() || hatch->xdictionaryId().isErased());
}

TEST_F(HatchGradientRead, DamagedGradientDataLeavesTheHatchAsReadAndTheDrawingLoads) {
  kxdump::ReadResult r = read(dxfText(drawingWithHatch({{102, "Gradient1"}, {1004, "0102"}})));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x40).openObject();
  auto* hatch = dynamic_cast<OdDbHatch*>(object.get());
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->hatchImpl()->m_gradient, 0);
  EXPECT_TRUE(hatch->fetchSolidFill());
}

// Writers that give a gradient colour as a true colour alone leave its index (63) out; the
// colour must still be read, or the fill comes out in a default colour instead of the gradient.
TEST_F(HatchGradientRead, GradientColoursGivenOnlyAsTrueColoursAreRead) {
  const Groups gradient = {{450, "1"},   {451, "0"},        {452, "0"},   {453, "2"},
                           {463, "0.0"}, {421, "16711680"}, {463, "1.0"}, {63, "5"},
                           {421, "255"}, {470, "LINEAR"}};
  kxdump::ReadResult r = read(dxfText(gradientDrawingWith(squareHatch(false, gradient))));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x40).openObject();
  auto* hatch = dynamic_cast<OdDbHatch*>(object.get());
  ASSERT_NE(hatch, nullptr);
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  EXPECT_EQ(impl->m_gradient, 1);
  ASSERT_EQ(impl->m_gradientColors.size(), 2u);
  EXPECT_TRUE(impl->m_gradientColors[0].isByColor());
  EXPECT_EQ(impl->m_gradientColors[0].red(), 255);
  EXPECT_EQ(impl->m_gradientColors[0].blue(), 0);
  EXPECT_TRUE(impl->m_gradientColors[1].isByColor());
  EXPECT_EQ(impl->m_gradientColors[1].blue(), 255);
  EXPECT_EQ(impl->m_gradientName, OdString(u"LINEAR"));
}
