// Linetypes: the pattern-length rule, the element accessors, what a linetyper receives, the
// special records, the linetype table with its iterator and audit, and the file fields with the
// text area and the round-trip data of the upright flag.
#include <cstring>
#include "StylesTestSupport.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
// Exercises linetype records and their table against a database made anew for each test, which is
// released before the base fixture takes down its own setup. addLinetype names a record, adds it
// to the table and returns it still open, so a test can go on to set its dashes. The field tests
// send a record through a filer in memory and inspect the logged values; some rewind it and read
// into another record, or alter the log first to imitate a damaged file. Audit and round-trip
// tests also set or read implementation fields directly, then check what the repair or conversion
// made of them.
class LinetypeTest : public StylesDbTest {
 protected:
  void SetUp() override {
    StylesDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    StylesDbTest::TearDown();
  }
  // The name is set before the record is added, so it enters the table under that name. Names must
  // differ within a test, which is why the loops below add the version to theirs.
  OdDbLinetypeTableRecordPtr addLinetype(const OdString& name) {
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    OdDbObjectPtr table = m_db->idOfLinetypeTable().openObject(OdDb::kForWrite);
    OdDbLinetypeTable::cast(table.get())->add(linetype.get());
    return linetype;
  }
  OdDbLinetypeTablePtr table(OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLinetypeTable::cast(m_db->idOfLinetypeTable().openObject(mode).get());
  }
  OdDbDatabasePtr m_db;
};

// Returns the first byte block in the log, which is taken to be the text area. An empty result
// means that no such block was written.
std::vector<OdUInt8> textArea(const OdDbMemoryDwgFiler* filer) {
  for (const auto& item : filer->log().items())
    if (item.kind == OdDbDwgValueLog::Kind::kBytes)
      return std::get<std::vector<OdUInt8>>(item.value);
  return {};
}
}  // namespace

// The stored length is used while it is marked as known; otherwise it is the sum of the absolute
// dash lengths, here 0.5 + 0.25 + 0 + 0.25 = 1.0. A given length wins even when it disagrees with
// the dashes, as 2.0 does below.
TEST_F(LinetypeTest, LinetypeRecordPatternLengthRule) {
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
  EXPECT_EQ(linetype->patternLength(), 0.0);  // known with 0 when new
  linetype->setNumDashes(4);
  const double lengths[] = {0.5, -0.25, 0.0, -0.25};
  for (int i = 0; i < 4; ++i) linetype->setDashLengthAt(i, lengths[i]);
  EXPECT_EQ(linetype->patternLength(), 0.0);  // changing a dash keeps the stored length
  linetype->setPatternLength(0.0);            // clears "known"
  EXPECT_DOUBLE_EQ(linetype->patternLength(), 1.0);
  linetype->setPatternLength(2.0);
  EXPECT_DOUBLE_EQ(linetype->patternLength(), 2.0);
  // Too small to count as a length: it is treated like 0, so the sum of the dashes is answered
  // again.
  linetype->setPatternLength(1e-11);
  EXPECT_DOUBLE_EQ(linetype->patternLength(), 1.0);

  // 127 elements is the upper limit. Valid indices then run from 0 to 126, and the accessor throws
  // on either side of that range.
  EXPECT_THROW(linetype->setNumDashes(128), OdError);
  linetype->setNumDashes(127);
  EXPECT_EQ(linetype->numDashes(), 127);
  EXPECT_THROW(linetype->dashLengthAt(127), OdError);
  EXPECT_THROW(linetype->dashLengthAt(-1), OdError);
}

TEST_F(LinetypeTest, LinetypeRecordShapeNumberOnlyForShapes) {
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
  linetype->setNumDashes(1);
  OdDbLinetypeTableRecordImpl* impl =
      static_cast<OdDbLinetypeTableRecordImpl*>(OdDbObjectImpl::getImpl(linetype.get()));
  impl->m_dashes[0].flags = OdDbLinetypeDash::kText;
  impl->m_dashes[0].shapeNumber = 5;
  // The number 5 stays in the field; the accessor hides it while the element is text. Once the
  // flags say shape, the same stored value is answered.
  EXPECT_EQ(linetype->shapeNumberAt(0), 0);
  impl->m_dashes[0].flags = OdDbLinetypeDash::kShape;
  EXPECT_EQ(linetype->shapeNumberAt(0), 5);
}

