// The effective formats of a table's data: a property is found in the content's format, the
// cell's, the row's and at last the table style's cell style in force, and a property set is
// marked as set only where it differs from what it would inherit. Also the cell style names.
#include <cmath>
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbLinkedData.h"
#include "db/tableentity/OdFormattedTableLookup.h"
#include "platform/kernel/OdError.h"

namespace {

// The cell style a row of a table style falls back to when a name is unknown.
const OdChar* const kFormatsDataCellStyle = u"_DATA";

// Either word is enough for a property to count as set. formatsMark writes both alike, but
// addOverrideFlags touches overrideFlags alone, so the two can differ.
bool formatsHolds(const OdTableFormat& format, OdInt32 bit) {
  return ((format.overrideFlags | format.contentPropertyFlags) & bit) != 0;
}
// Clearing has to reach both words, because formatsHolds would still find a bit left in one of
// them and the stored value would go on hiding the inherited one.
void formatsMark(OdTableFormat& format, OdInt32 bit, bool set) {
  if (set) {
    format.overrideFlags |= bit;
    format.contentPropertyFlags |= bit;
  } else {
    format.overrideFlags &= ~bit;
    format.contentPropertyFlags &= ~bit;
  }
}

// Reals match within 1e-10, so a tiny rounding difference does not count as a change: 0.18 and
// 0.18 + 1e-12 are the same, 0.18 and 0.181 are not. Colours and ids below use their own equality.
bool formatsSame(double a, double b) { return std::fabs(a - b) <= 1e-10; }
bool formatsSame(const OdCmColor& a, const OdCmColor& b) { return a == b; }
bool formatsSame(const OdDbObjectId& a, const OdDbObjectId& b) { return a == b; }

// One content property: its bit, its field, the table style's value for a cell style, the
// default a column or the table gives, and what a row inherits without a cell style.
template <class T>
struct FormatsProperty {
  OdInt32 bit;
  // A pointer to member, so that one template can read and write whichever field of a format the
  // property keeps.
  T OdTableFormat::*field;
  // A plain function pointer: the lambdas given below capture nothing, which is what lets them
  // convert to it.
  T (*fromStyle)(const OdDbTableStyle&, const OdString&);
  // Readers use this when no marked format and no named cell style gives a value.
  T fallback;
  // Only formatsSetValue uses this, as the value a row is compared with when no cell style is
  // found. For the text height it is 0.0 while fallback is 0.18, so setting 0.18 on such a row
  // still differs and is marked.
  T rowFallback;
  bool failsOutside;  // outside the grid: OdError 5, else the fallback
};

const FormatsProperty<double>& formatsRotation() {
  static const FormatsProperty<double> property{
      kTablePropRotation,
      &OdTableFormat::rotation,
      [](const OdDbTableStyle& style, const OdString& name) {
        return style.contentRealOfCellStyle(name);
      },
      0.0,
      0.0,
      true};
  return property;
}
// The colours are made inside a function static, hence on first use and not during the start of
// the program, when other globals may not be built yet.
const FormatsProperty<OdCmColor>& formatsContentColor() {
  static const FormatsProperty<OdCmColor> property{
      kTablePropContentColor,
      &OdTableFormat::contentColor,
      [](const OdDbTableStyle& style, const OdString& name) {
        return style.textColorOfCellStyle(name);
      },
      OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock),
      OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByLayer),
      true};
  return property;
}
// The one property here that reads as its fallback, a null id, instead of throwing when the
// address lies outside the grid. Setting it there still throws, since formatsSetValue makes no use
// of failsOutside.
const FormatsProperty<OdDbObjectId>& formatsTextStyle() {
  static const FormatsProperty<OdDbObjectId> property{
      kTablePropTextStyle,
      &OdTableFormat::textStyleId,
      [](const OdDbTableStyle& style, const OdString& name) {
        return style.textStyleOfCellStyle(name);
      },
      OdDbObjectId(),
      OdDbObjectId(),
      false};
  return property;
}
const FormatsProperty<double>& formatsTextHeight() {
  static const FormatsProperty<double> property{
      kTablePropTextHeight,
      &OdTableFormat::textHeight,
      [](const OdDbTableStyle& style, const OdString& name) {
        return style.textHeightOfCellStyle(name);
      },
      0.18,
      0.0,
      true};
  return property;
}

