// Multileader, multiline and table styles and the default style creators.
#include <cmath>

#include "StylesTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// The fixture under each style suite. It keeps one open database in m_db, which is created once
// the base fixture stands and dropped before the base is torn down, so the database never outlives
// what the base set up for it.
class StylesTest : public StylesDbTest {
 protected:
  void SetUp() override {
    StylesDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    // The smart pointer is released by hand because a member would otherwise live until the
    // fixture's destructor, after the base TearDown has run.
    m_db.release();
    StylesDbTest::TearDown();
  }
  OdDbDatabasePtr m_db;
};
// One fixture, one suite name per style class.
class MLeaderStyleTest : public StylesTest {};
class MlineStyleTest : public StylesTest {};
class TableStyleTest : public StylesTest {};
class DefaultStylesTest : public StylesTest {};

// Codes come back in the order they were written, repeats included, so a caller can compare
// positions as well as presence.
std::vector<int> codesOf(const OdDbMemoryDxfFiler* filer) {
  std::vector<int> codes;
  for (const OdDbDxfGroup& group : filer->groups()) codes.push_back(group.code);
  return codes;
}

bool hasCode(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Filled by position, both in sizesOf and in the brace lists of the tests. A field that is moved
// or inserted here has to move in each of those lists too, since six doubles give the compiler
// nothing to object to.
struct Sizes {
  double landing, dogleg, arrow, text, align, breakGap;
};

Sizes sizesOf(const OdDbMLeaderStyle* style) {
  return {style->fetchLandingGap(), style->fetchDoglegLength(), style->fetchArrowSize(),
          style->fetchTextHeight(), style->fetchAlignSpace(),   style->fetchBreakSize()};
}

// Compares field by field with EXPECT, so one failure names its field and the remaining fields are
// still checked.
void expectSizes(const Sizes& actual, const Sizes& expected) {
  EXPECT_DOUBLE_EQ(actual.landing, expected.landing);
  EXPECT_DOUBLE_EQ(actual.dogleg, expected.dogleg);
  EXPECT_DOUBLE_EQ(actual.arrow, expected.arrow);
  EXPECT_DOUBLE_EQ(actual.text, expected.text);
  EXPECT_DOUBLE_EQ(actual.align, expected.align);
  EXPECT_DOUBLE_EQ(actual.breakGap, expected.breakGap);
}
}  // namespace

// ---- multileader style -----------------------------------------------------------------------

TEST_F(MLeaderStyleTest, DefaultsFreshImperialMetric) {
  OdDbMLeaderStylePtr fresh = OdDbMLeaderStyle::createObject();
  // Read in the order of Sizes: landing gap 0.4, dogleg 2.0, arrow 0.18, text height 0.2, align
  // space 5.0, break gap 0.125.
  expectSizes(sizesOf(fresh.get()), {0.4, 2.0, 0.18, 0.2, 5.0, 0.125});
  // A free-standing style stays fresh whatever the measurement.
  fresh->setDefaultsFromDatabase(m_db.get());
  expectSizes(sizesOf(fresh.get()), {0.4, 2.0, 0.18, 0.2, 5.0, 0.125});
  // The ids do come from the database that was passed in, even though the sizes above stayed as
  // they were.
  EXPECT_EQ(fresh->fetchTextStyleId(), m_db->idOfStandardTextStyle());
  EXPECT_EQ(fresh->fetchLeaderLineTypeId(), m_db->idOfByBlockLinetype());

  // MEASUREMENT is set before the style asks for its defaults, and the style is added first
  // because the overload without an argument works from the style's own database. The dogleg, for
  // example, becomes 0.36 with 0 and 8.0 with 1.
  for (int measurement : {0, 1}) {
    m_db->setMEASUREMENT(OdInt16(measurement));
    OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
    style->addToDatabase(m_db.get(), measurement ? u"Metric" : u"Imperial");
    style->setDefaultsFromDatabase();
    expectSizes(sizesOf(style.get()), measurement ? Sizes{2.0, 8.0, 4.0, 4.0, 4.0, 3.75}
                                                  : Sizes{0.09, 0.36, 0.18, 0.18, 0.18, 0.125});
  }
  // This style belongs to no database, so the overload without an argument has nothing to take
  // defaults from and throws.
  OdDbMLeaderStylePtr loose = OdDbMLeaderStyle::createObject();
  EXPECT_THROW(loose->setDefaultsFromDatabase(), OdError);
}

