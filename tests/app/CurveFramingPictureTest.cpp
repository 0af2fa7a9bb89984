// Shapes measured in the saved picture: elliptical arcs stored across parameter 0, point symbols
// of relative and absolute size, and the framing of a drawing whose extents have no size and of
// model space saved in tiles. Each drawing is a small DXF file the test writes and converts
// through the whole program; a red reference entity of known drawing coordinates gives the scale
// of the picture where one is needed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "platform/ge/OdGeVector3d.h"
#include "platform/gfx/Image.h"
#include "tests/app/ConverterFixture.h"

namespace curve_framing {

namespace fs = std::filesystem;

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;
constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

std::string number(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

using GroupList = std::vector<std::pair<int, std::string>>;

GroupList& operator<<(GroupList& groups, const GroupList& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

// A saved model view "*ACTIVE" centred at (cx, cy) with the height and width/height ratio
// given, on the part of the picture from left to right (shares of its width).
GroupList savedView(double cx, double cy, double height, double aspect, double left = 0.0,
                    double right = 1.0) {
  return {{0, "VPORT"},
          {100, "AcDbSymbolTableRecord"},
          {100, "AcDbViewportTableRecord"},
          {2, "*ACTIVE"},
          {70, "0"},
          {10, number(left)},
          {20, "0"},
          {11, number(right)},
          {21, "1"},
          {12, number(cx)},
          {22, number(cy)},
          {16, "0"},
          {26, "0"},
          {36, "1"},
          {40, number(height)},
          {41, number(aspect)}};
}

// An R2000 drawing: the header variables given, the saved model views, layer "0" white, and
// the entities.
std::string drawingWithViews(const GroupList& header, const GroupList& entities,
                             const GroupList& views) {
  GroupList g = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}};
  g << header;
  g << GroupList{{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"},
                 {0, "TABLE"},  {2, "VPORT"},   {70, "1"}};
  g << views;
  g << GroupList{{0, "ENDTAB"},
                 {0, "TABLE"},
                 {2, "LAYER"},
                 {70, "1"},
                 {0, "LAYER"},
                 {100, "AcDbSymbolTableRecord"},
                 {100, "AcDbLayerTableRecord"},
                 {2, "0"},
                 {70, "0"},
                 {62, "7"},
                 {6, "CONTINUOUS"},
                 {0, "ENDTAB"},
                 {0, "ENDSEC"},
                 {0, "SECTION"},
                 {2, "ENTITIES"}};
  g << entities;
  g << GroupList{{0, "ENDSEC"}, {0, "EOF"}};
  std::string text;
  for (const auto& [code, value] : g) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// The same with one saved model view over the whole picture.
std::string framingDrawing(const GroupList& header, const GroupList& entities, double cx = 0.0,
                           double cy = 0.0, double height = 10.0,
                           double aspect = double(kPictureWidth) / kPictureHeight) {
  return drawingWithViews(header, entities, savedView(cx, cy, height, aspect));
}

GroupList framingLine(double x1, double y1, double x2, double y2, int colour) {
  return {{0, "LINE"},       {100, "AcDbEntity"}, {8, "0"},         {62, std::to_string(colour)},
          {100, "AcDbLine"}, {10, number(x1)},    {20, number(y1)}, {30, "0"},
          {11, number(x2)},  {21, number(y2)},    {31, "0"}};
}

GroupList framingPoint(double x, double y) {
  return {{0, "POINT"},       {100, "AcDbEntity"}, {8, "0"},        {62, "1"},
          {100, "AcDbPoint"}, {10, number(x)},     {20, number(y)}, {30, "0"}};
}

GroupList pointStyle(int pdmode, double pdsize) {
  return {{9, "$PDMODE"}, {70, std::to_string(pdmode)}, {9, "$PDSIZE"}, {40, number(pdsize)}};
}

// The pixels of one colour: the smallest box of columns and rows that holds them all.
struct PixelBox {
  int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
  int right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

PixelBox boxOfColour(const kx::gfx::Image& picture, std::uint32_t colour) {
  PixelBox box;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

class CurveFramingPictureTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kPictureWidth, kPictureHeight);  // PNG
  }
  // Writes and converts the drawing; answers the saved picture.
  kx::gfx::Image convert(const std::string& dxf) {
    const std::string input = dir.write("drawing.dxf", dxf);
    fs::create_directories(dir.path() / "out");
    std::string name = (dir.path() / "out" / "drawing").string();
    EXPECT_TRUE(converter().convertFile(input, name)) << converter().failureReason();
    return kx::gfx::loadImage(name);
  }
  // Whether the last conversion's log line calls its picture empty.
  bool pictureCalledEmpty() const {
    const auto written = app.converter.picturesWritten();
    return written && !written->empty() && written->front().empty;
  }
};

TEST_F(CurveFramingPictureTest, EllipticalArcsStoredAcrossParameterZeroSpanTheirTrueBox) {
  // Start and end parameters as files store them; an end below the start runs on through 0.
  const struct {
    double start, end;
    OdGeVector3d major;  // from the centre (0, 0); the minor radius is half of it
  } cases[] = {
      {5.0, 1.0, {10, 0, 0}},                // the right end, across 0
      {1.5 * M_PI, 0.5 * M_PI, {10, 0, 0}},  // the right half
      {6.0, 0.3, {10, 0, 0}},                // a short arc just across 0
      {0.5 * M_PI, 0.0, {10, 0, 0}},         // three quarters, ending on 0
      {4.0, 3.0, {10, 0, 0}},                // all but one radian
      {5.0, 1.0, {0, 8, 0}},                 // across 0 of a turned ellipse: the top end
      {1.0, 5.0, {10, 0, 0}},                // an ordinary arc keeps its way round
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " end " << c.end << " major "
                                    << c.major.x << "," << c.major.y);
    // The true box, from the arc's own formula: anticlockwise from the start to the end.
    const double end = c.end < c.start ? c.end + 2 * M_PI : c.end;
    const OdGeVector3d minor = OdGeVector3d(-c.major.y, c.major.x, 0) * 0.5;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int i = 0; i <= 20000; ++i) {
      const double t = c.start + (end - c.start) * i / 20000;
      const OdGeVector3d p = c.major * std::cos(t) + minor * std::sin(t);
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
      y1 = std::max(y1, p.y);
    }
    // A red diagonal inside the box, from its quarter to its three-quarter point, gives the
    // picture's scale without widening the extents.
    const double ax = x0 + (x1 - x0) / 4, ay = y0 + (y1 - y0) / 4;
    const double bx = x0 + (x1 - x0) * 3 / 4, by = y0 + (y1 - y0) * 3 / 4;
    GroupList entities = {{0, "ELLIPSE"},
                          {100, "AcDbEntity"},
                          {8, "0"},
                          {100, "AcDbEllipse"},
                          {10, "0"},
                          {20, "0"},
                          {30, "0"},
                          {11, number(c.major.x)},
                          {21, number(c.major.y)},
                          {31, "0"},
                          {40, "0.5"},
                          {41, number(c.start)},
                          {42, number(c.end)}};
    entities << framingLine(ax, ay, bx, by, 1);
    const kx::gfx::Image picture = convert(framingDrawing({}, entities));
    const PixelBox red = boxOfColour(picture, kRedPixel), arc = boxOfColour(picture, kWhitePixel);
    if (red.empty() || arc.empty()) {
      ADD_FAILURE() << (red.empty() ? "no reference line" : "no arc") << " in the picture";
      continue;
    }
    const double perUnitX = red.width() / (bx - ax), perUnitY = red.height() / (by - ay);
    // Rows run down the picture.
    EXPECT_NEAR(arc.left, red.left - (ax - x0) * perUnitX, 2.0);
    EXPECT_NEAR(arc.right, red.right + (x1 - bx) * perUnitX, 2.0);
    EXPECT_NEAR(arc.top, red.top - (y1 - by) * perUnitY, 2.0);
    EXPECT_NEAR(arc.bottom, red.bottom + (ay - y0) * perUnitY, 2.0);
  }
}

