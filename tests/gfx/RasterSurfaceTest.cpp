#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ios>
#include <random>
#include <string>
#include <vector>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RasterSurface.h"

namespace kx::gfx {
namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;
constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;

// The surface as rows of characters: '#' for `ink`, '.' for anything else.
std::vector<std::string> picture(const RasterSurface& s, Argb ink = kBlack) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string row;
        for (int x = 0; x < s.width(); ++x) row += s.pixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(RasterSurface, StartsClearedAtItsSizeAndResolution) {
    RasterSurface s(3, 2, 100.0, 0xFF102030);
    EXPECT_EQ(s.width(), 3);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.dpi(), 100.0);
    EXPECT_EQ(s.pixel(2, 1), 0xFF102030u);
    s.clear(kRed);
    EXPECT_EQ(s.pixel(0, 0), kRed);
    EXPECT_THROW(s.pixel(3, 0), std::out_of_range);
}

// Pictures of 2 MB or more live in memory of their own: every pixel reachable, kept through a
// move. Opaque and fully transparent clears are written directly, others painted by Cairo.
TEST(RasterSurface, SmallAndLargePicturesDrawMoveAndClear) {
    for (const int side : {3, 1100}) {
        SCOPED_TRACE(side);
        RasterSurface s(side, side, 96.0, kBlue);
        EXPECT_EQ(s.pixel(side - 1, side - 1), kBlue);
        s.drawLine(Pen{kBlack, 1.0f}, PointI{0, 0}, PointI{side - 1, side - 1});
        RasterSurface moved(std::move(s));
        EXPECT_EQ(moved.pixel(side - 1, side - 1), kBlack);
        EXPECT_EQ(moved.pixel(side - 1, 0), kBlue);
        moved.clear(0x00000000);
        EXPECT_EQ(moved.pixels().at(side - 1, side - 1), 0u);
        moved.clear(0x80FF0000);
        EXPECT_EQ(moved.pixel(side - 1, side - 1), 0x80FF0000u);
        moved.clear(kRed);
        EXPECT_EQ(moved.pixel(0, side - 1), kRed);
    }
}

// A thread keeps the memory of its last large picture for the next: a picture made in it, of the
// same size, a smaller or a larger one, starts with every pixel cleared, never with the last one's.
TEST(RasterSurface, APictureAfterAnotherOnTheThreadStartsCleared) {
    for (const int side : {1100, 900, 1200, 1100}) {
        SCOPED_TRACE(side);
        RasterSurface s(side, side, 96.0, kBlue);
        std::size_t notBlue = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) notBlue += s.pixel(x, y) != kBlue;
        EXPECT_EQ(notBlue, 0u);
        s.clear(kRed);
        s.drawLine(Pen{kBlack, 1.0f}, PointI{0, 0}, PointI{side - 1, side - 1});
    }
}

// The save takes a surface cleared opaque to be opaque without reading it: whatever is drawn
// after, by the surface's own pixel writers or by Cairo, in translucent colours or pictures,
// must leave every pixel opaque. Only a clear says otherwise.
TEST(RasterSurface, ASurfaceClearedOpaqueStaysOpaqueWhateverIsDrawnOnIt) {
    RasterSurface s(40, 30, 96.0, RasterSurface::LeftUncleared{});
    s.clear(0xFF204060);
    ASSERT_TRUE(s.pixels().knownOpaque);
    const Argb glass = 0x40FF8000, smoke = 0x01000000;
    s.drawLine(Pen{glass, 1.0f}, PointI{0, 0}, PointI{39, 29});
    s.drawLine(Pen{glass, 1.0f}, PointI{0, 0}, PointI{39, 29});  // twice over the same pixels
    s.drawLine(Pen{smoke, 5.0f}, PointF{2.3f, 25.1f}, PointF{37.6f, 3.2f});
    const PointI zigzag[] = {{1, 1}, {20, 28}, {38, 2}, {5, 15}};
    s.drawPolyline(Pen{glass, 1.0f}, zigzag);
    s.drawPolyline(Pen{0x80FFFFFF, 3.0f}, zigzag);
    s.drawDot(Pen{glass, 2.0f}, PointI{10, 10});
    s.fillPolygon(0x7F00FF00, zigzag);
    s.intersectClip(Path::rectangle(5, 5, 20, 20));
    s.fillPath(0x10FFFFFF, Path::rectangle(0, 0, 40, 30));
    s.resetClip();
    const Image picture(2, 2, 96, {0x00000000, 0x80FF0000, 0x200000FF, 0xFF00FF00});
    s.drawImage(picture, RectF{3, 3, 30, 20});
    s.drawImageMapped(picture.view(), PointF{35, 2}, PointF{0, 12}, PointF{-12, 0});
    EXPECT_TRUE(s.pixels().knownOpaque);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            ASSERT_EQ(alphaOf(s.pixel(x, y)), 0xFF) << x << ", " << y;
    // A clear to a colour that is not opaque makes the picture unknown again, until the next
    // opaque clear.
    for (const Argb background : {0x00000000u, 0x80FF0000u}) {
        s.clear(background);
        EXPECT_FALSE(s.pixels().knownOpaque) << std::hex << background;
    }
    s.clear(kWhite);
    EXPECT_TRUE(s.pixels().knownOpaque);
}

