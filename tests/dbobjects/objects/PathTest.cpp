// Motion, curve and point paths: their fields through DWG and DXF with the refusals that keep a
// record of another version a proxy, and the curves the named paths make of their entities.
#include <memory>
#include "../core/DbDatabaseTestSupport.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/objects/views/OdDbMotionPath.h"
#include "db/objects/views/OdDbNamedPath.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

// The path tests file motion, curve and point paths through memory filers, then ask the named
// paths for the curve they stand for. The filing tests write a path, rewind the filer and read
// into another object, and they reach the refusals by changing the version or taking its group
// out. The geometry tests add an entity to model space and hand its id to a curve path, which
// gives either a curve or a null pointer with eNotApplicable. The database comes from the base
// fixture and owns every object the helpers add.
class PathTest : public DbNewDatabaseTest {
 protected:
  OdDbObjectId inModelSpace(OdDbEntity* entity) {
    return m_db->addObjectWithOwner(entity, m_db->idOfModelSpaceBlock());
  }
  OdDbObjectId resident(OdDbObject* object) {
    return m_db->addObjectWithOwner(object, m_db->idOfNamedObjectsDictionary());
  }
  // The curve of a curve path on `id`, or null with the result.
  std::unique_ptr<OdGeCurve3d> curveOn(const OdDbObjectId& id, OdResult& result) {
    // The path itself is not added to the drawing; the entity is found through its id alone.
    OdDbCurvePathPtr path = OdDbCurvePath::createObject();
    path->setEntityId(id);
    std::unique_ptr<OdGeCurve3d> curve;
    result = path->getGeometry(curve);
    return curve;
  }
  // Gives an untouched path for every refusal, so fields left by an earlier read cannot affect the
  // next.
  OdDbMotionPathPtr freshMotionPath() {
    OdDbMotionPathPtr path = OdDbMotionPath::createObject();
    resident(path.get());
    return path;
  }
};

// The tolerance is for ends that are computed from angles; points that are merely stored and read
// back are compared exactly elsewhere.
bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

TEST_F(PathTest, MotionPathFieldsAndRefusals) {
  OdDbMotionPathPtr path = OdDbMotionPath::createObject();
  resident(path.get());
  auto* impl = OdDbMotionPathImpl::getImpl(path.get());
  EXPECT_EQ(impl->m_counts[0], 30);
  EXPECT_EQ(impl->m_counts[1], 30);
  EXPECT_FALSE(impl->m_flag);
  EXPECT_TRUE(impl->m_references[0].isNull());

  // Only the middle reference and the second count are changed, so a value filed one place off
  // would show against the null or the 30 beside it.
  impl->m_references[1] = m_db->idOfLayerTable();
  impl->m_counts[1] = 12;
  impl->m_flag = true;
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  path->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbMotionPathPtr read = OdDbMotionPath::createObject();
  resident(read.get());
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  const auto* got = OdDbMotionPathImpl::getImpl(read.get());
  EXPECT_EQ(got->m_references[1], m_db->idOfLayerTable());
  EXPECT_EQ(got->m_counts[1], 12);
  EXPECT_TRUE(got->m_flag);

  // DXF: a fourth reference and a third count are passed over.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  path->writeDxfFields(dxf.get());
  // Both groups go in after everything the path wrote. The third reference must still be null and
  // the second count still 12, so a surplus group neither overwrites the last slot nor makes the
  // read fail.
  dxf->add(340, m_db->idOfBlockTable());
  dxf->add(90, OdInt64(99));
  dxf->rewind();
  read = OdDbMotionPath::createObject();
  resident(read.get());
  ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
  got = OdDbMotionPathImpl::getImpl(read.get());
  EXPECT_EQ(got->m_references[1], m_db->idOfLayerTable());
  EXPECT_TRUE(got->m_references[2].isNull());
  EXPECT_EQ(got->m_counts[1], 12);

  // Version 2 (both formats) and a first group other than the version.
  auto version = std::find_if(dxf->groups().begin(), dxf->groups().end(),
                              [](auto& g) { return g.code == 90; });
  // The counts use code 90 as well, but the version is written ahead of them, so the first 90
  // found is the version.
  version->value = OdDbDxfGroup::Value(OdInt64(2));
  dxf->rewind();
  EXPECT_EQ(freshMotionPath()->readDxfFields(dxf.get()), eMakeMeProxy);
  // With the version gone, the reader meets some other code first and reports eInvalidGroupCode, a
  // different result from that for a wrong version. The iterator was still valid, as no group had
  // been added since it was found, but it must not be used after this.
  dxf->groups().erase(version);
  dxf->rewind();
  EXPECT_EQ(freshMotionPath()->readDxfFields(dxf.get()), eInvalidGroupCode);
  dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  // Only the base object's part is written, so the 2 that follows is read as the path's version.
  // It takes 32 bits here.
  path->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt32(2);
  dwg->rewind();
  EXPECT_EQ(freshMotionPath()->readDwgFields(dwg.get()), eMakeMeProxy);
}