TEST_F(LinetypeTest, LinetypeRecordWhatALinetyperReceives) {
  OdDbLinetypeTableRecordPtr continuous =
      OdDbLinetypeTableRecord::cast(m_db->idOfContinuousLinetype().openObject().get());
  OdDbLinetypePattern pattern;
  double scale = 1.0;
  // A continuous line is told by the returned flag and an empty pattern together, so a caller need
  // not treat a pattern without dashes as an error.
  EXPECT_EQ(continuous->patternForLinetyper(pattern, scale), 0x20000u);
  EXPECT_TRUE(pattern.m_dashes.empty());

  OdDbLinetypeTableRecordPtr dashed = addLinetype(u"DASHED");
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 0.5);
  dashed->setDashLengthAt(1, -0.25);
  // Has to be set by hand: changing dashes keeps the stored length, which is still the 0 of a new
  // record.
  dashed->setPatternLength(0.75);
  EXPECT_EQ(dashed->patternForLinetyper(pattern, scale), 0u);
  EXPECT_EQ(pattern.m_dashes.size(), 2u);
  EXPECT_DOUBLE_EQ(odLinetypePatternLength(pattern), 0.75);
  dashed->setIsScaledToFit(true);
  EXPECT_EQ(dashed->patternForLinetyper(pattern, scale), 0x40000u);

  // The annotation scale reaches the linetyper once, through the scale multiplier only.
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(m_db.get());
  ASSERT_FALSE(scales.isNull());
  OdDbAnnotationScalePtr half = OdDbAnnotationScale::createObject();
  // One paper unit stands for two drawing units, so the multiplier expected below is 2 / 1 = 2.0.
  half->set(u"KX 1:2", 1.0, 2.0, false);
  scales->addScale(half.get());
  scales->setCurrentScale(half.get());
  m_db->setMSLTSCALE(true);
  scale = 1.0;
  dashed->patternForLinetyper(pattern, scale);
  EXPECT_DOUBLE_EQ(scale, 2.0);
  // The dash keeps its own length. Were it scaled as well, it would be handed over as 1.0, and
  // with the multiplier of 2 be drawn 2.0 long instead of 1.0.
  EXPECT_DOUBLE_EQ(pattern.m_dashes[0].length, 0.5);
  // A scale without drawing units leaves the multiplier alone.
  half->set(u"KX 1:2", 1.0, 0.0, false);
  // The multiplier is passed in and changed by the call, and the previous call left 2.0 in it.
  // Starting from 1.0 again lets the check show that a scale with 0 drawing units neither zeroes
  // nor changes it.
  scale = 1.0;
  dashed->patternForLinetyper(pattern, scale);
  EXPECT_DOUBLE_EQ(scale, 1.0);
}

TEST_F(LinetypeTest, LinetypeRecordSpecialsCannotBeErasedOrRenamed) {
  // The two refusals differ in form: erasing returns an error code, while renaming throws.
  for (const OdDbObjectId& id :
       {m_db->idOfContinuousLinetype(), m_db->idOfByLayerLinetype(), m_db->idOfByBlockLinetype()}) {
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    EXPECT_EQ(record->setErasedState(true), eCannotBeErased);
    EXPECT_THROW(OdDbLinetypeTableRecord::cast(record.get())->setName(u"Other"), OdError);
  }
  OdDbLinetypeTableRecordPtr continuous = OdDbLinetypeTableRecord::cast(
      m_db->idOfContinuousLinetype().openObject(OdDb::kForWrite).get());
  continuous->setName(u"CONTINUOUS");  // letter case alone may change

  OdDbLinetypeTableRecordPtr current = addLinetype(u"Current");
  // An ordinary linetype gets the same protection from erasing as long as it is the database's
  // current one.
  m_db->setCELTYPE(current->selfId());
  EXPECT_EQ(current->setErasedState(true), eCannotBeErased);
}

