// The effective grid lines of a table's data: a line's property comes from the line the
// address names, the facing line of the neighbour across it, the row's line, then the table
// style; the marks that say what a format sets, and their clearing; and field contents.
#include "db/annotation/fields/OdDbField.h"
#include "db/tableentity/OdDbLinkedData.h"
#include "db/tableentity/OdFormattedTableLookup.h"

namespace {

// One bit per line, so a mask can name several: 5 is 1 + 4 and reaches the top and bottom lines.
// The setters walk this list, while the getters take a single type.
constexpr int kDataGridLineTypes[] = {1, 2, 4, 8, 16, 32};

// One property of a grid line: its mark, its field, the table style's value and the value
// without a style.
template <class T>
struct DataGridLineProperty {
  // Tested in and added to gridPropertyFlags, the word that tells which fields of a line are set.
  OdInt32 bit;
  T OdTableGridFormat::*field;
  // A member function of the table style, called with the line type and the name of the cell style
  // in force.
  T (OdDbTableStyle::*fromStyle)(int, const OdString&) const;
  T fallback;
};

// Getter and setter share each of these constants, so both use the same bit and field. The
// linetype and the colour have none; their methods pass the parts one by one.
const DataGridLineProperty<OdInt32> kDataGridLineStyle{
    OdTableGridFormat::kLineStyle, &OdTableGridFormat::lineStyle,
    &OdDbTableStyle::gridLineStyleOfCellStyle, 1};
const DataGridLineProperty<OdInt32> kDataGridLineWeight{
    OdTableGridFormat::kLineWeight, &OdTableGridFormat::lineWeight,
    &OdDbTableStyle::gridLineWeightOfCellStyle, -2};
const DataGridLineProperty<OdInt32> kDataGridVisibility{
    OdTableGridFormat::kVisibility, &OdTableGridFormat::visibility,
    &OdDbTableStyle::gridVisibilityOfCellStyle, 0};
const DataGridLineProperty<double> kDataGridSpacing{
    OdTableGridFormat::kSpacing, &OdTableGridFormat::doubleLineSpacing,
    &OdDbTableStyle::gridDoubleLineSpacingOfCellStyle, 0.045};

// Content -1 picks the same format whose lines dataGridSetValue writes. Null covers both an
// address without a format and a format without that line.
const OdTableGridFormat* dataGridLineAt(const OdLinkedTableData& data, OdInt32 row, OdInt32 column,
                                        int type) {
  const OdTableFormat* format = odFormattedTableFormatAt(data, row, column, -1);
  return format ? format->findGridFormat(type) : nullptr;
}

// The neighbour's line facing a cell's top, bottom, left or right line; none for the inside
// types, at the border and for a row, a column or the table.
const OdTableGridFormat* dataGridFacingLine(const OdLinkedTableData& data, OdInt32 row,
                                            OdInt32 column, int type) {
  if (row < 0 || column < 0) return nullptr;
  switch (type) {
    // The test is needed because row - 1 would be -1 for the first row, and that addresses the
    // column instead of a neighbour. The same holds for column - 1 below.
    case 1:
      return row > 0 ? dataGridLineAt(data, row - 1, column, 4) : nullptr;
    case 4:
      // The bottom of cell (2, 3) is matched with the top of cell (3, 3). There is no upper test
      // here: for the last row it is left to the lookup to find no format.
      return dataGridLineAt(data, row + 1, column, 1);
    case 8:
      return column > 0 ? dataGridLineAt(data, row, column - 1, 32) : nullptr;
    case 32:
      return dataGridLineAt(data, row, column + 1, 8);
    default:
      return nullptr;
  }
}

// Two neighbouring cells each keep a format for the edge between them, so an edge set from one
// side has to show from the other. If only cell (2, 0) has a weight of 30 marked on its top line,
// reading the bottom of cell (1, 0) finds no mark of its own and returns 30. When both are marked,
// each cell reads its own.
template <class T>
T dataGridValue(const OdLinkedTableData& data, OdInt32 row, OdInt32 column, int type, OdInt32 bit,
                T OdTableGridFormat::*field, const T& fallback,
                T (OdDbTableStyle::*fromStyle)(int, const OdString&) const) {
  const OdTableGridFormat* own = dataGridLineAt(data, row, column, type);
  // The addressed line must exist even when the value would come from elsewhere; this is how a bad
  // address is reported.
  if (!own) throw OdError(eInvalidInput);
  if (own->gridPropertyFlags & bit) return own->*field;
  if (const OdTableGridFormat* facing = dataGridFacingLine(data, row, column, type);
      facing && (facing->gridPropertyFlags & bit))
    return facing->*field;
  // For a column this asks for (-1, -1), the table's own line. For a row or the table it repeats
  // the first lookup and finds nothing new.
  if (const OdTableGridFormat* line = dataGridLineAt(data, row, -1, type);
      line && (line->gridPropertyFlags & bit))
    return line->*field;
  const OdDbTableStylePtr style = odFormattedTableStyle(data);
  // The fallback serves only a table without a style; otherwise the style's answer is returned as
  // it is.
  if (style.isNull()) return fallback;
  return ((*style).*fromStyle)(type, odFormattedTableCellStyleName(data, row, column));
}

template <class T>
T dataGridValue(const OdLinkedTableData& data, OdInt32 row, OdInt32 column, int type,
                const DataGridLineProperty<T>& property) {
  return dataGridValue(data, row, column, type, property.bit, property.field, property.fallback,
                       property.fromStyle);
}

// Unlike the content properties, a value is marked without comparing it with the inherited one.
// Only the addressed format is written: the neighbour's facing line stays as it is and, if marked,
// still wins when that neighbour is read.
template <class T>
void dataGridSetValue(OdLinkedTableData& data, OdInt32 row, OdInt32 column, int mask, OdInt32 bit,
                      T OdTableGridFormat::*field, const T& value) {
  OdTableFormat* format = odFormattedTableFormatAt(data, row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  for (int type : kDataGridLineTypes) {
    if (!(mask & type)) continue;
    OdTableGridFormat* line = format->findGridFormat(type);
    // A line the format does not have is skipped, so a mask naming only such lines changes nothing
    // and raises no error.
    if (!line) continue;
    line->*field = value;
    line->gridPropertyFlags |= bit;
    line->present = true;
    format->hasData = 1;
  }
}

}  // namespace

OdInt32 OdDbFormattedTableData::gridLineStyle(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  return dataGridValue(data(), row, column, type, kDataGridLineStyle);
}
OdInt32 OdDbFormattedTableData::gridLineWeight(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  return dataGridValue(data(), row, column, type, kDataGridLineWeight);
}
OdDbObjectId OdDbFormattedTableData::gridLinetype(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  // Without a table style an unmarked line reads as a null id.
  return dataGridValue(data(), row, column, type, OdInt32(OdTableGridFormat::kLinetype),
                       &OdTableGridFormat::linetypeId, OdDbObjectId(),
                       &OdDbTableStyle::gridLinetypeOfCellStyle);
}
OdCmColor OdDbFormattedTableData::gridColor(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  return dataGridValue(data(), row, column, type, OdInt32(OdTableGridFormat::kColor),
                       &OdTableGridFormat::color,
                       OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock),
                       &OdDbTableStyle::gridColorOfCellStyle);
}
OdInt32 OdDbFormattedTableData::gridVisibility(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  return dataGridValue(data(), row, column, type, kDataGridVisibility);
}
double OdDbFormattedTableData::gridDoubleLineSpacing(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  return dataGridValue(data(), row, column, type, kDataGridSpacing);
}

