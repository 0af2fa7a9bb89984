// The surfaces of the corpus drawing "Surface": each kind reads out of the DWG and the DXF file
// with the same construction, and its fields come back unchanged through the DWG field writer
// and the DXF copy filer; a record cut short or with a byte changed fails cleanly.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

OdDbSurfacePtr surfaceNamed(OdDbDatabase* db, const char* dxfName) {
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
    if (object.isNull() || object->isA()->dxfName() != OdString(dxfName)) continue;
    return OdDbSurfacePtr(dynamic_cast<OdDbSurface*>(object.get()));
  }
  return OdDbSurfacePtr();
}

// The entity's DWG fields as the file writer gives them at the drawing's version.
std::vector<OdUInt8> dwgFields(OdDbEntity* entity, OdDbDatabase* db) {
  OdStaticRxObject<OdDwgFileStreamWriter> writer(db->fileVersion());
  writer.setDatabase(db);
  writer.setInline(true, true);
  entity->writeDwgFields(&writer);
  return writer.main().bytes();
}

// Reads DWG field bytes into a new entity of the class (errors as the reader raises them).
OdDbEntityPtr readDwgFields(OdRxClass* cls, const std::vector<OdUInt8>& data, OdDbDatabase* db) {
  OdDbEntityPtr entity = OdDbEntityPtr(cls->create());
  OdStaticRxObject<OdDwgFileStream> reader;
  reader.setVersion(db->fileVersion());
  reader.setDatabase(db);
  reader.setIdsInline(true);
  reader.setStreams(DwgBitReader(data.data(), data.size(), db->fileVersion()), std::nullopt,
                    std::nullopt);
  const OdResult result = entity->readDwgFields(&reader);
  if (result != eOk) throw OdError(result);
  return entity;
}

// The construction a kind keeps, as text: equal texts mean equal fields and embedded records.
std::string embeddedText(const OdDbEmbeddedEntity& e) {
  std::string text = std::to_string(e.typeCode) + ":" + std::to_string(e.fieldBits) + ":";
  // DXF blocks are rounded up to whole 16-bit words, DWG blocks to whole bytes.
  const std::size_t used = std::min<std::size_t>(e.fieldBytes.size(), (e.fieldBits + 7) / 8);
  for (std::size_t i = 0; i < used; ++i) text += std::to_string(e.fieldBytes[i]) + ",";
  return text + (e.modeler.isNull() ? "" : "model") + ";";
}

std::string matrixText(const OdGeMatrix3d& m) {
  std::string text;
  // DXF text keeps 16 digits: values are compared to 6 places, those below as 0.
  for (int i = 0; i < 16; ++i) {
    const double value = m[i / 4][i % 4];
    text += std::to_string(std::abs(value) < 5e-7 ? 0.0 : value) + ",";
  }
  return text;
}

std::string constructionOf(OdDbSurface* surface) {
  std::string text = std::to_string(surface->uIsolineCount()) + "/" +
                     std::to_string(surface->vIsolineCount()) + " ";
  if (auto* s = dynamic_cast<OdDbExtrudedSurface*>(surface)) {
    const auto& c = s->construction();
    text += embeddedText(c.m_sweepEntity) + std::to_string(c.m_sweepVector.z) +
            matrixText(c.m_sweepEntityTransform) +
            matrixText(c.m_sweepOptions.sweepEntityOptionTransform) +
            std::to_string(c.m_sweepOptions.alignment) + std::to_string(c.m_sweepOptions.bank);
  } else if (auto* l = dynamic_cast<OdDbLoftedSurface*>(surface)) {
    const auto& c = l->construction();
    for (const auto& e : c.m_crossSections) text += embeddedText(e);
    text += std::to_string(c.m_guides.size()) + embeddedText(c.m_pathEntity) +
            std::to_string(c.m_loftOptions.simpleSurfaces) + std::to_string(c.m_solid) +
            std::to_string(c.m_loftOptions.virtualGuide) + matrixText(c.m_loftTransform);
  } else if (auto* r = dynamic_cast<OdDbRevolvedSurface*>(surface)) {
    const auto& c = r->construction();
    text += embeddedText(c.m_revolveEntity) + std::to_string(c.m_axisPoint.x) +
            std::to_string(c.m_axisVector.z) + std::to_string(c.m_revolveAngle) +
            matrixText(c.m_revolvedEntityTransform);
  } else if (auto* w = dynamic_cast<OdDbSweptSurface*>(surface)) {
    const auto& c = w->construction();
    text += embeddedText(c.m_sweepEntity) + embeddedText(c.m_pathEntity) +
            matrixText(c.m_pathEntityTransform) +
            matrixText(c.m_sweepOptions.sweepEntityOptionTransform);
  }
  return text;
}

class SurfaceCorpusTest : public ModelerTest {};

struct Kind {
  const char* dxfName;
  OdRxClass* (*cls)();
  const char* embedded;  // what the construction must hold
};

