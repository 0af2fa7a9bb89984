// Attributes and attribute definitions: what the display mode shows, which text a definition
// draws where it stands, their DWG, DXF and R12 fields, and attributes made from definitions.
#include <cmath>
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeCodes.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/OdGiContext.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The drawing context behind `drawn()`: it answers `database()` with the pointer it was given.
// Callers keep it on the stack beside the recording draw, so it has to live until the draw call
// returns.
class DatabaseContext : public OdStaticRxObject<OdGiContext> {
 public:
  explicit DatabaseContext(OdDbDatabase* db) : m_db(db) {}
  OdRxObject* database() const override { return m_db; }

 private:
  // Borrowed, not owned: the context must not be used after the fixture's database is gone.
  OdDbDatabase* m_db;
};

// Fixture for attributes and definitions. The database `m_db` comes from the base class; what this
// class adds to the state is `m_insert`, the block reference that the attributes made by `inBlock`
// hang on.
class CoreAttribute : public AnnotationDrawingTest {
 protected:
  void SetUp() override { AnnotationDrawingTest::SetUp(); }
  void TearDown() override {
    // Members are destroyed after `TearDown` has run, so without this line the block reference
    // would still be held open while the base class tears down.
    m_insert.release();
    AnnotationDrawingTest::TearDown();
  }

  // Writes ATTMODE straight into the database header. Entities that are already open follow the
  // new value at their next draw.
  void setAttMode(OdInt16 mode) { OdDbDatabaseImpl::getImpl(m_db.get())->m_header.attmode = mode; }

  OdDbBlockTableRecordPtr openBlock(const OdDbObjectId& id) {
    return OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite).get());
  }
  // A new ordinary block ("B" unless named), open for write.
  OdDbBlockTableRecordPtr newBlock(const OdChar* name = u"B") {
    // The name is set before the record goes into the table, which looks its records up by name. A
    // test that makes several blocks has to pass different names, as the annotative table test
    // does with "B1", "B2" and "B3".
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    table->add(block.get());
    return block;
  }
  // An attribute goes to a block reference in model space; a definition into `block`.
  template <class T>
  OdSmartPtr<T> inBlock(OdDbBlockTableRecord* block) {
    // Makes a T, puts it in the database and gives it the text "value", the tag "TAG" and height
    // 1.0. Many expectations below rest on these three defaults. For an attribute `block` is not
    // used at all, so the model space passed there is a mere placeholder.
    OdSmartPtr<T> entity = T::createObject();
    entity->applyDatabaseCurrentProperties(m_db.get());
    // This is an ordinary run-time `if`, so both branches are compiled for either T and both
    // append calls have to accept its pointer.
    if (T::desc() == OdDbAttribute::desc()) {
      // The first attribute creates the reference and later ones join it, so
      // `m_insert->attributeIds()` lists them together. A test that wants a fresh reference
      // releases `m_insert` first.
      if (m_insert.isNull()) {
        m_insert = OdDbBlockReference::createObject();
        m_insert->applyDatabaseCurrentProperties(m_db.get());
        openBlock(m_db->idOfModelSpaceBlock())->appendOdDbEntity(m_insert.get());
      }
      m_insert->appendAttribute(entity.get());
    } else {
      block->appendOdDbEntity(entity.get());
    }
    // The values are stored after the append, when the entity already belongs to the database.
    entity->storeTextString(u"value");
    entity->storeTag(u"TAG");
    entity->storeHeight(1.0);
    return entity;
  }

  // The strings drawn in the world pass.
  std::vector<std::string> drawn(const OdDbEntity* entity) {
    // Draws into a fresh log, so calling this again on the same entity returns the strings of that
    // one draw. An entity that draws no text gives an empty vector.
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    DatabaseContext context(m_db.get());
    worldDraw.setContext(&context);
    entity->drawInWorld(&worldDraw);
    std::vector<std::string> out;
    for (const std::string& line : log.only({"drawText"})) {
      // Takes what lies between the first and the last quote, so a quote inside the drawn string
      // stays part of it. For a line without quotes both finds give npos, the arithmetic wraps to
      // `substr(0, npos)` and the whole line comes back.
      const std::size_t open = line.find('"'), close = line.rfind('"');
      out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
  }

  // Null until `inBlock` makes the first attribute, and null again after a release.
  OdDbBlockReferencePtr m_insert;
};

using Strings = std::vector<std::string>;

// One visible and one invisible attribute are drawn under ATTMODE 0, 1 and 2.
TEST_F(CoreAttribute, TheDisplayModeDecidesWhichAttributesShow) {
  OdDbAttributePtr visible = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  OdDbAttributePtr hidden = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  hidden->storeInvisible(true);
  struct Case {
    OdInt16 mode;
    Strings visible, hidden;
  };
  // Mode 0 hides both, mode 1 shows the one not marked invisible, and mode 2 shows both.
  const Case cases[] = {{0, {}, {}}, {1, {"value"}, {}}, {2, {"value"}, {"value"}}};
  // The same two open attributes are drawn in every round, so the mode has to be looked up at draw
  // time; a value remembered from creation would fail the second round.
  for (const Case& c : cases) {
    setAttMode(c.mode);
    EXPECT_EQ(drawn(visible.get()), c.visible) << "ATTMODE " << c.mode;
    EXPECT_EQ(drawn(hidden.get()), c.hidden) << "ATTMODE " << c.mode;
  }
}