void OdDbFormattedTableData::setGridLineStyle(OdInt32 row, OdInt32 column, int mask,
                                              OdInt32 value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, kDataGridLineStyle.bit,
                   kDataGridLineStyle.field, value);
}
void OdDbFormattedTableData::setGridLineWeight(OdInt32 row, OdInt32 column, int mask,
                                               OdInt32 value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, kDataGridLineWeight.bit,
                   kDataGridLineWeight.field, value);
}
void OdDbFormattedTableData::setGridLinetype(OdInt32 row, OdInt32 column, int mask,
                                             const OdDbObjectId& value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, OdInt32(OdTableGridFormat::kLinetype),
                   &OdTableGridFormat::linetypeId, value);
}
void OdDbFormattedTableData::setGridColor(OdInt32 row, OdInt32 column, int mask,
                                          const OdCmColor& value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, OdInt32(OdTableGridFormat::kColor),
                   &OdTableGridFormat::color, value);
}
void OdDbFormattedTableData::setGridVisibility(OdInt32 row, OdInt32 column, int mask,
                                               OdInt32 value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, kDataGridVisibility.bit,
                   kDataGridVisibility.field, value);
}
void OdDbFormattedTableData::setGridDoubleLineSpacing(OdInt32 row, OdInt32 column, int mask,
                                                      double value) {
  assertWriteEnabled();
  dataGridSetValue(linkedData(), row, column, mask, kDataGridSpacing.bit, kDataGridSpacing.field,
                   value);
}

