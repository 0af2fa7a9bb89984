// The lightweight polyline: its sparse per-vertex arrays, DWG and DXF fields by version (hostile
// counts refused before allocation), segments and curve queries, transform and reversal, drawing
// as one polyline primitive, explode and audit.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "BlockRefTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/RecordingGeometry.h"

namespace {
class LwPolylineTest : public BlockRefTest {
 protected:
  // A polyline of (x, y, bulge) vertices.
  static OdDbPolylinePtr make(std::initializer_list<std::array<double, 3>> vertices,
                              bool closed = false) {
    // Each vertex goes in at the current end with no widths given, so the width array stays empty,
    // and so does the bulge array as long as the bulges are 0. Many tests below rely on this bare
    // starting state.
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    unsigned i = 0;
    for (const auto& v : vertices) pl->insertVertex(i++, OdGePoint2d(v[0], v[1]), v[2]);
    pl->setClosed(closed);
    return pl;
  }
  // Opens the record behind the polyline, because the accessors fill in defaults and so cannot
  // show how long the stored arrays really are.
  static OdDbPolylineImpl* rec(const OdDbPolyline* pl) {
    return static_cast<OdDbPolylineImpl*>(pl->impl());
  }

  // DWG fields written at `version` and read back into a new polyline.
  OdDbPolylinePtr dwgRoundTrip(const OdDbPolyline* source, int version) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    source->writeDwgFields(filer.get());
    filer->rewind();
    OdDbPolylinePtr target = OdDbPolyline::createObject();
    EXPECT_EQ(target->readDwgFields(filer.get()), eOk);
    // The reader must stop exactly where the writer did. A field written for some version but not
    // read back, or the other way round, shows here even if the values compared later happen to
    // agree.
    EXPECT_EQ(filer->log().position(), filer->log().size()) << "version " << version;
    return target;
  }

