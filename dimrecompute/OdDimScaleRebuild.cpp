// The rebuild of an annotative dimension: one block per annotation scale it carries. Each record
// is built with its own scale (DIMSCALE 1 / the scale, the variables it sets otherwise than the
// style), its own text place and points; its block goes on the record, and the default record's
// block is the dimension's own. A dimension without records, or whose records have no default
// one, then builds its own block too.
#include <cmath>
#include <vector>
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/OdDbScale.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "dimrecompute/OdDimRecomputeModule.h"
#include "dimrecompute/OdDimScaleContext.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// One record to build: its values (the dimension's own in-memory record, or a copy of a filed
// one, which then takes back what the rebuild gives), and its scale in paper units per drawing
// unit.
struct ScaleRecordToBuild {
  OdDbDimensionObjectContextDataPtr values;
  OdDbDimensionContextRecordPtr filed;
  double ratio = 0.0;
};

double filedScaleRatio(const OdDbAnnotScaleObjectContextData* filed) {
  OdDbObjectPtr object = filed->scaleId().openObject();
  const OdDbScale* scale = OdDbScale::cast(object.get()).get();
  return scale ? scale->ratio() : 0.0;
}

bool usableRatio(double ratio) { return std::fabs(ratio) > 1e-10 && std::isfinite(1.0 / ratio); }

// The records in the order the dimension keeps them: those in memory once it has taken them
// (drawn, edited), else the filed ones (while its drawing is read).
std::vector<ScaleRecordToBuild> scaleRecordsToBuild(OdDbDimension* dimension) {
  std::vector<ScaleRecordToBuild> found;
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  odDbTakeFiledScaleRecords(dimension, impl->m_scaleRecordsTaken);
  if (const OdDbContextDataSet::Contexts* records = impl->annotationScaleRecords()) {
    for (const OdDbObjectContextDataPtr& each : *records) {
      auto* record = dynamic_cast<OdDbDimensionObjectContextData*>(each.get());
      double ratio = 0.0;
      if (!record || !odAnnoScaleRatio(record, ratio) || !usableRatio(ratio)) continue;
      found.push_back(
          {OdDbDimensionObjectContextDataPtr(record), OdDbDimensionContextRecordPtr(), ratio});
    }
    return found;
  }
  if (dimension->xdictionaryId().isNull()) return found;
  for (const OdDbAnnotScaleObjectContextDataPtr& entry :
       odDbFiledContextRecords(dimension, kOdDbAnnotationScalesCollection)) {
    OdDbDimensionContextRecordPtr filed = OdDbDimensionContextRecord::cast(entry.get());
    if (filed.isNull()) continue;
    const double ratio = filedScaleRatio(filed.get());
    if (!usableRatio(ratio)) continue;
    OdDbDimensionObjectContextDataPtr values =
        OdDbDimensionObjectContextData::cast(filed->makeMemoryRecord().get());
    if (values.isNull()) continue;
    values->storeIsDefault(filed->fetchIsDefault());
    found.push_back({values, filed, ratio});
  }
  return found;
}

// The dimension's own values that a record of another scale stands in for during its rebuild.
class OwnValuesSwap {
 public:
  OwnValuesSwap(OdDbDimensionImpl* impl, const OdDbDimensionObjectContextData& record)
      : m_impl(impl),
        m_textPosition(impl->m_textPosition),
        m_textRotation(impl->textRotation()),
        m_flags(impl->m_flags),
        m_flipArrow1(impl->m_flipArrow1),
        m_flipArrow2(impl->m_flipArrow2) {
    m_pointCount = impl->contextPoints(m_points);
    impl->m_textPosition.x = record.m_textPosition.x;
    impl->m_textPosition.y = record.m_textPosition.y;
    impl->setTextRotationField(record.m_textRotation);
    if (record.m_defaultTextPosition)
      impl->m_flags &= OdUInt8(~OdDbDimensionImpl::kTextAtUserPosition);
    else
      impl->m_flags |= OdDbDimensionImpl::kTextAtUserPosition;
    impl->m_flipArrow1 = record.m_flipArrow1;
    impl->m_flipArrow2 = record.m_flipArrow2;
    // A record without the kind's points leaves the dimension's own.
    if (m_pointCount > 0 && record.m_pointCount == m_pointCount)
      impl->setContextPoints(record.m_points);
  }
  // What the rebuild placed goes to the record.
  void takeInto(OdDbDimensionObjectContextData& record) const {
    record.m_textPosition.set(m_impl->m_textPosition.x, m_impl->m_textPosition.y);
    if (m_pointCount > 0) record.m_pointCount = m_impl->contextPoints(record.m_points);
  }
  void restore() {
    if (m_restored) return;
    m_restored = true;
    const OdUInt8 kept = m_impl->m_flags & OdUInt8(~OdDbDimensionImpl::kTextAtUserPosition);
    m_impl->m_flags = kept | (m_flags & OdDbDimensionImpl::kTextAtUserPosition);
    m_impl->m_textPosition = m_textPosition;
    m_impl->setTextRotationField(m_textRotation);
    m_impl->m_flipArrow1 = m_flipArrow1;
    m_impl->m_flipArrow2 = m_flipArrow2;
    if (m_pointCount > 0) m_impl->setContextPoints(m_points);
  }
  // The default record's values become the dimension's own.
  void keep() { m_restored = true; }
  ~OwnValuesSwap() { restore(); }
  OwnValuesSwap(const OwnValuesSwap&) = delete;
  OwnValuesSwap& operator=(const OwnValuesSwap&) = delete;

 private:
  OdDbDimensionImpl* m_impl;
  OdGePoint3d m_textPosition;
  double m_textRotation;
  OdUInt8 m_flags;
  bool m_flipArrow1, m_flipArrow2;
  OdGePoint3d m_points[3];
  int m_pointCount = 0;
  bool m_restored = false;
};

}  // namespace

void odDimRebuildBlock(OdDbDimension* dimension) {
  dimension->assertWriteEnabled();
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  bool defaultBuilt = false;
  for (ScaleRecordToBuild& each : scaleRecordsToBuild(dimension)) {
    OdDbDimensionObjectContextData& record = *each.values;
    const OdDimScaleRecord scale{&record, each.ratio};
    {
      OwnValuesSwap swap(impl, record);
      odDimRebuildBlockForScale(dimension, &scale);
      swap.takeInto(record);
      if (record.fetchIsDefault()) swap.keep();
    }
    if (record.fetchIsDefault()) {
      impl->m_blockId = record.m_blockId;
      impl->m_flags |= OdDbDimensionImpl::kBlockReferencedOnce;
      defaultBuilt = true;
    }
    if (!each.filed.isNull()) {
      each.filed->upgradeToWrite();
      each.filed->storeRebuilt(record);
    }
  }
  if (!defaultBuilt) odDimRebuildBlockForScale(dimension, nullptr);
}