// The last step of a search: it turns the id of the cell style in force into a name and asks the
// table style by that name. A table without a style and an id without a name both give the
// caller's own default. Column -1 asks for the row's style.
template <class T>
T formatsFromStyleOr(const OdLinkedTableData& data, const FormatsProperty<T>& property, OdInt32 row,
                     OdInt32 column, const T& otherwise) {
  const OdDbTableStylePtr style = odFormattedTableStyle(data);
  if (style.isNull()) return otherwise;
  const OdString name = style->cellStyleNameById(odFormattedTableCellStyleId(data, row, column));
  return name.isEmpty() ? otherwise : property.fromStyle(*style, name);
}

template <class T>
T formatsOutside(const FormatsProperty<T>& property) {
  if (property.failsOutside) throw OdError(eInvalidInput);
  return property.fallback;
}

// A row, a column or the table.
template <class T>
T formatsLineValue(const OdLinkedTableData& data, const FormatsProperty<T>& property, OdInt32 row,
                   OdInt32 column) {
  // Null means that the address has no format, which formatsOutside turns into an error or the
  // fallback.
  const OdTableFormat* format = odFormattedTableFormatAt(data, row, column, 0);
  if (!format) return formatsOutside(property);
  if (formatsHolds(*format, property.bit)) return format->*property.field;
  // Columns and the table itself do not consult the table style; only a row goes on to it.
  if (row == -1) return property.fallback;
  return formatsFromStyleOr(data, property, row, -1, property.fallback);
}

// Searches from the narrowest place outwards and stops at the first format that holds the
// property: the content, the cell, then either the row or the cell's style. A negative content
// skips the first step, which is how formatsSetValue learns what a content would inherit.
template <class T>
T formatsValue(const OdLinkedTableData& data, const FormatsProperty<T>& property, OdInt32 row,
               OdInt32 column, OdInt32 content) {
  if (row == -1 || column == -1) return formatsLineValue(data, property, row, column);
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) return formatsOutside(property);
  // An index past the contents is not an error: content 3 of a cell with one content reads as the
  // cell itself does.
  if (content >= 0 && std::size_t(content) < cell->contents.size()) {
    const OdTableFormat& own = cell->contents[std::size_t(content)].format;
    if (formatsHolds(own, property.bit)) return own.*property.field;
  }
  if (formatsHolds(cell->format, property.bit)) return cell->format.*property.field;
  // A cell without a style of its own takes the row's value, marked or from the row's style. Any
  // other cell bypasses the row: with a row height marked 0.25, a cell whose cellStyleId is 0
  // reads 0.25, while one with another id reads what the table style gives for it.
  if (cell->cellStyleId == 0) return formatsLineValue(data, property, row, -1);
  return formatsFromStyleOr(data, property, row, column, property.fallback);
}

// Also false where there is no cell, so the setters rule out a missing cell first, to report
// eInvalidInput for it and eIsWriteProtected for a locked one.
bool formatsCellEditable(const OdLinkedTableData& data, OdInt32 row, OdInt32 column) {
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  return cell && (cell->state &
                  (OdTableLinkedCell::kFormatLocked | OdTableLinkedCell::kFormatReadOnly)) == 0;
}

