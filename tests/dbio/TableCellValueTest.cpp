// A cell's value asked with options: a string as plain text (0x8) and with "," as "." (0x8 and
// 0x2), a formula computed by its table (0x2), other bits changing nothing, and the guard that
// fails a field reaching its own cell again while it evaluates.
#include <gtest/gtest.h>
#include <string>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdDbFieldEvaluator.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/tableentity/OdDbLinkedData.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class TableCellValue : public dxfread::DxfReadTest {
 protected:
  // A 4 x 3 table in the fixture drawing's model space.
  OdDbTablePtr makeValueTable() {
    r = read(dxfread::dxfText(tableTestDrawing()));
    EXPECT_FALSE(r.db.isNull()) << r.normalError;
    OdDbTablePtr table = OdDbTable::createObject();
    table->setTableStyle(r.db->getCTABLESTYLE());
    table->setSize(4, 3);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(r.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(table.get());
    return table;
  }
  kxdump::ReadResult r;
};

OdString cellValueString(const OdValue& value) {
  OdString text;
  EXPECT_TRUE(value.getString(text)) << "data type " << value.dataType();
  return text;
}

// A field evaluator that, while it evaluates, asks its own cell's value again with option 0x2
// (when `nest` is set), keeps the error that answered, and gives the field 42.
class CellValueNestingEvaluator : public OdDbFieldEvaluator {
 public:
  OdString evaluatorId() const override { return u"KxCellValueNesting"; }
  OdResult evaluateField(OdDbField*, OdInt32, OdDbDatabase*, OdFdFieldResultImpl& result) override {
    if (nest && table) {
      try {
        table->cellValueAt(row, column, 0, 0x2);
      } catch (const OdError& error) {
        nestedError = error.code();
      }
    }
    const OdValue value(OdInt32(42));
    result.storeResultValue(&value);
    result.storeResultStatus(OdFdFieldResult::kSuccess, 0, OdString());
    return eOk;
  }
  OdDbTable* table = nullptr;  // the test's own table, open for write meanwhile
  OdUInt32 row = 0, column = 0;
  bool nest = false;
  OdResult nestedError = eOk;
};

}  // namespace

// Each case sets cell A3 and asks its value with the options: 0x8 gives the plain text of a
// string with format codes, 0x8 with 0x2 also turns "," into "."; neither alone does the other's
// work, other bits do nothing, and a number stays a number.
TEST_F(TableCellValue, OptionsGivePlainTextAndDecimalPoints) {
  OdDbTablePtr table = makeValueTable();
  struct Case {
    const char16_t* text;
    OdInt32 options;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"1,5", 0x8 | 0x2, u"1.5"},
      {u"1,5", 0x8, u"1,5"},
      {u"1,5", 0x2, u"1,5"},
      {u"1,234,5", 0xA, u"1.234.5"},
      {u"{\\C1;red} text", 0x8, u"red text"},
      {u"\\LUnder\\l,x", 0x8 | 0x2, u"Under.x"},
      {u"a\\Pb", 0x8, u"a\r\nb"},
      {u"\\S1/2;", 0x8, u"1/2"},
      {u"\\\\ {and} \\{", 0x8, u"\\ and {"},
      {u"{\\C1;red}", 0x0, u"{\\C1;red}"},
      {u"{\\C1;red},", 0x1 | 0x4 | 0x10 | 0x20 | 0x100, u"{\\C1;red},"},
      {u"plain, text", 0x8, u"plain, text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.text).toUtf8() + " options " + std::to_string(c.options));
    table->setValue(2, 0, OdValue(OdString(c.text)));
    EXPECT_EQ(cellValueString(table->cellValueAt(2, 0, 0, c.options)), OdString(c.expected));
  }
  table->setValue(2, 0, OdValue(2.5));
  double number = 0.0;
  EXPECT_TRUE(table->cellValueAt(2, 0, 0, 0x8 | 0x2).getDouble(number));
  EXPECT_DOUBLE_EQ(number, 2.5);
  // Outside the grid and past the cell's contents: an empty value.
  EXPECT_FALSE(table->cellValueAt(9, 0, 0, 0x2).hasDataType());
  EXPECT_FALSE(table->cellValueAt(2, 0, 1, 0x2).hasDataType());
}

