/*
 * Brings up a kernel and a default database around each test, fills blocks through the ordinary
 * append path, and notes in which form a filer receives its doubles. The fixture starts things in
 * dependency order and takes them down in reverse. The filer is a small state machine: the first
 * point written opens the trace, the next plain double closes it for good, and the overrides
 * append to it in between while the base class keeps recording the values.
 */
#include "BlockRefTestSupport.h"
#include <sstream>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"

namespace {
const OdStaticModuleEntry kBlockRefModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

std::string num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

OdDbObjectId appendToBlock(OdDbDatabase*, const OdDbObjectId& blockId, OdDbObject* entity) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
  return block->appendOdDbEntity(entity);
}
}  // namespace

void BlockRefTest::SetUp() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kBlockRefModules);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
  m_db = m_host.newDatabase(true, 0);
}

// The database goes first, while the module its objects come from is still loaded and the services
// are still up.
void BlockRefTest::TearDown() {
  m_db.release();
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbObjectId BlockRefTest::addBlock(const char* name, const OdGePoint3d& base) {
  OdDbObjectPtr table = m_db->idOfBlockTable().openObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(OdString::fromUtf8(name));
  record->setOrigin(base);
  return odDbRecordTable(table.get())->addRecord(record.get());
}

OdDbObjectId BlockRefTest::addLine(const OdDbObjectId& blockId, const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr line = OdDbLine::createObject();
  auto* impl = static_cast<OdDbLineImpl*>(OdDbObjectImpl::getImpl(line.get()));
  impl->m_start = a;
  impl->m_end = b;
  return appendToBlock(m_db.get(), blockId, line.get());
}

// The reference joins model space before it gets its block, so it registers with that block at
// once. In the opposite order registration waits until the reference is closed.
OdDbBlockReferencePtr BlockRefTest::addReference(const OdDbObjectId& blockId) {
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  appendToBlock(m_db.get(), m_db->idOfModelSpaceBlock(), ref.get());
  ref->setBlockTableRecord(blockId);
  return ref;
}

void BlkRefFormsFiler::wrPoint3d(const OdGePoint3d& v) {
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrPoint3d(v);
  if (!m_done) m_tracing = true;
}

void BlkRefFormsFiler::wrBool(bool value) {
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrBool(value);
  if (m_tracing) trace.push_back(value ? "B1" : "B0");
}

void BlkRefFormsFiler::wrDouble(double value) {
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrDouble(value);
  if (m_tracing) m_tracing = false, m_done = true;
}

void BlkRefFormsFiler::wrScale3d(const OdGeScale3d& v) {
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrScale3d(v);
  if (m_tracing) trace.push_back("S:" + num(v.sx) + "," + num(v.sy) + "," + num(v.sz));
}

void BlkRefFormsFiler::wrRawDouble(double value) {
  // The base wrDouble is named explicitly: a virtual call would reach the override above and end
  // the trace at the first raw double.
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrDouble(value);
  if (m_tracing) trace.push_back("RD:" + num(value));
}

void BlkRefFormsFiler::wrDoubleWithDefault(double value, double defaultValue) {
  // The stream keeps the full value, which rdDoubleWithDefault reads back as a plain double; the
  // default survives in the trace alone.
  OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrDouble(value);
  if (m_tracing) trace.push_back("DD:" + num(value) + "/" + num(defaultValue));
}

BlkRefFormsFilerPtr newFormsFiler(int version) {
  BlkRefFormsFilerPtr filer(new OdRxObjectImpl<BlkRefFormsFiler>(), kOdRxObjAttach);
  filer->setFilerType(OdDb::kFileFiler);
  filer->setDwgVersion(version);
  return filer;
}