// The value is stored even when it equals the inherited one, but then the mark is cleared, so the
// place follows its parent again. Take a cell with cellStyleId 0 in a table without a style:
// setting 0.18 as height clears the mark, and once its row is set to 0.25 the cell reads 0.25.
// Setting 0.2 instead marks it, and the cell stays at 0.2.
template <class T>
void formatsSetValue(OdLinkedTableData& data, const FormatsProperty<T>& property, OdInt32 row,
                     OdInt32 column, OdInt32 content, const T& value) {
  if (row == -1 || column == -1) {
    OdTableFormat* format = odFormattedTableFormatAt(data, row, column, 0);
    if (!format) throw OdError(eInvalidInput);
    // A column or the table has nothing to be compared with, so its mark is set whatever the value
    // is; the starting value here only fills the variable.
    T inherited = value;
    bool mark = true;
    if (row != -1) {
      inherited = formatsFromStyleOr(data, property, row, -1, property.rowFallback);
      mark = !formatsSame(value, inherited);
    }
    format->*property.field = value;
    format->hasData = 1;
    formatsMark(*format, property.bit, mark);
    return;
  }
  OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) throw OdError(eInvalidInput);
  // Checked before the contents are touched, so a locked cell does not gain an empty content
  // below.
  if (!formatsCellEditable(data, row, column)) throw OdError(eIsWriteProtected);
  OdTableFormat* target = nullptr;
  T inherited;
  if (content >= 0) {
    // Content 0 of an empty cell has to be storable, so the cell gets its first content here. This
    // must come before the target is taken, because growing the vector can move the formats and
    // leave a pointer dangling.
    if (cell->contents.empty()) cell->contents.emplace_back();
    if (std::size_t(content) < cell->contents.size())
      target = &cell->contents[std::size_t(content)].format;
    // Content -1 leaves the contents out, so a value already marked on this content cannot be
    // mistaken for the inherited one.
    inherited = formatsValue(data, property, row, column, -1);
  } else {
    target = &cell->format;
    inherited = formatsLineValue(data, property, row, -1);
  }
  // Null here means an index past the contents, for example content 2 in a cell with one.
  if (!target) throw OdError(eInvalidInput);
  target->*property.field = value;
  target->hasData = 1;
  formatsMark(*target, property.bit, !formatsSame(value, inherited));
}

// The cell-level properties.
OdInt32 formatsStyleAlignment(const OdLinkedTableData& data, OdInt32 row, OdInt32 column) {
  const OdString name = odFormattedTableCellStyleName(data, row, column);
  // An empty name ends the search with alignment 1, before the style is dereferenced.
  if (name.isEmpty()) return 1;
  return odFormattedTableStyle(data)->alignmentOfCellStyle(name);
}
OdCmColor formatsStyleBackground(const OdLinkedTableData& data, OdInt32 row, OdInt32 column) {
  const OdString name = odFormattedTableCellStyleName(data, row, column);
  if (name.isEmpty()) return OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
  return odFormattedTableStyle(data)->backgroundColorOfCellStyle(name);
}

}  // namespace

// ---- cell style names ------------------------------------------------------------------------

OdString OdDbLinkedTableData::cellStyleNameAt(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  return odFormattedTableCellStyleName(data(), row, column);
}

// Only the style id is stored; properties already marked on the place keep hiding the style's
// values. Row -1 addresses a column and column -1 a row.
void OdDbLinkedTableData::setCellStyleAt(OdInt32 row, OdInt32 column, const OdString& name) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  const OdDbTableStylePtr style = odFormattedTableStyle(record);
  if (style.isNull()) throw OdError(eNotApplicable);
  const OdInt32 id = style->cellStyleIdByName(name);
  if (row == -1) {
    // The range test has to come before the index, since a number outside the vector must not
    // reach it.
    if (!odFormattedTableValidColumn(record, column)) throw OdError(eInvalidInput);
    record.columns[std::size_t(column)].cellStyleId = id;
  } else if (column == -1) {
    if (!odFormattedTableValidRow(record, row)) throw OdError(eInvalidInput);
    // An id of 0 is taken as a name not found. A row then gets the id of the data style, while a
    // column or a cell keeps the 0, which for a cell means that formatsValue follows its row.
    record.rows[std::size_t(row)].cellStyleId =
        id != 0 ? id : style->cellStyleIdByName(OdString(kFormatsDataCellStyle));
  } else {
    OdTableLinkedCell* cell = record.cellAt(row, column);
    if (!cell) throw OdError(eInvalidInput);
    cell->cellStyleId = id;
  }
}

// ---- content properties ----------------------------------------------------------------------

double OdDbFormattedTableData::rotation(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsValue(data(), formatsRotation(), row, column, content);
}
OdCmColor OdDbFormattedTableData::contentColor(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsValue(data(), formatsContentColor(), row, column, content);
}
OdDbObjectId OdDbFormattedTableData::textStyle(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsValue(data(), formatsTextStyle(), row, column, content);
}
double OdDbFormattedTableData::textHeight(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsValue(data(), formatsTextHeight(), row, column, content);
}