TEST_F(LinetypeTest, LinetypeTableLookupsAndIteration) {
  addLinetype(u"DASHED");
  OdDbLinetypeTablePtr lt = table();
  EXPECT_EQ(lt->findIdByName(u"bylayer"), m_db->idOfByLayerLinetype());
  EXPECT_EQ(lt->findIdByName(u"BYBLOCK"), m_db->idOfByBlockLinetype());
  EXPECT_TRUE(lt->containsName(u"BYBLOCK"));
  EXPECT_TRUE(lt->containsId(m_db->idOfByLayerLinetype()));
  EXPECT_FALSE(lt->containsId(OdDbObjectId()));
  OdDbLinetypeTableImpl* impl = OdDbLinetypeTableImpl::getImpl(lt.get());
  // A null id is answered with a value and not an error. Neither 32767 nor 32766 is a position in
  // this table, which holds four records.
  EXPECT_EQ(impl->linetypeIndexOfId(OdDbObjectId()), 32767u);
  EXPECT_EQ(impl->linetypeIndexOfId(m_db->idOfByBlockLinetype()), 32766u);

  std::vector<std::string> names;
  for (OdDbSymbolTableIteratorPtr it = lt->makeIterator(); !it->done(); it->step())
    names.push_back(stylesUtf8(odDbRecordNameOf(it->getRecordId())));
  // ByBlock and ByLayer come before the ordinary records, then Continuous, then what was added
  // later.
  EXPECT_EQ(names, (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous", "DASHED"}));

  // Backwards from DASHED: Continuous, ByLayer, ByBlock, then the end.
  OdDbSymbolTableIteratorPtr it = lt->makeIterator();
  ASSERT_TRUE(it->seek(lt->findIdByName(u"DASHED")));
  names.clear();
  // step(false) goes backwards. The walk must pass from the ordinary records into ByLayer and
  // ByBlock and then report done, so that the loop ends.
  for (; !it->done(); it->step(false))
    names.push_back(stylesUtf8(odDbRecordNameOf(it->getRecordId())));
  EXPECT_EQ(names, (std::vector<std::string>{"DASHED", "Continuous", "ByLayer", "ByBlock"}));
}

TEST_F(LinetypeTest, LinetypeTableRefusesSecondSpecialAndOtherClasses) {
  OdDbLinetypeTablePtr lt = table(OdDb::kForWrite);
  OdDbLinetypeTableRecordPtr second = OdDbLinetypeTableRecord::createObject();
  // The name differs from the existing record's in letter case alone and is still taken for a
  // second ByLayer. The exception must leave the slot pointing at the first one.
  second->setName(u"BYLAYER");
  EXPECT_THROW(lt->add(second.get()), OdError);
  EXPECT_EQ(lt->getLinetypeByLayerId(), m_db->idOfByLayerLinetype());
}

TEST_F(LinetypeTest, LinetypeTableAuditSwapsMisplacedSpecialsAndRefillsNullSlots) {
  OdDbLinetypeTablePtr lt = table(OdDb::kForWrite);
  OdDbLinetypeTableImpl* impl = OdDbLinetypeTableImpl::getImpl(lt.get());
  const OdDbObjectId byLayer = impl->m_byLayerId;
  const OdDbObjectId byBlock = impl->m_byBlockId;
  // Each slot now holds a valid id of the wrong record, so a check for null would find nothing;
  // the audit has to look at which record the id leads to.
  std::swap(impl->m_byLayerId, impl->m_byBlockId);
  StylesAudit audit;
  lt->auditObject(&audit);
  EXPECT_EQ(impl->m_byLayerId, byLayer);
  EXPECT_EQ(impl->m_byBlockId, byBlock);
  EXPECT_EQ(audit.numErrors(), 2);

  // A damaged file may leave a slot empty: the audit refills it instead of failing.
  impl->m_byBlockId = OdDbObjectId();
  // A new audit object, so its findings do not mix with the two errors counted above.
  StylesAudit refill;
  EXPECT_NO_THROW(lt->auditObject(&refill));
  EXPECT_FALSE(impl->m_byBlockId.isNull());
  // The database must answer the refilled id as well, since other code asks it for ByBlock and not
  // the table's slot.
  EXPECT_EQ(m_db->idOfByBlockLinetype(), impl->m_byBlockId);
}

TEST_F(LinetypeTest, LinetypeTableAuditCreatesContinuousFirst) {
  addLinetype(u"DASHED");
  OdDbLinetypeTablePtr lt = table(OdDb::kForWrite);
  OdDbLinetypeTableImpl* impl = OdDbLinetypeTableImpl::getImpl(lt.get());
  // Drop "Continuous" from the items: the audit makes a new one and moves it to the front.
  for (OdUInt32 i = 0; i < impl->m_items.size(); ++i)
    if (impl->m_items[i] == m_db->idOfContinuousLinetype()) impl->clearItem(i);
  StylesAudit audit;
  lt->auditObject(&audit);
  ASSERT_EQ(audit.lines.size(), 2u);
  EXPECT_EQ(audit.lines[0], "LineType Continuous missing | Invalid | Created");
  // DASHED was in the table before the new record was made, so simply appending would have left
  // Continuous behind it.
  EXPECT_EQ(stylesUtf8(odDbRecordNameOf(impl->m_items[0])), "Continuous");
}

// ---- file fields -----------------------------------------------------------------------------

TEST_F(LinetypeTest, LinetypeFieldsTextAreaByVersion) {
  OdDbLinetypeTableRecordPtr gas = addLinetype(u"GAS_LINE");
  gas->setNumDashes(2);
  gas->setDashLengthAt(0, 0.5);
  gas->setDashLengthAt(1, -0.2);
  gas->setTextAt(1, u"GAS");
  struct Case {
    int version;
    std::size_t size;
    std::vector<OdUInt8> start;
  };
  // Version 25 stores one byte per character in 256 bytes, version 27 two bytes per character, low
  // byte first, in 512. "GAS" with its terminator therefore takes 4 or 8 bytes, and both areas
  // have room for 256 characters.
  const Case cases[] = {{25, 256, {'G', 'A', 'S', 0}}, {27, 512, {'G', 0, 'A', 0, 'S', 0, 0, 0}}};
  for (const Case& c : cases) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, c.version, m_db.get());
    gas->writeDwgFields(filer.get());
    const std::vector<OdUInt8> area = textArea(filer.get());
    ASSERT_EQ(area.size(), c.size);
    EXPECT_TRUE(std::equal(c.start.begin(), c.start.end(), area.begin()));
    // The rest of the area has to be zero, so the file holds no leftover memory and the same
    // record gives the same bytes.
    EXPECT_TRUE(std::all_of(area.begin() + std::ptrdiff_t(c.start.size()), area.end(),
                            [](OdUInt8 b) { return b == 0; }));
    filer->rewind();
    OdDbLinetypeTableRecordPtr read =
        addLinetype(OdString(u"READ") + (c.version == 25 ? u"25" : u"27"));
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    EXPECT_EQ(stylesUtf8(read->textAt(1)), "GAS");
  }
  // Without text elements a newer file has no area.
  OdDbLinetypeTableRecordPtr plain = addLinetype(u"PLAIN");
  plain->setNumDashes(2);
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  plain->writeDwgFields(filer.get());
  EXPECT_TRUE(textArea(filer.get()).empty());
  filer->rewind();
  // Reading must apply the same rule as writing: a reader that expected the area here would run
  // past the fields that were written.
  EXPECT_EQ(addLinetype(u"PLAIN2")->readDwgFields(filer.get()), eOk);
}

