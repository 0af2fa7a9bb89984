// The per-annotation-scale record of an annotative multiline text as drawings file it
// ("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS"): attachment, direction, location, the four box lengths
// and the columns at one scale. The text takes it into its in-memory record
// (OdDbMTextObjectContextData, db/annotation/text/OdDbTextContextData.h).
#pragma once

#include "db/annotation/text/OdDbTextContextData.h"
#include "db/entities/OdDbContextDataRecord.h"

class OdDbMTextContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl,
                                   public OdMTextColumnSettings {
 public:
  OdUInt8 m_attachment = 1;
  OdGeVector3d m_xDirection = OdGeVector3d::kXAxis;
  OdGePoint3d m_location;
  double m_definedWidth = 0.0;
  double m_definedHeight = 0.0;
  double m_actualWidth = 0.0;
  double m_actualHeight = 0.0;
};

class OdDbMTextContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMTextContextRecord);

  // Copies the record's values into an in-memory record, or takes them from one.
  void copyTo(OdDbMTextObjectContextData& record) const;
  void copyFrom(const OdDbMTextObjectContextData& record);
  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbMTextContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbMTextContextRecordImpl* mtextRecordImpl() const {
    return static_cast<OdDbMTextContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbMTextContextRecordPtr = OdSmartPtr<OdDbMTextContextRecord>;
