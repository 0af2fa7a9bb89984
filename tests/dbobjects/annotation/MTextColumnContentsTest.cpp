// Multiline text written back for older versions: one contents string per column, paragraph
// formatting turned into plain codes, blanks and breaks, and the save that uses both.
#include <algorithm>
#include <string>
#include <vector>
#include "MTextDbTest.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "tests/support/Utf8Text.h"

namespace {

class MTextColumnContents : public MTextDbTest {
 protected:
  OdDbMTextPtr add(const OdString& contents) { return MTextDbTest::add(contents, 1.0); }
  std::vector<std::string> split(OdDbMText* text, int version) {
    impl(text)->splitColumnContents(&m_measure, m_db.get(), version);
    std::vector<std::string> out;
    for (const OdString& column : impl(text)->m_columnContents) out.push_back(utf8(column));
    return out;
  }
  std::string rewrite(OdDbMText* text, int mode) {
    return utf8(impl(text)->rewriteContentsForVersion(&m_measure, m_db.get(), mode));
  }
  OdStaticRxObject<MonospaceContext> m_measure;
};

// Every word of four letters wraps onto its own line at a column width of 5; with a column height
// of 3 two lines fit (pitches 1 and 5/3).
TEST_F(MTextColumnContents, ColumnsTakeTheirOwnLinesWithTheParagraphCodesOfTheVersion) {
  OdDbMTextPtr text = add(u"\\pxi1;aaaa bbbb cccc dddd");
  text->setStaticColumns(6.0, 1.0, 2);
  text->setDefinedHeight(3.0);
  // A column that starts inside a paragraph repeats the paragraph's codes: the extended form
  // from version 28, the plain one below, none up to 2000.
  EXPECT_EQ(split(text.get(), 33),
            (std::vector<std::string>{"\\pxi1,l0;aaaa bbbb ", "\\pxi1,l0;cccc dddd"}));
  EXPECT_EQ(split(text.get(), 27),
            (std::vector<std::string>{"\\pi1,l0;aaaa bbbb ", "\\pi1,l0;cccc dddd"}));
  EXPECT_EQ(split(text.get(), 23), (std::vector<std::string>{"aaaa bbbb ", "cccc dddd"}));

  // Formatting travels with each column as codes against the text's own.
  OdDbMTextPtr formatted = add(u"{\\H2x;aa}\\Pbb\\Pcc");
  formatted->setStaticColumns(6.0, 1.0, 2);
  formatted->setDefinedHeight(2.5);
  EXPECT_EQ(split(formatted.get(), 23),
            (std::vector<std::string>{"{\\H2.00000x;aa}\\P", "bb\\Pcc"}));
}

TEST_F(MTextColumnContents, StaticColumnsAndColumnBreaks) {
  // Text that fits one of three static columns gives one column string.
  OdDbMTextPtr fits = add(u"short");
  fits->setStaticColumns(10.0, 1.0, 3);
  EXPECT_EQ(split(fits.get(), 33), (std::vector<std::string>{"short"}));

  // A column break moves on only while columns remain; the last column keeps the rest.
  OdDbMTextPtr broken = add(u"a\\Nb\\Nc");
  broken->setStaticColumns(10.0, 1.0, 2);
  EXPECT_EQ(split(broken.get(), 23), (std::vector<std::string>{"a", "b\\Pc"}));

  // No columns: the text is one string.
  OdDbMTextPtr plain = add(u"x");
  EXPECT_EQ(split(plain.get(), 33), (std::vector<std::string>{}));
}

TEST_F(MTextColumnContents, ASecondSplitOfUnchangedContentsReturnsTheStoredFirstColumn) {
  OdDbMTextPtr text = add(u"aaaa bbbb cccc");
  text->setStaticColumns(5.0, 1.0, 3);
  text->setDefinedHeight(1.5);
  ASSERT_EQ(split(text.get(), 33), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc"}));
  // The contents as a file held them: their checksum says the columns still belong to them.
  OdDbMTextImpl* r = impl(text.get());
  r->m_contentsChecksum = odMTextWideChecksum(r->m_contents);
  r->m_columnContents = {u"first", u"second"};
  text->setStaticColumns(20.0, 1.0, 3);
  EXPECT_EQ(utf8(r->splitColumnContents(&m_measure, m_db.get(), 33)), "first");
  EXPECT_EQ(r->m_columnContents.size(), 2u);
  // Changed contents are split again.
  text->setContents(u"aaaa bbbb cccc dddd");
  EXPECT_EQ(utf8(r->splitColumnContents(&m_measure, m_db.get(), 33)), "aaaa bbbb cccc dddd");
  EXPECT_EQ(r->m_columnContents.size(), 1u);
}

TEST_F(MTextColumnContents, RewritesForOlderVersions) {
  struct Case {
    const char16_t* contents;
    double width;
    int mode;
    const char* expected;
  } cases[] = {
      // Up to 2000 (mode 1): a tab becomes the blanks that fill its room ('a' ends at 1, the
      // stop is at 4: three blanks).
      {u"a\tb", 0.0, 1, "a   b\\P"},
      // Up to 2004 (mode 0): tabs stay, extended paragraph codes become plain ones.
      {u"a\tb", 0.0, 0, "a\tb\\P"},
      {u"\\pxi1,l2;ab", 0.0, 0, "\\pi1,l2;ab\\P"},
      // A first-line indent an older version cannot express is written as a widened blank in the
      // text's font.
      {u"\\pxi2;ab", 0.0, 1, "{\\Ftxt;\\W2.00000; }ab\\P"},
      // Every paragraph ends with a break; wrapped lines are left for the older version to
      // wrap again.
      {u"aaaa bbbb\\Pcc", 5.0, 1, "aaaa bbbb\\Pcc\\P"},
      // A paragraph after one with codes takes its own, so the codes do not carry over.
      {u"\\pxi1;a\\P\\pxi0;b", 0.0, 0, "\\pi1,l0;a\\P\\pi0,l0;b\\P"},
      // Stacks read back as they were: separators in a half escaped, a character escape kept,
      // a tolerance lined up on a character keeps that character.
      {u"\\S1\\/2#\\U+00B0;", 0.0, 0, "\\S1\\/2#\\U+00B0;\\P"},
      {u"\\S1.5~.-2.25;", 0.0, 0, "\\S1.5~.-2.25;\\P"},
  };
  for (const Case& c : cases) {
    OdDbMTextPtr text = add(c.contents);
    text->setWidth(c.width);
    EXPECT_EQ(rewrite(text.get(), c.mode), c.expected) << utf8(OdString(c.contents));
  }
}

TEST_F(MTextColumnContents, SavingForR2000KeepsParagraphsAndTabsInARecord) {
  OdDbMTextPtr text = add(u"a\tb\\P\\pxi1;c");
  save(text.get(), 23);
  const OdString saved = text->contents();
  EXPECT_EQ(saved.find(u'\t'), -1);
  EXPECT_EQ(saved.find(u"\\px"), -1);
  OdResBufPtr kept = record(text.get(), u"ACAD_MTEXT_RT");
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(utf8(kept->next()->getString()), "a\tb\\P\\pxi1;c");
  const std::u16string units(saved.c_str(), size_t(saved.getLength()));
  std::string bytes(units.begin(), units.end());
  EXPECT_DOUBLE_EQ(kept->getDouble(), odMTextEightBitChecksum(bytes));
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(m_db)->objectsChangedForSave(),
            std::vector<OdDbObjectId>{text->selfId()});
  // Reading the file back restores the contents and removes the record.
  odMTextRestoreAfterLoad(text.get(), 0, 23);
  EXPECT_EQ(utf8(text->contents()), "a\tb\\P\\pxi1;c");
  EXPECT_TRUE(record(text.get(), u"ACAD_MTEXT_RT").isNull());

  // 2004 holds tabs and plain paragraph codes: the contents stay, only their older form is
  // kept beside them.
  OdDbMTextPtr newer = add(u"\\pxi1;c");
  save(newer.get(), 25);
  EXPECT_EQ(utf8(newer->contents()), "\\pxi1;c");
  EXPECT_EQ(utf8(impl(newer.get())->m_legacyContents), "\\pi1,l0;c\\P");
  EXPECT_TRUE(record(newer.get(), u"ACAD_MTEXT_RT").isNull());
}

TEST_F(MTextColumnContents, StrikeThroughAndParagraphsBothComeBackFromR2000) {
  // The strike-through record alone would be read first and, no longer matching the contents,
  // would lose the paragraph codes too; the save keeps the one record that matches.
  OdDbMTextPtr text = add(u"A\\KB\\kC\\Pd\te");
  save(text.get(), 23);
  EXPECT_TRUE(record(text.get(), u"ACAD_MTEXT_2013_RT").isNull());
  ASSERT_FALSE(record(text.get(), u"ACAD_MTEXT_RT").isNull());
  odMTextRestoreAfterLoad(text.get(), 0, 23);
  EXPECT_EQ(utf8(text->contents()), "A\\KB\\kC\\Pd\te");
}

TEST_F(MTextColumnContents, SavedColumnsBecomeTextsBesideTheFirstAndComeBack) {
  OdDbMTextPtr text = add(u"first\\Psecond");
  text->setAttachment(2);
  text->setStaticColumns(10.0, 2.0, 2);
  text->setDefinedHeight(1.5);
  text->createExtensionDictionary();
  save(text.get(), 29);
  // Top centre: the first column stands 10 / 2 - 22 / 2 = -6 along the direction.
  EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(-6, 0, 0)));
  EXPECT_EQ(utf8(text->contents()), "first\\P");
  const std::vector<std::string> block = acad(text.get());
  const auto columns = std::find(block.begin(), block.end(), "1000 ACAD_MTEXT_COLUMNS_BEGIN");
  ASSERT_NE(columns, block.end());
  ASSERT_GE(block.end() - columns, 5);
  EXPECT_EQ(std::vector<std::string>(columns + 1, columns + 5),
            (std::vector<std::string>{"1070 47", "1070 2", "1005 handle",
                                      "1000 ACAD_MTEXT_COLUMNS_END"}));
  EXPECT_NE(std::find(block.begin(), block.end(), "1000 ACAD_MTEXT_COLUMN_INFO_BEGIN"),
            block.end());
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(m_db)->objectsChangedForSave(),
            std::vector<OdDbObjectId>{text->selfId()});

  // The second column is a text of its own, 12 further on, one column wide, without columns.
  OdResBufPtr chain = text->xdataForApplication(u"ACAD");
  OdDbObjectId secondId;
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 1005) secondId = m_db->getOdDbObjectId(item->getHandle());
  ASSERT_FALSE(secondId.isNull());
  {
    OdDbObjectPtr object = secondId.openObject();
    OdDbMText* second = OdDbMText::cast(object.get()).get();
    ASSERT_TRUE(second);
    EXPECT_EQ(utf8(second->contents()), "second");
    EXPECT_TRUE(second->location().isEqualTo(OdGePoint3d(6, 0, 0)));
    EXPECT_EQ(second->columnType(), 0);
    EXPECT_DOUBLE_EQ(second->width(), 10.0);
    EXPECT_FALSE(text->xdictionaryId().isNull());
    EXPECT_NE(second->xdictionaryId(), text->xdictionaryId());
  }

  // Loading the file merges it back and puts the text where it stood.
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_EQ(utf8(text->contents()), "first\\Psecond");
  EXPECT_TRUE(secondId.isErased());
  EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(0, 0, 0)));
  // The columns as they came stay with the merged contents, and the next save takes them as they
  // are instead of laying the text out again.
  OdDbMTextImpl* r = impl(text.get());
  EXPECT_EQ(r->m_columnContents, (std::vector<OdString>{u"first\\P", u"second"}));
  EXPECT_DOUBLE_EQ(r->m_contentsChecksum, odMTextWideChecksum(text->contents()));
  r->m_columnContents = {u"kept", u"as read"};
  save(text.get(), 29);
  EXPECT_EQ(utf8(text->contents()), "kept");
}