TEST_F(MLeaderStyleTest, ChangedFlagAndAttachments) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  // Calling a setter does not by itself raise the changed flag: this one leaves it clear, while
  // the new text height (0.2 to 1.0) raises it.
  style->storeLeaderLineType(2);
  EXPECT_FALSE(style->isChanged());
  style->storeTextHeight(1.0);
  EXPECT_TRUE(style->isChanged());
  // Clearing the modified mark in the base object's implementation also clears what isChanged
  // reports, so code that resets one resets the other.
  OdDbObjectImpl::getImpl(style.get())->setModified(false);
  EXPECT_FALSE(style->isChanged());

  // The value comes first and the leader direction second. The top direction has a member of its
  // own, m_textTopAttachment, which is read directly below to show where the value landed.
  style->storeTextAttachment(3, OdDbMLeaderStyle::kTopLeader);
  EXPECT_EQ(style->fetchTextAttachment(3), 3);
  EXPECT_EQ(OdDbMLeaderStyleImpl::getImpl(style.get())->m_textTopAttachment, 3);
  // Directions outside the known ones are refused both ways: 5 when storing and 0 when fetching.
  EXPECT_THROW(style->storeTextAttachment(1, 5), OdError);
  EXPECT_THROW(style->fetchTextAttachment(0), OdError);
}

TEST_F(MLeaderStyleTest, Names) {
  // The limit lies between 254 and 255 characters, and a comma is refused at any length.
  EXPECT_TRUE(OdDbMLeaderStyleImpl::isValidStyleName(OdString(u'a', 254)));
  EXPECT_FALSE(OdDbMLeaderStyleImpl::isValidStyleName(OdString(u'a', 255)));
  EXPECT_FALSE(OdDbMLeaderStyleImpl::isValidStyleName(u"a,b"));

  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  // An empty name is refused before the style gets in, so the same object can still be added under
  // a proper name on the next line.
  EXPECT_THROW(style->addToDatabase(m_db.get(), u""), OdError);
  style->addToDatabase(m_db.get(), u"Callouts");
  EXPECT_EQ(stylesUtf8(style->fetchName()), "Callouts");
  EXPECT_THROW(style->storeName(u""), OdError);
  EXPECT_THROW(style->storeName(u"Callouts"), OdError);  // its own name is taken too
  style->storeName(u"Notes");
  EXPECT_EQ(stylesUtf8(style->fetchName()), "Notes");
  OdDbMLeaderStylePtr loose = OdDbMLeaderStyle::createObject();
  // A style that was never added to a database has no name to give, and asking for it throws
  // instead of returning an empty string.
  EXPECT_THROW(loose->fetchName(), OdError);
}

TEST_F(MLeaderStyleTest, DxfGroupsByVersion) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->addToDatabase(m_db.get(), u"ByVersion");
  // Each flag says whether the group is expected at that version. v271 stands for the three groups
  // 271, 272 and 273 together.
  struct Case {
    int version;
    bool v179, v271, v298;
  };
  // The groups build up with the version: 27 writes none of them, 29 adds 179 and 271 to 273, and
  // 31 adds 298 as well.
  for (const Case& c : {Case{27, false, false, false}, Case{29, true, true, false}, Case{31, true, true, true}}) {
    // A new filer for each version, so the codes examined come from one write only.
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, c.version, m_db.get());
    style->writeDxfFields(filer.get());
    const std::vector<int> codes = codesOf(filer.get());
    EXPECT_EQ(hasCode(codes, 179), c.v179) << c.version;
    EXPECT_EQ(hasCode(codes, 271) && hasCode(codes, 272) && hasCode(codes, 273), c.v271) << c.version;
    EXPECT_EQ(hasCode(codes, 298), c.v298) << c.version;
    // The DXF order puts 295 before 296.
    EXPECT_LT(std::find(codes.begin(), codes.end(), 295), std::find(codes.begin(), codes.end(), 296));
  }

  // A hand-made record with 3 in group 179. The read answers eMakeMeProxy, which tells the caller
  // to keep the object as a proxy instead of loading it as this class.
  OdDbMemoryDxfFilerPtr proxy = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 31, m_db.get());
  proxy->add(100, OdString(u"AcDbMLeaderStyle"));
  proxy->add(179, OdInt64(3));
  EXPECT_EQ(style->readDxfFields(proxy.get()), eMakeMeProxy);

  OdDbMemoryDxfFilerPtr colour = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 31, m_db.get());
  colour->add(100, OdString(u"AcDbMLeaderStyle"));
  // Colours are packed into 32 bits with the top bit set, so the constant goes through OdInt32
  // before it is widened: 0xC6000001 becomes -973078527, not a large positive number. It reads
  // back as ByLayer, and 0xC3000005 as colour index 5.
  colour->add(91, OdInt64(OdInt32(0xC6000001)));
  colour->add(93, OdInt64(OdInt32(0xC3000005)));
  EXPECT_EQ(style->readDxfFields(colour.get()), eOk);
  EXPECT_TRUE(style->fetchLeaderLineColor().isByLayer());
  EXPECT_EQ(style->fetchTextColor().colorIndex(), 5);
}

