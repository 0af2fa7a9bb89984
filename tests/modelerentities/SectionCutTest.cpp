// Live sections cut solids on what the solids draw: the space a section cuts, the pieces of a
// box solid, and the cache that cuts each drawable once.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/sections/OdDbSectionCut.h"
#include "modeler/entities/sections/OdDbSectionCutRegion.h"
#include "modeler/entities/sections/OdDbSectionPiece.h"
#include "modeler/entities/sections/OdGiSectionGeometryManagerImpl.h"
#include "platform/ge/OdGeScale3d.h"

namespace {
using Region = OdDbSectionCutRegion;
const OdGeVector3d kUp(0, 0, 1);

TEST(SectionCutRegionTest, SidesOfLinesAndBoundaries) {
  struct Case {
    const char* what;
    Region::Kind kind;
    std::vector<OdGePoint3d> line;
    bool keepAlongNormal;
    OdGePoint3d point;
    int side;
  };
  // The normal of a line along +y is up x y = -x.
  const std::vector<OdGePoint3d> straight{{0, 0, 0}, {0, 1, 0}};
  const std::vector<OdGePoint3d> jog{{0, -5, 0}, {0, 0, 0}, {2, 0, 0}, {2, 5, 0}};
  const std::vector<OdGePoint3d> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const Case cases[] = {
      {"normal side", Region::kPlane, straight, true, {-1, 0.5, 0}, 1},
      {"other side", Region::kPlane, straight, true, {1, 0.5, 0}, -1},
      {"flipped", Region::kPlane, straight, false, {1, 0.5, 0}, 1},
      {"past the line's end", Region::kPlane, straight, true, {-1, 50, 7}, 1},
      {"on the plane", Region::kPlane, straight, true, {0, 3, 0}, 1},
      {"jog, first leg", Region::kPlane, jog, true, {-1, -3, 0}, 1},
      {"jog, behind its corner", Region::kPlane, jog, true, {1, -1, 0}, -1},
      {"jog, second leg", Region::kPlane, jog, true, {1, 1, 0}, 1},
      {"jog, past the last leg", Region::kPlane, jog, true, {3, 1, 0}, -1},
      {"inside a boundary", Region::kBoundary, square, true, {1, 1, 99}, 1},
      {"outside a boundary", Region::kBoundary, square, true, {3, 1, 0}, -1},
      {"inside a volume", Region::kVolume, square, true, {1, 1, 0.5}, 1},
      {"above a volume", Region::kVolume, square, true, {1, 1, 2}, -1},
  };
  for (const Case& c : cases) {
    Region region;
    ASSERT_TRUE(region.set(c.kind, c.line, kUp, c.keepAlongNormal, -1.0, 1.0)) << c.what;
    EXPECT_EQ(c.side, region.classify(c.point)) << c.what;
  }
}

TEST(SectionCutRegionTest, UnusableSectionsAreRefused) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    Region::Kind kind;
    std::vector<OdGePoint3d> line;
    OdGeVector3d vertical;
    double bottom, top;
  };
  const Case cases[] = {
      {"one vertex", Region::kPlane, {{0, 0, 0}}, kUp, -1, 1},
      {"coincident vertices", Region::kPlane, {{1, 1, 0}, {1, 1, 0}}, kUp, -1, 1},
      {"along the vertical", Region::kPlane, {{0, 0, 0}, {0, 0, 5}}, kUp, -1, 1},
      {"no vertical", Region::kPlane, {{0, 0, 0}, {1, 0, 0}}, OdGeVector3d(), -1, 1},
      {"not a number", Region::kPlane, {{nan, 0, 0}, {1, 0, 0}}, kUp, -1, 1},
      {"flat boundary", Region::kBoundary, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, kUp, -1, 1},
      {"empty volume", Region::kVolume, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, kUp, 1, 1},
      {"too many vertices", Region::kPlane, std::vector<OdGePoint3d>(300, OdGePoint3d(1, 2, 3)),
       kUp, -1, 1},
  };
  for (const Case& c : cases) {
    Region region;
    EXPECT_FALSE(region.set(c.kind, c.line, c.vertical, true, c.bottom, c.top)) << c.what;
  }
}