// A text whose contents come from a field with five children, its columns cut so that the first
// shows children 0 and 1 and the second children 3 and 4.
class MTextFieldColumns : public MTextColumnContents {
 protected:
  OdDbMTextPtr fieldText() {
    OdDbMTextPtr text = add(u"A B");
    text->setStaticColumns(10.0, 2.0, 2);
    OdDbFieldPtr main = OdDbField::createObject();
    main->setEvaluatorId(u"_text");
    main->setFieldCode(kCode);
    m_main = text->setField(u"TEXT", main.get());
    for (int i = 0; i < 5; ++i) {
      OdDbFieldPtr child = OdDbField::createObject();
      child->setEvaluatorId(u"AcVar");
      child->setFieldCode(OdString(u"\\AcVar v") + OdString(std::to_string(i).c_str()));
      main->setField(OdString(), child.get());
      m_children.push_back(child->selfId());
    }
    // As a load leaves them: the merged code per column, with the checksum of the contents.
    OdDbMTextImpl* r = impl(text.get());
    r->m_columnContents = {u"A %<\\_FldIdx 0>%%<\\_FldIdx 1>%",
                           u"B %<\\_FldIdx 3>%%<\\_FldIdx 4>% %<\\_FldIdx 3>%"};
    r->m_contentsChecksum = odMTextWideChecksum(r->m_contents);
    return text;
  }
  static OdDbFieldPtr textField(const OdDbObject* text) {
    return OdDbField::cast(text->openFieldByName(u"TEXT").get());
  }
  static std::vector<OdDbObjectId> childrenOf(const OdDbField* field) {
    std::vector<OdDbObjectId> ids;
    for (int i = 0; i < field->countChildFields(); ++i) ids.push_back(field->childIdAt(i));
    return ids;
  }
  static constexpr const char16_t* kCode =
      u"A %<\\_FldIdx 0>%%<\\_FldIdx 1>%B %<\\_FldIdx 3>%%<\\_FldIdx 4>% %<\\_FldIdx 3>%";
  OdDbObjectId m_main;
  std::vector<OdDbObjectId> m_children;
};

