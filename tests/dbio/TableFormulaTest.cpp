// Cell formulas: the expression arithmetic over a table's values, and a table computing its
// formula cells from the cells they refer to, showing the sum, a failure as the field engine's
// error text, and the questions whether a content is a formula and what it says.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdTableFormulaExpression.h"
#include "platform/kernel/OdError.h"

namespace {

using Error = OdTableFormulaError;

// A 3 x 3 grid for the expressions: A1 2, B1 3, C1 the text "x", A2 1.5, B2 -4, C2 a formula
// that failed (a division by zero), row 3 empty.
OdTableFormulaCellValue formulaGridCell(int row, int column) {
  OdTableFormulaCellValue value;
  const std::map<std::pair<int, int>, double> numbers = {
      {{0, 0}, 2.0}, {{0, 1}, 3.0}, {{1, 0}, 1.5}, {{1, 1}, -4.0}};
  if (auto it = numbers.find({row, column}); it != numbers.end()) {
    value.kind = OdTableFormulaCellValue::kNumber, value.number = it->second;
  } else if (row == 0 && column == 2) {
    value.kind = OdTableFormulaCellValue::kText;
  } else if (row == 1 && column == 2) {
    value.kind = OdTableFormulaCellValue::kError, value.error = Error::kDivisionByZero;
  }
  return value;
}

}  // namespace

TEST(TableFormulaExpression, ArithmeticReferencesRangesAndFunctions) {
  struct Case {
    const char16_t* expression;
    double value;
    Error error;
  };
  const std::u16string deep = std::u16string(70, u'(') + u"1" + std::u16string(70, u')');
  const Case cases[] = {
      {u"(A1+B1)", 5.0, Error::kNone},
      {u"a1 * b1", 6.0, Error::kNone},  // references without case, blanks between
      {u"2+3*4", 14.0, Error::kNone},
      {u"(2+3)*4", 20.0, Error::kNone},
      {u"7/2-0.5", 3.0, Error::kNone},
      {u"2^3^2", 512.0, Error::kNone},  // the power groups to the right
      {u"-2^2", -4.0, Error::kNone},    // and binds tighter than the minus
      {u"-(A1-B1)", 1.0, Error::kNone},
      {u"--A2", 1.5, Error::kNone},
      {u"A3+1", 1.0, Error::kNone},  // an empty cell is 0
      {u"Sum(A1:B2)", 2.5, Error::kNone},
      {u"SUM(B2:A1)", 2.5, Error::kNone},             // corners in either order
      {u"sum(A1:C1, 10, A1*2)", 19.0, Error::kNone},  // the text C1 left out
      {u"Average(A1:C1)", 2.5, Error::kNone},         // of the numbers only
      {u"Count(A1:C1, A2:B3)", 4.0, Error::kNone},    // numbers counted, text and empty not
      {u"Sum(A3:C3)", 0.0, Error::kNone},
      {u"A1/0", 0.0, Error::kDivisionByZero},
      {u"A1/(B1-3)", 0.0, Error::kDivisionByZero},
      {u"0^-1", 0.0, Error::kDivisionByZero},
      {u"Average(A3:C3)", 0.0, Error::kDivisionByZero},  // no number to average
      {u"D1", 0.0, Error::kOutsideTable},
      {u"A4+1", 0.0, Error::kOutsideTable},
      {u"A0", 0.0, Error::kOutsideTable},
      {u"Sum(A1:D9)", 0.0, Error::kOutsideTable},
      {u"ZZZZZZZZZZ99999999999999", 0.0, Error::kOutsideTable},
      {u"C1+1", 0.0, Error::kNotANumber},  // arithmetic on a text
      {u"(-8)^0.5", 0.0, Error::kNotANumber},
      {u"C2+1", 0.0, Error::kDivisionByZero},  // the referred formula's own error
      {u"Sum(A1:C2)", 0.0, Error::kDivisionByZero},
      {u"A1+", 0.0, Error::kSyntax},
      {u"(A1+B1", 0.0, Error::kSyntax},
      {u"A1 B1", 0.0, Error::kSyntax},
      {u"Max(A1:B1)", 0.0, Error::kSyntax},  // no function of that name
      {u"A1:B1", 0.0, Error::kSyntax},       // a range outside a function
      {u"", 0.0, Error::kSyntax},
      {u"1..2", 0.0, Error::kSyntax},
      {deep.c_str(), 0.0, Error::kTooMuchWork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.expression).toUtf8());
    std::int64_t work = 1000;
    const OdTableFormulaResult result =
        odTableEvaluateFormula(c.expression, 3, 3, formulaGridCell, work);
    EXPECT_EQ(result.error, c.error);
    EXPECT_DOUBLE_EQ(result.value, c.value);
  }
  // Every cell a range names costs one unit of work: a range past what is left fails.
  std::int64_t work = 6;
  EXPECT_EQ(odTableEvaluateFormula(u"Sum(A1:C2)+1", 3, 3, formulaGridCell, work).error,
            Error::kDivisionByZero);
  work = 3;
  EXPECT_EQ(odTableEvaluateFormula(u"Sum(A1:B2)", 3, 3, formulaGridCell, work).error,
            Error::kTooMuchWork);
}

