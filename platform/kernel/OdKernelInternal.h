// Hooks between the kernel's own files; not for use outside platform/kernel.
#pragma once

class OdRxClass;

namespace OdRxKernelInternal {
// The holder of OdRxObject's descriptor (OdRxObject.cpp).
OdRxClass*& rxObjectDescHolder();
// Drops the class and service dictionaries (OdRxDictionary.cpp); the next access makes new,
// empty ones.
void resetDictionaries();
// Unloads every loaded module, newest first, and forgets the static module tables
// (OdRxModule.cpp).
void shutDownModules();
}  // namespace OdRxKernelInternal
