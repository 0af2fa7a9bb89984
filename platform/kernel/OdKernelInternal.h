// Hooks between the kernel's own files; not for use outside platform/kernel.
#pragma once

#include <cstddef>

class OdRxClass;
class OdString;

namespace OdRxKernelInternal {
// The holder of OdRxObject's descriptor (OdRxObject.cpp).
OdRxClass*& rxObjectDescHolder();
// Drops the class and service dictionaries (OdRxDictionary.cpp); the next access makes new,
// empty ones.
void resetDictionaries();
// Notes a change to a registered class that the class dictionary does not see (a constructor
// set): odrxClassRegistrationGeneration moves on (OdRxDictionary.cpp).
void noteClassChanged();
// Notes that a name of the class dictionary may have lost the class it gave (an entry replaced,
// renamed or removed, the dictionary dropped): a change too, and classLossGeneration moves on.
void noteClassLost();
// Moves on at each class loss only: a class found by its name stays the one that name gives
// while this stays the same, whatever classes are added meanwhile.
unsigned long long classLossGeneration();
// Enters `cls` in the class dictionary under `name`, unless a class other than a proxy holds
// the name (or, when `proxyStays`, anything holds it): then false, and nothing changes
// (OdRxDictionary.cpp).
// `hash` is the name's caseless key hash (OdKeyHash.h).
bool enterClass(const OdString& name, std::size_t hash, OdRxClass* cls, bool proxyStays = false);
// Unloads every loaded module, newest first, and forgets the static module tables
// (OdRxModule.cpp).
void shutDownModules();
}  // namespace OdRxKernelInternal
