// The extents of a body of planes and straight edges come from its edge list, not from drawing
// it: the box must be the one drawing its isolines and edges gives, to the last bit (the zoom,
// and so every picture, follows it), placed by the body's transform and any transform around
// it. Bodies with curved faces or edges are drawn as before.
#include <gtest/gtest.h>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>
#include "ModelerCorpusModels.h"
#include "ModelerTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/extents/OdGiFastExtCalc.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/entities/OdModelerOutlineExtents.h"
#include "modeler/entities/OdModelerWireDrawing.h"
#include "modeler/render/OdBrepRenderer.h"
#include "tests/support/Corpus.h"

namespace {

bool sameBits(const OdGeExtents3d& a, const OdGeExtents3d& b) {
  const double left[6] = {a.minPoint().x, a.minPoint().y, a.minPoint().z,
                          a.maxPoint().x, a.maxPoint().y, a.maxPoint().z};
  const double right[6] = {b.minPoint().x, b.minPoint().y, b.minPoint().z,
                           b.maxPoint().x, b.maxPoint().y, b.maxPoint().z};
  return std::memcmp(left, right, sizeof left) == 0;
}

std::string boxText(const OdGeExtents3d& box) {
  return OdString()
      .format(u"(%.17g %.17g %.17g) (%.17g %.17g %.17g)", box.minPoint().x, box.minPoint().y,
              box.minPoint().z, box.maxPoint().x, box.maxPoint().y, box.maxPoint().z)
      .toUtf8();
}

OdDbModelerGeometryImpl* implOf(OdDbEntity* entity) {
  return static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
}

// The entity measured inside `outer` both ways; false when its model is not an outline of
// straight edges (then `outline` is left empty).
bool measureBoth(OdDbDatabase* db, OdDbEntity* entity, const OdGeMatrix3d& outer,
                 OdGeExtents3d& drawn, OdGeExtents3d& outline) {
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db, false);
  OdGiFastExtCalc byOutline;
  byOutline.attachContext(&context);
  byOutline.beginModelTransform(outer);
  const bool taken = odDrawStraightOutlineForExtents(*implOf(entity), byOutline);
  byOutline.endModelTransform();
  byOutline.getExtents(outline);
  OdGiFastExtCalc byDrawing;
  byDrawing.attachContext(&context);
  byDrawing.beginModelTransform(outer);
  odDrawModelerWire(*entity, *implOf(entity), byDrawing, kBrepDrawAllEdges, true, true);
  byDrawing.endModelTransform();
  EXPECT_TRUE(byDrawing.getExtents(drawn));
  return taken;
}

class OutlineExtentsTest : public ModelerTest {
 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    m_db = m_host.newDatabase();
  }
  void TearDown() override {
    m_db.release();
    ModelerTest::TearDown();
  }
  // The solid's model written as SAT text and read into a new solid, as a file brings it: the
  // model stays in its holder until it is first needed.
  static OdDb3dSolidPtr asReadFromFile(OdDb3dSolid& solid) {
    std::vector<OdUInt8> bytes;
    EXPECT_TRUE(implOf(&solid)->modelerBytes(kOdModelerSatKind | 700, bytes));
    OdDb3dSolidPtr read = OdDb3dSolid::createObject();
    implOf(read.get())->loadModelerBytes(bytes);
    return read;
  }

  OdDbDatabasePtr m_db;
};

