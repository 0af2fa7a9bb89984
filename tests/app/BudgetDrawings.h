// Drawings that grow past a conversion's memory budget from a small file, for the tests and the
// benchmarks of the budget: web lights naming one large photometric file, tori drawn at the
// most isolines, a DWF package whose page inflates to millions of lines, and thousands of images
// of one picture file.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/app/SolidSatFixture.h"
#include "tests/dwfimport/W2dFixture.h"
#include "tests/dwfimport/ZipFixture.h"

namespace kxtest {

inline std::string budgetDxfGroups(const std::vector<std::pair<int, std::string>>& items) {
  std::string text;
  for (const auto& [code, value] : items) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// One solid hatch of `count` triangles with corners at random in a square of 100: each crosses
// hundreds of others, and the fill's pieces grow with the square of their number.
inline std::string randomTriangleHatch(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coordinate(0.0, 100.0);
  std::string text = budgetDxfGroups({{0, "HATCH"},
                                      {5, "40"},
                                      {100, "AcDbEntity"},
                                      {8, "0"},
                                      {62, "1"},
                                      {100, "AcDbHatch"},
                                      {10, "0"},
                                      {20, "0"},
                                      {30, "0"},
                                      {210, "0"},
                                      {220, "0"},
                                      {230, "1"},
                                      {2, "SOLID"},
                                      {70, "1"},
                                      {71, "0"},
                                      {91, std::to_string(count)}});
  for (int i = 0; i < count; ++i) {
    text += budgetDxfGroups({{92, "3"}, {72, "0"}, {73, "1"}, {93, "3"}});
    for (int corner = 0; corner < 3; ++corner)
      text += budgetDxfGroups(
          {{10, std::to_string(coordinate(random))}, {20, std::to_string(coordinate(random))}});
    text += budgetDxfGroups({{97, "0"}});
  }
  return text + budgetDxfGroups({{75, "1"}, {76, "1"}, {98, "0"}});
}

inline const std::string kBudgetDrawingHead =
    budgetDxfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}});