TEST_F(MLeaderStyleTest, DwgRoundTripAndOldFileFields) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->addToDatabase(m_db.get(), u"Dwg");
  // The angle type 2 and the always-left flag survive the version 31 trip, but the version 25 trip
  // further down gives 1 and false in their place. Values equal to those would not tell the two
  // cases apart.
  style->storeTextAngleType(2);
  style->storeTextAlignAlwaysLeft(true);
  style->storeTextAttachment(4, OdDbMLeaderStyle::kBottomLeader);
  style->storeExtendLeaderToText(true);
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 31, m_db.get());
  style->writeDwgFields(filer.get());
  // The same filer is written and then read, so it has to go back to its start or the read would
  // begin behind the last value.
  filer->rewind();
  OdDbMLeaderStylePtr read = OdDbMLeaderStyle::createObject();
  read->addToDatabase(m_db.get(), u"DwgRead");
  ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
  EXPECT_EQ(read->fetchTextAngleType(), 2);
  EXPECT_TRUE(read->fetchTextAlignAlwaysLeft());
  EXPECT_EQ(read->fetchTextAttachment(OdDbMLeaderStyle::kBottomLeader), 4);
  EXPECT_TRUE(read->fetchExtendLeaderToText());
  // No setter was called on this object, yet after the read it reports itself as changed.
  EXPECT_TRUE(read->isChanged());

  // An AC1018 style without the version extended data keeps its two values.
  OdDbMemoryDwgFilerPtr old = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 25, m_db.get());
  // The same source style, still holding 2 and true, is written again at version 25, so any
  // difference in the result comes from the version and the filer kind, not from the data.
  style->writeDwgFields(old.get());
  old->rewind();
  OdDbMLeaderStylePtr older = OdDbMLeaderStyle::createObject();
  older->addToDatabase(m_db.get(), u"Older");
  ASSERT_EQ(older->readDwgFields(old.get()), eOk);
  EXPECT_EQ(older->fetchTextAngleType(), 1);
  EXPECT_FALSE(older->fetchTextAlignAlwaysLeft());
}

TEST_F(MLeaderStyleTest, RoundTripData) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->addToDatabase(m_db.get(), u"Trip");
  // The save and restore steps are called on the implementation directly, which lets the test look
  // at the style between the two without writing a file.
  OdDbMLeaderStyleImpl* impl = OdDbMLeaderStyleImpl::getImpl(style.get());
  // With default values no round-trip items are stored, but the version mark is still attached as
  // extended data under ACAD_MLEADERVER.
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDwg, 27);
  EXPECT_TRUE(OdDbRoundTrip::readItems(style.get()).isNull());  // defaults: nothing to keep
  EXPECT_FALSE(style->xdataForApplication(u"ACAD_MLEADERVER").isNull());

  // Two settings that differ from the defaults, so this time the conversion has something to put
  // aside.
  style->storeExtendLeaderToText(true);
  style->storeTextAttachment(2, OdDbMLeaderStyle::kTopLeader);
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDwg, 27);
  // Both members are spoiled directly, so the values checked after the restore can only have come
  // from the stored items.
  impl->m_extendLeaderToText = false;
  impl->m_textTopAttachment = 9;
  impl->restoreFromRoundTrip(style.get(), OdDbRoundTrip::kDwg, 27);
  EXPECT_TRUE(style->fetchExtendLeaderToText());
  EXPECT_EQ(style->fetchTextAttachment(OdDbMLeaderStyle::kTopLeader), 2);
  // The restore uses the items up. The version data is either gone as well or cut down to a single
  // buffer with nothing after it.
  EXPECT_TRUE(OdDbRoundTrip::readItems(style.get()).isNull());
  OdResBufPtr version = style->xdataForApplication(u"ACAD_MLEADERVER");
  EXPECT_TRUE(version.isNull() || version->next() == nullptr);
}

// The host's SAVEROUNDTRIP switch decides whether a save to an older version keeps what that
// version cannot hold.
TEST_F(MLeaderStyleTest, RoundTripDataOnlyWhileTheHostKeepsIt) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->addToDatabase(m_db.get(), u"Trip");
  style->storeExtendLeaderToText(true);
  OdDbMLeaderStyleImpl* impl = OdDbMLeaderStyleImpl::getImpl(style.get());
  // The same style is converted twice and only the switch differs. The off case runs first,
  // because items left by an earlier conversion could hide whether this one stored any.
  m_host.setSAVEROUNDTRIP(0);
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDwg, 27);
  EXPECT_TRUE(OdDbRoundTrip::readItems(style.get()).isNull());
  m_host.setSAVEROUNDTRIP(1);
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDwg, 27);
  EXPECT_FALSE(OdDbRoundTrip::readItems(style.get()).isNull());
}