  // The DXF groups a polyline writes, as "code value" lines from the subclass marker on.
  std::vector<std::string> dxfGroups(const OdDbPolyline* pl, int version = OdDb::kDHL_CURRENT) {
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    pl->writeDxfFields(filer.get());
    std::vector<std::string> lines;
    // Turns true at the polyline's own marker and stays true, so the common entity groups before
    // it are dropped. The test for code 100 comes first because std::get throws when the group
    // holds another type of value.
    bool own = false;
    for (const OdDbDxfGroup& g : filer->groups()) {
      own = own || (g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbPolyline"));
      // Only the code is stored, as text, so the tests using this check which groups are written
      // and in what order, not their values.
      if (own) lines.push_back(std::to_string(g.code));
    }
    return lines;
  }

  // A polyline read from DXF groups given after the subclass marker.
  OdDbPolylinePtr readDxf(const std::vector<std::pair<int, OdDbDxfGroup::Value>>& groups) {
    // The common entity groups, with the layer in group 8, come before the polyline's marker as
    // they do in a file, so the reader passes through the base class part first.
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
    filer->wrString(100, OdString(u"AcDbEntity"));
    filer->wrString(8, OdString(u"0"));
    filer->wrString(100, OdString(u"AcDbPolyline"));
    for (const auto& [code, value] : groups) filer->add(code, value);
    filer->rewind();
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    EXPECT_EQ(pl->readDxfFields(filer.get()), eOk);
    return pl;
  }
};

// ---- data ----

TEST_F(LwPolylineTest, SparseArraysFillOnlyAsFarAsAStoredValueNeeds) {
  OdDbPolylinePtr pl = make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_TRUE(rec(pl.get())->m_bulges.empty());
  EXPECT_TRUE(rec(pl.get())->m_widths.empty()) << "negative widths at the end store nothing";
  // The first bulge that is not 0 sits at index 3, so the array grows to four entries and the gap
  // before it is filled with 0.
  pl->insertVertex(3, OdGePoint2d(3, 0), 0.5);
  EXPECT_EQ(rec(pl.get())->m_bulges, (std::vector<double>{0, 0, 0, 0.5}));
  // The constant width must be set before the call below, as it is the value that fills the gap:
  // writing index 1 makes two entries, and entry 0 becomes 0.25 at both ends.
  pl->setConstantWidth(0.25);
  pl->setWidthsAt(1, 1.0, 2.0);
  ASSERT_EQ(rec(pl.get())->m_widths.size(), 2u);
  double s = 0, e = 0;
  pl->widthsAt(0, s, e);
  EXPECT_EQ(s, 0.25) << "filled with the constant width";
  pl->widthsAt(3, s, e);
  EXPECT_EQ(e, 0.25) << "past the array: the constant width";
  // Identifiers grow in the same way with 0 as the filler, and reading past the array, as at index
  // 3, gives 0 again.
  pl->setVertexIdentifierAt(2, 7);
  EXPECT_EQ(rec(pl.get())->m_identifiers, (std::vector<OdInt32>{0, 0, 7}));
  EXPECT_EQ(pl->vertexIdentifierAt(3), 0);

  // Index errors and refused values change nothing.
  EXPECT_EQ(codeOf([&] { pl->insertVertex(6, OdGePoint2d()); }), eInvalidIndex);
  // With four vertices the valid indices are 0 to 3. Insertion goes one further, since index 4
  // appends, but 6 would leave a hole.
  EXPECT_EQ(codeOf([&] { pl->bulgeAt(4); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { pl->setConstantWidth(-1.0); }), eInvalidInput);
  // A normal this short has no usable direction, so it is refused instead of being scaled up to
  // unit length.
  EXPECT_EQ(codeOf([&] { pl->setNormal(OdGeVector3d(0, 0, 1e-12)); }), eInvalidInput);
  EXPECT_EQ(pl->constantWidth(), 0.25);
  pl->insertVertex(4, OdGePoint2d(4, 0));
  EXPECT_EQ(pl->vertexCount(), 5u) << "index = count appends";

  pl->setClosed(true);
  // Two of the five vertices are kept. The per-vertex arrays are cut along with them, and the
  // closed flag is cleared.
  pl->reset(true, 2);
  EXPECT_EQ(pl->vertexCount(), 2u);
  EXPECT_FALSE(pl->isClosed());
  EXPECT_EQ(rec(pl.get())->m_bulges.size(), 2u);
}

// ---- DWG ----

TEST_F(LwPolylineTest, DwgFieldsRoundTripInEveryVersionGroup) {
  // Every optional part gets a value that differs from its default, so one that is dropped on the
  // way cannot go unnoticed. The normal is given with length root 2 and is expected back at unit
  // length.
  OdDbPolylinePtr pl = make({{0, 0, 0.5}, {3.25, -1, 0}, {3.25, 4, -1}}, true);
  pl->setWidthsAt(1, 0.5, 0.75);
  pl->setVertexIdentifierAt(2, 42);
  pl->setElevation(2.5);
  pl->setThickness(-1.5);
  pl->setNormal(OdGeVector3d(0, 1, 1));
  pl->setPlinegen(true);
  // The loop spans versions on both sides of the one where identifiers begin: the first three lose
  // the 42 and the last two keep it.
  for (int version : {OdDb::vAC14, OdDb::vAC15, OdDb::vAC21, OdDb::vAC24, OdDb::vAC32}) {
    SCOPED_TRACE(version);
    OdDbPolylinePtr back = dwgRoundTrip(pl.get(), version);
    ASSERT_EQ(back->vertexCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
      // Points and bulges are compared exactly and not within a tolerance, so the stored form has
      // to keep each double bit for bit.
      EXPECT_EQ(back->point2dAt(i), pl->point2dAt(i));
      EXPECT_EQ(back->bulgeAt(i), pl->bulgeAt(i));
      double s1, e1, s2, e2;
      back->widthsAt(i, s1, e1);
      pl->widthsAt(i, s2, e2);
      EXPECT_EQ(s1, s2);
      EXPECT_EQ(e1, e2);
    }
    // Only R2010 and later hold vertex identifiers.
    EXPECT_EQ(back->vertexIdentifierAt(2), version > OdDb::vAC21 ? 42 : 0);
    EXPECT_TRUE(back->isClosed());
    EXPECT_TRUE(back->hasPlinegen());
    EXPECT_EQ(back->elevation(), 2.5);
    EXPECT_EQ(back->thickness(), -1.5);
    EXPECT_TRUE(back->normal().isEqualTo(OdGeVector3d(0, 1, 1).normal()));
  }
}

TEST_F(LwPolylineTest, DwgFlagsLeaveOutWhatTheDataDoesNotNeed) {
  struct Case {
    const char* name;
    std::function<void(OdDbPolyline*)> change;
    OdInt16 flags;
  };
  // Each row alters a plain polyline of two vertices, and the expected word holds a bit only for
  // data that has to be written. A bulge array holding nothing but zeros therefore leaves the word
  // at 0.
  const Case cases[] = {
      {"plain", [](OdDbPolyline*) {}, 0},
      {"zero bulges", [](OdDbPolyline* pl) { pl->setBulgeAt(1, 0.0); }, 0},
      {"zero widths with a constant width",
       [](OdDbPolyline* pl) {
         pl->setConstantWidth(0.5);
         pl->setWidthsAt(0, 0.0, 0.0);
       },
       0x0004},
      {"a bulge", [](OdDbPolyline* pl) { pl->setBulgeAt(0, 0.3); }, 0x0010},
      {"identifiers", [](OdDbPolyline* pl) { pl->setVertexIdentifierAt(0, 3); }, 0x0400},
      {"closed", [](OdDbPolyline* pl) { pl->setClosed(true); }, 0x0200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbPolylinePtr pl = make({{0, 0, 0}, {1, 0, 0}});
    c.change(pl.get());
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    // Writing through the record leaves out the common entity data, which makes the flag word the
    // first value in the stream.
    rec(pl.get())->writeDwgData(filer.get(), true);
    filer->rewind();
    EXPECT_EQ(filer->rdInt16(), c.flags);
  }
}

// A bit stream that says how little is left, as a truncated object would.
class ShortDwgFiler : public OdDbRecordingDwgFilerT<OdDbDwgFiler> {
 public:
  // Whatever has been recorded, 64 bytes is the amount reported as left, so a count can be held
  // against it before memory is set aside.
  OdUInt64 bytesLeft() const override { return 64; }
};

TEST_F(LwPolylineTest, HostileDwgCountsAreRefusedBeforeAllocation) {
  // Each pass makes one of the two counts huge and leaves the other at 2. On the second pass the
  // vertex count is plausible, so the reader has to get as far as the bulge count and check that
  // one for itself.
  for (OdInt32 slot : {0, 1}) {  // the vertex count, then the bulge count
    SCOPED_TRACE(slot);
    OdStaticRxObject<ShortDwgFiler> filer;
    filer.setFilerType(OdDb::kFileFiler);
    filer.setDwgVersion(OdDb::vAC32);
    filer.wrInt16(0x0010);  // bulges follow
    // 0x7FFFFFFF vertices of two doubles each would need about 34 GB, while 64 bytes are said to
    // be left.
    filer.wrInt32(slot == 0 ? 0x7FFFFFFF : 2);
    filer.wrInt32(slot == 1 ? 0x7FFFFFFF : 2);
    filer.rewind();
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    EXPECT_EQ(codeOf([&] { rec(pl.get())->readDwgData(&filer, true, pl.get()); }),
              eDwgObjectImproperlyRead);
    filer.rewind();
    filer.wrInt16(0);
    // A negative count has to fail as well. Taken as unsigned it would be over four billion.
    filer.wrInt32(-1);
    filer.rewind();
    EXPECT_EQ(codeOf([&] { rec(pl.get())->readDwgData(&filer, true, pl.get()); }),
              eDwgObjectImproperlyRead);
  }
}

// ---- DXF ----

TEST_F(LwPolylineTest, DxfWritesWidthsOnceWhenTheyAreUniform) {
  // With no widths of its own the polyline writes the constant width once, as group 43. Group 42
  // appears for the second vertex only, because the first has bulge 0.
  OdDbPolylinePtr pl = make({{0, 0, 0}, {1, 0, 0.5}});
  EXPECT_EQ(dxfGroups(pl.get()),
            (std::vector<std::string>{"100", "90", "70", "43", "10", "10", "42"}));
  // After this call and the next, both vertices hold 0.5 at each end, so the array says nothing
  // that a single 43 cannot say, and the groups stay as before.
  pl->setWidthsAt(0, 0.5, 0.5);
  pl->setWidthsAt(1, 0.5, 0.5);
  EXPECT_EQ(dxfGroups(pl.get()),
            (std::vector<std::string>{"100", "90", "70", "43", "10", "10", "42"}));
  // One end now differs, so 43 gives way to a 40 and 41 pair at each vertex. Group 91 follows just
  // the vertex with an identifier, and 210 appears because the normal is no longer the Z axis.
  pl->setWidthsAt(1, 0.5, 0.6);
  pl->setVertexIdentifierAt(0, 9);
  pl->setNormal(OdGeVector3d(0, 0, -1));
  EXPECT_EQ(dxfGroups(pl.get()), (std::vector<std::string>{"100", "90", "70", "10", "40", "41",
                                                           "91", "10", "40", "41", "42", "210"}));
  // R2007 files hold no vertex identifiers.
  EXPECT_EQ(dxfGroups(pl.get(), OdDb::vAC21).size(), 11u);
}

TEST_F(LwPolylineTest, DxfReadingKeepsOnlyWhatAVertexFullyGives) {
  // Groups 40, 41, 42 and 91 belong to the last 10 read before them, which is why the leading 42
  // has no vertex to go to.
  OdDbPolylinePtr pl = readDxf({{42, 0.7},  // before the first vertex: ignored
                                {43, 0.5},
                                {10, OdGePoint3d(0, 0, 0)},
                                {40, 1.0},  // no 41: no pair
                                {10, OdGePoint3d(1, 0, 0)},
                                {40, 0.5},
                                {41, 0.5},   // equal to 43: stays implicit
                                {42, 1e17},  // damaged: ignored
                                {91, OdInt64(5)},
                                {10, OdGePoint3d(2, 0, 0)},
                                {40, 0.0},
                                {41, 2.0},
                                {70, OdInt64(129)}});
  ASSERT_EQ(pl->vertexCount(), 3u);
  EXPECT_FALSE(pl->hasBulges());
  // Only the last vertex has a width pair that differs from group 43. Storing it at index 2 forces
  // three entries, and the two before it are filled with 0.5, as the check on vertex 0 shows.
  EXPECT_EQ(rec(pl.get())->m_widths.size(), 3u);
  double s, e;
  pl->widthsAt(0, s, e);
  EXPECT_EQ(s, 0.5);
  pl->widthsAt(2, s, e);
  EXPECT_EQ(e, 2.0);
  EXPECT_EQ(pl->vertexIdentifierAt(1), 5);
  // Group 70 holds 129, which is 128 for the linetype generation and 1 for closed.
  EXPECT_TRUE(pl->isClosed());
  EXPECT_TRUE(pl->hasPlinegen());

  // A file polyline of fewer than two vertices is filled up to two.
  OdDbPolylinePtr lone = readDxf({{10, OdGePoint3d(3, 4, 0)}});
  ASSERT_EQ(lone->vertexCount(), 2u);
  // The added vertex repeats the last one given, so the polyline has its two vertices but no
  // length.
  EXPECT_EQ(lone->point2dAt(1), OdGePoint2d(3, 4));
}

// ---- geometry ----

TEST_F(LwPolylineTest, SegmentKindsFollowTheBulgeAndTheClosingSegment) {
  // Vertices 1 and 2 coincide, so segment 1 has no length, and that takes precedence over its
  // bulge. Index 3 is the end of an open polyline and starts no segment. Index 4 lies past the
  // vertices and gives an answer instead of an error.
  OdDbPolylinePtr pl = make({{0, 0, 1e-11}, {1, 0, 1e-9}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(pl->segmentKindAt(0), OdDbPolyline::kLine);
  EXPECT_EQ(pl->segmentKindAt(1), OdDbPolyline::kCoincident);
  EXPECT_EQ(pl->segmentKindAt(3), OdDbPolyline::kPoint);
  EXPECT_EQ(pl->segmentKindAt(4), OdDbPolyline::kEmpty);
  // Moving vertex 2 away gives segment 1 a length, and its bulge of 1e-9 now makes it an arc. The
  // 1e-11 at vertex 0 counted as straight, so the limit lies between the two.
  pl->setPointAt(2, OdGePoint2d(1, 1));
  EXPECT_EQ(pl->segmentKindAt(1), OdDbPolyline::kArc);
  pl->setClosed(true);
  // Closing gives the last vertex a segment back to the first.
  EXPECT_EQ(pl->segmentKindAt(3), OdDbPolyline::kLine);
  EXPECT_EQ(make({{0, 0, 0}}, true)->segmentKindAt(0), OdDbPolyline::kPoint);

  double end = 0;
  // The call reports an error and still writes its output, which was preset to 0.
  EXPECT_EQ(make({{0, 0, 0}})->endParameter(end), eDegenerateGeometry);
  EXPECT_EQ(end, 1.0);
}

TEST_F(LwPolylineTest, ParametersDistancesAndPointsAgree) {
  // A line of length 2 and a semicircle of radius 1 to (2, 2).
  OdDbPolylinePtr pl = make({{0, 0, 0}, {2, 0, 1}, {2, 2, 0}});
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means a semicircle. The whole
  // part of a parameter is the segment's index and the fraction is the way along it: the line
  // covers 0 to 1 and the arc 1 to 2, with a length of 2 + pi in all.
  double d = 0, t = 0;
  ASSERT_EQ(pl->distanceAtParameter(2.0, d), eOk);
  EXPECT_NEAR(d, 2 + OdaPI, 1e-12);
  ASSERT_EQ(pl->parameterAtDistance(2 + OdaPI / 2, t), eOk);
  EXPECT_NEAR(t, 1.5, 1e-12);
  ASSERT_EQ(pl->parameterAtDistance(2 + OdaPI, t), eOk);
  EXPECT_NEAR(t, 2.0, 1e-12);
  // One unit past the total length. The value is refused and not clamped to the end.
  EXPECT_EQ(pl->parameterAtDistance(3 + OdaPI, t), eInvalidInput);

  OdGePoint3d p;
  // Halfway along the arc, which has its centre at (2, 1) and runs counterclockwise from (2, 0),
  // the curve passes through (3, 1).
  ASSERT_EQ(pl->pointAtParameter(1.5, p), eOk);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 1, 0))) << p.x << "," << p.y;
  ASSERT_EQ(pl->parameterAtPoint(OdGePoint3d(3, 1, 0), t), eOk);
  EXPECT_NEAR(t, 1.5, 1e-9);
  EXPECT_EQ(pl->parameterAtPoint(OdGePoint3d(5, 5, 0), t), eInvalidInput);
  OdGeVector3d v;
  ASSERT_EQ(pl->firstDerivativeAtParameter(1.5, v), eOk);
  // The length of the first derivative is left open by normalizing it. Its direction is up, the
  // tangent at the arc's rightmost point.
  EXPECT_TRUE(v.normal().isEqualTo(OdGeVector3d(0, 1, 0)));
  ASSERT_EQ(pl->secondDerivativeAtParameter(1.5, v), eOk);
  // Compared as it stands, so it is expected with unit length, pointing from (3, 1) to the centre.
  EXPECT_TRUE(v.isEqualTo(OdGeVector3d(-1, 0, 0)));

  // Closing adds the segment from (2, 2) back to the origin and extends the parameter range from 2
  // to 3, so 3.0 becomes valid while 3.1 is still outside.
  pl->setClosed(true);
  ASSERT_EQ(pl->pointAtParameter(3.0, p), eOk);
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(0, 0, 0))) << "the end of a closed polyline is its start";
  EXPECT_EQ(pl->pointAtParameter(3.1, p), eInvalidInput);
}

