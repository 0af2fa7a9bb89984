// The formulas of a table's cells computed from the table itself: each formula cell's
// expression is evaluated over the grid's values, a formula it refers to being evaluated first
// (once a pass), and the results go into the formula's fields and the cells' values, which the
// layout then shows.
#include <vector>
#include "db/annotation/fields/OdDbField.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdTableFormulaExpression.h"
#include "platform/fields/OdFdFieldEngine.h"
#include "platform/kernel/OdError.h"

namespace {

// The cells all formulas of one pass may read together, and how many formulas may wait on
// each other in one chain: a drawing's formulas cannot make the pass unbounded, and a chain's
// evaluations, each nested up to the arithmetic's own limit, stay well inside a thread's stack.
constexpr std::int64_t kFormulaCellReadBudget = 4'000'000;
constexpr int kFormulaChainLimit = 32;

const OdString kFormulaCodePrefix(u"\\AcExpr ");

// The expression of a formula field: its code with the child fields filled in, after
// "\AcExpr " and before a format option (" \f "). False for a field that is no formula.
bool formulaExpressionOf(const OdDbField* field, std::u16string& expression) {
  const OdString code = field->composeFieldCode(0x1000);
  if (code.getLength() < kFormulaCodePrefix.getLength() ||
      code.left(kFormulaCodePrefix.getLength()) != kFormulaCodePrefix)
    return false;
  OdString rest = code.mid(kFormulaCodePrefix.getLength());
  const int format = rest.find(OdString(u" \\f "));
  if (format >= 0) rest = rest.left(format);
  expression.assign(rest.view());
  return true;
}

// The number a text holds as a whole ("12", "-3.5", " 7 "); false for any other text.
bool formulaNumberOfText(std::u16string_view text, double& number) {
  std::size_t at = 0, end = text.size();
  while (at < end && text[at] == u' ') ++at;
  while (end > at && text[end - 1] == u' ') --end;
  if (at == end) return false;
  double sign = 1.0;
  if (text[at] == u'-' || text[at] == u'+') sign = text[at++] == u'-' ? -1.0 : 1.0;
  double value = 0.0, scale = 1.0;
  bool digits = false, fraction = false;
  for (; at < end; ++at) {
    const char16_t c = text[at];
    if (c == u'.' && !fraction) {
      fraction = true;
    } else if (c >= u'0' && c <= u'9') {
      digits = true;
      if (fraction)
        value += (c - u'0') * (scale /= 10.0);
      else
        value = value * 10.0 + (c - u'0');
    } else {
      return false;
    }
  }
  number = sign * value;
  return digits;
}

// What a cell that holds no formula gives one: its value's number, nothing for an empty cell,
// else a text.
OdTableFormulaCellValue formulaPlainCellValue(const OdDbLegacyTableCell& cell) {
  OdTableFormulaCellValue out;
  if (cell.cellType != OdDbLegacyTableCell::kTextCell) {
    out.kind = OdTableFormulaCellValue::kText;
    return out;
  }
  OdInt32 whole = 0;
  double real = 0.0;
  OdString text;
  if (cell.value.getLong(whole)) {
    out.kind = OdTableFormulaCellValue::kNumber, out.number = whole;
  } else if (cell.value.getDouble(real)) {
    out.kind = OdTableFormulaCellValue::kNumber, out.number = real;
  } else if (cell.value.getString(text)) {
    if (formulaNumberOfText(text.view(), out.number))
      out.kind = OdTableFormulaCellValue::kNumber;
    else if (OdString(text).trim().isEmpty())
      out.kind = OdTableFormulaCellValue::kEmpty;
    else
      out.kind = OdTableFormulaCellValue::kText;
  } else if (cell.value.hasDataType()) {
    out.kind = OdTableFormulaCellValue::kText;  // a date, a point, an id: no number
  }
  return out;
}

struct FormulaCellState {
  enum Stage { kPlain, kPending, kEvaluating, kDone };
  Stage stage = kPlain;
  std::u16string expression;
  OdTableFormulaResult result;
};

class FormulaPass {
 public:
  explicit FormulaPass(const OdDbTable* table)
      : m_table(table), m_rows(int(table->numRows())), m_columns(int(table->numColumns())) {
    m_cells.resize(std::size_t(m_rows) * std::size_t(m_columns));
  }

  // Marks the formula cells; false when the table has none.
  bool findFormulas() {
    bool any = false;
    for (int r = 0; r < m_rows; ++r)
      for (int c = 0; c < m_columns; ++c) {
        const OdDbLegacyTableCell& cell = m_table->cell(OdUInt32(r), OdUInt32(c));
        if (cell.cellType != OdDbLegacyTableCell::kTextCell || cell.contentId.isNull()) continue;
        OdDbObjectPtr object;
        if (cell.contentId.tryOpenReferenced(object, OdDb::kForRead) != eOk) continue;
        const OdDbField* field = OdDbField::cast(object.get()).get();
        FormulaCellState& state = at(r, c);
        if (field && formulaExpressionOf(field, state.expression)) {
          state.stage = FormulaCellState::kPending;
          any = true;
        }
      }
    return any;
  }

