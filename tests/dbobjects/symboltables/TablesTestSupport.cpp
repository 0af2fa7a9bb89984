#include "TablesTestSupport.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"

namespace {
const OdStaticModuleEntry kTablesModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};
}  // namespace

void TablesDbTest::SetUp() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kTablesModules);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

void TablesDbTest::TearDown() {
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdResult TestBoxEntity::geometricExtents(OdGeExtents3d& extents) const {
  // Without an inserted block the entity answers its own box and counts the request; otherwise the
  // block measures its contents.
  if (insertedBlock.isNull()) {
    ++measures;
    extents = box;
    return eOk;
  }
  OdDbObjectPtr block = insertedBlock.openObject();
  return block.isNull() ? eInvalidExtents : block->geometricExtents(extents);
}

bool TestBoxEntity::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  // Noted before the throw, so a failed draw leaves its tag too. With throwsLeft at 2, two draws
  // throw and the third goes on.
  if (drawn) drawn->push_back(tag);
  if (throwsLeft > 0) {
    --throwsLeft;
    throw OdError(eInvalidInput);
  }
  if (!insertedBlock.isNull()) {
    OdDbObjectPtr block = insertedBlock.openObject();
    if (!block.isNull()) worldDraw->worldGeometry().drawNested(block.get());
  }
  return true;
}

OdDbObjectIdArray TestDrawOrder::entitiesInDrawOrder(const OdDbObjectIdArray& listOrder) {
  OdDbObjectIdArray result;
  // Ids missing from the list are skipped: order {c, x} over list {a, b, c} gives c, a, b.
  for (const OdDbObjectId& id : order)
    if (listOrder.contains(id)) result.append(id);
  for (const OdDbObjectId& id : listOrder)
    if (!result.contains(id)) result.append(id);
  return result;
}

OdDbObjectPtr newRecord(const OdChar* className, const OdString& name) {
  OdDbObjectPtr record = OdDbObject::cast(odrxCreateObject(OdString(className)).get());
  if (!name.isEmpty()) odDbNamedRecord(record.get())->setRecordName(name);
  return record;
}

OdDbSymbolTablePtr openTable(const OdDbObjectId& id, OdDb::OpenMode mode) {
  return OdDbSymbolTable::cast(id.openObject(mode).get());
}

OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name) {
  OdDbObjectPtr block = newRecord(u"AcDbBlockTableRecord", name);
  return openTable(db->idOfBlockTable())->addRecord(block.get());
}

std::string u8(const OdString& text) { return text.toUtf8(); }
