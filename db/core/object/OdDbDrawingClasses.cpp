#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdDbDrawingClassTable.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"

using namespace OdDbDrawingClassTable;

OdDbDwgClassMap& odDbDwgClassMap() {
  static OdDbDwgClassMap map;
  return map;
}

OdRxClass* OdDbDwgClassMap::registeredClass(int type) const {
  if (type < 0 || type >= kSize || !m_registered[type]) return nullptr;
  return const_cast<OdStaticRxObject<OdRxClass>*>(&m_entries[type]);
}

OdRxClass* OdDbDwgClassMap::entry(int type) {
  if (type < 0 || type >= kSize) return nullptr;
  return &m_entries[type];
}

void registerDrawingClasses(OdRxModule* module) {
  OdDbDwgClassMap& map = odDbDwgClassMap();
  // Every drawing class carries the same application name: one text for all of them.
  const OdString appName = OdString::fromLiteral(kAppName);
  for (const OdDbDrawingClassRow& row : kClasses) {
    OdRxClass* entry = &map.m_entries[row.type];
    const OdDbClassBinding binding = odDbClassBinding(row.name);
    // The holder is set before the entry is filled, as class tests may run during the fill.
    if (binding.setDesc) binding.setDesc(entry);
    OdRxClass* parent = odDbFindRegisteredClass(row.parent);
    entry->init(module, parent, binding.ctor,
                OdString::fromLiteral(row.name.c_str(), row.name.view().size()),
                OdString::fromLiteral(row.dxfName.c_str(), row.dxfName.length), appName, 0,
                row.dwgVersion, row.maintVersion, row.proxyFlags, row.classFlags);
    const OdUInt64 lossGeneration = odrxClassLossGeneration();
    odrxPutClassHashed(entry->name(), row.name.hash, entry);
    odDbNoteRegisteredClass(row.name, entry, lossGeneration);
    map.m_registered[row.type] = true;
  }
}

void unregisterDrawingClasses() {
  OdDbDwgClassMap& map = odDbDwgClassMap();
  OdRxDictionaryPtr dict = odrxClassDictionary();
  for (const OdDbDrawingClassRow& row : kClasses) {
    OdRxClass* entry = &map.m_entries[row.type];
    // Only the entry itself goes; a class that replaced it under the same name stays.
    const OdString name(row.name.c_str());
    if (dict->getAt(name).get() == entry) dict->remove(name);
    odDbNoteRegisteredClass(row.name, nullptr, 0);
    const OdDbClassBinding binding = odDbClassBinding(row.name);
    if (binding.setDesc) binding.setDesc(nullptr);
    map.m_registered[row.type] = false;
  }
}

namespace {
// A name held already refuses a class before a missing parent does: 313, else 255. (A free name
// and a parent found are checked with the entry itself, in one search.)
[[noreturn]] void throwTakenOrNoParent(const OdString& name) {
  if (!odrxFindClass(name).isNull()) throw OdError(eExtendedError);
  throw OdError(eNotInitializedYet);
}

const OdDbBaseClassRow* findBase(const OdString& name) {
  for (const OdDbBaseClassRow& row : kBases)
    if (name == row.name.c_str()) return &row;
  return nullptr;
}

void registerBase(const OdDbBaseClassRow& row, OdRxModule* module) {
  // The root hangs from the drawable class when the graphics layer has registered it.
  OdRxClass* parent = odDbFindRegisteredClass(
      row.parent.present() ? row.parent.key() : OD_LITERAL_KEY(u"OdGiDrawable"));
  if (row.parent.present() && !parent) throwTakenOrNoParent(OdString(row.name.c_str()));
  const OdUInt64 lossGeneration = odrxClassLossGeneration();
  OdRxClass* cls = odrxNewClassUnderFreeName(row.name, parent, nullptr, row.dwgVersion,
                                             row.maintVersion, row.proxyFlags, row.dxfName,
                                             row.appName, 0, row.classFlags, module);
  odDbNoteRegisteredClass(row.name, cls, lossGeneration);
  const OdDbClassBinding binding = odDbClassBinding(row.name);
  if (binding.setDesc) binding.setDesc(cls);
  if (binding.ctor) cls->setConstructor(binding.ctor);
}

void unregisterBase(const OdDbBaseClassRow& row) {
  const OdString name(row.name.c_str());
  OdRxClassPtr cls = odrxFindClass(name);
  if (cls.isNull()) throw OdError(eNotInitializedYet);
  odDbNoteRegisteredClass(row.name, nullptr, 0);
  const OdDbClassBinding binding = odDbClassBinding(row.name);
  if (binding.setDesc) binding.setDesc(nullptr);
  deleteOdRxClass(cls.get());
}
}  // namespace

// "AcDbObject" (the first row) is registered by the object base itself (OdDbObject::rxInitClass).
void odDbRegisterBaseClasses(OdRxModule* module) {
  for (int i = 1; i < kBaseCount; ++i) registerBase(kBases[i], module);
}

void odDbUnregisterBaseClasses() {
  for (int i = kBaseCount - 1; i >= 1; --i)
    if (!odrxFindClass(kBases[i].name.c_str()).isNull()) unregisterBase(kBases[i]);
}

void odDbRegisterBaseClass(const OdString& name, OdRxModule* module) {
  const OdDbBaseClassRow* row = findBase(name);
  if (!row) throw OdError(eInvalidInput);
  registerBase(*row, module);
}

void odDbUnregisterBaseClass(const OdString& name) {
  const OdDbBaseClassRow* row = findBase(name);
  if (!row) throw OdError(eInvalidInput);
  unregisterBase(*row);
}

void odDbRegisterExtraClass(const OdDbExtraClassRow& row, OdRxModule* module) {
  OdRxClass* parent = odDbFindRegisteredClass(row.parent);
  if (!parent) throwTakenOrNoParent(OdString(row.name.text));
  const OdUInt64 lossGeneration = odrxClassLossGeneration();
  OdRxClass* cls = odrxNewClassUnderFreeName(row.name, parent, nullptr, row.dwgVersion,
                                             row.maintVersion, row.proxyFlags, row.dxfName,
                                             row.appName, 0, row.classFlags, module);
  odDbNoteRegisteredClass(row.name, cls, lossGeneration);
  const OdDbClassBinding binding = odDbClassBinding(row.name);
  if (binding.setDesc) binding.setDesc(cls);
  if (binding.ctor) cls->setConstructor(binding.ctor);
}

void odDbUnregisterExtraClass(const OdString& name) {
  OdRxClassPtr cls = odrxFindClass(name);
  odDbNoteRegisteredClass(name.view(), nullptr, 0);
  const OdDbClassBinding binding = odDbClassBinding(name.view());
  if (binding.setDesc) binding.setDesc(nullptr);
  if (!cls.isNull()) deleteOdRxClass(cls.get());
}
