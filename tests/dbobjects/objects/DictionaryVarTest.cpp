// The dictionary variables' typed values and the variable found or made by name.
#include <gtest/gtest.h>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class DictionaryVar : public DbNewDatabaseTest {
 protected:
  // The variable belongs to no database, which is enough for reading values because the
  // conversions use its text alone.
  OdDbDictionaryVarPtr holding(const char16_t* text) {
    OdDbDictionaryVarPtr variable = OdDbDictionaryVar::createObject();
    variable->setValue(OdString(text));
    return variable;
  }
};

// A true result means that there was text to read, not that it was a number: "abc" is found and
// gives 0, and "12abc" gives its leading 12.
TEST_F(DictionaryVar, TypedValuesReadTheTextAsItsFormsGive) {
  const struct {
    const char16_t* text;
    bool intFound;
    int integer;
  } integers[] = {{u"", false, 99},
                  {u"12abc", true, 12},
                  {u"-7", true, -7},
                  {u" 42", true, 42},
                  {u"abc", true, 0}};
  for (const auto& c : integers) {
    SCOPED_TRACE(OdString(c.text).toUtf8());
    // No text in the table yields 99, so finding it afterwards shows that empty text leaves the
    // caller's integer alone.
    int value = 99;
    EXPECT_EQ(holding(c.text)->intValue(value), c.intFound);
    EXPECT_EQ(value, c.integer);
  }
  const struct {
    const char16_t* text;
    bool found, flag;
  } flags[] = {{u"", false, false}, {u"0", true, false}, {u"2", true, true}};
  for (const auto& c : flags) {
    SCOPED_TRACE(OdString(c.text).toUtf8());
    // Starting from true shows that boolValue, unlike intValue, writes its result for empty text
    // too: the flag becomes false.
    bool flag = true;
    EXPECT_EQ(holding(c.text)->boolValue(flag), c.found);
    EXPECT_EQ(flag, c.flag);
  }
  double real = 7.0;
  EXPECT_FALSE(holding(u"")->realValue(real));
  EXPECT_EQ(real, 7.0);
  EXPECT_TRUE(holding(u"2.5mm")->realValue(real));
  EXPECT_EQ(real, 2.5);
  const struct {
    const char16_t* text;
    bool found;
    double x, y;
  } points[] = {{u"1.5;2.5", true, 1.5, 2.5},
                {u"1.5,2.5", true, 1.5, 2.5},
                {u"1.5", false, 1.5, 0.0},
                {u"", false, 0.0, 0.0}};
  // Either separator is accepted. With "1.5" the call returns false yet has already stored x, so a
  // caller can't take a false result to mean an untouched point.
  for (const auto& c : points) {
    SCOPED_TRACE(OdString(c.text).toUtf8());
    OdGePoint2d point(0.0, 0.0);
    EXPECT_EQ(holding(c.text)->point2dValue(point), c.found);
    EXPECT_EQ(point.x, c.x);
    EXPECT_EQ(point.y, c.y);
  }
}

TEST_F(DictionaryVar, SettersWriteTheTextFormsAndRefuseHugeReals) {
  // Opening for write makes the variable under this name when it is absent; the name is needed for
  // the error text checked below.
  OdDbDictionaryVarPtr variable = odGetDictionaryVar(m_db.get(), u"TESTVAR", OdDb::kForWrite);
  ASSERT_FALSE(variable.isNull());
  variable->setIntValue(-12);
  EXPECT_EQ(variable->value(), u"-12");
  variable->setBoolValue(true);
  EXPECT_EQ(variable->value(), u"1");
  variable->setRealValue(0.5);
  EXPECT_EQ(variable->value(), u"0.500000");
  variable->setPoint2dValue(OdGePoint2d(1.0, -2.0));
  EXPECT_EQ(variable->value(), u"1.000000;-2.000000");
  // 9.9e99 is still accepted and 1e100 is not. The text is kept to show that refused values leave
  // it as it was.
  variable->setRealValue(9.9e99);
  const OdString stored = variable->value();
  try {
    variable->setRealValue(1e100);
    ADD_FAILURE() << "1e100 was stored";
  } catch (const OdError& error) {
    EXPECT_NE(error.description().toUtf8().find("TESTVAR"), std::string::npos)
        << error.description().toUtf8();
  }
  // The limit goes by magnitude, so a large negative y is refused as well, and the valid x is not
  // stored without it.
  EXPECT_THROW(variable->setPoint2dValue(OdGePoint2d(0.0, -1e100)), OdError);
  EXPECT_EQ(variable->value(), stored);
  // Outside a database the variable has no name to give.
  try {
    OdDbDictionaryVar::createObject()->setRealValue(1e100);
    ADD_FAILURE() << "1e100 was stored";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidInput);
  }
}

TEST_F(DictionaryVar, ReadingFindsOnlyWhatWritingMade) {
  // The root is opened anew in each call and let go on return, so the answer is current and no
  // open object hinders the next step.
  auto hasVariableDictionary = [&] {
    OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    return !OdDbDictionary::cast(root.get())->getAt(u"AcDbVariableDictionary").isNull();
  };
  // A new drawing may keep variables already: start from a drawing without the dictionary.
  {
    // The inner scope ends the write access to the root before the lookups below need the
    // dictionary.
    OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    OdDbDictionary::cast(root.get())->remove(u"AcDbVariableDictionary");
  }
  // A lookup for read gives null and must not create the dictionary as a side effect, which the
  // next check confirms.
  EXPECT_TRUE(odGetDictionaryVar(m_db.get(), u"NEWVAR", OdDb::kForRead).isNull());
  EXPECT_FALSE(hasVariableDictionary());
  // The temporary pointer is gone at the end of this statement, so the variable is closed again
  // before it is opened for read.
  odGetDictionaryVar(m_db.get(), u"NEWVAR", OdDb::kForWrite)->setIntValue(3);
  EXPECT_TRUE(hasVariableDictionary());
  int value = 0;
  ASSERT_FALSE(odGetDictionaryVar(m_db.get(), u"NEWVAR", OdDb::kForRead).isNull());
  EXPECT_TRUE(odGetDictionaryVar(m_db.get(), u"NEWVAR", OdDb::kForRead)->intValue(value));
  EXPECT_EQ(value, 3);
  // The dictionary exists by now, so this null comes from the missing entry alone.
  EXPECT_TRUE(odGetDictionaryVar(m_db.get(), u"OTHER", OdDb::kForRead).isNull());
}

}  // namespace