const Kind kKinds[] = {
    {"PLANESURFACE", &OdDbPlaneSurface::desc, "6/6 "},
    {"EXTRUDEDSURFACE", &OdDbExtrudedSurface::desc, "35:472:"},
    {"LOFTEDSURFACE", &OdDbLoftedSurface::desc, "77:544:"},
    {"REVOLVEDSURFACE", &OdDbRevolvedSurface::desc, "77:1000:"},
    {"SWEPTSURFACE", &OdDbSweptSurface::desc, "19:344:"},
};

TEST_F(SurfaceCorpusTest, EveryKindReadsTheSameFromDwgAndDxfAndWritesItsFieldsBack) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr dwg = readCorpus("2004/Surface.dwg");
  OdDbDatabasePtr dxf = readCorpus("2004/Surface.dxf");
  ASSERT_FALSE(dwg.isNull());
  ASSERT_FALSE(dxf.isNull());
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.dxfName);
    OdDbSurfacePtr fromDwg = surfaceNamed(dwg.get(), kind.dxfName);
    OdDbSurfacePtr fromDxf = surfaceNamed(dxf.get(), kind.dxfName);
    ASSERT_FALSE(fromDwg.isNull());
    ASSERT_FALSE(fromDxf.isNull());
    EXPECT_EQ(kind.cls(), fromDwg->isA());
    const std::string construction = constructionOf(fromDwg.get());
    EXPECT_NE(std::string::npos, construction.find(kind.embedded)) << construction;
    EXPECT_EQ(construction, constructionOf(fromDxf.get()));

    // DWG: the fields written and read into a new entity give the same construction (the
    // embedded records compared byte for byte).
    const std::vector<OdUInt8> written = dwgFields(fromDwg.get(), dwg.get());
    OdDbEntityPtr copy = readDwgFields(kind.cls(), written, dwg.get());
    EXPECT_EQ(construction, constructionOf(dynamic_cast<OdDbSurface*>(copy.get())));

    // DXF: the groups of a copy filer read back into the same construction and groups.
    auto out = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler, dxf->fileVersion(), dxf.get());
    fromDxf->writeDxfFields(out.get());
    out->rewind();
    const OdDbObjectId id = fromDxf->selfId();
    fromDxf.release();
    OdDbSurfacePtr back = OdDbSurfacePtr(id.openObject(OdDb::kForWrite).get());
    ASSERT_FALSE(back.isNull());
    ASSERT_EQ(eOk, back->readDxfFields(out.get()));
    EXPECT_EQ(construction, constructionOf(back.get()));

    // The model draws: its edges span a box.
    OdGeExtents3d extents;
    EXPECT_EQ(eOk, fromDwg->geometricExtents(extents));
  }
}

TEST_F(SurfaceCorpusTest, ARecordCutShortOrChangedFailsCleanly) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr dwg = readCorpus("2004/Surface.dwg");
  ASSERT_FALSE(dwg.isNull());
  for (const char* name : {"LOFTEDSURFACE", "SWEPTSURFACE"}) {
    SCOPED_TRACE(name);
    OdDbSurfacePtr surface = surfaceNamed(dwg.get(), name);
    ASSERT_FALSE(surface.isNull());
    const std::vector<OdUInt8> bytes = dwgFields(surface.get(), dwg.get());
    // The tail holds the surface's own fields: cut and flip there, byte by byte.
    const std::size_t from = bytes.size() > 400 ? bytes.size() - 400 : 0;
    for (std::size_t at = from; at < bytes.size(); ++at) {
      std::vector<OdUInt8> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(at));
      std::vector<OdUInt8> flipped = bytes;
      flipped[at] ^= 0xFF;
      for (const auto* data : {&cut, &flipped}) {
        try {
          readDwgFields(surface->isA(), *data, dwg.get());
        } catch (const OdError&) {
        }
      }
    }
  }
}

}  // namespace