namespace {

class TableFormula : public dxfread::DxfReadTest {
 protected:
  // A 4 x 3 table of the fixture drawing, in its model space: the title "Sums", the header
  // "a", "b", "sum", then rows of texts and numbers.
  OdDbTablePtr makeTable() {
    r = read(dxfread::dxfText(tableTestDrawing()));
    EXPECT_FALSE(r.db.isNull()) << r.normalError;
    OdDbTablePtr table = OdDbTable::createObject();
    table->setTableStyle(r.db->getCTABLESTYLE());
    table->setSize(4, 3);
    table->setTextString(0, 0, u"Sums");
    const char16_t* header[] = {u"a", u"b", u"sum"};
    for (OdUInt32 c = 0; c < 3; ++c) table->setTextString(1, c, header[c]);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(r.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(table.get());
    return table;
  }
  static OdDbFieldPtr childOf(const OdDbTable* table, OdUInt32 row, OdUInt32 column) {
    OdDbFieldPtr parent = OdDbField::cast(table->cell(row, column).contentId.openObject().get());
    return parent.isNull() ? OdDbFieldPtr() : parent->openChildAt(0, OdDb::kForRead);
  }
  kxdump::ReadResult r;
};

}  // namespace

// "=A3+B3" shows the sum of a text that is a number and a real, in the fields and the cell; a
// formula refers to one after it (evaluated first), and the sums follow a changed cell when the
// table is closed and makes its block again.
TEST_F(TableFormula, AFormulaShowsTheSumOfItsCellsAndFollowsThemWhenTheTableRegenerates) {
  OdDbTablePtr table = makeTable();
  table->setTextString(2, 0, u"2");
  table->setValue(2, 1, OdValue(3.0));
  table->setFormulaAt(2, 2, 0, u"=A3+B3");
  table->setTextString(3, 1, u" 4.5 ");
  table->setFormulaAt(3, 0, 0, u"=C4-B4");  // refers to the formula after it
  table->setFormulaAt(3, 2, 0, u"=C3*2");
  EXPECT_EQ(table->evaluateCellFormulas(), 0);

  double sum = 0.0;
  ASSERT_TRUE(table->value(2, 2).getDouble(sum));
  EXPECT_DOUBLE_EQ(sum, 5.0);
  EXPECT_EQ(table->textString(2, 2), OdString(u"5.0000")) << "the drawing's precision, 4";
  OdDbFieldPtr child = childOf(table.get(), 2, 2);
  ASSERT_FALSE(child.isNull());
  OdValue childValue;
  ASSERT_EQ(child->fetchValue(childValue), eOk);
  EXPECT_TRUE(childValue.getDouble(sum));
  EXPECT_DOUBLE_EQ(sum, 5.0);
  EXPECT_EQ(child->valueString(), OdString(u"5.0000"));
  OdDbFieldPtr parent = OdDbField::cast(table->cell(2, 2).contentId.openObject().get());
  EXPECT_EQ(parent->composeFieldCode(2), OdString(u"5.0000")) << "what a text showing it shows";
  EXPECT_EQ(table->textString(3, 2), OdString(u"10.0000"));
  EXPECT_EQ(table->textString(3, 0), OdString(u"5.5000"));
  child.release();
  parent.release();

  // A3 changes; the table closes, regenerates its block, and the sums follow.
  table->setTextString(2, 0, u"7");
  const OdDbObjectId tableId = table->selfId();
  table.release();
  table = OdDbTable::cast(tableId.openObject(OdDb::kForRead).get());
  EXPECT_EQ(table->textString(2, 2), OdString(u"10.0000"));
  EXPECT_EQ(table->textString(3, 2), OdString(u"20.0000"));
  EXPECT_EQ(table->textString(3, 0), OdString(u"15.5000"));
}

// A reference out of the table, a cycle, a division by zero and a text in arithmetic each show
// the field engine's error text, in the cell and both fields; the cells they refer to keep
// theirs, and a formula referring to a failed one fails too.
TEST_F(TableFormula, AFailingFormulaShowsTheFieldEnginesErrorText) {
  OdDbTablePtr table = makeTable();
  table->setTextString(2, 0, u"2");
  table->setFormulaAt(2, 1, 0, u"=A3/0");
  table->setFormulaAt(2, 2, 0, u"=D3+1");  // the table has three columns
  table->setFormulaAt(3, 0, 0, u"=B4+1");  // a cycle of two
  table->setFormulaAt(3, 1, 0, u"=A4*2");
  table->setFormulaAt(3, 2, 0, u"=A2+1");  // the text "a"
  table->setFormulaAt(1, 2, 0, u"=B3+1");  // refers to a failed formula
  EXPECT_EQ(table->evaluateCellFormulas(), 6);
  for (const auto& [row, column] :
       {std::pair{2u, 1u}, {2u, 2u}, {3u, 0u}, {3u, 1u}, {3u, 2u}, {1u, 2u}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_EQ(table->textString(row, column), OdString(u"####"));
    OdDbFieldPtr child = childOf(table.get(), row, column);
    ASSERT_FALSE(child.isNull());
    EXPECT_EQ(child->valueString(), OdString(u"####"));
    OdDbFieldPtr parent = OdDbField::cast(table->cell(row, column).contentId.openObject().get());
    EXPECT_EQ(parent->composeFieldCode(2), OdString(u"####"));
  }
  EXPECT_EQ(table->textString(2, 0), OdString(u"2"));
  EXPECT_EQ(table->textString(1, 0), OdString(u"a"));

  // Mended, the formula computes again.
  table->setFormulaAt(2, 1, 0, u"=A3/4");
  EXPECT_EQ(table->evaluateCellFormulas(), 4);
  EXPECT_EQ(table->textString(2, 1), OdString(u"0.5000"));
  EXPECT_EQ(table->textString(1, 2), OdString(u"1.5000"));
}

// A chain of formulas each waiting on the next is followed 32 deep: the cells beyond that
// fail (as do those waiting on them), the rest of the chain computes.
TEST_F(TableFormula, AChainOfFormulasIsFollowedToItsLimit) {
  OdDbTablePtr table = makeTable();
  constexpr OdUInt32 kColumns = 40;
  table->setSize(1, kColumns);
  // Columns past Z are "AA".."AN": the letters of the column, then the row.
  const auto reference = [](OdUInt32 column) {
    return column < 26 ? std::string(1, char('A' + column)) + "1"
                       : std::string("A") + char('A' + column - 26) + "1";
  };
  for (OdUInt32 c = 0; c + 1 < kColumns; ++c)
    table->setFormulaAt(0, c, 0, OdString::fromUtf8("=" + reference(c + 1) + "+1"));
  table->setTextString(0, kColumns - 1, u"1");
  EXPECT_EQ(table->evaluateCellFormulas(), 33);
  EXPECT_EQ(table->textString(0, 0), OdString(u"####"));
  EXPECT_EQ(table->textString(0, 32), OdString(u"####"));
  EXPECT_EQ(table->textString(0, 33), OdString(u"7.0000"));
  EXPECT_EQ(table->textString(0, kColumns - 2), OdString(u"2.0000"));
}

// hasFormula and formulaAt: a formula's content (its code with the child filled in begins with
// "\AcExpr ") says its expression without the evaluator's name; a text, a value, another field
// and an index past the contents are none; formulaAt refuses a cell outside the grid.
TEST_F(TableFormula, AContentSaysWhetherItIsAFormulaAndWhatItSays) {
  OdDbTablePtr table = makeTable();
  table->setFormulaAt(2, 2, 0, u"=Sum(A3:B3)");
  table->setFormulaAt(3, 2, 0, u"A3");  // no "=": a text
  table->setValue(3, 1, OdValue(2.0));
  EXPECT_TRUE(table->hasFormula(2, 2, 0));
  EXPECT_EQ(table->formulaAt(2, 2, 0), OdString(u"(Sum(A3:B3))"));
  EXPECT_FALSE(table->hasFormula(3, 2, 0));
  EXPECT_EQ(table->formulaAt(3, 2, 0), OdString());
  EXPECT_FALSE(table->hasFormula(3, 1, 0));
  EXPECT_FALSE(table->hasFormula(2, 2, 1));
  EXPECT_FALSE(table->hasFormula(9, 0, 0));
  EXPECT_THROW(table->formulaAt(2, 2, 1), OdError);
  EXPECT_THROW(table->formulaAt(4, 0, 0), OdError);

  // A field of another kind is no formula, and is not computed.
  OdDbFieldPtr date = OdDbField::createObject();
  date->assignFieldCode(u"\\AcVar Date", 0);
  const OdDbObjectId dateId = r.db->addObjectWithOwner(date.get());
  date.release();
  table->setFieldId(3, 0, dateId);
  EXPECT_FALSE(table->hasFormula(3, 0, 0));
  EXPECT_EQ(table->evaluateCellFormulas(), 0);
}