TEST_F(OutlineExtentsTest, PlanarBodiesMeasureAsTheirDrawnEdgesToTheBit) {
  OdGeMatrix3d turned =
      OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3).normal(), OdGePoint3d(1, -2, 0.5));
  turned.preMultBy(OdGeMatrix3d::translation(OdGeVector3d(1e5 / 3, -7.25, 1.0 / 3)));
  const OdGeMatrix3d scaled = OdGeMatrix3d::scaling(0.1, OdGePoint3d(3, 3, 3)) * turned;
  const OdGeMatrix3d inBlock =
      OdGeMatrix3d::rotation(-1.1, OdGeVector3d::kZAxis) * OdGeMatrix3d::translation({9, 8, 7});
  struct Case {
    const char* what;
    bool wedge;
    double x, y, z;
    OdGeMatrix3d placement;
  } cases[] = {
      {"a box about the origin", false, 10.0, 7.5, 5.0, OdGeMatrix3d()},
      {"a box of odd sides, turned and moved", false, 0.3, 1e-3, 123.456, turned},
      {"a box turned, moved and scaled", false, 2.0, 3.0, 4.0, scaled},
      {"a wedge", true, 4.0, 2.0, 1.0, OdGeMatrix3d()},
      {"a wedge turned and moved", true, 4.0, 2.0, 1.0, turned},
  };
  int taken = 0;
  for (const Case& c : cases) {
    OdDb3dSolidPtr made = emptySolid();
    ASSERT_EQ(c.wedge ? made->createWedge(c.x, c.y, c.z) : made->createBox(c.x, c.y, c.z), eOk)
        << c.what;
    if (!c.placement.isEqualTo(OdGeMatrix3d::kIdentity)) {
      ASSERT_EQ(made->transformBy(c.placement), eOk) << c.what;
    }
    for (const bool fromFile : {false, true}) {
      OdDb3dSolidPtr solid = fromFile ? asReadFromFile(*made) : made;
      for (const OdGeMatrix3d& outer : {OdGeMatrix3d(), inBlock}) {
        OdGeExtents3d drawn, outline;
        ASSERT_TRUE(measureBoth(m_db, solid.get(), outer, drawn, outline)) << c.what;
        ++taken;
        EXPECT_TRUE(sameBits(drawn, outline))
            << c.what << (fromFile ? ", read from a file" : "") << ": drawn " << boxText(drawn)
            << ", outline " << boxText(outline);
      }
    }
    // The entity's own measure is the outline's.
    OdGeExtents3d own, drawn, outline;
    ASSERT_EQ(made->geometricExtents(own), eOk);
    measureBoth(m_db, made.get(), OdGeMatrix3d(), drawn, outline);
    EXPECT_TRUE(sameBits(own, drawn)) << c.what << ": " << boxText(own) << " " << boxText(drawn);
  }
  EXPECT_EQ(taken, 20);
}

TEST_F(OutlineExtentsTest, BodiesWithCurvedFacesAreDrawn) {
  OdDb3dSolidPtr sphere = emptySolid();
  ASSERT_EQ(sphere->createSphere(2.0), eOk);
  OdDb3dSolidPtr torus = emptySolid();
  ASSERT_EQ(torus->createTorus(5.0, 1.0), eOk);
  OdDb3dSolidPtr cone = emptySolid();
  ASSERT_EQ(cone->createFrustum(3.0, 1.0, 1.0, 0.5), eOk);
  for (OdDb3dSolid* solid : {sphere.get(), torus.get(), cone.get()}) {
    OdGeExtents3d drawn, outline;
    EXPECT_FALSE(measureBoth(m_db, solid, OdGeMatrix3d(), drawn, outline));
    EXPECT_FALSE(outline.isValidExtents());
  }
}

// Every solid, region and body of the corpus drawings that hold them: whatever the model, the
// entity's measure is the drawn one; those that are outlines are measured from their edges.
TEST_F(OutlineExtentsTest, CorpusModelsMeasureAsDrawn) {
  KX_SKIP_WITHOUT_CORPUS();
  int outlines = 0, models = 0;
  for (const char* name :
       {"2007/ATMOS-DC22S.dwg", "2000/TS1.dwg", "2000/TS1.dxf", "2018/TS1.dxf", "2000/Cone.dwg"}) {
    OdDbDatabasePtr db = readCorpus(name);
    ASSERT_FALSE(db.isNull()) << name;
    for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
      OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead);
      auto* entity = dynamic_cast<OdDbEntity*>(object.get());
      if (!dynamic_cast<OdDb3dSolid*>(entity) && !dynamic_cast<OdDbRegion*>(entity) &&
          !dynamic_cast<OdDbBody*>(entity))
        continue;
      ++models;
      OdGeExtents3d own;
      const bool measured = entity->geometricExtents(own) == eOk;
      OdGeExtents3d drawn, outline;
      if (measureBoth(db, entity, OdGeMatrix3d(), drawn, outline)) {
        ++outlines;
        EXPECT_TRUE(sameBits(drawn, outline)) << name << " " << handle;
      }
      ASSERT_TRUE(measured) << name << " " << handle;
      EXPECT_TRUE(sameBits(own, drawn))
          << name << " " << handle << ": " << boxText(own) << " " << boxText(drawn);
    }
  }
  EXPECT_GT(models, 60);
  std::cout << models << " models, " << outlines << " measured as outlines\n";
}

}  // namespace
