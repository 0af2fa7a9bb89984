// The object context protocol (adding, removing and choosing per-scale records) and the
// annotative protocol with its "AcadAnnotative" extended data.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/OdDbAnnotativeObjectPE.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/OdDbObjectContextPE.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

using ObjectContextProtocol = AnnotationDrawingTest;

OdDbAnnotationScalePtr scaleNamed(OdDbDatabase* db, const char16_t* name) {
  return odDbAnnotationScales(db)->getScale(OdString(name));
}

OdDbObjectContextPE* contextPE(const OdDbObject* object) {
  return dynamic_cast<OdDbObjectContextPE*>(odDbObjectContextInterface(object));
}

OdDbMTextPtr boxedMText(double width) {
  OdDbMTextPtr text = OdDbMText::createObject();
  OdDbMTextImpl* impl = OdDbMTextImpl::getImpl(text.get());
  impl->m_width = width;
  impl->m_definedHeight = 2 * width;
  impl->m_actualWidth = 3 * width;
  impl->m_actualHeight = 4 * width;
  impl->m_location = OdGePoint3d(1, 2, 0);
  return text;
}

const OdDbMTextObjectContextData* mtextRecord(const OdDbObject* text, const OdRxObject* scale) {
  return dynamic_cast<const OdDbMTextObjectContextData*>(contextPE(text)->fetchRecord(text, scale));
}

// The first scale added is the default; a later scale's box lengths are the object's rescaled
// from the default record's scale; a scale added twice gives one record.
TEST_F(ObjectContextProtocol, AddingScalesRescalesFromTheDefaultRecord) {
  OdDbAnnotationScalePtr full = scaleNamed(m_db, u"1:1"), half = scaleNamed(m_db, u"1:2");
  ASSERT_TRUE(full && half);
  OdDbMTextPtr text = boxedMText(10);
  OdDbObjectContextPE* pe = contextPE(text.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_FALSE(pe->hasCollectionData(text.get(), kOdDbAnnotationScalesCollection));
  EXPECT_EQ(pe->addContextRecord(text.get(), full.get()), eOk);
  EXPECT_EQ(pe->addContextRecord(text.get(), half.get()), eOk);
  EXPECT_EQ(pe->addContextRecord(text.get(), half.get()), eOk);
  EXPECT_EQ(OdDbEntityImpl::getImpl(text.get())->annotationScaleRecords()->size(), 2u);
  const OdDbMTextObjectContextData* own = mtextRecord(text.get(), full.get());
  const OdDbMTextObjectContextData* doubled = mtextRecord(text.get(), half.get());
  ASSERT_TRUE(own && doubled);
  EXPECT_TRUE(own->fetchIsDefault());
  EXPECT_FALSE(doubled->fetchIsDefault());
  EXPECT_DOUBLE_EQ(own->m_definedWidth, 10);
  EXPECT_DOUBLE_EQ(doubled->m_definedWidth, 20);
  EXPECT_DOUBLE_EQ(doubled->m_definedHeight, 40);
  EXPECT_DOUBLE_EQ(doubled->m_actualWidth, 60);
  EXPECT_DOUBLE_EQ(doubled->m_actualHeight, 80);
  EXPECT_EQ(doubled->m_location, OdGePoint3d(1, 2, 0));

  // Of an object whose only record is at 1:2, a 1:1 record halves the lengths.
  OdDbMTextPtr other = boxedMText(10);
  contextPE(other.get())->addContextRecord(other.get(), half.get());
  contextPE(other.get())->addContextRecord(other.get(), full.get());
  EXPECT_DOUBLE_EQ(mtextRecord(other.get(), full.get())->m_definedWidth, 5);
}

// Removing the default record makes the first remaining one the default and the object takes
// its values; a scale not carried answers 26, an object without that list 3, and an object of
// no annotative kind 4.
TEST_F(ObjectContextProtocol, RemovingRecordsAndObjectsWithoutRecords) {
  OdDbAnnotationScalePtr full = scaleNamed(m_db, u"1:1"), half = scaleNamed(m_db, u"1:2"),
                         quarter = scaleNamed(m_db, u"1:4");
  OdDbMTextPtr text = boxedMText(10);
  OdDbObjectContextPE* pe = contextPE(text.get());
  EXPECT_EQ(pe->removeContextRecord(text.get(), full.get()), eNotImplementedYet);
  pe->addContextRecord(text.get(), full.get());
  pe->addContextRecord(text.get(), half.get());
  EXPECT_EQ(pe->removeContextRecord(text.get(), quarter.get()), eKeyNotFound);
  EXPECT_EQ(pe->removeContextRecord(text.get(), full.get()), eOk);
  const OdDbObjectContextData* left =
      pe->fetchDefaultRecord(text.get(), kOdDbAnnotationScalesCollection);
  ASSERT_NE(left, nullptr);
  EXPECT_TRUE(left->fetchIsDefault());
  EXPECT_EQ(left->scale(), half.get());
  EXPECT_DOUBLE_EQ(OdDbMTextImpl::getImpl(text.get())->m_width, 20);

  OdDbLinePtr line = OdDbLine::createObject();
  OdDbObjectContextInterface* lineContext = odDbObjectContextInterface(line.get());
  ASSERT_NE(lineContext, nullptr);
  EXPECT_EQ(dynamic_cast<OdDbObjectContextPE*>(lineContext), nullptr);
  EXPECT_FALSE(lineContext->carriesContext(line.get(), full.get()));
  EXPECT_EQ(lineContext->addContextRecord(line.get(), full.get()), eNotApplicable);
}

std::vector<std::string> chainText(const OdDbObject* object) {
  std::vector<std::string> items;
  OdResBufPtr chain = object->xdataForApplication(OdString(u"AcadAnnotative"));
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    items.push_back(
        std::to_string(item->restype()) + " " +
        (item->restype() == 1070 ? std::to_string(item->getInt16()) : item->getString().toUtf8()));
  return items;
}

void setChain(OdDbObject* object, const std::vector<std::pair<int, std::string>>& items) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"AcadAnnotative"));
  OdResBuf* tail = head.get();
  for (const auto& [code, value] : items)
    tail = tail->setNext((code == 1070 ? OdResBuf::newRb(code, OdInt64(std::stoi(value)))
                                       : OdResBuf::newRb(code, OdString::fromUtf8(value)))
                             .get());
  object->setXData(head.get());
}

