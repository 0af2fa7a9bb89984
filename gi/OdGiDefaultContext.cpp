#include "gi/OdGiContext.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Holds no data: every answer is the interface's own.
class DummyContext : public OdStaticRxObject<OdGiContext> {};
}  // namespace

OdGiContext* odGiDefaultContextObject() {
  static DummyContext context;
  return &context;
}
