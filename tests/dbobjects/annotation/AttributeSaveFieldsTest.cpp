// A multi-line attribute saved split for an older version: the field of its text is handed out
// to the single-line attributes paragraph by paragraph; and the multiline text of a multi-line
// attribute shares the attribute's field and lays out at the shown annotation scale.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdDbFieldPtr fieldOf(const OdDbObject* object, const OdChar* name) {
  if (!object->ownsFieldDictionary()) return OdDbFieldPtr();
  return OdDbField::cast(object->openFieldByName(name).get());
}

class AttributeSaveFields : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    m_insert = appendInsertToModelSpace(m_db.get());
    m_attribute = OdDbAttribute::createObject();
    m_attribute->applyDatabaseCurrentProperties(m_db.get());
    m_insert->appendAttribute(m_attribute.get());
    m_attribute->storeTag(u"T");
    m_attribute->storeHeight(1.0);
  }
  void TearDown() override {
    m_attribute.release();
    m_insert.release();
    AnnotationDrawingTest::TearDown();
  }

  // A field that shows `value`.
  OdDbFieldPtr valueField(const OdChar* value) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setValueString(value);
    return field;
  }
  // Gives the attribute a "TEXT" field with that code over those children (already made).
  OdDbFieldPtr textField(const OdChar* code, const std::vector<OdDbFieldPtr>& children) {
    OdDbFieldPtr field = OdDbField::createObject();
    m_attribute->setField(u"TEXT", field.get());
    for (const OdDbFieldPtr& child : children) field->setField(OdString(), child.get());
    field->assignFieldCode(code, 0x180);
    return field;
  }
  void saveSplit() {
    OdDbAttributeImpl::getImpl(m_attribute.get())->convertForSaveVersion(m_attribute.get(), 0, OdDb::vAC27);
  }
  // The single-line attributes after a split: the attribute itself, then its other lines.
  std::vector<OdDbAttributePtr> lines() {
    std::vector<OdDbAttributePtr> out{m_attribute};
    for (const OdDbObjectId& id : m_insert->attributeIds())
      if (id != m_attribute->selfId()) out.push_back(OdDbAttribute::cast(id.openObject().get()));
    return out;
  }

  OdDbBlockReferencePtr m_insert;
  OdDbAttributePtr m_attribute;
};