TEST_F(MLeaderStyleTest, AuditOfLeaderPoints) {
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->addToDatabase(m_db.get(), u"Audited");
  // The setter takes 6000 without complaint. The limit is applied by the audit, which counts one
  // error and puts 2 in its place.
  style->storeMaxLeaderSegmentsPoints(6000);
  StylesAudit audit;
  style->auditObject(&audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(style->fetchMaxLeaderSegmentsPoints(), 2);
}

// ---- multiline style -------------------------------------------------------------------------

TEST_F(MlineStyleTest, NamesAndElementOrder) {
  // Multiline style names are stricter than multileader ones: 31 characters at most and no spaces.
  EXPECT_TRUE(odIsValidMlineStyleName(OdString(u'a', 31)));
  EXPECT_FALSE(odIsValidMlineStyleName(OdString(u'a', 32)));
  EXPECT_FALSE(odIsValidMlineStyleName(u"a b"));
  // The repair turns each space into an underscore and cuts what is too long, so 40 characters
  // come back as 31.
  EXPECT_EQ(stylesUtf8(odMakeValidMlineStyleName(u"a b c")), "a_b_c");
  EXPECT_EQ(odMakeValidMlineStyleName(OdString(u'x', 40)).getLength(), 31);

  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  EXPECT_THROW(style->setName(u"with space"), OdError);
  // Elements are kept by falling offset, not in the order they were added: 0.5, -0.5, 0.0 read
  // back as 0.5, 0.0, -0.5. An index held from before an addElement call may therefore point to
  // another element afterwards.
  for (double offset : {0.5, -0.5, 0.0}) style->addElement(offset, OdCmColor(), OdDbObjectId());
  double offset = 0;
  OdCmColor colour;
  OdDbObjectId linetype;
  const double expected[] = {0.5, 0.0, -0.5};
  for (int i = 0; i < 3; ++i) {
    style->getElementAt(i, offset, colour, linetype);
    EXPECT_EQ(offset, expected[i]);
  }
  // addElement returns the index where the element landed, here in front of the 0.5 already at 0.
  EXPECT_EQ(style->addElement(0.5, OdCmColor(), OdDbObjectId()), 0);  // equal offsets: newest first
}

TEST_F(MlineStyleTest, NameRepairWithSuffixes) {
  OdDbObjectPtr object = m_db->idOfMlineStyleDictionary(true).openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  // Writes m_name directly because setName would refuse the names with spaces that this test
  // needs. The entry goes into the dictionary under the same text, so name and key agree before
  // the repair.
  auto store = [&](const OdString& name) {
    OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
    OdDbMlineStyleImpl::getImpl(style.get())->m_name = name;
    dictionary->setAt(name, style.get());
    return style;
  };
  store(u"my_style");
  OdDbMlineStylePtr broken = store(u"my style");
  // The valid form of "my style" is "my_style", which is already taken, so a number is added and
  // the result is "my_style0". The dictionary entry moves to the new name along with the style.
  OdDbMlineStyleImpl::getImpl(broken.get())->repairName(broken.get(), nullptr);
  EXPECT_EQ(stylesUtf8(broken->name()), "my_style0");
  EXPECT_TRUE(dictionary->has(u"my_style0"));

  const OdString thirty = OdString(u'b', 29) + u" ";  // valid form: 29 b's and "_" = 30 characters
  store(odMakeValidMlineStyleName(thirty));
  OdDbMlineStylePtr longer = store(thirty);
  OdDbMlineStyleImpl::getImpl(longer.get())->repairName(longer.get(), nullptr);
  // The valid form is taken again, but at this length the suffix replaces the last character
  // instead of following it: 29 b's and "_" become 29 b's and "0", still 30 characters.
  EXPECT_EQ(stylesUtf8(longer->name()), stylesUtf8(OdString(u'b', 29) + u"0"));
}

TEST_F(MlineStyleTest, DwgFlagsAndLinetypeIndex) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(u"Flags");
  // The flags have other bit values in DWG than in memory. 0x1 | 0x20 | 0x80 is written as 0x2 |
  // 0x40 and comes back as 0x1 | 0x20.
  style->setFlags(0x1 | 0x20 | 0x80);
  style->addElement(0.0, OdCmColor(), m_db->idOfContinuousLinetype());
  m_db->idOfMlineStyleDictionary(true);
  OdDbObjectPtr dict = m_db->idOfMlineStyleDictionary(true).openObject(OdDb::kForWrite);
  OdDbDictionary::cast(dict.get())->setAt(u"Flags", style.get());

  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  style->writeDwgFields(filer.get());
  bool sawFlags = false;
  // The filer's recorded values are edited in place, which imitates a damaged file without any
  // need to encode one. The const_cast is there because the log only hands out a const list.
  auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(filer->log().items());
  for (auto& item : items) {
    // The flags are the first 16-bit value in the stream. sawFlags keeps later 16-bit values, such
    // as the linetype index, from being compared with them.
    if (item.kind == OdDbDwgValueLog::Kind::kInt16 && !sawFlags) {
      EXPECT_EQ(std::get<OdInt64>(item.value), 0x2 | 0x40);
      sawFlags = true;
    }
  }
  // The element's linetype index is the last 16-bit value: point it far outside the table.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->kind == OdDbDwgValueLog::Kind::kInt16) {
      it->value = OdInt64(500);
      break;
    }
  }
  filer->rewind();
  OdDbMlineStylePtr read = OdDbMlineStyle::createObject();
  dict->upgradeToWrite();
  ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
  EXPECT_EQ(read->flags(), 0x1 | 0x20);  // 0x80 does not reach DWG
  double offset = 0;
  OdUInt32 colour = 0;
  OdDbObjectId linetype;
  read->getElementAt(0, offset, colour, linetype);
  // An index of 500 matches no linetype, and the element ends up with Continuous instead of
  // failing the read.
  EXPECT_EQ(linetype, m_db->idOfContinuousLinetype());
}

