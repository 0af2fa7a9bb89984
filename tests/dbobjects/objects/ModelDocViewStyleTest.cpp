// Detail and section view styles: the drawing's defaults by measurement, naming in the owning
// dictionary, the DWG and DXF fields by version (every field back as written), the refusals that
// keep a malformed record a proxy, and the round trip of the display name through older files.
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// The view style tests build a detail or section style in a new drawing, move its fields away from
// their starting values, pass it through a filer or a save conversion, and check what a second
// object reads back. Styles are posted under a key in their class's dictionary, while the objects
// read into belong to the named objects dictionary. Two styles are compared by writing both as DXF
// and matching the groups from the first view style marker on, which also serves the DWG tests.
// Damaged records are made by editing a filer's group list between writing and rewinding, and a
// refusal shows as a result code. A test must set the database before it calls the fixture's
// helpers, since they all work on that one member.
class ViewStyleTest : public DbDatabaseTest {
 protected:
  // A fixture's members are destroyed after TearDown has run, so the drawing is let go by hand
  // here. Otherwise this reference would still be held while the base takes its own set-up down.
  void TearDown() override {
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // The style is made resident before it is returned, so a test can call what needs an owner, such
  // as name() or setDatabaseDefaults() without an argument.
  template <class Style>
  OdSmartPtr<Style> posted(const OdString& name) {
    OdSmartPtr<Style> style = Style::createObject();
    style->postViewStyleToDb(m_db.get(), name);
    return style;
  }
  // An empty style of the same class in the drawing, to read into.
  OdDbObjectPtr fresh(const OdDbObject* like) {
    // The class is taken from the object at run time, so one loop can treat detail and section
    // styles alike through a base pointer.
    OdDbObjectPtr object = like->isA()->create();
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  OdDbObjectId addLinetype(const OdString& name) {
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    // The table is opened for writing because the new record is added to it; the id returned is
    // what a style's linetype field is compared with.
    OdDbObjectPtr table = m_db->idOfLinetypeTable().openObject(OdDb::kForWrite);
    return OdDbLinetypeTable::cast(table.get())->add(linetype.get());
  }
  OdDbDatabasePtr m_db;
};

// Gives the code of a thrown OdError, or eOk when the call returns normally. The call's own return
// value is dropped, so this suits methods that report by throwing; an exception of another type
// passes through and fails the test.
OdResult expectError(const std::function<void()>& call) {
  try {
    call();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// The groups from the style's first subclass marker on: what its own fields wrote.
std::vector<OdDbDxfGroup> ownGroups(const OdDbObject* style, int version, OdDbDatabase* db) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
  style->writeDxfFields(dxf.get());
  // The list is copied, as the filer ends with this function. Groups ahead of the marker are cut
  // off because a style and its copy have different owners. Without a marker, find_if gives the
  // end and the result is empty.
  std::vector<OdDbDxfGroup> groups = dxf->groups();
  auto marker = std::find_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) {
    // The code is tested before the value is taken, since std::get throws when the group holds
    // another type than a string.
    return g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbModelDocViewStyle");
  });
  return std::vector<OdDbDxfGroup>(marker, groups.end());
}

// Order, codes and values must all agree, and doubles are compared exactly, with no tolerance.
// Checking the sizes first keeps b[i] within its range.
bool sameGroups(const std::vector<OdDbDxfGroup>& a, const std::vector<OdDbDxfGroup>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].value != b[i].value) return false;
  return true;
}

// Every field away from its constructed value, colours of each kind.
void changeEveryField(OdDbDetailViewStyleImpl* d, const OdDbObjectId& someId) {
  // The values differ from one another where their types allow it, so two swapped fields show as
  // well as a lost one.
  d->m_description = u"desc";
  d->m_stateFlag = true;
  d->m_displayName = u"shown";
  d->m_flags = 7;
  d->m_viewStyleFlags = 9;
  // One id stands in for a text style, a symbol and a linetype. The callers pass the layer
  // table's, which is enough here because the tests look at whether the reference returns and not
  // at what it points to.
  d->m_identifierTextStyleId = d->m_markerSymbolId = d->m_line3LinetypeId = someId;
  d->m_identifierColor.assignRgb(10, 20, 30);
  d->m_labelColor.setColorIndex(3);
  d->m_line2Color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  d->m_identifierHeight = 1.5;
  d->m_identifierExcludeCharacters = u"I, O";
  d->m_identifierPlacement = 2;
  d->m_line1Lineweight = 35;
  d->m_labelFieldTemplate = u"%<\\AcVar ViewDetailId>%";
  d->m_labelSpacing = 2.25;
  d->m_lineFlag = 1;
}

