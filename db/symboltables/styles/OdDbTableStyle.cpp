/*
 * Serves a table style's properties from one set of cell style records, which can be reached by
 * row type or by cell style name. Row getters and setters turn a row type into the name "_DATA",
 * "_TITLE" or "_HEADER" and look that name up in the array, while the by-name getters can also
 * reach the base record "Table". Setters that take a row mask pass through one helper that checks
 * the mask, then write access, and then edits each selected record. The database defaults and the
 * audit go by array position instead, so they rely on the order in which the constructor fills the
 * array.
 */
#include "db/symboltables/styles/OdDbTableStyle.h"

#include <cmath>
#include <variant>

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTableStyle, OdDbObject, OdDbTableStyleImpl, u"AcDbTableStyle")

namespace {
// Builds the settings the standard styles share; the constructor then adjusts single fields on the
// stored copy. Every grid line gets its byteFlag set here.
OdTableCellStyleRecord standardCellStyle(const OdChar* name, OdInt32 id, OdInt32 cls) {
  OdTableCellStyleRecord record;
  record.name = name;
  record.cellStyleId = id;
  record.cellStyleClass = cls;
  record.content.dataType = 4;
  record.content.contentFlag = 1;
  record.value = 5;
  for (OdTableGridLineRecord& line : record.gridLines) line.byteFlag = 1;
  return record;
}

// A row mask has three bits, so 0 to 7 is the whole range: 5 means data and header rows. Zero
// passes and selects no row.
void checkMask(int mask) {
  if (mask < 0 || mask > 7) throw OdError(eInvalidInput);
}
}  // namespace

// What a table style needs to know of a text style record, read through its DXF fields so that
// this library does not depend on the text style class: the fixed height (group 40) and whether
// it is a shape file (bit 1 of group 70). False when the id is not a text style record.
bool odDbTextStyleFacts(const OdDbObjectId& id, double& fixedHeight, bool& shapeFile) {
  // Both outputs are reset first, so a caller that gets false still reads 0.0 and false rather
  // than leftovers.
  fixedHeight = 0.0;
  shapeFile = false;
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk || object.isNull()) return false;
  // The class name is compared exactly, so an object of another class, even a derived one, is not
  // accepted as a text style.
  if (object->isA() == nullptr || object->isA()->name() != OdString(u"AcDbTextStyleTableRecord")) return false;
  // The record writes its own DXF groups into memory, and the two values are then picked out of
  // that list.
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, object->hostDatabase());
  object->writeDxfFields(filer.get());
  // Group codes can repeat in other subclass sections. Only groups after the text style's own 100
  // marker count, and of those only the first 40 and the first 70.
  bool inSubclass = false, sawHeight = false, sawFlags = false;
  for (const OdDbDxfGroup& group : filer->groups()) {
    if (group.code == 100) {
      const OdString* text = std::get_if<OdString>(&group.value);
      // Any other marker, or one that holds no string, closes the section again.
      inSubclass = text && *text == OdString(u"AcDbTextStyleTableRecord");
      continue;
    }
    if (!inSubclass) continue;
    if (group.code == 40 && !sawHeight) {
      if (const double* value = std::get_if<double>(&group.value)) fixedHeight = *value;
      sawHeight = true;
    } else if (group.code == 70 && !sawFlags) {
      // Only the lowest bit matters: a value of 5 (binary 101) marks a shape file, a value of 4
      // does not.
      if (const OdInt64* value = std::get_if<OdInt64>(&group.value)) shapeFile = (*value & 1) != 0;
      sawFlags = true;
    }
  }
  // True says only that the record is a text style. If it wrote no group 40, the height stays 0.0,
  // which callers take as "not fixed".
  return true;
}

// ---- implementation record ---------------------------------------------------------------------

OdDbTableStyleImpl::OdDbTableStyleImpl() {
  // The array order is data, title, header at positions 0, 1, 2, while their ids are 3, 1, 2. Code
  // that uses positions depends on this order, so do not swap the lines.
  m_cellStyles.push_back(standardCellStyle(u"_DATA", 3, 2));
  m_cellStyles.back().content.alignment = 2;
  m_cellStyles.push_back(standardCellStyle(u"_TITLE", 1, 1));
  m_cellStyles.back().content.textHeight = 0.25;
  m_cellStyles.back().flags = 0x8000;
  m_cellStyles.push_back(standardCellStyle(u"_HEADER", 2, 1));
  // The base style stays outside the array: it takes id 4 but is neither counted by numCellStyles
  // nor found by the index searches.
  m_baseCellStyle = standardCellStyle(u"Table", 4, 2);
}