// What a definition draws depends on its owner: in model space the tag, in an ordinary block the
// text value, and that just for a constant definition that the display mode lets through.
TEST_F(CoreAttribute, ADefinitionShowsItsTagInASpaceAndOnlyConstantValuesInABlock) {
  OdDbAttributeDefinitionPtr spaced =
      inBlock<OdDbAttributeDefinition>(openBlock(m_db->idOfModelSpaceBlock()).get());
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr variable = inBlock<OdDbAttributeDefinition>(block.get());
  OdDbAttributeDefinitionPtr constant = inBlock<OdDbAttributeDefinition>(block.get());
  constant->storeConstant(true);
  OdDbAttributeDefinitionPtr hiddenConstant = inBlock<OdDbAttributeDefinition>(block.get());
  hiddenConstant->storeConstant(true);
  hiddenConstant->storeInvisible(true);

  // These four checks run under the ATTMODE of a new database. They need the behaviour of mode 1,
  // where a plain constant shows and an invisible one does not.
  EXPECT_EQ(drawn(spaced.get()), Strings{"TAG"});
  EXPECT_EQ(drawn(variable.get()), Strings{});
  EXPECT_EQ(drawn(constant.get()), Strings{"value"});
  EXPECT_EQ(drawn(hiddenConstant.get()), Strings{});
  // Mode 2 brings out the invisible constant, just as it does an invisible attribute.
  setAttMode(2);
  EXPECT_EQ(drawn(hiddenConstant.get()), Strings{"value"});
  // Mode 0 hides the constant value in the block, while the tag in model space stays: the tag does
  // not depend on ATTMODE.
  setAttMode(0);
  EXPECT_EQ(drawn(constant.get()), Strings{});
  EXPECT_EQ(drawn(spaced.get()), Strings{"TAG"});

  // The traits hide what a block does not show, so that nothing else draws it either.
  KxDrawLog log;
  KxRecordingTraits traits(log);
  // Bit 0x10 of the result is set for the variable definition, which draws nothing in its block,
  // and clear for the one in model space. ATTMODE is still 0 here, so the mode does not set the
  // bit for a definition in a space.
  EXPECT_EQ(variable->applyTraits(&traits) & 0x10, 0x10u);
  EXPECT_EQ(spaced->applyTraits(&traits) & 0x10, 0u);
}

TEST_F(CoreAttribute, DwgFieldsRoundTripWithTheKindByteOfTheNewestFiles) {
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(space.get());
  definition->storePrompt(u"Your value?");
  definition->storeInvisible(true);
  // The field length is put directly into the implementation record and must come back as 12 in
  // each of the four versions.
  static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(definition.get()))->m_fieldLength = 12;
  // The casts give the list a single type, `int`, which the version parameter of the filer takes.
  // Each version is written and read by one filer, so both sides agree on the layout.
  for (int version : {int(OdDb::vAC32), int(OdDb::vAC27), int(OdDb::vAC18), int(OdDb::vAC15)}) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    definition->writeDwgFields(filer.get());
    // Writing leaves the filer at its end; without the rewind the read would not start at the
    // first field.
    filer->rewind();
    // The copy already has the tag and text of `inBlock`. Prompt, invisibility and field length
    // are what tell the source from a fresh definition.
    OdDbAttributeDefinitionPtr copy = inBlock<OdDbAttributeDefinition>(space.get());
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk) << version;
    EXPECT_EQ(copy->fetchTag(), OdString(u"TAG")) << version;
    EXPECT_EQ(copy->fetchPrompt(), OdString(u"Your value?")) << version;
    EXPECT_EQ(copy->fetchTextString(), OdString(u"value")) << version;
    EXPECT_TRUE(copy->fetchInvisible()) << version;
    EXPECT_EQ(copy->fetchFieldLength(), 12) << version;
  }
}

// The attribute is written twice, for AC32 and for AC27, and once more with hand-made fields that
// end in a bad size.
TEST_F(CoreAttribute, AMultilineAttributeCarriesItsTextInTheNewestDwgRecordsOnly) {
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(space.get());
  attribute->storePositionLocked(true);
  // Makes the attribute multi-line: it had no multiline text before, and this call builds one from
  // the single line. `fetchMTextPtr()` below depends on it.
  attribute->syncMTextForCurrentScale();
  // `\P` is the paragraph break of multiline text, which is why the copy draws two strings,
  // "first" and "second".
  attribute->fetchMTextPtr()->setContents(u"first\\Psecond");
  attribute->fetchMTextPtr()->setWidth(7.0);

  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  attribute->writeDwgFields(filer.get());
  filer->rewind();
  OdDbAttributePtr copy = inBlock<OdDbAttribute>(space.get());
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  ASSERT_TRUE(copy->isMultiline());
  EXPECT_EQ(copy->fetchMTextPtr()->contents(), OdString(u"first\\Psecond"));
  EXPECT_DOUBLE_EQ(copy->fetchMTextPtr()->width(), 7.0);
  EXPECT_EQ(copy->fetchTag(), OdString(u"TAG"));
  EXPECT_TRUE(copy->isPositionLocked());
  EXPECT_EQ(drawn(copy.get()), (Strings{"first", "second"}));

  // Older records have no room for it: the single line is all they keep.
  filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC27, m_db.get());
  attribute->writeDwgFields(filer.get());
  filer->rewind();
  OdDbAttributePtr older = inBlock<OdDbAttribute>(space.get());
  ASSERT_EQ(older->readDwgFields(filer.get()), eOk);
  EXPECT_FALSE(older->isMultiline());
  EXPECT_EQ(older->fetchTag(), OdString(u"TAG"));

  // A damaged annotative block size is an error for this record, not a wild read.
  filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  // The qualified call bypasses the override and writes just the OdDbText part. The attribute's
  // own fields then follow by hand, in the order the reader expects them, up to the bad size.
  attribute->OdDbText::writeDwgFields(filer.get());
  filer->wrUInt8(0);  // record version
  filer->wrUInt8(2);  // multi-line
  static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(attribute->fetchMTextPtr().get()))
      ->writeDwgBody(filer.get(), attribute->fetchMTextPtr().get());
  // This stands where the size of the annotative block belongs. The value is negative as a signed
  // 16-bit number and would be 65533 if taken as unsigned, so the reader has to reject it before
  // using it as a length.
  filer->wrInt16(-3);
  filer->rewind();
  EXPECT_EQ(inBlock<OdDbAttribute>(space.get())->readDwgFields(filer.get()),
            eDwgObjectImproperlyRead);
}

