// Fields: the field object's own data and file fields, its typed value, and the fields an object
// stores by name (in its extension dictionary, or in memory while it has no id).
#include <algorithm>
#include "AnnotationTestSupport.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdDbFieldList.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdTimeStamp.h"

namespace {

// Follows fields from storage to display: they are set on lines, a text and other fields, written
// to DWG and DXF memory filers and read back, composed into text and evaluated against the
// drawing. Typed values are also round-tripped on their own, since a field's value and data
// entries use them. The fixture supplies a line already in model space and a field with a given
// code; free helpers further down build codes that name an object by handle, fields ready for
// evaluation and the ids of the drawing's field list. Fields depend on their host: one set on an
// object with an id gets an id itself, otherwise the host holds it in memory. Several tests
// therefore start with addLine and reopen the field by name or id for write.
class CoreField : public AnnotationDrawingTest {
 protected:
  // A line in model space, open for write.
  OdDbLinePtr addLine() {
    OdDbLinePtr line = OdDbLine::createObject();
    line->applyDatabaseCurrentProperties(m_db.get());
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    // Appending gives the line its object id. From here on, a field set on it is stored through
    // the extension dictionary instead of being held in memory.
    space->appendOdDbEntity(line.get());
    return line;
  }
  // The field returned has no id or owner until setField stores it on an object. Passing
  // newField(...).get() straight into a call works because the temporary smart pointer lives until
  // the whole expression ends.
  OdDbFieldPtr newField(const OdChar* code) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(code);
    return field;
  }
  // The names in the extension dictionary of an object.
  static std::vector<std::string> xdictNames(const OdDbObject* object) {
    std::vector<std::string> names;
    OdDbObjectPtr xdict = object->xdictionaryId().openObject();
    // When no entry dictionary comes back the list stays empty, so an empty result does not tell a
    // missing extension dictionary from one without entries.
    if (OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get()))
      for (const auto& [name, id] : entries->entries()) names.push_back(name.toUtf8());
    return names;
  }
};

TEST_F(CoreField, AResidentObjectKeepsItsFieldsInTheFieldDictionary) {
  OdDbLinePtr line = addLine();
  EXPECT_FALSE(line->ownsFieldDictionary());
  // The first setField creates the field dictionary on demand: the line owns none just before this
  // call and has the single entry "ACAD_FIELD" just after it.
  const OdDbObjectId text = line->setField(u"TEXT", newField(u"%<\\AcVar Date>%").get());
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(xdictNames(line.get()), std::vector<std::string>{"ACAD_FIELD"});
  EXPECT_TRUE(line->ownsFieldDictionary());
  EXPECT_EQ(line->fieldByName(u"TEXT"), text);
  EXPECT_TRUE(line->fieldByName(u"OTHER").isNull());
  OdDbFieldPtr opened = OdDbField::cast(line->openFieldByName(u"TEXT").get());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->fieldCode().toUtf8(), "%<\\AcVar Date>%");
  // The owner of a stored field is the field dictionary, not the line. Code that walks up from a
  // field to the object showing it has to pass through that dictionary.
  EXPECT_EQ(opened->owningObjectId(), line->fieldDictionaryId());
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(line->openFieldDictionary().get());
  ASSERT_TRUE(dictionary);
  EXPECT_TRUE(dictionary->isTreatElementsAsHard());

  // Removing: the null id is refused; the last field takes "ACAD_FIELD" with it.
  const OdDbObjectId second = line->setField(u"SECOND", newField(u"x").get());
  EXPECT_EQ(line->removeField(OdDbObjectId()), eInvalidInput);
  EXPECT_EQ(line->removeField(u"TEXT"), text);
  EXPECT_EQ(xdictNames(line.get()), std::vector<std::string>{"ACAD_FIELD"});
  EXPECT_EQ(line->removeField(second), eOk);
  EXPECT_TRUE(xdictNames(line.get()).empty());
  EXPECT_FALSE(line->ownsFieldDictionary());
  EXPECT_TRUE(line->removeField(u"TEXT").isNull());
}

TEST_F(CoreField, FieldsOfAnObjectWithoutIdMoveInWhenItBecomesResident) {
  OdDbLinePtr line = OdDbLine::createObject();
  // A line with neither id nor database cannot take a field at all. Once
  // applyDatabaseCurrentProperties has tied it to the drawing, the same call is accepted even
  // though the line still has no id.
  EXPECT_TRUE(raises(eNoDatabase, [&] { line->setField(u"TEXT", newField(u"a").get()); }));
  line->applyDatabaseCurrentProperties(m_db.get());
  EXPECT_TRUE(raises(eInvalidInput, [&] { line->setField(u"TEXT", nullptr); }));
  OdDbFieldPtr field = newField(u"kept");
  // The null id returned here is not a failure: the field is held in memory and has no id yet.
  // Callers must check ownsFieldDictionary or openFieldByName to learn whether it was kept.
  EXPECT_TRUE(line->setField(u"TEXT", field.get()).isNull());
  EXPECT_TRUE(line->ownsFieldDictionary());
  EXPECT_EQ(line->openFieldByName(u"TEXT").get(), field.get());

  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(line.get());
  EXPECT_EQ(xdictNames(line.get()), std::vector<std::string>{"ACAD_FIELD"});
  const OdDbObjectId moved = line->fieldByName(u"TEXT");
  ASSERT_FALSE(moved.isNull());
  // The field object itself becomes resident, not a copy of it: the pointer held since before the
  // append now reports the id found under "TEXT". Pointers taken earlier therefore stay usable.
  EXPECT_EQ(moved, field->selfId());
  EXPECT_EQ(field->owningObjectId(), line->fieldDictionaryId());
}