TEST(SectionCutRegionTest, SplitsPolylinesAndFacesAndFindsTheCut) {
  Region region;
  ASSERT_TRUE(region.set(Region::kPlane, {{0, 0, 0}, {0, 1, 0}}, kUp, true, -1, 1));
  std::vector<std::vector<OdGePoint3d>> kept, removed;
  region.splitPolyline({{-2, 0, 0}, {2, 0, 0}, {2, 1, 0}}, kept, removed);
  ASSERT_EQ(1u, kept.size());
  ASSERT_EQ(1u, removed.size());
  EXPECT_TRUE(kept[0].back().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_EQ(3u, removed[0].size());  // from the cut on along both segments

  // A square face standing across the plane, with a hole that the plane cuts too.
  const Region::Loops face{{{-2, 0, 0}, {2, 0, 0}, {2, 0, 4}, {-2, 0, 4}},
                           {{-1, 0, 1}, {-1, 0, 3}, {1, 0, 3}, {1, 0, 1}}};
  std::vector<Region::Loops> keptFaces, removedFaces;
  region.splitFace(face, keptFaces, removedFaces);
  ASSERT_EQ(1u, keptFaces.size());
  ASSERT_EQ(1u, removedFaces.size());
  EXPECT_EQ(2u, keptFaces[0].size());  // the half of the outline and the half of the hole
  for (const OdGePoint3d& p : keptFaces[0][0]) EXPECT_LE(p.x, 1e-9);

  std::vector<std::vector<OdGePoint3d>> segments;
  region.cutSegments(face, segments);
  ASSERT_EQ(1u, segments.size());
  // The cut crosses the outline and the hole: two pieces, z 0..1 and 3..4.
  ASSERT_EQ(4u, segments[0].size());
  EXPECT_NEAR(1.0, segments[0][0].distanceTo(segments[0][1]), 1e-9);
}

class SectionCutTest : public ModelerTest {
 protected:
  static OdDbSectionPtr sectionAt(double x, OdInt32 state = 1) {
    OdDbSectionPtr section = OdDbSection::createFromVertices({{x, -5, 0}, {x, 5, 0}}, kUp);
    section->setState(state);
    return section;
  }
  static OdDb3dSolidPtr box() {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    EXPECT_EQ(eOk, solid->createBox(2, 2, 2));  // -1..1 on every axis
    return solid;
  }
  static const OdDbSectionPiece* piece(const std::vector<OdGiDrawablePtr>& list) {
    return list.empty() ? nullptr : dynamic_cast<const OdDbSectionPiece*>(list.front().get());
  }
};

TEST_F(SectionCutTest, ABoxCutThroughItsMiddle) {
  OdGiSectionCutRecord record;
  ASSERT_EQ(eOk, odDbCutEntityBySection(*sectionAt(0.25), *box(), record));
  const OdDbSectionPiece* kept = piece(record.background);
  ASSERT_TRUE(kept);
  for (const auto& polyline : kept->wires.polylines)
    for (const OdGePoint3d& p : polyline) EXPECT_LE(p.x, 0.25 + 1e-9);
  EXPECT_FALSE(kept->shaded.faces.empty());
  // The part cut away is not shown by default; the cut is one closed square, filled.
  EXPECT_TRUE(record.foreground.empty());
  const OdDbSectionPiece* fill = piece(record.fill);
  ASSERT_TRUE(fill);
  ASSERT_EQ(1u, fill->shaded.faces.size());
  const std::vector<OdGePoint3d>& loop = fill->shaded.faces[0][0];
  double area = 0.0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const OdGePoint3d& a = loop[i];
    const OdGePoint3d& b = loop[(i + 1) % loop.size()];
    area += a.y * b.z - b.y * a.z;
    EXPECT_NEAR(0.25, a.x, 1e-9);
  }
  EXPECT_NEAR(4.0, std::fabs(area) / 2, 1e-9);
  ASSERT_TRUE(piece(record.boundary));
}