namespace {

// The source entities the procedural surfaces keep, made back into entities: the same from the
// DWG and the DXF file, of the kind the type code says, and lying where the surface is (the
// extruded surface's ellipse, the lofted surface's two sections at its bottom and top, the
// revolved profile, the swept profile and its straight path).
std::vector<OdDbEmbeddedEntity> sourcesOf(OdDbSurface* surface) {
  if (auto* s = dynamic_cast<OdDbExtrudedSurface*>(surface))
    return {s->construction().m_sweepEntity};
  if (auto* l = dynamic_cast<OdDbLoftedSurface*>(surface)) {
    std::vector<OdDbEmbeddedEntity> sources = l->construction().m_crossSections;
    sources.insert(sources.end(), l->construction().m_guides.begin(),
                   l->construction().m_guides.end());
    if (!l->construction().m_pathEntity.isEmpty())
      sources.push_back(l->construction().m_pathEntity);
    return sources;
  }
  if (auto* r = dynamic_cast<OdDbRevolvedSurface*>(surface))
    return {r->construction().m_revolveEntity};
  if (auto* w = dynamic_cast<OdDbSweptSurface*>(surface))
    return {w->construction().m_sweepEntity, w->construction().m_pathEntity};
  return {};
}

OdRxClass* classOfCode(OdInt32 code) {
  switch (code) {
    case 19:
      return OdDbLine::desc();
    case 35:
      return OdDbEllipse::desc();
    case 77:
      return OdDbPolyline::desc();
    default:
      return nullptr;
  }
}

TEST_F(SurfaceCorpusTest, SourceEntitiesBecomeEntities) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr dwg = readCorpus("2004/Surface.dwg");
  OdDbDatabasePtr dxf = readCorpus("2004/Surface.dxf");
  ASSERT_FALSE(dwg.isNull());
  ASSERT_FALSE(dxf.isNull());
  for (const char* name : {"EXTRUDEDSURFACE", "LOFTEDSURFACE", "REVOLVEDSURFACE", "SWEPTSURFACE"}) {
    SCOPED_TRACE(name);
    OdDbSurfacePtr fromDwg = surfaceNamed(dwg.get(), name);
    OdDbSurfacePtr fromDxf = surfaceNamed(dxf.get(), name);
    const std::vector<OdDbEmbeddedEntity> dwgSources = sourcesOf(fromDwg.get());
    const std::vector<OdDbEmbeddedEntity> dxfSources = sourcesOf(fromDxf.get());
    ASSERT_EQ(dwgSources.size(), dxfSources.size());
    OdGeExtents3d surfaceBox;
    fromDwg->geometricExtents(surfaceBox);
    for (std::size_t i = 0; i < dwgSources.size(); ++i) {
      SCOPED_TRACE(i);
      OdDbEntityPtr a = odEmbeddedEntityObject(dwgSources[i], dwg->fileVersion());
      OdDbEntityPtr b = odEmbeddedEntityObject(dxfSources[i], dxf->fileVersion());
      ASSERT_FALSE(a.isNull());
      ASSERT_FALSE(b.isNull());
      ASSERT_NE(nullptr, classOfCode(dwgSources[i].typeCode));
      EXPECT_EQ(classOfCode(dwgSources[i].typeCode), a->isA());
      EXPECT_EQ(a->isA(), b->isA());
      OdGeExtents3d boxA, boxB;
      ASSERT_EQ(eOk, a->geometricExtents(boxA));
      ASSERT_EQ(eOk, b->geometricExtents(boxB));
      EXPECT_TRUE(boxA.minPoint().isEqualTo(boxB.minPoint(), 1e-9));
      EXPECT_TRUE(boxA.maxPoint().isEqualTo(boxB.maxPoint(), 1e-9));
      // Profiles, paths and sections lie in the surface's box, and span some of it.
      OdGeExtents3d grown = surfaceBox;
      grown.expandBy(OdGeVector3d(1e-6, 1e-6, 1e-6));
      grown.expandBy(OdGeVector3d(-1e-6, -1e-6, -1e-6));
      EXPECT_TRUE(grown.contains(boxA));
      EXPECT_GT(boxA.minPoint().distanceTo(boxA.maxPoint()), 100.0);

      // A block cut short or with a byte changed makes an entity or none, and nothing breaks.
      for (std::size_t at = 0; at < dwgSources[i].fieldBytes.size(); ++at) {
        OdDbEmbeddedEntity cut = dwgSources[i], flipped = dwgSources[i];
        cut.fieldBytes.resize(at);
        flipped.fieldBytes[at] ^= 0xFF;
        odEmbeddedEntityObject(cut, dwg->fileVersion());
        odEmbeddedEntityObject(flipped, dwg->fileVersion());
      }
    }
  }
}

}  // namespace

namespace {

// Each surface's impl, reached as the save conversions reach it.
void convertForSave(OdDbObject* object, int version) {
  OdDbEntityImpl* impl = static_cast<OdDbEntityImpl*>(OdDbObjectImpl::getImpl(object));
  impl->convertForSaveVersion(object, 0, version);
}

int modelSpaceCount(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  int count = 0;
  for (OdDbBlockEntityIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++count;
  return count;
}

// R12 files know no surfaces: a surface gives its place to the edges it draws; later versions
// keep it.
TEST_F(SurfaceCorpusTest, ASurfaceSavedForR12BecomesItsGraphics) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr dwg = readCorpus("2004/Surface.dwg");
  ASSERT_FALSE(dwg.isNull());
  OdDbSurfacePtr surface = surfaceNamed(dwg.get(), "PLANESURFACE");
  ASSERT_FALSE(surface.isNull());
  const OdDbObjectId id = surface->selfId();
  const int before = modelSpaceCount(dwg.get());
  surface->upgradeToWrite();
  convertForSave(surface.get(), OdDb::vAC10);
  EXPECT_FALSE(surface->isMarkedErased());
  EXPECT_EQ(before, modelSpaceCount(dwg.get()));

  convertForSave(surface.get(), OdDb::vAC09);
  surface.release();
  EXPECT_TRUE(id.isErased());
  // Its edges, in a block whose reference stands where the surface stood.
  EXPECT_EQ(before, modelSpaceCount(dwg.get()));
}

}  // namespace