OdInt32 OdDbFormattedTableData::gridPropertyFlags(OdInt32 row, OdInt32 column, int type) const {
  assertReadEnabled();
  // These are the marks of this one line, with nothing taken from the neighbour, the row or the
  // style. A 0 can also mean that the address has no such line.
  const OdTableGridFormat* line = dataGridLineAt(data(), row, column, type);
  return line ? line->gridPropertyFlags : 0;
}

OdInt32 OdDbFormattedTableData::overrideFlags(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  // contentPropertyFlags is left out, so a 0 here does not prove that the place inherits:
  // formatsHolds accepts either word.
  const OdTableFormat* format = odFormattedTableFormatAt(data(), row, column, content);
  return format ? format->overrideFlags : 0;
}

void OdDbFormattedTableData::clearOverrides(OdInt32 row, OdInt32 column) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  OdTableFormat* format = odFormattedTableFormatAt(record, row, column, 0);
  if (!format) return;
  // Both words must become 0, since either one makes a property count as set. The stored values
  // stay in the format, but the searches pass over them.
  const auto clearMarks = [](OdTableFormat& marked) {
    marked.overrideFlags = 0;
    marked.contentPropertyFlags = 0;
  };
  clearMarks(*format);
  // The lines are reached through content -1, as in dataGridLineAt. The neighbours' facing lines
  // keep their marks, so a cleared edge can still read a neighbour's value.
  if (OdTableFormat* own = odFormattedTableFormatAt(record, row, column, -1))
    for (OdTableGridFormat& line : own->gridLines) {
      line.gridPropertyFlags = 0;
      line.present = false;
    }
  // A cell has marks in its own format and in each content as well; any left in place would still
  // hide the row and the style.
  if (OdTableLinkedCell* cell = record.cellAt(row, column)) {
    clearMarks(cell->format);
    for (OdTableCellContent& content : cell->contents) clearMarks(content.format);
  }
}

// The caller's flags choose which properties are filled in, with the effective values from the
// getters above; the other fields keep what they held.
void OdDbFormattedTableData::getGridProperties(OdInt32 row, OdInt32 column, int type,
                                               OdTableGridLineProperties& properties) const {
  assertReadEnabled();
  // Returns with nothing changed when the line does not exist, before a getter could throw
  // eInvalidInput for it.
  if (!dataGridLineAt(data(), row, column, type)) return;
  const OdInt32 wanted = properties.flags;
  if (wanted & OdTableGridFormat::kColor) properties.color = gridColor(row, column, type);
  if (wanted & OdTableGridFormat::kSpacing)
    properties.doubleLineSpacing = gridDoubleLineSpacing(row, column, type);
  if (wanted & OdTableGridFormat::kLineStyle)
    properties.lineStyle = gridLineStyle(row, column, type);
  if (wanted & OdTableGridFormat::kLineWeight)
    properties.lineWeight = gridLineWeight(row, column, type);
  if (wanted & OdTableGridFormat::kVisibility)
    properties.visibility = gridVisibility(row, column, type);
  if (wanted & OdTableGridFormat::kLinetype)
    properties.linetypeId = gridLinetype(row, column, type);
}