// A formula cell asked with 0x2 is computed by its table (no regeneration before) and answers
// the sum, which its cell then shows; without 0x2 it answers what the cell held. A formula that
// fails answers no number.
TEST_F(TableCellValue, AFormulaCellAskedToEvaluateAnswersItsSum) {
  OdDbTablePtr table = makeValueTable();
  table->setTextString(2, 0, u"2");
  table->setValue(2, 1, OdValue(3.0));
  table->setFormulaAt(2, 2, 0, u"=A3+B3");
  table->setFormulaAt(3, 2, 0, u"=C3*2");  // refers to a formula not yet computed
  table->setFormulaAt(3, 0, 0, u"=D3+1");  // outside the table
  double number = 0.0;
  EXPECT_FALSE(table->cellValueAt(2, 2, 0, 0).getDouble(number));
  ASSERT_TRUE(table->cellValueAt(2, 2, 0, 0x2).getDouble(number));
  EXPECT_DOUBLE_EQ(number, 5.0);
  EXPECT_EQ(table->textString(2, 2), OdString(u"5.0000"));
  ASSERT_TRUE(table->cellValueAt(3, 2, 0, 0x2 | 0x8).getDouble(number));
  EXPECT_DOUBLE_EQ(number, 10.0);
  EXPECT_FALSE(table->cellValueAt(3, 0, 0, 0x2).getDouble(number));
  EXPECT_EQ(table->textString(3, 0), OdString(u"####"));
}

// A field whose evaluation asks its own cell again fails the nested query (its id is already
// being evaluated) and then the outer one (the cell was marked); the mark fails the next query
// once and is reset; after that the field evaluates and the cell answers its value, so the id
// left the list each time.
TEST_F(TableCellValue, AFieldReachingItsOwnCellFailsAsACircularReference) {
  OdDbTablePtr table = makeValueTable();
  OdSmartPtr<CellValueNestingEvaluator> evaluator =
      OdRxObjectImpl<CellValueNestingEvaluator>::createObject();
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  ASSERT_FALSE(engine.isNull());
  engine->registerEvaluator(evaluator.get());
  OdDbFieldPtr field = OdDbField::createObject();
  field->assignFieldCode(u"\\KxCellValueNesting", 0);
  field->setEvaluatorId(u"KxCellValueNesting");
  field->storeEvaluationOptions(63);
  const OdDbObjectId fieldId = r.db->addObjectWithOwner(field.get());
  field.release();
  table->setFieldId(1, 1, fieldId);
  evaluator->table = table.get();
  evaluator->row = 1, evaluator->column = 1;

  evaluator->nest = true;
  try {
    table->cellValueAt(1, 1, 0, 0x2);
    ADD_FAILURE() << "the outer query did not fail";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidInput);
  }
  EXPECT_EQ(evaluator->nestedError, eInvalidInput);

  evaluator->nest = false;
  EXPECT_THROW(table->cellValueAt(1, 1, 0, 0x2), OdError) << "the mark fails the next query";
  OdInt32 whole = 0;
  EXPECT_TRUE(table->cellValueAt(1, 1, 0, 0x2).getLong(whole));
  EXPECT_EQ(whole, 42);
  // Without 0x2 nothing is evaluated and nothing is guarded.
  evaluator->nest = true;
  evaluator->nestedError = eOk;
  EXPECT_TRUE(table->cellValueAt(1, 1, 0, 0).getLong(whole));
  EXPECT_EQ(evaluator->nestedError, eOk);
  engine->unregisterEvaluator(u"KxCellValueNesting");
}

// The table data object answers the same way from its own record.
TEST_F(TableCellValue, TableDataAnswersPlainTextWithDecimalPoints) {
  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(1, 2);
  OdTableCellContent one;
  one.value = OdValue(OdString(u"{\\C1;3,25}"));
  data.cellAt(0, 1)->contents.push_back(one);
  content->setData(data);
  EXPECT_EQ(cellValueString(content->cellValueAt(0, 1, 0, 0x8 | 0x2)), OdString(u"3.25"));
  EXPECT_EQ(cellValueString(content->cellValueAt(0, 1, 0, 0x8)), OdString(u"3,25"));
  EXPECT_FALSE(content->cellValueAt(0, 0, 0, 0x8).hasDataType());
  EXPECT_FALSE(content->cellValueAt(1, 0, 0, 0x8).hasDataType());
}