// A drawing of the entities.
inline std::string drawingOf(const std::string& entities) {
  return kBudgetDrawingHead + budgetDxfGroups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
         budgetDxfGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

// A drawing of `inserts` references to a block of the entities, side by side.
inline std::string blockInsertedDrawing(const std::string& entities, int inserts) {
  std::string text = kBudgetDrawingHead +
                     budgetDxfGroups({{0, "SECTION"},
                                      {2, "BLOCKS"},
                                      {0, "BLOCK"},
                                      {5, "30"},
                                      {100, "AcDbEntity"},
                                      {8, "0"},
                                      {100, "AcDbBlockBegin"},
                                      {2, "T"},
                                      {70, "0"},
                                      {10, "0"},
                                      {20, "0"},
                                      {30, "0"},
                                      {3, "T"}}) +
                     entities +
                     budgetDxfGroups({{0, "ENDBLK"},
                                      {5, "31"},
                                      {100, "AcDbEntity"},
                                      {8, "0"},
                                      {100, "AcDbBlockEnd"},
                                      {0, "ENDSEC"},
                                      {0, "SECTION"},
                                      {2, "ENTITIES"}});
  for (int i = 0; i < inserts; ++i)
    text += budgetDxfGroups({{0, "INSERT"},
                             {5, std::to_string(1000 + i)},
                             {100, "AcDbEntity"},
                             {8, "0"},
                             {100, "AcDbBlockReference"},
                             {2, "T"},
                             {10, std::to_string(i % 20)},
                             {20, std::to_string(i / 20)}});
  return text + budgetDxfGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

inline int defaultImageBrightness(int /*image*/) { return 50; }

// What varies between the drawings of many images of one picture file.
struct ImagesOfOneFile {
  // Image i's brightness (its group 281).
  int (*brightness)(int image) = defaultImageBrightness;
  // Whether both dictionaries give their merge style (group 281: 1, keep the existing entry).
  bool dictionaryMergeStyles = false;
};

// A drawing of `count` images, each with a definition of its own naming the picture file `file`
// of `pixels` x `pixels`, one unit square each in rows of fifty.
inline std::string imagesOfOneFile(const std::string& file, int pixels, int count,
                                   const ImagesOfOneFile& options = {}) {
  const std::string side = std::to_string(pixels), pixel = std::to_string(1.0 / pixels);
  std::string entities, definitions, names;
  for (int i = 0; i < count; ++i) {
    const std::string image = std::to_string(0x1000 + 2 * i), def = std::to_string(0x1001 + 2 * i);
    entities += budgetDxfGroups({{0, "IMAGE"},
                                 {5, image},
                                 {100, "AcDbEntity"},
                                 {8, "0"},
                                 {100, "AcDbRasterImage"},
                                 {90, "0"},
                                 {10, std::to_string(1.2 * (i % 50))},
                                 {20, std::to_string(1.2 * (i / 50))},
                                 {30, "0"},
                                 {11, pixel},
                                 {21, "0"},
                                 {31, "0"},
                                 {12, "0"},
                                 {22, pixel},
                                 {32, "0"},
                                 {13, side},
                                 {23, side},
                                 {340, def},
                                 {70, "7"},
                                 {280, "0"},
                                 {281, std::to_string(options.brightness(i))},
                                 {282, "50"},
                                 {283, "0"}});
    names += budgetDxfGroups({{3, "PIC" + std::to_string(i)}, {350, def}});
    definitions += budgetDxfGroups({{0, "IMAGEDEF"},
                                    {5, def},
                                    {330, "50"},
                                    {100, "AcDbRasterImageDef"},
                                    {90, "0"},
                                    {1, file},
                                    {10, side},
                                    {20, side},
                                    {11, pixel},
                                    {21, pixel},
                                    {280, "1"},
                                    {281, "0"}});
  }
  const std::string mergeStyle = options.dictionaryMergeStyles ? budgetDxfGroups({{281, "1"}}) : "";
  return kBudgetDrawingHead + budgetDxfGroups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
         budgetDxfGroups({{0, "ENDSEC"},
                          {0, "SECTION"},
                          {2, "OBJECTS"},
                          {0, "DICTIONARY"},
                          {5, "C"},
                          {100, "AcDbDictionary"}}) +
         mergeStyle + budgetDxfGroups({{3, "ACAD_IMAGE_DICT"}, {350, "50"}}) +
         budgetDxfGroups({{0, "DICTIONARY"}, {5, "50"}, {330, "C"}, {100, "AcDbDictionary"}}) +
         mergeStyle + names + definitions + budgetDxfGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

// An IES photometric file of `vertical` x `horizontal` angles over the whole turn (the largest
// web a light keeps has 2^18 values: 361 x 721 is some 1 MB of text).
inline std::string largeIesFile(int vertical = 361, int horizontal = 721) {
  std::string text = "IESNA:LM-63-1995\n[TEST] a fine web\nTILT=NONE\n1 1000 1 " +
                     std::to_string(vertical) + " " + std::to_string(horizontal) +
                     " 1 1 0 0 0\n1 1 100\n";
  const auto angles = [&text](int count, double turn) {
    for (int i = 0; i < count; ++i)
      text += std::to_string(turn * i / (count - 1)) + (i + 1 < count ? " " : "\n");
  };
  angles(vertical, 180.0);
  angles(horizontal, 360.0);
  for (int h = 0; h < horizontal; ++h)
    for (int v = 0; v < vertical; ++v)
      text += std::to_string(100 + (v * 7 + h) % 50) + (v + 1 < vertical ? " " : "\n");
  return text;
}

// A drawing of `count` web lights in rows of fifty, each naming the photometric file `web`.
inline std::string webLightsDxf(int count, const std::string& web) {
  std::string entities, objects;
  const auto hex = [](int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return std::string(text);
  };
  for (int i = 0; i < count; ++i) {
    const int light = 0x1000 + 3 * i;
    entities += budgetDxfGroups({{0, "LIGHT"},
                                 {5, hex(light)},
                                 {102, "{ACAD_XDICTIONARY"},
                                 {360, hex(light + 1)},
                                 {102, "}"},
                                 {100, "AcDbEntity"},
                                 {8, "0"},
                                 {100, "AcDbLight"},
                                 {90, "1"},
                                 {1, "L" + std::to_string(i)},
                                 {70, "10"},
                                 {10, std::to_string(i % 50 * 10)},
                                 {20, std::to_string(i / 50 * 10)},
                                 {30, "0"}});
    objects += budgetDxfGroups({{0, "DICTIONARY"},
                                {5, hex(light + 1)},
                                {330, hex(light)},
                                {100, "AcDbDictionary"},
                                {280, "1"},
                                {3, "ADSK_XREC_PHOTOMETRICLIGHTINFO"},
                                {360, hex(light + 2)},
                                {0, "XRECORD"},
                                {5, hex(light + 2)},
                                {330, hex(light + 1)},
                                {100, "AcDbXrecord"},
                                {280, "1"},
                                {300, web},
                                {76, "1"},
                                {77, "1"}});
  }
  return budgetDxfGroups({{0, "SECTION"},
                          {2, "HEADER"},
                          {9, "$ACADVER"},
                          {1, "AC1027"},
                          {0, "ENDSEC"},
                          {0, "SECTION"},
                          {2, "ENTITIES"}}) +
         entities + budgetDxfGroups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}}) + objects +
         budgetDxfGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

// The SAT text of a torus about the origin.
inline std::string torusSat(double majorRadius, double minorRadius) {
  ACIS::File file;
  file.buildTorus(majorRadius, minorRadius);
  auto out = OdMemoryStream::createNew();
  file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
  std::string text(std::size_t(out->length()), '\0');
  out->rewind();
  out->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

// A drawing of `count` tori side by side in rows of a hundred, each a 3D solid of its own,
// drawn at ISOLINES `isolines` (2047 is the most).
inline std::string toriDxf(int count, int isolines) {
  const std::string sat = torusSat(10, 3);
  const std::string centre = "torus-surface $-1 -1 $-1 0 0 0 ";
  const std::size_t at = sat.find(centre);
  std::string text = budgetDxfGroups({{0, "SECTION"},
                                      {2, "HEADER"},
                                      {9, "$ACADVER"},
                                      {1, "AC1015"},
                                      {9, "$ISOLINES"},
                                      {70, std::to_string(isolines)},
                                      {0, "ENDSEC"},
                                      {0, "SECTION"},
                                      {2, "ENTITIES"}});
  for (int i = 0; i < count; ++i) {
    std::string placed = sat;
    if (at != std::string::npos)
      placed.replace(at, centre.size(),
                     "torus-surface $-1 -1 $-1 " + std::to_string(i % 100 * 30) + " " +
                         std::to_string(i / 100 * 30) + " 0 ");
    text +=
        "0\n3DSOLID\n8\n0\n100\nAcDbEntity\n100\nAcDbModelerGeometry\n70\n1\n" + satGroups(placed);
  }
  return text + budgetDxfGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

// A DWF 6 package of one sheet whose page holds `lines` short lines, most of them alike, so
// that the page deflates some eighty times (within what a package may ask of its entries).
inline std::vector<std::uint8_t> dwfOfLines(long lines) {
  W2dFixture w;
  std::uint32_t seed = 1;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return std::int32_t(seed >> 16 & 0x7FFF) % range;
  };
  TD_DWF_IMPORT::W2dPoint at{0, 0};
  for (long i = 0; i < lines; ++i) {
    TD_DWF_IMPORT::W2dPoint from = at;
    if (i % 80 == 0) from = {std::int32_t(next(8000)), std::int32_t(next(8000))};
    const TD_DWF_IMPORT::W2dPoint to{from.x + 100, from.y + (i % 2 ? 1 : 0)};
    w.op(TD_DWF_IMPORT::kW2dLine16).point(from, false).point(to, false);
    at = {from.x, from.y + 1};
  }
  const std::string manifest =
      "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\" version=\"6.0\"><dwf:Sections>"
      "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"s1\" title=\"Plan\"><dwf:Toc>"
      "<dwf:Resource role=\"2d streaming graphics\" mime=\"application/x-w2d\" "
      "href=\"s1\\page.w2d\"/><dwf:Resource role=\"descriptor\" mime=\"text/xml\" "
      "href=\"s1\\descriptor.xml\"/></dwf:Toc></dwf:Section></dwf:Sections></dwf:Manifest>";
  const std::string descriptor =
      "<ePlot:Page xmlns:ePlot=\"DWF-ePlot:1.2\"><ePlot:Paper units=\"mm\" width=\"420\" "
      "height=\"297\" color=\"255 255 255\"/><ePlot:Properties><ePlot:Property name=\"Layout "
      "Name\" value=\"Plan\" category=\"AutoCAD Drawing\"/></ePlot:Properties></ePlot:Page>";
  ZipFixture zip;
  zip.add("manifest.xml", manifest, true).add("s1\\descriptor.xml", descriptor);
  zip.add("s1\\page.w2d", w.end().text(), true);
  return zip.bytes();
}

}  // namespace kxtest
