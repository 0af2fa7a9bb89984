// The per-annotation-scale record of an annotative multileader as drawings file it
// ("ACDB_MLEADEROBJECTCONTEXTDATA_CLASS"): a whole multileader context (leaders, content
// placement and sizes) for one scale, after the shared record fields. In DXF the context's
// groups stand without the "CONTEXT_DATA{" wrapper the entity writes around its own.
#pragma once

#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/entities/OdDbContextDataRecord.h"

// In memory, among the multileader's records.
class OdDbMLeaderObjectContextData : public OdDbObjectContextData {
 public:
  OdMLeaderContext context;
};
using OdDbMLeaderObjectContextDataPtr = OdSmartPtr<OdDbMLeaderObjectContextData>;

class OdDbMLeaderContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  OdMLeaderContext m_context;
};

class OdDbMLeaderContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMLeaderContextRecord);

  const OdMLeaderContext& context() const;
  void setContext(const OdMLeaderContext& context);
  // Fills the record from a multileader's own context; anything else leaves it unchanged.
  void copyFromEntity(const OdDbObject* source);
  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbMLeaderContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbMLeaderContextRecordImpl* mleaderRecordImpl() const {
    return static_cast<OdDbMLeaderContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbMLeaderContextRecordPtr = OdSmartPtr<OdDbMLeaderContextRecord>;

void odDbMLeaderContextRecordInitClass();
void odDbMLeaderContextRecordUninitClass();