void changeEveryField(OdDbSectionViewStyleImpl* s, const OdDbObjectId& someId) {
  s->m_description = u"desc";
  s->m_displayName = u"shown";
  // Minus one sets every bit, so a value cut to fewer bits or filed without its sign would come
  // back as another number.
  s->m_flags = -1;
  s->m_viewStyleFlags = 102;
  s->m_markerEndSymbolId = s->m_line1LinetypeId = someId;
  s->m_hatchColor.assignRgb(1, 2, 3);
  s->m_hatchSecondColor.setColorIndex(5);
  s->m_markerSpacing = 3.5;
  s->m_line2Length2 = 0.5;
  s->m_hatchPatternName = u"ANSI37";
  // Three angles, where the drawing's defaults give six: the length has to come from the record.
  // The negative one checks the sign.
  s->m_hatchAngles = {0.25, -1.0, 3.0};
  s->m_hatchCode = 4;
  s->m_hatchFlag2 = true;
  s->m_identifierPlacement = 2;
  s->m_markerPlacement = 0;
}

// ---- defaults
// -------------------------------------------------------------------------------------

TEST_F(ViewStyleTest, DatabaseDefaultsFollowTheMeasurement) {
  // Measurement 0 is expected to give the imperial set and 1 the metric one. Every pass works in a
  // new drawing, so the keys of the first pass are not there in the second.
  for (const int measurement : {0, 1}) {
    SCOPED_TRACE(measurement);
    m_db = newDatabase(true, measurement);
    const bool metric = measurement == 1;
    const OdString key(metric ? u"Metric50" : u"Imperial24");

    // The style is posted under a passing name because setting the defaults also renames it to the
    // key for the measurement.
    OdDbDetailViewStylePtr detail = posted<OdDbDetailViewStyle>(u"Temp");
    detail->setDatabaseDefaults();
    EXPECT_EQ(detail->name(), key);
    const auto* d = OdDbDetailViewStyleImpl::getImpl(detail.get());
    EXPECT_EQ(d->m_identifierPlacement, metric ? 1 : 3);
    EXPECT_EQ(d->m_identifierHeight, metric ? 5.0 : 0.24);
    EXPECT_EQ(d->m_labelSpacing, metric ? 15.0 : 0.75);
    EXPECT_EQ(d->m_labelAttachment, metric ? 0 : 1);
    EXPECT_EQ(d->m_labelFieldTemplate,
              OdString(metric ? kDetailViewLabelMetric : kDetailViewLabelImperial));
    EXPECT_EQ(d->m_identifierTextStyleId, m_db->idOfStandardTextStyle());
    EXPECT_EQ(d->m_line2LinetypeId, m_db->idOfContinuousLinetype());
    // Applying them again leaves the style under its key.
    detail->setDatabaseDefaults();
    // The key is already taken the second time, but by this same style, so it must not count as a
    // clash.
    EXPECT_EQ(detail->name(), key);

    // The section style takes the very key the detail style has just been given. That works
    // because the two classes are kept in separate dictionaries.
    OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"Temp");
    section->setDatabaseDefaults();
    EXPECT_EQ(section->name(), key);
    const auto* s = OdDbSectionViewStyleImpl::getImpl(section.get());
    EXPECT_EQ(s->m_viewStyleFlags, metric ? 102 : 76);
    EXPECT_EQ(s->m_markerSpacing, metric ? 10.0 : 0.48);
    EXPECT_EQ(s->m_line2Length2, metric ? 2.5 : 0.0);
    EXPECT_EQ(s->m_identifierPlacement, metric ? 0 : 3);
    // Radians to six decimals, in degrees 0, 90, 15, 75, -15 and 105. The comparison is exact, so
    // a default computed from pi to full precision would not match.
    EXPECT_EQ(s->m_hatchAngles,
              (std::vector<double>{0, 1.570796, 0.261799, 1.308997, -0.261799, 1.832596}));
    EXPECT_TRUE(s->m_hatchSecondColor.colorMethodByte() == OdCmEntityColor::kNone);
    EXPECT_EQ(s->m_labelFieldTemplate,
              OdString(metric ? kSectionViewLabelMetric : kSectionViewLabelImperial));
  }
}