TEST_F(MlineStyleTest, DxfElementsAreReadByTheirCodes) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(u"Dxf");
  // In DXF the linetype goes out by name in group 6, so the ByBlock id has to appear as the text
  // BYBLOCK.
  style->addElement(0.5, OdCmColor(), m_db->idOfByBlockLinetype());
  OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  style->writeDxfFields(out.get());
  bool sawByBlock = false;
  for (const OdDbDxfGroup& group : out->groups())
    if (group.code == 6) sawByBlock = std::get<OdString>(group.value) == OdString(u"BYBLOCK");
  EXPECT_TRUE(sawByBlock);

  // Group 71 claims three elements but only one follows: the read stops at the subclass end and
  // leaves the next object's groups alone.
  OdDbMemoryDxfFilerPtr in = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  in->add(100, OdString(u"AcDbMlineStyle"));
  in->add(2, OdString(u"Short"));
  in->add(71, OdInt64(3));
  in->add(49, 0.25);
  in->add(62, OdInt64(1));
  // No linetype has this name. The element is still read, with Continuous as its linetype.
  in->add(6, OdString(u"NOSUCH"));
  in->add(0, OdString(u"MLINESTYLE"));
  OdDbMlineStylePtr read = OdDbMlineStyle::createObject();
  ASSERT_EQ(read->readDxfFields(in.get()), eOk);
  // The elements actually present decide the number, not the 3 claimed by group 71. The group 0
  // that starts the next object is only looked at and stays unread for the caller.
  EXPECT_EQ(read->numElements(), 1);
  EXPECT_EQ(in->peekGroupCode(), 0);
  double offset = 0;
  OdUInt32 colour = 0;
  OdDbObjectId linetype;
  read->getElementAt(0, offset, colour, linetype);
  EXPECT_EQ(offset, 0.25);
  EXPECT_EQ(linetype, m_db->idOfContinuousLinetype());
}

TEST_F(MlineStyleTest, Audit) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(u"Audit");
  // Two things are wrong with this style: a start angle of 5 degrees (about 0.087 radians) and no
  // elements. The audit reports both, sets the angle to 90 degrees and adds one element.
  style->setStartAngle(5.0 * 3.14159265358979323846 / 180.0);
  OdDbObjectPtr dict = m_db->idOfMlineStyleDictionary(true).openObject(OdDb::kForWrite);
  OdDbDictionary::cast(dict.get())->setAt(u"Audit", style.get());
  StylesAudit audit;
  style->auditObject(&audit);
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_DOUBLE_EQ(style->startAngle(), 3.14159265358979323846 / 2);
  EXPECT_EQ(style->numElements(), 1);
}

// ---- table style -----------------------------------------------------------------------------