// Only the fields named in the flags are copied and marked. A property left out keeps its old
// value and its old mark, so several calls can build up one line.
void OdDbFormattedTableData::setGridProperties(OdInt32 row, OdInt32 column, int mask,
                                               const OdTableGridLineProperties& properties) {
  assertWriteEnabled();
  OdTableFormat* format = odFormattedTableFormatAt(linkedData(), row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  const OdInt32 given = properties.flags;
  for (int type : kDataGridLineTypes) {
    if (!(mask & type)) continue;
    OdTableGridFormat* line = format->findGridFormat(type);
    if (!line) continue;
    if (given & OdTableGridFormat::kLineStyle) line->lineStyle = properties.lineStyle;
    if (given & OdTableGridFormat::kLineWeight) line->lineWeight = properties.lineWeight;
    if (given & OdTableGridFormat::kLinetype) line->linetypeId = properties.linetypeId;
    if (given & OdTableGridFormat::kColor) line->color = properties.color;
    if (given & OdTableGridFormat::kVisibility) line->visibility = properties.visibility;
    if (given & OdTableGridFormat::kSpacing) line->doubleLineSpacing = properties.doubleLineSpacing;
    line->gridPropertyFlags |= given;
    line->present = true;
    format->hasData = 1;
  }
}

void OdDbFormattedTableData::setGridPropertiesInRange(const OdTableCellRange& range, int mask,
                                                      const OdTableGridLineProperties& properties) {
  assertWriteEnabled();
  const OdLinkedTableData& record = data();
  // Both corners are tested before the first write, so a range with a corner outside the grid
  // throws with no cell changed. Rows 1 to 2 and columns 0 to 1 give four calls. If bottomRow is
  // less than topRow and both corners exist, nothing is written.
  if (!record.cellAt(range.topRow, range.leftColumn) ||
      !record.cellAt(range.bottomRow, range.rightColumn))
    throw OdError(eInvalidInput);
  for (OdInt32 r = range.topRow; r <= range.bottomRow; ++r)
    for (OdInt32 c = range.leftColumn; c <= range.rightColumn; ++c)
      setGridProperties(r, c, mask, properties);
}

// Adds marks without a value, so what the line already stores becomes its effective value. An
// address without a format is passed over silently.
void OdDbFormattedTableData::addGridPropertyFlags(OdInt32 row, OdInt32 column, int mask,
                                                  OdInt32 flags) {
  assertWriteEnabled();
  OdTableFormat* format = odFormattedTableFormatAt(linkedData(), row, column, -1);
  if (!format) return;
  for (int type : kDataGridLineTypes) {
    OdTableGridFormat* line = format->findGridFormat(type);
    if (!line) return;
    if (!(mask & type)) continue;
    line->gridPropertyFlags |= flags;
    line->present = true;
  }
}

void OdDbFormattedTableData::addOverrideFlags(OdInt32 row, OdInt32 column, OdInt32 content,
                                              OdInt32 flags) {
  assertWriteEnabled();
  // Only overrideFlags changes. formatsHolds then accepts the stored value, but isAutoScale does
  // not notice the mark on a row or a content, where it asks contentPropertyFlags alone.
  if (OdTableFormat* format = odFormattedTableFormatAt(linkedData(), row, column, content))
    format->overrideFlags |= flags;
}

void OdDbFormattedTableData::setContentField(OdInt32 row, OdInt32 column, OdInt32 content,
                                             const OdDbObjectId& fieldId, OdInt32 flags) {
  assertWriteEnabled();
  OdTableLinkedCell* cell = linkedData().cellAt(row, column);
  // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison refuses
  // both ends. No content is added to an empty cell here, unlike in formatsSetValue, so that case
  // throws too.
  if (!cell || OdUInt32(content) >= cell->contents.size()) throw OdError(eInvalidInput);
  OdTableCellContent& target = cell->contents[std::size_t(content)];
  target.kind = OdTableCellContent::kContentField;
  target.objectId = fieldId;
  // The content is linked by now, also with a null id. The field itself is opened only for a real
  // id and flags equal to 1; the whole number is compared, so 3 does not count.
  if (fieldId.isNull() || flags != 1) return;
  OdDbObjectPtr object = fieldId.openObject(OdDb::kForWrite);
  OdDbFieldPtr field = OdDbField::cast(object.get());
  // An object of another class is noticed only here, when the content already refers to it.
  if (field.isNull()) throw OdError(eNotThatKindOfClass);
  field->storeFormat(cell->format.valueFormat);
}

void OdDbFormattedTableData::setCellField(OdInt32 row, OdInt32 column, const OdDbObjectId& fieldId,
                                          OdInt32 flags) {
  // The cell's field is that of its first content, so a cell without contents gives eInvalidInput.
  setContentField(row, column, 0, fieldId, flags);
}
