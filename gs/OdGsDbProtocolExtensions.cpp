/*
 * Keeps one process-wide table of protocol extension classes, found by name and guarded by a
 * mutex. fill must run before extensionFor can answer anything but null, and release empties the
 * table again. The database entry doubles as the filled mark: while it is empty, lookups give null
 * even if other classes were found.
 */
#include "gs/OdGsDbProtocolExtensions.h"
#include <mutex>
#include "platform/kernel/OdError.h"

namespace {

// The order must match the Entry enum, because an entry's value is its index here and in the class
// table.
const OdChar* const kNames[OdGsDbProtocolExtensions::kEntryCount] = {
    u"OdDbBaseDatabasePE",        u"OdDbBaseHostAppServices", u"OdDbBaseLayerPE",
    u"OdDbBaseVisualStylePE",     u"OdDbBaseLayoutPE",        u"OdAbstractViewPE",
    u"OdDbBaseBlockPE",           u"OdDbBaseBlockRefPE",      u"OdDbBaseSortEntsPE",
    u"OdDbBaseLongTransactionPE", u"OdDbBaseHatchPE",         u"OdDbBaseMaterialPE",
    u"OdDbBaseAnnotationScalePE",
};

struct Table {
  std::mutex mutex;
  OdRxClassPtr classes[OdGsDbProtocolExtensions::kEntryCount];
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

void OdGsDbProtocolExtensions::fill() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // Filled against the classes registered now: a table kept from an earlier run of the kernel
  // holds classes that are no longer in its dictionary, and is filled afresh.
  if (!t.classes[kDatabase].isNull() &&
      odrxFindClass(kNames[kDatabase]).get() == t.classes[kDatabase].get())
    return;
  for (int i = 0; i < kEntryCount; ++i) t.classes[i] = odrxFindClass(kNames[i]);
}

void OdGsDbProtocolExtensions::release() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  for (auto& cls : t.classes) cls.release();
}

bool OdGsDbProtocolExtensions::isFilled() { return isFound(kDatabase); }

bool OdGsDbProtocolExtensions::isFound(Entry entry) {
  if (entry < 0 || entry >= kEntryCount) throw OdError_InvalidIndex();
  Table& t = table();
  // The mutex is not recursive, so neither this nor isFilled may be called with it held.
  std::lock_guard lock(t.mutex);
  return !t.classes[entry].isNull();
}

const OdChar* OdGsDbProtocolExtensions::name(Entry entry) {
  if (entry < 0 || entry >= kEntryCount) throw OdError_InvalidIndex();
  return kNames[entry];
}

OdRxObjectPtr OdGsDbProtocolExtensions::extensionFor(Entry entry, const OdRxObject* object) {
  if (entry < 0 || entry >= kEntryCount) throw OdError_InvalidIndex();
  if (!object) return OdRxObjectPtr();
  OdRxClassPtr protocol;
  {
    // The class pointer is copied under the lock, and the lookup on the object's class then runs
    // without it.
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (t.classes[kDatabase].isNull()) return OdRxObjectPtr();
    protocol = t.classes[entry];
  }
  if (protocol.isNull() || !object->isA()) return OdRxObjectPtr();
  return object->isA()->getX(protocol.get());
}