TEST_F(SectionCutTest, AVolumeKeepsWhatLiesInside) {
  // A boundary closed along the viewing direction, between the heights.
  OdDbSectionPtr section =
      OdDbSection::createFromVertices({{0.25, -5, 0}, {0.25, 5, 0}, {-5, 5, 0}, {-5, -5, 0}}, kUp);
  section->setState(4);
  section->setTopHeight(0.5);
  section->setBottomHeight(0.5);
  OdGiSectionCutRecord record;
  ASSERT_EQ(eOk, odDbCutEntityBySection(*section, *box(), record));
  const OdDbSectionPiece* kept = piece(record.background);
  ASSERT_TRUE(kept);
  for (const auto& polyline : kept->wires.polylines)
    for (const OdGePoint3d& p : polyline) {
      EXPECT_LE(p.x, 0.25 + 1e-9);
      EXPECT_LE(std::fabs(p.z), 0.5 + 1e-9);
    }
  // The cut faces: the section line's wall and the two caps.
  const OdDbSectionPiece* fill = piece(record.fill);
  ASSERT_TRUE(fill);
  EXPECT_EQ(3u, fill->shaded.faces.size());
}

TEST_F(SectionCutTest, WhatCannotBeCutIsDrawnWhole) {
  OdGiSectionCutRecord record;
  EXPECT_EQ(eNotApplicable, odDbCutEntityBySection(*sectionAt(7.0), *box(), record));
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(eInvalidInput, odDbCutEntityBySection(*sectionAt(0.0), *line, record));
  OdDbSectionPtr single = OdDbSection::createFromVertices({{0, 0, 0}}, kUp);
  EXPECT_EQ(eInvalidInput, odDbCutEntityBySection(*single, *box(), record));
  // A transform that flattens the entity leaves nothing to cut.
  OdGeMatrix3d flat;
  flat.setToScaling(OdGeScale3d(1, 1, 0));
  EXPECT_FALSE(
      odGiSectionGeometryManager()->cutDrawable(sectionAt(0.0).get(), box().get(), flat, record));
}

