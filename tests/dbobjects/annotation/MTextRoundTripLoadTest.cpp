// Multiline text after a load: round-trip records of older files, built here by hand, give back
// contents and fields; annotative text of the newest files takes its columns from its default
// per-scale record.
#include <string>
#include <vector>
#include "MTextDbTest.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdCodePage.h"
#include "tests/support/Utf8Text.h"

namespace {

// Builds texts in a memory database, attaches by hand the records, fields, extended data or
// per-scale data a file would have brought, and calls `odMTextRestoreAfterLoad` on them directly,
// so no file is read. The helpers write and look up records in the text's extension dictionary and
// make fields owned by an object. Whatever the restore consults (noted checksum, maintenance
// release, code page) has to be in place before the call; afterwards the tests look at contents,
// fields, columns and leftover records. The last test goes the other way and converts a text for
// saving.
class MTextRoundTripLoad : public MTextDbTest {
 protected:
  // The record `name` of the text's extension dictionary, holding `items`; answers its id.
  static OdDbObjectId putRecord(OdDbMText* text, const OdChar* name,
                                const std::vector<OdResBufPtr>& items) {
    OdDbXrecordPtr xrecord;
    text->xdictEntryForWrite(xrecord, name);
    // Links each item to its successor, and the first then stands for the whole chain. Writing the
    // bound as `i + 1 < size` avoids an unsigned wrap on an empty vector, but `front()` below
    // still needs at least one item.
    for (size_t i = 0; i + 1 < items.size(); ++i) items[i]->setNext(items[i + 1].get());
    xrecord->setFromRbChain(items.front().get());
    return xrecord->selfId();
  }
  static bool hasRecord(const OdDbMText* text, const OdChar* name) {
    // A missing or erased dictionary counts as having no record. It must be ruled out before the
    // opening below, since a restore can remove the emptied dictionary together with its last
    // record.
    if (text->xdictionaryId().isNullOrErased()) return false;
    OdDbObjectPtr dictionary = text->xdictionaryId().openObject();
    return !OdDbDictionary::cast(dictionary.get())->getAt(name).isNullOrErased();
  }
  // A field in the database, owned by `owner`.
  OdDbFieldPtr newField(const OdString& evaluator, const OdDbObjectId& owner) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setEvaluatorId(evaluator);
    // The field gets its owner here and is not attached to any text; a caller that wants the
    // restore to find it must also put its id into the record's items.
    m_db->addObjectWithOwner(field.get(), owner);
    return field;
  }
};

