// Gradient fills: the kinds their names give, where a point lies in each kind, the colour there,
// and the shading of a fill into pieces of one colour that cover the fill exactly.
#include <cmath>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchGradient.h"
#include "gi/simplifier/OdGiShellData.h"
#include "tests/support/RecordingGeometry.h"

namespace {

const OdDbGradientBox kBox{OdGePoint2d(0, 0), OdGePoint2d(10, 10)};

OdDbGradientShape shape(OdDbGradientKind kind, bool inverted = false, double angle = 0.0) {
  OdDbGradientShape s;
  s.kind = kind;
  s.inverted = inverted;
  s.angle = angle;
  return s;
}

TEST(GradientKindTest, NamesGiveKindsAndALeadingInvInverts) {
  struct Case {
    const char16_t* name;
    OdDbGradientKind kind;
    bool inverted;
  };
  // The mixed-case invSpherical shows that case does not matter. A bare INV still counts as the
  // prefix: inverted comes back true although the empty rest names no kind.
  for (const Case& c : {Case{u"LINEAR", OdDbGradientKind::kLinear, false},
                        Case{u"INVCYLINDER", OdDbGradientKind::kCylinder, true},
                        Case{u"invSpherical", OdDbGradientKind::kSpherical, true},
                        Case{u"HEMISPHERICAL", OdDbGradientKind::kHemispherical, false},
                        Case{u"INVCURVED", OdDbGradientKind::kCurved, true},
                        Case{u"INV", OdDbGradientKind::kUnknown, true},
                        Case{u"RADIAL", OdDbGradientKind::kUnknown, false}}) {
    // Starts as the opposite of the expected value, so the call has to write it both ways: a name
    // without the prefix must clear a true, not leave it.
    bool inverted = !c.inverted;
    EXPECT_EQ(odDbGradientKindFromName(OdString(c.name), inverted), c.kind)
        << OdString(c.name).toUtf8();
    EXPECT_EQ(inverted, c.inverted) << OdString(c.name).toUtf8();
  }
}

TEST(GradientParameterTest, EachKindPlacesItsColoursWhereItsShapeSays) {
  struct Case {
    const char* what;
    OdDbGradientShape shape;
    OdGePoint2d point;
    double t;
  };
  // Half the diagonal of the box, about 7.07. The point (5 + r45, 5 + r45) lies 10 from the
  // centre, twice the radius 5 at which the sphere's parameter reaches 0, and the parameter must
  // stay at 0 there. The corner (10, 10) is 7.07 away, also outside, so its inverted value is 1 -
  // 0 = 1.
  const double r45 = std::sqrt(2.0) * 5;
  for (const Case& c : {
           Case{"linear, left", shape(OdDbGradientKind::kLinear), {0, 5}, 0.0},
           Case{"linear, middle", shape(OdDbGradientKind::kLinear), {5, 3}, 0.5},
           Case{"inverted linear, left", shape(OdDbGradientKind::kLinear, true), {0, 5}, 1.0},
           Case{"inverted linear, right", shape(OdDbGradientKind::kLinear, true), {10, 5}, 0.0},
           Case{"linear turned upright, bottom",
                shape(OdDbGradientKind::kLinear, false, M_PI / 2),
                {5, 0},
                0.0},
           Case{"cylinder, middle", shape(OdDbGradientKind::kCylinder), {5, 5}, 1.0},
           Case{"cylinder, edge", shape(OdDbGradientKind::kCylinder), {10, 5}, 0.0},
           Case{"sphere, centre", shape(OdDbGradientKind::kSpherical), {5, 5}, 1.0},
           Case{"sphere, on its circle", shape(OdDbGradientKind::kSpherical), {10, 5}, 0.0},
           Case{"sphere, outside", shape(OdDbGradientKind::kSpherical), {5 + r45, 5 + r45}, 0.0},
           Case{"inverted sphere, outside",
                shape(OdDbGradientKind::kSpherical, true),
                {10, 10},
                1.0},
           Case{"unknown kind", shape(OdDbGradientKind::kUnknown), {5, 5}, 0.0},
       }) {
    EXPECT_NEAR(odDbGradientParameter(kBox, c.point, c.shape), c.t, 1e-9) << c.what;
  }
  // The hemisphere and the curved gradient stay within 0..1 over the whole box and vary in it.
  for (const auto kind : {OdDbGradientKind::kHemispherical, OdDbGradientKind::kCurved}) {
    // Both bounds start at the far end of the range, so a sample below 0 or above 1 moves one of
    // them out and fails a check, while a constant parameter leaves the difference too small.
    double low = 1, high = 0;
    for (double x = 0; x <= 10; x += 0.5)
      for (double y = 0; y <= 10; y += 0.5) {
        const double t = odDbGradientParameter(kBox, {x, y}, shape(kind));
        low = std::min(low, t), high = std::max(high, t);
      }
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    EXPECT_GT(high - low, 0.5);
  }
}

TEST(GradientColorTest, ChannelsMixAndRoundHalvesUp) {
  const OdDbGradientRgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};
  // Halfway from 0 to 255 is 127.5, which must become 128; cutting off the fraction would give
  // 127.
  EXPECT_EQ(odDbGradientColorAt(0.5, black, white), OdCmEntityColor(128, 128, 128));
  EXPECT_EQ(odDbGradientColorAt(0.0, red, blue), OdCmEntityColor(255, 0, 0));
  EXPECT_EQ(odDbGradientColorAt(1.0, red, blue), OdCmEntityColor(0, 0, 255));