TEST(RasterSurface, RefusesBadSizesBeforeAllocating) {
    struct Case { long long w, h; double dpi; };
    for (const Case c : {Case{0, 10, 100}, Case{10, -1, 100}, Case{10, 10, 0}, Case{10, 10, -5}, Case{10, 10, 0.5}, Case{10, 10, std::nan("")},
                         Case{20001, 20000, 100}, Case{40000, 10, 100}}) {
        EXPECT_THROW(RasterSurface(static_cast<int>(c.w), static_cast<int>(c.h), c.dpi), GfxError)
            << c.w << " x " << c.h << " at " << c.dpi;
    }
    try {
        RasterSurface(30000, 30000, 100);
        FAIL();
    } catch (const GfxError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(RasterSurface, ThinLinesLightThePixelsOfTheirEndPointsAndBetween) {
    RasterSurface s(7, 5, 96, kWhite);
    s.drawLine(Pen{kBlack, 1.0f}, PointI{1, 1}, PointI{5, 1});  // horizontal, both ends in
    s.drawLine(Pen{kBlack, 0.02f}, PointI{0, 4}, PointI{3, 2});  // below one pixel: one wide
    EXPECT_EQ(picture(s), (Rows{".......",
                                ".#####.",
                                "...#...",
                                ".##....",
                                "#......"}));
}

TEST(RasterSurface, WideLinesAreBandsCentredOnTheThinLine) {
    RasterSurface s(8, 7, 96, kWhite);
    s.drawLine(Pen{kBlack, 3.0f}, PointI{1, 3}, PointI{6, 3});
    EXPECT_EQ(picture(s), (Rows{"........",
                                "........",
                                ".#####..",
                                ".#####..",
                                ".#####..",
                                "........",
                                "........"}));
}

TEST(RasterSurface, TinyRealLinesAroundAPointMakeADot) {
    // The converter draws a single-point polyline as four lines 0.1 pixel long.
    RasterSurface s(5, 5, 96, kWhite);
    const Pen pen{kBlack, 0.5f};
    const PointF p{2, 2};
    for (PointF q : {PointF{2, 1.9}, PointF{2, 2.1}, PointF{1.9, 2}, PointF{2.1, 2}}) s.drawLine(pen, p, q);
    EXPECT_EQ(picture(s), (Rows{".....", ".....", "..#..", ".....", "....."}));
}

TEST(RasterSurface, PolylinesAndClosedOutlines) {
    RasterSurface s(6, 5, 96, kWhite);
    const PointI triangle[] = {{0, 0}, {4, 0}, {4, 4}};
    s.drawPolygonOutline(Pen{kBlack, 1.0f}, triangle);
    EXPECT_EQ(picture(s), (Rows{"#####.", ".#..#.", "..#.#.", "...##.", "....#."}));

    RasterSurface open(6, 5, 96, kWhite);
    open.drawPolyline(Pen{kBlack, 1.0f}, triangle);
    EXPECT_EQ(picture(open), (Rows{"#####.", "....#.", "....#.", "....#.", "....#."}));
    const PointI single[] = {{2, 2}};
    open.drawPolyline(Pen{kRed, 1.0f}, single);
    EXPECT_EQ(picture(open, kRed), (Rows{"......", "......", "......", "......", "......"}));
}

// A polygon that nothing cuts, filled in an opaque colour, gives the pixels of Cairo's fill of
// its path: outlines that cross themselves, level and upright edges, outlines of those alone,
// one-pixel gaps between the pieces of a row (which Cairo closes but in those), corners on the
// surface's edges, inside a box clip and past it, off the surface, under a slanted clip, and a
// colour that blends.
TEST(RasterSurface, PolygonFillsCoverThePixelsOfTheirPathsFill) {
  std::mt19937 random(1181);
  for (int round = 0; round < 900; ++round) {
    SCOPED_TRACE(round);
    const int side = round % 3 == 0 ? 7 : (round % 3 == 1 ? 25 : 61);
    const int margin = round % 11 == 0 ? 40 : 0;
    std::uniform_int_distribution<int> at(-margin, side + margin), corners(3, 14);
    const auto near = [&](int v) { return std::clamp(v, -margin, side + margin); };
    std::vector<PointI> polygon;
    const int count = corners(random);
    // Every fourth an outline of level and upright edges alone (a small glyph's, say), some of
    // them going back over themselves.
    if (round % 4 == 2) {
      PointI p{at(random), at(random)};
      for (int k = 0; k < count; ++k) {
        polygon.push_back(p);
        (k % 2 == 0 ? p.x : p.y) = at(random);
      }
      polygon.push_back({polygon.front().x, p.y});
    }
    for (int k = 0; k < count && round % 4 != 2; ++k) {
      polygon.push_back({at(random), at(random)});
      // Now and then a level or an upright edge, or a comb's tooth a pixel from the last.
      if (k % 4 == 1) polygon.push_back({at(random), polygon.back().y});
      if (k % 5 == 2) polygon.push_back({polygon.back().x, at(random)});
      if (k % 6 == 3) {
        const PointI q = polygon.back();
        polygon.insert(polygon.end(), {{near(q.x + 1), near(q.y + 6)},
                                       {near(q.x + 2), q.y},
                                       {near(q.x + 4), near(q.y + 6)}});
      }
    }
    RasterSurface spans(side, side, 96, kWhite), cairo(side, side, 96, kWhite);
    if (round % 5 == 1 || round % 5 == 4) {
      // A box round most of the surface: the corners in it or past it.
      const Path box = Path::rectangle(round % 5 == 1 ? 0 : 1, 1, side - 1, side);
      spans.intersectClip(box);
      cairo.intersectClip(box);
    } else if (round % 5 == 2) {
      const PointI slant[] = {{0, 1}, {side, side / 2}, {side / 3, side}};
      spans.intersectClip(Path(slant));
      cairo.intersectClip(Path(slant));
    }
    const Argb ink = round % 7 == 3 ? 0x80000000 : kBlack;
    spans.fillPolygon(ink, polygon);
    cairo.fillPath(ink, Path(polygon));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        ASSERT_EQ(spans.pixel(x, y), cairo.pixel(x, y)) << x << ", " << y;
  }
}

// Triangles filled together give the pixels of Cairo's fill of each alone: fans that share
// edges (as a glyph's triangulation does), overlapping ones, either turn, slivers, ones on one
// line, a pixel's gap between neighbours (which one Cairo fill of them all would close),
// corners off the surface and far off it, under no clip, a box and a slanted clip, and a
// colour that blends.
TEST(RasterSurface, TrianglesFilledTogetherCoverThePixelsOfEachFilledAlone) {
  std::mt19937 random(118);
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const int spread = round % 3 == 0 ? 6 : (round % 3 == 1 ? 24 : 60);
    const int margin = round % 4 == 0 ? 300 : 2;
    std::uniform_int_distribution<int> at(-margin, spread + margin);
    std::vector<PointI> corners;
    // A fan round one point, its neighbours sharing an edge.
    const PointI middle{at(random), at(random)};
    PointI previous{at(random), at(random)};
    for (int k = 0; k < 6; ++k) {
      const PointI next{at(random), at(random)};
      corners.insert(corners.end(), {middle, previous, next});
      previous = next;
    }
    // Loose ones, a sliver, one on a line and one a pixel's gap from its neighbour.
    for (int k = 0; k < 4; ++k)
      corners.insert(
          corners.end(),
          {{at(random), at(random)}, {at(random), at(random)}, {at(random), at(random)}});
    const PointI p{at(random) % (spread + 1), at(random) % (spread + 1)};
    corners.insert(corners.end(), {p, {p.x + 9, p.y + 1}, {p.x + 18, p.y + 3}});
    corners.insert(corners.end(), {p, {p.x + 4, p.y + 4}, {p.x + 8, p.y + 8}});
    corners.insert(corners.end(), {{p.x, p.y + 2}, {p.x + 5, p.y + 2}, {p.x, p.y + 7}});
    corners.insert(corners.end(), {{p.x + 6, p.y + 2}, {p.x + 11, p.y + 2}, {p.x + 6, p.y + 7}});
    if (round % 10 == 0)
      corners.insert(corners.end(), {{-20000000, 3}, {spread, 2}, {spread / 2, 30000000}});
    const int side = spread + 1;
    RasterSurface apart(side, side, 96, kWhite), together(side, side, 96, kWhite);
    if (round % 5 == 1) {
      const Path box = Path::rectangle(1, 2, side - 2, side - 1);
      apart.intersectClip(box);
      together.intersectClip(box);
    } else if (round % 5 == 2) {
      const PointI slant[] = {{0, 1}, {side, side / 2}, {side / 3, side}};
      apart.intersectClip(Path(slant));
      together.intersectClip(Path(slant));
    }
    const Argb ink = round % 7 == 3 ? 0x80000000 : kBlack;
    for (std::size_t i = 0; i < corners.size(); i += 3)
      apart.fillPath(ink, Path(std::span<const PointI>(corners).subspan(i, 3)));
    corners.push_back({1, 1});  // a remainder of less than a triangle is no triangle
    together.fillTriangles(ink, corners);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        ASSERT_EQ(together.pixel(x, y), apart.pixel(x, y)) << x << ", " << y;
  }
  // Nothing but lines and points draws nothing.
  RasterSurface flat(4, 4, 96, kWhite);
  const PointI line[] = {{0, 0}, {2, 2}, {3, 3}, {1, 1}, {1, 1}, {1, 1}};
  flat.fillTriangles(kBlack, line);
  EXPECT_EQ(picture(flat), (Rows{"....", "....", "....", "...."}));
}

TEST(RasterSurface, FillsCoverThePixelsInsideWithTheAlternateRule) {
    RasterSurface s(8, 8, 96, kWhite);
    const PointI square[] = {{1, 1}, {7, 1}, {7, 7}, {1, 7}};
    s.fillPolygon(kBlack, square);
    Path ring(square);
    const PointI hole[] = {{3, 3}, {5, 3}, {5, 5}, {3, 5}};
    ring.addPolygon(hole);
    RasterSurface r(8, 8, 96, kWhite);
    r.fillPath(kBlack, ring);
    EXPECT_EQ(picture(s), (Rows{"........", ".######.", ".######.", ".######.", ".######.", ".######.",
                                ".######.", "........"}));
    EXPECT_EQ(picture(r), (Rows{"........", ".######.", ".######.", ".##..##.", ".##..##.", ".######.",
                                ".######.", "........"}));
    // A self-crossing outline: the two lobes of a bow tie are both inside.
    RasterSurface bow(6, 4, 96, kWhite);
    const PointI tie[] = {{0, 0}, {6, 4}, {6, 0}, {0, 4}};
    bow.fillPolygon(kBlack, tie);
    EXPECT_EQ(bow.pixel(0, 2), kBlack);
    EXPECT_EQ(bow.pixel(5, 2), kBlack);
    EXPECT_EQ(bow.pixel(3, 0), kWhite);

    const PointI two[] = {{0, 0}, {7, 7}};
    RasterSurface none(8, 8, 96, kWhite);
    none.fillPolygon(kBlack, two);
    EXPECT_EQ(picture(none)[0], "........");
}

// A polygon whose corners all lie on one line has no inside: it fills what a fill of its path
// fills (nothing), for lines of every slope, through pixel centres and off the surface, with
// corners repeated or doubling back, opaque and translucent, clipped by a box or a mask; one
// corner moved off the line, it fills what its path fills again.
TEST(RasterSurface, FlatPolygonsFillWhatTheirPathFills) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-3, 3), start(-4, 12), along(-3, 4), count(3, 6);
    const PointI triangle[] = {{0, 0}, {12, 0}, {0, 10}};
    for (int round = 0; round < 400; ++round) {
        const PointI origin{start(random), start(random)};
        const PointI direction{step(random), step(random)};
        std::vector<PointI> corners;
        for (int i = count(random); i > 0; --i) {
            const int t = along(random);
            corners.push_back({origin.x + t * direction.x, origin.y + t * direction.y});
        }
        if (round % 50 == 0) corners = {{-2000000000, 5}, {0, 5}, {2000000000, 5}};
        if (round % 5 == 4) corners[corners.size() / 2].x += direction.y == 0 ? 0 : 1;
        if (round % 5 == 4) corners[corners.size() / 2].y += direction.y == 0 ? 1 : 0;
        const Argb colour = round % 3 == 0 ? 0x80336699u : kBlack;
        RasterSurface polygon(12, 10, 96, kWhite), path(12, 10, 96, kWhite);
        if (round % 4 == 1) {
            polygon.intersectClip(Path::rectangle(2, 1, 9, 8));
            path.intersectClip(Path::rectangle(2, 1, 9, 8));
        } else if (round % 4 == 2) {
            polygon.intersectClip(Path(triangle));
            path.intersectClip(Path(triangle));
        }
        polygon.fillPolygon(colour, corners);
        path.fillPath(colour, Path(corners));
        for (int y = 0; y < polygon.height(); ++y)
            for (int x = 0; x < polygon.width(); ++x)
                ASSERT_EQ(polygon.pixel(x, y), path.pixel(x, y)) << "round " << round;
    }
}