// A plain scan from the front, so with duplicate names the earliest entry wins.
int OdDbTableStyleImpl::indexOfCellStyle(const OdString& name) const {
  for (std::size_t i = 0; i < m_cellStyles.size(); ++i)
    if (m_cellStyles[i].name == name) return int(i);
  return -1;
}

int OdDbTableStyleImpl::indexOfCellStyleId(OdInt32 id) const {
  for (std::size_t i = 0; i < m_cellStyles.size(); ++i)
    if (m_cellStyles[i].cellStyleId == id) return int(i);
  return -1;
}

// Goes by name and not by position, so a row type stops resolving when its entry is renamed. A
// combined mask such as 3 is not a row type and also gives -1.
int OdDbTableStyleImpl::indexOfRowType(int rowType) const {
  switch (rowType) {
    case OdDbTableStyle::kDataRow: return indexOfCellStyle(u"_DATA");
    case OdDbTableStyle::kTitleRow: return indexOfCellStyle(u"_TITLE");
    case OdDbTableStyle::kHeaderRow: return indexOfCellStyle(u"_HEADER");
    default: return -1;
  }
}

OdTableCellStyleRecord* OdDbTableStyleImpl::cellStyleRecord(const OdString& name) {
  // The base is tested before the array, so an array entry that happens to be called "Table"
  // cannot be reached through this call.
  if (name.isEmpty() || name == OdString(u"Table")) return &m_baseCellStyle;
  const int index = indexOfCellStyle(name);
  // The pointer refers into the vector, so it must not be kept across an insertion or removal of
  // cell styles.
  return index < 0 ? nullptr : &m_cellStyles[std::size_t(index)];
}

OdTableCellStyleRecord& OdDbTableStyleImpl::cellStyleAt(int index) {
  // The test is made on the signed value, because a negative index would turn into a huge one in
  // the cast below.
  if (index < 0 || index >= int(m_cellStyles.size())) throw OdError_InvalidIndex();
  return m_cellStyles[std::size_t(index)];
}

namespace {
// The row cell style for a getter (null for an unknown row type).
const OdTableCellStyleRecord* rowStyle(const OdDbTableStyle* style, int rowType) {
  // Read access is asserted here on behalf of the row getters, which therefore do no check of
  // their own.
  style->assertReadEnabled();
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style);
  const int index = impl->indexOfRowType(rowType);
  return index < 0 ? nullptr : &impl->m_cellStyles[std::size_t(index)];
}

// Applies `change` to every standard cell style named by the mask (write check first); a
// missing standard cell style fails with OdError_InvalidIndex.
template <class Change>
void forRows(OdDbTableStyle* style, int rowMask, Change change) {
  // The mask is tested before write access is asserted, so a bad mask is reported without touching
  // the object's state.
  checkMask(rowMask);
  style->assertWriteEnabled();
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style);
  for (int rowType : {OdDbTableStyle::kDataRow, OdDbTableStyle::kTitleRow, OdDbTableStyle::kHeaderRow}) {
    // With mask 5 the change runs on "_DATA" and "_HEADER" and skips "_TITLE".
    if (!(rowMask & rowType)) continue;
    const int index = impl->indexOfRowType(rowType);
    if (index < 0) throw OdError_InvalidIndex();
    change(impl->m_cellStyles[std::size_t(index)]);
  }
}

// Applies the change to each selected grid line of each selected row. Bit k of the grid mask
// stands for slot k, so grid mask 5 with row mask 3 changes slots 0 and 2 of the data and title
// styles, four lines in total.
template <class Change>
void forGridLines(OdDbTableStyle* style, int gridMask, int rowMask, Change change) {
  // Six slots give six bits, so 63 selects all lines and 64 is the first value refused.
  if (gridMask < 0 || gridMask >= 64) throw OdError(eInvalidInput);
  forRows(style, rowMask, [&](OdTableCellStyleRecord& record) {
    for (int k = 0; k < 6; ++k)
      if (gridMask & (1 << k)) change(record.gridLines[std::size_t(k)]);
  });
}

// Accepts a null record so that getters can pass a lookup result straight in. An unknown row or
// name and an unknown grid type both end as null, and the getter then returns its fallback.
const OdTableGridLineRecord* gridLineOf(const OdTableCellStyleRecord* record, int gridType) {
  const int slot = OdTableCellStyleRecord::gridSlot(gridType);
  return (!record || slot < 0) ? nullptr : &record->gridLines[std::size_t(slot)];
}

