// A recursive-descent reading of a cell formula that evaluates as it reads; the first error
// ends the evaluation and is its answer.
#include "db/tableentity/OdTableFormulaExpression.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Parentheses and function calls nested deeper than this are refused rather than followed down
// the stack.
constexpr int kFormulaNestingLimit = 32;

bool formulaIsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool formulaIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t formulaUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// A zero-based position. It may lie outside the table, so insideTable is checked before a cell is
// read.
struct FormulaCell {
  int row = 0;
  int column = 0;
};

// What a function gathers of its arguments.
struct FormulaAggregate {
  double sum = 0.0;
  std::int64_t count = 0;
};

// Evaluates one formula in a single pass. The parsing methods share the position m_at and the
// error m_error, and each grammar level calls the next tighter one. Once an error is set the loops
// stop and the callers unwind with values that no longer matter. The text, the cell reader and the
// work counter are not owned and must outlive the reader.
class FormulaReader {
 public:
  FormulaReader(std::u16string_view text, int rows, int columns,
                const OdTableFormulaCellReader& readCell, std::int64_t& workLeft)
      : m_text(text),
        m_rows(rows),
        m_columns(columns),
        m_readCell(readCell),
        m_workLeft(workLeft) {}

  OdTableFormulaResult evaluate() {
    OdTableFormulaResult result;
    result.value = expression();
    skipBlanks();
    // Text left over after a complete expression is an error: "1 2" reads 1 and stops before the
    // 2.
    if (!failed() && m_at != m_text.size()) fail(OdTableFormulaError::kSyntax);
    // An overflow such as 10^400 gives infinity, which passes the NaN test in signedPower and is
    // caught here.
    if (!failed() && !std::isfinite(result.value)) fail(OdTableFormulaError::kNotANumber);
    result.error = m_error;
    if (failed()) result.value = 0.0;
    return result;
  }

 private:
  bool failed() const { return m_error != OdTableFormulaError::kNone; }
  double fail(OdTableFormulaError error) {
    // Only the first error is kept, so later failures during unwinding can't hide the cause. The
    // 0.0 lets callers fail and return in one statement.
    if (!failed()) m_error = error;
    return 0.0;
  }
  void skipBlanks() {
    while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\t')) ++m_at;
  }
  bool take(char16_t c) {
    // Blanks stay skipped even when the character doesn't match.
    skipBlanks();
    if (m_at < m_text.size() && m_text[m_at] == c) {
      ++m_at;
      return true;
    }
    return false;
  }

  // sum := product (("+" | "-") product)*
  double expression() {
    double value = product();
    // Looping instead of recursing groups from the left: 8-3-2 is (8-3)-2 = 3.
    while (!failed()) {
      if (take(u'+'))
        value += product();
      else if (take(u'-'))
        value -= product();
      else
        break;
    }
    return value;
  }

  // product := signed (("*" | "/") signed)*
  double product() {
    double value = signedPower();
    while (!failed()) {
      if (take(u'*')) {
        value *= signedPower();
      } else if (take(u'/')) {
        const double divisor = signedPower();
        // A failed operand also answers 0.0, so the error is tested before the zero.
        if (failed()) break;
        if (divisor == 0.0) return fail(OdTableFormulaError::kDivisionByZero);
        value /= divisor;
      } else {
        break;
      }
    }
    return value;
  }

  // signed := ("-" | "+") signed | power; power := primary ("^" signed)?
  double signedPower() {
    // Every sign, exponent and parenthesis level passes through here and counts towards the
    // nesting limit. A number inside 31 parentheses reaches depth 32 and is accepted; one more
    // pair is refused.
    if (!enter()) return 0.0;
    double value = 0.0;
    if (take(u'-')) {
      // The sign applies to the whole power that follows, so -2^2 is -(2^2) = -4.
      value = -signedPower();
    } else if (take(u'+')) {
      value = signedPower();
    } else {
      value = primary();
      if (!failed() && take(u'^')) {
        // The exponent is read by this same method, which lets it carry a sign (2^-1 = 0.5) and
        // groups powers from the right: 2^3^2 is 2^9 = 512.
        const double exponent = signedPower();
        if (!failed()) {
          if (value == 0.0 && exponent < 0.0)
            return leave(fail(OdTableFormulaError::kDivisionByZero));
          value = std::pow(value, exponent);
          // A negative base with a fractional exponent, such as (-8)^0.5, has no real result.
          if (std::isnan(value)) return leave(fail(OdTableFormulaError::kNotANumber));
        }
      }
    }
    return leave(value);
  }