TEST_F(LinetypeTest, LinetypeFieldsTextPositionFromAFileIsBounded) {
  OdDbLinetypeTableRecordPtr gas = addLinetype(u"BAD");
  gas->setNumDashes(1);
  gas->setTextAt(0, u"X");
  for (int version : {25, 27}) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    gas->writeDwgFields(filer.get());
    // The log is altered in place, between writing and reading, which stands in for a damaged
    // file. The const_cast is needed because the filer hands its log out for reading only.
    auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(filer->log().items());
    // The position field (first 16-bit value after the element's length) points far outside;
    // the area itself has no terminator anywhere.
    // The element's position: the 16-bit value five fields before its flags and style id.
    std::size_t position = items.size();
    // Finds the field by the kinds of its neighbours, since the log has no names: a 16-bit value
    // followed five places later by another one and then by a hard pointer. The bound i + 6 keeps
    // both look-aheads inside the list, and the last match wins.
    for (std::size_t i = 0; i + 6 < items.size(); ++i)
      if (items[i].kind == OdDbDwgValueLog::Kind::kInt16 &&
          items[i + 5].kind == OdDbDwgValueLog::Kind::kInt16 &&
          items[i + 6].kind == OdDbDwgValueLog::Kind::kHardPointerId)
        position = i;
    // Without a match `position` keeps the value items.size(), and the next line would write past
    // the end.
    ASSERT_LT(position, items.size());
    items[position].value = OdInt64(30000);
    // The text area is the last value written. With every byte set to 'Z' no zero can end a
    // string, so the reader has nothing but the area's size to stop at.
    auto& area = std::get<std::vector<OdUInt8>>(items.back().value);
    std::fill(area.begin(), area.end(), OdUInt8('Z'));
    filer->rewind();
    OdDbLinetypeTableRecordPtr read =
        addLinetype(OdString(u"BADREAD") + (version == 25 ? u"25" : u"27"));
    // A bad position costs the element its text but does not fail the read; the record still
    // loads.
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    EXPECT_TRUE(read->textAt(0).isEmpty());

    // A position inside the area with no terminator reads to the end of the area and no further.
    items[position].value = OdInt64(250);
    filer->rewind();
    OdDbLinetypeTableRecordPtr tail =
        addLinetype(OdString(u"TAIL") + (version == 25 ? u"25" : u"27"));
    ASSERT_EQ(tail->readDwgFields(filer.get()), eOk);
    // Positions count characters, not bytes: both versions hold 256 characters, so from 250 there
    // are 256 - 250 = 6 left.
    EXPECT_EQ(tail->textAt(0).getLength(), 6);
  }
}

