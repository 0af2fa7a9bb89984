// Field blocks of source entities written here as a DWG bit stream (points as three reals) and
// made back into entities.
#include <gtest/gtest.h>
#include <functional>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

class EmbeddedEntityObjectTest : public ModelerTest {};

// Writing a block and making an entity from it use the same version, since the layout of a DWG bit
// stream depends on it.
constexpr int kVersion = OdDb::vAC18;

// The callback writes the fields through a real DWG writer, so a test lists values instead of
// bits. The size is kept in bits beside the bytes because a bit stream may end inside its last
// byte.
OdDbEmbeddedEntity recordOf(OdInt32 code, const std::function<void(OdDbDwgFiler&)>& write) {
  OdStaticRxObject<OdDwgFileStreamWriter> out(kVersion);
  write(out);
  OdDbEmbeddedEntity record;
  record.typeCode = code;
  record.fieldBytes = out.main().bytes();
  record.fieldBits = OdUInt32(out.main().bitSize());
  return record;
}

// Also used for normals, which lie in these blocks as three plain reals too.
void writePoint(OdDbDwgFiler& out, const OdGePoint3d& p) {
  out.wrDouble(p.x);
  out.wrDouble(p.y);
  out.wrDouble(p.z);
}

TEST_F(EmbeddedEntityObjectTest, FieldBlocksMakeTheirEntities) {
  // Code 18 makes a circle, with its fields in the order centre, radius, normal.
  OdDbEntityPtr entity = odEmbeddedEntityObject(recordOf(18,
                                                         [](OdDbDwgFiler& out) {
                                                           writePoint(out, {1, 2, 3});
                                                           out.wrDouble(4.5);
                                                           writePoint(out, {0, 0, 1});
                                                         }),
                                                kVersion);
  // This is a plain pointer into the object that `entity` holds, so the circle's checks have to
  // come before `entity` is assigned again.
  auto* circle = dynamic_cast<OdDbCircle*>(entity.get());
  ASSERT_NE(nullptr, circle);
  EXPECT_TRUE(circle->centerPoint().isEqualTo({1, 2, 3}));
  EXPECT_EQ(4.5, circle->radiusValue());

  // Code 17 makes an arc: the circle's fields in the same order, followed by the start angle and
  // the end angle.
  entity = odEmbeddedEntityObject(recordOf(17,
                                           [](OdDbDwgFiler& out) {
                                             writePoint(out, {0, 0, 0});
                                             out.wrDouble(2);
                                             writePoint(out, {0, 0, 1});
                                             out.wrDouble(0.5);
                                             out.wrDouble(2.5);
                                           }),
                                  kVersion);
  auto* arc = dynamic_cast<OdDbArc*>(entity.get());
  ASSERT_NE(nullptr, arc);
  EXPECT_EQ(0.5, arc->startAngleValue());
  EXPECT_EQ(2.5, arc->endAngleValue());

  // Coordinates beyond 1e100 are held there.
  entity = odEmbeddedEntityObject(recordOf(27,
                                           [](OdDbDwgFiler& out) {
                                             // The limit works on both signs: 1e300 becomes 1e100
                                             // and -1e300 becomes -1e100, while 7 passes
                                             // unchanged.
                                             writePoint(out, {1e300, -1e300, 7});
                                           }),
                                  kVersion);
  auto* point = dynamic_cast<OdDbPoint*>(entity.get());
  ASSERT_NE(nullptr, point);
  EXPECT_TRUE(point->position().isEqualTo({1e100, -1e100, 7}));

  // A helix keeps its parameters and a new helix's curve until something rebuilds it.
  OdDbHelixPtr source = OdDbHelix::createObject();
  auto* sourceImpl = static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(source.get()));
  // The fields are set directly on the implementation object, to values that can be recognised
  // after the trip through the block.
  sourceImpl->m_turns = 2.5;
  sourceImpl->m_startPoint = {3, 0, 0};
  entity = odEmbeddedEntityObject(
      recordOf(501, [&](OdDbDwgFiler& out) { sourceImpl->writeHelixDwg(&out); }), kVersion);
  auto* helix = dynamic_cast<OdDbHelix*>(entity.get());
  ASSERT_NE(nullptr, helix);
  EXPECT_EQ(2.5, helix->turns());
  EXPECT_TRUE(helix->startPoint().isEqualTo({3, 0, 0}));
  // The count is compared with that of a newly made helix instead of a fixed number: the 2.5 turns
  // came back, but the curve was not recomputed from them.
  EXPECT_EQ(OdDbHelix::createObject()->numControlPoints(), helix->numControlPoints());

  // A block cut short, no block, and codes not made here: no entity.
  OdDbEmbeddedEntity cut = recordOf(18, [](OdDbDwgFiler& out) { out.wrDouble(1); });
  // A circle needs seven reals and this block has one. The failed read gives a null entity and
  // doesn't let an exception out.
  EXPECT_TRUE(odEmbeddedEntityObject(cut, kVersion).isNull());
  EXPECT_TRUE(odEmbeddedEntityObject(OdDbEmbeddedEntity(), kVersion).isNull());
  EXPECT_TRUE(
      odEmbeddedEntityObject(recordOf(44, [](OdDbDwgFiler& out) { out.wrDouble(1); }), kVersion)
          .isNull());
}