TEST_F(CoreAttribute, TheEmbeddedObjectOfADxfRecordBecomesTheDrawnMultilineText) {
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(space.get());
  // The implementation record is used directly, to clear the multiline text between cases and to
  // call the group reader without the rest of a DXF record.
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  struct Case {
    OdDb::FilerType kind;
    bool multiline;
  };
  // The same groups go through three kinds of filer: a copy filer leaves the attribute
  // single-line, while bag and file filers build the multiline text. The file filer comes last on
  // purpose of the steps after the loop, which write the multiline text it leaves behind.
  for (const Case c :
       {Case{OdDb::kCopyFiler, false}, Case{OdDb::kBagFiler, true}, Case{OdDb::kFileFiler, true}}) {
    // Drops the multiline text of the previous case, so that `isMultiline()` reports what this
    // read did.
    record->m_mtext.release();
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(c.kind, OdDb::vAC32, m_db.get());
    filer->wrString(2, u"NOTE");
    // Before group 101 a 71 is the attribute's kind, and 2 means multi-line. After 101 the same
    // code belongs to the embedded text, where 71 with 5 is the attachment, 40 the text height, 10
    // the location and 1 the contents.
    filer->wrInt16(71, 2);
    filer->wrString(101, u"Embedded Object");
    filer->wrPoint3d(10, OdGePoint3d(3, 4, 0));
    filer->wrDouble(40, 0.5);
    filer->wrInt16(71, 5);
    filer->wrString(1, u"up\\Pdown");
    filer->rewind();
    record->readDxfAttributeGroups(attribute.get(), filer.get(), false);
    // The embedded groups have to be consumed even when no multiline text is made from them, as
    // with the copy filer.
    EXPECT_TRUE(filer->atEndOfObject()) << c.kind;
    ASSERT_EQ(attribute->isMultiline(), c.multiline) << c.kind;
    if (!c.multiline) continue;
    OdDbMTextPtr mtext = attribute->fetchMTextPtr();
    EXPECT_EQ(mtext->location(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(mtext->attachment(), 5);
    EXPECT_DOUBLE_EQ(mtext->textHeight(), 0.5);
    EXPECT_EQ(drawn(attribute.get()), (Strings{"up", "down"}));
  }

  // Written back for the newest files, the embedded object follows the attribute's groups.
  OdDbMemoryDxfFilerPtr out =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  // Syncing an attribute that already has multiline text keeps its contents: "up\Pdown" is still
  // there when the copy is read below.
  attribute->syncMTextForCurrentScale();
  attribute->writeDxfFields(out.get());
  out->rewind();
  OdDbAttributePtr copy = inBlock<OdDbAttribute>(space.get());
  ASSERT_EQ(copy->readDxfFields(out.get()), eOk);
  ASSERT_TRUE(copy->isMultiline());
  EXPECT_EQ(copy->fetchMTextPtr()->contents(), OdString(u"up\\Pdown"));
}

// An older file keeps the first line in the attribute, the second in a secondary attribute and
// the multiline text in "ACAD_MLATT": the load takes the multiline text back and drops the rest.
// Attached top left, the multiline text keeps its location whatever the single line's position.
TEST_F(CoreAttribute, AnOlderFilesSplitAttributeBecomesOneMultilineAttributeAgain) {
  // The test builds by hand what such a file holds: two attributes with numbered tags, the
  // "ACAD_MLATT" record and the height item. It then runs the load conversion for two versions.
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(space.get());
  attribute->storeTag(u"T_001");
  attribute->storeTextString(u"one");
  OdDbAttributePtr second = inBlock<OdDbAttribute>(space.get());
  second->storeTag(u"T_002");
  second->storeTextString(u"two");
  // Starts null; the first append makes the head of the chain.
  OdResBufPtr data;
  // The order is the record's format. The third 70 counts the secondary attributes whose 340 ids
  // follow, here 1. After the ids come a 40, the original tag and the "Embedded Object" marker,
  // and then the multiline text: location, height, attachment and contents.
  for (OdResBufPtr item :
       {OdResBuf::newRb(70, OdInt64(2)), OdResBuf::newRb(70, OdInt64(0)),
        OdResBuf::newRb(70, OdInt64(1)), OdResBuf::newRb(340, second->selfId()),
        OdResBuf::newRb(40, 1.0), OdResBuf::newRb(2, OdString(u"T")),
        OdResBuf::newRb(1, OdString(u"Embedded Object")), OdResBuf::newRb(10, OdGePoint3d(2, 3, 0)),
        OdResBuf::newRb(40, 1.0), OdResBuf::newRb(71, OdInt64(1)),
        OdResBuf::newRb(1, OdString(u"one\\Ptwo"))})
    OdDbRoundTrip::append(data, item);
  // Must come before `xdictionaryId()` is opened below, since the attribute has no extension
  // dictionary of its own yet.
  attribute->createExtensionDictionary();
  {
    // The inner scope closes the dictionary and the record before the conversion needs them.
    OdDbDictionaryPtr dictionary =
        OdDbDictionary::cast(attribute->xdictionaryId().openObject(OdDb::kForWrite).get());
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    dictionary->storeEntry(u"ACAD_MLATT", record.get());
    record->setFromRbChain(data.get());
  }
  // The height item says 2.5 where the chain above says 1.0. The conversion has to prefer 2.5, for
  // the multiline text and for the attribute itself.
  OdResBufPtr height;
  OdDbRoundTrip::append(height, OdResBuf::newRb(102, OdString(u"ACAD_MATT_HEIGHT")));
  OdDbRoundTrip::append(height, OdResBuf::newRb(140, 2.5));
  OdDbRoundTrip::appendItems(attribute.get(), height.get());

  // Taken before the release, because the pointer is null afterwards and the id is the one way
  // left to check that the attribute was erased.
  const OdDbObjectId secondId = second->selfId();
  second.release();  // as after a read: closed
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  // For AC32 the conversion leaves the attribute alone, although the "ACAD_MLATT" record is there.
  record->convertAfterLoad(attribute.get(), 0, OdDb::vAC32);  // the newest files hold it whole
  EXPECT_FALSE(attribute->isMultiline());

  record->convertAfterLoad(attribute.get(), 0, OdDb::vAC27);
  ASSERT_TRUE(attribute->isMultiline());
  OdDbMTextPtr mtext = attribute->fetchMTextPtr();
  EXPECT_EQ(mtext->contents(), OdString(u"one\\Ptwo"));
  EXPECT_EQ(mtext->location(), OdGePoint3d(2, 3, 0));
  EXPECT_EQ(mtext->attachment(), 1);
  EXPECT_DOUBLE_EQ(mtext->textHeight(), 2.5);
  EXPECT_DOUBLE_EQ(attribute->fetchHeight(), 2.5);
  // The tag comes from the record, so "T_001" becomes "T" again.
  EXPECT_EQ(attribute->fetchTag(), OdString(u"T"));
  // The conversion cleans up after itself: the secondary attribute is erased, and so is the
  // extension dictionary, which held nothing but "ACAD_MLATT".
  EXPECT_TRUE(secondId.isErased());
  EXPECT_TRUE(attribute->xdictionaryId().isNullOrErased());
  EXPECT_EQ(drawn(attribute.get()), (Strings{"one", "two"}));
}

// Saving for a version without multi-line attributes writes one single-line attribute per line
// (tags numbered from the original) and the records a later load rebuilds it from; the read
// path's pass over the attributes takes it back whole, the secondary attributes erased.
TEST_F(CoreAttribute, ASplitSaveAndTheReadPathTakeAMultilineAttributeThereAndBack) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->storeTag(u"T");
  attribute->storePosition(OdGePoint3d(1, 2, 0));
  attribute->syncMTextForCurrentScale();
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  // Three paragraphs, so the split has to give the attribute itself plus two new ones.
  record->mtext()->setContents(u"one\\Ptwo\\Pthree");
  // A field whose code is the text itself: the lines carry no fields of their own and, joined,
  // make up its code, so the load takes it back whole.
  OdDbFieldPtr textField = OdDbField::createObject();
  textField->setFieldCode(u"one\\Ptwo\\Pthree");
  // The id is kept because the field changes its name in the split and must be the same object
  // afterwards. The pointer is then released, so that the field is closed when the conversion
  // opens it.
  const OdDbObjectId field = attribute->setField(u"TEXT", textField.get());
  textField.release();

  record->convertForSaveVersion(attribute.get(), 0, OdDb::vAC32);  // holds it whole
  EXPECT_TRUE(attribute->isMultiline());
  record->convertForSaveVersion(attribute.get(), 0, OdDb::vAC27);
  EXPECT_FALSE(attribute->isMultiline());
  // Read after the split: index 0 is the original attribute, 1 and 2 are the added lines. The list
  // is kept, so that the ids can still be checked for erasure after the load.
  const std::vector<OdDbObjectId> lines = m_insert->attributeIds();
  ASSERT_EQ(lines.size(), 3u);
  const char* tags[] = {"T_001", "T_002", "T_003"};
  const char* texts[] = {"one", "two", "three"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The original is still open here, so its existing pointer is used instead of opening it a
    // second time.
    OdDbAttributePtr line = i == 0 ? attribute : OdDbAttribute::cast(lines[i].openObject().get());
    EXPECT_EQ(line->fetchTag().toUtf8(), tags[i]);
    EXPECT_EQ(line->fetchTextString().toUtf8(), texts[i]);
    // The added lines are locked in position; the original keeps its own setting, which is
    // unlocked.
    EXPECT_EQ(line->isPositionLocked(), i > 0);
    EXPECT_FALSE(line->isMultiline());
  }
  {
    OdDbDictionaryPtr xdict = OdDbDictionary::cast(attribute->xdictionaryId().openObject().get());
    OdDbXrecordPtr mlatt = OdDbXrecord::cast(xdict->getAt(u"ACAD_MLATT").openObject().get());
    const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(mlatt->rbChain().get());
    // More than eight items means that the multiline text follows the marker in item 7, and it
    // makes the indexing below valid.
    ASSERT_GT(items.size(), 8u);
    // With two secondary attributes the chain reads: item 0 is the kind, 2 for an attribute; item
    // 2 is the count, 2; items 3 and 4 are the ids; item 6 is the tag without its number; item 7
    // is the marker.
    EXPECT_EQ(items[0]->getInt16(), 2);
    EXPECT_EQ(items[2]->getInt16(), 2);
    EXPECT_EQ(items[3]->getObjectId(), lines[1]);
    EXPECT_EQ(items[4]->getObjectId(), lines[2]);
    EXPECT_EQ(items[6]->getString(), OdString(u"T"));
    EXPECT_EQ(items[7]->getString(), OdString(u"Embedded Object"));
    // The height is kept apart as a pair of marker and value. The value is the 1.0 that `inBlock`
    // set.
    const std::vector<OdResBufPtr> height =
        OdDbRoundTrip::toList(OdDbRoundTrip::readItems(attribute.get()).get());
    ASSERT_EQ(height.size(), 2u);
    EXPECT_EQ(height[0]->getString(), OdString(u"ACAD_MATT_HEIGHT"));
    EXPECT_DOUBLE_EQ(height[1]->getDouble(), 1.0);
  }
  // The field waits, evaluated no more, under the name the older file keeps it by.
  EXPECT_TRUE(attribute->fieldByName(u"TEXT").isNull());
  EXPECT_EQ(attribute->fieldByName(u"MATT_ATTR_FIELDS"), field);
  // Evaluation options of 0 keep the field from being evaluated while it waits; the load sets them
  // back to 63.
  EXPECT_EQ(OdDbField::cast(field.openObject().get())->evaluationOptions(), 0);

  // The attribute is closed before the pass over the database, which opens the attributes itself,
  // and is found again by its id.
  const OdDbObjectId id = attribute->selfId();
  attribute.release();
  odDbAttributesConvertAfterLoad(m_db.get(), OdDb::vAC27);
  attribute = OdDbAttribute::cast(id.openObject().get());
  ASSERT_TRUE(attribute->isMultiline());
  EXPECT_EQ(attribute->fetchTag(), OdString(u"T"));
  EXPECT_EQ(attribute->fetchMTextPtr()->contents(), OdString(u"one\\Ptwo\\Pthree"));
  EXPECT_TRUE(lines[1].isErased());
  EXPECT_TRUE(lines[2].isErased());
  EXPECT_EQ(attribute->fieldByName(u"TEXT"), field);
  EXPECT_EQ(OdDbField::cast(field.openObject().get())->evaluationOptions(), 63);
  // A rebuild during the load does not count as an edit, so the attribute must not be left marked
  // as modified.
  EXPECT_FALSE(attribute->isModified());
  EXPECT_EQ(drawn(attribute.get()), (Strings{"one", "two", "three"}));
}

// A definition's other lines go into its block; the kind written is a definition's.
TEST_F(CoreAttribute, ASplitDefinitionAddsItsOtherLinesToItsBlock) {
  // Unlike an attribute, a definition has no block reference to hold its extra lines, so the test
  // looks for them by walking the block.
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(definition.get()));
  // The multiline text of a definition is made through the implementation record; `mtext()` on the
  // next line needs it.
  record->syncMText(definition.get(), nullptr);
  record->mtext()->setContents(u"left\\Pright");
  record->convertForSaveVersion(definition.get(), 0, OdDb::vAC27);
  std::vector<std::string> tags;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity(OdDb::kForRead, false);
    // The definition is still open, so it is recognised by its pointer and read through the
    // existing one. Any other definition found must be the added line, "right".
    if (entity.get() == definition.get()) {
      tags.push_back(definition->fetchTag().toUtf8());
    } else if (OdDbAttributeDefinitionPtr line = OdDbAttributeDefinition::cast(entity.get())) {
      tags.push_back(line->fetchTag().toUtf8());
      EXPECT_EQ(line->fetchTextString(), OdString(u"right"));
    }
  }
  // The order matters too: the original comes first in the block and the added line after it.
  EXPECT_EQ(tags, (Strings{"TAG_001", "TAG_002"}));
  OdDbDictionaryPtr xdict = OdDbDictionary::cast(definition->xdictionaryId().openObject().get());
  OdDbXrecordPtr mlatt = OdDbXrecord::cast(xdict->getAt(u"ACAD_MLATT").openObject().get());
  // The first item is the kind: 4 for a definition, where the chain of an attribute begins with 2.
  EXPECT_EQ(mlatt->rbChain()->getInt16(), 4);
}