// Two paragraphs laid out in four lines keep two line attributes, each with a field of its own
// paragraph's children only, numbered from 0; the lines the wrap made go, and each kept line
// shows its whole paragraph.
TEST_F(AttributeSaveFields, EachParagraphGoesToOneLineWithItsOwnChildren) {
  OdDbFieldPtr nested = valueField(u"C");
  OdDbFieldPtr second = OdDbField::createObject();
  std::vector<OdDbFieldPtr> children{valueField(u"A"), second, valueField(u"D")};
  OdDbFieldPtr text =
      textField(u"%<\\_FldIdx 0>% and words\\P%<\\_FldIdx 1>% more %<\\_FldIdx 2>%", children);
  second->setField(OdString(), nested.get());  // a child with a child of its own
  second->assignFieldCode(u"B%<\\_FldIdx 0>%", 0x180);
  m_attribute->syncMTextForCurrentScale();
  OdDbMTextPtr mtext = m_attribute->fetchMTextPtr();
  ASSERT_EQ(mtext->contents(), OdString(u"A and words\\PBC more D"));
  mtext->setWidth(6.0);  // each paragraph wraps once
  int laidOutLines = 0;
  for (const OdMTextPiece& piece : odMTextPieces(mtext.get(), m_db.get()))
    laidOutLines += piece.endsLine ? 1 : 0;
  ASSERT_EQ(laidOutLines, 4);

  saveSplit();
  std::vector<OdDbAttributePtr> kept = lines();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->fetchTag(), OdString(u"T_001"));
  EXPECT_EQ(kept[1]->fetchTag(), OdString(u"T_002"));
  EXPECT_EQ(kept[0]->fetchTextString(), OdString(u"A and words"));
  EXPECT_EQ(kept[1]->fetchTextString(), OdString(u"BC more D"));

  struct Expected {
    const char* code;
    std::vector<const char*> childTexts;
  };
  const Expected expected[] = {{"%<\\_FldIdx 0>% and words", {"A"}},
                               {"%<\\_FldIdx 0>% more %<\\_FldIdx 1>%", {"BC", "D"}}};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    OdDbFieldPtr line = fieldOf(kept[i].get(), u"TEXT");
    ASSERT_FALSE(line.isNull()) << i;
    EXPECT_EQ(line->fieldCode().toUtf8(), expected[i].code);
    EXPECT_EQ(line->evaluatorId(), OdString(u"_text"));
    ASSERT_EQ(line->countChildFields(), int(expected[i].childTexts.size())) << i;
    for (int k = 0; k < line->countChildFields(); ++k) {
      OdDbFieldPtr child = line->openChildAt(k, OdDb::kForRead);
      EXPECT_EQ(child->composeFieldCode(2).toUtf8(), expected[i].childTexts[k]);
      EXPECT_EQ(child->evaluationOptions(), 63);
      // Copies, owned by the line's field: the split field keeps its own children.
      EXPECT_NE(child->selfId(), children[std::size_t(k) + i]->selfId());
      EXPECT_EQ(child->owningObjectId(), line->selfId());
    }
    EXPECT_EQ(line->evaluationOptions(), 63);
  }
  // The copy of the child with a child has a copy of that one too, not the original.
  OdDbFieldPtr copied = fieldOf(kept[1].get(), u"TEXT")->openChildAt(0, OdDb::kForRead);
  ASSERT_EQ(copied->countChildFields(), 1);
  EXPECT_NE(copied->childIdAt(0), nested->selfId());
  EXPECT_EQ(nested->owningObjectId(), second->selfId());

  // The split field waits whole, evaluated no more; the record lists the one other line.
  EXPECT_EQ(m_attribute->fieldByName(u"MATT_ATTR_FIELDS"), text->selfId());
  EXPECT_EQ(text->countChildFields(), 3);
  EXPECT_EQ(text->evaluationOptions(), 0);
  OdDbDictionaryPtr xdict = OdDbDictionary::cast(m_attribute->xdictionaryId().openObject().get());
  OdDbXrecordPtr mlatt = OdDbXrecord::cast(xdict->getAt(u"ACAD_MLATT").openObject().get());
  const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(mlatt->rbChain().get());
  ASSERT_GT(items.size(), 4u);
  EXPECT_EQ(items[2]->getInt16(), 1);
  EXPECT_EQ(items[3]->getObjectId(), kept[1]->selfId());
  EXPECT_NE(items[4]->restype(), 340);
}

// Without wrapping each line keeps the text it was laid out with; a paragraph that shows no
// child field gets no field, and the numbering of the next one starts after the children
// the earlier ones used.
TEST_F(AttributeSaveFields, ParagraphsWithoutChildrenGetNoFieldAndLaterOnesCountOn) {
  std::vector<OdDbFieldPtr> children{valueField(u"1"), valueField(u"2"), valueField(u"3")};
  textField(u"first %<\\_FldIdx 0>%%<\\_FldIdx 1>%\\Pplain\\Plast %<\\_FldIdx 2>%", children);
  m_attribute->syncMTextForCurrentScale();

  saveSplit();
  std::vector<OdDbAttributePtr> kept = lines();
  ASSERT_EQ(kept.size(), 3u);
  const char* texts[] = {"first 12", "plain", "last 3"};
  const char* codes[] = {"first %<\\_FldIdx 0>%%<\\_FldIdx 1>%", nullptr, "last %<\\_FldIdx 0>%"};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i]->fetchTextString().toUtf8(), texts[i]);
    OdDbFieldPtr line = fieldOf(kept[i].get(), u"TEXT");
    if (!codes[i]) {
      EXPECT_TRUE(line.isNull()) << i;
      continue;
    }
    ASSERT_FALSE(line.isNull()) << i;
    EXPECT_EQ(line->fieldCode().toUtf8(), codes[i]);
  }
  EXPECT_EQ(fieldOf(kept[2].get(), u"TEXT")->openChildAt(0, OdDb::kForRead)->composeFieldCode(2),
            OdString(u"3"));
}