TEST_F(LwPolylineTest, EnclosedAreaCountsArcsOnEitherSide) {
  for (double bulge : {1.0, -1.0}) {
    OdDbPolylinePtr square = make({{0, 0, 0}, {1, 0, bulge}, {1, 1, 0}, {0, 1, 0}}, true);
    double area = 0;
    ASSERT_EQ(square->enclosedArea(area), eOk);
    // The right-hand side is replaced by a semicircle of radius 0.5, whose area is pi / 8. It is
    // added to the unit square for bulge 1, giving about 1.393, and cut out of it for bulge -1,
    // giving about 0.607.
    EXPECT_NEAR(area, 1 + bulge * OdaPI / 8, 1e-12);
    // A mirror negates the bulges and keeps the area.
    OdGeMatrix3d mirror;
    // The plane has the X axis as its normal, so x changes sign and the vertices now run round the
    // other way. The area must nevertheless stay positive.
    mirror.setToMirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
    ASSERT_EQ(square->transformBy(mirror), eOk);
    EXPECT_EQ(square->bulgeAt(1), -bulge);
    ASSERT_EQ(square->enclosedArea(area), eOk);
    EXPECT_NEAR(area, 1 + bulge * OdaPI / 8, 1e-12);
  }
}

TEST_F(LwPolylineTest, TransformScalesWidthsAndThicknessAndRefusesSkew) {
  OdDbPolylinePtr pl = make({{1, 0, 0}, {2, 0, 0}});
  pl->setConstantWidth(0.5);
  pl->setWidthsAt(0, 1.0, 2.0);
  pl->setThickness(3.0);
  ASSERT_EQ(pl->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  double s, e;
  pl->widthsAt(0, s, e);
  EXPECT_EQ(s, 2.0);
  EXPECT_EQ(e, 4.0);
  EXPECT_EQ(pl->thickness(), 6.0);
  EXPECT_EQ(pl->point2dAt(1), OdGePoint2d(4, 0));
  OdGeMatrix3d skew;
  // This entry adds half of y to x. Such a matrix turns circles into ellipses, which a bulge
  // cannot describe, so the transform has to be refused before anything is changed.
  skew(0, 1) = 0.5;
  EXPECT_EQ(pl->transformBy(skew), eCannotScaleNonUniformly);
  EXPECT_EQ(pl->point2dAt(1), OdGePoint2d(4, 0));
}

TEST_F(LwPolylineTest, ReversalTurnsBulgesAndWidthsRound) {
  OdDbPolylinePtr pl = make({{0, 0, 0.5}, {1, 0, 0}, {2, 0, 0}});
  // The array is cut down by hand to one entry for three vertices, the sparse state in which
  // missing bulges count as 0. Reversal has to pad it first, or the value could not move to its
  // new index.
  rec(pl.get())->m_bulges = {0.5};
  ASSERT_EQ(pl->reverseDirection(), eOk);
  // The segment from vertex 0 to 1 runs from vertex 1 to 2 after the reversal. Its bulge therefore
  // moves to index 1 and changes sign, since the arc is now followed the other way.
  EXPECT_EQ(rec(pl.get())->m_bulges, (std::vector<double>{0, -0.5, 0}));
  EXPECT_EQ(pl->point2dAt(0), OdGePoint2d(2, 0));
  ASSERT_EQ(pl->reverseDirection(), eOk);
  EXPECT_EQ(rec(pl.get())->m_bulges, (std::vector<double>{0.5, 0, 0}));

  OdDbPolylinePtr closed = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.25}}, true);
  closed->setWidthsAt(0, 1, 2);
  closed->setWidthsAt(2, 3, 4);
  ASSERT_EQ(closed->reverseDirection(), eOk);
  double s, e;
  // Old segment 0 with widths 1 and 2 is now segment 1, traversed backwards, so it starts with 2
  // and ends with 1.
  closed->widthsAt(1, s, e);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 1);
  closed->widthsAt(2, s, e);
  EXPECT_EQ(s, 4) << "the closing segment keeps its place";
  EXPECT_EQ(closed->bulgeAt(2), -0.25);
}