// An entity of a block is cut where the section meets it as the block places it, the pieces
// in the entity's own coordinates: cut on a placed copy, or, where the solid cannot take the
// transform (a non-uniform scale), by the section carried back by the inverse transform.
TEST_F(SectionCutTest, AnEntityPlacedByATransformIsCutWhereItIsPlaced) {
  OdDbSectionPtr volume =
      OdDbSection::createFromVertices({{0.25, -5, 0}, {0.25, 5, 0}, {-5, 5, 0}, {-5, -5, 0}}, kUp);
  volume->setState(4);
  volume->setTopHeight(0.5);
  volume->setBottomHeight(0.5);
  const auto turned = [](double x, double y, double z) {
    return OdGeMatrix3d::rotation(OdaPI / 6, kUp) *
           OdGeMatrix3d().setToScaling(OdGeScale3d(x, y, z));
  };
  OdGeMatrix3d moved = turned(1.5, 1.5, 1.5);
  moved.setTranslation(OdGeVector3d(0.5, 0, 0));
  const struct {
    const char* what;
    OdGeMatrix3d transform;
    bool isVolume;
  } cases[] = {
      {"turned, moved and scaled alike", moved, false},
      {"turned and scaled by (1, 2, 1)", turned(1, 2, 1), false},
      {"mirrored and scaled by (-1, 2, 1)", turned(-1, 2, 1), false},
      {"a volume, scaled by (1, 1, 2)", OdGeMatrix3d().setToScaling(OdGeScale3d(1, 1, 2)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbSectionPtr section = c.isVolume ? volume : sectionAt(0.25);
    Region world;
    std::vector<OdGePoint3d> line;
    section->getVertices(line);
    ASSERT_TRUE(world.set(c.isVolume ? Region::kVolume : Region::kPlane, line, kUp, true,
                          c.isVolume ? -0.5 : 0.0, c.isVolume ? 0.5 : 0.0));
    OdGiSectionCutRecord record;
    ASSERT_TRUE(
        odGiSectionGeometryManager()->cutDrawable(section.get(), box().get(), c.transform, record));
    const OdDbSectionPiece* kept = piece(record.background);
    const OdDbSectionPiece* fill = piece(record.fill);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(fill);
    // Placed as the block places them, what is kept lies on the kept side, reaching to the
    // box's far side; the cut lies on the section's surface.
    double reach = 0.0;
    for (const auto& polyline : kept->wires.polylines)
      for (const OdGePoint3d& p : polyline) {
        const OdGePoint3d placed = c.transform * p;
        EXPECT_EQ(1, world.classify(placed)) << placed.x << " " << placed.y << " " << placed.z;
        reach = std::min(reach, placed.x);
      }
    EXPECT_LT(reach, -0.99);
    ASSERT_FALSE(fill->shaded.faces.empty());
    for (const auto& face : fill->shaded.faces)
      for (const OdGePoint3d& p : face.front()) {
        const OdGePoint3d placed = c.transform * p;
        const bool onCut = std::fabs(placed.x - 0.25) < 1e-9 ||
                           (c.isVolume && std::fabs(std::fabs(placed.z) - 0.5) < 1e-9);
        EXPECT_TRUE(onCut) << placed.x << " " << placed.y << " " << placed.z;
      }
  }
}

TEST(SectionCutRegionTest, SplittingStopsAtItsBudget) {
  // A line zigzagging through 250 walls, and faces enough to spend the budget many times over.
  std::vector<OdGePoint3d> zigzag;
  for (int i = 0; i < 250; ++i) zigzag.push_back({double(i), (i % 2) ? 1.0 : -1.0, 0.0});
  Region region;
  ASSERT_TRUE(region.set(Region::kPlane, zigzag, kUp, true, -1, 1));
  std::vector<Region::Loops> kept, removed;
  for (int k = 0; k < 5000 && !region.overBudget(); ++k)
    region.splitFace(
        {{{-1, -2, double(k)}, {251, -2, double(k)}, {251, 2, double(k)}, {-1, 2, double(k)}}},
        kept, removed);
  EXPECT_TRUE(region.overBudget());
}

TEST_F(SectionCutTest, SidesOfThePlanesOfASection) {
  OdGiSectionGeometryManager* manager = odGiSectionGeometryManager();
  OdDbSectionPtr section = sectionAt(0.0);
  // The normal is -x: the kept side, and so the answer -1, lies at negative x.
  EXPECT_EQ(-1, manager->sideOfSectionPlanes(section.get(), OdGeExtents3d({-3, 0, 0}, {-1, 1, 1})));
  EXPECT_EQ(1, manager->sideOfSectionPlanes(section.get(), OdGeExtents3d({1, 0, 0}, {3, 1, 1})));
  EXPECT_EQ(0, manager->sideOfSectionPlanes(section.get(), OdGeExtents3d({-1, 0, 0}, {1, 1, 1})));
  // Touching the plane within the tolerance counts as meeting it.
  EXPECT_EQ(0,
            manager->sideOfSectionPlanes(section.get(), OdGeExtents3d({1e-11, 0, 0}, {3, 1, 1})));
  EXPECT_EQ(-2, manager->sideOfSectionPlanes(sectionAt(0.0, 2).get(),
                                             OdGeExtents3d({1, 0, 0}, {3, 1, 1})));
  EXPECT_EQ(-2, manager->sideOfSectionPlanes(box().get(), OdGeExtents3d({1, 0, 0}, {3, 1, 1})));
}
}  // namespace

namespace {
class LiveSectionObjectTest : public ModelerTest {
 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    db = m_host.newDatabase(true, 0);
  }
  void TearDown() override {
    db = nullptr;
    ModelerTest::TearDown();
  }
  OdDbSectionPtr make(const std::vector<OdGePoint3d>& vertices, std::optional<double> top = {},
                      std::optional<double> bottom = {}) {
    OdGiDrawablePtr made =
        odGiSectionGeometryManager()->makeLiveSectionObject(db.get(), vertices, kUp, top, bottom);
    return OdDbSectionPtr(dynamic_cast<OdDbSection*>(made.get()));
  }
  OdDbDatabasePtr db;
};

TEST_F(LiveSectionObjectTest, TheStateFollowsTheHeightsAndTheLine) {
  const std::vector<OdGePoint3d> open = {{0, -5, 0}, {0, 5, 0}};
  const std::vector<OdGePoint3d> closed = {{0, -5, 0}, {0, 5, 0}, {-5, 5, 0}, {0, -5, 0}};
  const struct {
    const char* what;
    std::vector<OdGePoint3d> vertices;
    std::optional<double> top, bottom;
    OdInt32 state;
    double topHeight, bottomHeight;
  } cases[] = {
      {"an open line", open, {}, {}, 1, 5.0, 5.0},
      {"a line closing on its first vertex", closed, {}, {}, 2, 5.0, 5.0},
      {"a top height", open, 2.0, {}, 4, 2.0, 5.0},
      {"both heights", closed, 2.0, 3.0, 4, 2.0, 3.0},
      {"heights too small to take", open, 1e-10, 0.0, 4, 5.0, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbSectionPtr section = make(c.vertices, c.top, c.bottom);
    ASSERT_FALSE(section.isNull());
    EXPECT_FALSE(section->isInDatabase());
    EXPECT_EQ(c.state, section->stateValue());
    EXPECT_EQ(c.topHeight, section->topHeight());
    EXPECT_EQ(c.bottomHeight, section->bottomHeight());
    EXPECT_TRUE(section->isLiveSectionEnabled());
    EXPECT_EQ(db->idOfLayerZero(), section->layerId());
    // Its own settings: the part cut away shown opaque, the cut filled without hatch.
    const OdDbSectionSettingsPtr settings = section->settingsObject();
    ASSERT_FALSE(settings.isNull());
    EXPECT_TRUE(section->settingsIdIfAny().isNull());
    EXPECT_TRUE(settings->visibility(kOdDbLiveSection, kOdDbForegroundGeometry));
    EXPECT_EQ(0, settings->faceTransparency(kOdDbLiveSection, kOdDbForegroundGeometry));
    EXPECT_EQ(0, settings->edgeTransparency(kOdDbLiveSection, kOdDbForegroundGeometry));
    EXPECT_FALSE(settings->hatchVisibility(kOdDbLiveSection, kOdDbIntersectionFill));
  }
  try {
    make({});
    ADD_FAILURE() << "a section of no vertices was made";
  } catch (const OdError& e) {
    EXPECT_EQ(eInvalidIndex, e.code());
  }
}

// A section outside the drawing cuts as one in it does, but draws no outline of the cut, and
// what it cuts away (which its settings show) keeps the entity's look.
TEST_F(LiveSectionObjectTest, ItsCutHasNoOutlineAndTheCutAwayPartKeepsTheEntitysLook) {
  const OdDbSectionPtr section = make({{0.25, -5, 0}, {0.25, 5, 0}});
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  ASSERT_EQ(eOk, solid->createBox(2, 2, 2));
  solid->setColorIndex(3);
  OdGiSectionCutRecord record;
  ASSERT_TRUE(odGiSectionGeometryManager()->cutDrawable(section.get(), solid.get(),
                                                        OdGeMatrix3d::kIdentity, record));
  EXPECT_TRUE(record.boundary.empty());
  EXPECT_FALSE(record.fill.empty());
  ASSERT_FALSE(record.foreground.empty());
  const auto* removed = dynamic_cast<const OdDbSectionPiece*>(record.foreground.front().get());
  ASSERT_TRUE(removed);
  EXPECT_EQ(solid->entityColor(), removed->color);
  EXPECT_EQ(solid->transparency(), removed->transparency);
  EXPECT_EQ(0, record.foregroundValueA);
  EXPECT_EQ(0, record.foregroundValueB);
}
}  // namespace
