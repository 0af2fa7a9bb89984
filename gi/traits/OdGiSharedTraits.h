// A traits record that the recordings drawn with equal traits share, counted by the kernel so
// that a holder costs one pointer.
#pragma once

#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiSharedTraits : public OdRxObject {
 public:
  explicit OdGiSharedTraits(const OdGiSubEntityTraitsData& traits) : data(traits) {}
  const OdGiSubEntityTraitsData data;
};
using OdGiSharedTraitsPtr = OdSmartPtr<OdGiSharedTraits>;
