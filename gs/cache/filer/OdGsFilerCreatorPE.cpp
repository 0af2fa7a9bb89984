/*
 * Hands out cache filers through one static creator object that forwards to odgsCreateFiler.
 */
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "gs/cache/filer/OdGsFilerV100Impl.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsFilerCreatorPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsFilerDbHashPE, OdRxObject)

namespace {
class GsFilerCreatorImpl : public OdGsFilerCreatorPE {
 public:
  OdGsFilerPtr createFiler(OdStreamBuf* stream, bool write, OdRxObject* database) override {
    return odgsCreateFiler(stream, write, database);
  }
};
}  // namespace

OdGsFilerCreatorPE* odgsFilerCreatorPE() {
  static OdStaticRxObject<GsFilerCreatorImpl> creator;
  return &creator;
}

OdGsFilerPtr odgsCreateFiler(OdStreamBuf* stream, bool write, OdRxObject* database) {
  OdGsFilerPtr filer = OdGsFilerV100Impl::createObject();
  filer->setDatabase(database);
  filer->setVersion(OdGsFiler::kFormatVersion);
  // Database and version are set first because setStream already writes or checks the header. If
  // it answers false, the new filer is dropped and the caller gets null.
  if (!filer->setStream(stream, write)) return OdGsFilerPtr();
  return filer;
}