// A text style with a fixed height overrides the height stored in the cell style: with a fixed
// height of 0.2 and a stored 0.18 the result is 0.2. The tolerance treats a fixed height within
// rounding of zero as no fixed height.
double effectiveTextHeight(const OdTableCellStyleRecord& record) {
  double fixed = 0.0;
  bool shapeFile = false;
  if (odDbTextStyleFacts(record.content.textStyleId, fixed, shapeFile) && std::fabs(fixed) > 1e-10) return fixed;
  return record.content.textHeight;
}
}  // namespace

// ---- name, description, flags ------------------------------------------------------------------

OdString OdDbTableStyle::fetchName() const { return odDbStyleNameInOwner(this); }
// The implementation record has no name field; reading and changing the name both go through the
// style's owner.
void OdDbTableStyle::storeName(const OdString& name) { odDbRenameStyleInOwner(this, name); }

OdString OdDbTableStyle::fetchDescription() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_description;
}

void OdDbTableStyle::storeDescription(const OdString& text) {
  // 255 characters is the longest text accepted. The check comes before the write assertion, so a
  // refused text leaves the object as it was.
  if (text.getLength() >= 256) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbTableStyleImpl::getImpl(this)->m_description = text;
}

OdInt16 OdDbTableStyle::fetchFlags() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_flags;
}

void OdDbTableStyle::storeFlags(OdInt16 flags) {
  // The unsigned cast lets one comparison refuse negative values too: -1 becomes 65535, which is
  // above 15.
  if (OdUInt16(flags) > 15) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbTableStyleImpl::getImpl(this)->m_flags = flags;
}

OdInt32 OdDbTableStyle::fetchFlowDirection() const {
  assertReadEnabled();
  // The answer comes from the base style's flag bit and not from m_flowDirection, which is why the
  // setter has to update both.
  return (OdDbTableStyleImpl::getImpl(this)->m_baseCellStyle.flags & OdDbTableStyleImpl::kFlowBit) ? 1 : 0;
}

void OdDbTableStyle::storeFlowDirection(OdInt32 direction) {
  if (direction != 0 && direction != 1) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(this);
  impl->m_flowDirection = direction;
  // Only the flow bit is set or cleared; the other flags of the base style are kept.
  if (direction) impl->m_baseCellStyle.flags |= OdDbTableStyleImpl::kFlowBit;
  else impl->m_baseCellStyle.flags &= ~OdDbTableStyleImpl::kFlowBit;
}

double OdDbTableStyle::fetchHorizontalCellMargin() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_baseCellStyle.margin(2);
}

double OdDbTableStyle::fetchVerticalCellMargin() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_baseCellStyle.margin(1);
}

namespace {
// Margins come in opposite pairs: bits 2 and 8 are the horizontal ones, bits 1 and 4 the vertical
// ones. The first bit also decides which of the two row-based fields is updated.
void storeMargins(OdDbTableStyle* style, double margin, int firstBit, int secondBit) {
  style->assertWriteEnabled();
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style);
  if (firstBit == 2) impl->m_horizontalMargin = margin;
  else impl->m_verticalMargin = margin;
  auto apply = [&](OdTableCellStyleRecord& record) {
    record.setMargin(firstBit, margin);
    record.setMargin(secondBit, margin);
  };
  // The base must be included because the margin getters read from it. Cell styles with other
  // names keep their own margins.
  apply(impl->m_baseCellStyle);
  for (const OdChar* name : {u"_TITLE", u"_HEADER", u"_DATA"}) {
    const int index = impl->indexOfCellStyle(name);
    // A standard style that is not in the array is passed over here, whereas the row setters throw
    // for it.
    if (index >= 0) apply(impl->m_cellStyles[std::size_t(index)]);
  }
}
}  // namespace

void OdDbTableStyle::storeHorizontalCellMargin(double margin) { storeMargins(this, margin, 2, 8); }
void OdDbTableStyle::storeVerticalCellMargin(double margin) { storeMargins(this, margin, 1, 4); }

bool OdDbTableStyle::isTitleSuppressed() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_titleSuppressed;
}

void OdDbTableStyle::suppressTitle(bool suppress) {
  assertWriteEnabled();
  OdDbTableStyleImpl::getImpl(this)->m_titleSuppressed = suppress;
}

bool OdDbTableStyle::isHeaderSuppressed() const {
  assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(this)->m_headerSuppressed;
}