TEST_F(CoreField, AReplacementTakesTheFieldsItHeldInMemory) {
  OdDbLinePtr giver = addLine();
  const OdDbObjectId id = giver->selfId();
  OdDbLinePtr receiver = OdDbLine::createObject();
  receiver->applyDatabaseCurrentProperties(m_db.get());
  OdDbFieldPtr field = newField(u"carried");
  receiver->setField(u"TEXT", field.get());
  // The receiver becomes resident by taking over the giver's id instead of being appended. This
  // second way in must also move the fields held in memory into the extension dictionary, or they
  // would be missing under the id that the receiver now answers to.
  giver->handOverIdentityAndGsNode(receiver.get(), true, false);
  EXPECT_EQ(receiver->selfId(), id);
  EXPECT_EQ(xdictNames(receiver.get()), std::vector<std::string>{"ACAD_FIELD"});
  EXPECT_EQ(receiver->fieldByName(u"TEXT"), field->selfId());
  EXPECT_FALSE(field->selfId().isNull());
}

TEST_F(CoreField, AFieldOwnsTheFieldsSetOnIt) {
  OdDbLinePtr line = addLine();
  line->setField(u"TEXT", newField(u"%<_FldIdx 0>%").get());
  OdDbFieldPtr parent = OdDbField::cast(line->openFieldByName(u"TEXT", OdDb::kForWrite).get());
  OdDbFieldPtr child = newField(u"%<\\AcVar Filename>%");
  // On a field, setField adds to the list of child fields and makes the parent field the direct
  // owner, with no field dictionary between them. The parent is resident here, so the child gets
  // an id at once.
  const OdDbObjectId childId = parent->setField(OdString(), child.get());
  ASSERT_FALSE(childId.isNull());
  EXPECT_EQ(parent->countChildFields(), 1);
  EXPECT_EQ(child->owningObjectId(), parent->selfId());
  EXPECT_TRUE(parent->ownsFieldDictionary() == false);
  EXPECT_EQ(parent->removeField(childId), eOk);
  EXPECT_EQ(parent->countChildFields(), 0);
  // Removal also clears the child's owner, so a removed field does not keep pointing at a parent
  // that no longer lists it.
  EXPECT_TRUE(child->owningObjectId().isNull());
}

TEST_F(CoreField, ValueOptionsAndData) {
  OdDbFieldPtr field = newField(u"x");
  OdValue value;
  EXPECT_EQ(field->fetchValue(value), eNotApplicable);  // never evaluated
  field->setValue(OdValue(OdInt32(7)));
  ASSERT_EQ(field->fetchValue(value), eOk);
  OdInt32 number = 0;
  EXPECT_TRUE(value.getLong(number));
  EXPECT_EQ(number, 7);

  EXPECT_EQ(field->storeEvaluationOptions(63), eOk);
  // The options fit in six bits: 63 has all of them set and 64 is the first value beyond. The
  // refused call must leave the stored 63 as it was.
  EXPECT_EQ(field->storeEvaluationOptions(64), eNotApplicable);
  EXPECT_EQ(field->evaluationOptions(), 63);

  field->storeData(u"ObjectPropertyId", OdValue(OdString(u"a")));
  field->storeData(u"Other", OdValue(1.5));
  field->storeData(u"ObjectPropertyId", OdValue(OdString(u"b")));  // replaces in place
  // Three calls but two names: the second "ObjectPropertyId" overwrote the first, so the count is
  // 2 and the text read back is "b". Storing an empty value afterwards brings the count to 1.
  EXPECT_EQ(field->dataCount(), 2);
  OdString text;
  EXPECT_TRUE(field->fetchData(u"ObjectPropertyId").getString(text));
  EXPECT_EQ(text.toUtf8(), "b");
  field->storeData(u"ObjectPropertyId", OdValue());  // an empty value removes
  EXPECT_EQ(field->dataCount(), 1);
  EXPECT_FALSE(field->fetchData(u"ObjectPropertyId").hasDataType());
}

