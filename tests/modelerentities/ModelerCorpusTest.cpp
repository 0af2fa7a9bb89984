// The solid models of the corpus drawings: every 3D solid, region and body reads its model out
// of its drawing, the modeler reads it, and the DWG and DXF field writers give it back byte for
// byte; the drawn edges span the places the drawings show.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "ModelerTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/modelermodel/ModelFaceChecks.h"
#include "tests/support/Corpus.h"

namespace {

struct ModelerEntityOf {
  OdDbEntityPtr entity;
  OdDbModelerGeometryImpl* impl = nullptr;
};

std::vector<ModelerEntityOf> modelerEntities(OdDbDatabase* db) {
  std::vector<ModelerEntityOf> found;
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    const OdDbObjectId id = db->getOdDbObjectId(handle);
    if (id.isNull()) continue;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    if (!entity) continue;
    if (!dynamic_cast<OdDb3dSolid*>(entity) && !dynamic_cast<OdDbRegion*>(entity) &&
        !dynamic_cast<OdDbBody*>(entity) && !dynamic_cast<OdDbSurface*>(entity))
      continue;
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
    found.push_back({OdDbEntityPtr(entity), impl});
  }
  return found;
}

std::vector<OdUInt8> storedBytes(OdDbModelerGeometryImpl* impl) {
  std::vector<OdUInt8> bytes;
  impl->modelerBytes(0, bytes);
  return bytes;
}

class ModelerCorpusTest : public ModelerTest {};

TEST_F(ModelerCorpusTest, EveryModelReadsAndComesBackThroughTheFieldWriters) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  struct Case {
    const char* drawing;
    std::size_t models;
    OdUInt32 kind;  // of the stored data
  };
  const Case cases[] = {
      {"2000/TS1.dwg", 2, kOdModelerSatKind},
      {"2000/TS1.dxf", 2, kOdModelerSatKind},
      {"2018/TS1.dxf", 2, kOdModelerSabKind},
      {"2000/Cone.dwg", 1, kOdModelerSatKind},
      {"2007/ATMOS-DC22S.dwg", 58, kOdModelerSabKind},
      // Plane, extruded, lofted, revolved and swept surfaces.
      {"2004/Surface.dwg", 5, kOdModelerSabKind},
      // SAT 20800 text of another writer: its header strings, its reals' digits beyond the
      // 17th and their "-0", the layout of its spline lines (blank lines, no trailing blanks)
      // and its missing end marker come back as they were.
      {"2004/Surface.dxf", 5, kOdModelerSatKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    const std::vector<ModelerEntityOf> entities = modelerEntities(db.get());
    EXPECT_EQ(c.models, entities.size());
    for (const ModelerEntityOf& e : entities) {
      const std::vector<OdUInt8> before = storedBytes(e.impl);
      ASSERT_FALSE(before.empty());
      OdUInt32 word = 0;
      e.impl->modeler()->readFromStream(nullptr, &word, 1);
      EXPECT_EQ(c.kind, word & kOdModelerKindMask);

      // The DWG field writer of the drawing's own version, then a read into a new entity.
      const int version = db->fileVersion();
      OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
      writer.setDatabase(db.get());
      writer.setInline(true, true);
      e.impl->writeDwgModelerFields(&writer);
      // (The data storage of newer files is kept beside the fields: its model is checked by
      // the DXF path below.)
      if (version <= 29) {
        OdStaticRxObject<OdDwgFileStream> reader;
        reader.setVersion(version);
        reader.setDatabase(db.get());
        const std::vector<OdUInt8>& data = writer.main().bytes();
        reader.setStreams(DwgBitReader(data.data(), data.size(), version), std::nullopt,
                          std::nullopt);
        OdDb3dSolidImpl copy;
        copy.readDwgModelerFields(&reader);
        // DWG data of version 24 on is SAB: SAT text read from a DXF file is converted.
        if ((c.kind == kOdModelerSabKind) == (version >= 24))
          EXPECT_EQ(before, storedBytes(&copy));
        else
          EXPECT_FALSE(storedBytes(&copy).empty());
      }

      // The DXF groups of a copy filer carry the model as SAT text in any version.
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler, OdDb::vAC15, db.get());
      e.impl->writeDxfModelerFields(dxf.get());
      dxf->rewind();
      OdDb3dSolidImpl fromDxf;
      fromDxf.readDxfModelerFields(dxf.get());
      // DXF lines end in a line feed: text read from DWG with CR LF comes back with LF alone.
      std::vector<OdUInt8> lines;
      for (std::size_t i = 0; i < before.size(); ++i)
        if (!(before[i] == 13 && i + 1 < before.size() && before[i + 1] == 10))
          lines.push_back(before[i]);
      if ((word & kOdModelerKindMask) == kOdModelerSatKind)
        EXPECT_EQ(lines, storedBytes(&fromDxf));
      else
        EXPECT_FALSE(storedBytes(&fromDxf).empty());

      // The modeler reads the model: the holder gives way to the real object.
      EXPECT_GT(e.impl->modeler()->classifyBody(), 0);
      EXPECT_EQ(nullptr, dynamic_cast<OdModelerGeometryOnDemand*>(e.impl->modeler().get()));
    }
  }
}