// The multiline text shows the attribute's field through the same field object, and follows it
// when the attribute closes after a change.
TEST_F(AttributeSaveFields, TheMultilineTextSharesTheAttributesField) {
  OdDbFieldPtr value = valueField(u"old");
  OdDbFieldPtr text = textField(u"value: %<\\_FldIdx 0>%", {value});
  m_attribute->syncMTextForCurrentScale();
  OdDbMTextPtr mtext = m_attribute->fetchMTextPtr();
  EXPECT_EQ(mtext->contents(), OdString(u"value: old"));
  EXPECT_EQ(mtext->fieldByName(u"TEXT"), text->selfId());
  EXPECT_EQ(m_attribute->fieldByName(u"TEXT"), text->selfId());
  EXPECT_EQ(text->owningObjectId(), m_attribute->fieldDictionaryId());

  value->setValueString(u"new");
  m_attribute->storeHeight(2.0);  // a change, so the close refreshes
  const OdDbObjectId id = m_attribute->selfId();
  m_attribute.release();
  m_attribute = OdDbAttribute::cast(id.openObject().get());
  EXPECT_EQ(m_attribute->fetchMTextPtr()->contents(), OdString(u"value: new"));
  EXPECT_EQ(m_attribute->fetchTextString(), OdString(u"value: new"));
}

// At an annotation scale whose record carries multiline-text data, the multiline text takes
// that data (and the attribute's records), and a split save lays the lines out from it.
TEST_F(AttributeSaveFields, TheShownScalesMultilineDataPlacesTheTextAndTheSplitLines) {
  auto scale = [&](const OdChar* name) {
    m_db->setCANNOSCALE(odDbAnnotationScales(m_db.get())->getScale(name).get());
  };
  OdDbAttributeImpl* record = OdDbAttributeImpl::getImpl(m_attribute.get());
  scale(u"1:1");
  record->makeAnnotative(m_attribute.get());
  scale(u"1:2");
  record->addCurrentScaleRecord(m_attribute.get());
  auto* shown =
      dynamic_cast<OdDbMTextAttributeObjectContextData*>(record->currentScaleContextData());
  ASSERT_TRUE(shown);
  OdDbMTextObjectContextDataPtr data = OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  data->storeLocation(OdGePoint3d(40, 50, 0));
  data->m_attachment = 1;
  shown->setMTextContext(data.get());

  m_attribute->storeTextString(u"one\\Ptwo");
  m_attribute->syncMTextForCurrentScale();
  OdDbMTextPtr mtext = m_attribute->fetchMTextPtr();
  EXPECT_EQ(mtext->location(), OdGePoint3d(40, 50, 0));
  const auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext.get()));
  const OdDbContextDataSet::Contexts* copied =
      textRecord->contextDataSet()
          ? textRecord->contextDataSet()->collection(kOdDbAnnotationScalesCollection)
          : nullptr;
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->size(), 1u);  // only the record that carries multiline-text data

  mtext->setLocation(OdGePoint3d(0, 0, 0));  // the save takes the shown scale's place again
  saveSplit();
  const std::vector<OdDbAttributePtr> kept = lines();
  ASSERT_EQ(kept.size(), 2u);
  // The attribute's own position (the getter answers the shown scale's record): the first
  // line stands at the shown scale's multiline text, not where the text itself was.
  const OdGePoint3d first = OdDbAttributeImpl::getImpl(kept[0].get())->m_position;
  EXPECT_DOUBLE_EQ(first.x, 40.0);
  EXPECT_NEAR(first.y, 50.0, 2.0);
}

}  // namespace