TEST_F(CoreField, LongCodesGoToDxfInPiecesAndComeBackWhole) {
  OdString code;
  for (int i = 0; i < 600; ++i) code += OdString(i % 2 ? u"a" : u"b");
  OdDbFieldPtr field = newField(code.c_str());
  field->setValueString(u"shown");
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  field->writeDxfFields(filer.get());
  std::vector<int> pieces;
  std::vector<int> lengths;
  for (const OdDbDxfGroup& group : filer->groups()) {
    // The type test comes before std::get, which throws when the variant holds another
    // alternative. A group with code 2 or 3 that carries no string is passed over.
    if ((group.code != 2 && group.code != 3) || !std::holds_alternative<OdString>(group.value))
      continue;
    pieces.push_back(group.code);
    lengths.push_back(std::get<OdString>(group.value).getLength());
  }
  // 600 characters split into 250, 250 and 100. Code 3 marks a piece with more to follow and code
  // 2 the last one, so a reader joins the 3s until a 2 arrives.
  EXPECT_EQ(pieces, (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(lengths, (std::vector<int>{250, 250, 100}));

  filer->rewind();
  OdDbFieldPtr copy = OdDbField::createObject();
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(copy->fieldCode(), code);
  EXPECT_EQ(copy->valueString().toUtf8(), "shown");
}

TEST_F(CoreField, DxfChildCountBoundsTheChildren) {
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  filer->add(100, OdString(u"AcDbField"));
  filer->add(1, OdString(u"_text"));
  filer->add(2, OdString(u"%<_FldIdx 0>%"));
  // The count announces one child while two 360 groups follow. The reader has to go by the count:
  // the layer id becomes child 0 and the block id is not taken as a second child.
  filer->add(90, OdInt64(1));
  filer->add(360, m_db->idOfLayerZero());
  filer->add(360, m_db->idOfModelSpaceBlock());
  filer->rewind();
  OdDbFieldPtr field = OdDbField::createObject();
  ASSERT_EQ(field->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(field->countChildFields(), 1);
  EXPECT_EQ(field->childIdAt(0), m_db->idOfLayerZero());
  EXPECT_TRUE(field->isTextFieldWithChildren());
}

TEST_F(CoreField, DwgFieldsRoundTripWithTheFormatOfOlderFiles) {
  OdDbFieldPtr field = newField(u"%<\\AcVar Date \\f \"M/d/yyyy\">%");
  field->setEvaluatorId(u"AcVar");
  OdValue date;
  date.setDate(1'700'000'000);
  field->setValue(date);
  field->storeFormat(u"M/d/yyyy");
  field->setValueString(u"11/14/2023");
  field->storeData(u"ACFD_FIELDTEXT_CHECKSUM", OdValue(12.5));
  // Each pass writes the same source field to a fresh filer and reads it into a fresh copy, so one
  // version's result cannot hide a loss in another. SCOPED_TRACE names the version in a failure.
  for (int version : {OdDb::vAC18, OdDb::vAC21, OdDb::vAC32}) {
    SCOPED_TRACE(version);
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    field->writeDwgFields(filer.get());
    filer->rewind();
    OdDbFieldPtr copy = OdDbField::createObject();
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    EXPECT_EQ(copy->fieldCode(), field->fieldCode());
    EXPECT_EQ(copy->evaluatorId().toUtf8(), "AcVar");
    EXPECT_EQ(copy->valueString().toUtf8(), "11/14/2023");
    OdValue value;
    ASSERT_EQ(copy->fetchValue(value), eOk);
    OdInt64 seconds = 0;
    EXPECT_TRUE(value.getDate(seconds));
    EXPECT_EQ(seconds, 1'700'000'000);
    // The format was stored on the field, yet it is expected on the value fetched from the copy.
    // The test of bare values below compares formats only from version 26 on; a field has to bring
    // its format back at all three versions here.
    EXPECT_EQ(value.formatString().toUtf8(), "M/d/yyyy");
    double checksum = 0;
    EXPECT_TRUE(copy->fetchData(u"ACFD_FIELDTEXT_CHECKSUM").getDouble(checksum));
    EXPECT_EQ(checksum, 12.5);
  }
}

// ---- the typed value ---------------------------------------------------------------------------

TEST_F(CoreField, ValuesOfEveryTypeRoundTripThroughDwgAndDxf) {
  // One value for each type, with a format on the double only. The date, 86400 * 365 seconds, is
  // one year after the start of 1970, that is 1971-01-01 00:00 UTC.
  std::vector<OdValue> values(6);
  values[0].setLong(-5);
  values[1].setDouble(2.25);
  values[2].setString(u"Ünïcode");
  values[3].setDate(86400 * 365);
  values[4].setPoint3d(OdGePoint3d(1, 2, 3));
  values[5].setObjectId(m_db->idOfLayerZero());
  values[1].setFormatString(u"%lu2");
  for (int version : {OdDb::vAC18, OdDb::vAC21}) {
    for (const OdValue& value : values) {
      SCOPED_TRACE(testing::Message() << version << " type " << value.dataType());
      OdDbMemoryDwgFilerPtr dwg =
          OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
      value.writeDwgFields(dwg.get());
      dwg->rewind();
      OdValue fromDwg;
      ASSERT_EQ(fromDwg.readDwgFields(dwg.get()), eOk);
      OdDbMemoryDxfFilerPtr dxf =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
      value.writeDxfFields(dxf.get());
      dxf->rewind();
      OdValue fromDxf;
      ASSERT_EQ(fromDxf.readDxfFields(dxf.get()), eOk);
      // Each getter runs on both values whatever their type. The two outputs start out equal, so a
      // getter that does not fit the type should leave the pair equal, while the one that fits
      // reveals a value changed on the way.
      for (const OdValue* read : {&fromDwg, &fromDxf}) {
        EXPECT_EQ(read->dataType(), value.dataType());
        OdString a, b;
        EXPECT_EQ(value.getString(a), read->getString(b));
        EXPECT_EQ(a, b);
        OdInt32 la = 0, lb = 0;
        value.getLong(la);
        read->getLong(lb);
        EXPECT_EQ(la, lb);
        double da = 0, db = 0;
        value.getDouble(da);
        read->getDouble(db);
        EXPECT_EQ(da, db);
        OdInt64 ta = 0, tb = 0;
        value.getDate(ta);
        read->getDate(tb);
        EXPECT_EQ(ta, tb);
        OdGePoint3d pa, pb;
        value.getPoint3d(pa);
        read->getPoint3d(pb);
        EXPECT_EQ(pa, pb);
        OdDbObjectId ia, ib;
        value.getObjectId(ia);
        read->getObjectId(ib);
        EXPECT_EQ(ia, ib);
      }
      // Formats are compared only from version 26 on. Below that only the type and the value
      // itself are required to survive, which is why the check stands apart from the getters.
      if (version >= 26) {
        EXPECT_EQ(fromDwg.formatString(), value.formatString());
        EXPECT_EQ(fromDxf.formatString(), value.formatString());
      }
    }
  }
}

// The result-buffer form older files keep table cell values in: the value's group gives the type
// back (group 90 is not read), so a date returns only into a date and an id not at all.
TEST_F(CoreField, ValuesThroughTheResultBufferForm) {
  std::vector<OdValue> kept(4);
  kept[0].setLong(-5);
  kept[1].setDouble(2.25);
  kept[2].setString(u"Ünïcode");
  kept[3].setPoint3d(OdGePoint3d(1, 2, 3));
  kept[1].setFormatString(u"%lu2%pr1");
  kept[1].setFormattedText(u"2.3");
  for (const OdValue& value : kept) {
    SCOPED_TRACE(value.dataType());
    OdValue back;
    // The chain returned by toResBuf is a temporary that lives until this statement ends, long
    // enough for fromResBuf to read it. The date chain further down is kept in a variable because
    // two values read it.
    back.fromResBuf(value.toResBuf().get());
    EXPECT_EQ(back.dataType(), value.dataType());
    EXPECT_EQ(back.format(u"", 0, nullptr), value.format(u"", 0, nullptr));
    EXPECT_EQ(back.formatString(), value.formatString());
    EXPECT_EQ(back.formattedText(), value.formattedText());
    // A default value starts without data, so reading the chain has to clear the no-value flag as
    // well as set the type. Otherwise the value would still count as unset.
    EXPECT_FALSE(back.stateFlags() & OdValue::kNoValue);
  }

  OdValue date;
  date.setDate(1'700'000'000);
  const OdResBufPtr dateChain = date.toResBuf();
  OdValue fresh;
  fresh.fromResBuf(dateChain.get());
  EXPECT_NE(fresh.dataType(), OdValue::kDate);
  OdValue alreadyADate;
  // Any date will do here: setDate(0) only gives the value its date type before the read. The
  // fresh value above has no such type, so the same chain does not turn it into a date.
  alreadyADate.setDate(0);
  alreadyADate.fromResBuf(dateChain.get());
  OdInt64 seconds = 0;
  EXPECT_TRUE(alreadyADate.getDate(seconds));
  EXPECT_EQ(seconds, 1'700'000'000);

  OdValue id;
  id.setObjectId(m_db->idOfLayerZero());
  OdValue noId;
  noId.fromResBuf(id.toResBuf().get());
  EXPECT_NE(noId.dataType(), OdValue::kObjectId);
}

TEST_F(CoreField, UnsetAndDateValuesInTheR2007Form) {
  // An unset double carries no value data and reads back unset.
  OdValue blank;
  blank.setFormatString(u"%lu2");
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  blank.writeDwgFields(filer.get());
  const std::size_t unsetItems = filer->log().size();
  EXPECT_EQ(unsetItems, 5u);  // state, type, unit, format, text: no value
  filer->rewind();
  OdValue read;
  read.readDwgFields(filer.get());
  EXPECT_TRUE(read.stateFlags() & OdValue::kNoValue);

  // A date is the 16-byte system-time record with day of week 0.
  OdValue date;
  date.setDate(1'700'000'000);  // 2023-11-14 22:13:20 UTC, a Tuesday
  OdDbMemoryDwgFilerPtr dates = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  date.writeDwgFields(dates.get());
  std::vector<OdUInt8> record;
  // Goes through all logged items and keeps the last byte block, so the position of the date among
  // the state, type and format items does not matter.
  for (const auto& item : dates->log().items())
    if (item.kind == OdDbDwgValueLog::Kind::kBytes)
      record = std::get<std::vector<OdUInt8>>(item.value);
  ASSERT_EQ(record.size(), 16u);
  // The record is a row of 16-bit words, low byte first. 2023 is 0x07E7, stored as 231 and 7, and
  // 231 + 7 * 256 gives 2023. Month, day and hour are below 256, so their low bytes at offsets 2,
  // 6 and 8 are enough. Hour 22 shows that the time is written as UTC.
  EXPECT_EQ(record[0] | (record[1] << 8), 2023);
  EXPECT_EQ(record[2], 11);
  EXPECT_EQ(record[4], 0);  // day of week
  EXPECT_EQ(record[6], 14);
  EXPECT_EQ(record[8], 22);
}

TEST_F(CoreField, LongTextValuesGoToDxfInRunsOf250) {
  OdString text;
  for (int i = 0; i < 600; ++i) text += OdString(u"x");
  OdValue value(text);
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  value.writeDxfFields(filer.get());
  std::vector<int> runs;
  for (int code : filer->codes())
    if (code == 1 || code == 2) runs.push_back(code);
  // The pieces are 250, 250 and 100 characters long, but the codes differ from those of a field
  // code: a value uses 2 for a piece with more to follow and 1 for the last, where a field code
  // uses 3 and 2.
  EXPECT_EQ(runs, (std::vector<int>{2, 2, 1}));
  filer->rewind();
  OdValue read;
  ASSERT_EQ(read.readDxfFields(filer.get()), eOk);
  OdString back;
  ASSERT_TRUE(read.getString(back));
  EXPECT_EQ(back, text);
}

TEST_F(CoreField, ComposedCodesShowValuesChildrenAndWrapping) {
  OdDbLinePtr line = addLine();
  line->setField(u"TEXT", newField(u"").get());
  OdDbFieldPtr parent = OdDbField::cast(line->openFieldByName(u"TEXT", OdDb::kForWrite).get());
  OdDbFieldPtr child = newField(u"\\AcVar Filename");
  child->setValueString(u"X");
  parent->setField(OdString(), child.get());
  // A text made of child fields: "A %<\_FldIdx 0>% B".
  ASSERT_EQ(parent->assignFieldCode(u"A %<\\_FldIdx 0>% B", 0x180), eOk);
  EXPECT_EQ(parent->composeFieldCode(2), OdString(u"A X B"));
  EXPECT_EQ(parent->composeFieldCode(0x12),
            OdString(u"A %<X>% B"));  // the child is wrapped, not the text

  struct Case {
    const char* what;
    const OdChar* value;
    OdInt32 status;
    int flags;
    const OdChar* composed;
  };
  // Flag 0x12 is the 2 of the other rows plus 0x10, which asks for the %< >% wrapping. The last
  // two rows show when it is left out: both texts have '<' as their second character, so "x<y"
  // counts as wrapped already, just as "%<abc>%" does.
  const Case cases[] = {
      {"no evaluator: the stored text", u"12.5", 4, 2, u"12.5"},
      {"nothing to show", u"", 1, 2, u"----"},
      {"wrapped value", u"abc", 2, 0x12, u"%<abc>%"},
      {"already wrapped", u"%<abc>%", 2, 0x12, u"%<abc>%"},
      {"second character <", u"x<y", 2, 0x12, u"x<y"},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr field = newField(u"\\AcVar Date \\f \"M/d/yyyy\"");
    field->setValueString(c.value);
    // The status is written straight into the implementation object, so each row reaches its
    // branch of composeFieldCode without running an evaluator.
    static_cast<OdDbFieldImpl*>(OdDbObjectImpl::getImpl(field.get()))->m_evaluationStatus =
        c.status;
    EXPECT_EQ(field->composeFieldCode(c.flags), OdString(c.composed)) << c.what;
  }
  OdDbFieldPtr field = newField(u"\\AcVar Date \\f \"M/d/yyyy\"");
  field->setEvaluatorId(u"AcVar");
  // Flag 0x40 gives the bare expression: the evaluator name in front and the \f format behind are
  // both cut from the code, which leaves "Date".
  EXPECT_EQ(field->composeFieldCode(0x40), OdString(u"Date"));
}

// A damaged file's child lists may lead back to a field being composed: to the field itself or
// to its parent. Such a child stays as its marker, and each field is visited once, instead of
// recursing or looping without end.
TEST_F(CoreField, ChildListsThatLeadBackStayAsMarkers) {
  OdDbLinePtr line = addLine();
  line->setField(u"TEXT", newField(u"").get());
  OdDbFieldPtr parent = OdDbField::cast(line->openFieldByName(u"TEXT", OdDb::kForWrite).get());
  OdDbFieldPtr child = newField(u"");
  parent->setField(OdString(), child.get());
  ASSERT_EQ(parent->assignFieldCode(u"P %<\\_FldIdx 0>% %<\\_FldIdx 1>%", 0x180), eOk);
  ASSERT_EQ(child->assignFieldCode(u"q", 0x100), eOk);
  child->appendChildId(parent->selfId());   // child 0 of the child: the parent
  parent->appendChildId(parent->selfId());  // child 1 of the parent: itself
  ASSERT_EQ(child->assignFieldCode(u"q %<\\_FldIdx 0>%", 0x180), eOk);

  // Composing the parent gives "P ", then child 0 gives "q ". That child's own child 0 is the
  // parent, still being composed, so its marker stays; so does the parent's marker 1, which names
  // the parent itself. Starting from the child gives "q P " followed by both markers, since each
  // of them leads to a field already under way.
  EXPECT_EQ(parent->composeFieldCode(2), OdString(u"P q %<\\_FldIdx 0>% %<\\_FldIdx 1>%"));
  EXPECT_EQ(child->composeFieldCode(2), OdString(u"q P %<\\_FldIdx 0>% %<\\_FldIdx 1>%"));

  // Setting the evaluation options down the children meets each field once.
  odFieldSetOptionRecursive(parent.get(), 7);
  EXPECT_EQ(parent->evaluationOptions(), 7);
  EXPECT_EQ(child->evaluationOptions(), 7);
}

// A chain of children deeper than any drawing nests them (2,000 here; a hostile file's may hold
// hundreds of thousands, each text holding the whole chain below it) ends in a marker.
TEST_F(CoreField, AVeryDeepChainOfChildrenEndsInAMarker) {
  OdDbLinePtr line = addLine();
  line->setField(u"TEXT", newField(u"").get());
  OdDbFieldPtr field = OdDbField::cast(line->openFieldByName(u"TEXT", OdDb::kForWrite).get());
  // Keeps the first field of the chain, because the loop moves the other pointer one level down on
  // each pass. Composition has to start from the top to meet the whole depth.
  const OdDbFieldPtr top = field;
  for (int depth = 0; depth < 2000; ++depth) {
    OdDbFieldPtr child = newField(u"");
    field->setField(OdString(), child.get());
    ASSERT_EQ(field->assignFieldCode(u"x%<\\_FldIdx 0>%", 0x180), eOk);
    field = child;
  }
  ASSERT_EQ(field->assignFieldCode(u"end", 0x100), eOk);
  const OdString text = top->composeFieldCode(2);
  // "end" stands only in the deepest field, so its absence shows that composing stopped on the way
  // down. The marker that remains in the text is where it stopped.
  EXPECT_EQ(text.find(u"end"), -1);
  EXPECT_NE(text.find(u"_FldIdx 0"), -1);
}

TEST_F(CoreField, AssignedCodesNameTheirEvaluatorAndFormat) {
  OdDbFieldPtr field = newField(u"");
  field->storeData(u"ObjectPropertyId", OdValue(OdInt32(3)));
  field->storeData(u"Other", OdValue(OdInt32(4)));
  ASSERT_EQ(field->assignFieldCode(u"\\AcVar Date \\f \"M/d/yyyy\""), eOk);
  EXPECT_EQ(field->evaluatorId(), OdString(u"AcVar"));
  EXPECT_EQ(field->fetchFormat(), OdString(u"M/d/yyyy"));
  // Assigning a code drops the data left from the previous one. "ObjectPropertyId" is the
  // exception because a code assigned later may refer to the object it names.
  EXPECT_EQ(field->dataCount(), 1);  // only "ObjectPropertyId" stays
  OdDbFieldPtr plain = newField(u"");
  // Without the leading backslash the first word is not taken as an evaluator name, so the
  // evaluator id stays empty although the rest has the same shape.
  plain->assignFieldCode(u"AcVar Date \\f \"x\"");
  EXPECT_TRUE(plain->evaluatorId().isEmpty());
  plain->assignFieldCode(u"A", 0x100);
  EXPECT_EQ(plain->evaluatorId(), OdString(u"_text"));
  OdValue checksum = plain->fetchData(u"ACFD_FIELDTEXT_CHECKSUM");
  // Starts at -1 so that the 0.0 expected below can only come from the stored checksum and not
  // from the variable's own initial value.
  double sum = -1.0;
  ASSERT_TRUE(checksum.getDouble(sum));
  EXPECT_EQ(sum, 0.0);
}

// A code names the object whose property it shows by the object's handle.
OdString objectPropertyCode(const OdDbObject* object, const char16_t* rest) {
  OdString code;
  // The doubled percent signs come out as single ones. For handle 42 and the rest "Layer" the
  // result is \AcObjProp Object(%<\_ObjId 42>%).Layer, with the handle in decimal. The cast makes
  // the argument match %llu.
  code.format(u"\\AcObjProp Object(%%<\\_ObjId %llu>%%).",
              static_cast<unsigned long long>(object->selfId().handle()));
  return code + OdString(rest);
}

// A new field of the line with the code assigned, evaluated on every occasion; open for write.
OdDbFieldPtr assignedField(OdDbLine* line, const OdString& code, const char16_t* stored = u"") {
  // The counter runs on across calls, giving FIELD1, FIELD2 and so on. Several fields can then sit
  // on one line without replacing each other.
  static int count = 0;
  OdString name;
  name.format(u"FIELD%d", ++count);
  OdDbFieldPtr field = OdDbField::createObject();
  field->setValueString(stored);
  // The line must already have an id: otherwise setField returns the null id and there is nothing
  // to reopen for write. The stored text is set before this call and has to survive the assignment
  // of the code, since later tests look for it.
  const OdDbObjectId id = line->setField(name, field.get());
  field = OdDbField::cast(id.openObject(OdDb::kForWrite).get());
  EXPECT_EQ(field->assignFieldCode(code), eOk);
  field->storeEvaluationOptions(63);
  return field;
}

// The evaluators of the drawing: an object's property in the field's format, at the drawing's
// precision when the format gives none; the date; the drawing's file name.
TEST_F(CoreField, EvaluatorsGiveFieldsTheirValues) {
  OdDbLinePtr line = addLine();
  line->setStartPointValue(OdGePoint3d(0, 0, 0));
  line->setEndPointValue(OdGePoint3d(3, 4, 0));
  OdDbDatabaseImpl::getImpl(m_db.get())->m_fileName = u"/drawings/plan.dwg";
  OdTimeStamp today;
  today.getLocalTime();
  const OdString year = OdString::fromUtf8(std::to_string(today.year()));
  // The line runs from (0, 0) to (3, 4), so its length is 5. Without a precision in the format it
  // is shown with the drawing's four decimals, and %pr1 cuts that to "5.0".
  struct Case {
    OdString code, shown;
  } cases[] = {
      {objectPropertyCode(line.get(), u"Length"), u"5.0000"},  // LUPREC 4
      {objectPropertyCode(line.get(), u"Length \\f \"%lu2%pr1\""), u"5.0"},
      {objectPropertyCode(line.get(), u"Layer"), u"0"},
      {u"\\AcVar Date \\f \"yyyy\"", year},
      {u"\\AcVar Filename", u"/drawings/plan.dwg"},
      // System variables by name, in the form shown by name: a record's name, an integer.
      {u"\\AcVar clayer", u"0"},
      {u"\\AcVar LUNITS", u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toUtf8());
    OdDbFieldPtr field = assignedField(line.get(), c.code);
    EXPECT_EQ(field->evaluationStatus(), 2);  // compiled
    EXPECT_EQ(field->fieldState(), 2);
    // The first counter takes the fields met and the second those actually evaluated. Both reach 1
    // here, and the field state moves from 2 to 8, while the evaluation status stays at 2.
    int found = 0, evaluated = 0;
    ASSERT_EQ(field->evaluate(0, nullptr, &found, &evaluated), eOk);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(field->evaluationStatus(), 2);
    EXPECT_EQ(field->fieldState(), 8);
    EXPECT_EQ(field->valueString(), c.shown);
    EXPECT_EQ(field->composeFieldCode(2), c.shown);
  }
}

TEST_F(CoreField, EvaluationFailsGatesAndFallsBack) {
  OdDbLinePtr line = addLine();
  // An occasion the field is not evaluated on: only the counter of fields met moves.
  OdDbFieldPtr gated = assignedField(line.get(), u"\\AcVar Date", u"kept");
  gated->storeEvaluationOptions(1);
  int found = 0, evaluated = 0;
  // The options (1) and the occasion (2) share no bit, so the evaluator is not run. The call still
  // returns eOk: being passed over is not an error, and the state and the stored text stay as they
  // were.
  EXPECT_EQ(gated->evaluate(2, nullptr, &found, &evaluated), eOk);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(evaluated, 0);
  EXPECT_EQ(gated->fieldState(), 2);
  EXPECT_EQ(gated->valueString(), OdString(u"kept"));

  // An object not in the drawing: the evaluator's failure is recorded, the value stays, the
  // field shows the engine's error text.
  OdDbFieldPtr lost =
      assignedField(line.get(), u"\\AcObjProp Object(%<\\_ObjId 999999>%).Length", u"12");
  lost->setValue(OdValue(12.0));
  EXPECT_NE(lost->evaluate(0), eOk);
  EXPECT_EQ(lost->evaluationStatus(), 16);
  EXPECT_EQ(lost->evaluationErrorCode(), int(eInvalidInput));
  EXPECT_EQ(lost->valueString(), OdString(u"####"));
  double kept = 0.0;
  OdValue value;
  ASSERT_EQ(lost->fetchValue(value), eOk);
  EXPECT_TRUE(value.getDouble(kept));
  EXPECT_EQ(kept, 12.0);

  // No evaluator of that name: "no evaluator", and the stored text is what shows.
  OdDbFieldPtr unknown = assignedField(line.get(), u"\\NoSuchEvaluator x", u"as stored");
  // The status is 4 as soon as the code is assigned, before any evaluation. Evaluating such a
  // field then succeeds without doing anything to the stored text, unlike the failing field above.
  EXPECT_EQ(unknown->evaluationStatus(), 4);
  EXPECT_EQ(unknown->evaluate(0), eOk);
  EXPECT_EQ(unknown->composeFieldCode(2), OdString(u"as stored"));

  // A compiled code names the object of "ObjectPropertyId" by its place in the object list.
  OdDbFieldPtr byIndex = OdDbField::createObject();
  const OdDbObjectId id = line->setField(u"BYINDEX", byIndex.get());
  byIndex = OdDbField::cast(id.openObject(OdDb::kForWrite).get());
  OdValue object;
  object.setObjectId(line->selfId());
  // The object must be stored before the code is assigned, because compiling replaces the handle
  // marker with a place in the object list: %<\_ObjId ...>% becomes %<\_ObjIdx 0>%, and entry 0 is
  // the line.
  byIndex->storeData(u"ObjectPropertyId", object);
  byIndex->assignFieldCode(objectPropertyCode(line.get(), u"Layer"));
  EXPECT_EQ(byIndex->fieldCode(), OdString(u"\\AcObjProp Object(%<\\_ObjIdx 0>%).Layer"));
  ASSERT_EQ(byIndex->objectIds().size(), 1u);
  EXPECT_EQ(byIndex->objectIds()[0], line->selfId());
  EXPECT_EQ(byIndex->evaluate(0), eOk);
  EXPECT_EQ(byIndex->valueString(), OdString(u"0"));
}

// A real, a point or an angle without a precision in its format takes the drawing's: LUPREC,
// AUPREC for an angle. A format with a precision, and other values, keep theirs.
TEST_F(CoreField, ValuesWithoutPrecisionTakeTheDrawings) {
  // The two precisions differ on purpose of the table below: a real without a precision gets %pr2
  // and an angle %pr3, so taking the wrong setting shows up. "%lu2" is extended to "%lu2%pr2",
  // "%lu2%pr5" stays, and the integer gets nothing.
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.luprec = 2;
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.auprec = 3;
  OdDbLinePtr line = addLine();
  struct Case {
    OdValue value;
    OdInt32 unitType;
    const char16_t* format;
    const char16_t* expected;
  } cases[] = {
      {OdValue(1.5), OdValue::kUnitless, u"", u"%pr2"},
      {OdValue(1.5), OdValue::kAngle, u"", u"%pr3"},
      {OdValue(1.5), OdValue::kUnitless, u"%lu2", u"%lu2%pr2"},
      {OdValue(1.5), OdValue::kUnitless, u"%lu2%pr5", u"%lu2%pr5"},
      {OdValue(OdInt32(3)), OdValue::kUnitless, u"", u""},
  };
  for (const Case& c : cases) {
    OdDbFieldPtr field = assignedField(line.get(), u"\\AcVar Date");
    OdValue value = c.value;
    value.setUnitType(c.unitType);
    field->setValue(value);
    field->storeFormat(c.format);
    EXPECT_EQ(field->formatWithDefaultPrecision(), OdString(c.expected))
        << OdString(c.format).toUtf8();
    // formatWithDefaultPrecision only computes the format; this call puts it on the field's value.
    // The field's own format must not change, or the drawing's present precision would be frozen
    // into it.
    field->applyDefaultPrecision();
    ASSERT_EQ(field->fetchValue(value), eOk);
    EXPECT_EQ(value.formatString(), OdString(c.expected));
    EXPECT_EQ(field->fetchFormat(), OdString(c.format));  // the field's own format stays
  }
}

}  // namespace

TEST_F(CoreField, ClosingATextOfChildFieldsRefreshesItAndTheTextShowingIt) {
  OdDbTextPtr text = OdDbText::createObject();
  text->applyDatabaseCurrentProperties(m_db.get());
  OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(text.get());
  text->setField(u"TEXT", newField(u"").get());
  const OdDbObjectId textId = text->selfId();
  const OdDbObjectId fieldId = text->fieldByName(u"TEXT");
  // Only the ids are kept from here on, so the text read at the end is opened afresh and shows
  // what closing the field stored in it.
  text.release();
  {
    // The inner braces matter: both smart pointers are released when the block ends, which closes
    // the parent, and that closing refreshes its value string, its checksum and the text. Reading
    // before the brace would be too early.
    OdDbFieldPtr parent = OdDbField::cast(fieldId.openObject(OdDb::kForWrite).get());
    OdDbFieldPtr child = newField(u"\\AcVar Filename");
    child->setValueString(u"ab");
    parent->setField(OdString(), child.get());
    ASSERT_EQ(parent->assignFieldCode(u"%<\\_FldIdx 0>%", 0x180), eOk);
  }
  OdDbFieldPtr field = OdDbField::cast(fieldId.openObject().get());
  EXPECT_EQ(field->valueString(), OdString(u"ab"));
  OdValue checksum = field->fetchData(u"ACFD_FIELDTEXT_CHECKSUM");
  double sum = 0.0;
  ASSERT_TRUE(checksum.getDouble(sum));
  // Each character code is multiplied by its position, counted from 1: 97 * 1 + 98 * 2 = 293.
  // Swapping the two letters would give 292, so the order of the characters counts as well.
  EXPECT_EQ(sum, 293.0);  // 'a' + 2 * 'b'
  EXPECT_EQ(OdDbText::cast(textId.openObject().get())->fetchTextString(), OdString(u"ab"));
}

namespace {
// The ids of the drawing's field list, or nothing when it has none.
std::vector<OdDbObjectId> fieldListIds(OdDbDatabase* db) {
  std::vector<OdDbObjectId> ids;
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(root.get());
  OdDbObjectPtr object = dictionary->getAt(u"ACAD_FIELDLIST").openObject();
  OdDbFieldListPtr list = OdDbFieldList::cast(object.get());
  // The test of the list inside the loop condition covers a drawing without a field list: the loop
  // ends at once and the empty vector is returned.
  for (OdUInt32 i = 0; list && i < list->numFields(); ++i) ids.push_back(list->fieldIdAt(i));
  return ids;
}

TEST_F(CoreField, ANewFieldJoinsTheDrawingsFieldListOnce) {
  OdDbLinePtr line = addLine();
  EXPECT_TRUE(fieldListIds(m_db.get()).empty());
  const OdDbObjectId first = line->setField(u"TEXT", newField(u"a").get());
  const OdDbObjectId second = line->setField(u"OTHER", newField(u"b").get());
  EXPECT_EQ(fieldListIds(m_db.get()), (std::vector<OdDbObjectId>{first, second}));
  // A field changed later is in the list already.
  OdDbFieldPtr(OdDbField::cast(first.openObject(OdDb::kForWrite).get()))->setFieldCode(u"c");
  EXPECT_EQ(fieldListIds(m_db.get()), (std::vector<OdDbObjectId>{first, second}));

  // The list itself: ids by index, removal, and its DWG and DXF fields.
  OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject();
  OdDbObjectPtr object = OdDbDictionaryPtr(OdDbDictionary::cast(root.get()))
                             ->getAt(u"ACAD_FIELDLIST")
                             .openObject(OdDb::kForWrite);
  OdDbFieldListPtr list = OdDbFieldList::cast(object.get());
  EXPECT_TRUE(raises(eInvalidIndex, [&] { list->fieldIdAt(2); }));
  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  list->writeDwgFields(dwg.get());
  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  list->writeDxfFields(dxf.get());
  EXPECT_EQ(list->removeField(first), eOk);
  // Removing an id that is no longer listed is also eOk, so callers cannot use the status to learn
  // whether it was there. The count stays at 1.
  EXPECT_EQ(list->removeField(first), eOk);
  EXPECT_EQ(list->numFields(), 1u);
  dwg->rewind();
  // Reading replaces the contents instead of adding to them: the list held only the second id and
  // now has the two from the file, not three.
  ASSERT_EQ(list->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(list->numFields(), 2u);
  // Makes the list differ from what the DXF filer holds before it is read. If reading added to the
  // remaining first id, index 1 would hold the first id again instead of the second.
  EXPECT_EQ(list->removeField(second), eOk);
  dxf->rewind();
  ASSERT_EQ(list->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(list->fieldIdAt(0), first);
  EXPECT_EQ(list->fieldIdAt(1), second);
}
}  // namespace
