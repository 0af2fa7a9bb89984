// Multi-line attributes read back from file versions that keep them split into single-line
// attributes: which text wins when an older program edited the lines, where the attribute then
// stands, how the lines' fields become one again, and the per-scale records of the newest files.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "MLeaderTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/QuietFontServices.h"

namespace {

OdDbAttributeImpl* recordOf(const OdDbAttribute* attribute) {
  return static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute));
}

using MonospaceFonts = MonospaceTestFonts;

class AttributeLoad : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
    m_insert = appendInsertToModelSpace(m_db.get());
  }
  void TearDown() override {
    m_insert.release();
    odrxRemoveService(OdString(u"OdDbFontServices"));
    AnnotationDrawingTest::TearDown();
  }

  // A multi-line attribute tagged "T" of the given contents, justified by the modes at
  // (10, 20), 2 high.
  OdDbAttributePtr multiline(const OdString& contents, OdInt16 h = 0, OdInt16 v = 0) {
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->applyDatabaseCurrentProperties(m_db.get());
    m_insert->appendAttribute(attribute.get());
    attribute->storeTag(u"T");
    attribute->storeHeight(2.0);
    attribute->storePosition(OdGePoint3d(10, 20, 0));
    attribute->storeHorizontalMode(h);
    attribute->storeVerticalMode(v);
    attribute->storeAlignmentPoint(OdGePoint3d(10, 20, 0));
    attribute->syncMTextForCurrentScale();
    recordOf(attribute.get())->mtext()->setContents(contents);
    return attribute;
  }
  // Saves the attribute split for AC1027; answers its secondary attributes.
  std::vector<OdDbObjectId> split(OdDbAttribute* attribute) {
    recordOf(attribute)->convertForSaveVersion(attribute, 0, OdDb::vAC27);
    std::vector<OdDbObjectId> lines = m_insert->attributeIds();
    lines.erase(lines.begin());
    return lines;
  }
  // Reads the attribute back as the read path does for a file of the format (0 DWG, 1 DXF).
  void load(OdDbAttribute* attribute, int format = 0) {
    recordOf(attribute)->convertAfterLoad(attribute, format, OdDb::vAC27);
  }

  // A "_text" field of the code with one child per child code, under the name.
  OdDbFieldPtr attachField(OdDbObject* owner, const OdString& name, const OdString& code,
                           const std::vector<const char16_t*>& children) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setEvaluatorId(u"_text");
    field->setFieldCode(code);
    owner->setField(name, field.get());
    for (const char16_t* childCode : children) {
      OdDbFieldPtr child = OdDbField::createObject();
      child->setFieldCode(childCode);
      field->setField(OdString(), child.get());
    }
    return field;
  }

  static std::vector<std::string> childCodes(const OdDbField* field) {
    std::vector<std::string> out;
    for (int i = 0; i < field->countChildFields(); ++i)
      out.push_back(field->openChildAt(i, OdDb::kForRead)->fieldCode().toUtf8());
    return out;
  }

  OdStaticRxObject<MonospaceFonts> m_fonts;
  OdDbBlockReferencePtr m_insert;
};

