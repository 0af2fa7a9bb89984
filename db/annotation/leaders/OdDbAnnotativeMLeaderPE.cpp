// Switching a multileader's annotativity: its own flag (group 293) goes with the "AcadAnnotative"
// data and the records. Switched off, it keeps the context of the current annotation scale as
// its own.
#include "db/annotation/leaders/OdDbAnnotativeMLeaderPE.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/entities/OdDbAnnotativeObjectPE.h"

namespace {
// Overrides the general annotative extension for multileaders, whose flag lives in their own
// implementation record; other objects go to the base class.
class AnnotativeMLeaderPE : public OdDbAnnotativeObjectPE {
 public:
  bool fetchAnnotative(const OdDbObject* object) const override {
    const OdDbMLeader* mleader = OdDbMLeader::cast(object);
    if (!mleader) return OdDbAnnotativeObjectPE::fetchAnnotative(object);
    mleader->assertReadEnabled();
    return OdDbMLeaderImpl::getImpl(mleader)->m_annotative;
  }
  OdResult storeAnnotative(OdDbObject* object, bool annotative) const override {
    OdDbMLeader* mleader = OdDbMLeader::cast(object);
    if (!mleader) return OdDbAnnotativeObjectPE::storeAnnotative(object, annotative);
    mleader->assertWriteEnabled();
    OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader);
    // An unchanged value returns before the base class is called, so setting the same state twice
    // does nothing further.
    if (m.m_annotative == annotative) return eOk;
    // The base class goes first and the flag follows only on eOk; after a failure the flag keeps
    // its old value.
    const OdResult result = OdDbAnnotativeObjectPE::storeAnnotative(object, annotative);
    if (result == eOk) m.m_annotative = annotative;
    return result;
  }
};

AnnotativeMLeaderPE g_annotativeMLeader;
}  // namespace

OdResult OdDbMLeaderImpl::applyContextData(OdDbObject* /*entity*/, OdDbObjectContextData* context) {
  // A null context or a record of another class casts to null and is refused with the current
  // context untouched.
  const auto* record = dynamic_cast<const OdDbMLeaderObjectContextData*>(context);
  if (!record) return eInvalidInput;
  m_context = record->context;
  return eOk;
}

void odDbAttachAnnotativeMLeaderPE() {
  // Both class descriptors must exist before this runs; otherwise nothing is attached and no error
  // is reported.
  if (OdDbAnnotativeObjectPE::desc() && OdDbMLeader::desc())
    OdDbMLeader::desc()->addX(OdDbAnnotativeObjectPE::desc(), &g_annotativeMLeader);
}

void odDbDetachAnnotativeMLeaderPE() {
  // Removes the registration under the same descriptor key that attaching used.
  if (OdDbAnnotativeObjectPE::desc() && OdDbMLeader::desc())
    OdDbMLeader::desc()->delX(OdDbAnnotativeObjectPE::desc());
}