TEST_F(MTextRoundTripLoad, ATextFieldOfARecordReplacesTheTextsField) {
  struct Case {
    const char* name;
    // Decides which field survives: a kept field with a child becomes the text's "TEXT" field and
    // the old one is erased, while a childless one leaves the old field in place. The contents
    // become "kept" either way.
    bool withChildren;
  } cases[] = {{"text field with children", true}, {"plain field", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbMTextPtr text = add(u"as read");
    OdDbFieldPtr old = OdDbField::createObject();
    old->setFieldCode(u"old");
    const OdDbObjectId oldId = text->setField(u"TEXT", old.get());
    old.release();
    // The stored checksum is computed from the very contents the text holds, so the record counts
    // as belonging to them and its string may replace them.
    const OdDbObjectId recordId = putRecord(text.get(), u"ACAD_MTEXT_2013_RT",
                                            {OdResBuf::newRb(40, odMTextWideChecksum(u"as read")),
                                             OdResBuf::newRb(1, OdString(u"kept"))});
    OdDbFieldPtr kept = newField(u"_text", recordId);
    if (c.withChildren) {
      OdDbFieldPtr child = OdDbField::createObject();
      kept->setField(OdString(), child.get());
    }
    const OdDbObjectId keptId = kept->selfId();
    kept.release();
    {
      // The field is owned by the record, so the record had to exist first and can only now be
      // told the field's id. The chain is read back, extended at its end with a 360 item and
      // stored again. The block drops the record's pointer before the restore runs.
      OdDbXrecordPtr xrecord = OdDbXrecord::cast(recordId.openObject(OdDb::kForWrite).get());
      OdResBufPtr chain = xrecord->rbChain();
      OdResBuf* last = chain.get();
      while (last->next()) last = last->next();
      last->setNext(OdResBuf::newRb(360, keptId).get());
      xrecord->setFromRbChain(chain.get());
    }

    // The arguments after the text are the file format, 0 for DWG and 1 for DXF, and then the file
    // version.
    odMTextRestoreAfterLoad(text.get(), 0, 29);
    EXPECT_EQ(utf8(text->contents()), "kept");
    EXPECT_FALSE(hasRecord(text.get(), u"ACAD_MTEXT_2013_RT"));
    EXPECT_EQ(text->fieldByName(u"TEXT"), c.withChildren ? keptId : oldId);
    EXPECT_EQ(oldId.isErased(), c.withChildren);
  }
}

TEST_F(MTextRoundTripLoad, RecordItemsNamingTheWrongObjectFailTheRestore) {
  OdDbMTextPtr other = add(u"an entity");
  // Ids are taken while the objects are at hand; the cases below need only the ids, one of them
  // naming an object erased by then.
  const OdDbObjectId entityId = other->selfId();
  OdDbMTextPtr gone = add(u"erased");
  const OdDbObjectId erasedId = gone->selfId();
  gone->setErasedState(true);
  gone.release();
  other.release();
  const OdDbObjectId dictionaryId = m_db->idOfNamedObjectsDictionary();
  struct Case {
    const char* name;
    int code;
    OdDbObjectId id;
    OdResult expected;
  } cases[] = {
      {"360 names an entity", 360, entityId, eNotThatKindOfClass},
      {"340 names a dictionary", 340, dictionaryId, eNotThatKindOfClass},
      {"340 names an erased entity", 340, erasedId, eWasErased},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new text for each case, so that whatever a restore that raised leaves behind cannot reach
    // the next one.
    OdDbMTextPtr text = add(u"x");
    putRecord(text.get(), u"ACAD_MTEXT_2013_RT",
              {OdResBuf::newRb(40, 0.0), OdResBuf::newRb(c.code, c.id)});
    EXPECT_TRUE(raises(c.expected, [&] { odMTextRestoreAfterLoad(text.get(), 0, 29); }));
  }
  // A 340 item that names an entity is fine.
  OdDbMTextPtr text = add(u"x");
  // The same entity id that fails under code 360 passes under 340, so the kind of object asked for
  // depends on the item's code.
  putRecord(text.get(), u"ACAD_MTEXT_2013_RT",
            {OdResBuf::newRb(40, 0.0), OdResBuf::newRb(340, entityId)});
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_FALSE(hasRecord(text.get(), u"ACAD_MTEXT_2013_RT"));
}

TEST_F(MTextRoundTripLoad, DxfFilesOfMaintenanceRelease105LoseTheirRecordsUnread) {
  // Only version 31, DXF and release 105 together drop the record unread. Each of the other rows
  // changes just one of the three values and gets its contents restored.
  struct Case {
    int version, format, maintenance;
    bool restored;
  } cases[] = {{31, 1, 105, false}, {31, 0, 105, true}, {29, 1, 105, true}, {31, 1, 104, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.format << " " << c.maintenance);
    // The maintenance release is not an argument of the restore but is looked up in the database,
    // so it must be set before the call.
    OdDbDatabaseImpl::getImpl(m_db.get())->m_lastReadMaintenance = c.maintenance;
    OdDbMTextPtr text = add(u"ABC");
    // The checksum matches "ABC", so a mismatch cannot be the reason when the contents stay as
    // they were. The codes in the record's string make the two outcomes distinguishable.
    putRecord(text.get(), u"ACAD_MTEXT_2013_RT",
              {OdResBuf::newRb(40, odMTextWideChecksum(u"ABC")),
               OdResBuf::newRb(1, OdString(u"A\\KB\\kC"))});
    odMTextRestoreAfterLoad(text.get(), c.format, c.version);
    EXPECT_EQ(utf8(text->contents()), c.restored ? "A\\KB\\kC" : "ABC");
    // The record goes in all four cases, whether its string was used or not.
    EXPECT_FALSE(hasRecord(text.get(), u"ACAD_MTEXT_2013_RT"));
  }
}

TEST_F(MTextRoundTripLoad, EightBitRecordsMatchTheChecksumOfTheContentsAsRead) {
  // "\xE9" counts -23 as a signed byte of code page 1252, 233 as a wide unit: the two checksums
  // of the same contents differ.
  m_db->setDWGCODEPAGE(CP_ANSI_1252);
  // These are bytes of the code page, not UTF-8. The closing brace is no hexadecimal digit, so the
  // escape ends after E9.
  const std::string kept = "{\\fArial|b1;\xE9}";
  // With nothing noted at the read, either checksum of the contents is accepted: E9 is 233, or 233
  // - 256 = -23 as a signed byte. A noted checksum takes precedence: with 40 noted, a stored 40
  // matches, while -23 is refused although it fits the contents.
  struct Case {
    const char* name;
    double asRead;  // the checksum the reader noted; 0 when it noted none
    double stored;
    bool restored;
  } cases[] = {
      {"8-bit checksum of the contents", 0.0, -23.0, true},
      {"wide checksum of the contents", 0.0, 233.0, true},
      {"checksum noted at the read", 40.0, 40.0, true},
      {"the read noted another one", 40.0, -23.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbMTextPtr text = add(u"\u00E9");
    impl(text.get())->m_contentsChecksum = c.asRead;
    const std::u16string wide = odCodePageToUtf16(kept, CP_ANSI_1252);
    putRecord(text.get(), u"ACAD_MTEXT_RT",
              {OdResBuf::newRb(40, c.stored),
               OdResBuf::newRb(1, OdString(wide.c_str(), int(wide.size())))});
    // The 8-bit record has a name of its own, `ACAD_MTEXT_RT`, and is restored here for version
    // 23; the `ACAD_MTEXT_2013_RT` records of the other tests are restored for 29 and 31.
    odMTextRestoreAfterLoad(text.get(), 0, 23);
    EXPECT_EQ(text->contents(),
              c.restored ? OdString(wide.c_str(), int(wide.size())) : OdString(u"\u00E9"));
    // When the record's string takes over, the contents it replaced are kept aside as the legacy
    // contents; a refused record leaves these empty.
    EXPECT_EQ(utf8(impl(text.get())->m_legacyContents), c.restored ? "\u00E9" : "");
    EXPECT_FALSE(hasRecord(text.get(), u"ACAD_MTEXT_RT"));
    // The record was the dictionary's only entry, so the emptied dictionary is gone as well.
    EXPECT_TRUE(text->xdictionaryId().isNullOrErased());
  }
}

TEST_F(MTextRoundTripLoad, UnicodeEscapesBecomeTheirCharacters) {
  // Exactly four digits are taken: `\U+0041b` gives "A" and leaves the "b", itself a hexadecimal
  // digit, as text. The doubled backslash is an escaped one, so the `U+0042` after it stays
  // literal, and `\U+00` stays because it has too few digits.
  OdDbMTextPtr text = add(u"a\\U+0041b\\\\U+0042\\U+00");
  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_EQ(text->contents(), OdString(u"aAb\\\\U+0042\\U+00"));
  // The newest versions keep their contents as they are.
  OdDbMTextPtr newest = add(u"a\\U+0041");
  odMTextRestoreAfterLoad(newest.get(), 0, 33);
  EXPECT_EQ(newest->contents(), OdString(u"a\\U+0041"));
}

TEST_F(MTextRoundTripLoad, ColumnTextsHandTheirChildFieldsToTheTextsField) {
  // A "_text" field with one child of the given code, as the text's field "TEXT".
  auto attachField = [](OdDbMText* text, const OdString& code, const OdString& childCode) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setEvaluatorId(u"_text");
    field->setFieldCode(code);
    text->setField(u"TEXT", field.get());
    OdDbFieldPtr child = OdDbField::createObject();
    child->setEvaluatorId(u"AcVar");
    child->setFieldCode(childCode);
    field->setField(OdString(), child.get());
    return child->selfId();
  };
  OdDbMTextPtr column = add(u"B");
  // The child's id is kept to show later that the same object, not a copy, ends up under the other
  // text's field.
  const OdDbObjectId columnChild = attachField(column.get(), u"B %<\\_FldIdx 0>%", u"\\AcVar Time");
  const OdDbObjectId columnId = column->selfId();
  column.release();
  OdDbMTextPtr text = add(u"A");
  attachField(text.get(), u"A %<\\_FldIdx 0>%", u"\\AcVar Date");
  // The application name must head the chain. The 1070 items come in pairs, a code and then its
  // value (75 is 1, 76 is 2, 47 is 2), and the 1005 item links the column text by its handle. The
  // loop relies on `setNext` answering the item just linked.
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  OdResBuf* last = chain.get();
  for (OdResBufPtr item : {OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMN_INFO_BEGIN")),
                           OdResBuf::newRb(1070, OdInt64(75)), OdResBuf::newRb(1070, OdInt64(1)),
                           OdResBuf::newRb(1070, OdInt64(76)), OdResBuf::newRb(1070, OdInt64(2)),
                           OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMN_INFO_END")),
                           OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMNS_BEGIN")),
                           OdResBuf::newRb(1070, OdInt64(47)), OdResBuf::newRb(1070, OdInt64(2)),
                           OdResBuf::newRb(1005, OdDbHandle(columnId.handle())),
                           OdResBuf::newRb(1000, OdString(u"ACAD_MTEXT_COLUMNS_END"))})
    last = last->setNext(item.get());
  text->setXData(chain.get());

  odMTextRestoreAfterLoad(text.get(), 0, 29);
  EXPECT_TRUE(columnId.isErased());
  // The column text shows its field since it was closed; the child has no value yet.
  EXPECT_EQ(utf8(text->contents()), "AB ----");
  OdDbFieldPtr field = OdDbField::cast(text->openFieldByName(u"TEXT").get());
  ASSERT_FALSE(field.isNull());
  // The codes are joined in column order. The first text's child keeps index 0, so the index in
  // the column's code moves from 0 to 1 to go on naming its own child.
  EXPECT_EQ(utf8(field->fieldCode()), "A %<\\_FldIdx 0>%B %<\\_FldIdx 1>%");
  ASSERT_EQ(field->countChildFields(), 2);
  EXPECT_EQ(field->childIdAt(1), columnChild);
}

OdDbAnnotationScalePtr scaleOf(double paper, double drawing) {
  // The scale is not added to the database, so the caller's pointer has to keep it. All scales
  // made here share the name "s" and differ only in their units.
  OdDbAnnotationScalePtr scale = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
  scale->set(u"s", paper, drawing, false);
  return scale;
}

OdDbMTextObjectContextDataPtr newContextRecord(OdRxObject* scale, bool isDefault) {
  OdDbMTextObjectContextDataPtr record = OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  record->setScale(scale);
  // The mark is stored on the record alone, without regard to other records, which lets a test
  // build two defaults for one scale.
  record->storeIsDefault(isDefault);
  return record;
}

TEST_F(MTextRoundTripLoad, NewestFilesTakeColumnsFromTheDefaultPerScaleRecord) {
  OdDbAnnotationScalePtr unit = scaleOf(1, 1), half = scaleOf(1, 2);
  // The columns are taken in all three cases. The location follows only for DXF or when a second
  // default record of the scale exists; a DWG with a single one keeps the entity at (1, 1, 0).
  struct Case {
    const char* name;
    int format;
    bool twoOfTheDefaultScale;
    bool takesPlace;  // the entity takes the record's location as well
  } cases[] = {
      {"DWG, one record of the scale", 0, false, false},
      {"DXF", 1, false, true},
      {"DWG, two records of the scale", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbMTextPtr text = add(u"x");
    text->setLocation(OdGePoint3d(1, 1, 0));
    OdDbContextDataSet* contexts = impl(text.get())->contextDataSet();
    OdDbMTextObjectContextDataPtr own = newContextRecord(unit.get(), true);
    own->storeLocation(OdGePoint3d(5, 5, 0));
    own->m_columnType = 2;
    own->m_columnCount = 3;
    own->m_columnWidth = 4.0;
    own->m_gutter = 1.0;
    own->m_columnHeights = {7.0};
    // The order of adding matters: the filled record goes first and the possible duplicate last,
    // where `back()` finds it below with its default mark cleared.
    contexts->addContext(kOdDbAnnotationScalesCollection, own.get());
    contexts->addContext(kOdDbAnnotationScalesCollection,
                         newContextRecord(half.get(), false).get());
    if (c.twoOfTheDefaultScale)
      contexts->addContext(kOdDbAnnotationScalesCollection,
                           newContextRecord(unit.get(), true).get());

    odMTextRestoreAfterLoad(text.get(), c.format, 32);
    EXPECT_EQ(text->columnType(), 2);
    EXPECT_EQ(text->columnCount(), 3);
    EXPECT_DOUBLE_EQ(impl(text.get())->m_columnWidth, 4.0);
    EXPECT_DOUBLE_EQ(impl(text.get())->m_gutter, 1.0);
    // One height a column; those the record lacks are 0.
    EXPECT_EQ(impl(text.get())->m_columnHeights, (std::vector<double>{7.0, 0.0, 0.0}));
    EXPECT_TRUE(
        text->location().isEqualTo(c.takesPlace ? OdGePoint3d(5, 5, 0) : OdGePoint3d(1, 1, 0)));
    // Only the first record of the default scale stays the default.
    if (c.twoOfTheDefaultScale) {
      EXPECT_FALSE(contexts->collection(kOdDbAnnotationScalesCollection)->back()->fetchIsDefault());
    }
  }
}

TEST_F(MTextRoundTripLoad, SavingAnAnnotativeTextInTheNewestVersionFillsItsDefaultRecord) {
  OdDbAnnotationScalePtr unit = scaleOf(1, 1);
  for (bool annotative : {true, false}) {
    SCOPED_TRACE(annotative);
    OdDbMTextPtr text = add(u"x");
    text->setDynamicColumns(4.0, 1.0, false);
    // Count and heights are set directly on the implementation, one height for each of the two
    // columns, so the record can be compared with known values.
    impl(text.get())->m_columnCount = 2;
    impl(text.get())->m_columnHeights = {3.0, 2.0};
    OdDbMTextObjectContextDataPtr own = newContextRecord(unit.get(), true);
    impl(text.get())->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
    // This extended data is the only difference between the two rounds. Without it the default
    // record, though present, keeps type 0, count 0 and no heights.
    if (annotative) odSetAnnotativeXData(text.get(), u"AcadAnnotative");
    impl(text.get())->convertForSaveVersion(text.get(), 0, 33, true);
    EXPECT_EQ(own->m_columnType, annotative ? 2 : 0);
    EXPECT_EQ(own->m_columnCount, annotative ? 2 : 0);
    EXPECT_EQ(own->m_columnHeights,
              annotative ? std::vector<double>({3.0, 2.0}) : std::vector<double>());
    // Nothing of the older versions' data is written.
    EXPECT_TRUE(text->xdataForApplication(u"ACAD").isNull());
  }
}

}  // namespace
