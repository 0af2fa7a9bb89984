// Section settings: the built-in answers, the stored record a setter makes from them, and the
// stored records through DWG and DXF.
#include "db/entities/sections/OdDbSectionSettings.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/dbobjects/entities/EntityDrawTestSupport.h"

namespace {

// Each test works on settings objects in the fixture's database. The DXF text helper shows what is
// really stored, which the getters can't, since they also answer from built-in defaults.
class SectionSettingsTest : public DbDrawContextTest {
 protected:
  OdDbSectionSettingsPtr added() {
    OdDbSectionSettingsPtr settings = OdDbSectionSettings::createObject();
    m_db->addObjectWithOwner(settings.get());
    return settings;
  }
  // The groups a DXF write gives after the subclass marker, as "code:value" texts.
  std::vector<std::string> dxfGroups(const OdDbSectionSettings* settings, OdDb::DwgVersion version) {
    // The version is passed on to the filer, as what gets written can depend on it.
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    settings->writeDxfFields(dxf.get());
    // Writing leaves the filer at its end, so it has to be rewound before the groups can be read
    // back.
    dxf->rewind();
    std::vector<std::string> groups;
    bool inSubclass = false;
    for (int code = dxf->nextItem(); code >= 0; code = dxf->nextItem()) {
      std::string text;
      // Strings are read for codes below 10 and for 100, integers for 90 to 99. Other groups are
      // skipped, so a colour, a flag in the 70s or a lineweight never shows in the result.
      if (code < 10 || code == 100)
        text = dxf->rdString().toUtf8().c_str();
      else if (code >= 90 && code < 100)
        text = std::to_string(dxf->rdInt32());
      else
        continue;
      // The marker is itself part of the result; string and integer groups before it are dropped.
      if (code == 100 && text == "AcDbSectionSettings") inSubclass = true;
      if (inSubclass) groups.push_back(std::to_string(code) + ":" + text);
    }
    return groups;
  }
};

TEST_F(SectionSettingsTest, ANewObjectAnswersFromTheBuiltInDefaults) {
  OdDbSectionSettingsPtr s = added();
  // The test only asks. Its last check shows that no answer, not even one from a fresh record,
  // leaves anything stored.
  EXPECT_EQ(s->currentSectionType(), kOdDbSection2d);
  EXPECT_TRUE(s->visibility(kOdDbLiveSection, kOdDbIntersectionFill));
  EXPECT_FALSE(s->visibility(kOdDbLiveSection, kOdDbIntersectionBoundary));
  EXPECT_TRUE(s->visibility(kOdDbSection3d, kOdDbIntersectionBoundary));
  EXPECT_EQ(s->linetype(kOdDbLiveSection, kOdDbForegroundGeometry), OdString(u"DASHED"));
  EXPECT_EQ(s->faceTransparency(kOdDbLiveSection, kOdDbForegroundGeometry), 50);
  // The built-in record has an empty layer name, while the fresh record below answers "0". The two
  // sources can be told apart by this.
  EXPECT_EQ(s->layer(kOdDbLiveSection, kOdDbForegroundGeometry), OdString());
  // Type 2 has no built-in boundary: a fresh record answers.
  EXPECT_EQ(s->layer(kOdDbSection2d, kOdDbIntersectionBoundary), OdString(u"0"));
  EXPECT_EQ(s->lineweight(kOdDbSection2d, kOdDbIntersectionBoundary), -1);
  OdInt32 patternType = 0;
  OdString name;
  // The mask joins two kinds in one call and still gets one pattern. The result tells whether
  // there was an answer: the call with 32 returns false.
  EXPECT_TRUE(s->hatchPattern(kOdDbSection2d, kOdDbIntersectionFill | kOdDbForegroundGeometry,
                              patternType, name));
  EXPECT_EQ(patternType, 1);
  EXPECT_EQ(name, OdString(u"SOLID"));
  EXPECT_FALSE(s->hatchPattern(kOdDbSection2d, 32, patternType, name));
  // Nothing is stored: 90 = 2, 91 = 0 and nothing more.
  EXPECT_EQ(dxfGroups(s.get(), OdDb::vAC21),
            (std::vector<std::string>{"100:AcDbSectionSettings", "90:2", "91:0"}));
}

TEST_F(SectionSettingsTest, ASetterStoresTheBuiltInKindItChanges) {
  OdDbSectionSettingsPtr s = added();
  // One changed field makes the object store a whole record, so the linetype and colour read next
  // come from the stored copy.
  s->setVisibility(kOdDbLiveSection, kOdDbForegroundGeometry, false);
  EXPECT_FALSE(s->visibility(kOdDbLiveSection, kOdDbForegroundGeometry));
  // Copied from the built-in record before the change.
  EXPECT_EQ(s->linetype(kOdDbLiveSection, kOdDbForegroundGeometry), OdString(u"DASHED"));
  EXPECT_EQ(s->color(kOdDbLiveSection, kOdDbForegroundGeometry).colorIndex(), 1);
  // The stored record lacks kind 2: the built-in one still answers.
  EXPECT_TRUE(s->hatchVisibility(kOdDbLiveSection, kOdDbIntersectionFill));
  // One geometry record is expected: only the changed kind is stored, not every built-in kind of
  // the live section.
  const std::vector<std::string> groups = dxfGroups(s.get(), OdDb::vAC21);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), "2:SectionGeometrySettings"), 1);
}