void OdDbTableStyle::suppressHeader(bool suppress) {
  assertWriteEnabled();
  OdDbTableStyleImpl::getImpl(this)->m_headerSuppressed = suppress;
}

// ---- row-based view ----------------------------------------------------------------------------

OdDbObjectId OdDbTableStyle::textStyleOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? record->content.textStyleId : OdDbObjectId();
}

void OdDbTableStyle::setTextStyleOfRows(const OdDbObjectId& textStyleId, int rowMask) {
  checkMask(rowMask);
  // A null id is refused, so this call cannot be used to clear a row's text style.
  if (textStyleId.isNull() || !textStyleId.isLoadedOrLoadable()) throw OdError(eInvalidInput);
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) { r.content.textStyleId = textStyleId; });
}

// Returns the height in effect, which can differ from the one last set. After setting 0.25 on a
// row whose text style is fixed at 0.2, this gives 0.2.
double OdDbTableStyle::textHeightOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? effectiveTextHeight(*record) : 0.0;
}

void OdDbTableStyle::setTextHeightOfRows(double height, int rowMask) {
  checkMask(rowMask);
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) { r.content.textHeight = height; });
}

OdInt32 OdDbTableStyle::alignmentOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? record->content.alignment : 1;
}

void OdDbTableStyle::setAlignmentOfRows(OdInt32 alignment, int rowMask) {
  checkMask(rowMask);
  if (alignment > 9) throw OdError(eInvalidInput);
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) { r.content.alignment = alignment; });
}

OdCmColor OdDbTableStyle::textColorOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? record->content.textColor : OdCmColor();
}

void OdDbTableStyle::setTextColorOfRows(const OdCmColor& color, int rowMask) {
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) { r.content.textColor = color; });
}

OdCmColor OdDbTableStyle::backgroundColorOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? record->backgroundColor : OdCmColor();
}

void OdDbTableStyle::setBackgroundColorOfRows(const OdCmColor& color, int rowMask) {
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) {
    r.backgroundColor = color;
    // The enabled flag follows the colour: a colour whose method is kNone switches the background
    // off. This keeps the colour getter and isBackgroundNoneOfRow in agreement.
    r.backgroundEnabled = color.colorMethodByte() != OdCmEntityColor::kNone;
  });
}

// An unknown row type gives false, the same answer as a row that has a background.
bool OdDbTableStyle::isBackgroundNoneOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  return record ? !record->backgroundEnabled : false;
}

void OdDbTableStyle::setBackgroundNoneOfRows(bool none, int rowMask) {
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) {
    r.backgroundEnabled = !none;
    if (none) {
      r.backgroundColor.setColorMethod(OdCmEntityColor::kNone);
    } else {
      // Turning the background on does not bring back an earlier colour; it starts again from
      // colour index 7. Without a real colour here the record would be enabled while its colour
      // still said none.
      r.backgroundColor = OdCmColor();
      r.backgroundColor.setColorIndex(7);
    }
  });
}

OdInt32 OdDbTableStyle::gridLineWeightOfRow(int gridType, int rowType) const {
  const OdTableGridLineRecord* line = gridLineOf(rowStyle(this, rowType), gridType);
  // -3 is returned when the row type or the grid type is unknown.
  return line ? line->lineweight : -3;
}

void OdDbTableStyle::setGridLineWeightOfRows(OdInt32 lineweight, int gridMask, int rowMask) {
  forGridLines(this, gridMask, rowMask, [&](OdTableGridLineRecord& line) { line.lineweight = lineweight; });
}

OdCmColor OdDbTableStyle::gridColorOfRow(int gridType, int rowType) const {
  const OdTableGridLineRecord* line = gridLineOf(rowStyle(this, rowType), gridType);
  return line ? line->color : OdCmColor();
}

void OdDbTableStyle::setGridColorOfRows(const OdCmColor& color, int gridMask, int rowMask) {
  forGridLines(this, gridMask, rowMask, [&](OdTableGridLineRecord& line) { line.color = color; });
}

OdInt32 OdDbTableStyle::gridVisibilityOfRow(int gridType, int rowType) const {
  const OdTableGridLineRecord* line = gridLineOf(rowStyle(this, rowType), gridType);
  return line ? line->visibility : 0;
}

void OdDbTableStyle::setGridVisibilityOfRows(OdInt32 visibility, int gridMask, int rowMask) {
  forGridLines(this, gridMask, rowMask, [&](OdTableGridLineRecord& line) { line.visibility = visibility; });
}