// Versions up to AC1018 keep the lock bit as "AcDbAttr" xdata; the read takes it back. After a
// rebuild from an older file a save puts the single line where the file had it, until the
// attribute is changed.
TEST_F(CoreAttribute, LockBitXdataAndTheRestoredPositionFollowTheVersionAndEdits) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->storePositionLocked(true);
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  // AC18 has to come last: saving for AC21 leaves no xdata, and the checks after the loop read
  // what the save for AC18 wrote.
  for (int version : {int(OdDb::vAC21), int(OdDb::vAC18)}) {
    record->convertForSaveVersion(attribute.get(), 0, version);
    EXPECT_EQ(attribute->xdataForApplication(u"AcDbAttr").isNull(), version == OdDb::vAC21)
        << version;
  }
  const std::vector<OdResBufPtr> lock =
      OdDbRoundTrip::toList(attribute->xdataForApplication(u"AcDbAttr").get());
  // Three items, the last of them the lock flag, 1 for locked.
  ASSERT_EQ(lock.size(), 3u);
  EXPECT_EQ(lock[2]->getInt16(), 1);
  // Cleared directly in the record, so that the xdata is the one source from which the load can
  // set it again. The load also removes the xdata.
  record->m_lockPosition = false;
  record->convertAfterLoad(attribute.get(), 0, OdDb::vAC18);
  EXPECT_TRUE(record->m_lockPosition);
  EXPECT_TRUE(attribute->xdataForApplication(u"AcDbAttr").isNull());

  // A round trip through the older form marks the attribute as rebuilt from the file.
  attribute->storePosition(OdGePoint3d(4, 5, 0));
  // The attribute becomes multi-line here. The save for AC27 then splits it and the load rebuilds
  // it, which is what sets `m_restored` and `m_restoredPosition`.
  attribute->syncMTextForCurrentScale();
  record->convertForSaveVersion(attribute.get(), 0, OdDb::vAC27);
  record->convertAfterLoad(attribute.get(), 0, OdDb::vAC27);
  ASSERT_TRUE(record->m_restored);
  const OdGePoint3d restored = record->m_restoredPosition;
  // Writing the member directly moves the single line without going through `storePosition`, so it
  // does not count as an edit. The next save must therefore replace (9, 9, 0) with the position
  // kept from the file.
  record->m_position = OdGePoint3d(9, 9, 0);
  record->convertForSaveVersion(attribute.get(), 0, OdDb::vAC27);
  EXPECT_EQ(attribute->fetchPosition(), restored);
  // Rebuilds the attribute from the split form once more, so that the two closes below start from
  // a restored attribute.
  record->convertAfterLoad(attribute.get(), 0, OdDb::vAC27);

  const OdDbObjectId id = attribute->selfId();
  attribute.release();
  // Opened for read, so closing it again changes nothing.
  attribute = OdDbAttribute::cast(id.openObject().get());
  EXPECT_TRUE(record->m_restored);  // closing unchanged keeps the mark
  attribute.release();
  attribute = OdDbAttribute::cast(id.openObject(OdDb::kForWrite).get());
  attribute->storePosition(OdGePoint3d(7, 1, 0));
  attribute.release();
  // `record` is used after the last smart pointer is gone, which relies on the database keeping
  // the object in memory. Closing after the real move to (7, 1, 0) is what clears the mark.
  EXPECT_FALSE(record->m_restored);
}