TEST_F(CurveFramingPictureTest, RelativePointSizesAreAShareOfThePictureHeight) {
  // A red plus (PDMODE 2) reaches the size s to each side of the point, over a white diagonal
  // of 40 x 30 units that sets the extents.
  const struct {
    double pdsize;
    bool relative;  // PDSIZE 0 or negative: a percentage of the view's height
  } cases[] = {{0.0, true}, {-10.0, true}, {-3.0, true}, {2.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "PDSIZE " << c.pdsize);
    GroupList entities = framingLine(-20, -15, 20, 15, 7);
    entities << framingPoint(0, 0);
    const kx::gfx::Image picture = convert(framingDrawing(pointStyle(2, c.pdsize), entities));
    const PixelBox plus = boxOfColour(picture, kRedPixel),
                   frame = boxOfColour(picture, kWhitePixel);
    if (plus.empty() || frame.empty()) {
      ADD_FAILURE() << (plus.empty() ? "no point symbol" : "no frame") << " in the picture";
      continue;
    }
    // 0 stands for 5 %; half of the share is the reach s of the symbol.
    const double percent = c.pdsize == 0.0 ? 5.0 : std::fabs(c.pdsize);
    const double reach =
        c.relative ? kPictureHeight * percent / 100 * 0.5 : c.pdsize * frame.width() / 40.0;
    EXPECT_NEAR(plus.width(), 2 * reach, 2.0);
    EXPECT_NEAR(plus.height(), 2 * reach, 2.0);
    EXPECT_NEAR((plus.left + plus.right) / 2.0, kPictureWidth / 2.0, 1.5);
  }
}

