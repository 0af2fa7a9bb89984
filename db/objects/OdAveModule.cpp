/*
 * Fetches a drawing's legacy lights through a module loaded by name and hands them back as an
 * iterator over the collected array.
 */
#include "db/objects/OdAveModule.h"
#include <memory>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdAveModule, OdRxModule)

OdRxArrayIteratorPtr odLoadLegacyLights(OdDbDatabase* database) {
  const OdRxModulePtr loaded = odrxLoadModule(kOdAveModuleName, true);
  if (loaded.isNull()) return OdRxArrayIteratorPtr();
  auto* module = dynamic_cast<OdAveModule*>(loaded.get());
  if (!module) throw OdError(eNotThatKindOfClass);
  // A shared pointer holds the array because the iterator needs it after this function returns.
  auto lights = std::make_shared<OdAveModule::Objects>();
  module->collectLights(database, *lights);
  if (lights->empty()) return OdRxArrayIteratorPtr();
  return OdRxArrayIterator::create(std::move(lights));
}
