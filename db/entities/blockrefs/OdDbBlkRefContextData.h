// The per-annotation-scale record of a block reference of an annotative block: where the
// reference stands, how it turns and how large it is at one annotation scale. The position is in
// the object coordinate system of the reference's normal, as the reference's DXF group 10.
#pragma once

#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"

// In memory, among the reference's records.
class OdDbBlkRefObjectContextData : public OdDbObjectContextData {
 public:
  OdGePoint3d m_position;
  double m_rotation = 0.0;
  OdGeScale3d m_scale;
};
using OdDbBlkRefObjectContextDataPtr = OdSmartPtr<OdDbBlkRefObjectContextData>;

class OdDbBlkRefObjectContextDataImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  OdGePoint3d m_position;
  double m_rotation = 0.0;
  OdGeScale3d m_scale;
};

// As drawings file it ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS").
class OdDbBlkRefContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlkRefContextRecord);

  OdGePoint3d position() const;
  double rotation() const;
  OdGeScale3d scaleFactors() const;
  void setPosition(const OdGePoint3d& position);
  void setRotation(double rotation);
  void setScaleFactors(const OdGeScale3d& scale);

  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbBlkRefContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBlkRefObjectContextDataImpl* blkRefImpl() const {
    return static_cast<OdDbBlkRefObjectContextDataImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbBlkRefContextRecordPtr = OdSmartPtr<OdDbBlkRefContextRecord>;
