// Every kind of modeler entity written into a DXF file of each version from R2000 on and read
// back: its model comes back, inline as SAT text up to AC1024 and from the file's data storage
// (ACDSDATA, by the entity's handle) after that.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "DbDump.h"
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

class ModelerDxfVersionsTest : public ModelerTest {};

OdDbModelerGeometryImpl* modelerImplOf(OdDbEntity* entity) {
  return static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
}

struct Kind {
  const char* name;
  std::function<OdDbEntityPtr()> make;
};

template <class T>
Kind kind(const char* name) {
  return {name, [] { return OdDbEntityPtr(T::createObject().get()); }};
}

OdDbDatabasePtr readBack(OdDbHostAppServices& host, const std::string& dxf) {
  auto stream = OdMemoryStream::createNew();
  stream->putBytes(dxf.data(), OdUInt32(dxf.size()));
  stream->rewind();
  return host.readDrawingStream(stream.get());
}

// The entity of the handle has a model of the class and extents expected.
void expectModel(OdDbDatabase* db, OdUInt64 handle, const Kind& k, const OdGeExtents3d& extents) {
  ASSERT_NE(nullptr, db);
  OdDbEntityPtr read = OdDbEntityPtr(db->getOdDbObjectId(handle).openObject());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(OdString(k.name), read->isA()->name());
  OdDbModelerGeometryImpl* impl = modelerImplOf(read.get());
  ASSERT_TRUE(impl->hasModeler()) << "the model was lost";
  EXPECT_GT(impl->modeler()->classifyBody(), 0);
  OdGeExtents3d after;
  ASSERT_EQ(eOk, read->geometricExtents(after));
  EXPECT_TRUE(extents.minPoint().isEqualTo(after.minPoint()));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(after.maxPoint()));
}

const Kind kKinds[] = {
    kind<OdDb3dSolid>("AcDb3dSolid"),
    kind<OdDbRegion>("AcDbRegion"),
    kind<OdDbBody>("AcDbBody"),
    kind<OdDbPlaneSurface>("AcDbPlaneSurface"),
    kind<OdDbExtrudedSurface>("AcDbExtrudedSurface"),
    kind<OdDbLoftedSurface>("AcDbLoftedSurface"),
    kind<OdDbRevolvedSurface>("AcDbRevolvedSurface"),
    kind<OdDbSweptSurface>("AcDbSweptSurface"),
    kind<OdDbNurbSurface>("AcDbNurbSurface"),
};

// Each kind written from memory at each version; then the same entity read from a file of the
// current version, whose model waits in the data storage until asked for, written again at each
// version.
// A new database holding one entity of the kind with the box's model.
struct OneEntity {
  OdDbDatabasePtr db;
  OdUInt64 handle = 0;
  OdGeExtents3d extents;
};
OneEntity oneEntity(OdDbHostAppServices& host, const Kind& k) {
  OneEntity made;
  made.db = host.newDatabase(true);
  OdDbEntityPtr entity = k.make();
  modelerImplOf(entity.get())->loadModelerBytes(modelerTestBoxSat());
  EXPECT_EQ(eOk, entity->geometricExtents(made.extents));
  made.handle = OdDbBlockTableRecordPtr(made.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
                    ->appendOdDbEntity(entity.get())
                    .handle();
  return made;
}

// Each kind written from memory at each version; then the same entity read from a file of the
// current version, whose model waits in the data storage until asked for, written again at each
// version.
TEST_F(ModelerDxfVersionsTest, EachKindsModelComesBackFromTheDxfFileOfEachVersion) {
  for (const Kind& k : kKinds) {
    const std::string current = kxdump::writeDxf(oneEntity(m_host, k).db.get());
    for (const int version :
         {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC27, OdDb::vAC32}) {
      SCOPED_TRACE(std::string(k.name) + " at version " + std::to_string(version));
      const OneEntity fresh = oneEntity(m_host, k);
      expectModel(readBack(m_host, kxdump::writeDxf(fresh.db.get(), version)).get(), fresh.handle,
                  k, fresh.extents);
      OdDbDatabasePtr stored = readBack(m_host, current);
      expectModel(readBack(m_host, kxdump::writeDxf(stored.get(), version)).get(), fresh.handle, k,
                  fresh.extents);
    }
  }
}

// A copy (as a clone makes one) of an entity whose model still waits in the data storage carries
// the model.
TEST_F(ModelerDxfVersionsTest, ACopyTakesTheModelOutOfTheDataStorage) {
  const OneEntity made = oneEntity(m_host, kKinds[0]);
  const OdUInt64 handle = made.handle;
  OdDbDatabasePtr stored = readBack(m_host, kxdump::writeDxf(made.db.get()));
  ASSERT_FALSE(stored.isNull());
  OdDb3dSolidPtr read = OdDb3dSolid::cast(stored->getOdDbObjectId(handle).openObject().get());
  ASSERT_FALSE(read.isNull());
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, stored.get());
  read->writeDwgFields(filer.get());
  filer->rewind();
  OdDb3dSolidPtr copy = OdDb3dSolid::createObject();
  ASSERT_EQ(eOk, copy->readDwgFields(filer.get()));
  EXPECT_TRUE(modelerImplOf(copy.get())->hasModeler());
  EXPECT_TRUE(modelerImplOf(read.get())->hasModeler());
}

}  // namespace