void OdDbTableStyle::dataTypeOfRow(int rowType, OdInt32& dataType, OdInt32& unitType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  // Throws instead of falling back, because there is no return value to carry a default. Both
  // output arguments are untouched in that case.
  if (!record) throw OdError(eInvalidInput);
  dataType = record->content.dataType;
  unitType = record->content.unitType;
}

void OdDbTableStyle::setDataTypeOfRows(OdInt32 dataType, OdInt32 unitType, int rowMask) {
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) {
    r.content.dataType = dataType;
    r.content.unitType = unitType;
  });
}

OdString OdDbTableStyle::formatOfRow(int rowType) const {
  const OdTableCellStyleRecord* record = rowStyle(this, rowType);
  if (!record) throw OdError(eInvalidInput);
  return record->content.format;
}

void OdDbTableStyle::setFormatOfRows(const OdString& format, int rowMask) {
  forRows(this, rowMask, [&](OdTableCellStyleRecord& r) { r.content.format = format; });
}

OdDbObjectId OdDbTableStyle::addToDatabase(OdDbDatabase* db, const OdString& name) {
  // The order of these checks matters to callers: an empty name fails even for a resident style,
  // while a resident style returns its id without looking at the database or the name, so this
  // call never renames it.
  if (name.isEmpty()) throw OdError(eInvalidInput);
  if (isInDatabase()) return selfId();
  if (!db) throw OdError(eNoDatabase);
  return odDbAddStyleToDictionary(this, db->idOfTableStyleDictionary(true), name);
}

// ---- by cell style name ------------------------------------------------------------------------

OdInt32 OdDbTableStyle::cellStyleIdByName(const OdString& name) const {
  assertReadEnabled();
  const int index = OdDbTableStyleImpl::getImpl(this)->indexOfCellStyle(name);
  // Zero means not found; the standard ids start at 1.
  return index < 0 ? 0 : OdDbTableStyleImpl::getImpl(this)->m_cellStyles[std::size_t(index)].cellStyleId;
}

OdString OdDbTableStyle::cellStyleNameById(OdInt32 id) const {
  assertReadEnabled();
  const int index = OdDbTableStyleImpl::getImpl(this)->indexOfCellStyleId(id);
  return index < 0 ? OdString() : OdDbTableStyleImpl::getImpl(this)->m_cellStyles[std::size_t(index)].name;
}

OdDbObjectId OdDbTableStyle::textStyleOfCellStyle(const OdString& name) const {
  assertReadEnabled();
  const int index = OdDbTableStyleImpl::getImpl(this)->indexOfCellStyle(name);
  return index < 0 ? OdDbObjectId() : OdDbTableStyleImpl::getImpl(this)->m_cellStyles[std::size_t(index)].content.textStyleId;
}

namespace {
// Lookup for most by-name getters. An empty name or "Table" yields the base record, and null means
// there is no such style.
const OdTableCellStyleRecord* namedStyle(const OdDbTableStyle* style, const OdString& name) {
  style->assertReadEnabled();
  return OdDbTableStyleImpl::getImpl(style)->cellStyleRecord(name);
}
}  // namespace

double OdDbTableStyle::textHeightOfCellStyle(const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  return record ? effectiveTextHeight(*record) : 0.0;
}

OdInt32 OdDbTableStyle::alignmentOfCellStyle(const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  return record ? record->content.alignment : 1;
}

OdCmColor OdDbTableStyle::textColorOfCellStyle(const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  // The fallback is a colour with method kNone, unlike the row getter, which returns a
  // default-constructed colour.
  return record ? record->content.textColor : OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
}

OdCmColor OdDbTableStyle::backgroundColorOfCellStyle(const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  return record ? record->backgroundColor : OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
}

double OdDbTableStyle::contentRealOfCellStyle(const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  return record ? record->content.contentReal : 0.0;
}

double OdDbTableStyle::marginOfCellStyle(int marginBit, const OdString& name) const {
  const OdTableCellStyleRecord* record = namedStyle(this, name);
  return record ? record->margin(marginBit) : 0.0;
}

OdInt32 OdDbTableStyle::gridLineWeightOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  return line ? line->lineweight : -3;
}

OdCmColor OdDbTableStyle::gridColorOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  return line ? line->color : OdCmColor();
}

OdInt32 OdDbTableStyle::gridVisibilityOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  return line ? line->visibility : 0;
}

double OdDbTableStyle::gridDoubleLineSpacingOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  return line ? line->doubleLineSpacing : 0.0;
}