void OdDbFormattedTableData::setRotation(OdInt32 row, OdInt32 column, OdInt32 content,
                                         double value) {
  assertWriteEnabled();
  formatsSetValue(linkedData(), formatsRotation(), row, column, content, value);
}
void OdDbFormattedTableData::setContentColor(OdInt32 row, OdInt32 column, OdInt32 content,
                                             const OdCmColor& value) {
  assertWriteEnabled();
  formatsSetValue(linkedData(), formatsContentColor(), row, column, content, value);
}
void OdDbFormattedTableData::setTextStyle(OdInt32 row, OdInt32 column, OdInt32 content,
                                          const OdDbObjectId& value) {
  // Tested before assertWriteEnabled, so a bad id gives eInvalidInput whether or not the object is
  // open for write. Null is refused too, so this setter cannot store an empty text style.
  if (value.isNull() || !value.isLoadedOrLoadable()) throw OdError(eInvalidInput);
  assertWriteEnabled();
  formatsSetValue(linkedData(), formatsTextStyle(), row, column, content, value);
}
void OdDbFormattedTableData::setTextHeight(OdInt32 row, OdInt32 column, OdInt32 content,
                                           double value) {
  // The negated comparison refuses NaN together with 0 and negative heights; a test for value <=
  // 0.0 would let NaN through.
  if (!(value > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  formatsSetValue(linkedData(), formatsTextHeight(), row, column, content, value);
}

// ---- cell-level properties -------------------------------------------------------------------

OdInt32 OdDbFormattedTableData::alignment(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdLinkedTableData& record = data();
  // Content -1 asks for the same format that setAlignment writes to.
  const OdTableFormat* format = odFormattedTableFormatAt(record, row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  if (formatsHolds(*format, kTablePropAlignment)) return format->alignment;
  if (row == -1) return 1;
  if (column != -1) {
    // The row can be indexed directly because the lookup above has already found a format at this
    // address.
    const OdTableFormat& rowFormat = record.rows[std::size_t(row)].format;
    if (rowFormat.overrideFlags & kTablePropAlignment) return rowFormat.alignment;
  }
  return formatsStyleAlignment(record, row, column);
}

OdCmColor OdDbFormattedTableData::backgroundColor(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdLinkedTableData& record = data();
  const OdTableFormat* format = odFormattedTableFormatAt(record, row, column, 0);
  // Both background methods report an address without a format as eIsWriteProtected, where the
  // alignment methods give eInvalidInput.
  if (!format) throw OdError(eIsWriteProtected);
  if (formatsHolds(*format, kTablePropBackgroundColor)) return format->backgroundColor;
  if (row == -1) return OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
  if (column != -1) {
    // The first lookup used content 0, while setBackgroundColor writes through content -1, so the
    // cell's own format gets a test of its own.
    const OdTableFormat& own = record.cellAt(row, column)->format;
    if (own.overrideFlags & kTablePropBackgroundColor) return own.backgroundColor;
  }
  return formatsStyleBackground(record, row, column);
}

void OdDbFormattedTableData::setAlignment(OdInt32 row, OdInt32 column, OdInt32 value) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  OdTableFormat* format = odFormattedTableFormatAt(record, row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  bool mark = true;
  if (row != -1) {
    OdInt32 inherited = 1;
    if (column != -1) {
      if (!formatsCellEditable(record, row, column)) throw OdError(eIsWriteProtected);
      // A cell with a style of its own is compared with that style, any other with what its row
      // shows. If the row is marked with 5 and the cell has cellStyleId 0, giving the cell 5
      // clears its mark, and alignment still returns 5 through the row's override.
      inherited = record.cellAt(row, column)->cellStyleId != 0
                      ? formatsStyleAlignment(record, row, column)
                      : alignment(row, -1);
    } else {
      inherited = formatsStyleAlignment(record, row, -1);
    }
    mark = value != inherited;
  }
  format->alignment = value;
  format->hasData = 1;
  formatsMark(*format, kTablePropAlignment, mark);
}

void OdDbFormattedTableData::setBackgroundColor(OdInt32 row, OdInt32 column,
                                                const OdCmColor& value) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  OdTableFormat* format = odFormattedTableFormatAt(record, row, column, -1);
  if (!format) throw OdError(eIsWriteProtected);
  const bool none = value.colorMethodByte() == OdCmEntityColor::kNone;
  bool mark = true;
  if (row != -1) {
    OdCmColor inherited = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
    if (column != -1) {
      if (!formatsCellEditable(record, row, column)) throw OdError(eIsWriteProtected);
      inherited = record.cellAt(row, column)->cellStyleId != 0
                      ? formatsStyleBackground(record, row, column)
                      : backgroundColor(row, -1);
    } else {
      inherited = formatsStyleBackground(record, row, -1);
    }
    // On a row or a cell kNone is not marked, even where the inherited colour differs. A column or
    // the table skips this step and is marked with it all the same.
    mark = !none && !(value == inherited);
  }
  format->backgroundColor = value;
  // Keeps the fill switch in step with the colour: off exactly when the colour is kNone.
  format->backgroundFilled = !none;
  format->hasData = 1;
  formatsMark(*format, kTablePropBackgroundColor, mark);
}

// ---- a block content's scale ---------------------------------------------------------------

namespace {

// A scale set as a content format counts only when it is not 0; as an override always.
bool formatsHoldsScale(const OdTableFormat& format) {
  // A scale of 0.0 that only contentPropertyFlags marks is passed over and the search goes on;
  // with the bit in overrideFlags the same 0.0 is the answer.
  return (format.overrideFlags & kTablePropScale) != 0 ||
         ((format.contentPropertyFlags & kTablePropScale) != 0 && std::fabs(format.scale) > 1e-10);
}

// The scale has no table style step, so an unmarked row, column or table gives 1.0.
double formatsLineScale(const OdLinkedTableData& data, OdInt32 row, OdInt32 column) {
  const OdTableFormat* format = odFormattedTableFormatAt(data, row, column, 0);
  if (!format) throw OdError(eInvalidInput);
  return formatsHoldsScale(*format) ? format->scale : 1.0;
}

// Goes from the content to the cell to its row; the cell's cellStyleId plays no part, unlike in
// formatsValue.
double formatsScale(const OdLinkedTableData& data, OdInt32 row, OdInt32 column, OdInt32 content) {
  if (row == -1 || column == -1) return formatsLineScale(data, row, column);
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) throw OdError(eInvalidInput);
  // The range tests must stay to the left of the call, since && then stops before a bad index is
  // used.
  if (content >= 0 && std::size_t(content) < cell->contents.size() &&
      formatsHoldsScale(cell->contents[std::size_t(content)].format))
    return cell->contents[std::size_t(content)].format.scale;
  if (formatsHoldsScale(cell->format)) return cell->format.scale;
  return formatsLineScale(data, row, -1);
}

// The switch itself is this bit in contentFlags; the same bit in the property words only tells
// whether the switch was set. A cell can thus be marked and off, which hides a row that is on.
bool formatsAutoScaleOf(const OdTableFormat& format) {
  return (format.contentFlags & kTablePropAutoScale) != 0;
}

bool formatsLineAutoScale(const OdLinkedTableData& data, OdInt32 row, OdInt32 column) {
  const OdTableFormat* format = odFormattedTableFormatAt(data, row, column, 0);
  // An address without a format reads as false, where formatsLineScale throws.
  if (!format) return false;
  return (format->contentPropertyFlags & kTablePropAutoScale) != 0 && formatsAutoScaleOf(*format);
}

bool formatsAutoScale(const OdLinkedTableData& data, OdInt32 row, OdInt32 column, OdInt32 content) {
  if (row == -1 || column == -1) return formatsLineAutoScale(data, row, column);
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) return false;
  if (content >= 0 && std::size_t(content) < cell->contents.size()) {
    const OdTableFormat& own = cell->contents[std::size_t(content)].format;
    // A marked content ends the search even when its switch is off.
    if (own.contentPropertyFlags & kTablePropAutoScale) return formatsAutoScaleOf(own);
  }
  // The cell's own value counts whichever of its two words marks it.
  if (formatsHolds(cell->format, kTablePropAutoScale)) return formatsAutoScaleOf(cell->format);
  return formatsLineAutoScale(data, row, -1);
}

// The target of a content-form setter: a content (given one when the cell has none) or the
// cell's own format; null when the index is past the contents.
OdTableFormat* formatsSetterTarget(OdLinkedTableData& data, OdInt32 row, OdInt32 column,
                                   OdInt32 content) {
  // The pointer returned leads into the cell or its contents, so it must be used before the
  // contents grow again.
  OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) throw OdError(eInvalidInput);
  if (!formatsCellEditable(data, row, column)) throw OdError(eIsWriteProtected);
  if (content < 0) return &cell->format;
  if (cell->contents.empty()) cell->contents.emplace_back();
  return std::size_t(content) < cell->contents.size() ? &cell->contents[std::size_t(content)].format
                                                      : nullptr;
}

}  // namespace