// A constant multi-line definition inside a block shows its multiline text; the newest DWG
// records carry it with the definition's kind, older ones only the single line.
TEST_F(CoreAttribute, AMultilineDefinitionShowsAndFilesItsMultilineText) {
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
  // Needed for the draw check: inside a block a definition that is not constant draws nothing.
  definition->storeConstant(true);
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(definition.get()));
  record->syncMText(definition.get(), nullptr);
  record->mtext()->setContents(u"left\\Pright");
  EXPECT_EQ(drawn(definition.get()), (Strings{"left", "right"}));

  for (int version : {int(OdDb::vAC32), int(OdDb::vAC27)}) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    definition->writeDwgFields(filer.get());
    filer->rewind();
    OdDbAttributeDefinitionPtr copy = inBlock<OdDbAttributeDefinition>(block.get());
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk) << version;
    auto* copied = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(copy.get()));
    // The copy starts single-line, so a multiline text in it can come only from the record that
    // was read.
    EXPECT_EQ(copied->isMultiline(), version == OdDb::vAC32) << version;
    if (version == OdDb::vAC32) {
      // The kind that was read back tells a multi-line definition, 4, from a multi-line attribute,
      // 2.
      EXPECT_EQ(copied->m_attributeKind, 4);
      EXPECT_EQ(copied->mtext()->contents(), OdString(u"left\\Pright"));
    }
  }
}