  const FormulaCellState& evaluated(int row, int column) {
    FormulaCellState& state = at(row, column);
    if (state.stage == FormulaCellState::kPending) {
      state.stage = FormulaCellState::kEvaluating;
      if (++m_chain > kFormulaChainLimit) {
        state.result.error = OdTableFormulaError::kTooMuchWork;
      } else {
        state.result = odTableEvaluateFormula(
            state.expression, m_rows, m_columns, [this](int r, int c) { return cellValue(r, c); },
            m_budget);
      }
      --m_chain;
      state.stage = FormulaCellState::kDone;
    }
    return state;
  }

  int rows() const { return m_rows; }
  int columns() const { return m_columns; }
  FormulaCellState& at(int row, int column) {
    return m_cells[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)];
  }

 private:
  OdTableFormulaCellValue cellValue(int row, int column) {
    const FormulaCellState& state = at(row, column);
    OdTableFormulaCellValue out;
    if (state.stage == FormulaCellState::kPlain)
      return formulaPlainCellValue(m_table->cell(OdUInt32(row), OdUInt32(column)));
    if (state.stage == FormulaCellState::kEvaluating) {
      out.kind = OdTableFormulaCellValue::kError, out.error = OdTableFormulaError::kCycle;
      return out;
    }
    const FormulaCellState& done = evaluated(row, column);
    if (done.result.error != OdTableFormulaError::kNone)
      out.kind = OdTableFormulaCellValue::kError, out.error = done.result.error;
    else
      out.kind = OdTableFormulaCellValue::kNumber, out.number = done.result.value;
    return out;
  }

  const OdDbTable* m_table;
  int m_rows;
  int m_columns;
  std::vector<FormulaCellState> m_cells;
  std::int64_t m_budget = kFormulaCellReadBudget;
  int m_chain = 0;
};

// The field that computed the formula: the expression child of a text field over one, else the
// field itself.
OdDbFieldPtr formulaExpressionField(const OdDbFieldPtr& field) {
  if (field->isTextFieldWithChildren()) {
    OdDbFieldPtr child = field->openChildAt(0, OdDb::kForWrite);
    if (!child.isNull()) return child;
  }
  return field;
}

// A successful result: the fields take the number and show it by their format at the
// drawing's precision; the cell's value is the number with that text.
void formulaStoreResult(OdDbTable* table, int row, int column, const OdDbFieldPtr& field,
                        double result) {
  OdDbFieldPtr expression = formulaExpressionField(field);
  OdValue value(result);
  value.setFormatString(expression->fetchFormat());
  expression->setValue(value);
  const OdString shown =
      value.format(expression->formatWithDefaultPrecision(), 0, table->hostDatabase());
  expression->setValueString(shown);
  if (expression.get() != field.get()) {
    field->setValue(value);
    field->setValueString(shown);
  }
  value.setFormattedText(shown);
  table->setValue(OdUInt32(row), OdUInt32(column), value);
}

// A failed one: the fields show the engine's error text in place of what they showed and keep
// their values, and so does the cell.
void formulaStoreFailure(OdDbTable* table, int row, int column, const OdDbFieldPtr& field) {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  OdDbFieldPtr expression = formulaExpressionField(field);
  const OdString shown =
      engine.isNull() ? expression->valueString() : engine->errorText(expression->valueString());
  expression->setValueString(shown);
  if (expression.get() != field.get()) field->setValueString(shown);
  OdValue value;
  value.setFormattedText(shown);
  table->setValue(OdUInt32(row), OdUInt32(column), value);
}

// Stores the result of one formula cell in its fields and the cell; false when the cell names
// no field to store it in.
bool formulaStore(OdDbTable* table, int row, int column, const OdTableFormulaResult& result) {
  OdDbObjectPtr object;
  if (table->cell(OdUInt32(row), OdUInt32(column))
          .contentId.tryOpenReferenced(object, OdDb::kForWrite) != eOk)
    return false;
  OdDbFieldPtr field = OdDbField::cast(object.get());
  if (field.isNull()) return false;
  if (result.error == OdTableFormulaError::kNone)
    formulaStoreResult(table, row, column, field, result.value);
  else
    formulaStoreFailure(table, row, column, field);
  return true;
}

}  // namespace

int OdDbTable::evaluateCellFormulas() {
  assertWriteEnabled();
  FormulaPass pass(this);
  if (!pass.findFormulas()) return 0;
  int failures = 0;
  for (int r = 0; r < pass.rows(); ++r)
    for (int c = 0; c < pass.columns(); ++c) {
      if (pass.at(r, c).stage == FormulaCellState::kPlain) continue;
      const OdTableFormulaResult result = pass.evaluated(r, c).result;
      if (formulaStore(this, r, c, result) && result.error != OdTableFormulaError::kNone)
        ++failures;
    }
  return failures;
}

OdResult OdDbTable::evaluateCellFormula(OdUInt32 row, OdUInt32 column) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) return eNotApplicable;
  FormulaPass pass(this);
  if (!pass.findFormulas() || pass.at(int(row), int(column)).stage == FormulaCellState::kPlain)
    return eNotApplicable;
  const OdTableFormulaResult result = pass.evaluated(int(row), int(column)).result;
  if (!formulaStore(this, int(row), int(column), result)) return eNotApplicable;
  return result.error == OdTableFormulaError::kNone ? eOk : eInvalidInput;
}