// A record of a model kind read from DWG data (its model a placeholder of the bytes).
OdDbEmbeddedEntity modelRecordOf(OdInt32 code, bool withModel) {
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject();
  OdDbMemoryDwgFiler& out = *filer;
  out.wrInt32(code);
  if (withModel) {
    // The box has four edges of each length, so its total edge length is 4 * (1 + 2 + 3) = 24, the
    // number the tests look for once the model has passed through a record.
    ACIS::File box;
    box.buildBox(1, 2, 3);
    OdMemoryStreamPtr sat = OdMemoryStream::createNew();
    EXPECT_TRUE(box.writeStream(*sat, ACIS::kTypeWordSat | 700, true));
    // From here on the order and types of the writes must match what odReadEmbeddedDwg reads,
    // because the filer holds no field names to resynchronise on.
    out.wrBool(false);  // not empty
    out.wrBool(true);   // SAT
    out.wrInt16(1);
    std::vector<OdUInt8> bytes(std::size_t(sat->length()));
    // The stream stands at its end after the write, so it goes back to the start before the bytes
    // are copied out. The filer below is rewound for the same reason.
    sat->rewind();
    sat->getBytes(bytes.data(), OdUInt32(bytes.size()));
    out.wrInt32(OdInt32(bytes.size()));
    out.wrBytes(bytes.data(), OdUInt32(bytes.size()));
    out.wrInt32(0);
  } else {
    out.wrBool(true);  // empty
  }
  out.rewind();
  OdDbEmbeddedEntity record;
  // Going through the reader, instead of filling the record by hand, gives the record the same
  // state as one loaded from a drawing.
  EXPECT_EQ(eOk, odReadEmbeddedDwg(&out, record));
  return record;
}

TEST_F(EmbeddedEntityObjectTest, RegionsSolidsAndBodiesTakeTheRecordsModel) {
  // The same box goes into the three kinds, although it is a solid: the code alone decides the
  // entity's class, whatever the model contains.
  const std::pair<OdInt32, OdRxClass*> kinds[] = {
      {37, OdDbRegion::desc()}, {38, OdDb3dSolid::desc()}, {39, OdDbBody::desc()}};
  for (const auto& [code, cls] : kinds) {
    SCOPED_TRACE(code);
    OdDbEntityPtr entity = odEmbeddedEntityObject(modelRecordOf(code, true), kVersion);
    ASSERT_FALSE(entity.isNull());
    // isA compares the exact class, so a base or derived class wouldn't pass.
    EXPECT_EQ(entity->isA(), cls);
    // The model is a real one: the box's twelve edges of 1, 2 and 3.
    double length = 0;
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity.get()));
    // Measuring needs real edges, so a length of 24 shows that the stored bytes were read as a
    // model and not just carried along.
    EXPECT_EQ(eOk, impl->totalEdgeLength(length));
    EXPECT_NEAR(24.0, length, 1e-9);
    // A model kind whose record is marked empty gives no entity, rather than an entity without a
    // model.
    EXPECT_TRUE(odEmbeddedEntityObject(modelRecordOf(code, false), kVersion).isNull());
  }
}

