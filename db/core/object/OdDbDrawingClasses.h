// Registration of the drawing classes: the abstract bases ("AcDbObject" ... "AcDbIdBuffer") and
// the 76 classes with a fixed DWG object type, whose descriptors are the entries of the class
// map (indexed by that type). The C++ classes behind the names are bound through
// OdDbClassBinding.h by the libraries that hold them.
#pragma once

#include <functional>
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdRxModule;

// The fixed array of descriptors indexed by DWG object type (0..82). Its entries do not count
// references: they live as long as the process, and the DWG reader may hold them freely.
class OdDbDwgClassMap {
 public:
  static constexpr int kSize = 83;
  // The descriptor of a fixed object type while its class is registered; null for an empty
  // index, an unregistered class or a type outside 0..82.
  OdRxClass* registeredClass(int type) const;
  // The entry itself (registered or not); null outside 0..82.
  OdRxClass* entry(int type);
  // Whether the class is one of the entries (registered or not): asked once per object added.
  bool holds(const OdRxClass* cls) const {
    const std::less<const void*> before;
    return !before(cls, &m_entries[0]) && before(cls, &m_entries[0] + kSize);
  }

 private:
  OdStaticRxObject<OdRxClass> m_entries[kSize];
  bool m_registered[kSize] = {};
  friend void registerDrawingClasses(OdRxModule*);
  friend void unregisterDrawingClasses();
};

// The process-wide class map.
OdDbDwgClassMap& odDbDwgClassMap();

// Registers the 76 classes in table order (their parents must be registered). Running it again
// re-initialises the same entries and replaces the dictionary entries.
void registerDrawingClasses(OdRxModule* module = nullptr);
// Removes them again, in the same order; the descriptor holders become null.
void unregisterDrawingClasses();

// Registers the abstract bases after "AcDbObject" (which the object base registers itself), in
// order. A base that is registered already raises 313 ("Extended error") and the ones after it
// are not registered.
void odDbRegisterBaseClasses(OdRxModule* module = nullptr);
// Removes those bases in reverse order; missing ones are skipped.
void odDbUnregisterBaseClasses();
// Registers one base of the table by name: 313 when registered already, 5 for a name that is not
// a base of the table.
void odDbRegisterBaseClass(const OdString& name, OdRxModule* module = nullptr);
// Removes one base: 255 ("Not initialized yet") when it is not registered.
void odDbUnregisterBaseClass(const OdString& name);

// A class of the module outside the class map (dictionaries with default, scales, styles, ...):
// registered under its name with a fresh descriptor; its C++ class is bound as for the others.
// The texts last as long as the process (literals of a table): the class's names stand on them.
// The name and the parent's carry their caseless hash, made as the program is compiled for a
// constant table: the class is entered and its parent found without hashing either again.
struct OdDbExtraClassRow {
  OdLiteralKey name;
  OdLiteralKey parent;
  const OdChar* dxfName;
  const OdChar* appName;
  int dwgVersion;
  int maintVersion;
  OdUInt32 proxyFlags;
  OdUInt32 classFlags;
};
// 313 when the name is registered already; 255 when the parent is not registered.
void odDbRegisterExtraClass(const OdDbExtraClassRow& row, OdRxModule* module = nullptr);
// Removes it (nothing when absent) and clears its descriptor holder.
void odDbUnregisterExtraClass(const OdString& name);
inline void odDbUnregisterExtraClass(const OdChar* name) {
  odDbUnregisterExtraClass(OdString(name));
}
// A row's name.
inline void odDbUnregisterExtraClass(const OdLiteralKey& name) {
  odDbUnregisterExtraClass(OdString::fromLiteral(name.text, name.length));
}
