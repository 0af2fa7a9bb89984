// The tessellator's triangles, their order, their tags and its new points, recorded for a
// table of faces: a change in how the faces are prepared for the engine or cleaned up after it
// must give every triangle of every face the same (pictures are drawn from them in this order).
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/ge/OdGeTess2.h"

// Named, not anonymous: the test files are compiled together in batches.
namespace recorded_faces {

// One face: its points and its contours as index lists.
struct Face {
  // Contours refer to these points by index, so one point can appear twice in a contour and one
  // place can be held under two indices.
  std::vector<OdGePoint2d> points;
  std::vector<std::vector<std::int32_t>> contours;

  void ring(const std::vector<OdGePoint2d>& loop) {
    contours.emplace_back();
    for (const OdGePoint2d& p : loop) {
      // The index is read before the point is appended, so it names the slot the point is about to
      // take. After a ring of 48 points the next ring starts at 48.
      contours.back().push_back(static_cast<std::int32_t>(points.size()));
      points.push_back(p);
    }
  }
};

// A glyph-like loop: an ellipse of `n` points, clockwise when `clockwise` (outer outlines of a
// TrueType glyph turn one way, their holes the other).
std::vector<OdGePoint2d> ellipse(double cx, double cy, double rx, double ry, int n,
                                 bool clockwise) {
  std::vector<OdGePoint2d> loop;
  // The start point is not repeated at the end; the loop closes implicitly. Both directions start
  // at (cx + rx, cy).
  for (int i = 0; i < n; ++i) {
    const double a = (clockwise ? -1.0 : 1.0) * 2.0 * 3.14159265358979323846 * i / n;
    loop.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return loop;
}

// A rectangle whose sides carry `along` extra collinear points each.
std::vector<OdGePoint2d> rectangle(double x0, double y0, double x1, double y1, int along,
                                   bool clockwise) {
  const OdGePoint2d corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  std::vector<OdGePoint2d> loop;
  for (int side = 0; side < 4; ++side) {
    const OdGePoint2d a = corners[side], b = corners[(side + 1) % 4];
    // k stops before t reaches 1, because the next side adds that corner. With along = 5 a side
    // gives t = 0, 1/6 ... 5/6, so the loop has 24 points.
    for (int k = 0; k <= along; ++k) {
      const double t = static_cast<double>(k) / (along + 1);
      loop.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  // Reversing also moves the start: a clockwise loop begins with the last point made and ends with
  // (x0, y0).
  if (clockwise) std::reverse(loop.begin(), loop.end());
  return loop;
}

// The loop is taken by value, so the caller's points stay as they were.
std::vector<OdGePoint2d> shifted(std::vector<OdGePoint2d> loop, double dx, double dy) {
  for (OdGePoint2d& p : loop) p = {p.x + dx, p.y + dy};
  return loop;
}

struct Fingerprint {
  std::size_t triangles = 0;
  std::size_t added = 0;
  std::uint64_t hash = 0;
  bool ok = false;
  // The defaulted comparison covers all four members, so equal counts with another hash still
  // fail.
  bool operator==(const Fingerprint&) const = default;
};

// Prints the values in the form of a row of the table below, so that a failing result can be
// compared with its row directly.
std::string describe(const Fingerprint& f) {
  char text[96];
  std::snprintf(text, sizeof text, "{%zu, %zu, 0x%016llxull, %s}", f.triangles, f.added,
                static_cast<unsigned long long>(f.hash), f.ok ? "true" : "false");
  return text;
}

// Runs the tessellator on one face and condenses the outcome. The hash takes in the triangles in
// their order, then the added points, so the same triangles in another order give another value.
Fingerprint fingerprint(const Face& face, OdGeTess2::WindingRule rule, double tolerance) {
  OdGeTess2 tess;
  tess.setPoints(face.points.data(), static_cast<unsigned>(face.points.size()));
  for (const auto& c : face.contours) {
    auto& contour = tess.newContour();
    // The tag is the position in the contour, not the point index. When an index occurs twice, the
    // tag shows which occurrence a triangle corner came from.
    for (std::size_t k = 0; k < c.size(); ++k)
      contour.addVertex(c[k], static_cast<std::int32_t>(1000 + k));
  }
  tess.setWindingRule(rule);
  std::vector<OdGeTess2::Triangle> triangles;
  Fingerprint f;
  f.ok = tess.triangulate(triangles, tolerance);
  f.triangles = triangles.size();
  f.added = tess.addedPoints().size();
  // With no triangles and no added points nothing is mixed in and this start value is the result:
  // it is the 0x14650fb0739d0383 of the degenerate face in the table.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t word) {
    for (int b = 0; b < 8; ++b) {
      // Xor followed by multiplication makes each byte act on all later steps, so the order of the
      // words counts. The shifts take the low byte first.
      h ^= (word >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (const auto& t : triangles)
    for (const auto& v : t.v) {
      mix(static_cast<std::uint32_t>(v.index));
      mix(static_cast<std::uint32_t>(v.tag));
    }
  for (const OdGePoint2d& p : tess.addedPoints()) {
    // The copy reads 16 bytes, so it relies on a point starting with its two doubles. Bit patterns
    // are hashed, not rounded values: a change in the last bit of a coordinate shows.
    std::uint64_t bits[2];
    std::memcpy(bits, &p, sizeof bits);
    mix(bits[0]);
    mix(bits[1]);
  }
  f.hash = h;
  return f;
}

// A pseudo-random number in [0, 1) from a fixed seed, so the noisy faces are the same each run.
struct Noise {
  std::uint32_t seed;
  double next() {
    // Unsigned arithmetic wraps at 32 bits, which is part of the sequence.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits are divided by 2^24, so the largest result is 16777215/16777216 and 1 is
    // not reached.
    return static_cast<double>(seed >> 8) / 16777216.0;
  }
};

}  // namespace recorded_faces

using namespace recorded_faces;

TEST(GeTess2Recorded, FacesKeepTheirTrianglesAndTheirOrder) {
  struct Case {
    const char* name;
    Fingerprint expected;
    // A function instead of a finished face: the points are built when the row is run.
    std::function<Face()> make;
    // Rows that leave out the last two values get the even-odd rule and a tolerance of -1.0.
    OdGeTess2::WindingRule rule = OdGeTess2::kEvenOdd;
    double tolerance = -1.0;
  };
  const Case cases[] = {
      {"an O: one hole",
       {80, 0, 0x8f37b5c854d63983ull, true},
       [] {
         Face f;
         // Outline and hole together have 80 points. A face with h holes splits into n + 2h - 2
         // triangles, here 80 + 2 - 2 = 80.
         f.ring(ellipse(0, 0, 5, 7, 48, true));
         f.ring(ellipse(0, 0, 3, 5, 32, false));
         return f;
       }},
      {"a B: two holes, straight and curved sides",
       {34, 0, 0x8b688e9a26d87519ull, true},
       [] {
         Face f;
         std::vector<OdGePoint2d> outer = {{0, 0}, {0, 10}};
         for (int i = 0; i <= 12; ++i) {
           const double a = 3.14159265358979323846 * (0.5 - i / 12.0);
           outer.push_back({4 + 2.5 * std::cos(a), 7.5 + 2.5 * std::sin(a)});
         }
         // Starts at 1 because the upper bow has already added the shared point (4, 5). Both bows
         // run from +90 to -90 degrees, which keeps the outline clockwise.
         for (int i = 1; i <= 12; ++i) {
           const double a = 3.14159265358979323846 * (0.5 - i / 12.0);
           outer.push_back({4 + 2.5 * std::cos(a), 2.5 + 2.5 * std::sin(a)});
         }
         f.ring(outer);
         f.ring(rectangle(1, 6, 4, 9, 0, false));
         f.ring(rectangle(1, 1, 4, 4, 0, false));
         return f;
       }},
      {"an 8: two holes touching each other at a point",
       {88, 0, 0xc2ff4e72a2b0a5e3ull, true},
       [] {
         Face f;
         f.ring(ellipse(0, 0, 4, 8, 40, true));
         std::vector<OdGePoint2d> upper = ellipse(0, 3, 2, 3, 24, false);
         std::vector<OdGePoint2d> lower = ellipse(0, -3, 2, 3, 24, false);
         f.ring(upper);  // its point 18 is (0, 0), as is the lower one's point 6
         f.ring(lower);
         return f;
       }},
      {"a hole touching the outline at a vertex",
       {5, 0, 0x29a20f1e5e609aeaull, true},
       [] {
         Face f;
         f.ring(rectangle(0, 0, 10, 10, 0, true));
         // The hole's corner (0,5) lies in the middle of the left side, where the outline has no
         // point of its own.
         f.ring({{0, 5}, {4, 3}, {4, 7}});
         return f;
       }},
      {"collinear points along every side",
       {32, 0, 0x522729789280c983ull, true},
       [] {
         Face f;
         f.ring(rectangle(0, 0, 10, 6, 5, true));
         f.ring(rectangle(2, 2, 8, 4, 3, false));
         return f;
       }},
      {"repeated points: in a row, at the close, and one index twice",
       {32, 0, 0x687ea0ba5cb4798eull, true},
       [] {
         Face f;
         f.ring(ellipse(0, 0, 6, 6, 20, true));
         // Puts one index twice in a row; the next statement then closes the contour explicitly
         // with its first index.
         f.contours.back().insert(f.contours.back().begin() + 5, f.contours.back()[5]);
         f.contours.back().push_back(f.contours.back().front());
         // From here contours.back() is the hole, so the repeats above must be made before this
         // ring is added.
         f.ring(ellipse(0, 0, 2, 2, 12, false));
         f.points.push_back(f.points[f.contours.back()[3]]);  // the same place under a new index
         f.contours.back().insert(f.contours.back().begin() + 4,
                                  static_cast<std::int32_t>(f.points.size() - 1));
         return f;
       }},
      {"vertices a little apart, merged by the tolerance in their search order",
       {115, 0, 0x67706fec92ef34a7ull, true},
       [] {
         Face f;
         Noise noise{7};
         std::vector<OdGePoint2d> outer = ellipse(0, 0, 10, 10, 60, true);
         std::vector<OdGePoint2d> crowded;
         for (const OdGePoint2d& p : outer) {
           crowded.push_back(p);
           // A neighbour within 2 tolerances in any direction: some merge, some do not, and
           // a few lie within reach of two kept points.
           crowded.push_back(
               {p.x + (noise.next() - 0.5) * 4e-3, p.y + (noise.next() - 0.5) * 4e-3});
         }
         f.ring(crowded);
         std::vector<OdGePoint2d> hole = ellipse(0, 0, 4, 4, 30, false);
         // The numbers go on from where the outline's neighbours stopped, so one more or one fewer
         // draw above would move these points too. The braces fix the order: x draws before y.
         for (OdGePoint2d& p : hole) p = {p.x + noise.next() * 1e-3, p.y - noise.next() * 1e-3};
         f.ring(hole);
         return f;
       },
       OdGeTess2::kEvenOdd,
       1e-3},
      {"a vertex within reach of two kept points takes the first cell's",
       {7, 0, 0x37be3e3d62b1f8c2ull, true},
       [] {
         Face f;
         // With a tolerance of 1, (0.6, 0.3) is about 0.67 from both (0,0) and (1.2,0), which are
         // 1.2 apart.
         f.ring({{0, 0}, {0.6, 0.3}, {1.2, 0}, {20, 0}, {20, 20}, {0, 20}});
         // (10.75, 5.2) lies about 0.78 from both (11.5,5) and (10,5). These are 1.5 apart and
         // both come earlier in the loop, so the choice between them shows in the recorded
         // indices.
         f.ring({{11.5, 5}, {13, 7}, {10, 5}, {10.75, 5.2}, {11, 9}});
         return f;
       },
       OdGeTess2::kEvenOdd,
       1.0},
      {"a tolerance finer than the cell numbers reach",
       {64, 0, 0x7a6abf037f41b44bull, true},
       [] {
         Face f;
         f.ring(ellipse(0, 0, 5000, 7000, 40, true));
         std::vector<OdGePoint2d> hole = ellipse(0, 0, 3000, 5000, 24, false);
         // The extra point is 5e-7 from its neighbour, half the tolerance. The recorded 64 is what
         // 40 and 24 points give (38 + 26), so it adds no triangle.
         hole.insert(hole.begin() + 3, {hole[3].x + 4e-7, hole[3].y - 3e-7});
         f.ring(hole);
         return f;
       },
       OdGeTess2::kEvenOdd,
       1e-6},
      {"a self-crossing outline around a hole: new points",
       {8, 1, 0x31cf7ad4340b64e3ull, true},
       [] {
         Face f;
         // The two diagonals cross at (5,4), the one new point. The hole lies wholly in the left
         // half, which gives 7 triangles, and the right half gives 1.
         f.ring({{0, 0}, {10, 8}, {10, 0}, {0, 8}});
         f.ring(rectangle(1, 3.5, 2, 4.5, 0, false));
         return f;
       }},
      {"glyphs far from the origin, apart and side by side",
       {70, 0, 0xd1464976177ef7c3ull, true},
       [] {
         Face f;
         // Near 3.2e6 neighbouring doubles are about 5e-10 apart, so the curves are already
         // rounded when the tessellator gets them.
         f.ring(shifted(ellipse(0, 0, 5, 7, 36, true), 3.2e6, -1.7e6));
         f.ring(shifted(ellipse(0, 0, 3, 5, 24, false), 3.2e6, -1.7e6));
         f.ring(shifted(rectangle(0, -7, 2, 7, 2, true), 3.2e6 + 8, -1.7e6));
         f.ring(shifted(rectangle(0, 9, 2, 11, 0, true), 3.2e6 + 8, -1.7e6));  // the dot of an i
         return f;
       }},
      {"a noisy outline with six holes",
       {281, 0, 0x78ce5963f0100ab0ull, true},
       [] {
         Face f;
         Noise noise{2027};
         std::vector<OdGePoint2d> outer;
         for (int i = 0; i < 160; ++i) {
           const double a = -2.0 * 3.14159265358979323846 * i / 160;
           // The radius stays in [20, 23), while the holes reach at most 15 from the centre, so
           // they cannot touch the outline.
           const double r = 20 + 3 * noise.next();
           outer.push_back({r * std::cos(a), r * std::sin(a)});
         }
         f.ring(outer);
         // The holes have 16 to 21 points, 111 in all, so the face gives 160 + 111 + 2 * 6 - 2 =
         // 281 triangles. Their directions alternate, which the even-odd rule ignores.
         for (int h = 0; h < 6; ++h) {
           const double a = 2.0 * 3.14159265358979323846 * h / 6;
           f.ring(ellipse(11 * std::cos(a), 11 * std::sin(a), 3 + noise.next(), 2 + noise.next(),
                          16 + h, h % 2 == 0));
         }
         return f;
       }},
      {"overlapping loops under the non-zero rule",
       {102, 2, 0xb1edaf910ba2b107ull, true},
       [] {
         Face f;
         f.ring(ellipse(0, 0, 5, 5, 30, false));
         f.ring(ellipse(4, 0, 5, 5, 30, false));
         // This clockwise loop lies where both circles overlap. The winding there is 2 - 1 = 1, so
         // it stays filled; the two added points are the crossings of the circles.
         f.ring(ellipse(2, 0, 1, 1, 10, true));
         return f;
       },
       OdGeTess2::kNonZero},
      {"a degenerate face: every point on one line",
       {0, 0, 0x14650fb0739d0383ull, true},
       [] {
         Face f;
         f.ring({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5, 1.5}});
         // One place three times: a contour without any extent next to one without area. Success
         // with no triangles is the expected answer.
         f.ring({{0, 1}, {0, 1}, {0, 1}});
         return f;
       }},
      {"a sliver no taller than the tolerance beside a sound triangle",
       {1, 0, 0xd836b6501c174ee2ull, true},
       [] {
         Face f;
         f.ring({{0, 0}, {10, 0}, {10, 1e-12}, {5, 1e-13}});
         f.ring({{0, 2}, {4, 2}, {2, 5}});
         return f;
       }},
  };
  for (const Case& c : cases) {
    // The face is a temporary that lives until fingerprint returns, and the result holds nothing
    // but numbers.
    const Fingerprint got = fingerprint(c.make(), c.rule, c.tolerance);
    EXPECT_EQ(got, c.expected) << c.name << ": " << describe(got);
  }
}