double OdDbFormattedTableData::scale(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsScale(data(), row, column, content);
}

bool OdDbFormattedTableData::isAutoScale(OdInt32 row, OdInt32 column, OdInt32 content) const {
  assertReadEnabled();
  return formatsAutoScale(data(), row, column, content);
}

void OdDbFormattedTableData::setScale(OdInt32 row, OdInt32 column, OdInt32 content, double value) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  // A row is marked here without a comparison, so 1.0 on a row counts as set, whereas a cell is
  // marked only when it differs.
  if (row == -1 || column == -1) {
    OdTableFormat* format = odFormattedTableFormatAt(record, row, column, 0);
    if (!format) throw OdError(eInvalidInput);
    format->scale = value;
    format->hasData = 1;
    formatsMark(*format, kTablePropScale, true);
    return;
  }
  // A content inherits from its cell, the cell from its row. With a row scale of 2.0, giving the
  // cell 2.0 clears its mark and it goes on following the row; 3.0 marks it.
  const double inherited =
      content >= 0 ? formatsScale(record, row, column, -1) : formatsLineScale(record, row, -1);
  OdTableFormat* target = formatsSetterTarget(record, row, column, content);
  if (!target) throw OdError(eInvalidInput);
  target->scale = value;
  target->hasData = 1;
  formatsMark(*target, kTablePropScale, !formatsSame(value, inherited));
}