  bool enter() {
    // A refused entry is not matched by leave; the error it sets ends the evaluation anyway.
    if (++m_depth > kFormulaNestingLimit) {
      fail(OdTableFormulaError::kTooMuchWork);
      return false;
    }
    return true;
  }
  double leave(double value) {
    --m_depth;
    return value;
  }

  // primary := number | "(" sum ")" | function "(" arguments ")" | cell
  double primary() {
    skipBlanks();
    if (m_at >= m_text.size()) return fail(OdTableFormulaError::kSyntax);
    const char16_t c = m_text[m_at];
    if (formulaIsDigit(c) || c == u'.') return number();
    if (take(u'(')) {
      const double value = expression();
      if (!failed() && !take(u')')) return fail(OdTableFormulaError::kSyntax);
      return value;
    }
    if (!formulaIsLetter(c)) return fail(OdTableFormulaError::kSyntax);
    // Looks ahead without moving m_at: letters followed by "(" are a function name, otherwise
    // reference() reads the same letters again as a column.
    std::size_t end = m_at;
    while (end < m_text.size() && formulaIsLetter(m_text[end])) ++end;
    std::size_t next = end;
    while (next < m_text.size() && m_text[next] == u' ') ++next;
    if (next < m_text.size() && m_text[next] == u'(') {
      const std::u16string_view name = m_text.substr(m_at, end - m_at);
      m_at = next + 1;
      return function(name);
    }
    const std::optional<FormulaCell> cell = reference();
    if (!cell) return fail(OdTableFormulaError::kSyntax);
    if (!insideTable(*cell)) return fail(OdTableFormulaError::kOutsideTable);
    return arithmeticValue(read(*cell));
  }

  double number() {
    const std::size_t start = m_at;
    bool point = false;
    // A second point ends the number, so "1.2.3" reads as 1.2 and the rest becomes a syntax error.
    // There is no exponent form either: in "1E5" the number is 1.
    while (m_at < m_text.size() &&
           (formulaIsDigit(m_text[m_at]) || (m_text[m_at] == u'.' && !point))) {
      point = point || m_text[m_at] == u'.';
      ++m_at;
    }
    double value = 0.0, scale = 1.0;
    bool anyDigit = false, fraction = false;
    for (std::size_t i = start; i < m_at; ++i) {
      if (m_text[i] == u'.') {
        fraction = true;
        continue;
      }
      anyDigit = true;
      if (fraction) {
        // For "2.75" the 7 is added times 0.1 and the 5 times 0.01.
        scale /= 10.0;
        value += (m_text[i] - u'0') * scale;
      } else {
        value = value * 10.0 + (m_text[i] - u'0');
      }
    }
    if (!anyDigit) return fail(OdTableFormulaError::kSyntax);
    return value;
  }

  // Column letters then a row number, "AB12"; the row and column zero-based. Numbers too long
  // to be a table's stay outside it.
  std::optional<FormulaCell> reference() {
    skipBlanks();
    std::int64_t column = 0, row = 0;
    std::size_t letters = 0, digits = 0;
    while (m_at < m_text.size() && formulaIsLetter(m_text[m_at])) {
      // Letters count from A = 1, with no zero digit: "AB" is 1*26+2 = 28, which becomes column
      // 27. The caps on letters and digits keep the sums within 64 bits.
      if (letters++ < 8) column = column * 26 + (formulaUpper(m_text[m_at]) - u'A' + 1);
      ++m_at;
    }
    while (m_at < m_text.size() && formulaIsDigit(m_text[m_at])) {
      if (digits++ < 12) row = row * 10 + (m_text[m_at] - u'0');
      ++m_at;
    }
    // The position has already moved when this gives up, so a caller wanting another reading must
    // restore it.
    if (letters == 0 || digits == 0) return std::nullopt;
    if (letters > 8 || digits > 12) return FormulaCell{-1, -1};
    // Row 0, as in "A0", becomes -1 and so lies outside the table. The clamp keeps the narrowing
    // to int in range.
    return FormulaCell{int(std::min<std::int64_t>(row - 1, 1 << 30)),
                       int(std::min<std::int64_t>(column - 1, 1 << 30))};
  }

  bool insideTable(const FormulaCell& cell) const {
    return cell.row >= 0 && cell.row < m_rows && cell.column >= 0 && cell.column < m_columns;
  }