TEST_F(ViewStyleTest, SectionLineTakesPhantom2OnlyByItsExactName) {
  m_db = newDatabase();
  // With only the lower-case record in the table, the line must fall back to Continuous instead of
  // taking a near match.
  addLinetype(u"phantom2");
  OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"A");
  section->setDatabaseDefaults();
  const auto* s = OdDbSectionViewStyleImpl::getImpl(section.get());
  EXPECT_EQ(s->m_line1LinetypeId, m_db->idOfContinuousLinetype());

  // A second drawing, so the lower-case record is not there to affect the lookup of the upper-case
  // one.
  m_db = newDatabase();
  const OdDbObjectId phantom = addLinetype(u"PHANTOM2");
  section = posted<OdDbSectionViewStyle>(u"A");
  section->setDatabaseDefaults();
  EXPECT_EQ(OdDbSectionViewStyleImpl::getImpl(section.get())->m_line1LinetypeId, phantom);
}

TEST_F(ViewStyleTest, StyleOutsideADictionaryGetsOnlyItsFields) {
  m_db = newDatabase(true, 1);
  OdDbDetailViewStylePtr detail = OdDbDetailViewStyle::createObject();
  // The style has neither an owner nor a drawing, so there is nothing to take the measurement from
  // and the call throws.
  EXPECT_EQ(expectError([&] { detail->setDatabaseDefaults(); }), eNoDatabase);
  // Given the drawing as an argument, the same call fills the fields: the marker size becomes the
  // metric 5.0. The style still belongs to no dictionary, so asking for its name throws
  // eOwnerNotSet.
  detail->setDatabaseDefaults(m_db.get());
  EXPECT_EQ(OdDbDetailViewStyleImpl::getImpl(detail.get())->m_markerSize, 5.0);
  EXPECT_EQ(expectError([&] { detail->name(); }), eOwnerNotSet);
}

// ---- naming
// ---------------------------------------------------------------------------------------

TEST_F(ViewStyleTest, NamesAndDescriptionsAreChecked) {
  m_db = newDatabase();
  OdDbDetailViewStylePtr first = posted<OdDbDetailViewStyle>(u"First");
  OdDbDetailViewStylePtr second = posted<OdDbDetailViewStyle>(u"Second");
  EXPECT_EQ(first->owningObjectId(), m_db->idOfDetailViewStyleDictionary(false));
  OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"S");
  EXPECT_EQ(section->owningObjectId(), m_db->idOfSectionViewStyleDictionary(false));
  // Posting a style that is already in the drawing gives back the id it holds, whatever name is
  // passed.
  EXPECT_EQ(first->postViewStyleToDb(m_db.get(), u"Other"), first->selfId());

  struct Case {
    const char* what;
    OdString name;
    OdResult result;
  };
  const Case cases[] = {
      {"taken", u"Second", eInvalidInput},
      {"star", u"A*B", eInvalidInput},
      {"too long", OdString(std::u16string(255, u'x')), eInvalidInput},
      {"longest", OdString(std::u16string(254, u'x')), eOk},
      {"free", u"Renamed", eOk},
  };
  // The rows act on one style in turn, so their order matters. The first three are refused, then
  // the style takes the name of 254 characters and last "Renamed", which is what the check after
  // the loop expects. The limit lies between 254 and 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(expectError([&] { first->setName(c.name); }), c.result);
  }
  EXPECT_EQ(first->name(), OdString(u"Renamed"));

  // A description may be one character longer than a name: 255 are accepted and 256 refused.
  EXPECT_EQ(expectError([&] { first->setDescription(OdString(std::u16string(255, u'd'))); }), eOk);
  EXPECT_EQ(expectError([&] { first->setDescription(OdString(std::u16string(256, u'd'))); }),
            eInvalidInput);
  // The refused text of 256 characters has left the earlier one in place.
  EXPECT_EQ(first->description().getLength(), 255);
  EXPECT_EQ(expectError([&] {
              OdDbDetailViewStyle::createObject()->postViewStyleToDb(m_db.get(), OdString());
            }),
            eInvalidInput);
}