void OdDbFormattedTableData::setAutoScale(OdInt32 row, OdInt32 column, OdInt32 content,
                                          bool value) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  // Writes only the switch; the marks follow separately, because a row, column or table and a cell
  // have different rules for them.
  const auto store = [value](OdTableFormat& format) {
    if (value)
      format.contentFlags |= kTablePropAutoScale;
    else
      format.contentFlags &= ~kTablePropAutoScale;
    format.hasData = 1;
  };
  if (row == -1 || column == -1) {
    OdTableFormat* format = odFormattedTableFormatAt(record, row, column, 0);
    if (!format) throw OdError(eInvalidInput);
    store(*format);
    // Here the mark follows the value, so a row that was never set and one set to false read
    // alike: formatsLineAutoScale gives false for both.
    if (value)
      format->contentPropertyFlags |= kTablePropAutoScale;
    else
      format->contentPropertyFlags &= ~kTablePropAutoScale;
    return;
  }
  const bool inherited = content >= 0 ? formatsAutoScale(record, row, column, -1)
                                      : formatsLineAutoScale(record, row, -1);
  OdTableFormat* target = formatsSetterTarget(record, row, column, content);
  if (!target) throw OdError(eInvalidInput);
  store(*target);
  // Only a deviation is marked: false in a cell whose row is on gets a mark and reads false, while
  // true there clears the mark and the row's true shows through.
  if (value != inherited)
    target->contentPropertyFlags |= kTablePropAutoScale;
  else
    target->contentPropertyFlags &= ~kTablePropAutoScale;
}

bool OdDbFormattedTableData::isFormatEditable(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  return formatsCellEditable(data(), row, column);
}
