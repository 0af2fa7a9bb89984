// The per-scale records of single-line text and attributes as drawings file them: database
// objects in the text's extension dictionary, under "AcDbContextDataManager", then
// "ACDB_ANNOTATIONSCALES", one entry per annotation scale. A text takes them into its in-memory
// records (db/annotation/OdDbTextContextData.h) when it is first drawn or measured.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbTextObjectContextData;

class OdDbTextContextRecordImpl : public OdDbObjectImpl {
 public:
  OdInt16 m_recordVersion = 3;
  bool m_isDefault = false;
  OdDbObjectId m_scaleId;
  OdInt16 m_horizontalMode = 0;
  double m_rotation = 0.0;
  OdGePoint2d m_position;
  OdGePoint2d m_alignmentPoint;
};

// The record of one annotation scale of a single-line text.
class OdDbTextContextRecord : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextContextRecord);

  bool isDefault() const;
  void setIsDefault(bool isDefault);
  // The scale list entry (an OdDbScale) the record stands for.
  OdDbObjectId scaleId() const;
  void setScaleId(const OdDbObjectId& scaleId);
  OdInt16 recordVersion() const;
  // Copies the scale-dependent values into an in-memory record, or takes them from one.
  void copyTo(OdDbTextObjectContextData& record) const;
  void copyFrom(const OdDbTextObjectContextData& record);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTextContextRecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  OdDbTextContextRecordImpl* recordImpl() const {
    return static_cast<OdDbTextContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbTextContextRecordPtr = OdSmartPtr<OdDbTextContextRecord>;

// The record of an attribute or attribute definition. A multi-line attribute's record carries
// its multiline text's record as well; that part is skipped on reading (the attribute's
// multiline text is placed from the text part's alignment point) and never written.
class OdDbMTextAttributeContextRecord : public OdDbTextContextRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMTextAttributeContextRecord);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbMTextAttributeContextRecord(OdDbObjectImpl* impl) : OdDbTextContextRecord(impl) {}
};

void odDbTextContextRecordsInitClasses();
void odDbTextContextRecordsUninitClasses();