TEST_F(TableStyleTest, CellStylesOfANewStyle) {
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  ASSERT_EQ(style->numCellStyles(), 3);
  // The ids do not follow the order data, title, header: title is 1, header 2 and data 3. An id of
  // 0 means not found, and names are compared with regard to case, so "_data" finds nothing.
  EXPECT_EQ(style->cellStyleIdByName(u"_DATA"), 3);
  EXPECT_EQ(style->cellStyleIdByName(u"_TITLE"), 1);
  EXPECT_EQ(style->cellStyleIdByName(u"_HEADER"), 2);
  EXPECT_EQ(style->cellStyleIdByName(u"Table"), 0);  // the base is not in the array
  EXPECT_EQ(style->cellStyleIdByName(u"_data"), 0);
  // The base style "Table" can still be reached by name here, although the id lookup does not know
  // it.
  EXPECT_EQ(style->alignmentOfCellStyle(u"Table"), 1);
  EXPECT_EQ(style->alignmentOfRow(OdDbTableStyle::kDataRow), 2);
}

TEST_F(TableStyleTest, RowSettersAndMasks) {
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  // Alignment 10 and row mask 8 are both out of range and throw. The row mask is made of data 1,
  // title 2 and header 4.
  EXPECT_THROW(style->setAlignmentOfRows(10, 1), OdError);
  EXPECT_THROW(style->setAlignmentOfRows(1, 8), OdError);
  // Mask 3 is data and title (1 + 2), so both take alignment 7 while the header keeps 1.
  style->setAlignmentOfRows(7, 3);
  EXPECT_EQ(style->alignmentOfRow(OdDbTableStyle::kDataRow), 7);
  EXPECT_EQ(style->alignmentOfRow(OdDbTableStyle::kTitleRow), 7);
  EXPECT_EQ(style->alignmentOfRow(OdDbTableStyle::kHeaderRow), 1);

  // Setting a colour whose method is None also switches the "no background" state on. Switching
  // that state off leaves a real colour behind, index 7.
  style->setBackgroundColorOfRows(OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone), 1);
  EXPECT_TRUE(style->isBackgroundNoneOfRow(OdDbTableStyle::kDataRow));
  style->setBackgroundNoneOfRows(false, 1);
  EXPECT_EQ(style->backgroundColorOfRow(OdDbTableStyle::kDataRow).colorIndex(), 7);

  EXPECT_EQ(style->gridLineWeightOfRow(3, OdDbTableStyle::kDataRow), -3);
  // Grid line masks go up to 32. 64 lies outside and throws, even though the weight and the row
  // are acceptable.
  EXPECT_THROW(style->setGridLineWeightOfRows(30, 64, 1), OdError);
  style->setGridLineWeightOfRows(30, 1 | 32, 4);
  EXPECT_EQ(style->gridLineWeightOfRow(32, OdDbTableStyle::kHeaderRow), 30);
  EXPECT_EQ(style->gridLineWeightOfRow(2, OdDbTableStyle::kHeaderRow), -2);

  // One horizontal margin reaches the base and the three row styles, in margins 2 and 8. Margin 1
  // is not horizontal and stays at 0.06.
  style->storeHorizontalCellMargin(0.5);
  EXPECT_EQ(style->fetchHorizontalCellMargin(), 0.5);
  for (const OdChar* name : {u"Table", u"_DATA", u"_TITLE", u"_HEADER"}) {
    EXPECT_EQ(style->marginOfCellStyle(2, name), 0.5);
    EXPECT_EQ(style->marginOfCellStyle(8, name), 0.5);
    EXPECT_EQ(style->marginOfCellStyle(1, name), 0.06);
  }
  // Flow direction takes 0 or 1, a description has to stay below 256 characters, and flag 16 is
  // refused. Each of these throws instead of adjusting the value.
  EXPECT_THROW(style->storeFlowDirection(2), OdError);
  style->storeFlowDirection(1);
  EXPECT_EQ(style->fetchFlowDirection(), 1);
  EXPECT_THROW(style->storeDescription(OdString(u'd', 256)), OdError);
  EXPECT_THROW(style->storeFlags(16), OdError);
}

TEST_F(TableStyleTest, DwgLayoutsByVersion) {
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  style->setDefaultsFromDatabase(m_db.get());
  // The format string serves as a marker: it must appear in the stream for versions 27 and 29 but
  // not for 25. The title row's text height has to survive in all three.
  style->setFormatOfRows(u"%lu2", 1);
  for (int version : {25, 27, 29}) {
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    style->writeDwgFields(filer.get());
    bool sawFormat = false;
    for (const auto& item : filer->log().items())
      if (item.kind == OdDbDwgValueLog::Kind::kString && std::get<OdString>(item.value) == OdString(u"%lu2")) sawFormat = true;
    EXPECT_EQ(sawFormat, version > 25) << version;
    filer->rewind();
    OdDbTableStylePtr read = OdDbTableStyle::createObject();
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk) << version;
    EXPECT_EQ(read->cellStyleIdByName(u"_TITLE"), 1);
    EXPECT_DOUBLE_EQ(read->textHeightOfRow(OdDbTableStyle::kTitleRow), 0.25);
  }
}