TEST_F(EmbeddedEntityObjectTest, AModelKindWithoutModelIsNoFileData) {
  const OdDbEmbeddedEntity empty = modelRecordOf(37, false);
  // The same record is written to two kinds of filer. The DWG file writer must refuse it with an
  // exception, and the memory filer further down must take it.
  OdStaticRxObject<OdDwgFileStreamWriter> file(kVersion);
  try {
    odWriteEmbeddedDwg(&file, empty);
    // Without this line a write that doesn't throw would leave the try block quietly and the test
    // would pass.
    ADD_FAILURE() << "written";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEmptyAcisNotAllowed);
  }
  // Other filers carry it.
  OdDbMemoryDwgFilerPtr copy = OdDbMemoryDwgFiler::createObject();
  EXPECT_NO_THROW(odWriteEmbeddedDwg(copy.get(), empty));
}

// Entities put into records and made back: each kind gives its fields back, the block is in
// whole 16-bit words, and a model kind carries its model.
TEST_F(EmbeddedEntityObjectTest, RecordsOfEntitiesGiveTheEntitiesBack) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint({1, 2, 3});
  circle->setRadiusValue(4);
  // A Y normal is used so that a normal lost on the way and replaced by Z would show.
  circle->setNormalValue(OdGeVector3d::kYAxis);
  const OdDbEmbeddedEntity circleRecord = odEmbeddedRecordOf(circle.get(), kVersion);
  EXPECT_EQ(circleRecord.typeCode, 18);
  // The block is padded to a multiple of 16 bits. Seven reals of 66 bits would be 462 bits, which
  // rounds up to 464, or 29 words; the 15 in the limit below is the largest possible padding.
  EXPECT_EQ(circleRecord.fieldBits % 16, 0u);
  EXPECT_EQ(circleRecord.fieldBits, circleRecord.fieldBytes.size() * 8);
  // Seven reals (the centre, the radius, the normal) as bit doubles: at most 66 bits each.
  EXPECT_LE(circleRecord.fieldBits, 7u * 66 + 15);
  // The entity made from the record is a temporary, so the result is kept in a smart pointer that
  // holds it for the checks that follow. The other kinds below do the same.
  const OdDbCirclePtr circleBack =
      OdDbCircle::cast(odEmbeddedEntityObject(circleRecord, kVersion).get());
  ASSERT_FALSE(circleBack.isNull());
  EXPECT_TRUE(circleBack->centerPoint().isEqualTo({1, 2, 3}));
  EXPECT_DOUBLE_EQ(circleBack->radiusValue(), 4);
  EXPECT_TRUE(circleBack->normalValue().isEqualTo(OdGeVector3d::kYAxis));

  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint({0, 0, 1});
  arc->setRadiusValue(2);
  // Two different angles, so that swapping them would be noticed.
  arc->setStartAngleValue(0.5);
  arc->setEndAngleValue(2.5);
  const OdDbArcPtr arcBack = OdDbArc::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(arc.get(), kVersion), kVersion).get());
  ASSERT_FALSE(arcBack.isNull());
  EXPECT_DOUBLE_EQ(arcBack->startAngleValue(), 0.5);
  EXPECT_DOUBLE_EQ(arcBack->endAngleValue(), 2.5);

  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue({1, 1, 1});
  line->setEndPointValue({4, 5, 6});
  const OdDbLinePtr lineBack = OdDbLine::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(line.get(), kVersion), kVersion).get());
  ASSERT_FALSE(lineBack.isNull());
  EXPECT_TRUE(lineBack->endPointValue().isEqualTo({4, 5, 6}));

  OdDbPointPtr dot = OdDbPoint::createObject();
  dot->setPosition({7, 8, 9});
  const OdDbPointPtr dotBack = OdDbPoint::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(dot.get(), kVersion), kVersion).get());
  ASSERT_FALSE(dotBack.isNull());
  EXPECT_TRUE(dotBack->position().isEqualTo({7, 8, 9}));

  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  // The major axis is 3 long and the ratio 0.5, which makes the minor radius 1.5. The angles 0.25
  // and 3.0 keep it an open arc, so the end angle has a value worth checking.
  ellipse->setDefinition({1, 0, 0}, OdGeVector3d::kZAxis, {3, 0, 0}, 0.5, 0.25, 3.0);
  const OdDbEllipsePtr ellipseBack = OdDbEllipse::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(ellipse.get(), kVersion), kVersion).get());
  ASSERT_FALSE(ellipseBack.isNull());
  EXPECT_TRUE(ellipseBack->majorAxisVector().isEqualTo({3, 0, 0}));
  EXPECT_DOUBLE_EQ(ellipseBack->radiusRatioValue(), 0.5);
  EXPECT_DOUBLE_EQ(ellipseBack->endAngleValue(), 3.0);

  OdDbSplinePtr spline = OdDbSpline::createObject();
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The end knots are repeated three
  // times, so the curve starts and ends on its outer control points.
  const double knots[] = {0, 0, 0, 1, 1, 1};
  OdGePoint3dArray points;
  points.push_back({0, 0, 0});
  points.push_back({1, 2, 0});
  points.push_back({3, 0, 1});
  ASSERT_EQ(spline->setNurbsDefinition(2, false, false, false, points, OdGeKnotVector(6, knots),
                                       OdGeDoubleArray(), 1e-10),
            eOk);
  const OdDbSplinePtr splineBack = OdDbSpline::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(spline.get(), kVersion), kVersion).get());
  ASSERT_FALSE(splineBack.isNull());
  ASSERT_EQ(splineBack->numControlPoints(), 3);
  EXPECT_TRUE(splineBack->controlPointAt(1).isEqualTo({1, 2, 0}));

  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  // The bulge is set on the first vertex alone; finding 0.5 at index 0 afterwards shows that it
  // stayed with its vertex.
  polyline->insertVertex(0, {0, 0}, 0.5);
  polyline->insertVertex(1, {2, 0});
  polyline->insertVertex(2, {2, 3});
  const OdDbPolylinePtr polylineBack = OdDbPolyline::cast(
      odEmbeddedEntityObject(odEmbeddedRecordOf(polyline.get(), kVersion), kVersion).get());
  ASSERT_FALSE(polylineBack.isNull());
  ASSERT_EQ(polylineBack->numVerts(), 3u);
  EXPECT_TRUE(polylineBack->point2dAt(2).isEqualTo({2, 3}));
  EXPECT_DOUBLE_EQ(polylineBack->bulgeAt(0), 0.5);

  // A region keeps its model: what comes back has the box's edges.
  OdDbRegionPtr region =
      OdDbRegion::cast(odEmbeddedEntityObject(modelRecordOf(37, true), kVersion).get());
  ASSERT_FALSE(region.isNull());
  // The region was itself made from a record, so this is a second trip, and the model has to
  // survive being taken out of an entity as well as put into one.
  const OdDbEmbeddedEntity regionRecord = odEmbeddedRecordOf(region.get(), kVersion);
  EXPECT_EQ(regionRecord.typeCode, 37);
  const OdDbEntityPtr regionBack = odEmbeddedEntityObject(regionRecord, kVersion);
  ASSERT_FALSE(regionBack.isNull());
  double length = 0;
  EXPECT_EQ(eOk, static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(regionBack.get()))
                     ->totalEdgeLength(length));
  EXPECT_NEAR(24.0, length, 1e-9);

  // A null entity is answered with an empty record, not with an exception.
  EXPECT_TRUE(odEmbeddedRecordOf(nullptr, kVersion).isEmpty());
}

}  // namespace
