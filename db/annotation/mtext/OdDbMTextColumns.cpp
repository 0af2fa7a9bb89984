// The column settings of multiline text. The layout reads them straight from the record.
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "platform/kernel/OdError.h"

namespace {
// Getters read the column fields straight from the record. Setters check their arguments before
// changing anything, open the text for writing, store the values and drop the cached layout, so
// that the next layout sees the new columns. The list of column heights is sized in one place, the
// column count setter, which the static setup also goes through.
void require(bool valid, OdResult code) {
  if (!valid) throw OdError(code);
}
bool sizeValid(double v) { return std::isfinite(v) && v >= 0.0; }
}  // namespace

int OdDbMText::columnType() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_columnType;
}
void OdDbMText::setColumnType(int type) {
  require(type >= 0 && type <= 2, eInvalidInput);
  // Taken before the type changes, because the width of a text with columns spans all of them.
  const double overall = width();
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  record->m_columnType = OdInt16(type);
  record->m_cachedLayout.clear();
  // This must follow the switch to type 0, since setting the width does nothing while the text has
  // columns. An overall width that is not finite or not positive becomes 0, which means no
  // wrapping.
  if (type == 0) setWidth(std::isfinite(overall) && overall > 0.0 ? overall : 0.0);
}
void OdDbMText::setStaticColumns(double columnWidth, double gutter, int count) {
  require(sizeValid(columnWidth) && sizeValid(gutter), eInvalidInput);
  // Checked here as well as in the count setter, so a bad count raises before the type and widths
  // are overwritten.
  require(count >= 1 && count <= kMaxMTextColumns, eInvalidInput);
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  record->m_columnType = 1;
  record->m_columnWidth = columnWidth;
  record->m_gutter = gutter;
  record->m_cachedLayout.clear();
  // Works only after the type is set above, as the count setter refuses a text without columns.
  setColumnCount(count);
}
// The column count and the stored heights stay as they were.
void OdDbMText::setDynamicColumns(double columnWidth, double gutter, bool autoHeight) {
  require(sizeValid(columnWidth) && sizeValid(gutter), eInvalidInput);
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  record->m_columnType = 2;
  record->m_columnWidth = columnWidth;
  record->m_gutter = gutter;
  record->m_autoHeight = autoHeight;
  record->m_cachedLayout.clear();
}
int OdDbMText::columnCount() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_columnCount;
}
void OdDbMText::setColumnCount(int count) {
  require(count >= 1 && count <= kMaxMTextColumns, eInvalidInput);
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  require(record->m_columnType != 0, eNotApplicable);
  // Heights already stored survive and new ones start at 0: {5, 7} becomes {5, 7, 0} for a count
  // of 3, and {5} for a count of 1.
  record->m_columnHeights.resize(size_t(count), 0.0);
  record->m_columnCount = count;
  record->m_cachedLayout.clear();
}
double OdDbMText::columnWidth() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_columnWidth;
}
double OdDbMText::columnGutterWidth() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_gutter;
}
bool OdDbMText::columnAutoHeight() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_autoHeight;
}
double OdDbMText::columnHeight(int index) const {
  assertReadEnabled();
  const std::vector<double>& heights = OdDbMTextImpl::getImpl(this)->m_columnHeights;
  // Reading beyond the stored heights raises, whereas setting a height there is silently ignored.
  require(index >= 0 && size_t(index) < heights.size(), eInvalidIndex);
  return heights[size_t(index)];
}
void OdDbMText::setColumnHeight(int index, double height) {
  require(std::isfinite(height) && height >= 0.0, eInvalidInput);
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  require(record->m_columnType == 2 && !record->m_autoHeight, eNotApplicable);
  if (index < 0 || size_t(index) >= record->m_columnHeights.size()) return;
  record->m_columnHeights[size_t(index)] = height;
  record->m_cachedLayout.clear();
}