TEST_F(CurveFramingPictureTest, ADrawingOfOnePointIsCentredOnItAtTheSavedViewsHeight) {
  // The saved view looks at the origin; the only entity is a point at (100, 100), a red plus
  // of 0.1 units to each side. Its extents have no size to zoom to.
  const struct {
    double savedHeight;
    double shownHeight;  // units across the picture's height
  } cases[] = {{10.0, 10.0}, {0.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "saved height " << c.savedHeight);
    const kx::gfx::Image picture =
        convert(framingDrawing(pointStyle(2, 0.1), framingPoint(100, 100), 0, 0, c.savedHeight));
    EXPECT_FALSE(pictureCalledEmpty());
    const PixelBox plus = boxOfColour(picture, kRedPixel);
    if (plus.empty()) {
      ADD_FAILURE() << "the point is outside the picture";
      continue;
    }
    EXPECT_NEAR((plus.left + plus.right) / 2.0, kPictureWidth / 2.0, 1.5);
    EXPECT_NEAR((plus.top + plus.bottom) / 2.0, kPictureHeight / 2.0, 1.5);
    EXPECT_NEAR(plus.height(), 2 * 0.1 * kPictureHeight / c.shownHeight, 2.0);
  }
}

TEST_F(CurveFramingPictureTest, TiledModelViewsKeepTheirPlacesWhenZoomedToExtents) {
  // Model space saved in two tiles side by side, each looking where nothing is drawn; the left
  // one, first in the table, is the active one. The zoom shows the red line, 10 units long, in
  // the left tile alone, as wide as the tile leaves room for.
  GroupList views = savedView(500, 500, 10, 2.0 / 3.0, 0.0, 0.5);
  views << savedView(-1000, -1000, 10, 2.0 / 3.0, 0.5, 1.0);
  const kx::gfx::Image picture = convert(drawingWithViews({}, framingLine(0, 0, 10, 0, 1), views));
  const PixelBox red = boxOfColour(picture, kRedPixel);
  ASSERT_FALSE(red.empty()) << "the line is outside the picture";
  EXPECT_LT(red.right, kPictureWidth / 2);
  EXPECT_NEAR(red.width(), kPictureWidth / 2 / 1.02, 3.0);
}

TEST_F(CurveFramingPictureTest, AShortPolygonMeshFarFromTheOriginFillsThePicture) {
  // A red 3 x 3 mesh of 7 vertices, one unit apart from (100, 0): its short last row is
  // completed by filler points at the origin, and every face touching them is hidden, so what
  // shows is the 2 x 1 units of the first two rows. The fillers must not widen the zoom.
  GroupList entities = {{0, "POLYLINE"},
                        {100, "AcDbEntity"},
                        {8, "0"},
                        {62, "1"},
                        {100, "AcDbPolygonMesh"},
                        {66, "1"},
                        {10, "0"},
                        {20, "0"},
                        {30, "0"},
                        {70, "16"},
                        {71, "3"},
                        {72, "3"}};
  for (int i = 0; i < 7; ++i)
    entities << GroupList{{0, "VERTEX"},
                          {100, "AcDbEntity"},
                          {8, "0"},
                          {100, "AcDbVertex"},
                          {100, "AcDbPolygonMeshVertex"},
                          {10, number(100 + i % 3)},
                          {20, number(i / 3)},
                          {30, "0"},
                          {70, "64"}};
  entities << GroupList{{0, "SEQEND"}, {100, "AcDbEntity"}, {8, "0"}};
  const PixelBox red = boxOfColour(convert(framingDrawing({}, entities)), kRedPixel);
  ASSERT_FALSE(red.empty()) << "no mesh in the picture";
  // The mesh takes the picture's width, less the zoom's margin.
  EXPECT_NEAR(red.width(), kPictureWidth / 1.02, 4.0);
  EXPECT_NEAR(red.height(), red.width() / 2, 4.0);
  EXPECT_NEAR((red.top + red.bottom) / 2.0, kPictureHeight / 2.0, 2.0);
}

}  // namespace curve_framing