TEST_F(LinetypeTest, LinetypeFieldsDxfWritesAtMostTwelveElements) {
  OdDbLinetypeTableRecordPtr many = addLinetype(u"MANY");
  // Three elements more than DXF takes. Group 73 has to announce the 12 that are written, because
  // reading refuses more 49 groups than it was told of.
  many->setNumDashes(15);
  many->setDashFlagsAt(0, OdDbLinetypeDash::kText);
  many->setTextAt(0, u"T");
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  many->writeDxfFields(filer.get());
  int n49 = 0, n75 = 0;
  OdInt64 count = -1;
  for (const OdDbDxfGroup& group : filer->groups()) {
    n49 += group.code == 49;
    n75 += group.code == 75;
    if (group.code == 73) count = std::get<OdInt64>(group.value);
    if (group.code == 75) {
      // The one element with a 75 group is text, which has no shape number, so 0 is written there.
      EXPECT_EQ(std::get<OdInt64>(group.value), 0);
    }
  }
  EXPECT_EQ(count, 12);
  EXPECT_EQ(n49, 12);
  EXPECT_EQ(n75, 1);  // elements with flags 0 end at their 74

  // More 49 groups than group 73 announced: 28.
  OdDbMemoryDxfFilerPtr bad = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  bad->add(100, OdString(u"AcDbLinetypeTableRecord"));
  bad->add(73, OdInt64(1));
  bad->add(49, 0.5);
  bad->add(49, -0.5);
  EXPECT_THROW(addLinetype(u"BADDXF")->readDxfFields(bad.get()), OdError);
}