  OdCmColor index, rgb;
  index.setColorIndex(1);
  rgb.assignRgb(10, 20, 30);
  OdDbGradientRgb first{}, second{};
  // One colour is not enough for a gradient and gives false. With two, an indexed colour is turned
  // into its channels: index 1 becomes 255, 0, 0.
  EXPECT_FALSE(odDbGradientColorsRgb({index}, first, second));
  ASSERT_TRUE(odDbGradientColorsRgb({index, rgb}, first, second));
  EXPECT_EQ(first, (OdDbGradientRgb{255, 0, 0}));
  EXPECT_EQ(second, (OdDbGradientRgb{10, 20, 30}));
}

// Shoelace sum: the cross products of neighbouring corners, halved, with the modulo joining the
// last corner to the first. The sign follows the direction of the corners, positive when
// counter-clockwise, and no corners give 0.
double polygonArea(const std::vector<OdGePoint2d>& p) {
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const OdGePoint2d& a = p[i];
    const OdGePoint2d& b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// A gap or an overlap between the pieces would show in the picture: their areas must add up to
// the fill's, for every kind and also when the piece limit makes the cells coarser.
TEST(GradientShadeTest, PiecesCoverTheFillExactlyWithinTheLimit) {
  // Two triangles of a 10 x 4 rectangle and one of a slanted sliver beside it.
  const std::vector<OdGePoint2d> triangles = {{0, 0}, {10, 0}, {10, 4}, {0, 0},   {10, 4},
                                              {0, 4}, {10, 0}, {12, 0}, {10.1, 4}};
  // The rectangle gives 10 * 4 = 40 and the sliver, with base 2 and height 4, gives 2 * 4 / 2 = 4.
  const double fillArea = 40 + 4;
  const OdDbGradientRgb a{0, 0, 255}, b{255, 255, 0};
  for (const auto kind :
       {OdDbGradientKind::kLinear, OdDbGradientKind::kCylinder, OdDbGradientKind::kSpherical,
        OdDbGradientKind::kHemispherical, OdDbGradientKind::kCurved}) {
    for (const size_t limit : {size_t(200000), size_t(50)}) {
      const auto pieces = odDbShadeGradient(triangles, shape(kind, false, 0.3), a, b, limit);
      double area = 0;
      // The absolute value is taken per piece, so pieces with opposite corner order add up instead
      // of cancelling out.
      for (const OdDbGradientPiece& piece : pieces) area += std::fabs(polygonArea(piece.corners));
      EXPECT_NEAR(area, fillArea, 1e-9) << int(kind) << " limit " << limit;
      EXPECT_LE(pieces.size(), limit);
      // The lower bound shows that real shading took place: more than 100 pieces under the large
      // limit, and under the limit of 50 at least three, as many as there are triangles.
      EXPECT_GT(pieces.size(), limit > 100 ? 100u : 2u);
    }
  }
  EXPECT_TRUE(odDbShadeGradient({}, shape(OdDbGradientKind::kLinear), a, b, 10).empty());
  // Too many triangles for the limit, or coordinates that are not numbers: no pieces at all
  // (the hatch is then filled in one colour), never a fill with parts missing.
  EXPECT_TRUE(odDbShadeGradient(triangles, shape(OdDbGradientKind::kLinear), a, b, 2).empty());
  EXPECT_TRUE(
      odDbShadeGradient({{0, 0}, {NAN, 0}, {0, 1}}, shape(OdDbGradientKind::kLinear), a, b, 10)
          .empty());
}

class GradientDrawTest : public DbDatabaseTest {};

TEST_F(GradientDrawTest, AGradientDrawsColouredFacesAndOneItCannotShadeFillsInItsFirstColour) {
  struct Case {
    const char* what;
    const char16_t* name;
    int colours;
    bool shaded;
  };
  for (const Case& c : {Case{"linear", u"LINEAR", 2, true}, Case{"one colour", u"LINEAR", 1, false},
                        Case{"unknown name", u"WAVY", 2, false}}) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    OdDbHatchLoop loop;
    loop.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
    loop.vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    impl->m_loops = {loop};
    impl->m_gradient = impl->m_solidFill = 1;
    impl->m_gradientName = OdString(c.name);
    for (int i = 0; i < c.colours; ++i) {
      OdCmColor colour;
      colour.assignRgb(i == 0 ? 200 : 0, 0, i == 0 ? 0 : 200);
      impl->m_gradientColors.push_back(colour);
      // The values 0 and 1 place red at the start and blue at the end. With one colour the list
      // stops after red, and there is nothing to blend towards.
      impl->m_gradientValues.push_back(i);
    }
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    bool coloured = false;
    OdCmEntityColor leftmost;
    // Has to be set before drawInWorld, since it runs during that call and fills the two locals it
    // holds by reference.
    draw.geometry().onShell = [&](OdInt32, const OdGePoint3d* points, OdInt32 size,
                                  const OdInt32* faces, const OdGiEdgeData*,
                                  const OdGiFaceData* faceData) {
      coloured = faceData && faceData->trueColors();
      double left = 1e300;
      // The face list holds a corner count followed by that many point indices, so a step of
      // faces[at] + 1 reaches the next count: 4, 0, 1, 2, 3 is one face in five entries. Colours
      // are stored one per face, hence the separate face counter. Without colours the loop does
      // not start, which keeps a null faceData from being read.
      for (OdInt32 at = 0, face = 0; coloured && at < size; at += faces[at] + 1, ++face)
        for (OdInt32 k = 1; k <= faces[at]; ++k)
          if (points[faces[at + k]].x < left) {
            left = points[faces[at + k]].x;
            leftmost = faceData->trueColors()[face];
          }
    };
    hatch->drawInWorld(&draw);
    EXPECT_EQ(log.only({"drawShell"}).size(), 1u) << c.what;
    EXPECT_EQ(coloured, c.shaded) << c.what;
    // Red falls from 200 to 0 across the width, so 195 or more needs a parameter of about 0.025 or
    // less: the piece at the left edge must be narrow.
    if (c.shaded) {
      // The first colour on the left (the piece's colour is taken at its centre).
      EXPECT_GE(leftmost.red(), 195) << c.what;
      EXPECT_LE(leftmost.blue(), 5) << c.what;
    } else {
      // The last three bytes, C8 00 00, are 200, 0, 0: the hatch's first colour.
      EXPECT_EQ(log.only({"assignTrueColor"}).front(), "assignTrueColor 0xC2C80000") << c.what;
    }
  }
}

}  // namespace