OdInt32 OdDbTableStyle::gridLineStyleOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  // The fallback line style is 1, not 0.
  return line ? line->lineStyle : 1;
}

OdDbObjectId OdDbTableStyle::gridLinetypeOfCellStyle(int gridType, const OdString& name) const {
  const OdTableGridLineRecord* line = gridLineOf(namedStyle(this, name), gridType);
  return line ? line->linetypeId : OdDbObjectId();
}

// A newly constructed style gives 3, since the base record is not part of the array.
int OdDbTableStyle::numCellStyles() const {
  assertReadEnabled();
  return int(OdDbTableStyleImpl::getImpl(this)->m_cellStyles.size());
}

// ---- database defaults -------------------------------------------------------------------------

void OdDbTableStyle::setDefaultsFromDatabase(OdDbDatabase* db) {
  // A style already in a database can omit the argument; one that is in none must be given a
  // database or the call throws.
  if (!db) db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(this);
  // Any nonzero MEASUREMENT selects the metric sizes: margin 1.5, text 4.5 and title 6.0 instead
  // of 0.06, 0.18 and 0.25.
  const bool metric = db->getMEASUREMENT() != 0;
  const double margin = metric ? 1.5 : 0.06;
  const double height = metric ? 4.5 : 0.18;
  const double titleHeight = metric ? 6.0 : 0.25;
  impl->m_flags = 0;
  impl->m_horizontalMargin = margin;
  impl->m_verticalMargin = margin;
  impl->m_flowDirection = 0;
  impl->m_titleSuppressed = false;
  impl->m_headerSuppressed = false;
  for (int i = 0; i < 3; ++i) {
    // Works by position on the first three entries and throws if the array is shorter. User-named
    // styles after them are left alone.
    OdTableCellStyleRecord& record = impl->cellStyleAt(i);
    record.content.textHeight = height;
    record.content.textStyleId = db->idOfStandardTextStyle();
    record.content.alignment = 5;
    record.content.textColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
    record.backgroundColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
    record.backgroundEnabled = false;
    for (int k = 0; k < 6; ++k) {
      OdTableGridLineRecord& line = record.gridLines[std::size_t(k)];
      line.lineweight = -2;
      line.visibility = 0;
      line.color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
      // Each line stores its own type as a bit, so slot 3 gets 8.
      line.gridType = 1 << k;
      line.linetypeId = db->idOfByBlockLinetype();
    }
    record.marginsSet = 1;
    record.margins.fill(margin);
  }
  // These two lines must follow the loop, which gives all three styles the same height and
  // alignment: the title gets its larger text, and the data rows go from alignment 5 to 2.
  impl->cellStyleAt(1).content.textHeight = titleHeight;
  impl->cellStyleAt(0).content.alignment = 2;
}

// ---- audit -------------------------------------------------------------------------------------

void OdDbTableStyleImpl::audit(OdDbObject* style, OdDbAuditInfo* auditInfo) {
  OdDbDatabase* db = database();
  if (!db) throw OdError(eNoDatabase);
  const bool fix = auditInfo->wantsFixes();
  int errors = 0;
  // Covers up to three leading entries; the size test keeps a shorter array from being read past
  // its end.
  for (int i = 0; i < 3 && i < int(m_cellStyles.size()); ++i) {
    OdTableCellStyleRecord& record = m_cellStyles[std::size_t(i)];
    double height = 0.0;
    bool shapeFile = false;
    // Only the return value is used. A null id, an id that cannot be opened and an object of
    // another class all count as errors.
    if (odDbTextStyleFacts(record.content.textStyleId, height, shapeFile)) continue;
    ++errors;
    OdString value;
    value.format(u"TextStyle (%ls)", OdDbHandle(record.content.textStyleId.handle()).ascii().c_str());
    auditInfo->printError(odDbGetObjectName(style), value, u"Invalid", u"Set to Default");
    // The error is reported either way, but the id is replaced only when fixes are wanted.
    if (fix) record.content.textStyleId = db->idOfStandardTextStyle();
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    // Every error found here is repairable, so two bad styles give two found and, when fixing, two
    // fixed.
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

void OdDbTableStyle::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  if (!auditInfo) return;
  // Write access is taken only when repairs may follow, so an audit that merely checks leaves the
  // object open as it was.
  if (auditInfo->wantsFixes() && !isOpenForWriteFlag()) upgradeToWrite();
  OdDbTableStyleImpl::getImpl(this)->audit(this, auditInfo);
}
