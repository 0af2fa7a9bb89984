// Multiline text across older versions: what a version cannot hold goes into "ACAD" extended
// data blocks and round-trip records before a save, and comes back (and goes) after a load.
#include <string>
#include <vector>
#include "MTextDbTest.h"
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "tests/support/Utf8Text.h"

namespace {

// These tests drive a multiline text through the two halves of a round trip: save() prepares it
// for a file version, and odMTextRestoreAfterLoad() undoes that. Saving changes the text itself,
// so a test can look at the reduced text, read what was set aside through acad() or record(), and
// then restore the same text. Where damaged or foreign data is needed, the saved chain is put on a
// fresh text or built by hand before the restore. A restore is expected to consume what it reads,
// so most tests end by checking that no block or record is left. The audit and explode tests at
// the end work on the text directly.
class MTextRoundTrip : public MTextDbTest {};

TEST_F(MTextRoundTrip, LineSpacingTravelsInR14AndStaysWhereFilesHoldIt) {
  OdDbMTextPtr text = add(u"x");
  save(text.get(), 21);
  EXPECT_TRUE(acad(text.get()).empty());  // factor 1.0 and style 1: nothing to keep
  text->setLineSpacingFactor(1.5);
  save(text.get(), 21);
  // The value follows its tag as a separate item: 44 announces the factor, and the real 1.5 comes
  // next. The BEGIN and END strings bound the block.
  const std::vector<std::string> expected = {"1000 MTEXTBEGIN", "1070 44", "1040 1.500000",
                                             "1000 MTEXTEND"};
  EXPECT_EQ(acad(text.get()), expected);

  // The same block is given to three fresh texts. Only version 21 with format 0 takes the factor
  // from it; format 1 and version 23 leave the new text's 1.0. The block is removed in all three
  // cases, so a value that was ignored cannot linger and be applied later.
  struct Case {
    int version, format;
    double factor;
  } cases[] = {{21, 0, 1.5}, {21, 1, 1.0}, {23, 0, 1.0}};
  for (const Case& c : cases) {
    OdDbMTextPtr read = add(u"x");
    read->setXData(text->xdataForApplication(u"ACAD").get());
    odMTextRestoreAfterLoad(read.get(), c.format, c.version);
    EXPECT_DOUBLE_EQ(read->lineSpacingFactor(), c.factor) << c.version << " " << c.format;
    EXPECT_TRUE(acad(read.get()).empty());
  }
}

TEST_F(MTextRoundTrip, StrikeThroughCodesWaitInARecord) {
  OdDbMTextPtr text = add(u"A\\KB\\kC");
  save(text.get(), 29);
  EXPECT_EQ(utf8(text->contents()), "ABC");
  OdResBufPtr kept = record(text.get(), u"ACAD_MTEXT_2013_RT");
  ASSERT_FALSE(kept.isNull());
  // The record starts with a checksum of the stripped contents "ABC", not of the original. The
  // restore can thus tell whether the text is still what the save left behind before it puts the
  // codes back.
  EXPECT_DOUBLE_EQ(kept->getDouble(), odMTextWideChecksum(u"ABC"));
  EXPECT_EQ(utf8(kept->next()->getString()), "A\\KB\\kC");
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_EQ(utf8(text->contents()), "A\\KB\\kC");
  EXPECT_TRUE(record(text.get(), u"ACAD_MTEXT_2013_RT").isNull());

  // Contents edited by an older program keep the edit; the record goes anyway.
  save(text.get(), 29);
  // "ABD" has the same length as the stripped "ABC", so only a comparison of the characters
  // themselves notices the edit.
  text->setContents(u"ABD");
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_EQ(utf8(text->contents()), "ABD");
  EXPECT_TRUE(record(text.get(), u"ACAD_MTEXT_2013_RT").isNull());

  // An escaped backslash before "K" is no code; newer versions hold the codes themselves.
  OdDbMTextPtr escaped = add(u"a\\\\Kb");
  save(escaped.get(), 29);
  EXPECT_EQ(utf8(escaped->contents()), "a\\\\Kb");
  EXPECT_TRUE(record(escaped.get(), u"ACAD_MTEXT_2013_RT").isNull());
  OdDbMTextPtr newer = add(u"A\\KB");
  save(newer.get(), 31);
  EXPECT_EQ(utf8(newer->contents()), "A\\KB");
}

// The closing "\K" in each case is what makes the save keep a record at all; the characters before
// it decide where the stored string is cut.
TEST_F(MTextRoundTrip, LongContentsSplitAtCharacterBoundaries) {
  // Runs are cut at 250 units unless that would split a code. 598 + 2 units give 250, 250 and 100.
  // With 248 x's, "%%d" takes units 249 to 251, so the first run grows to 251 and leaves 8 + 2 =
  // 10. With 247 x's, the seven units of "\U+4E2D" end at 254, leaving 3 + 2 = 5.
  struct Case {
    std::u16string contents;
    std::vector<int> runs;
  } cases[] = {
      {std::u16string(247, u'x') + u"\\K", {249}},
      {std::u16string(598, u'x') + u"\\K", {250, 250, 100}},
      {std::u16string(248, u'x') + u"%%d" + std::u16string(8, u'y') + u"\\K", {251, 10}},
      {std::u16string(247, u'x') + u"\\U+4E2D" + std::u16string(3, u'y') + u"\\K", {254, 5}},
  };
  for (const Case& c : cases) {
    OdDbMTextPtr text = add(OdString(c.contents.c_str()));
    save(text.get(), 29);
    OdResBufPtr kept = record(text.get(), u"ACAD_MTEXT_2013_RT");
    ASSERT_FALSE(kept.isNull());
    std::vector<int> runs;
    // The first item is the checksum, so the string runs start at the second.
    for (const OdResBuf* item = kept->next(); item; item = item->next())
      runs.push_back(item->getString().getLength());
    EXPECT_EQ(runs, c.runs);
    odMTextRestoreAfterLoad(text.get(), 0, 29);
    // The load gives back the contents, with "\U+" escapes as the characters they name.
    OdString expected(c.contents.c_str());
    expected.replace(OdString(u"\\U+4E2D"), OdString(u"\u4E2D"));
    EXPECT_EQ(text->contents(), expected);
  }
}

TEST_F(MTextRoundTrip, BackgroundAndDefinedHeightComeBackOnceAndDamageMeansDefaults) {
  OdDbMTextPtr text = add(u"x");
  text->setBackgroundFill(true);
  text->setBackgroundScaleFactor(2.0);
  text->setDefinedHeight(7.5);
  save(text.get(), 23);
  // The background block takes 14 items and the defined height block 4; both must be there for the
  // cases below to mean anything.
  ASSERT_EQ(acad(text.get()).size(), 14u + 4u);
  OdResBufPtr saved = text->xdataForApplication(u"ACAD");

  // Each property is restored only for versions that cannot hold it themselves: 23 takes both from
  // the blocks, 25 only the height, 27 neither. Unused blocks are still removed.
  struct Case {
    int version;
    bool background, height;
  } cases[] = {{23, true, true}, {25, false, true}, {27, false, false}};
  for (const Case& c : cases) {
    OdDbMTextPtr read = add(u"x");
    read->setXData(saved.get());
    odMTextRestoreAfterLoad(read.get(), 0, c.version);
    EXPECT_EQ(read->backgroundFillOn(), c.background) << c.version;
    EXPECT_DOUBLE_EQ(read->definedHeight(), c.height ? 7.5 : 0.0) << c.version;
    EXPECT_TRUE(acad(read.get()).empty());
  }

  // A fill colour of no method: the background takes its defaults, the next block still counts.
  OdDbMTextPtr damaged = add(u"x");
  damaged->setXData(saved.get());
  OdResBufPtr chain = damaged->xdataForApplication(u"ACAD");
  // The value to damage is the item behind the 1070 tag 64, so the loop stops while there is still
  // a next item to write to.
  for (OdResBuf* item = chain.get(); item && item->next(); item = item->next())
    if (item->restype() == 1070 && item->getInt16() == 64) item->next()->setInt64(0x00000007);
  damaged->setXData(chain.get());
  odMTextRestoreAfterLoad(damaged.get(), 0, 23);
  EXPECT_FALSE(damaged->backgroundFillOn());
  // 1.5 is the default, not the saved 2.0: one bad value discards the whole background block,
  // including the parts that were readable.
  EXPECT_DOUBLE_EQ(damaged->backgroundScaleFactor(), 1.5);
  EXPECT_DOUBLE_EQ(damaged->definedHeight(), 7.5);
  EXPECT_TRUE(acad(damaged.get()).empty());
}

TEST_F(MTextRoundTrip, ColumnTextsOfOlderFilesMergeBack) {
  OdDbMTextPtr text = add(u"one");
  text->setAttachment(2);
  text->setStaticColumns(10.0, 2.0, 2);
  save(text.get(), 29);
  std::vector<std::string> block = acad(text.get());
  // Guards the fixed indexes below; tag 76 at index 5 is followed by the column count at index 6.
  ASSERT_GE(block.size(), 10u);
  EXPECT_EQ(block.front(), "1000 ACAD_MTEXT_COLUMN_INFO_BEGIN");
  EXPECT_EQ(block[5], "1070 76");
  EXPECT_EQ(block[6], "1070 2");

  // An older file: the second column is a text of its own, listed by handle.
  OdDbMTextPtr second = add(u"two");
  const OdDbObjectId secondId = second->selfId();
  // The pointer lets go of the second text so that the test does not hold it while the load merges
  // and erases it; the id is kept to check that.
  second.release();
  OdDbMTextPtr read = add(u"one");
  // The copied extended data brings the columns but the attachment is set here. A centred text is
  // placed by its middle: for the first column alone that is 5 from the left edge, for both
  // columns and the gutter (10 + 2 + 10 = 22) it is 11, hence the move by 6 checked below.
  read->setAttachment(2);
  OdResBufPtr chain = text->xdataForApplication(u"ACAD");
  OdResBuf* last = chain.get();
  while (last->next()) last = last->next();
  // setNext() hands back the item just linked, so last stays at the end of the chain. The count of
  // 2 under tag 47 includes the text itself, which is why a single handle follows.
  last = last->setNext(OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMNS_BEGIN")).get());
  last = last->setNext(OdResBuf::newRb(1070, OdInt64(47)).get());
  last = last->setNext(OdResBuf::newRb(1070, OdInt64(2)).get());
  last = last->setNext(OdResBuf::newRb(1005, OdDbHandle(secondId.handle())).get());
  last->setNext(OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMNS_END")).get());
  read->setXData(chain.get());
  odMTextRestoreAfterLoad(read.get(), 0, 29);
  // The column texts are joined directly, with no paragraph break or blank between them.
  EXPECT_EQ(utf8(read->contents()), "onetwo");
  EXPECT_TRUE(secondId.isErased());
  EXPECT_EQ(read->columnCount(), 2);
  // Top centre: the first column stood 6 left of the text's place (10 / 2 - 22 / 2).
  EXPECT_TRUE(read->location().isEqualTo(OdGePoint3d(6, 0, 0)));
  EXPECT_TRUE(acad(read.get()).empty());

  // A height count followed by no real resets every column setting.
  OdDbMTextPtr damaged = add(u"x");
  // Three columns are set first, so that the zeros checked below can only come from the reset.
  damaged->setStaticColumns(5.0, 1.0, 3);
  // Tag 50 announces one height, but the next item is the integer 3 under 1070 instead of a real.
  OdResBufPtr rebuilt = OdResBuf::newRb(1001, OdString(u"ACAD"));
  rebuilt->setNext(OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMN_INFO_BEGIN")).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(75)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(2)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(50)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(1)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(3)).get())
      ->setNext(OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMN_INFO_END")).get());
  damaged->setXData(rebuilt.get());
  odMTextRestoreAfterLoad(damaged.get(), 0, 29);
  EXPECT_EQ(damaged->columnType(), 0);
  EXPECT_EQ(damaged->columnCount(), 0);
  EXPECT_TRUE(acad(damaged.get()).empty());
}

// Collects audit messages as strings to compare. Overriding one printError() would hide the base
// class's other overloads, so the using declaration keeps them callable.
class FixingAuditLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  explicit FixingAuditLog(bool fix) { setFixErrors(fix); }
  void printError(const OdString&, const OdString& value, const OdString& validation,
                  const OdString& fix) override {
    // The object's name is left out; value, validation and fix are joined with "|".
    lines.push_back(value.toUtf8() + "|" + validation.toUtf8() + "|" + fix.toUtf8());
  }
  std::vector<std::string> lines;
};

TEST_F(MTextRoundTrip, AuditReportsAndRepairsWhatNoLayoutCanUse) {
  OdDbMTextPtr text = add(u"x");
  OdDbMTextImpl* r = impl(text.get());
  // The fields are written directly because a setter such as setAttachment() throws on values out
  // of range, and the audit needs to find them.
  r->m_lineSpacingStyle = 3;
  r->m_attachment = 12;
  r->m_flowDirection = 9;
  // A dictionary stored under a key of the text's round-trip data is an entry of the wrong class.
  OdDbDictionaryPtr wrong = OdDbDictionary::createObject();
  text->createExtensionDictionary();
  OdDbDictionary::cast(text->xdictionaryId().openObject(OdDb::kForWrite).get())
      ->setAt(u"ACAD_MTEXT_RT", wrong.get());
  const OdDbObjectId wrongId = wrong->selfId();
  wrong.release();

  FixingAuditLog report(false);
  text->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 4u);
  EXPECT_EQ(report.lines[0], "Line spacing style (3)|Not 1 or 2|Set to 1");
  EXPECT_EQ(report.lines[1], "Attachment point (12)|Not 1..9|Set to 1");
  EXPECT_EQ(report.lines[2], "Drawing direction (9)|Not 1..5|Set to 5");
  // The 43 characters end with the blank after the quoted key; the rest of the message is not
  // compared.
  EXPECT_EQ(report.lines[3].substr(0, 43), "Extension dictionary entry \"ACAD_MTEXT_RT\" ");
  EXPECT_EQ(r->m_attachment, 12);  // nothing changes without fixes

  FixingAuditLog fixing(true);
  text->auditObject(&fixing);
  EXPECT_EQ(fixing.errorsFixed(), 4);
  EXPECT_EQ(text->lineSpacingStyle(), 1);
  EXPECT_EQ(text->attachment(), 1);
  EXPECT_EQ(text->flowDirection(), 5);
  EXPECT_TRUE(wrongId.isErased());
  // The wrong entry was the only one, so the emptied extension dictionary goes with it.
  EXPECT_TRUE(text->xdictionaryId().isNullOrErased());
  // A second fixing pass finds nothing, which shows that the repaired values satisfy the audit's
  // own checks.
  FixingAuditLog again(true);
  text->auditObject(&again);
  EXPECT_TRUE(again.lines.empty());
}

TEST_F(MTextRoundTrip, TheFrameIsAPolylineInOlderFilesAndTheTextsOwnAgainAfterALoad) {
  OdDbMTextPtr text = add(u"framed");
  text->setTextHeight(1.0);
  text->setWidth(10.0);
  text->setLocation(OdGePoint3d(5, 5, 0));
  text->setShowBorders(true);
  save(text.get(), 29);
  const std::vector<std::string> block = acad(text.get());
  ASSERT_EQ(block.size(), 10u);
  EXPECT_EQ(block[0], "1000 ACAD_MTEXT_TEXT_BORDERS_BEGIN");
  EXPECT_EQ(block[5], "1070 81");
  EXPECT_EQ(block[6], "1070 1");
  OdResBufPtr chain = text->xdataForApplication(u"ACAD");
  // The frame is linked to its text only by the handle stored under 1005 in the block.
  OdResBuf* handleItem = chain.get();
  while (handleItem && handleItem->restype() != 1005) handleItem = handleItem->next();
  ASSERT_NE(handleItem, nullptr);
  const OdDbObjectId frameId = m_db->getOdDbObjectId(handleItem->getHandle());
  {
    // The inner scope closes the polyline before the load has to erase it.
    OdDbPolylinePtr frame = OdDbPolyline::cast(frameId.openObject().get());
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->numVerts(), 4u);
    EXPECT_TRUE(frame->isClosed());
  }
  // Borders are switched off first, so that their return proves the load read the block.
  text->setShowBorders(false);
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_TRUE(text->showBorders());
  EXPECT_TRUE(frameId.isErased());
  EXPECT_TRUE(acad(text.get()).empty());
}

TEST_F(MTextRoundTrip, R12GetsTheExplodedParts) {
  OdDbMTextPtr text = add(u"one\\Ptwo");
  text->setTextHeight(1.0);
  // The id is taken before the explode, since it is what shows afterwards that the original text
  // was erased.
  const OdDbObjectId id = text->selfId();
  EXPECT_EQ(odExplodeGeometryForSave(text.get(), true), eOk);
  EXPECT_TRUE(id.isErased());
}

}  // namespace
