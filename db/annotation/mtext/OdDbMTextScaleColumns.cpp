/*
 * Column settings are copied between a multiline text and its per-scale records here, and a text
 * takes on a record's whole geometry when it is shown at that record's scale. After a load the
 * copy runs from the default record to the text, before a save from the text to the record. Manual
 * column heights travel only for column type 2 without automatic height. The paths that change the
 * text drop its cached layout, since that was made from the earlier values.
 */
#include "db/annotation/mtext/OdDbMTextScaleColumns.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/OdDbObjectContextPE.h"
#include "platform/kernel/OdError.h"

namespace {

// Column records keep at most this many columns; a larger count from a file is damage, and the
// heights list is not grown past it.
constexpr OdInt32 kMaxColumns = 100;

// Null when the text has no set of records or the default one is of another class; both callers
// then leave the columns as they are.
OdDbMTextObjectContextData* defaultRecordOf(const OdDbObject* object) {
  const OdDbContextDataSet* contexts = OdDbMTextImpl::getImpl(object)->contextDataSetToRead();
  if (!contexts) return nullptr;
  return dynamic_cast<OdDbMTextObjectContextData*>(
      contexts->defaultContext(kOdDbAnnotationScalesCollection));
}

// `to` gets `count` heights from `from`, 0 where `from` has none.
void copyHeights(const std::vector<double>& from, OdInt32 count, std::vector<double>& to) {
  // A negative count gives an empty list and 250 gives 100 entries; count 3 with heights {5, 7}
  // gives {5, 7, 0}.
  const size_t n = size_t(std::clamp<OdInt32>(count, 0, kMaxColumns));
  to.assign(n, 0.0);
  std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
}

}  // namespace

// The record's geometry goes in first; it has no text height, so the height is scaled afterwards
// by the ratio of the two scales. Without a context or a reference the height stays unscaled.
OdResult OdDbMTextImpl::applyContextForDecomposition(OdDbObject* entity,
                                                     OdDbObjectContextData* context,
                                                     OdDbObjectContextData* reference) {
  const OdResult applied = applyContextData(entity, context);
  if (applied != eOk || !context || !reference) return applied;
  m_textHeight *= odDbContextLengthRatio(context->scale(), reference->scale());
  m_cachedLayout.clear();
  return eOk;
}

OdResult OdDbMTextImpl::applyContextData(OdDbObject* /*entity*/, OdDbObjectContextData* context) {
  if (!context) return eOk;
  const auto* record = dynamic_cast<const OdDbMTextObjectContextData*>(context);
  // Thrown before the first assignment, so a record of the wrong class leaves the text untouched.
  if (!record) throw OdError(eNotThatKindOfClass);
  // The record stands for the previous scale as well: the height ratio is 1 and stays out.
  m_attachment = record->m_attachment;
  m_direction = record->m_xDirection;
  m_location = record->m_location;
  m_actualWidth = record->m_actualWidth;
  m_actualHeight = record->m_actualHeight;
  m_columnType = record->m_columnType;
  m_definedHeight = record->m_definedHeight;
  m_width = record->m_definedWidth;
  // For type 0 the count, widths and heights keep their former values; only the type says that
  // they do not apply.
  if (m_columnType != 0) {
    m_columnCount = record->m_columnCount;
    m_columnWidth = record->m_columnWidth;
    m_gutter = record->m_gutter;
    m_autoHeight = record->m_autoHeight;
    m_flowReversed = record->m_flowReversed;
    if (m_columnType == 2 && !m_autoHeight)
      m_columnHeights = record->m_columnHeights;
    else
      m_columnHeights.clear();
  }
  m_cachedLayout.clear();
  return eOk;
}

void odMTextSyncScaleRecordsAfterLoad(OdDbObject* object, int format) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  // This has to come first: it may change which record is the default, and the columns are read
  // from that record below.
  r->syncDefaultContextData(object, format != 0);
  const OdDbMTextObjectContextData* record = defaultRecordOf(object);
  if (!record) return;
  r->m_columnType = record->m_columnType;
  if (r->m_columnType != 0) {
    r->m_autoHeight = record->m_autoHeight;
    r->m_columnCount = record->m_columnCount;
    r->m_flowReversed = record->m_flowReversed;
    r->m_gutter = record->m_gutter;
    r->m_columnWidth = record->m_columnWidth;
    if (!r->m_autoHeight && r->m_columnType == 2)
      copyHeights(record->m_columnHeights, r->m_columnCount, r->m_columnHeights);
  }
  r->m_cachedLayout.clear();
}

void odMTextStoreColumnsInDefaultRecord(OdDbObject* object) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  if (!r->isAnnotative(object)) return;
  OdDbMTextObjectContextData* record = defaultRecordOf(object);
  if (!record) return;
  record->m_columnType = r->m_columnType;
  // A text without columns stores just the type; the record's other column fields stay as they
  // were.
  if (record->m_columnType == 0) return;
  record->m_autoHeight = r->m_autoHeight;
  record->m_columnCount = r->m_columnCount;
  record->m_flowReversed = r->m_flowReversed;
  record->m_gutter = r->m_gutter;
  record->m_columnWidth = r->m_columnWidth;
  if (!r->m_autoHeight && r->m_columnType == 2)
    copyHeights(r->m_columnHeights, r->m_columnCount, record->m_columnHeights);
}