  OdTableFormulaCellValue read(const FormulaCell& cell) {
    // Each cell read costs one unit, taken before the cell is asked: with 1 left one read
    // succeeds, and the next is refused.
    if (--m_workLeft < 0) {
      fail(OdTableFormulaError::kTooMuchWork);
      return {};
    }
    OdTableFormulaCellValue value = m_readCell(cell.row, cell.column);
    if (value.kind == OdTableFormulaCellValue::kError) fail(value.error);
    return value;
  }

  // Used for a cell named on its own: an empty one is 0 and a text is an error, whereas a range
  // skips both.
  double arithmeticValue(const OdTableFormulaCellValue& value) {
    switch (value.kind) {
      case OdTableFormulaCellValue::kNumber:
        return value.number;
      case OdTableFormulaCellValue::kEmpty:
        return 0.0;
      case OdTableFormulaCellValue::kText:
        return fail(OdTableFormulaError::kNotANumber);
      case OdTableFormulaCellValue::kError:
        return 0.0;  // already the reader's error
    }
    return 0.0;
  }

  // The arguments after "name(": ranges and expressions separated by commas, then ")".
  double function(std::u16string_view name) {
    enum { kSum, kAverage, kCount } kind;
    // Names match in full and without regard to case, so "sum" is accepted and "SUMS" is not.
    const auto is = [&](std::u16string_view word) {
      return name.size() == word.size() &&
             std::equal(name.begin(), name.end(), word.begin(),
                        [](char16_t a, char16_t b) { return formulaUpper(a) == formulaUpper(b); });
    };
    if (is(u"SUM"))
      kind = kSum;
    else if (is(u"AVERAGE"))
      kind = kAverage;
    else if (is(u"COUNT"))
      kind = kCount;
    else
      return fail(OdTableFormulaError::kSyntax);
    if (!enter()) return 0.0;
    FormulaAggregate gathered;
    // At least one argument is required: in "SUM()" the first one meets ")" and fails as a syntax
    // error.
    do {
      argument(gathered);
    } while (!failed() && take(u','));
    if (!failed() && !take(u')')) fail(OdTableFormulaError::kSyntax);
    // Called for the depth alone, and on failure too, to balance enter().
    leave(0.0);
    if (failed()) return 0.0;
    if (kind == kSum) return gathered.sum;
    if (kind == kCount) return double(gathered.count);
    // An average over a range without numbers has nothing to divide by.
    if (gathered.count == 0) return fail(OdTableFormulaError::kDivisionByZero);
    return gathered.sum / double(gathered.count);
  }

  // A range "A1:B3" gathers the numbers of its cells (empty cells and texts left out); anything
  // else is an expression, whose value counts once.
  void argument(FormulaAggregate& gathered) {
    const std::size_t start = m_at;
    // A range is tried first. In "A1+2" no colon follows A1, so the position goes back to the
    // start and the whole argument is read as an expression. Thus COUNT(A1) of an empty cell is 1,
    // while COUNT(A1:A1) is 0.
    if (std::optional<FormulaCell> first = reference(); first && take(u':')) {
      const std::optional<FormulaCell> last = reference();
      if (!last) {
        fail(OdTableFormulaError::kSyntax);
        return;
      }
      if (!insideTable(*first) || !insideTable(*last)) {
        fail(OdTableFormulaError::kOutsideTable);
        return;
      }
      // The corners may be given in any order: "B3:A1" covers the same six cells as "A1:B3".
      for (int r = std::min(first->row, last->row); r <= std::max(first->row, last->row); ++r)
        for (int c = std::min(first->column, last->column);
             c <= std::max(first->column, last->column); ++c) {
          const OdTableFormulaCellValue value = read({r, c});
          if (failed()) return;
          if (value.kind == OdTableFormulaCellValue::kNumber)
            gathered.sum += value.number, ++gathered.count;
        }
      return;
    }
    m_at = start;
    const double value = expression();
    if (!failed()) gathered.sum += value, ++gathered.count;
  }

  std::u16string_view m_text;
  std::size_t m_at = 0;
  int m_rows;
  int m_columns;
  const OdTableFormulaCellReader& m_readCell;
  std::int64_t& m_workLeft;
  int m_depth = 0;
  OdTableFormulaError m_error = OdTableFormulaError::kNone;
};

}  // namespace

// The counter is lowered in place, so the caller sees what is left and can pass the same one to
// further evaluations to bound them together.
OdTableFormulaResult odTableEvaluateFormula(std::u16string_view expression, int rows, int columns,
                                            const OdTableFormulaCellReader& readCell,
                                            std::int64_t& workLeft) {
  return FormulaReader(expression, rows, columns, readCell, workLeft).evaluate();
}
