#include "platform/kernel/OdRxObject.h"

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
// OdRxObject's own descriptor; the kernel registers it first (odInitialize) and removes it
// last, so it is kept here rather than through the generic member macros.
OdRxClass* g_rxObjectDesc = nullptr;
}  // namespace

namespace OdRxKernelInternal {
OdRxClass*& rxObjectDescHolder() { return g_rxObjectDesc; }
}  // namespace OdRxKernelInternal

void odThrowNotThatKindOfClass(const OdRxClass* from, const OdRxClass* to) {
  throw OdError_NotThatKindOfClass(from ? from->name() : OdString(), to ? to->name() : OdString());
}

OdRxObject::~OdRxObject() = default;

OdRxClass* OdRxObject::desc() { return g_rxObjectDesc; }

OdRxClass* OdRxObject::isA() const { return g_rxObjectDesc; }

OdRxObject* OdRxObject::queryX(const OdRxClass* cls) const {
  bool answered = false;
  OdRxObject* found = OdRxMembers::queryOwnOrExtension(this, g_rxObjectDesc, cls, answered);
  return answered ? found : nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* cls) const {
  OdRxObject* found = queryX(cls);
  if (!found) odThrowNotThatKindOfClass(isA(), cls);
  return found;
}

bool OdRxObject::isKindOf(const OdRxClass* cls) const {
  const OdRxClass* own = isA();
  return own && cls && own->isDerivedFrom(cls);
}

OdRxObjectPtr OdRxObject::cast(const OdRxObject* obj) { return OdRxObjectPtr(obj); }

long OdRxObject::numRefs() const { return 1; }

OdRxObjectPtr OdRxObject::clone() const {
  const OdRxClass* cls = isA();
  if (!cls) return OdRxObjectPtr();
  OdRxObjectPtr copy = cls->create();
  if (copy) copy->copyFrom(this);
  return copy;
}

void OdRxObject::copyFrom(const OdRxObject*) { throw OdError(eNotApplicable); }

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject*) const { return OdRx::kNotOrderable; }

bool OdRxObject::isEqualTo(const OdRxObject* other) const { return other == this; }