// ---- file fields
// ----------------------------------------------------------------------------------

TEST_F(ViewStyleTest, DwgGivesEveryFieldBackByVersionAndFilerKind) {
  m_db = newDatabase();
  struct Case {
    int version;
    OdDb::FilerType kind;
  };
  // The current file format, an older one, and the copy filer at the current version, which need
  // not lay the record out as a file does.
  for (const Case c : {Case{OdDb::vAC32, OdDb::kFileFiler}, Case{OdDb::vAC27, OdDb::kFileFiler},
                       Case{OdDb::vAC32, OdDb::kCopyFiler}}) {
    // Version and filer kind are folded into one number, so a failure's trace tells the cases
    // apart.
    SCOPED_TRACE(c.version * 10 + int(c.kind));
    OdDbDetailViewStylePtr detail = posted<OdDbDetailViewStyle>(u"D");
    changeEveryField(OdDbDetailViewStyleImpl::getImpl(detail.get()), m_db->idOfLayerTable());
    OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"S");
    changeEveryField(OdDbSectionViewStyleImpl::getImpl(section.get()), m_db->idOfLayerTable());

    for (OdDbObject* style : {(OdDbObject*)detail.get(), (OdDbObject*)section.get()}) {
      auto dwg = OdDbMemoryDwgFiler::createObject(c.kind, c.version, m_db.get());
      style->writeDwgFields(dwg.get());
      // The filer stands at the end of what was written; reading has to begin again at the start.
      dwg->rewind();
      OdDbObjectPtr read = fresh(style);
      ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
      // The variable read holds the object for as long as this raw pointer is used.
      const OdDbModelDocViewStyle* copy = OdDbModelDocViewStyle::cast(read.get()).get();
      // Before AC1032 the file holds no display name or flags.
      EXPECT_EQ(copy->displayName(), OdString(c.version == OdDb::vAC32 ? u"shown" : u""));
      // Name and flags are set on the copy by hand, because the older file lacks them. One
      // comparison then serves all three cases and speaks for the remaining fields.
      OdDbModelDocViewStyleImpl::getImpl(read.get())->m_displayName = u"shown";
      OdDbModelDocViewStyleImpl::getImpl(read.get())->m_flags =
          OdDbModelDocViewStyleImpl::getImpl(style)->m_flags;
      EXPECT_TRUE(
          sameGroups(ownGroups(read.get(), 33, m_db.get()), ownGroups(style, 33, m_db.get())));
    }
    // Both styles are erased at the end of a pass because the next one posts new styles under the
    // same keys, D and S.
    detail->setErasedState(true);
    section->setErasedState(true);
  }
}

TEST_F(ViewStyleTest, DwgRecordOfAnotherClassVersionStaysAProxy) {
  m_db = newDatabase();
  OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"S");
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  section->writeDwgFields(dwg.get());
  // The base's class version is the first word after the object's fields.
  auto plain = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  // The qualified call bypasses the override and writes the OdDbObject part alone, so the word
  // added next stands exactly where the style's reader looks for its class version.
  section->OdDbObject::writeDwgFields(plain.get());
  plain->wrInt16(1);
  plain->rewind();
  // The record ends right after the version word. The refusal therefore has to come from that
  // word, before any style field is read.
  EXPECT_EQ(OdDbSectionViewStyle::createObject()->readDwgFields(plain.get()), eMakeMeProxy);
}