TEST(RasterSurface, ClipsIntersectReplaceAndReset) {
    RasterSurface s(6, 4, 96, kWhite);
    const auto fillAll = [&](Argb c) { s.fillPath(c, Path::rectangle(0, 0, 6, 4)); };
    s.intersectClip(Path::rectangle(1, 0, 5, 4));
    s.intersectClip(Path::rectangle(0, 1, 6, 3));
    const ClipRegion nested = s.clip();
    fillAll(kBlack);
    s.drawLine(Pen{kBlack, 1.0f}, PointI{0, 0}, PointI{5, 0});  // lines are clipped too
    EXPECT_EQ(picture(s), (Rows{"......", ".####.", ".####.", "......"}));

    s.replaceClip(Path::rectangle(0, 0, 1, 4));
    fillAll(kRed);
    s.drawLine(Pen{kRed, 1.0f}, PointI{0, 1}, PointI{5, 1});  // under the new clip, not the old one
    EXPECT_EQ(picture(s, kRed), (Rows{"#.....", "#.....", "#.....", "#....."}));

    s.setClip(nested);  // a saved clip comes back exactly
    fillAll(kBlue);
    EXPECT_EQ(picture(s, kBlue), (Rows{"......", ".####.", ".####.", "......"}));

    s.resetClip();
    EXPECT_TRUE(s.clip().isWhole());
    fillAll(kBlue);
    EXPECT_EQ(picture(s, kBlue), (Rows{"######", "######", "######", "######"}));

    // An empty clip path leaves nothing drawable.
    s.intersectClip(Path());
    fillAll(kRed);
    EXPECT_EQ(s.pixel(2, 2), kBlue);
}

