/*
 * Overlays the values of an annotation scale's record on a dimension's variables: DIMSCALE becomes
 * the inverse of the scale's ratio, and the settings flagged as overridden replace those of the
 * style. One entry point finds the record through the dimension's extension dictionary and reports
 * whether one applied; the other takes a record and ratio the caller has already chosen.
 */
#include "dimrecompute/OdDimScaleContext.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/OdDbScale.h"
#include "db/entities/OdDbContextDataRecord.h"

namespace {

// Prefers the record that shares the dimension's current block, then the first one marked default,
// then the first of the right class; null when there is none. The result points into `records`,
// which has to outlive its use.
const OdDbDimensionContextRecord* chosenScaleRecord(
    const OdDbDimension* dimension,
    const std::vector<OdDbAnnotScaleObjectContextDataPtr>& records) {
  const OdDbObjectId ownBlock = OdDbDimensionImpl::getImpl(dimension)->m_blockId;
  const OdDbDimensionContextRecord* byDefault = nullptr;
  const OdDbDimensionContextRecord* first = nullptr;
  for (const OdDbAnnotScaleObjectContextDataPtr& entry : records) {
    const auto* record = OdDbDimensionContextRecord::cast(entry.get()).get();
    if (!record) continue;
    // The null test keeps a dimension without a block from matching a record that has none either.
    if (!ownBlock.isNull() && record->blockId() == ownBlock) return record;
    if (!byDefault && record->fetchIsDefault()) byDefault = record;
    if (!first) first = record;
  }
  return byDefault ? byDefault : first;
}

}  // namespace

// All the checks come before the first write, so `vars` is unchanged when this returns false.
bool odDimApplyScaleContext(const OdDbDimension* dimension, OdDimensionInfo& vars) {
  if (dimension->xdictionaryId().isNull()) return false;
  const std::vector<OdDbAnnotScaleObjectContextDataPtr> records =
      odDbFiledContextRecords(dimension, kOdDbAnnotationScalesCollection);
  const OdDbDimensionContextRecord* record = chosenScaleRecord(dimension, records);
  if (!record) return false;
  OdDbObjectPtr scaleObject = record->scaleId().openObject();
  const OdDbScale* scale = OdDbScale::cast(scaleObject.get()).get();
  const double ratio = scale ? scale->ratio() : 0.0;
  // Written as a negated comparison so that a NaN ratio is rejected too, along with the 0 that
  // stands for a missing scale. A ratio of 0.02 passes and gives a DIMSCALE of 50.
  if (!(std::fabs(ratio) > 1e-10) || !std::isfinite(1.0 / ratio)) return false;
  vars.dimscale = 1.0 / ratio;
  const auto* values =
      static_cast<const OdDbDimensionContextRecordImpl*>(OdDbObjectImpl::getImpl(record));
  const OdUInt8 flags = values->m_overrideFlags;
  // A clear bit leaves the value from the style and its overrides in force.
  if (flags & OdDbDimensionContextRecordImpl::kDimtofl) vars.dimtofl = values->m_dimtofl;
  if (flags & OdDbDimensionContextRecordImpl::kDimsoxd) vars.dimsoxd = values->m_dimsoxd;
  if (flags & OdDbDimensionContextRecordImpl::kDimatfit) vars.dimatfit = values->m_dimatfit;
  if (flags & OdDbDimensionContextRecordImpl::kDimtix) vars.dimtix = values->m_dimtix;
  if (flags & OdDbDimensionContextRecordImpl::kDimtmove) vars.dimtmove = values->m_dimtmove;
  return true;
}

// Divides and dereferences without testing, so the caller must pass a non-null record and a
// non-zero ratio.
void odDimApplyScaleRecord(const OdDimScaleRecord& scale, OdDimensionInfo& vars) {
  const OdDbDimensionObjectContextData& record = *scale.record;
  vars.dimscale = 1.0 / scale.ratio;
  const OdUInt8 flags = record.m_overrideFlags;
  if (flags & OdDbDimensionContextRecordImpl::kDimtofl) vars.dimtofl = record.m_dimtofl;
  if (flags & OdDbDimensionContextRecordImpl::kDimsoxd) vars.dimsoxd = record.m_dimsoxd;
  if (flags & OdDbDimensionContextRecordImpl::kDimatfit) vars.dimatfit = record.m_dimatfit;
  if (flags & OdDbDimensionContextRecordImpl::kDimtix) vars.dimtix = record.m_dimtix;
  if (flags & OdDbDimensionContextRecordImpl::kDimtmove) vars.dimtmove = record.m_dimtmove;
}