TEST_F(ViewStyleTest, DxfGivesEveryFieldBackAndOmitsColoursBeforeAC1018) {
  m_db = newDatabase();
  OdDbDetailViewStylePtr detail = posted<OdDbDetailViewStyle>(u"D");
  changeEveryField(OdDbDetailViewStyleImpl::getImpl(detail.get()), m_db->idOfLayerTable());
  OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"S");
  changeEveryField(OdDbSectionViewStyleImpl::getImpl(section.get()), m_db->idOfLayerTable());
  for (OdDbObject* style : {(OdDbObject*)detail.get(), (OdDbObject*)section.get()}) {
    SCOPED_TRACE(std::string(style->isA()->name().toUtf8()));
    // Version 33 writes colours and 23 does not, which the count of 62 groups confirms before
    // anything is read back.
    for (const int version : {33, 23}) {
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
      style->writeDxfFields(dxf.get());
      const std::vector<int> codes = dxf->codes();
      EXPECT_EQ(std::count(codes.begin(), codes.end(), 62) > 0, version > 23);
      dxf->rewind();
      OdDbObjectPtr read = fresh(style);
      ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
      if (version == 33) {
        EXPECT_TRUE(
            sameGroups(ownGroups(read.get(), 33, m_db.get()), ownGroups(style, 33, m_db.get())));
      } else {
        const auto* d = OdDbDetailViewStyleImpl::getImpl(read.get());
        // Nothing was filed for the colours, so the copy keeps its constructed ones: ByLayer for
        // the detail style, although the one written had RGB 10, 20, 30 and index 3, and no colour
        // at all for the section's second hatch colour.
        if (OdDbDetailViewStyle::cast(read.get()))
          EXPECT_TRUE(d->m_identifierColor.isByLayer() && d->m_labelColor.isByLayer());
        else
          EXPECT_TRUE(
              OdDbSectionViewStyleImpl::getImpl(read.get())->m_hatchSecondColor.colorMethodByte() ==
              OdCmEntityColor::kNone);
      }
    }
  }
}

