// Column layout of multiline text and the boxes of its background fill and frame.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbobjects/annotation/AnnotationTestSupport.h"

namespace {

OdMTextLayout layOut(const std::u16string& contents, OdMTextLayoutParams params) {
  OdStaticRxObject<MonospaceContext> context;
  params.base.textStyle.edit().setTextSize(1.0);
  OdMTextLayout layout;
  odLayOutMText(&context, OdString(contents.c_str(), int(contents.size())), params, layout);
  return layout;
}

// Lines of one word each, 3 wide, at a column width of 3: line k has its baseline at
// -(1 + k * 5/3) from its column's top.
const std::u16string kSixLines = u"aaa bbb ccc ddd eee fff";
constexpr double kPitch = 5.0 / 3.0;

OdMTextLayoutParams columns(int type, int count, double definedHeight) {
  OdMTextLayoutParams params;
  params.columnType = type;
  params.columnCount = count;
  params.columnWidth = 3.0;
  params.gutter = 1.0;
  params.definedHeight = definedHeight;
  return params;
}

// The x of the column each placed fragment went to (0, 1, 2 ... for left x 0, 4, 8 ...).
std::vector<int> columnOfEach(const OdMTextLayout& layout) {
  std::vector<int> result;
  for (const TextProps& f : layout.placed) result.push_back(int(std::lround(f.position.x / 4.0)));
  return result;
}

}  // namespace