TEST_F(TableStyleTest, FlowDirectionFromFiles) {
  // DXF group 70 sets the field and the base flags' bit, which the getter reads.
  OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  dxf->add(100, OdString(u"AcDbTableStyle"));
  dxf->add(70, OdInt64(1));
  // After a 0 in group 284 the getter returns 1, so callers must not expect the group's own number
  // back.
  dxf->add(284, OdInt64(0));
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  ASSERT_EQ(style->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(style->fetchFlowDirection(), 1);
  EXPECT_EQ(style->gridVisibilityOfRow(1, OdDbTableStyle::kDataRow), 1);

  // A DWG flow direction of 7 is kept in range and reported, not fatal.
  OdDbTableStylePtr source = OdDbTableStyle::createObject();
  OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  source->writeDwgFields(dwg.get());
  auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(dwg->log().items());
  // The first 16-bit value written is the flow direction, so only that one is replaced before the
  // loop stops.
  for (auto& item : items) {
    if (item.kind == OdDbDwgValueLog::Kind::kInt16) {
      item.value = OdInt64(7);
      break;
    }
  }
  dwg->rewind();
  // Cleared just before the read, so the single warning counted below belongs to the value 7,
  // which is brought back to 1.
  m_host.warnings.clear();
  OdDbTableStylePtr read = OdDbTableStyle::createObject();
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(read->fetchFlowDirection(), 1);
  EXPECT_EQ(m_host.warnings.size(), 1u);
}

TEST_F(TableStyleTest, RoundTripAndMarginUpgrade) {
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  style->setDefaultsFromDatabase(m_db.get());
  const OdDbObjectId id = style->addToDatabase(m_db.get(), u"Trip");
  // Row mask 2 is the title row, the same cell style that cellStyleAt(1) reaches below.
  style->setFormatOfRows(u"fmt", 2);
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style.get());
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDwg, 25);
  EXPECT_FALSE(OdDbRoundTrip::readItems(style.get()).isNull());
  // Emptied directly, so the "fmt" found after the restore must come from the data that the
  // version 25 conversion put aside.
  impl->cellStyleAt(1).content.format = OdString();
  impl->restoreFromRoundTrip(style.get(), OdDbRoundTrip::kDwg, 25);
  EXPECT_EQ(stylesUtf8(style->formatOfRow(OdDbTableStyle::kTitleRow)), "fmt");
  EXPECT_TRUE(style->xdictionaryId().isNull());  // the parked data left again
  EXPECT_EQ(impl->cellStyleAt(1).flags, 0x8000);
  EXPECT_EQ(style->marginOfCellStyle(16, u"_DATA"), 0.06);

  // Saving to AC1015 as DXF leaves the style alone; to R12 it leaves its dictionary.
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDxf, 23);
  EXPECT_TRUE(style->xdictionaryId().isNull());
  // This conversion removes the style from the dictionary of the drawing itself, so the check
  // looks for the id that was kept when the style was added.
  impl->convertForSaveVersion(style.get(), OdDbRoundTrip::kDxf, 16);
  OdDbObjectPtr dict = m_db->idOfTableStyleDictionary(false).openObject();
  EXPECT_FALSE(OdDbDictionary::cast(dict.get())->has(id));
}

// ---- default style creators ------------------------------------------------------------------

TEST_F(DefaultStylesTest, OfANewDatabase) {
  for (int requested : {0, 1}) {
    OdDbDatabasePtr db = newDatabase(requested);
    // The styles follow the database's MEASUREMENT as its header holds it.
    const bool measurement = db->getMEASUREMENT() != 0;
    // The current styles are found through the header variables, so this checks both that the
    // styles exist and that the variables point to them.
    OdDbMlineStylePtr mline = OdDbMlineStyle::cast(db->getCMLSTYLE().openObject().get());
    ASSERT_FALSE(mline.isNull());
    EXPECT_EQ(mline->numElements(), 2);
    OdDbTableStylePtr table = OdDbTableStyle::cast(db->getCTABLESTYLE().openObject().get());
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(stylesUtf8(table->fetchName()), "Standard");
    // With MEASUREMENT 1 the cell margin is 1.5, the title height 6.0 and the landing gap 2.0.
    // With 0 they are 0.06, 0.25 and 0.09.
    EXPECT_DOUBLE_EQ(table->marginOfCellStyle(2, u"_DATA"), measurement ? 1.5 : 0.06);
    EXPECT_DOUBLE_EQ(table->textHeightOfRow(OdDbTableStyle::kTitleRow), measurement ? 6.0 : 0.25);
    OdDbMLeaderStylePtr mleader = OdDbMLeaderStyle::cast(db->getCMLEADERSTYLE().openObject().get());
    ASSERT_FALSE(mleader.isNull());
    EXPECT_EQ(stylesUtf8(mleader->fetchName()), "Standard");
    EXPECT_DOUBLE_EQ(mleader->fetchLandingGap(), measurement ? 2.0 : 0.09);
  }
}