TEST_F(MTextFieldColumns, EachSavedColumnGetsAFieldOfTheChildrenItShows) {
  OdDbMTextPtr text = fieldText();
  save(text.get(), 29);

  // The first column: a new field of children 0 and 1, placeholders as they were.
  OdDbFieldPtr first = textField(text.get());
  ASSERT_FALSE(first.isNull());
  EXPECT_NE(first->selfId(), m_main);
  EXPECT_EQ(utf8(first->fieldCode()), "A %<\\_FldIdx 0>%%<\\_FldIdx 1>%");
  EXPECT_EQ(childrenOf(first.get()), (std::vector<OdDbObjectId>{m_children[0], m_children[1]}));
  EXPECT_EQ(utf8(text->contents()), utf8(first->composeFieldCode(0x02)));

  // The second column: children 3 and 4 become its 0 and 1, every placeholder renumbered.
  OdResBufPtr chain = text->xdataForApplication(u"ACAD");
  OdDbObjectId secondId;
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 1005) secondId = m_db->getOdDbObjectId(item->getHandle());
  ASSERT_FALSE(secondId.isNull());
  OdDbObjectPtr second = secondId.openObject();
  OdDbFieldPtr secondField = textField(second.get());
  ASSERT_FALSE(secondField.isNull());
  EXPECT_EQ(utf8(secondField->fieldCode()), "B %<\\_FldIdx 0>%%<\\_FldIdx 1>% %<\\_FldIdx 0>%");
  EXPECT_EQ(childrenOf(secondField.get()),
            (std::vector<OdDbObjectId>{m_children[3], m_children[4]}));
  EXPECT_EQ(utf8(OdDbMText::cast(second.get())->contents()), utf8(secondField->composeFieldCode(0x02)));
  secondField.release();
  second.release();
  first.release();

  // Loading the file gathers the children back into the text's field after its own two.
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_TRUE(secondId.isErased());
  OdDbFieldPtr merged = textField(text.get());
  ASSERT_FALSE(merged.isNull());
  EXPECT_EQ(utf8(merged->fieldCode()),
            "A %<\\_FldIdx 0>%%<\\_FldIdx 1>%B %<\\_FldIdx 2>%%<\\_FldIdx 3>% %<\\_FldIdx 2>%");
  EXPECT_EQ(childrenOf(merged.get()), (std::vector<OdDbObjectId>{m_children[0], m_children[1],
                                                                 m_children[3], m_children[4]}));
  EXPECT_EQ(impl(text.get())->m_columnContents,
            (std::vector<OdString>{u"A %<\\_FldIdx 0>%%<\\_FldIdx 1>%",
                                   u"B %<\\_FldIdx 2>%%<\\_FldIdx 3>% %<\\_FldIdx 2>%"}));
}