TEST_F(ModelerCorpusTest, TheDataStorageOfNewerFilesHoldsSabOfTheFilesVersion) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  // Models of version 400 (SAT in the 2000 drawings), 21200 and 22300 go into the data storage
  // of an AC1027 and an AC1032 DXF as SAB of that file's version, with their faces; a model of
  // the file's own version goes in byte for byte.
  for (const char* drawing :
       {"2000/TS1.dwg", "2000/Cone.dwg", "2007/ATMOS-DC22S.dwg", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    OdDbDatabaseImpl* dbImpl = OdDbDatabaseImpl::getImpl(db.get());
    for (const ModelerEntityOf& e : modelerEntities(db.get())) {
      const std::vector<OdUInt8> before = storedBytes(e.impl);
      OdUInt32 own = 0;
      e.impl->modeler()->readFromStream(nullptr, &own, 1);
      // (AC1032 first: the model is not parsed yet, and what was read is what goes out.)
      for (const auto& [fileVersion, acisVersion] :
           {std::pair{OdDb::vAC32, 22300u}, std::pair{OdDb::vAC27, 21800u}}) {
        auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, fileVersion, db.get());
        e.impl->beforeDxfOut(dxf.get());
        const std::vector<OdUInt8> stored = dbImpl->dataRecord(e.entity->selfId().handle());
        ASSERT_FALSE(stored.empty());
        if (own == (kOdModelerSabKind | acisVersion)) {
          EXPECT_EQ(before, stored);
        }
        auto stream = OdFlatMemStream::createNew(stored.data(), stored.size());
        OdDb3dSolidImpl copy;
        auto modeler = copy.modeler();
        OdUInt32 word = 0;
        ASSERT_EQ(eOk, modeler->readFromStream(stream.get(), &word, 1));
        EXPECT_EQ(kOdModelerSabKind | acisVersion, word);
        EXPECT_EQ(e.impl->modeler()->classifyBody(), copy.modeler()->classifyBody());
      }
    }
  }
}

TEST_F(ModelerCorpusTest, DrawnEdgesSpanThePlacesTheDrawingsShow) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  struct Case {
    const char* drawing;
    const char* dxfName;
    double xMin, xMax, yMin, yMax;
  };
  const Case cases[] = {
      {"2000/Cone.dwg", "3DSOLID", 5.0, 15.0, 5.0, 15.0},
      {"2000/TS1.dwg", "3DSOLID", 26.81, 28.75, 25.59, 27.53},
      {"2000/TS1.dwg", "REGION", 28.49, 31.49, 7.84, 10.83},
      {"2000/TS1.dxf", "3DSOLID", 26.81, 28.75, 25.59, 27.53},
      {"2018/TS1.dxf", "REGION", 28.49, 31.49, 7.84, 10.83},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drawing) + " " + c.dxfName);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    bool seen = false;
    for (const ModelerEntityOf& e : modelerEntities(db.get())) {
      if (e.entity->isA()->dxfName() != OdString(c.dxfName)) continue;
      seen = true;
      OdGeExtents3d extents;
      ASSERT_EQ(eOk, e.entity->geometricExtents(extents));
      EXPECT_NEAR(c.xMin, extents.minPoint().x, 0.006);
      EXPECT_NEAR(c.xMax, extents.maxPoint().x, 0.006);
      EXPECT_NEAR(c.yMin, extents.minPoint().y, 0.006);
      EXPECT_NEAR(c.yMax, extents.maxPoint().y, 0.006);
    }
    EXPECT_TRUE(seen);
  }
}

// The DWG-only solids, read through the modeler entities: each vertex lies on every face that
// uses it and each edge's curve runs through its end vertices, within a millionth of the
// model's size. The faces are counted by surface kind.
TEST_F(ModelerCorpusTest, FacesOfTheDwgSolidsEvaluateAtTheirVertices) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  struct Case {
    const char* drawing;
    std::map<std::string, int> faces;
    // Edges on surface-surface intersection curves, whose own geometry is evaluated elsewhere.
    int intersectionCurves;
    int pointEdges;
  };
  const Case cases[] = {
      {"2007/ATMOS-DC22S.dwg", {{"plane", 234}, {"cone or cylinder", 144}, {"torus", 9}}, 2, 0},
      // A cone standing on its base: the apex is an edge without a curve.
      {"2000/Cone.dwg", {{"cone or cylinder", 1}, {"plane", 1}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    acistest::FaceTally tally;
    for (const ModelerEntityOf& e : modelerEntities(db.get())) {
      EXPECT_GT(e.impl->modeler()->classifyBody(), 0);
      auto* modeler = dynamic_cast<OdModelerGeometryNRImpl*>(e.impl->modeler().get());
      ASSERT_NE(nullptr, modeler);
      ASSERT_NE(nullptr, modeler->file());
      acistest::checkModelFaces(*modeler->file(), tally, {"int_int_cur"});
    }
    RecordProperty(std::string(c.drawing) + " faces", tally.facesText());
    EXPECT_EQ(c.faces, tally.faces) << tally.facesText();
    // Each such edge is met once from each of its two faces.
    int skipped = 0;
    for (const auto& [name, count] : tally.skippedCurves) skipped += count;
    EXPECT_EQ(2 * c.intersectionCurves, skipped);
    EXPECT_EQ(c.pointEdges, tally.pointEdges);
    EXPECT_EQ(0, tally.edgesWithoutCurve);
    EXPECT_GT(tally.edgeChecks, 0);
  }
}

}  // namespace