TEST_F(DefaultStylesTest, ChooseExistingStyles) {
  OdDbTableStylePtr other = OdDbTableStyle::createObject();
  other->addToDatabase(m_db.get(), u"Other");
  // The header field is cleared directly while the dictionary still holds Standard and Other. The
  // first entry in the dictionary's own order is chosen, whatever its name.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.ctablestyle = OdDbObjectId();
  odEnsureStandardTableStyle(m_db.get());
  OdDbObjectPtr dict = m_db->idOfTableStyleDictionary(false).openObject();
  OdDbDictionaryIteratorPtr first = OdDbDictionary::cast(dict.get())->makeIterator();
  EXPECT_EQ(m_db->getCTABLESTYLE(), first->objectId());
  EXPECT_EQ(OdDbDictionary::cast(dict.get())->numEntries(), 2u);  // nothing created
}

TEST_F(DefaultStylesTest, WrongClassIsTreatedAsMissing) {
  // CTABLESTYLE and CMLEADERSTYLE naming a layer (a damaged file) must not make the drawing
  // unreadable: the existing styles are chosen and the host is warned.
  const OdDbObjectId tableStyle = m_db->getCTABLESTYLE();
  const OdDbObjectId mleaderStyle = m_db->getCMLEADERSTYLE();
  // The layer id is written straight into the header, so the ensure functions meet a valid object
  // of the wrong class and not a null id.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.ctablestyle = m_db->idOfLayerZero();
  OdDbDatabaseImpl::getImpl(m_db)->m_header.cmleaderstyle = m_db->idOfLayerZero();
  m_host.warnings.clear();
  EXPECT_NO_THROW(odEnsureStandardTableStyle(m_db.get()));
  EXPECT_NO_THROW(odEnsureCurrentMLeaderStyle(m_db.get()));
  EXPECT_EQ(m_db->getCTABLESTYLE(), tableStyle);
  EXPECT_EQ(m_db->getCMLEADERSTYLE(), mleaderStyle);
  // One warning from each of the two calls. The list was cleared above, so nothing earlier is
  // counted.
  EXPECT_EQ(m_host.warnings.size(), 2u);
}

TEST_F(DefaultStylesTest, AuditReplacesAWrongObject) {
  OdDbObjectPtr dict = m_db->idOfMLeaderStyleDictionary(true).openObject(OdDb::kForWrite);
  OdDbMlineStylePtr wrong = OdDbMlineStyle::createObject();
  wrong->setName(u"Wrong");
  const OdDbObjectId wrongId = OdDbDictionary::cast(dict.get())->setAt(u"Wrong", wrong.get());
  // Both objects are still open for write. They have to be closed here, or the audit could not
  // open the entry and replace it.
  wrong.release();
  dict.release();
  OdDbDatabaseImpl::getImpl(m_db)->m_header.cmleaderstyle = wrongId;
  StylesAudit audit;
  odEnsureCurrentMLeaderStyle(m_db.get(), &audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.errorsFixed(), 1);
  ASSERT_EQ(audit.lines.size(), 1u);
  EXPECT_EQ(audit.lines[0], "Entry object Wrong | Object of class AcDbMlineStyle can't be cast to AcDbMLeaderStyle. | Repaired");
  // The replacement sits under the same object id, so whatever refers to that id now finds a
  // multileader style without being changed itself.
  OdDbObjectPtr now = wrongId.openObject();
  EXPECT_FALSE(OdDbMLeaderStyle::cast(now.get()).isNull());

  // With CMLEADERSTYLE null and styles in the dictionary the audit leaves the variable alone.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.cmleaderstyle = OdDbObjectId();
  StylesAudit quiet;
  odEnsureCurrentMLeaderStyle(m_db.get(), &quiet);
  EXPECT_TRUE(m_db->getCMLEADERSTYLE().isNull());
  EXPECT_EQ(quiet.numErrors(), 0);
}