// ---- drawing and explode ----

TEST_F(LwPolylineTest, DrawsAsOnePolylinePrimitiveWithFillFromTheHeader) {
  OdDbPolylinePtr pl = make({{0, 0, 0}, {2, 0, 0.5}, {2, 2, 0}}, true);
  pl->setConstantWidth(0.2);
  // The fill setting is read from the database header through the draw context, so the context has
  // to be bound to the database before drawing.
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(m_db.get(), false);
  for (bool fillmode : {true, false}) {
    SCOPED_TRACE(fillmode);
    ASSERT_EQ(kxSetHeaderVariable(m_db, u"$FILLMODE", 70, OdInt64(fillmode ? 1 : 0)), eOk);
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&context);
    EXPECT_TRUE(pl->drawInWorld(&draw)) << "nothing view-dependent";
    std::vector<std::string> own;
    // Other calls in the log are left out, so the next checks depend just on the fill and draw
    // calls and their order.
    for (const std::string& line : log.lines)
      if (line.rfind("assignFill", 0) == 0 || line.rfind("draw", 0) == 0) own.push_back(line);
    ASSERT_GE(own.size(), 2u);
    // The fill type has to be set before the primitive is drawn, hence the check on the first
    // entry: 1 with the header variable on and 2 with it off.
    EXPECT_EQ(own[0], std::string("assignFillType ") + (fillmode ? "1" : "2"));
    EXPECT_NE(std::find(own.begin(), own.end(), "drawPline 0 0"), own.end());
  }
  // No database: filled.
  KxDrawLog log;
  // This draw object gets no context, so there is no header to ask and the fill type falls back to
  // 1.
  KxRecordingWorldDraw draw(log);
  pl->drawInWorld(&draw);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "assignFillType 1"), log.lines.end());
}

