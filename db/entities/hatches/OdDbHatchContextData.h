// The per-annotation-scale record of an annotative hatch: its pattern lines and pattern scale at
// one annotation scale (the lines are the hatch's own scaled by the inverse of the scale's
// ratio). Drawings file a second kind for views, which keeps view values besides.
#pragma once

#include "db/entities/OdDbContextDataRecord.h"
#include "gi/OdGiFill.h"
#include "platform/ge/OdGeVector3d.h"

// In memory, among the hatch's records.
class OdDbHatchScaleContextData : public OdDbObjectContextData {
 public:
  OdHatchPattern m_patternLines;
  double m_patternScale = 1.0;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};
using OdDbHatchScaleContextDataPtr = OdSmartPtr<OdDbHatchScaleContextData>;

class OdDbHatchScaleContextDataImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  OdHatchPattern m_patternLines;
  double m_patternScale = 1.0;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
};

// As drawings file it ("ACDB_HATCHSCALECONTEXTDATA_CLASS"). The boundary loops the record files
// after its pattern are not kept: the hatch is drawn within its own loops, so the record is
// written back with none.
class OdDbHatchScaleContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHatchScaleContextRecord);

  OdHatchPattern patternLines() const;
  void setPatternLines(const OdHatchPattern& lines);
  double patternScale() const;
  void setPatternScale(double scale);

  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbHatchScaleContextRecord(OdDbObjectImpl* impl)
      : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbHatchScaleContextDataImpl* hatchRecordImpl() const {
    return static_cast<OdDbHatchScaleContextDataImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbHatchScaleContextRecordPtr = OdSmartPtr<OdDbHatchScaleContextRecord>;

// The view kind ("ACDB_HATCHVIEWCONTEXTDATA_CLASS"): belongs to the views' scale collection and
// is read for its pattern like the scale kind; the hatch does not draw with it.
class OdDbHatchViewContextRecord : public OdDbHatchScaleContextRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHatchViewContextRecord);
  OdDbObjectContextDataPtr makeMemoryRecord() const override { return OdDbObjectContextDataPtr(); }

 protected:
  explicit OdDbHatchViewContextRecord(OdDbObjectImpl* impl) : OdDbHatchScaleContextRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

// The hatch's pattern lines scaled by `factor` about the base point of the first line: offsets,
// base points and dashes grow, angles stay.
OdHatchPattern odDbScaleHatchPatternLines(const OdHatchPattern& lines, double factor);