// Thin lines under a clip of rectangles are masked without Cairo; the same clip given with one
// more point on a side (no longer a plain rectangle) is masked by Cairo. Both must light the
// same pixels: inside, partly off the surface, turned the other way, empty, nested, and once
// Cairo is open on the surface.
TEST(RasterSurface, RectangleClipsLetThinLinesThroughAsCairoClipsDo) {
  struct Case {
    const char* name;
    std::vector<std::vector<PointI>> boxes;  // each four corners, in drawing order
    bool cairoOpenFirst;
  };
  const std::vector<Case> cases{
      {"inside", {{{2, 1}, {9, 1}, {9, 6}, {2, 6}}}, false},
      {"partly off", {{{-5, -3}, {4, -3}, {4, 5}, {-5, 5}}}, false},
      {"turned", {{{9, 6}, {9, 1}, {2, 1}, {2, 6}}}, false},
      {"empty", {{{3, 3}, {3, 3}, {3, 6}, {3, 6}}}, false},
      {"nested", {{{1, 0}, {10, 0}, {10, 7}, {1, 7}}, {{{0, 2}, {12, 2}, {12, 5}, {0, 5}}}}, false},
      {"beyond the surface", {{{-9, -9}, {99, -9}, {99, 99}, {-9, 99}}}, false},
      {"after a fill", {{{2, 1}, {9, 1}, {9, 6}, {2, 6}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterSurface boxes(12, 8, 96, kWhite), general(12, 8, 96, kWhite);
    for (RasterSurface* s : {&boxes, &general}) {
      if (c.cairoOpenFirst) s->fillPolygon(kRed, std::vector<PointI>{{0, 0}, {1, 0}, {1, 1}});
    }
    for (const std::vector<PointI>& box : c.boxes) {
      boxes.intersectClip(Path(box));
      std::vector<PointI> withMidpoint = box;
      withMidpoint.insert(withMidpoint.begin() + 1,
                          PointI{(box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2});
      general.intersectClip(Path(withMidpoint));
    }
    for (RasterSurface* s : {&boxes, &general}) {
      for (int x = -2; x <= 14; x += 2) s->drawLine(Pen{kBlack, 1.0f}, PointI{5, 3}, PointI{x, -1});
      for (int y = 0; y <= 8; ++y) s->drawLine(Pen{kBlue, 1.0f}, PointI{-1, y}, PointI{12, y});
      const PointI zigzag[] = {{0, 7}, {1, 6}, {2, 7}, {3, 6}, {11, 0}};
      s->drawPolyline(Pen{kBlack, 1.0f}, zigzag);
    }
    EXPECT_EQ(picture(boxes), picture(general));
    EXPECT_EQ(picture(boxes, kBlue), picture(general, kBlue));
  }
}

TEST(RasterSurface, FarAwayGeometryDrawsItsVisiblePartOnly) {
    RasterSurface s(6, 4, 96, kWhite);
    s.drawLine(Pen{kBlack, 1.0f}, PointI{-2'000'000'000, 1}, PointI{2'000'000'000, 1});
    s.drawLine(Pen{kBlack, 1.0f}, PointF{3, -1e300}, PointF{3, 1e300});
    s.drawLine(Pen{kBlack, 1.0f}, PointF{0, 0}, PointF{std::nan(""), 0});
    EXPECT_EQ(picture(s), (Rows{"...#..", "######", "...#..", "...#.."}));

    RasterSurface wide(6, 4, 96, kWhite);
    wide.drawLine(Pen{kBlack, 3.0f}, PointI{-2'000'000'000, 1}, PointI{2'000'000'000, 1});
    EXPECT_EQ(picture(wide), (Rows{"######", "######", "######", "......"}));

    RasterSurface fill(6, 4, 96, kWhite);
    const PointI huge[] = {{-2'000'000'000, -2'000'000'000}, {2'000'000'000, -2'000'000'000}, {2'000'000'000, 2}, {-2'000'000'000, 2}};
    fill.fillPolygon(kBlack, huge);
    EXPECT_EQ(picture(fill), (Rows{"######", "######", "......", "......"}));
}

TEST(RasterSurface, FarDiagonalsLightTheSamePixelsWhateverArithmeticTheyTake) {
    // Slope one half through the origin from both sides: column x lights row x / 2 (halves
    // rounded up). End points within 2^30 start the walk in 64 bits, farther ones in 128.
    for (const int n : {1'000, 500'000'000, 1'000'000'000}) {
        RasterSurface s(6, 4, 96, kWhite);
        s.drawLine(Pen{kBlack, 1.0f}, PointI{-2 * n, -n}, PointI{2 * n + 6, n + 3});
        EXPECT_EQ(picture(s), (Rows{"#.....", ".##...", "...##.", ".....#"})) << n;
    }
}

// Every line between grid points on and around a small surface, the ones with both ends on it
// (walked without cutting) and the ones running off it (cut first), against the walk's rule:
// every pixel along the longer axis, the other coordinate the line's value rounded half away
// from the start.
TEST(RasterSurface, ThinLinesOnAndOffTheSurfaceFollowTheRoundingRule) {
    constexpr int kWidth = 6, kHeight = 5;
    auto expected = [](int x0, int y0, int x1, int y1) {
        Rows rows(kHeight, std::string(kWidth, '.'));
        const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
        const int u0 = steep ? y0 : x0, v0 = steep ? x0 : y0, u1 = steep ? y1 : x1,
                  v1 = steep ? x1 : y1;
        const int su = u1 >= u0 ? 1 : -1, sv = v1 >= v0 ? 1 : -1;
        const int du = su * (u1 - u0), dv = sv * (v1 - v0);
        for (int i = 0; i <= du; ++i) {
            const int u = u0 + su * i, v = v0 + sv * (du == 0 ? 0 : (2 * i * dv + du) / (2 * du));
            const int x = steep ? v : u, y = steep ? u : v;
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) rows[y][x] = '#';
        }
        return rows;
    };
    for (int x0 = -2; x0 < kWidth + 2; ++x0)
        for (int y0 = -2; y0 < kHeight + 2; ++y0)
            for (int x1 = -2; x1 < kWidth + 2; ++x1)
                for (int y1 = -2; y1 < kHeight + 2; ++y1) {
                    RasterSurface s(kWidth, kHeight, 96, kWhite);
                    s.drawLine(Pen{kBlack, 1.0f}, PointI{x0, y0}, PointI{x1, y1});
                    ASSERT_EQ(picture(s), expected(x0, y0, x1, y1))
                        << x0 << "," << y0 << " to " << x1 << "," << y1;
                }
}

// A polyline of two points lights the pixels a line between them does, blended alike: every
// pair of points of a small surface, opaque and translucent, with no clip and under a box (lines
// along a row or a column are written as runs, in another order than the walk's).
TEST(RasterSurface, TwoPointPolylinesLightTheSamePixelsAsTheirLine) {
    constexpr int kWidth = 6, kHeight = 5;
    for (const Argb colour : {kBlack, Argb{0x80204080}})
        for (const bool boxed : {false, true})
            for (int x0 = 0; x0 < kWidth; ++x0)
                for (int y0 = 0; y0 < kHeight; ++y0)
                    for (int x1 = 0; x1 < kWidth; ++x1)
                        for (int y1 = 0; y1 < kHeight; ++y1) {
                            RasterSurface polyline(kWidth, kHeight, 96, kWhite),
                                line(kWidth, kHeight, 96, kWhite);
                            if (boxed) {
                                polyline.intersectClip(Path::rectangle(1, 1, 5, 4));
                                line.intersectClip(Path::rectangle(1, 1, 5, 4));
                            }
                            const std::vector<PointI> points{{x0, y0}, {x1, y1}};
                            polyline.drawPolyline(Pen{colour, 1.0f}, points);
                            line.drawLine(Pen{colour, 1.0f}, points[0], points[1]);
                            for (int y = 0; y < kHeight; ++y)
                                for (int x = 0; x < kWidth; ++x)
                                    ASSERT_EQ(polyline.pixel(x, y), line.pixel(x, y))
                                        << x0 << "," << y0 << " to " << x1 << "," << y1
                                        << " at " << x << "," << y << (boxed ? " boxed" : "");
                        }
}

// A polyline lights exactly the pixels of its lines drawn one by one, blended as often: steps to
// a neighbouring pixel (text strokes), repeated points, long steps and steps off the surface,
// in a translucent colour, with and without a clip, thin and wide.
TEST(RasterSurface, PolylinesLightTheSamePixelsAsTheirLinesOneByOne) {
    constexpr int kWidth = 7, kHeight = 6;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-1, 1), anywhere(-3, 9);
    const Argb translucent = 0x80204080;
    const auto same = [](const RasterSurface& a, const RasterSurface& b) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<PointI> points{{anywhere(random), anywhere(random)}};
        for (int i = 0; i < 12; ++i) {
            const PointI& last = points.back();
            points.push_back(i % 5 == 4 ? PointI{anywhere(random), anywhere(random)}
                                        : PointI{last.x + step(random), last.y + step(random)});
        }
        if (round % 50 == 0) points.push_back(PointI{2'000'000'000, 3});
        const Pen pen{translucent, round % 7 == 0 ? 2.0f : 1.0f};
        RasterSurface whole(kWidth, kHeight, 96, kWhite), oneByOne(kWidth, kHeight, 96, kWhite);
        if (round % 3 == 0) {
            whole.intersectClip(Path::rectangle(1, 1, 6, 4));
            oneByOne.intersectClip(Path::rectangle(1, 1, 6, 4));
        } else if (round % 3 == 1) {
            const std::vector<PointI> triangle{{0, 0}, {7, 1}, {2, 6}};
            whole.intersectClip(Path(triangle));
            oneByOne.intersectClip(Path(triangle));
        }
        whole.drawPolyline(pen, points);
        for (std::size_t i = 1; i < points.size(); ++i) oneByOne.drawLine(pen, points[i - 1], points[i]);
        ASSERT_TRUE(same(whole, oneByOne)) << "round " << round;
    }
}

// A run of polylines lights the pixels of its polylines drawn one by one: polylines of one
// point or none among them, far ends, a count past the points ending the run, under no clip, a
// box partly off the surface, a box that leaves nothing, a clip that is no box and a box on the
// surface; runs with every point on the surface too, which an opaque pen draws without asking
// the clip per line when they all lie in the box.
TEST(RasterSurface, PolylineRunsLightTheSamePixelsAsTheirPolylinesOneByOne) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-1, 1), anywhere(-3, 9), length(0, 6);
    std::uniform_int_distribution<int> acrossSurface(0, 6), downSurface(0, 5);
    const std::vector<std::vector<PointI>> clips{{},
                                                 {{-2, 1}, {5, 1}, {5, 9}, {-2, 9}},
                                                 {{3, 3}, {3, 3}, {3, 5}, {3, 5}},
                                                 {{0, 0}, {7, 1}, {2, 6}},
                                                 {{1, 1}, {6, 1}, {6, 5}, {1, 5}}};
    for (int round = 0; round < 300; ++round) {
      const bool onSurface = round % 3 == 0;
      std::vector<PointI> points;
      std::vector<std::size_t> counts;
      for (int line = 0; line < 5; ++line) {
        counts.push_back(static_cast<std::size_t>(length(random)));
        for (std::size_t i = 0; i < counts.back(); ++i) {
          PointI p = i == 0 || i % 4 == 3
                         ? PointI{anywhere(random), anywhere(random)}
                         : PointI{points.back().x + step(random), points.back().y + step(random)};
          // Some runs keep to the surface's top left corner, where a box that starts below
          // the top takes in some of their points and not others.
          const int right = round % 9 == 0 ? 4 : 6, bottom = round % 9 == 0 ? 4 : 5;
          if (onSurface)
            p = i == 0 || i % 4 == 3
                    ? PointI{acrossSurface(random) % (right + 1),
                             downSurface(random) % (bottom + 1)}
                    : PointI{std::clamp(p.x, 0, right), std::clamp(p.y, 0, bottom)};
          points.push_back(p);
        }
      }
      if (round % 10 == 5) {  // a far end, brought in before its line is walked
        points.push_back(PointI{2'000'000'000, 3});
        ++counts.back();
      }
      if (round % 10 == 0) counts.push_back(points.size() + 1);
      const Pen pen{round % 2 ? 0x80204080 : kBlack, round % 9 == 0 ? 2.0f : 1.0f};
      const std::vector<PointI>& clip = clips[static_cast<std::size_t>(round / 2) % clips.size()];
      RasterSurface run(7, 6, 96, kWhite), oneByOne(7, 6, 96, kWhite);
      if (!clip.empty()) {
        run.intersectClip(Path(clip));
        oneByOne.intersectClip(Path(clip));
      }
      run.drawPolylines(pen, points, counts);
      std::size_t first = 0;
      for (const std::size_t count : counts) {
        if (count > points.size() - first) break;
        oneByOne.drawPolyline(pen, std::span<const PointI>(points).subspan(first, count));
        first += count;
      }
      for (int y = 0; y < run.height(); ++y)
        for (int x = 0; x < run.width(); ++x)
          ASSERT_EQ(run.pixel(x, y), oneByOne.pixel(x, y)) << "round " << round;
    }
}

// An opaque run under a box clip away from the surface's corner: runs wholly in the box, and
// runs with points above and left of it (inside the box's size from the surface's corner).
TEST(RasterSurface, OpaqueRunsUnderABoxAwayFromTheCornerAreClippedAsTheirPolylines) {
  const std::vector<std::vector<PointI>> runs{{{3, 3}, {2, 3}, {3, 2}, {5, 5}, {2, 5}},
                                              {{3, 3}, {2, 3}, {3, 2}, {0, 0}, {1, 1}, {2, 2}},
                                              {{2, 2}, {5, 2}, {1, 3}, {3, 3}, {5, 0}}};
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::vector<std::size_t> counts{3, runs[r].size() - 3};
    RasterSurface run(8, 8, 96, kWhite), oneByOne(8, 8, 96, kWhite);
    run.intersectClip(Path::rectangle(2, 2, 6, 6));
    oneByOne.intersectClip(Path::rectangle(2, 2, 6, 6));
    const Pen pen{kBlack, 1.0f};
    run.drawPolylines(pen, runs[r], counts);
    oneByOne.drawPolyline(pen, std::span<const PointI>(runs[r]).first(3));
    oneByOne.drawPolyline(pen, std::span<const PointI>(runs[r]).subspan(3));
    for (int y = 0; y < run.height(); ++y)
      for (int x = 0; x < run.width(); ++x)
        ASSERT_EQ(run.pixel(x, y), oneByOne.pixel(x, y)) << "run " << r;
  }
}

TEST(RasterSurface, ThinLinesAndCairoDrawingKeepTheirOrder) {
    // Thin lines write the pixels themselves, fills go through Cairo: each sees the other's.
    RasterSurface s(5, 3, 96, kWhite);
    s.drawLine(Pen{kBlack, 1.0f}, PointI{0, 1}, PointI{4, 1});
    const PointI right[] = {{2, 0}, {5, 0}, {5, 3}, {2, 3}};
    s.fillPolygon(kRed, right);
    s.drawLine(Pen{kBlue, 1.0f}, PointI{0, 0}, PointI{4, 0});
    EXPECT_EQ(picture(s, kBlue), (Rows{"#####", ".....", "....."}));
    EXPECT_EQ(picture(s, kBlack), (Rows{".....", "##...", "....."}));
    EXPECT_EQ(picture(s, kRed), (Rows{".....", "..###", "..###"}));
}

TEST(RasterSurface, ImagesAreDrawnScaledIntoTheirRectangle) {
    // Left column red, right column blue, scaled four times.
    const Image image(2, 1, 96, {kRed, kBlue});
    RasterSurface s(10, 6, 96, kWhite);
    s.drawImage(image, RectF{1, 1, 8, 4});
    EXPECT_EQ(picture(s, kWhite), (Rows{"##########", "#........#", "#........#", "#........#", "#........#",
                                        "##########"}));
    EXPECT_EQ(s.pixel(1, 1), kRed);
    EXPECT_EQ(s.pixel(8, 4), kBlue);
    // Mirrored by a negative width.
    s.drawImage(image, RectF{9, 1, -8, 4});
    EXPECT_EQ(s.pixel(1, 1), kBlue);
    EXPECT_EQ(s.pixel(8, 4), kRed);
    // Half transparent pixels blend over what is there.
    const Image glass = Image::filled(1, 1, 96, 0x80000000);
    RasterSurface g(1, 1, 96, kWhite);
    g.drawImage(glass, RectF{0, 0, 1, 1});
    EXPECT_NEAR(redOf(g.pixel(0, 0)), 127, 1);
    EXPECT_EQ(alphaOf(g.pixel(0, 0)), 0xFF);
}

TEST(RasterSurface, MappedImagesTurnWithTheirAxesAndStayInsideTheirClip) {
    // Top row red, red; bottom row blue, blue.
    const Image image(2, 2, 96, {kRed, kRed, kBlue, kBlue});
    RasterSurface s(6, 6, 96, kWhite);
    // A quarter turn, two surface pixels a picture pixel: the picture's top row lands on the
    // right (x 3..5), its bottom row on the left (x 1..3).
    s.drawImageMapped(image.view(), PointF{5, 1}, PointF{0, 2}, PointF{-2, 0});
    EXPECT_EQ(picture(s, kRed), (Rows{"......", "...##.", "...##.", "...##.", "...##.", "......"}));
    EXPECT_EQ(picture(s, kBlue), (Rows{"......", ".##...", ".##...", ".##...", ".##...", "......"}));
    // Clipped to a triangle: the part outside keeps what was there.
    RasterSurface c(6, 6, 96, kWhite);
    const PointF triangle[] = {{0, 0}, {6.2, 0}, {0, 6.2}};
    c.drawImageMapped(image.view(), PointF{0, 0}, PointF{3, 0}, PointF{0, 3}, triangle);
    EXPECT_EQ(picture(c, kWhite), (Rows{"......", ".....#", "....##", "...###", "..####", ".#####"}));
    // A degenerate or far-away map draws nothing and does not fail.
    c.drawImageMapped(image.view(), PointF{0, 0}, PointF{1, 1}, PointF{2, 2});
    c.drawImageMapped(image.view(), PointF{1e300, 0}, PointF{1, 0}, PointF{0, 1});
    EXPECT_EQ(c.pixel(1, 1), kRed);
    // A picture far larger than the surface shows the part that covers it.
    c.drawImageMapped(image.view(), PointF{-2e6, -2e6}, PointF{1.5e6, 0}, PointF{0, 1.5e6});
    EXPECT_EQ(c.pixel(1, 1), kBlue);
}

}  // namespace
}  // namespace kx::gfx
