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
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

class ModelerDxfVersionsTest : public ModelerTest {};

std::vector<OdUInt8> boxSat() {
  ACIS::File box;
  box.buildBox(2, 3, 4);
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  EXPECT_TRUE(box.writeStream(*out, ACIS::kTypeWordSat | 700, true));
  std::vector<OdUInt8> bytes(std::size_t(out->length()));
  out->rewind();
  out->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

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

TEST_F(ModelerDxfVersionsTest, EachKindsModelComesBackFromTheDxfFileOfEachVersion) {
  const Kind kinds[] = {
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
  const std::vector<OdUInt8> model = boxSat();
  for (const int version :
       {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC27, OdDb::vAC32}) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + " at version " + std::to_string(version));
      OdDbDatabasePtr db = m_host.newDatabase(true);
      OdDbEntityPtr entity = k.make();
      modelerImplOf(entity.get())->loadModelerBytes(model);
      OdGeExtents3d before;
      ASSERT_EQ(eOk, entity->geometricExtents(before));
      const OdUInt64 handle =
          OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
              ->appendOdDbEntity(entity.get())
              .handle();
      entity.release();

      const std::string dxf = kxdump::writeDxf(db.get(), version);
      auto stream = OdMemoryStream::createNew();
      stream->putBytes(dxf.data(), OdUInt32(dxf.size()));
      stream->rewind();
      OdDbDatabasePtr again = m_host.readDrawingStream(stream.get());
      ASSERT_FALSE(again.isNull());
      OdDbEntityPtr read = OdDbEntityPtr(again->getOdDbObjectId(handle).openObject());
      ASSERT_FALSE(read.isNull());
      EXPECT_EQ(OdString(k.name), read->isA()->name());
      OdDbModelerGeometryImpl* impl = modelerImplOf(read.get());
      if (!impl->hasModeler()) {
        ADD_FAILURE() << "the model was lost";
        continue;
      }
      EXPECT_GT(impl->modeler()->classifyBody(), 0);
      OdGeExtents3d after;
      ASSERT_EQ(eOk, read->geometricExtents(after));
      EXPECT_TRUE(before.minPoint().isEqualTo(after.minPoint()));
      EXPECT_TRUE(before.maxPoint().isEqualTo(after.maxPoint()));
    }
  }
}

}  // namespace
