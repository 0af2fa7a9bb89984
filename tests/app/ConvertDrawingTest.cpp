// Whole conversions: a drawing file read, prepared and drawn through the picture device into a
// saved picture, and the drawings that must fail instead, each with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/kernel/OdConsole.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ConverterFixture.h"
#include "tests/dwfimport/FontPackageFixture.h"
#include "tests/dwfimport/ZipFixture.h"
#include "tests/support/Corpus.h"
#include "tests/support/TrueTypeFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = kxtest::ConverterFixture::kWidth;
constexpr int kHeight = kxtest::ConverterFixture::kHeight;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

using Groups = std::vector<std::pair<int, std::string>>;

std::string dxfText(const Groups& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A plan-view drawing with an active viewport, the layers "0" (white) and "WALLS" (red), and
// the given entities in model space (and the BLOCKS section's groups, when given).
std::string drawingWith(const Groups& entities, const Groups& blocks = {}) {
  Groups groups = {
      {0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"},   {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},  {0, "TABLE"},      {2, "VPORT"},  {70, "1"},
      {0, "VPORT"},   {2, "*ACTIVE"}, {70, "0"},         {10, "0.0"},   {20, "0.0"},
      {11, "1.0"},    {21, "1.0"},    {12, "50.0"},      {22, "50.0"},  {16, "0.0"},
      {26, "0.0"},    {36, "1.0"},    {40, "100.0"},     {41, "2.0"},   {0, "ENDTAB"},
      {0, "TABLE"},   {2, "LAYER"},   {70, "2"},         {0, "LAYER"},  {2, "0"},
      {70, "0"},      {62, "7"},      {6, "CONTINUOUS"}, {0, "LAYER"},  {2, "WALLS"},
      {70, "0"},      {62, "1"},      {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "ENDSEC"},
  };
  if (!blocks.empty()) {
    groups.insert(groups.end(), {{0, "SECTION"}, {2, "BLOCKS"}});
    groups.insert(groups.end(), blocks.begin(), blocks.end());
    groups.push_back({0, "ENDSEC"});
  }
  groups.insert(groups.end(), {{0, "SECTION"}, {2, "ENTITIES"}});
  groups.insert(groups.end(), entities.begin(), entities.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(groups);
}

Groups line(const std::string& layer, double x1, double y1, double x2, double y2) {
  return {{0, "LINE"},
          {8, layer},
          {10, std::to_string(x1)},
          {20, std::to_string(y1)},
          {30, "0.0"},
          {11, std::to_string(x2)},
          {21, std::to_string(y2)},
          {31, "0.0"}};
}

// Two horizontal lines ten units long: white at y 5, red (layer WALLS) at y 0.
std::string twoLines() {
  Groups entities = line("0", 0, 5, 10, 5);
  const Groups walls = line("WALLS", 0, 0, 10, 0);
  entities.insert(entities.end(), walls.begin(), walls.end());
  return drawingWith(entities);
}

int countPixels(const kx::gfx::Image& picture, std::uint32_t colour) {
  return static_cast<int>(std::count(picture.pixels().begin(), picture.pixels().end(), colour));
}

class ConvertDrawingTest : public kxtest::ConverterFixture {
 protected:
  // Converts the file; on success answers the saved picture.
  bool convert(const std::string& input, kx::gfx::Image& picture) {
    std::string name = (dir.path() / "out" / fs::path(input).stem()).string();
    fs::create_directories(dir.path() / "out");
    if (!converter().convertFile(input, name)) return false;
    EXPECT_EQ(fs::path(name).extension(), ".png");
    picture = kx::gfx::loadImage(name);
    return true;
  }
  bool outputIsEmpty() const {
    return !fs::exists(dir.path() / "out") || fs::is_empty(dir.path() / "out");
  }
};

TEST_F(ConvertDrawingTest, EntitiesAreDrawnInTheirColoursAndPlacesAndListedLayersAreLeftOut) {
  const std::string input = dir.write("lines.dxf", twoLines());
  struct Case {
    std::vector<std::string> offLayers;
    bool wallsDrawn;
  };
  // Layer names match without regard to case, but blanks are part of the name.
  const Case cases[] = {{{}, true}, {{"walls"}, false}, {{" walls"}, true}, {{"0"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offLayers.empty() ? "no layer off" : "off: '" + c.offLayers[0] + "'");
    converter().offLayers = c.offLayers;
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    // Zoomed to the extents: the 10 x 5 lines fill the 2:1 picture, y up, the red one below.
    EXPECT_EQ(picture.pixel(kWidth / 2, kHeight / 2), kBlack);
    const int red = countPixels(picture, kRed);
    if (c.wallsDrawn) {
      EXPECT_GT(red, kWidth * 9 / 10);
    } else {
      EXPECT_EQ(red, 0);
    }
    const bool whiteOnLayer0 = c.offLayers != std::vector<std::string>{"0"};
    EXPECT_EQ(countPixels(picture, kWhite) > kWidth * 9 / 10, whiteOnLayer0);
    bool redBelowWhite = true;
    for (int x = 10; x < kWidth - 10 && c.wallsDrawn && whiteOnLayer0; x += 20) {
      int red = -1, white = -1;
      for (int y = 0; y < kHeight; ++y) {
        if (picture.pixel(x, y) == kRed) red = y;
        if (picture.pixel(x, y) == kWhite) white = y;
      }
      redBelowWhite = redBelowWhite && red > kHeight * 3 / 4 && white >= 0 && white < kHeight / 4;
    }
    EXPECT_TRUE(redBelowWhite);
  }
}

// A DWF sheet given as a single W2D stream (ASCII opcodes: a red layer of two lines, a white
// one, and a red filled triangle) converts like a drawing: zoomed to its extents, in its colours.
TEST_F(ConvertDrawingTest, AW2dSheetIsImportedAndDrawnInItsColours) {
  const std::string input = dir.write(
      "sheet.w2d",
      "(W2D V06.00)(Layer 1 'Walls')C 1 L 0,0 1000,0 L 0,500 1000,500 C 7 L 0,250 1000,250 "
      "C 1 F (FillPattern Solid)(Polygon 3 400,100 600,100 500,200) f (EndOfDWF)");
  kx::gfx::Image picture;
  ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
  ASSERT_EQ(picture.width(), kWidth);
  EXPECT_GT(countPixels(picture, kRed), 2 * kWidth * 9 / 10 + 100);  // two lines and the fill
  EXPECT_GT(countPixels(picture, kWhite), kWidth * 9 / 10);
}

// A DWF package that embeds the font its text names is drawn in that font: the test's face
// draws each capital as a filled square, so "AB" becomes one solid bar where, without the
// embedded font, a substitute draws two thin letters. The import's progress lines go to the
// console with the meter's texts.
TEST_F(ConvertDrawingTest, ADwfPackagesEmbeddedFontDrawsItsText) {
  int lit[2] = {0, 0};
  for (int embedded = 0; embedded < 2; ++embedded) {
    SCOPED_TRACE(embedded ? "embedded" : "not embedded");
    std::vector<std::vector<std::uint8_t>> fonts;
    if (embedded) fonts.push_back(blockTrueTypeFont("Kestrix Block Face"));
    const std::vector<std::uint8_t> bytes = packageWithEmbeddedFonts(fonts);
    const std::string input = dir.write("fonts.dwf", std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> printed;
    const OdPrintConsoleFunc previous =
        odSetPrintConsoleFunc([&](const OdString& text) { printed.push_back(text.toUtf8()); });
    kx::gfx::Image picture;
    const bool converted = convert(input, picture);
    odSetPrintConsoleFunc(previous);
    ASSERT_TRUE(converted) << converter().failureReason();
    lit[embedded] = countPixels(picture, kWhite);
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(printed[0], "Meter Limit: 100\n");
    EXPECT_EQ(printed[1], "------- Started \n");
    EXPECT_EQ(printed.back(), "Progress: 100.00%\n");
  }
  // The bar (some 60 by 22 pixels) is a thousand pixels more than the letters' strokes.
  EXPECT_GT(lit[1], lit[0] + 1000);
}

// A conversion alone may have fontconfig read its configuration on another thread while its
// drawing is read: its text, its picture and its report of fonts are those of the one-thread
// path. (Whichever path runs first in the process does the read.)
TEST_F(ConvertDrawingTest, TextIsTheSameWhetherTheFontLookupIsPreparedBesideTheRead) {
  const auto label = [](const std::string& layer, const std::string& y, const std::string& text) {
    return Groups{{0, "TEXT"}, {8, layer}, {10, "0"}, {20, y}, {30, "0"}, {40, "8"}, {1, text}};
  };
  Groups labels = label("0", "0", "Warm start");
  const Groups second = label("WALLS", "20", "second line");
  labels.insert(labels.end(), second.begin(), second.end());
  const std::string input = dir.write("label.dxf", drawingWith(labels));
  std::vector<kx::gfx::Image> pictures(2);
  std::vector<std::string> missingFonts;
  const std::uintmax_t floors[] = {0, std::numeric_limits<std::uintmax_t>::max()};
  for (int path = 0; path < 2; ++path) {
    converter().setFontLookupWarmupBytes(floors[path]);
    converter().clearMissingFonts();
    ASSERT_TRUE(convert(input, pictures[path])) << converter().failureReason();
    missingFonts.push_back(converter().missingFonts());
  }
  converter().setFontLookupWarmupBytes(CIMGOpenDwg::kFontLookupWarmupBytes);
  EXPECT_GT(countPixels(pictures[0], kRed), 20);  // the second label was drawn
  EXPECT_TRUE(pictures[0].pixels() == pictures[1].pixels());
  EXPECT_EQ(missingFonts[0], missingFonts[1]);
}

TEST_F(ConvertDrawingTest, DrawingsWithoutUsableExtentsStillGiveAPictureOfTheRequestedSize) {
  const struct {
    const char* name;
    Groups entities;
  } cases[] = {
      {"nothing", {}},
      {"a line of no length", line("0", 3, 3, 3, 3)},
      {"a line too long to measure", line("0", -1e308, 0, 1e308, 0)},
      {"coordinates that are no numbers",
       {{0, "LINE"}, {8, "0"}, {10, "nan"}, {20, "0"}, {11, "inf"}, {21, "-inf"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = dir.write("degenerate.dxf", drawingWith(c.entities));
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    EXPECT_EQ(picture.width(), kWidth);
    EXPECT_EQ(picture.height(), kHeight);
  }
}

// One entity reaching beyond any drawing (a coordinate of 1e100 or more) beside the two lines:
// the zoom leaves it out, and the lines still fill the picture instead of shrinking to a dot.
TEST_F(ConvertDrawingTest, AnEntityReachingBeyondAnyDrawingLeavesTheZoomToTheRest) {
  const struct {
    const char* name;
    Groups entity;
  } cases[] = {
      {"a line to 1e308", {{0, "LINE"}, {8, "0"}, {10, "5"}, {20, "2"}, {11, "1e308"}, {21, "2"}}},
      {"a point at -1e100", {{0, "POINT"}, {8, "0"}, {10, "-1e100"}, {20, "2"}}},
      {"a circle of radius 1e300", {{0, "CIRCLE"}, {8, "0"}, {10, "5"}, {20, "2"}, {40, "1e300"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Groups entities = line("0", 0, 5, 10, 5);
    const Groups walls = line("WALLS", 0, 0, 10, 0);
    entities.insert(entities.end(), walls.begin(), walls.end());
    entities.insert(entities.end(), c.entity.begin(), c.entity.end());
    const std::string input = dir.write("far.dxf", drawingWith(entities));
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    EXPECT_GT(countPixels(picture, kRed), kWidth * 9 / 10);
  }
}

// An entity at or through 1e308 beside the two lines: the view's transform takes its points
// past the largest double (through a glyph's placement, a spline's tessellation, a hatch's
// boundary, a wide polyline's segments). Each primitive with such a point is left out whole
// and told as not drawn, a text as one however many strokes its glyphs have; the picture is
// the two lines' alone. Drawn as they came, a text's NaN points painted a column at the
// picture's left edge and a spline's infinite ones a line across it, and the hatch and the
// wide polyline vanished with nothing told.
TEST_F(ConvertDrawingTest, PrimitivesWhosePointsOverflowInThePictureAreToldAsNotDrawn) {
  const std::string far = "1e308";
  const struct {
    const char* name;
    Groups entity;
    std::string notDrawn;
  } cases[] = {
      {"a line to 1e308",
       {{0, "LINE"}, {8, "0"}, {10, "5"}, {20, "2"}, {11, far}, {21, "2"}},
       "1 primitive"},
      {"a text at 1e308",
       {{0, "TEXT"}, {8, "0"}, {10, far}, {20, "2"}, {40, "1"}, {1, "FAR"}},
       "1 primitive"},
      {"a multiline text at 1e308",
       {{0, "MTEXT"},
        {8, "0"},
        {100, "AcDbEntity"},
        {100, "AcDbMText"},
        {10, far},
        {20, "2"},
        {40, "1"},
        {41, "20"},
        {71, "1"},
        {1, "FAR"}},
       "1 primitive"},
      {"a spline through 1e308",
       {{0, "SPLINE"}, {8, "0"},  {100, "AcDbEntity"}, {100, "AcDbSpline"}, {70, "8"}, {71, "3"},
        {72, "8"},     {73, "4"}, {40, "0"},           {40, "0"},           {40, "0"}, {40, "0"},
        {40, "1"},     {40, "1"}, {40, "1"},           {40, "1"},           {10, "1"}, {20, "1"},
        {10, "3"},     {20, "4"}, {10, far},           {20, "3"},           {10, "9"}, {20, "1"}},
       "1 primitive"},
      {"a solid hatch with a vertex at 1e308",
       {{0, "HATCH"}, {8, "0"},   {100, "AcDbEntity"}, {100, "AcDbHatch"}, {10, "0"},    {20, "0"},
        {30, "0"},    {210, "0"}, {220, "0"},          {230, "1"},         {2, "SOLID"}, {70, "1"},
        {71, "0"},    {91, "1"},  {92, "2"},           {72, "0"},          {73, "1"},    {93, "3"},
        {10, "1"},    {20, "1"},  {10, far},           {20, "1"},          {10, "4"},    {20, "4"},
        {97, "0"},    {75, "0"},  {76, "1"},           {98, "0"}},
       "1 primitive"},
      {"a wide polyline with a vertex at 1e308",
       {{0, "LWPOLYLINE"},
        {8, "0"},
        {100, "AcDbEntity"},
        {100, "AcDbPolyline"},
        {90, "3"},
        {70, "0"},
        {43, "0.5"},
        {10, "1"},
        {20, "1"},
        {10, far},
        {20, "1"},
        {10, "4"},
        {20, "4"}},
       "2 primitives"},
  };
  const auto picture = [&](const Groups& more) {
    Groups entities = line("0", 0, 5, 10, 5);
    const Groups walls = line("WALLS", 0, 0, 10, 0);
    entities.insert(entities.end(), walls.begin(), walls.end());
    entities.insert(entities.end(), more.begin(), more.end());
    std::string text = drawingWith(entities);
    text.replace(text.find("AC1009"), 6, "AC1015");
    kx::gfx::Image drawn;
    EXPECT_TRUE(convert(dir.write("far.dxf", text), drawn)) << converter().failureReason();
    return drawn;
  };
  const kx::gfx::Image lines = picture({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kx::gfx::Image drawn = picture(c.entity);
    EXPECT_EQ(converter().omissions().text(), c.notDrawn);
    EXPECT_TRUE(drawn.pixels() == lines.pixels());
  }
}

// An image beside the two lines, placed at 1e308 or with a pixel vector of that length: its
// corners overflow on their way to the picture, and it is told as a primitive not drawn, as a
// line there is. It vanished with nothing told. The same image in reach is drawn, and its
// frame is switched off so that the picture alone is counted.
TEST_F(ConvertDrawingTest, AnImageWhoseCornersOverflowInThePictureIsToldAsNotDrawn) {
  kx::gfx::saveImage(kx::gfx::Image::filled(2, 2, 96, kGreen).view(), kx::gfx::ImageFormat::Png,
                     dir.str() + "/green.png");
  const auto picture = [&](const std::string& insertX, const std::string& uX,
                           const std::string& vY) {
    Groups entities = line("0", 0, 5, 10, 5);
    const Groups walls = line("WALLS", 0, 0, 10, 0);
    entities.insert(entities.end(), walls.begin(), walls.end());
    if (!insertX.empty())
      entities.insert(
          entities.end(),
          {{0, "IMAGE"}, {5, "41"},     {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbRasterImage"},
           {90, "0"},    {10, insertX}, {20, "1"},           {30, "0"}, {11, uX},
           {21, "0"},    {31, "0"},     {12, "0"},           {22, vY},  {32, "0"},
           {13, "2"},    {23, "2"},     {340, "51"},         {70, "7"}, {280, "0"},
           {281, "50"},  {282, "50"},   {283, "0"}});
    std::string text = drawingWith(entities);
    text.replace(text.find("AC1009"), 6, "AC1015");
    text.replace(text.rfind("0\nEOF\n"), std::string::npos,
                 dxfText({{0, "SECTION"},
                          {2, "OBJECTS"},
                          {0, "DICTIONARY"},
                          {5, "C"},
                          {100, "AcDbDictionary"},
                          {3, "ACAD_IMAGE_DICT"},
                          {350, "50"},
                          {3, "ACAD_IMAGE_VARS"},
                          {350, "52"},
                          {0, "DICTIONARY"},
                          {5, "50"},
                          {330, "C"},
                          {100, "AcDbDictionary"},
                          {3, "GREEN"},
                          {350, "51"},
                          {0, "IMAGEDEF"},
                          {5, "51"},
                          {330, "50"},
                          {100, "AcDbRasterImageDef"},
                          {90, "0"},
                          {1, dir.str() + "/green.png"},
                          {10, "2"},
                          {20, "2"},
                          {11, "1"},
                          {21, "1"},
                          {280, "1"},
                          {281, "0"},
                          {0, "RASTERVARIABLES"},
                          {5, "52"},
                          {330, "C"},
                          {100, "AcDbRasterVariables"},
                          {90, "0"},
                          {70, "0"},
                          {71, "1"},
                          {72, "0"},
                          {0, "ENDSEC"},
                          {0, "EOF"}}));
    kx::gfx::Image drawn;
    EXPECT_TRUE(convert(dir.write("image.dxf", text), drawn)) << converter().failureReason();
    return drawn;
  };
  const kx::gfx::Image lines = picture("", "", "");
  const kx::gfx::Image near = picture("2", "2", "1.5");
  EXPECT_EQ(converter().omissions().text(), "");
  EXPECT_GT(countPixels(near, kGreen), 100);
  const struct {
    const char* name;
    const char* insertX;
    const char* uX;
    const char* vY;
  } cases[] = {
      {"placed at 1e308", "1e308", "2", "1.5"},
      {"a row of pixels 1e308 long", "2", "1e308", "1.5"},
      {"a column of pixels 1e308 high", "2", "2", "1e308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kx::gfx::Image drawn = picture(c.insertX, c.uX, c.vY);
    EXPECT_EQ(converter().omissions().text(), "1 primitive");
    EXPECT_TRUE(drawn.pixels() == lines.pixels());
  }
}

// The same on a sheet: a line from the sheet's two lines out to 1e308 leaves them filling the
// picture's width.
TEST_F(ConvertDrawingTest, AnEntityReachingBeyondAnyDrawingLeavesTheSheetsZoomToTheRest) {
  OdDbDatabasePtr database = converter().services.newDatabase(true, 1);
  database->setTILEMODE(false);
  {
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(database->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    for (const auto& [from, to] : {std::pair{OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)},
                                   std::pair{OdGePoint3d(0, 5, 0), OdGePoint3d(10, 5, 0)},
                                   std::pair{OdGePoint3d(5, 2, 0), OdGePoint3d(1e308, 2, 0)}}) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(from);
      line->setEndPointValue(to);
      paper->appendOdDbEntity(line.get());
      line->setColorIndex(7);
    }
  }
  std::string name = (dir.path() / "sheet").string();
  {
    OutputSurface surface = converter().makeOutputSurface();
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database.get(), true);
    converter().renderDrawing(database.get(), context);
    context.bindDatabase(nullptr, false);
    converter().savePicture(surface, name);
  }
  const kx::gfx::Image picture = kx::gfx::loadImage(name);
  // Each of the two lines is as wide as the picture, less its margin.
  EXPECT_GT(countPixels(picture, kWhite), kWidth * 3 / 2);
}

// A spline whose definition the read refuses draws nothing, and its drawing's report says so.
TEST_F(ConvertDrawingTest, ASplineTheReadRefusesIsToldAsNotDrawn) {
  const auto spline = [](const std::vector<std::string>& knots) {
    Groups groups = {{0, "SPLINE"},
                     {8, "0"},
                     {100, "AcDbEntity"},
                     {100, "AcDbSpline"},
                     {70, "8"},
                     {71, "3"},
                     {72, std::to_string(knots.size())},
                     {73, "4"}};
    for (const std::string& knot : knots) groups.push_back({40, knot});
    for (const char* x : {"0", "3", "6", "10"})
      groups.insert(groups.end(), {{10, x}, {20, "1"}, {30, "0"}});
    return groups;
  };
  const struct {
    const char* name;
    std::vector<std::string> knots;
    std::string notDrawn;
  } cases[] = {
      {"knots in order", {"0", "0", "0", "0", "1", "1", "1", "1"}, ""},
      {"a knot below the one before", {"0", "0", "0", "1", "0.5", "1", "1", "1"}, "1 spline"},
      {"too few knots", {"0", "0", "1"}, "1 spline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Groups entities = line("0", 0, 0, 10, 0);
    const Groups curve = spline(c.knots);
    entities.insert(entities.end(), curve.begin(), curve.end());
    // A file of a release that has splines: an R12 file's spline is read another way.
    std::string text = drawingWith(entities);
    text.replace(text.find("AC1009"), 6, "AC1015");
    const std::string input = dir.write("spline.dxf", text);
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    EXPECT_EQ(converter().omissions().text(), c.notDrawn);
    // The line draws a picture's width of white; a spline that draws adds about as much.
    EXPECT_EQ(countPixels(picture, kWhite) > kWidth * 3 / 2, c.notDrawn.empty());
  }
}

TEST_F(ConvertDrawingTest, AnOldDrawingWithoutViewportsIsDrawnThroughAModelViewOfItsOwn) {
  // The oldest DXF files hold a header and entities, and no tables at all.
  const Groups groups = {{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC2.10"},
                         {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
  Groups all = groups;
  const Groups walls = line("0", 0, 0, 10, 0);
  all.insert(all.end(), walls.begin(), walls.end());
  all.insert(all.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  for (const int spaceType : {0, 4}) {
    SCOPED_TRACE(spaceType);
    converter().SpaceType = spaceType;
    converter().OutputFolder = (dir.path() / "out").string();
    const std::string input = dir.write("old.dxf", dxfText(all));
    kx::gfx::Image picture;
    if (spaceType == 0) {
      ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    } else {
      std::string unused;
      ASSERT_TRUE(converter().convertFile(input, unused)) << converter().failureReason();
      picture = kx::gfx::loadImage((dir.path() / "out" / "old_Model.png").string());
    }
    EXPECT_GT(countPixels(picture, kWhite), kWidth / 2);
  }
}

Groups block(const std::string& name, const Groups& entities) {
  Groups groups = {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {3, name}};
  groups.insert(groups.end(), entities.begin(), entities.end());
  groups.insert(groups.end(), {{0, "ENDBLK"}, {8, "0"}});
  return groups;
}

Groups insert(const std::string& name, double x, double y) {
  return {{0, "INSERT"}, {8, "0"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}};
}

Groups joined(std::initializer_list<Groups> parts) {
  Groups all;
  for (const Groups& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Drawings made to hurt: blocks that insert themselves, one polyline of very many vertices,
// very many entities. Each must give its picture (memory and time are the benchmark's).
TEST_F(ConvertDrawingTest, HostileDrawingsStillGiveTheirPicture) {
  Groups polyline = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}};
  for (int i = 0; i < 100000; ++i) {
    const Groups vertex = {{0, "VERTEX"},
                           {8, "0"},
                           {10, std::to_string(i % 2 ? 10.0 : 0.0)},
                           {20, std::to_string(i * 0.0001)}};
    polyline.insert(polyline.end(), vertex.begin(), vertex.end());
  }
  polyline.insert(polyline.end(), {{0, "SEQEND"}, {8, "0"}});
  Groups many;
  for (int i = 0; i < 50000; ++i) {
    const Groups one =
        line("0", i % 200 * 0.03, i / 200 * 0.03, i % 200 * 0.03 + 0.01, i / 200 * 0.03);
    many.insert(many.end(), one.begin(), one.end());
  }
  const struct {
    const char* name;
    std::string drawing;
  } cases[] = {
      {"a block that inserts itself",
       drawingWith(insert("A", 0, 0),
                   block("A", joined({line("0", 0, 0, 10, 0), insert("A", 0, 1)})))},
      {"two blocks that insert each other",
       drawingWith(insert("A", 0, 0),
                   joined({block("A", joined({line("0", 0, 0, 10, 0), insert("B", 0, 1)})),
                           block("B", joined({line("0", 0, 0, 10, 0), insert("A", 0, 1)}))}))},
      {"a polyline of 100000 vertices", drawingWith(polyline)},
      {"50000 lines", drawingWith(many)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = dir.write("hostile.dxf", c.drawing);
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(input, picture)) << converter().failureReason();
    EXPECT_EQ(picture.width(), kWidth);
    EXPECT_GT(countPixels(picture, kWhite), kWidth / 4);
  }
}

TEST_F(ConvertDrawingTest, DrawingsThatCannotBeReadFailWithTheirReasonAndWriteNothing) {
  std::string truncated = "AC1024";
  truncated.resize(600, '\0');
  // A package of one sheet whose only page breaks as broken.dwf does.
  const std::vector<std::uint8_t> refused =
      ZipFixture()
          .add("manifest.xml",
               "<dwf:Manifest xmlns:dwf=\"DWF-Manifest:6.0\"><dwf:Sections>"
               "<dwf:Section type=\"com.autodesk.dwf.ePlot\" name=\"s1\" title=\"Plan\"><dwf:Toc>"
               "<dwf:Resource role=\"2d streaming graphics\" mime=\"application/x-w2d\" "
               "href=\"s1\\page.w2d\"/></dwf:Toc></dwf:Section></dwf:Sections></dwf:Manifest>")
          .add("s1\\page.w2d", "(W2D V06.00)\xEE")
          .bytes();
  const struct {
    const char* file;
    std::string content;
    const char* reason;
  } cases[] = {
      {"garbage.dwg", std::string(2000, '\x5A'), ""},
      {"truncated.dwg", truncated, ""},
      // A DWF package that holds nothing, a W2D stream broken before it draws anything.
      {"sheet.DWF", "(DWF V06.00)", "the package is not a readable zip archive"},
      {"broken.dwf", "(W2D V06.00)\xEE", "W2D stream: unknown opcode 0xee at offset 12"},
      {"refused.dwf", std::string(refused.begin(), refused.end()),
       "Plan: W2D stream: unknown opcode 0xee at offset 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string input = dir.write(c.file, c.content);
    kx::gfx::Image picture;
    EXPECT_FALSE(convert(input, picture));
    EXPECT_EQ(converter().failureReason().rfind("Can not open drawing " + input + ": ", 0), 0u)
        << converter().failureReason();
    EXPECT_NE(converter().failureReason().find(c.reason), std::string::npos)
        << converter().failureReason();
    EXPECT_TRUE(outputIsEmpty());
  }
}

TEST_F(ConvertDrawingTest, ADeviceThatCannotDrawFailsTheDrawingInsteadOfSavingABlankPicture) {
  // Without the batch's context the device has nowhere to draw.
  converter().deleteBatchMetafile();
  const std::string input = dir.write("lines.dxf", twoLines());
  kx::gfx::Image picture;
  EXPECT_FALSE(convert(input, picture));
  EXPECT_NE(converter().failureReason().find("the picture was not drawn"), std::string::npos)
      << converter().failureReason();
  EXPECT_TRUE(outputIsEmpty());
}

TEST(ConvertBatchTest, ABadDrawingFailsAloneAndTheBatchGoesOn) {
  kxtest::TempDir dir;
  // Neither read nor recoverable (a truncated DXF file is recovered, and then converts).
  dir.write("in/bad.dxf", "this is not a drawing\n");
  dir.write("in/good.dxf", twoLines());
  fs::create_directories(dir.path() / "out");
  const std::string settings =
      dir.write("png.kxc",
                "Begin InPutPage\r\nDXF :1\r\nEnd InPutPage\r\nBegin OutputFormatSetPage\r\n"
                "OutputType :3\r\nEnd OutputFormatSetPage\r\n");
  std::ostringstream out, err;
  CKestrixApp app(out, err);
  app.InitInstance(
      {"/D", (dir.path() / "in").string(), "/O", (dir.path() / "out").string(), "/C", settings});
  EXPECT_EQ(app.ExitInstance(), 1);
  EXPECT_NE(err.str().find("bad.dxf failed!"), std::string::npos) << err.str();
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "good.png")) << out.str() << err.str();
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "bad.png"));
}

// Each block inserts the next twice, thirty levels deep: 2^30 lines, far beyond the drawing
// budget. That drawing fails with the reason, and the batch goes on with the next.
TEST(ConvertBatchTest, ADrawingBeyondTheDrawingBudgetFailsWithItsReasonAndTheBatchGoesOn) {
  kxtest::TempDir dir;
  Groups blocks;
  for (int level = 0; level < 30; ++level) {
    const std::string below = "B" + std::to_string(level + 1);
    const Groups contents =
        level + 1 < 30 ? joined({insert(below, 0, 0), insert(below, 1, 0)}) : line("0", 0, 0, 1, 1);
    const Groups one = block("B" + std::to_string(level), contents);
    blocks.insert(blocks.end(), one.begin(), one.end());
  }
  dir.write("in/doubling.dxf", drawingWith(insert("B0", 0, 0), blocks));
  dir.write("in/good.dxf", twoLines());
  fs::create_directories(dir.path() / "out");
  const std::string settings =
      dir.write("png.kxc",
                "Begin InPutPage\r\nDXF :1\r\nEnd InPutPage\r\nBegin OutputFormatSetPage\r\n"
                "OutputType :3\r\nEnd OutputFormatSetPage\r\n");
  std::ostringstream out, err;
  CKestrixApp app(out, err);
  app.InitInstance(
      {"/D", (dir.path() / "in").string(), "/O", (dir.path() / "out").string(), "/C", settings});
  EXPECT_EQ(app.ExitInstance(), 1);
  // The memory budget stops it within seconds; under the sanitizers the walk is slow enough
  // that the conversion's time budget may stop it first, which is the same failure alone.
  const bool memory =
      err.str().find("Drawing stopped: the drawing needs more than") != std::string::npos;
  const bool time =
      err.str().find("Drawing stopped: the drawing takes more than") != std::string::npos;
  EXPECT_TRUE(memory || time) << err.str();
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "good.png")) << out.str() << err.str();
  EXPECT_FALSE(fs::exists(dir.path() / "out" / "doubling.png"));
}

// Every drawing of one release that the reader takes becomes a picture that shows something
// (the helix, whose class is not built yet, from the graphics the drawing stores for it).
TEST_F(ConvertDrawingTest, CorpusDrawingsBecomePictures) {
  KX_SKIP_WITHOUT_CORPUS();
  converter().setOutputFormat(2, 3, 100, 0, 0, 1, 400, 300);
  int converted = 0;
  for (const auto& entry : fs::directory_iterator(kxtest::corpusDrawingsDir() / "2010")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".dwg" && extension != ".dxf") continue;
    SCOPED_TRACE(entry.path().string());
    kx::gfx::Image picture;
    ASSERT_TRUE(convert(entry.path().string(), picture)) << converter().failureReason();
    ++converted;
    EXPECT_EQ(picture.width(), 400);
    EXPECT_LT(countPixels(picture, kBlack), 400 * 300);
  }
  EXPECT_GE(converted, 20);
}

}  // namespace

namespace {

TEST_F(ConvertDrawingTest, TheLayoutChoiceFollowsTheSpaceSetting) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::string input = kxtest::corpusDrawing("sample_2018.dwg").string();
  const struct {
    int spaceType;
    const char* spaceName;
    int modelShown;  // -1: the drawing's own choice stays
  } cases[] = {
      {0, "", 1},  {1, "", 0},  {3, "layout1", 0}, {3, "MODEL", 1}, {3, "no such layout", -1},
      {3, "", -1}, {2, "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spaceType) + " '" + c.spaceName + "'");
    OdDbDatabasePtr database = converter().openDrawing(input);
    ASSERT_FALSE(database.isNull()) << converter().failureReason();
    const bool stored = database->getTILEMODE();
    converter().setLayoutChoice(c.spaceType, c.spaceName);
    // Start from the other space, so that a choice that changes nothing is seen as such.
    database->setTILEMODE(c.modelShown == 1 ? false : c.modelShown == 0 ? true : stored);
    const bool before = database->getTILEMODE();
    converter().chooseLayout(database.get());
    EXPECT_EQ(database->getTILEMODE(), c.modelShown < 0 ? before : c.modelShown == 1);
  }
}

}  // namespace

namespace {

// The rows or columns of a picture that hold a pixel of the colour, as [first, last] runs.
std::vector<std::pair<int, int>> runsOf(const kx::gfx::Image& picture, std::uint32_t colour,
                                        bool columns) {
  const int length = columns ? picture.width() : picture.height();
  const int across = columns ? picture.height() : picture.width();
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < length; ++i) {
    bool found = false;
    for (int j = 0; j < across && !found; ++j)
      found = (columns ? picture.pixel(i, j) : picture.pixel(j, i)) == colour;
    if (!found) continue;
    if (!runs.empty() && runs.back().second == i - 1)
      runs.back().second = i;
    else
      runs.push_back({i, i});
  }
  return runs;
}

// A sheet 100 by 80 with white edge lines at y 10 and y 70 from x 0 to 100 and two viewports
// between those lines (x 5-45 and x 55-95), each showing model space around the crossing of two
// long red lines. The sheet is zoomed to its extents, so each viewport must move with the sheet
// and show the model only inside its own rectangle, framed by it in its green.
TEST_F(ConvertDrawingTest, APaperLayoutShowsTheSheetAndEachViewportClippedToItsRectangle) {
  OdDbDatabasePtr database = converter().services.newDatabase(true, 1);
  const auto addLine = [](OdDbBlockTableRecord* block, OdGePoint3d from, OdGePoint3d to,
                          OdInt16 colour) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(from);
    line->setEndPointValue(to);
    block->appendOdDbEntity(line.get());
    line->setColorIndex(colour);
  };
  {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(database->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    addLine(model.get(), OdGePoint3d(-1000, 50, 0), OdGePoint3d(1000, 50, 0), 1);
    addLine(model.get(), OdGePoint3d(50, -1000, 0), OdGePoint3d(50, 1000, 0), 1);
  }
  database->setTILEMODE(false);
  OdDbBlockTableRecordPtr paper =
      OdDbBlockTableRecordPtr(database->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
  const auto addViewport = [&](double x, double y, double w, double h, OdGePoint2d viewCenter,
                               double viewHeight) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(x, y, 0));
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewCenter(viewCenter);
    viewport->setViewHeight(viewHeight);
    viewport->setOn(true);
    paper->appendOdDbEntity(viewport.get());
    viewport->setColorIndex(3);
  };
  addViewport(50, 40, 100, 80, OdGePoint2d(50, 40), 80);  // the sheet itself
  addViewport(25, 40, 40, 60, OdGePoint2d(50, 50), 60);
  addViewport(75, 40, 40, 60, OdGePoint2d(50, 50), 60);
  for (const double y : {10.0, 70.0})
    addLine(paper.get(), OdGePoint3d(0, y, 0), OdGePoint3d(100, y, 0), 7);
  paper.release();

  converter().setOutputFormat(2, 3, 100, 0, 0, 1, 400, 300);
  std::string name = (dir.path() / "sheet").string();
  {
    OutputSurface surface = converter().makeOutputSurface();
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database.get(), true);
    converter().renderDrawing(database.get(), context);
    context.bindDatabase(nullptr, false);
    converter().savePicture(surface, name);
  }
  const kx::gfx::Image picture = kx::gfx::loadImage(name);

  // The sheet's own lines: two rows, the width of the sheet (drawn after the viewports, over
  // the ends of the red lines).
  const auto whiteRows = runsOf(picture, kWhite, false);
  const auto whiteColumns = runsOf(picture, kWhite, true);
  ASSERT_EQ(whiteRows.size(), 2u);
  ASSERT_FALSE(whiteColumns.empty());
  const double left = whiteColumns.front().first;
  const double sheetWidth = whiteColumns.back().second - left;
  EXPECT_GT(sheetWidth, 300);            // zoomed to the sheet's extents
  const double unit = sheetWidth / 100;  // pixels per sheet unit

  // The model's red lines appear twice, each copy cut at its viewport's edges. The clip lies a
  // pixel outside the rectangle, so the frame drawn over a line's end leaves a red column beside
  // it: runs a column apart are one.
  std::vector<std::pair<int, int>> redColumns;
  for (const auto& run : runsOf(picture, kRed, true))
    if (!redColumns.empty() && run.first - redColumns.back().second <= 2)
      redColumns.back().second = run.second;
    else
      redColumns.push_back(run);
  ASSERT_EQ(redColumns.size(), 2u);
  EXPECT_NEAR(redColumns[0].first, left + 5 * unit, 2);
  EXPECT_NEAR(redColumns[0].second, left + 45 * unit, 2);
  EXPECT_NEAR(redColumns[1].first, left + 55 * unit, 2);
  EXPECT_NEAR(redColumns[1].second, left + 95 * unit, 2);
  // Between the sheet's lines, which cover their ends: a row of red may show beyond one.
  const auto redRows = runsOf(picture, kRed, false);
  ASSERT_FALSE(redRows.empty());
  EXPECT_NEAR(redRows.front().first, whiteRows[0].first, 2);
  EXPECT_NEAR(redRows.back().second, whiteRows[1].second, 2);
  // Each viewport's frame in its colour on its rectangle's edges (its top and bottom under the
  // sheet's lines); the sheet's own viewport draws none.
  const auto greenColumns = runsOf(picture, kGreen, true);
  ASSERT_EQ(greenColumns.size(), 4u);
  const std::array<double, 4> sides = {5, 45, 55, 95};
  for (std::size_t i = 0; i < sides.size(); ++i)
    EXPECT_NEAR(greenColumns[i].first, left + sides[i] * unit, 2) << i;
  const auto greenRows = runsOf(picture, kGreen, false);
  ASSERT_EQ(greenRows.size(), 1u);
  EXPECT_NEAR(greenRows[0].first, whiteRows[0].first, 2);
  EXPECT_NEAR(greenRows[0].second, whiteRows[1].second, 2);
}

}  // namespace

namespace {

// The layout's plot style table is read only when the layout plots with styles and the context
// plots; a table that is missing or bad leaves the default styles, says so once, and never fails
// the drawing.
TEST_F(ConvertDrawingTest, ALayoutPlotStyleTableThatCannotBeReadLeavesTheDefaultStyles) {
  std::string truncated(48, 'P');
  truncated += std::string("\0\0\0\0\x10\0\0\0\xFF\0\0\0", 12) + "x";
  const std::string broken = dir.write("broken.ctb", truncated);
  // A FIFO named as the table: opened, it would wait for a writer for ever.
  const std::string fifo = (dir.path() / "fifo.ctb").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Tables named by their full path are read only from a search place: these folders are made
  // support folders.
  const char* acad = std::getenv("ACAD");
  const std::string previousAcad = acad ? acad : "";
  ::setenv("ACAD", (dir.str() + ":" + kxtest::corpusFile("plotstyles").string()).c_str(), 1);
  OdDbDatabasePtr database = converter().services.newDatabase(true, 1);
  const auto nameTable = [&](const std::string& sheet) {
    OdDbObjectId layoutId =
        OdDbBlockTableRecordPtr(database->idOfModelSpaceBlock().openObject())->getLayoutId();
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject(OdDb::kForWrite));
    OdDbPlotSettingsImpl* fields = odDbPlotSettingsForWrite(layout.get());
    fields->setFlag(OdDbPlotSettingsImpl::kPlotPlotStyles, true);
    fields->m_currentStyleSheet = OdString::fromUtf8(sheet.c_str());
  };
  const struct {
    bool plotting;
    std::string sheet;
    size_t linesPrinted;
  } cases[] = {
      {false, broken, 0},  // a picture is no plot: the table is not read
      {true, broken, 1},
      {true, (dir.path() / "missing.ctb").string(), 1},
      {true, fifo, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet + (c.plotting ? " plotting" : ""));
    nameTable(c.sheet);
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database.get(), false);
    context.setFlag0x01(c.plotting);
    std::vector<OdString> printed;
    OdPrintConsoleFunc previous =
        odSetPrintConsoleFunc([&](const OdString& text) { printed.push_back(text); });
    EXPECT_NO_THROW(CIMGOpenDwg::loadPlotStyles(database.get(), context));
    odSetPrintConsoleFunc(previous);
    EXPECT_EQ(context.plotStyleTable(), nullptr);
    EXPECT_EQ(printed.size(), c.linesPrinted);
    context.bindDatabase(nullptr, false);
  }
  if (kxtest::haveCorpus()) {
    nameTable(kxtest::corpusFile("plotstyles/ctbtest.ctb").string());
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(database.get(), false);
    context.setFlag0x01(true);
    CIMGOpenDwg::loadPlotStyles(database.get(), context);
    EXPECT_NE(context.plotStyleTable(), nullptr);
    context.bindDatabase(nullptr, false);
  }
  if (acad)
    ::setenv("ACAD", previousAcad.c_str(), 1);
  else
    ::unsetenv("ACAD");
}

}  // namespace