// An element's rotation is an angle: degrees in DXF (a zigzag's second shape turned by 180),
// radians in the record.
TEST_F(LinetypeTest, LinetypeFieldsDxfRotationIsInDegrees) {
  OdDbMemoryDxfFilerPtr in = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  in->add(100, OdString(u"AcDbLinetypeTableRecord"));
  in->add(73, OdInt64(1));
  in->add(49, -0.4);
  in->add(74, OdInt64(4));
  in->add(75, OdInt64(131));
  in->add(46, 0.2);
  in->add(50, 180.0);
  OdDbLinetypeTableRecordPtr zigzag = addLinetype(u"ZIGZAG");
  ASSERT_EQ(zigzag->readDxfFields(in.get()), eOk);
  // 180 degrees read from the file become pi in the record, and writing turns them back. Checking
  // both directions keeps a mistake made the same way twice from cancelling out.
  EXPECT_NEAR(zigzag->shapeRotationAt(0), OdaPI, 1e-12);
  OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  zigzag->writeDxfFields(out.get());
  int rotations = 0;
  for (const OdDbDxfGroup& group : out->groups()) {
    if (group.code != 50) continue;
    ++rotations;
    EXPECT_NEAR(std::get<double>(group.value), 180.0, 1e-9);
  }
  // Counts what the loop looked at; without it the test would also pass if no rotation were
  // written.
  EXPECT_EQ(rotations, 1);
}

TEST_F(LinetypeTest, LinetypeAuditRepairs) {
  OdDbLinetypeTableRecordPtr one = addLinetype(u"ONE");
  // A single dash makes no usable pattern, so the audit removes it and leaves a linetype without
  // elements and with length 0.
  one->setNumDashes(1);
  one->setDashLengthAt(0, 0.5);
  one->setComments(u"bad\x01text");
  StylesAudit audit;
  one->auditObject(&audit);
  EXPECT_EQ(one->numDashes(), 0);
  EXPECT_EQ(one->patternLength(), 0.0);
  // Just the control character is taken out; the text on either side of it stays and closes up.
  EXPECT_EQ(stylesUtf8(one->comments()), "badtext");
  EXPECT_EQ(audit.numErrors(), 2);

  OdDbLinetypeTableRecordPtr flagged = addLinetype(u"FLAGGED");
  flagged->setNumDashes(2);
  // 16 alone is not a valid set of flags for an element. The audit clears the flags and also sets
  // the length of 0.3 to 0.
  flagged->setDashFlagsAt(1, 16);
  flagged->setDashLengthAt(1, 0.3);
  StylesAudit second;
  flagged->auditObject(&second);
  EXPECT_EQ(flagged->dashFlagsAt(1), 0);
  EXPECT_EQ(flagged->dashLengthAt(1), 0.0);
}

TEST_F(LinetypeTest, LinetypeRoundTripOfTheUprightFlag) {
  OdDbLinetypeTableRecordPtr upright = addLinetype(u"UPRIGHT");
  upright->setNumDashes(2);
  upright->setDashFlagsAt(1, OdDbLinetypeDash::kText | OdDbLinetypeDash::kUpright);
  auto* impl = static_cast<OdDbLinetypeTableRecordImpl*>(OdDbObjectImpl::getImpl(upright.get()));
  // Prepares the record for an older DXF version: the upright bit is taken off the element and
  // kept in round-trip data attached to the record. This changes the record itself, so it stays
  // without the bit until convertAfterLoad puts it back.
  impl->convertForSave(upright.get(), OdDbRoundTrip::kDxf, 29);
  EXPECT_EQ(upright->dashFlagsAt(1), OdDbLinetypeDash::kText);
  OdResBufPtr items = OdDbRoundTrip::readItems(upright.get());
  ASSERT_FALSE(items.isNull());
  // The first item in the list is followed by the one that holds the bytes, so both must be there
  // before the chunk is read.
  ASSERT_NE(items->next(), nullptr);
  const std::vector<OdUInt8> chunk = items->next()->getBinaryChunk();
  ASSERT_EQ(chunk.size(), 12u);
  // The linetype has two elements, so the first byte is 2 + 1 = 3.
  EXPECT_EQ(chunk[0], 3);  // element count + 1
  impl->convertAfterLoad(upright.get(), OdDbRoundTrip::kDxf, 29);
  EXPECT_EQ(upright->dashFlagsAt(1), OdDbLinetypeDash::kText | OdDbLinetypeDash::kUpright);
  // Loading uses the round-trip data up. Were it left behind, it could later be applied to a
  // record whose dashes have changed since.
  EXPECT_TRUE(OdDbRoundTrip::readItems(upright.get()).isNull());
}