TEST_F(CoreAttribute, TheMultilineTextStandsWhereTheSingleLineDoes) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->storePosition(OdGePoint3d(1, 2, 0));
  attribute->storeHeight(2.0);
  attribute->syncMTextForCurrentScale();
  // Fetched once and used to the end, so the second sync has to update this same object and not
  // put a new one in its place.
  OdDbMTextPtr mtext = attribute->fetchMTextPtr();
  // Left on the baseline: the top left corner one text height above the position.
  EXPECT_TRUE(mtext->location().isEqualTo(OdGePoint3d(1, 4, 0)));
  EXPECT_EQ(mtext->attachment(), 1);
  EXPECT_EQ(mtext->contents(), OdString(u"value"));
  EXPECT_DOUBLE_EQ(mtext->textHeight(), 2.0);
  EXPECT_EQ(mtext->textStyle(), m_db->idOfStandardTextStyle());

  // Horizontal mode 2 is right and vertical mode 2 is middle, which gives attachment 6, middle
  // right. The text now stands at the alignment point itself, with no offset by the height.
  attribute->storeHorizontalMode(2);
  attribute->storeVerticalMode(2);
  attribute->storeAlignmentPoint(OdGePoint3d(5, 6, 0));
  attribute->storeRotation(M_PI / 2);
  attribute->syncMTextForCurrentScale();
  EXPECT_TRUE(mtext->location().isEqualTo(OdGePoint3d(5, 6, 0)));
  EXPECT_EQ(mtext->attachment(), 6);
  EXPECT_NEAR(mtext->rotation(), M_PI / 2, 1e-12);
}

TEST_F(CoreAttribute, ClosingAChangedMultilineAttributeMovesItsMultilineText) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->storeHeight(2.0);
  attribute->syncMTextForCurrentScale();
  const OdDbObjectId id = attribute->selfId();
  // The first close ends the setup. The attribute is then reopened for write, so the change of
  // position stands alone in its own open and close.
  attribute.release();
  attribute = OdDbAttribute::cast(id.openObject(OdDb::kForWrite).get());
  attribute->storePosition(OdGePoint3d(7, 1, 0));
  // This close does the work under test: no sync is called after the move, yet the multiline text
  // goes from the old place to y = 1 + 2 = 3.
  attribute.release();
  attribute = OdDbAttribute::cast(id.openObject().get());
  // Left on the baseline: one text height above the new position.
  EXPECT_TRUE(attribute->fetchMTextPtr()->location().isEqualTo(OdGePoint3d(7, 3, 0)));
}

TEST_F(CoreAttribute, DxfGroup71MeansGenerationFlagsBeforeTheNewestVersionAndTheKindSince) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  // The same groups are read twice into one attribute. For AC27 a 71 of 2 is the backward flag and
  // 72 sets the horizontal mode; for AC32 the 71 is the kind and 72 changes nothing. Groups 74 and
  // 280 set the vertical mode and the position lock in both.
  for (int version : {int(OdDb::vAC27), int(OdDb::vAC32)}) {
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    filer->wrString(2, u"T2");
    filer->wrInt16(71, 2);
    filer->wrInt16(72, 1);
    filer->wrInt16(74, 3);
    filer->wrInt16(280, 1);
    filer->rewind();
    // Reset in each round, because otherwise the backward flag and horizontal mode of the AC27
    // round would still be there when the AC32 round checks for their absence.
    record->m_generationFlags = 0;
    record->m_horizontalMode = 0;
    record->m_attributeKind = 1;
    record->readDxfAttributeGroups(attribute.get(), filer.get(), false);
    EXPECT_EQ(attribute->fetchTag(), OdString(u"T2"));
    EXPECT_EQ(attribute->fetchVerticalMode(), 3);
    EXPECT_TRUE(attribute->isPositionLocked());
    if (version == OdDb::vAC27) {
      EXPECT_TRUE(attribute->fetchBackward());
      EXPECT_EQ(attribute->fetchHorizontalMode(), 1);
    } else {
      EXPECT_EQ(record->m_attributeKind, 2);
      EXPECT_FALSE(attribute->fetchBackward());
      EXPECT_EQ(attribute->fetchHorizontalMode(), 0);
    }
  }
}

// A table of small R12 records, each read into a new entity through `readDxfR12Fields`.
TEST_F(CoreAttribute, R12RecordsTakeElevationAndHeightByTheirRules) {
  struct Case {
    const char* what;
    bool definition;
    std::vector<std::pair<int, double>> groups;
    double elevation, height;
  };
  // Read from the database and not written as a number, so the last case holds whatever the
  // default is.
  const double textSize = m_db->getTEXTSIZE();
  // Elevation comes from 30 or from 38, a later 31 overrides the 30 (5.0 becomes 7.0), and a 38 as
  // small as 1e-12 counts as 0. A height of 0 stays in a definition, while an attribute takes
  // TEXTSIZE in its place.
  const Case cases[] = {
      {"30 without 31", true, {{30, 5.0}, {40, 1.0}}, 5.0, 1.0},
      {"38 without 30", true, {{38, 2.0}, {40, 1.0}}, 2.0, 1.0},
      {"38 of rounding noise", true, {{38, 1e-12}, {40, 1.0}}, 0.0, 1.0},
      {"31 after 30", true, {{30, 5.0}, {31, 7.0}, {40, 1.0}}, 7.0, 1.0},
      {"a definition keeps height 0", true, {{40, 0.0}}, 0.0, 0.0},
      {"an attribute takes TEXTSIZE", false, {{40, 0.0}}, 0.0, textSize},
  };
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  for (const Case& c : cases) {
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
    filer->wrString(2, u"R12TAG");
    // The groups are written in the order of the table row, after the tag. The row "31 after 30"
    // depends on this.
    for (const auto& [code, value] : c.groups) filer->wrDouble(code, value);
    filer->rewind();
    // Held as a plain entity, since the two classes share the R12 read and the implementation
    // record that the checks use.
    OdDbEntityPtr entity;
    if (c.definition)
      entity = inBlock<OdDbAttributeDefinition>(space.get());
    else
      entity = inBlock<OdDbAttribute>(space.get());
    ASSERT_EQ(entity->readDxfR12Fields(filer.get()), eOk) << c.what;
    auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(entity.get()));
    EXPECT_EQ(record->m_tag, OdString(u"R12TAG")) << c.what;
    EXPECT_EQ(record->elevation(), c.elevation) << c.what;
    EXPECT_EQ(record->m_height, c.height) << c.what;
  }
}

