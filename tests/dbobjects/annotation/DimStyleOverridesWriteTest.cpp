// Writing a dimension's "DSTYLE" overrides: one put, replaced or removed, and the whole group
// written as the differences from its style, read back as the dimension's effective values.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {

// Each test works on one dimension of the Standard style, kept open from SetUp to TearDown so that
// the override functions can write to it directly. acadItems shows the stored data, while
// effectiveDimensionVariables shows what it amounts to.
class DimStyleOverridesWrite : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    m_dimension = OdDbRotatedDimension::createObject();
    // Set straight in the implementation object. The effective values are this style's variables
    // with the overrides laid over them, so the style has to be known before a test asks for them.
    OdDbDimensionImpl::getImpl(m_dimension.get())->m_dimStyleId = m_db->idOfStandardDimStyle();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(m_dimension.get());
  }
  void TearDown() override {
    // The reverse of SetUp: the dimension belongs to m_db, so it is let go before the base fixture
    // ends.
    m_dimension.release();
    AnnotationDrawingTest::TearDown();
  }
  // The "ACAD" data as "code value" texts after the application name.
  std::vector<std::string> acadItems() const {
    std::vector<std::string> items;
    OdResBufPtr chain = m_dimension->xdataForApplication(OdString(u"ACAD"));
    // The walk starts at the second item, past the application name. No data at all gives an empty
    // list, which the last test uses to see that the group has gone.
    for (const OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item;
         item = item->next()) {
      std::string value;
      if (item->restype() == 1070)
        value = std::to_string(item->getInt16());
      else if (item->restype() == 1040)
        value = std::to_string(item->getDouble());
      else
        value = item->getString().toUtf8();
      items.push_back(std::to_string(item->restype()) + " " + value);
    }
    return items;
  }
  // Returns a copy, so the style can close here and tests may change the result freely.
  OdDimensionInfo styleVariables() const {
    OdDbObjectPtr style = m_db->idOfStandardDimStyle().openObject(OdDb::kForRead);
    return OdDbDimStyleTableRecordImpl::getImpl(style.get())->m_vars;
  }
  OdDbRotatedDimensionPtr m_dimension;
};

using Items = std::vector<std::string>;

TEST_F(DimStyleOverridesWrite, PutReplacesAndRemovesOneOverride) {
  // An override is a pair between the braces: a 1070 item with the variable's code, then the value
  // in its own type. std::to_string prints six decimals, hence "2.000000".
  odPutDstyleOverride(m_dimension.get(), 40, *OdResBuf::newRb(1040, 2.0));
  EXPECT_EQ(acadItems(), (Items{"1000 DSTYLE", "1002 {", "1070 40", "1040 2.000000", "1002 }"}));
  // Another code goes first; the same code takes its new value in place.
  odPutDstyleOverride(m_dimension.get(), 174, *OdResBuf::newRb(1070, OdInt64(1)));
  odPutDstyleOverride(m_dimension.get(), 40, *OdResBuf::newRb(1040, 3.0));
  EXPECT_EQ(acadItems(), (Items{"1000 DSTYLE", "1002 {", "1070 174", "1070 1", "1070 40",
                                "1040 3.000000", "1002 }"}));
  EXPECT_DOUBLE_EQ(m_dimension->effectiveDimensionVariables().dimscale, 3.0);
  odRemoveDstyleOverride(m_dimension.get(), 174);
  // Code 999 was never put, and removing it must leave the rest of the group as it is.
  odRemoveDstyleOverride(m_dimension.get(), 999);
  EXPECT_EQ(acadItems(), (Items{"1000 DSTYLE", "1002 {", "1070 40", "1040 3.000000", "1002 }"}));
}

TEST_F(DimStyleOverridesWrite, WholeGroupIsTheDifferenceFromTheStyle) {
  const OdDimensionInfo style = styleVariables();
  OdDimensionInfo wanted = style;
  wanted.dimscale = 4.0;
  wanted.dimtxt = style.dimtxt * 2;
  // An override from before, which is not among the wanted differences. Writing the whole group
  // has to drop it rather than merge with it.
  odPutDstyleOverride(m_dimension.get(), 174, *OdResBuf::newRb(1070, OdInt64(1)));
  odWriteDstyleOverrides(m_dimension.get(), style, wanted);
  const Items written = acadItems();
  // Two differences make seven items: the group name, the opening brace, two pairs of code and
  // value, and the closing brace.
  ASSERT_EQ(written.size(), 7u);
  EXPECT_EQ(written.front(), "1000 DSTYLE");
  const OdDimensionInfo effective = m_dimension->effectiveDimensionVariables();
  EXPECT_DOUBLE_EQ(effective.dimscale, 4.0);
  EXPECT_DOUBLE_EQ(effective.dimtxt, wanted.dimtxt);
  EXPECT_EQ(effective.dimtix, style.dimtix);  // the old group's override is gone
  // Nothing differs: the group goes.
  odWriteDstyleOverrides(m_dimension.get(), style, style);
  EXPECT_TRUE(acadItems().empty());
}

}  // namespace