TEST_F(SectionSettingsTest, StoredRecordsGoThroughDwgAndDxf) {
  OdDbSectionSettingsPtr s = added();
  // Two kinds of one section type are changed, so the stored data holds more than one geometry
  // record.
  s->setFaceTransparency(kOdDbSection3d, kOdDbBackgroundGeometry, 30);
  s->setHatchVisibility(kOdDbSection3d, kOdDbIntersectionFill, false);

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  s->writeDwgFields(dwg.get());
  dwg->rewind();
  // Each format is read into a new object of its own, so nothing set on the source can answer for
  // it.
  OdDbSectionSettingsPtr fromDwg = added();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  s->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbSectionSettingsPtr fromDxf = added();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);

  for (const OdDbSectionSettings* back : {fromDwg.get(), fromDxf.get()}) {
    EXPECT_EQ(back->faceTransparency(kOdDbSection3d, kOdDbBackgroundGeometry), 30);
    EXPECT_FALSE(back->hatchVisibility(kOdDbSection3d, kOdDbIntersectionFill));
    // The visibility, the colour 8 and the pattern name were not set above. They were copied from
    // the built-in records when the setters ran and must survive the trip as well.
    EXPECT_TRUE(back->visibility(kOdDbSection3d, kOdDbIntersectionFill));
    EXPECT_EQ(back->color(kOdDbSection3d, kOdDbIntersectionFill).colorIndex(), 8);
    OdInt32 patternType = 0;
    OdString name;
    back->hatchPattern(kOdDbSection3d, kOdDbIntersectionFill, patternType, name);
    EXPECT_EQ(name, OdString(u"SOLID"));
    // Comparing the written groups also catches a wrong count or order of records, for the codes
    // the helper keeps.
    EXPECT_EQ(dxfGroups(back, OdDb::vAC21), dxfGroups(s.get(), OdDb::vAC21));
  }
}

TEST_F(SectionSettingsTest, DxfPatternNameSolidRuleAndBadSequences) {
  // The groups are added by hand to get a sequence the writer need not produce: a pattern with an
  // empty name.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  dxf->add(100, OdString(u"AcDbSectionSettings"));
  dxf->add(90, OdInt64(4));
  dxf->add(91, OdInt64(1));
  dxf->add(1, OdString(u"SectionTypeSettings"));
  // Inside the type record 90 is the section type, 4 for kOdDbSection3d; before it, 90 was the
  // current type.
  dxf->add(90, OdInt64(4));
  dxf->add(93, OdInt64(2));
  dxf->add(2, OdString(u"SectionGeometrySettings"));
  // The meaning of a code depends on its place. Here 91 is the geometry kind, 2 for the
  // intersection fill, while the 91 above counted the type records.
  dxf->add(91, OdInt64(2));
  dxf->add(72, OdInt64(1));
  // Within a geometry record 2 is the pattern name, not the start of another record.
  dxf->add(2, OdString());
  dxf->add(3, OdString(u"SectionGeometrySettingsEnd"));
  dxf->add(2, OdString(u"SectionGeometrySettings"));
  // Kind 4 is the background geometry. This record has neither 72 nor a name, so its pattern name
  // stays empty, while the fill with 72 = 1 reads as SOLID.
  dxf->add(91, OdInt64(4));
  dxf->add(3, OdString(u"SectionGeometrySettingsEnd"));
  dxf->add(3, OdString(u"SectionTypeSettingsEnd"));
  dxf->rewind();
  OdDbSectionSettingsPtr s = added();
  ASSERT_EQ(s->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(s->currentSectionType(), 4);
  OdInt32 patternType = 0;
  OdString name;
  s->hatchPattern(kOdDbSection3d, kOdDbIntersectionFill, patternType, name);
  EXPECT_EQ(name, OdString(u"SOLID"));
  s->hatchPattern(kOdDbSection3d, kOdDbBackgroundGeometry, patternType, name);
  EXPECT_EQ(name, OdString());

  // A geometry count followed by a group other than 2.
  auto bad = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  bad->add(100, OdString(u"AcDbSectionSettings"));
  bad->add(91, OdInt64(1));
  bad->add(1, OdString(u"SectionTypeSettings"));
  // One geometry record is promised, so the reader must find a group 2 next. The 8 makes it fail
  // with eBadDxfSequence.
  bad->add(93, OdInt64(1));
  bad->add(8, OdString(u"0"));
  bad->rewind();
  EXPECT_EQ(added()->readDxfFields(bad.get()), eBadDxfSequence);
}

TEST_F(SectionSettingsTest, OldDxfVersionsLeaveOutTheLineweight) {
  OdDbSectionSettingsPtr s = added();
  // A setter has to run first: without a stored record no version would write a 370, and the zero
  // below would prove nothing.
  s->setVisibility(kOdDbSection2d, kOdDbIntersectionFill, true);
  auto count370 = [&](OdDb::DwgVersion version) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    s->writeDxfFields(dxf.get());
    dxf->rewind();
    int n = 0;
    // Adds 1 for each group 370, the lineweight, and leaves the values unread.
    for (int code = dxf->nextItem(); code >= 0; code = dxf->nextItem()) n += code == 370;
    return n;
  };
  EXPECT_EQ(count370(OdDb::vAC14), 0);
  // One stored geometry record gives exactly one lineweight.
  EXPECT_EQ(count370(OdDb::vAC15), 1);
}

}  // namespace
