// The arithmetic of a cell formula, the text after "\AcExpr " in an expression field's code:
// numbers, cell references (column letters and a row number counted from 1, "B3" the third
// row's second cell), + - * / ^ (the power binding tighter than a leading minus and grouping to
// the right), parentheses, and the functions Sum, Average and Count (without case) over ranges
// ("A1:B3", corners in either order) and expressions separated by commas. The cells' values come
// from the caller, which knows the table; nothing here knows tables or fields.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Why a formula has no value.
enum class OdTableFormulaError {
  kNone,
  kSyntax,          // not an expression of the forms above
  kOutsideTable,    // a reference to a row or column the table does not have
  kCycle,           // the formula reaches its own cell again through the cells it refers to
  kDivisionByZero,  // a division by 0, or 0 raised to a negative power
  kNotANumber,      // arithmetic on a text that is not a number, or a result that is none
  kTooMuchWork,     // deeper or longer than the evaluation allows
};

// What a referenced cell holds for a formula: a number, nothing (0 in arithmetic, left out by
// the functions), a text that is not a number (an error in arithmetic, left out by the
// functions), or the error of the formula the cell holds itself.
struct OdTableFormulaCellValue {
  enum Kind { kNumber, kEmpty, kText, kError };
  Kind kind = kEmpty;
  double number = 0.0;
  OdTableFormulaError error = OdTableFormulaError::kNone;
};

struct OdTableFormulaResult {
  double value = 0.0;
  OdTableFormulaError error = OdTableFormulaError::kNone;
};

// The cell (zero-based row and column, inside the table) a formula refers to.
using OdTableFormulaCellReader = std::function<OdTableFormulaCellValue(int row, int column)>;

// Evaluates `expression` over a table of `rows` x `columns` cells. A reference outside the table
// is an error before any cell is read; every cell a reference or range names costs one unit of
// `workLeft`, which running out of makes the formula kTooMuchWork (so a hostile drawing's
// formulas cannot sum a million cells a million times).
OdTableFormulaResult odTableEvaluateFormula(std::u16string_view expression, int rows, int columns,
                                            const OdTableFormulaCellReader& readCell,
                                            std::int64_t& workLeft);
