// The per-scale records of single-line text and attributes as drawings file them: database
// objects in the text's extension dictionary, under "AcDbContextDataManager", then
// "ACDB_ANNOTATIONSCALES", one entry per annotation scale. A text takes them into its in-memory
// records (db/annotation/text/OdDbTextContextData.h) when it is first drawn or measured.
#pragma once

#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbTextObjectContextData;

class OdDbTextContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  OdInt16 m_horizontalMode = 0;
  double m_rotation = 0.0;
  OdGePoint2d m_position;
  OdGePoint2d m_alignmentPoint;
};

// The record of one annotation scale of a single-line text.
class OdDbTextContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextContextRecord);

  // Copies the scale-dependent values into an in-memory record, or takes them from one.
  void copyTo(OdDbTextObjectContextData& record) const;
  void copyFrom(const OdDbTextObjectContextData& record);
  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbTextContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbTextContextRecordImpl* recordImpl() const {
    return static_cast<OdDbTextContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbTextContextRecordPtr = OdSmartPtr<OdDbTextContextRecord>;

// The record of an attribute or attribute definition. A multi-line attribute's record carries
// its multiline text's record as well; that part is skipped on reading (the attribute's
// multiline text is placed from the text part's alignment point) and never written.
class OdDbMTextAttributeContextRecord : public OdDbTextContextRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMTextAttributeContextRecord);

  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbMTextAttributeContextRecord(OdDbObjectImpl* impl) : OdDbTextContextRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};

void odDbTextContextRecordsInitClasses();
void odDbTextContextRecordsUninitClasses();