TEST_F(MTextFieldColumns, AColumnTextWithoutFieldStaysInTheMergedFieldCode) {
  OdDbMTextPtr text = fieldText();
  save(text.get(), 29);
  OdResBufPtr chain = text->xdataForApplication(u"ACAD");
  OdDbObjectId secondId;
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 1005) secondId = m_db->getOdDbObjectId(item->getHandle());
  ASSERT_FALSE(secondId.isNull());
  {
    // An older application replaced the column's field by plain text.
    OdDbObjectPtr second = secondId.openObject(OdDb::kForWrite);
    second->removeField(OdString(u"TEXT"));
    OdDbMText::cast(second.get())->setContents(u"edited");
  }
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  OdDbFieldPtr merged = textField(text.get());
  ASSERT_FALSE(merged.isNull());
  EXPECT_EQ(utf8(merged->fieldCode()), "A %<\\_FldIdx 0>%%<\\_FldIdx 1>%edited");
  EXPECT_EQ(impl(text.get())->m_columnContents.back(), OdString(u"edited"));
}

TEST_F(MTextColumnContents, OlderVersionContentsLastUntilTheTextChanges) {
  OdDbMTextPtr text = add(u"\\pxi1;a");
  save(text.get(), 25);
  ASSERT_FALSE(impl(text.get())->m_legacyContents.isEmpty());
  const OdDbObjectId id = text->selfId();
  // The save itself is no change: closing the text keeps them.
  text.release();
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  OdDbMText* reopened = OdDbMText::cast(object.get()).get();
  EXPECT_FALSE(impl(reopened)->m_legacyContents.isEmpty());
  reopened->setContents(u"b");
  object.release();
  object = id.openObject();
  EXPECT_TRUE(impl(OdDbMText::cast(object.get()).get())->m_legacyContents.isEmpty());
}

}  // namespace