// The single lines match the multiline text as laid out: its formatting stays. An older program
// that edited a line wins: the multiline text is made from the joined lines, an underlined
// stretch becoming an underline group.
TEST_F(AttributeLoad, EditedLinesRebuildTheMultilineTextAndUneditedOnesKeepIt) {
  struct Case {
    const char* name;
    const char16_t* saved;
    const char16_t* editedSecondLine;  // null: as the split wrote it
    const char* contents;
  } cases[] = {
      // The first line reads "%%Uone%%u two", which the single-line codes cannot turn back.
      {"unedited", u"{\\Lone} two\\Pthree", nullptr, "{\\Lone} two\\Pthree"},
      {"second line edited", u"one\\Ptwo", u"%%Unew%%U text", "one\\P{\\Lnew} text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbAttributePtr attribute = multiline(c.saved);
    const std::vector<OdDbObjectId> lines = split(attribute.get());
    ASSERT_EQ(lines.size(), 1u);
    if (c.editedSecondLine) {
      OdDbAttributePtr second = OdDbAttribute::cast(lines[0].openObject(OdDb::kForWrite).get());
      second->storeTextString(c.editedSecondLine);
    }
    load(attribute.get());
    ASSERT_TRUE(attribute->isMultiline());
    EXPECT_EQ(attribute->fetchMTextPtr()->contents().toUtf8(), c.contents);
    EXPECT_TRUE(lines[0].isErased());
    EXPECT_FALSE(attribute->isModified());
    attribute->setErasedState(true);
  }
}

// The attribute takes the justification of its multiline text's attachment, and its points
// follow the multiline text's location. A single line an older program moved stays where it
// was put (its alignment point moved by the difference); a bottom-left line of a DXF file stands
// a third of the height above its insertion point.
TEST_F(AttributeLoad, TheAttachmentAndTheSingleLinePlaceTheAttribute) {
  struct Case {
    const char* name;
    OdInt16 h, v;
    int format;
    bool moved;
    OdGePoint3d alignment;
  } cases[] = {
      // Middle centre: the first line "one" stands 3 left of and 1 below the point.
      {"middle centre", 1, 2, 0, false, {10, 20, 0}},
      {"middle centre moved, DWG", 1, 2, 0, true, {33, 19, 0}},  // p + (p - (location + o))
      {"middle centre moved, DXF", 1, 2, 1, true, {23, 20, 0}},  // p - o
      // Bottom left: no font, nothing below the base line.
      {"bottom left", 0, 1, 0, false, {10, 20, 0}},
      {"bottom left moved, DXF", 0, 1, 1, true, {20, 19 + 2.0 / 3.0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbAttributePtr attribute = multiline(u"one\\Ptwo", c.h, c.v);
    split(attribute.get());
    EXPECT_EQ(attribute->fetchHorizontalMode(), 0);  // an attribute is written left/baseline
    if (c.moved) attribute->storePosition(OdGePoint3d(20, 19, 0));
    const OdGePoint3d asRead = attribute->fetchPosition();
    load(attribute.get(), c.format);
    EXPECT_EQ(attribute->fetchHorizontalMode(), c.h);
    EXPECT_EQ(attribute->fetchVerticalMode(), c.v);
    EXPECT_TRUE(attribute->fetchAlignmentPoint().isEqualTo(c.alignment, OdGeTol(1e-9)))
        << attribute->fetchAlignmentPoint().x << ", " << attribute->fetchAlignmentPoint().y;
    OdDbMTextPtr mtext = attribute->fetchMTextPtr();
    EXPECT_EQ(mtext->attachment(), c.h == 1 ? 5 : 7);
    EXPECT_TRUE(mtext->location().isEqualTo(c.alignment, OdGeTol(1e-9)));
    EXPECT_EQ(mtext->contents(), OdString(u"one\\Ptwo"));
    EXPECT_EQ(recordOf(attribute.get())->m_restoredPosition, asRead);
    EXPECT_TRUE(recordOf(attribute.get())->m_restored);
    attribute->setErasedState(true);
  }
}

// Placing a centred line measures it: without font services the points stay as read, with a
// warning, and the rest of the restore still runs.
TEST_F(AttributeLoad, APlacementThatCannotMeasureStillEndsTheSplit) {
  OdDbAttributePtr attribute = multiline(u"one\\Ptwo", 1, 2);
  const std::vector<OdDbObjectId> lines = split(attribute.get());
  const OdGePoint3d asRead = attribute->fetchPosition();
  odrxRemoveService(OdString(u"OdDbFontServices"));
  m_host.warnings.clear();
  load(attribute.get());
  odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
  ASSERT_EQ(m_host.warnings.size(), 1u);
  EXPECT_NE(m_host.warnings[0].find("no font services"), std::string::npos) << m_host.warnings[0];
  EXPECT_EQ(attribute->fetchPosition(), asRead);
  EXPECT_EQ(attribute->fetchMTextPtr()->contents(), OdString(u"one\\Ptwo"));
  EXPECT_TRUE(lines[0].isErased());
  EXPECT_TRUE(attribute->xdictionaryId().isNullOrErased());
}

// The split gave each line the fields of its stretch, numbered from 0, and kept the whole field
// aside. Joined again they make up the kept field, which comes back; a line an older program
// edited makes the joined field, with the second line's child renumbered, the one shown.
TEST_F(AttributeLoad, TheLinesFieldsBecomeOneFieldAgain) {
  struct Case {
    const char* name;
    const char16_t* secondLineCode;
    bool keptComesBack;
    const char* code;
  } cases[] = {
      {"unedited", u"%<\\_FldIdx 0>%", true, "%<\\_FldIdx 0>% \\P%<\\_FldIdx 1>%"},
      {"second line edited", u"%<\\_FldIdx 0>% and more", false,
       "%<\\_FldIdx 0>%\\P%<\\_FldIdx 1>% and more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbAttributePtr attribute = multiline(u"one\\Ptwo");
    attachField(attribute.get(), u"TEXT", u"%<\\_FldIdx 0>% \\P%<\\_FldIdx 1>%",
                {u"\\AcVar Date", u"\\AcVar Time"});
    const std::vector<OdDbObjectId> lines = split(attribute.get());
    ASSERT_EQ(lines.size(), 1u);
    const OdDbObjectId kept = attribute->fieldByName(u"MATT_ATTR_FIELDS");
    ASSERT_FALSE(kept.isNull());
    OdDbFieldPtr first =
        attachField(attribute.get(), u"TEXT", u"%<\\_FldIdx 0>%", {u"\\AcVar Date"});
    first->storeEvaluationOptions(7);
    const OdDbObjectId firstId = first->selfId();
    first.release();
    {
      OdDbAttributePtr second = OdDbAttribute::cast(lines[0].openObject(OdDb::kForWrite).get());
      attachField(second.get(), u"TEXT", c.secondLineCode, {u"\\AcVar Time"});
    }

    load(attribute.get());
    const OdDbObjectId text = attribute->fieldByName(u"TEXT");
    EXPECT_EQ(text, c.keptComesBack ? kept : firstId);
    EXPECT_TRUE(attribute->fieldByName(u"MATT_ATTR_FIELDS").isNull());
    EXPECT_EQ(kept.isErased(), !c.keptComesBack);
    OdDbFieldPtr field = OdDbField::cast(text.openObject().get());
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field->fieldCode().toUtf8(), c.code);
    EXPECT_EQ(childCodes(field.get()), (std::vector<std::string>{"\\AcVar Date", "\\AcVar Time"}));
    // The kept field is evaluated as the first line's was.
    if (c.keptComesBack) {
      EXPECT_EQ(field->evaluationOptions(), 7);
    }
    EXPECT_EQ(attribute->fetchMTextPtr()->fieldByName(u"TEXT"), text);
    EXPECT_TRUE(lines[0].isErased());
    attribute->setErasedState(true);
  }
}

// Files that hold multi-line attributes whole still hand the attribute's per-scale records to
// its multiline text, through the read path's pass over the attributes.
TEST_F(AttributeLoad, NewestFilesCopyThePerScaleRecordsToTheMultilineText) {
  OdDbAttributePtr attribute = multiline(u"one\\Ptwo");
  OdDbAttributeImpl* record = recordOf(attribute.get());
  OdSmartPtr<OdDbMTextAttributeObjectContextData> scaleRecord =
      OdRxObjectImpl<OdDbMTextAttributeObjectContextData>::createObject();
  OdDbMTextObjectContextDataPtr carried =
      OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  carried->storeLocation(OdGePoint3d(7, 8, 0));
  scaleRecord->setMTextContext(carried.get());
  scaleRecord->storeIsDefault(true);
  record->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, scaleRecord.get());
  const OdDbObjectId id = attribute->selfId();
  attribute.release();

  odDbAttributesConvertAfterLoad(m_db.get(), OdDb::vAC32);
  attribute = OdDbAttribute::cast(id.openObject().get());
  auto* textRecord =
      static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(recordOf(attribute.get())->mtext()));
  const OdDbContextDataSet::Contexts* copied =
      textRecord->contextDataSet()->collection(kOdDbAnnotationScalesCollection);
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->size(), 1u);
  const auto* copy = dynamic_cast<const OdDbMTextObjectContextData*>(copied->front().get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->fetchLocation(), OdGePoint3d(7, 8, 0));
  EXPECT_FALSE(attribute->isModified());
}

}  // namespace