TEST_F(LwPolylineTest, ExplodeMakesOneLineOrArcPerSegmentInWorldPlace) {
  struct Case {
    double bulge;
    bool arc;
  };
  // Explode takes a coarser view of a bulge than segmentKindAt does: 5e-7 still gives a line here,
  // although 1e-9 already counts as an arc there. The limit lies between 5e-7 and 2e-6.
  for (const Case& c : {Case{5e-7, false}, Case{2e-6, true}, Case{1.0, true}}) {
    SCOPED_TRACE(c.bulge);
    OdDbPolylinePtr pl = make({{0, 0, c.bulge}, {4, 0, 0}, {4, 3, 0}}, true);
    pl->setElevation(5);
    // With this normal the polyline's own coordinates differ from world ones, so a piece left in
    // the polyline's plane coordinates would miss the points that point3dAt gives.
    pl->setNormal(OdGeVector3d(0, 0, -1));
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(pl->explode(pieces), eOk);
    ASSERT_EQ(pieces.size(), 3u) << "closed: one per vertex";
    EXPECT_EQ(OdDbArc::cast(pieces[0].get()).isNull(), !c.arc);
    // The third piece is the closing segment, which has to end at the first vertex.
    OdDbLinePtr last = OdDbLine::cast(pieces[2].get());
    ASSERT_FALSE(last.isNull());
    const auto* line = static_cast<OdDbLineImpl*>(last->impl());
    EXPECT_TRUE(line->m_start.isEqualTo(pl->point3dAt(2)));
    EXPECT_TRUE(line->m_end.isEqualTo(pl->point3dAt(0)));
    if (c.arc && c.bulge == 1.0) {
      const auto* arc = static_cast<OdDbArcImpl*>(OdDbArc::cast(pieces[0].get())->impl());
      // For a semicircle the radius is half the chord, 4 / 2 = 2.
      EXPECT_NEAR(arc->m_radius, 2.0, 1e-12);
      // A semicircle: its centre is the chord's midpoint, placed by the normal and elevation.
      const OdGePoint3d a = pl->point3dAt(0), b = pl->point3dAt(1);
      EXPECT_TRUE(arc->m_center.isEqualTo(a + (b - a) / 2.0));
    }
  }
  OdRxObjectPtrArray pieces;
  // Having no vertices at all is an error, while a single vertex still gives a piece.
  EXPECT_EQ(make({})->explode(pieces), eDegenerateGeometry);
  EXPECT_EQ(make({{1, 1, 0}})->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 1u) << "one vertex: one zero-length line";
  pieces.clear();
  // The first segment has bulge 1 but both its ends at the origin. No radius can be worked out
  // from a chord of length 0, so it becomes a line.
  EXPECT_EQ(make({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}})->explode(pieces), eOk);
  EXPECT_FALSE(OdDbLine::cast(pieces[0].get()).isNull()) << "coincident ends explode straight";
}