TEST_F(ViewStyleTest, DxfRecordsOutOfSequenceAreRefused) {
  m_db = newDatabase();
  OdDbDetailViewStylePtr detail = posted<OdDbDetailViewStyle>(u"D");
  // A value to recognise later: it shows that this field had been read before a record was
  // refused.
  OdDbDetailViewStyleImpl::getImpl(detail.get())->m_viewStyleFlags = 12;
  OdDbSectionViewStylePtr section = posted<OdDbSectionViewStyle>(u"S");
  // Three angles, so that taking the last group away leaves a count of 3 with two values after it.
  OdDbSectionViewStyleImpl::getImpl(section.get())->m_hatchAngles = {1.0, 2.0, 3.0};

  // A group changed or taken out where the sequence expects it.
  struct Case {
    const char* what;
    OdDbObject* style;
    std::function<void(std::vector<OdDbDxfGroup>&)> damage;
  };
  // Finds the n-th group of a code, counting from zero, as an iterator that can be changed or
  // inserted before. The count goes down only on a matching code, as && stops at the first false
  // part: nth(g, 71, 1) passes one 71 and gives the second. With too few matches it gives the end,
  // which must not be dereferenced.
  auto nth = [](std::vector<OdDbDxfGroup>& groups, int code, int n) {
    for (auto& g : groups)
      if (g.code == code && n-- == 0) return groups.begin() + (&g - groups.data());
    return groups.end();
  };
  const Case cases[] = {
      {"71 = 2 where 1 is due", detail.get(),
       [&](auto& g) { nth(g, 71, 1)->value = OdDbDxfGroup::Value(OdInt64(2)); }},
      {"base class version 1", detail.get(),
       [&](auto& g) { nth(g, 70, 0)->value = OdDbDxfGroup::Value(OdInt64(1)); }},
      {"two of three angles", section.get(), [&](auto& g) { g.pop_back(); }},
      {"a stray group", section.get(),
       [&](auto& g) {
         // The stray group goes in just before the first 300, where the reader expects that code.
         g.insert(nth(g, 300, 0), OdDbDxfGroup{41, 1.0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33, m_db.get());
    c.style->writeDxfFields(dxf.get());
    // groups() gives the filer's own list, so the damage reaches what is read after the rewind.
    c.damage(dxf->groups());
    dxf->rewind();
    OdDbObjectPtr read = fresh(c.style);
    EXPECT_EQ(read->readDxfFields(dxf.get()), eMakeMeProxy);
    // The fields read before the refusal stay.
    if (c.style == detail.get() && std::string(c.what)[0] == '7') {
      EXPECT_EQ(OdDbDetailViewStyleImpl::getImpl(read.get())->m_viewStyleFlags, 12);
    }
  }

  // No angles: the count alone, and an empty array back.
  OdDbSectionViewStyleImpl::getImpl(section.get())->m_hatchAngles.clear();
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33, m_db.get());
  section->writeDxfFields(dxf.get());
  // The count is the last thing the section style writes when there are no angles to follow it.
  EXPECT_EQ(dxf->codes().back(), 90);
  dxf->rewind();
  OdDbObjectPtr read = fresh(section.get());
  // The copy starts with an angle of its own, so an empty array afterwards proves that reading
  // replaced the old content.
  OdDbSectionViewStyleImpl::getImpl(read.get())->m_hatchAngles = {9.0};
  ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
  EXPECT_TRUE(OdDbSectionViewStyleImpl::getImpl(read.get())->m_hatchAngles.empty());
}

// ---- older files
// ----------------------------------------------------------------------------------

TEST_F(ViewStyleTest, DisplayNameTravelsInTheRoundTripXrecord) {
  m_db = newDatabase();
  OdDbDetailViewStylePtr detail = posted<OdDbDetailViewStyle>(u"Key");
  auto* impl = OdDbDetailViewStyleImpl::getImpl(detail.get());
  impl->m_displayName = u"Shown";
  impl->m_flags = 5;
  impl->convertForSaveVersion(detail.get(), 0, OdDb::vAC32);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(detail.get()).isNull());  // the file holds them itself

  // For the older version the two fields go into the xrecord as label and value pairs, four items
  // in all: the name's label, "Shown", the flags' label and 5.
  impl->convertForSaveVersion(detail.get(), 0, OdDb::vAC27);
  const std::vector<OdResBufPtr> items =
      OdDbRoundTrip::toList(OdDbRoundTrip::readItems(detail.get()).get());
  // This one is an ASSERT because the lines below index the list up to 3.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->getString(), OdString(u"DISPLAYNAME"));
  EXPECT_EQ(items[1]->getString(), OdString(u"Shown"));
  EXPECT_EQ(items[3]->restype(), 90);
  EXPECT_EQ(items[3]->getInt32(), 5);

  // What an older file read gives back: the fields as the xrecord holds them, the xrecord gone.
  impl->m_displayName.empty();
  // With the name emptied and the flags at zero, the values checked below can have come only from
  // the xrecord.
  impl->m_flags = 0;
  impl->convertAfterLoad(detail.get(), 0, OdDb::vAC27);
  EXPECT_EQ(detail->displayName(), OdString(u"Shown"));
  EXPECT_EQ(detail->flags(), 5);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(detail.get()).isNull());

  // Without a display name anywhere the style takes its key.
  impl->m_displayName.empty();
  // The previous load removed the xrecord and the field is empty again, which leaves the
  // dictionary key as the source of the name.
  impl->convertAfterLoad(detail.get(), 0, OdDb::vAC27);
  EXPECT_EQ(detail->displayName(), OdString(u"Key"));

  // An R14 file cannot hold the style: without round-trip saving it leaves the file.
  impl->convertForSaveVersion(detail.get(), 0, OdDb::vAC14);
  EXPECT_FALSE(detail->selfId().isErased());
  // The two R14 saves differ in this setting alone: the first left the style in place, the second
  // erases it. This comes last because the style is gone afterwards.
  m_host.setSAVEROUNDTRIP(0);
  impl->convertForSaveVersion(detail.get(), 0, OdDb::vAC14);
  EXPECT_TRUE(detail->selfId().isErased());
}

}  // namespace