TEST_F(PathTest, NamedPathFieldsAndRefusals) {
  OdDbPointPathPtr point = OdDbPointPath::createObject();
  resident(point.get());
  point->setPoint(OdGePoint3d(1, 2, 3));
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  point->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbPointPathPtr readPoint = OdDbPointPath::createObject();
  resident(readPoint.get());
  ASSERT_EQ(readPoint->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(readPoint->point(), OdGePoint3d(1, 2, 3));

  // A curve path's last 340 wins.
  OdDbCurvePathPtr curve = OdDbCurvePath::createObject();
  resident(curve.get());
  curve->setEntityId(m_db->idOfLayerTable());
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  curve->writeDxfFields(dxf.get());
  // A curve path ends with three groups: its subclass marker, the version and the entity's 340.
  // The marker is therefore third from the end.
  EXPECT_EQ(std::get<OdString>(dxf->groups()[dxf->groups().size() - 3].value),
            OdString(u"AcDbCurvePath"));
  // A second reference after the path's own replaces it, unlike in a motion path, where surplus
  // references are passed over.
  dxf->add(340, m_db->idOfBlockTable());
  dxf->rewind();
  OdDbCurvePathPtr readCurve = OdDbCurvePath::createObject();
  resident(readCurve.get());
  ASSERT_EQ(readCurve->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(readCurve->entityId(), m_db->idOfBlockTable());

  dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  curve->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt32(2);
  dwg->rewind();
  EXPECT_EQ(OdDbCurvePath::createObject()->readDwgFields(dwg.get()), eMakeMeProxy);
}

TEST_F(PathTest, PointPathIsAZeroLengthSegment) {
  OdDbPointPathPtr path = OdDbPointPath::createObject();
  // The path is in no drawing: its curve comes from the point alone, with no entity to open.
  path->setPoint(OdGePoint3d(1, 2, 3));
  std::unique_ptr<OdGeCurve3d> curve;
  ASSERT_EQ(path->getGeometry(curve), eOk);
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->startPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(curve->endPoint(), OdGePoint3d(1, 2, 3));
}

TEST_F(PathTest, CurvePathTracesItsEntity) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(OdGePoint3d(1, 1, 0));
  arc->setRadiusValue(2.0);
  arc->setStartAngleValue(0.3);
  arc->setEndAngleValue(2.0);
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  // The major axis runs along Y and the sweep goes from 0.4 to 2.5, so a curve that measured its
  // start from the X axis, or ignored the limits, would end elsewhere.
  ellipse->setDefinition(OdGePoint3d(5, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, 3, 0), 0.5,
                         0.4, 2.5);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  // The circle lies at height 4, so a curve that dropped the elevation would show. Its two ends
  // are the same point.
  circle->setCenterPoint(OdGePoint3d(0, 0, 4));
  circle->setRadiusValue(1.5);
  for (OdDbCurve* entity :
       {(OdDbCurve*)arc.get(), (OdDbCurve*)ellipse.get(), (OdDbCurve*)circle.get()}) {
    SCOPED_TRACE(std::string(entity->isA()->name().toUtf8()));
    OdResult result = eOk;
    const std::unique_ptr<OdGeCurve3d> curve = curveOn(inModelSpace(entity), result);
    // The curve is null on any other result, so the test has to stop here before it is
    // dereferenced.
    ASSERT_EQ(result, eOk);
    OdGePoint3d start, end;
    // The expected ends come from the entity's own methods, which lets one loop check three kinds
    // of curve without separate figures for them.
    entity->startPointOf(start);
    entity->endPointOf(end);
    EXPECT_TRUE(near(curve->startPoint(), start));
    EXPECT_TRUE(near(curve->endPoint(), end));
  }
}

TEST_F(PathTest, CurvePathOnPolylines) {
  OdDbPolylinePtr closed = OdDbPolyline::createObject();
  // The bits of i give the corners (0,0), (1,0), (0,1) and (1,1). The 0.5 passed with every vertex
  // adds no points to the result.
  for (unsigned i = 0; i < 4; ++i)
    closed->insertVertex(i, OdGePoint2d(i & 1 ? 1.0 : 0.0, i & 2 ? 1.0 : 0.0), 0.5);
  closed->setClosed(true);
  OdResult result = eOk;
  std::unique_ptr<OdGeCurve3d> curve = curveOn(inModelSpace(closed.get()), result);
  ASSERT_EQ(result, eOk);
  const OdGePoint3dArray& points = static_cast<OdGePolyline3d*>(curve.get())->points();
  // Four vertices and the first one again: the closing side is made by repeating a point, since
  // the result is a plain run of points.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[4], points[0]);

  // A spline-fit 2D polyline runs through its fitted points only.
  OdDb2dPolylinePtr fitted = OdDb2dPolyline::createObject();
  inModelSpace(fitted.get());
  // Two vertices of each kind, so taking them all would give 4 points instead of the 2 expected.
  for (const int kind : {1, 2, 2, 1}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setVertexKind(kind);
    vertex->setPosition(OdGePoint3d(kind, 0, 0));
    fitted->appendVertex(vertex.get());
  }
  // The polyline's kind decides which vertices count, so it has to be set before the curve is
  // made.
  fitted->setPolylineKind(3);
  curve = curveOn(fitted->selfId(), result);
  ASSERT_EQ(result, eOk);
  EXPECT_EQ(static_cast<OdGePolyline3d*>(curve.get())->points().size(), 2u);

  // A polyline without vertices is a suitable kind of entity but has nothing to trace, and it
  // gives the same result as an unsuitable one.
  OdDbPolylinePtr empty = OdDbPolyline::createObject();
  EXPECT_FALSE(curveOn(inModelSpace(empty.get()), result));
  EXPECT_EQ(result, eNotApplicable);
}

TEST_F(PathTest, CurvePathOnNoSuitableEntityMakesNoCurve) {
  OdDbTextPtr text = OdDbText::createObject();
  OdDbCirclePtr erased = OdDbCircle::createObject();
  // The id is taken while the circle is still in the drawing. It is not null after the erasure, so
  // this case differs from that of the empty id.
  const OdDbObjectId erasedId = inModelSpace(erased.get());
  erased->setErasedState(true);
  for (const OdDbObjectId& id : {OdDbObjectId(), inModelSpace(text.get()), erasedId}) {
    OdResult result = eOk;
    EXPECT_FALSE(curveOn(id, result));
    EXPECT_EQ(result, eNotApplicable);
    // The free function must agree with getGeometry on the same ids: no id, an entity that is not
    // a curve, and an erased one.
    EXPECT_FALSE(odIsValidPathEntity(id));
  }
}

}  // namespace