TEST_F(CoreAttribute, AnAttributeMadeFromADefinitionTakesItsRecordAndTheBlockTransform) {
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
  definition->storePrompt(u"ask");
  definition->storeInvisible(true);
  definition->storePosition(OdGePoint3d(1, 2, 0));
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  // Clears the default tag, so that "TAG" below can have come only from the definition.
  attribute->storeTag(u"");
  OdGeMatrix3d place;
  place.setToTranslation(OdGeVector3d(10, 0, 0));
  // The product scales first and moves second: (1, 2) becomes (2, 4) and then (12, 4), and the
  // height of 1 becomes 2. In the other order x would be 22.
  place = place * OdGeMatrix3d().setToScaling(2.0);
  attribute->initFromDefinition(definition.get(), place);
  EXPECT_EQ(attribute->fetchTag(), OdString(u"TAG"));
  EXPECT_TRUE(attribute->fetchInvisible());
  EXPECT_EQ(attribute->fetchTextString(), OdString(u"value"));
  EXPECT_DOUBLE_EQ(attribute->fetchHeight(), 2.0);
  const OdGePoint3d position = attribute->fetchPosition();
  EXPECT_DOUBLE_EQ(position.x, 12.0);
  EXPECT_DOUBLE_EQ(position.y, 4.0);
}

// ---- annotative attributes made from definitions ----

std::size_t scaleRecordCount(const OdDbObject* object) {
  // Gives 0 both when the object has no context data at all and when it has some but no collection
  // for annotation scales.
  const OdDbContextDataSet* set = OdDbAttributeImpl::getImpl(object)->contextDataSet();
  const OdDbContextDataSet::Contexts* records =
      set ? set->collection(kOdDbAnnotationScalesCollection) : nullptr;
  return records ? records->size() : 0;
}

class CoreAnnotativeAttribute : public CoreAttribute {
 protected:
  // Makes the named scale the current one of the drawing. The result of `getScale` is passed on
  // unchecked, so the name must be one the database's scale collection has.
  void setScale(const OdChar* name) {
    m_db->setCANNOSCALE(odDbAnnotationScales(m_db.get())->getScale(name).get());
  }
};

TEST_F(CoreAnnotativeAttribute, TheAttributeIsAnnotativeWhereTheDefinitionIsAndTheBlockIsNot) {
  struct Case {
    const char* what;
    bool definition, block, attributeBefore;
    bool annotative;
    std::size_t records;
    double height;  // stored
  };
  // The definition is 1 high at its default scale 1:1; the drawing shows 1:2.
  const Case cases[] = {
      {"annotative definition in a plain block", true, false, false, true, 1, 2.0},
      {"plain definition in an annotative block", false, true, false, false, 1, 1.0},
      {"both plain: an annotative attribute stops being one", false, false, true, false, 0, 1.0},
  };
  int blocks = 0;
  for (const Case& c : cases) {
    // The previous round left the drawing at 1:2. `makeAnnotative` below works at the current
    // scale, so every round has to start at 1:1 again.
    setScale(u"1:1");
    OdDbBlockTableRecordPtr block = newBlock(OdString().format(u"B%d", ++blocks).c_str());
    if (c.block) odSetAnnotativeXData(block.get(), OdString(u"AcadAnnotative"));
    OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
    if (c.definition) OdDbAttributeImpl::getImpl(definition.get())->makeAnnotative(definition.get());
    OdDbAttributePtr attribute =
        inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
    if (c.attributeBefore) OdDbAttributeImpl::getImpl(attribute.get())->makeAnnotative(attribute.get());
    // The change comes after the definition is set up and before the attribute is made from it.
    // That is what makes the stored height tell the scales apart: 1 high at 1:1 is 2 high at 1:2.
    setScale(u"1:2");

    attribute->initFromDefinition(definition.get(), OdGeMatrix3d());
    OdDbAttributeImpl* record = OdDbAttributeImpl::getImpl(attribute.get());
    // The implementation's answer and the mark stored on the object are checked separately, as
    // both have to change together. In the last case an attribute that was annotative loses both
    // and its scale record too.
    EXPECT_EQ(record->isAnnotative(attribute.get()), c.annotative) << c.what;
    EXPECT_EQ(odDbHasAnnotativeMark(attribute.get()), c.annotative) << c.what;
    EXPECT_EQ(scaleRecordCount(attribute.get()), c.records) << c.what;
    EXPECT_DOUBLE_EQ(record->m_height, c.height) << c.what;
    // This includes the plain definition in an annotative block: its attribute is not annotative
    // and still has a record for the current scale.
    if (c.records > 0) {
      // The record stands for the scale the drawing shows, as the default one.
      OdDbObjectContextData* current = record->currentScaleContextData();
      ASSERT_TRUE(current) << c.what;
      EXPECT_EQ(current->scale(), m_db->modelAnnotationScale().get()) << c.what;
      EXPECT_TRUE(current->fetchIsDefault()) << c.what;
    }
    block.release();
    // Lets `inBlock` create a new block reference for the next case, so that no case adds to the
    // attributes of an earlier one.
    m_insert.release();
  }
}

TEST_F(CoreAnnotativeAttribute, TheBlockTransformMovesOnlyTheScaleTheDrawingShows) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  OdDbAttributeImpl* record = OdDbAttributeImpl::getImpl(attribute.get());
  attribute->storePosition(OdGePoint3d(1, 1, 0));
  // The order decides the roles: made annotative at 1:1, the attribute has its default record
  // there, and the record added at 1:2 is a second one that is not the default.
  setScale(u"1:1");
  record->makeAnnotative(attribute.get());
  setScale(u"1:2");
  record->addCurrentScaleRecord(attribute.get());
  // `half` and `own` are raw pointers into the attribute's context data. They are read after both
  // transforms, so the transforms have to change the records in place.
  auto* half = dynamic_cast<OdDbTextObjectContextData*>(record->currentScaleContextData());
  ASSERT_TRUE(half);
  ASSERT_FALSE(half->fetchIsDefault());
  auto* own = dynamic_cast<OdDbTextObjectContextData*>(
      record->contextDataSet()->defaultContext(kOdDbAnnotationScalesCollection));
  ASSERT_TRUE(own);

  // At 1:2 the record of 1:2 moves; the attribute keeps its default place and height.
  attribute->transformKeepingScaleData(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  EXPECT_EQ(half->position(), OdGePoint2d(11, 1));
  EXPECT_EQ(own->position(), OdGePoint2d(1, 1));
  EXPECT_EQ(record->m_position.x, 1.0);
  EXPECT_DOUBLE_EQ(record->m_height, 1.0);
  EXPECT_EQ(record->m_text, OdString(u"value"));

  // At 1:1 the attribute moves and its default record with it; 1:2 stays.
  setScale(u"1:1");
  // Now the current scale is the default one, so the attribute and its own record go from y = 1 to
  // 6, while the 1:2 record stays at (11, 1) from the first move.
  attribute->transformKeepingScaleData(OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0)));
  EXPECT_EQ(record->m_position.y, 6.0);
  EXPECT_EQ(own->position(), OdGePoint2d(1, 6));
  EXPECT_EQ(half->position(), OdGePoint2d(11, 1));
}

