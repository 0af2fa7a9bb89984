// Fuzzes the readers of the legacy render objects: three holders (a light, a scene, a material)
// whose extended data are made from the input, item by item (a byte picks the group code, the
// next bytes give the value), read as the model-space views and the module read them. A reader
// may stop at a bad item; it must never crash, hang or take unbounded memory. The materials read
// are saved again, as the conversion saves them.
#include <cstddef>
#include <cstdint>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/objects/OdAveModule.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "fuzz/FuzzReader.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "platform/kernel/OdEdCommandStack.h"
#include "platform/kernel/OdError.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

constexpr int kCodes[] = {1000, 1002, 1004, 1005, 1010, 1011, 1040, 1041, 1070, 1071};

OdResBufPtr chainOf(fuzzing::Reader& in, const OdChar* app) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(app));
  OdResBuf* last = head.get();
  for (int items = 0; items < 400 && !in.empty(); ++items) {
    const std::uint8_t pick = in.take<std::uint8_t>();
    if (pick == 0xFF) break;  // the next holder's items
    const int code = kCodes[pick % 10];
    OdResBufPtr item;
    switch (code) {
      case 1000:
      case 1002: item = OdResBuf::newRb(code, OdString((pick & 0x10) ? u"{" : u"}")); break;
      case 1004: {
        item = OdResBuf::newRb(code);
        item->setBinaryChunk(std::vector<OdUInt8>(in.take<std::uint8_t>() % 128, 7));
        break;
      }
      case 1005: item = OdResBuf::newRb(code, OdDbHandle(in.take<std::uint8_t>())); break;
      case 1010:
      case 1011: item = OdResBuf::newRb(code, OdGePoint3d(in.take<double>(), 0, 0)); break;
      case 1040:
      case 1041: item = OdResBuf::newRb(code, in.take<double>()); break;
      default: item = OdResBuf::newRb(code, OdInt64(in.take<std::int16_t>())); break;
    }
    last = last->setNext(item.get());
  }
  return head;
}

OdDbObjectId holder(OdDbDatabase* db, const OdChar* blockName, const OdResBuf* chain) {
  auto table = OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  OdDbObjectId block = table->getAt(blockName);
  if (block.isNull()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(blockName);
    block = table->add(record.get());
  }
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block);
  auto modelSpace =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  const OdDbObjectId id = modelSpace->appendOdDbEntity(reference.get());
  reference->setXData(chain);
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The module's commands leave the command stack when the kernel stops at exit: the stack
  // made first is destroyed after that.
  (void)odedRegCmds();
  (void)kxsupport::host();
  static const OdStaticModuleEntry kModules[] = {ODRX_STATIC_MODULE_ENTRY("TD_Ave", OdAveModuleImpl),
                                                 ODRX_END_STATIC_MODULE_MAP()};
  odrxInitStaticModuleMap(kModules);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Reader in{data, size};
  OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
  for (const OdChar* app : {u"AVE_RENDER", u"AVE_MATERIAL"}) db->addRegisteredApplication(app);
  holder(db.get(), u"overhead", chainOf(in, u"AVE_RENDER").get());
  holder(db.get(), u"AVE_RENDER", chainOf(in, u"AVE_RENDER").get());
  holder(db.get(), u"RM_SDB", chainOf(in, u"AVE_MATERIAL").get());
  try {
    (void)odLoadLegacyLights(db.get());
    auto* module = dynamic_cast<OdAveModule*>(odrxLoadModule(kOdAveModuleName).get());
    fuzzing::require(module != nullptr);
    OdAveModule::Objects objects;
    module->collectScenes(db.get(), objects);
    module->collectMaterials(db.get(), objects);
    // Each material saved back into its holder and into a drawing of its own (where the block
    // and a holder are made) must read back under its name.
    OdDbDatabasePtr other = kxsupport::host().newDatabase(true);
    for (const OdRxObjectPtr& object : objects) {
      auto* material = dynamic_cast<OdAveMaterial*>(object.get());
      if (!material) continue;
      for (OdDbDatabase* target : {static_cast<OdDbDatabase*>(nullptr), other.get()}) {
        if (material->saveToDrawing(target) != eOk) continue;
        fuzzing::require(odAveReadMaterialHolderName(material->holderId()) == material->name());
      }
    }
  } catch (const OdError&) {
    // Errors other than a bad item (a handle naming nothing the reader can open) stop the read.
  }
  return 0;
}