// ---- conversion from a 2D polyline ----

struct OldVertex {
  double x, y, bulge, startWidth, endWidth;
  OdUInt8 flags;
};

TEST_F(LwPolylineTest, ConvertsSimpleAndCurveFitTwoDPolylines) {
  // A 2D polyline in model space with the given flags and vertices.
  auto oldStyle = [&](OdUInt16 flags, std::vector<OldVertex> vertices) {
    OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
    auto* r = static_cast<OdDb2dPolylineImpl*>(p2->impl());
    // The records are filled directly, so flag combinations can be set up without running the
    // curve or spline fitting that would normally produce them.
    r->m_flags = flags;
    r->m_elevation = 3.0;
    r->m_defaultStartWidth = r->m_defaultEndWidth = 0.5;
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    // The polyline is put into the database before its vertices are added, as each vertex becomes
    // an object owned by it.
    space->appendOdDbEntity(p2.get());
    for (const OldVertex& v : vertices) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      auto* rv = static_cast<OdDb2dVertexImpl*>(vertex->impl());
      rv->m_position.set(v.x, v.y, 0.0);
      rv->setBulge(v.bulge);
      rv->setStartWidth(v.startWidth);
      rv->setEndWidth(v.endWidth);
      rv->m_vertexFlags = v.flags;
      odDbPolylineOwnedList(p2.get())->addOwnedEntity(p2.get(), vertex.get());
    }
    return p2;
  };

  // Widths the polyline's defaults give (a negative vertex width) are constant.
  OdDb2dPolylinePtr simple =
      oldStyle(0x01, {{0, 0, 0, -1, -1, 0}, {1, 0, 0, 0.5, 0.5, 0}, {1, 1, 0, -1, -1, 0}});
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  // Vertices 0 and 2 take the default of 0.5 and vertex 1 states the same value, so all widths
  // agree and end up as one constant width with no array.
  ASSERT_EQ(pl->convertFromOldStyle(simple.get(), false), eOk);
  EXPECT_EQ(pl->vertexCount(), 3u);
  EXPECT_TRUE(pl->isClosed());
  EXPECT_EQ(pl->elevation(), 3.0);
  EXPECT_EQ(pl->constantWidth(), 0.5);
  EXPECT_TRUE(rec(pl.get())->m_widths.empty());
  EXPECT_TRUE(rec(pl.get())->m_bulges.empty()) << "all bulges 0";

  // Curve-fit: every vertex with its bulge, varying widths kept per vertex.
  OdDb2dPolylinePtr fitted = oldStyle(0x02, {{0, 0, 0.3, 0.5, 0.6, 1}, {1, 0, 0, 0.5, 0.5, 1}});
  // The polyline from the first conversion is used again, so what it held has to be replaced and
  // not added to.
  ASSERT_EQ(pl->convertFromOldStyle(fitted.get(), false), eOk);
  EXPECT_EQ(pl->bulgeAt(0), 0.3);
  // The first vertex runs from 0.5 to 0.6, so a single constant width cannot stand for both
  // vertices.
  EXPECT_EQ(rec(pl.get())->m_widths.size(), 2u);

  // A bulge and widths of its own first at the last vertex: the vertices before it keep bulge 0
  // and the first vertex's widths.
  OdDb2dPolylinePtr late =
      oldStyle(0x00, {{0, 0, 0, 0.5, 0.5, 0}, {1, 0, 0, 0.5, 0.5, 0}, {2, 0, 0.4, 0.25, 0.75, 0}});
  ASSERT_EQ(pl->convertFromOldStyle(late.get(), false), eOk);
  // The late bulge pads the array with zeros, whereas the widths before it are filled from the
  // first vertex, so the two arrays need different fillers.
  EXPECT_EQ(rec(pl.get())->m_bulges, (std::vector<double>{0.0, 0.0, 0.4}));
  ASSERT_EQ(rec(pl.get())->m_widths.size(), 3u);
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_EQ(rec(pl.get())->m_widths[i].start, 0.5);
    EXPECT_EQ(rec(pl.get())->m_widths[i].end, 0.5);
  }
  EXPECT_EQ(rec(pl.get())->m_widths[2].start, 0.25);
  EXPECT_EQ(rec(pl.get())->m_widths[2].end, 0.75);

  // Spline-fit polylines are refused; so is a hand-over into a polyline that has an id, and a
  // frame vertex is never taken.
  OdDb2dPolylinePtr splined =
      oldStyle(0x04, {{0, 0, 0, 0, 0, 0x10}, {1, 0, 0, 0, 0, 8}, {2, 0, 0, 0, 0, 8}});
  EXPECT_EQ(pl->convertFromOldStyle(splined.get(), false), eNotApplicable);
  // The copying call accepts the spline-fit source that the conversion refused. The vertex flagged
  // 0x10 is skipped, so two of the three remain and the first of them is (1, 0).
  ASSERT_EQ(pl->copyFromOldStyle(splined.get(), true), eOk);
  EXPECT_EQ(pl->vertexCount(), 2u);
  EXPECT_EQ(pl->point2dAt(0), OdGePoint2d(1, 0));
  OdDbPolylinePtr resident = make({{0, 0, 0}, {1, 1, 0}});
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(resident.get());
  // A polyline that already has an id of its own cannot take over another object's id.
  EXPECT_EQ(resident->convertFromOldStyle(simple.get(), true), eAlreadyInDb);
  EXPECT_EQ(pl->convertFromOldStyle(resident.get(), false), eIllegalEntityType);

  // With the hand-over the lightweight polyline takes the 2D polyline's place.
  const OdDbObjectId id = simple->selfId();
  OdDbPolylinePtr replacing = OdDbPolyline::createObject();
  ASSERT_EQ(replacing->convertFromOldStyle(simple.get(), true), eOk);
  EXPECT_EQ(replacing->selfId(), id);
}

// ---- audit ----

TEST_F(LwPolylineTest, AuditFillsVerticesAndCutsLongArrays) {
  OdDbPolylinePtr pl = make({{2, 3, 0}});
  // Two things are wrong at once: one vertex where two are needed, and three bulges, more than
  // there are vertices.
  rec(pl.get())->m_bulges = {0.1, 0.2, 0.3};
  // The first pass only reports. It must leave the polyline as it was, or the second pass would
  // not count the same two errors before fixing them.
  for (bool fix : {false, true}) {
    BlkRefAuditLog audit;
    audit.setFixErrors(fix);
    pl->auditObject(&audit);
    EXPECT_EQ(audit.numErrors(), 2);
    EXPECT_EQ(audit.errorsFixed(), fix ? 2 : 0);
  }
  ASSERT_EQ(pl->vertexCount(), 2u);
  EXPECT_EQ(pl->point2dAt(1), OdGePoint2d(2, 3));
  // The bulges are cut to the repaired count of 2 and not to the single vertex there was before,
  // so the missing vertex has to be added before the array is cut.
  EXPECT_EQ(rec(pl.get())->m_bulges.size(), 2u);
}

}  // namespace