TEST_F(CoreAnnotativeAttribute, AnAttributeOfAnAnnotativeBlockIsDrawnPerViewport) {
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  EXPECT_EQ(drawn(attribute.get()), (Strings{"value"}));
  odSetAnnotativeXData(block.get(), OdString(u"AcadAnnotative"));
  // The attribute's reference now shows the annotative block. That alone changes how the attribute
  // is drawn; the attribute itself stays non-annotative, as the next check says.
  m_insert->setBlockTableRecord(block->selfId());
  EXPECT_FALSE(OdDbAttributeImpl::getImpl(attribute.get())->isAnnotative(attribute.get()));

  KxDrawLog log;
  KxRecordingWorldDraw worldDraw(log);
  DatabaseContext context(m_db.get());
  worldDraw.setContext(&context);
  // Returning false from the world pass asks for a draw per viewport, so no text may be drawn
  // here.
  EXPECT_FALSE(attribute->drawInWorld(&worldDraw));
  EXPECT_TRUE(log.only({"drawText"}).empty());
  // Extents are taken in the world pass all the same.
  worldDraw.setRegenType(kOdGiForExtents);
  EXPECT_TRUE(attribute->drawInWorld(&worldDraw));
  EXPECT_EQ(log.only({"drawText"}).size(), 1u);
}

TEST_F(CoreAnnotativeAttribute, AMultilineDefinitionGivesTheAttributeItsOwnMultilineText) {
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
  auto* definitionRecord = OdDbAttributeImpl::getImpl(definition.get());
  definitionRecord->syncMText(definition.get(), nullptr);
  definitionRecord->mtext()->setContents(u"left\\Pright");
  // A copy of the point, taken before the attribute is made, against which both texts are measured
  // below.
  const OdGePoint3d from = definitionRecord->mtext()->location();

  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->initFromDefinition(definition.get(),
                                OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  ASSERT_TRUE(attribute->isMultiline());
  OdDbMTextPtr mtext = attribute->fetchMTextPtr();
  // The attribute must have its own multiline text: with a shared one, moving the attribute by 10
  // would also move the definition's.
  EXPECT_NE(mtext.get(), definitionRecord->mtext());
  EXPECT_EQ(mtext->contents(), OdString(u"left\\Pright"));
  EXPECT_TRUE(mtext->location().isEqualTo(from + OdGeVector3d(10, 0, 0)));
  EXPECT_TRUE(definitionRecord->mtext()->location().isEqualTo(from));

  // The multiline text follows the attribute: its string and its moves.
  attribute->storeTextString(u"one\\Ptwo");
  // `mtext` was fetched before this change, so the string and the move below must reach the
  // existing object. Its location ends at the start plus (10, 3, 0), the sum of both moves.
  EXPECT_EQ(mtext->contents(), OdString(u"one\\Ptwo"));
  ASSERT_EQ(attribute->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0))), eOk);
  EXPECT_TRUE(mtext->location().isEqualTo(from + OdGeVector3d(10, 3, 0)));
}

}  // namespace

namespace {

TEST(AttributeCodes, AttachmentFollowsTheTextModes) {
  // Rows are the horizontal mode, columns the vertical one: baseline, bottom, middle, top. Left,
  // centre and right in the middle column give 4, 5 and 6. Baseline text takes 1, top left, and so
  // does the whole row of horizontal mode 3.
  const int expected[4][4] = {{1, 7, 4, 1}, {1, 8, 5, 2}, {1, 9, 6, 3}, {1, 1, 1, 1}};
  for (int h = 0; h < 4; ++h)
    for (int v = 0; v < 4; ++v)
      EXPECT_EQ(odMTextAttachmentFromTextModes(h, v), expected[h][v]) << h << "," << v;
}

TEST(AttributeCodes, SingleLineAndMultilineCodesConvert) {
  struct Case {
    const OdChar* from;
    const OdChar* to;
  };
  // A pair of `%%U` or `%%O` marks, in either case, becomes a braced group with `\L` or `\O`. A
  // mark without a partner stays as it is, and so does `%%%`, the code for a percent sign.
  const Case toMText[] = {
      {u"a%%Ub%%Uc", u"a{\\Lb}c"},
      {u"%%Oover%%O", u"{\\Oover}"},
      {u"%%u stays", u"%%u stays"},
      {u"100%%%", u"100%%%"},
  };
  for (const Case& c : toMText)
    EXPECT_EQ(odSingleLineToMTextCodes(c.from), OdString(c.to)) << OdString(c.from).toUtf8();
  // The way back is not an exact inverse. Underline becomes one `%%U` with no second mark where
  // the group ends, colour is dropped, a bare `%` becomes `%%%`, and the stacked 1/2 is spread
  // over separate lines. `\P` is kept.
  const Case toSingle[] = {
      {u"{\\Lab}c", u"%%Uabc"},
      {u"{\\C1;red}", u"red"},
      {u"one\\Ptwo", u"one\\Ptwo"},
      {u"5%", u"5%%%"},
      {u"x{\\S1/2;}y", u"x\\P1\\P2\\Py"},
      {u"\\H", u"H"},  // no argument end: only the backslash goes
  };
  for (const Case& c : toSingle)
    EXPECT_EQ(odMTextToSingleLineCodes(c.from), OdString(c.to)) << OdString(c.from).toUtf8();
}

}  // namespace