// The writers keep a good group, repair a broken one from its first wrong item on, and keep
// a third value; the reader looks at the fifth item.
TEST_F(ObjectContextProtocol, AnnotativeExtendedDataWalk) {
  using Items = std::vector<std::string>;
  const Items plain{
      "1001 AcadAnnotative", "1000 AnnotativeData", "1002 {", "1070 1", "1070 1", "1002 }"};
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbAnnotativeObjectPE* pe = odDbAnnotativeObjectPE(line.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_FALSE(pe->fetchXDataAnnotative(line.get()));
  odUpdateAnnotativeXData(line.get(), true);
  EXPECT_EQ(chainText(line.get()), plain);
  EXPECT_TRUE(pe->fetchXDataAnnotative(line.get()));
  odUpdateAnnotativeXData(line.get(), false);
  EXPECT_EQ(chainText(line.get())[4], "1070 0");
  EXPECT_FALSE(pe->fetchXDataAnnotative(line.get()));

  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> before;
    bool thirdValue;
    Items after;
  } cases[] = {
      {"third value kept",
       {{1000, "AnnotativeData"}, {1002, "{"}, {1070, "1"}, {1070, "0"}, {1070, "7"}, {1002, "}"}},
       false,
       {"1001 AcadAnnotative", "1000 AnnotativeData", "1002 {", "1070 1", "1070 1", "1070 7",
        "1002 }"}},
      {"tag of another case", {{1000, "annotativedata"}, {1070, "5"}}, false, plain},
      {"first value not 1",
       {{1000, "AnnotativeData"}, {1002, "{"}, {1070, "2"}, {1070, "0"}},
       false,
       plain},
      {"third value written",
       {{1000, "AnnotativeData"}, {1002, "{"}, {1070, "1"}, {1070, "1"}, {1002, "}"}},
       true,
       {"1001 AcadAnnotative", "1000 AnnotativeData", "1002 {", "1070 1", "1070 1", "1070 0",
        "1002 }"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setChain(line.get(), c.before);
    if (c.thirdValue)
      pe->storeXDataThirdValue(line.get(), false);
    else
      odUpdateAnnotativeXData(line.get(), true);
    EXPECT_EQ(chainText(line.get()), c.after);
    EXPECT_TRUE(pe->fetchXDataAnnotative(line.get()));
  }
}

// Making a text annotative gives it the current scale's record; making it plain leaves it with
// what it shows at the current scale and no records.
TEST_F(ObjectContextProtocol, MakingATextAnnotativeAndPlain) {
  OdDbMTextPtr text = boxedMText(10);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  model->appendOdDbEntity(text.get());
  OdDbAnnotativeObjectPE* pe = odDbAnnotativeObjectPE(text.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_FALSE(pe->fetchAnnotative(text.get()));
  EXPECT_EQ(pe->storeAnnotative(text.get(), true), eOk);
  EXPECT_TRUE(pe->fetchAnnotative(text.get()));
  EXPECT_EQ(OdDbEntityImpl::getImpl(text.get())->annotationScaleRecords()->size(), 1u);

  OdDbObjectContextPE* contexts = contextPE(text.get());
  OdDbAnnotationScalePtr half = scaleNamed(m_db, u"1:2");
  contexts->addContextRecord(text.get(), half.get());
  auto* halfRecord =
      dynamic_cast<OdDbMTextObjectContextData*>(contexts->fetchRecord(text.get(), half.get()));
  ASSERT_NE(halfRecord, nullptr);
  halfRecord->m_location = OdGePoint3d(7, 8, 0);
  m_db->setCANNOSCALE(half.get());
  EXPECT_EQ(pe->storeAnnotative(text.get(), false), eOk);
  EXPECT_FALSE(pe->fetchAnnotative(text.get()));
  EXPECT_TRUE(OdDbEntityImpl::getImpl(text.get())->annotationScaleRecords()->empty());
  EXPECT_EQ(OdDbMTextImpl::getImpl(text.get())->m_location, OdGePoint3d(7, 8, 0));
}

// A transform moves every scale's record with the text and grows its box as the text grows.
TEST_F(ObjectContextProtocol, TransformMovesTheRecords) {
  OdDbMTextPtr text = boxedMText(10);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  model->appendOdDbEntity(text.get());
  OdDbAnnotationScalePtr full = scaleNamed(m_db, u"1:1"), half = scaleNamed(m_db, u"1:2");
  contextPE(text.get())->addContextRecord(text.get(), full.get());
  contextPE(text.get())->addContextRecord(text.get(), half.get());
  text->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)) * OdGeMatrix3d::scaling(2.0));
  const OdDbMTextObjectContextData* doubled = mtextRecord(text.get(), half.get());
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->m_location, OdGePoint3d(7, 4, 0));
  EXPECT_DOUBLE_EQ(doubled->m_definedWidth, 40);
  EXPECT_EQ(doubled->m_xDirection, OdGeVector3d::kXAxis);
}

}  // namespace