TEST(MTextColumns, StaticColumnsFillToTheirHeightAndAlwaysReportAll) {
  // Height 4: two lines (1 + 5/3 = 2.67) fit, a third (4.33) does not.
  const OdMTextLayout flowed = layOut(kSixLines, columns(1, 3, 4.0));
  EXPECT_EQ(columnOfEach(flowed), (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_DOUBLE_EQ(flowed.placed[2].position.y, -1.0);  // a new column starts at the top
  // Text that fits one column still reports every column and the full width.
  const OdMTextLayout shortText = layOut(u"aaa", columns(1, 3, 4.0));
  EXPECT_EQ(shortText.lastColumn, 2);
  EXPECT_DOUBLE_EQ(shortText.actualWidth, 2 * 1.0 + 3 * 3.0);
  // The last column takes whatever is left, even past the height.
  const OdMTextLayout overflow = layOut(kSixLines, columns(1, 2, 4.0));
  EXPECT_EQ(columnOfEach(overflow), (std::vector<int>{0, 0, 1, 1, 1, 1}));
  EXPECT_GT(overflow.actualHeight, 4.0);
  // A column break moves on only while columns remain.
  const OdMTextLayout broken = layOut(u"a\\Nb\\Nc", columns(1, 2, 100.0));
  EXPECT_EQ(columnOfEach(broken), (std::vector<int>{0, 1, 1}));
}

TEST(MTextColumns, DynamicColumnsAutomaticAndManualHeights) {
  OdMTextLayoutParams automatic = columns(2, 0, 4.0);
  automatic.autoHeight = true;
  const OdMTextLayout flowed = layOut(kSixLines + u" ggg hhh", automatic);
  EXPECT_EQ(columnOfEach(flowed), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(flowed.lastColumn, 3);
  EXPECT_DOUBLE_EQ(flowed.actualWidth, 3 * 1.0 + 4 * 3.0);

  // Manual heights: one line, then three, then no limit beyond the stored heights.
  OdMTextLayoutParams manual = columns(2, 3, 0.0);
  manual.columnHeights = {1.0, 1.0 + 2 * kPitch + 0.01, 1.0};
  EXPECT_EQ(columnOfEach(layOut(kSixLines, manual)), (std::vector<int>{0, 1, 1, 1, 2, 2}));
  // A height below a fifth of the text height sets no limit.
  manual.columnHeights = {0.1, 1.0};
  EXPECT_EQ(columnOfEach(layOut(kSixLines, manual)), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  // Without stored heights there is one column, whatever breaks the text holds.
  manual.columnHeights.clear();
  EXPECT_EQ(layOut(kSixLines, manual).lastColumn, 0);
}

TEST(MTextColumns, CentredColumnsAndHostileSettingsStayBounded) {
  OdMTextLayoutParams centred = columns(1, 2, 4.0);
  centred.attachment = 2;  // the two columns and their gutter, 7 wide, centred on the location
  const OdMTextLayout layout = layOut(u"aaa bbb ccc", centred);
  EXPECT_DOUBLE_EQ(layout.boxMin.x, -3.5);
  EXPECT_DOUBLE_EQ(layout.boxMax.x, 3.5);
  EXPECT_DOUBLE_EQ(layout.placed[2].position.x, 0.5);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::u16string breaks;
  for (int i = 0; i < 500; ++i) breaks += u"x\\N";
  for (int type : {1, 2}) {
    for (double value : {nan, -5.0, 0.0, 1e300}) {
      OdMTextLayoutParams params = columns(type, 1 << 30, value);
      params.columnWidth = params.gutter = value;
      params.columnHeights.assign(3, value);
      const OdMTextLayout hostile = layOut(breaks, params);
      EXPECT_LE(hostile.lastColumn, kMaxMTextColumns - 1);
      for (const TextProps& f : hostile.placed) EXPECT_TRUE(std::isfinite(f.position.x));
    }
  }
}

namespace {
OdMTextLayout measured(double width, double height) {
  OdMTextLayout layout;
  layout.actualWidth = width;
  layout.actualHeight = height;
  return layout;
}
void expectRing(const std::vector<OdGePoint3d>& ring, double left, double bottom, double right,
                double top) {
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_TRUE(ring[0].isEqualTo(OdGePoint3d(left, top, 0)));
  EXPECT_TRUE(ring[4].isEqualTo(ring[0]));
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const OdGePoint3d& p : ring) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, left, 1e-12);
  EXPECT_NEAR(minY, bottom, 1e-12);
  EXPECT_NEAR(maxX, right, 1e-12);
  EXPECT_NEAR(maxY, top, 1e-12);
}
}  // namespace

TEST(MTextBackground, SingleBoxGrowsByTheScaleFactorAndItsStyles) {
  OdMTextBackgroundInput input;
  input.flags = 0x01;
  OdMTextLayoutParams params;
  params.base.textStyle.edit().setTextSize(1.0);
  params.referenceWidth = 10.0;
  params.attachment = 5;
  struct Case {
    double factor, left, bottom, right, top;
  } cases[] = {
      {1.5, -5.5, -2.0, 5.5, 2.0},             // 10 x 3 centred, half a height around
      {-1.1, -5.1 - 1.8, -1.6, 5.1, 1.6},      // computed with 1.1, reaching 1.8 heights left
      {-2.5, -5.25, -1.75, 5.25, 1.75 + 0.8},  // computed with 1.25, reaching 0.8 higher
      {std::numeric_limits<double>::quiet_NaN(), -5.5, -2.0, 5.5, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    input.scaleFactor = c.factor;
    OdMTextBackgroundBoxes out;
    odMTextBackgroundBoxes(input, params, measured(8.0, 3.0), out);
    ASSERT_EQ(out.boxes.size(), 1u);
    expectRing(out.boxes[0], c.left, c.bottom, c.right, c.top);
  }
  // Unwrapped text taller than its defined height: around the ink.
  OdMTextLayout inked = measured(4.0, 5.0);
  inked.inkMin.set(1, -6, 0);
  inked.inkMax.set(4, -1, 0);
  params.referenceWidth = 0.0;
  input.scaleFactor = 1.0;
  OdMTextBackgroundBoxes out;
  odMTextBackgroundBoxes(input, params, inked, out);
  ASSERT_EQ(out.boxes.size(), 1u);
  expectRing(out.boxes[0], 1, -6, 4, -1);
}

TEST(MTextBackground, FramedColumnsJoinIntoOneOutline) {
  OdMTextBackgroundInput input;
  input.flags = 0x10;
  input.scaleFactor = 1.0;
  OdMTextLayoutParams params = columns(2, 2, 0.0);
  params.base.textStyle.edit().setTextSize(1.0);
  params.columnHeights = {2.0, 5.0};
  OdMTextLayout layout = measured(7.0, 5.0);
  layout.lastColumn = 1;
  OdMTextBackgroundBoxes out;
  odMTextBackgroundBoxes(input, params, layout, out);
  ASSERT_EQ(out.boxes.size(), 2u);
  expectRing(out.boxes[0], 0, -2, 3, 0);
  expectRing(out.boxes[1], 4, -5, 7, 0);
  // Down the first column, along its bottom to the second's left side, down, around and back.
  const std::vector<OdGePoint3d> expected = {{0, 0, 0},  {0, -2, 0}, {4, -2, 0}, {4, -5, 0},
                                             {7, -5, 0}, {7, 0, 0},  {0, 0, 0}};
  ASSERT_EQ(out.outline.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(out.outline[i].isEqualTo(expected[i])) << i;

  // A single column gives no outline: its box is the frame.
  layout.lastColumn = 0;
  odMTextBackgroundBoxes(input, params, layout, out);
  EXPECT_EQ(out.boxes.size(), 1u);
  EXPECT_TRUE(out.outline.empty());
}

TEST(MTextVertical, CharactersRunDownAndLinesStandToTheRight) {
  OdMTextLayoutParams params;
  params.vertical = true;
  const OdMTextLayout layout = layOut(u"ab\\Pc", params);
  ASSERT_EQ(layout.placed.size(), 3u);
  // One character per fragment, centred on its column's axis, a cell of 4/3 below the last.
  EXPECT_EQ(layout.placed[0].runText().toUtf8(), "a");
  EXPECT_DOUBLE_EQ(layout.placed[0].position.x, 0.0);
  EXPECT_DOUBLE_EQ(layout.placed[0].position.y, -1.0);
  EXPECT_DOUBLE_EQ(layout.placed[1].position.x, 0.0);
  EXPECT_DOUBLE_EQ(layout.placed[1].position.y, -1.0 - 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(layout.placed[2].position.x, 2.0);
  EXPECT_DOUBLE_EQ(layout.placed[2].position.y, -1.0);
  EXPECT_DOUBLE_EQ(layout.actualWidth, 3.0);
  EXPECT_DOUBLE_EQ(layout.actualHeight, 8.0 / 3.0);
  // Bottom right: the box's right bottom corner at the insertion point.
  params.attachment = 9;
  const OdMTextLayout corner = layOut(u"ab\\Pc", params);
  EXPECT_DOUBLE_EQ(corner.boxMax.x, 0.0);
  EXPECT_DOUBLE_EQ(corner.boxMin.y, 0.0);
  // A reference width wraps the column.
  params.attachment = 1;
  params.referenceWidth = 3.0;
  const OdMTextLayout wrapped = layOut(u"abc", params);
  ASSERT_EQ(wrapped.placed.size(), 3u);
  EXPECT_DOUBLE_EQ(wrapped.placed[2].position.x, 2.0);
}
