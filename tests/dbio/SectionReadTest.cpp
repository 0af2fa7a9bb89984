// A section plane read from a whole DXF drawing: it reads as itself, a boundary gets its back
// line, and the read makes no section manager (the close hook waits for the load to end). Its
// DWG fields in the bit stream of 2007, 2010 and 2018 read back, and cut short fail cleanly. With
// KESTRIX_WRITE_FUZZ_SEEDS set to a folder the drawing is saved there as a seed of the DXF
// fuzzers and the bit streams as seeds of the DWG fuzzer's record mode (kind 5).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include "DwgStreamTestSupport.h"
#include "DxfReadTestSupport.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionManager.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

using namespace dxfread;

namespace {

// The small drawing with a boundary section (40) that holds only its section line.
Groups drawingWithSection() {
  Groups groups = smallDrawing();
  auto entitiesEnd =
      std::find(std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES"))),
                groups.end(), std::make_pair(0, std::string("ENDSEC")));
  const Groups section = {
      {0, "SECTIONOBJECT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbSection"},
      {90, "2"},
      {91, "5"},
      {1, "A-A"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "1.0"},
      {40, "2.0"},
      {41, "3.0"},
      {70, "40"},
      {62, "1"},
      {92, "2"},
      {11, "0.0"},
      {21, "0.0"},
      {31, "0.0"},
      {11, "10.0"},
      {21, "0.0"},
      {31, "0.0"},
      {93, "0"},
      {360, "0"},
  };
  groups.insert(entitiesEnd, section.begin(), section.end());
  return groups;
}

class SectionRead : public DxfReadTest {};

}  // namespace

TEST_F(SectionRead, ADrawingsSectionReadsAsItselfAndThroughTheBitStream) {
  const std::string text = dxfText(drawingWithSection());
  const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  if (seeds) std::ofstream(std::string(seeds) + "/section_plane.dxf", std::ios::binary) << text;
  kxdump::ReadResult r = read(text);
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbSectionPtr section = OdDbSection::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(section.isNull());
  EXPECT_EQ(section->vertexCount(), 4);
  OdGePoint3d far;
  ASSERT_EQ(section->vertexAt(3, far), eOk);
  EXPECT_EQ(far, OdGePoint3d(0, 10, 0));
  EXPECT_EQ(section->name(), OdString(u"A-A"));
  EXPECT_TRUE(section->isLiveSectionEnabled());
  OdDbObjectPtr named = r.db->idOfNamedObjectsDictionary().openObject();
  EXPECT_FALSE(OdDbDictionary::cast(named.get())->has(u"ACAD_SECTION_MANAGER"));

  const int versions[] = {OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};
  for (int place = 0; place < 3; ++place) {
    const int version = versions[place];
    SCOPED_TRACE(version);
    const auto [bytes, bits] = dwgstream::writeRecordBits(*section, version);
    OdDbSectionPtr copy;
    ASSERT_EQ(dwgstream::readRecordBits(bytes, bits, version, r.db.get(), copy), eOk);
    std::vector<OdGePoint3d> a, b;
    section->getVertices(a);
    copy->getVertices(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copy->topHeight(), 2.0);
    EXPECT_EQ(copy->bottomHeight(), 3.0);
    EXPECT_EQ(copy->indicatorTransparency(), 40);
    EXPECT_EQ(copy->indicatorFillColor().colorIndex(), 1);
    dwgstream::expectCutRecordsFail<OdDbSection>(bytes, bits, version, r.db.get());
    if (seeds)
      dwgstream::writeRecordSeed(
          std::string(seeds) + "/section_plane_" + std::to_string(version) + ".bin", place, 5,
          bytes);
  }
}
// The corpus drawing's live section and its manager, from DWG and DXF alike: the thickness its
// extended data carry, the settings it owns, and the manager's list naming it.
TEST_F(SectionRead, TheCorpusSectionAndItsManager) {
  for (const char* name : {"2018/LiveSection1.dwg", "2018/LiveSection1.dxf"}) {
    SCOPED_TRACE(name);
    const std::string bytes = fileBytes(corpusPath(name));
    if (bytes.empty()) GTEST_SKIP() << "corpus absent";
    kxdump::ReadResult r = read(bytes);
    ASSERT_TRUE(r.db) << r.normalError;
    const OdDbObjectId id = r.db->getOdDbObjectId(0x228);
    OdDbSectionPtr section = OdDbSection::cast(id.openObject().get());
    ASSERT_FALSE(section.isNull());
    EXPECT_EQ(section->stateValue(), 1);
    EXPECT_EQ(section->vertexCount(), 2);
    EXPECT_EQ(section->bottomHeight(), 15.0);
    EXPECT_TRUE(section->isLiveSectionEnabled());
    const auto* impl = static_cast<const OdDbSectionImpl*>(OdDbObjectImpl::getImpl(section.get()));
    EXPECT_FALSE(impl->m_isSlice);
    EXPECT_NEAR(impl->m_thicknessDepth, 0.7420369619141804, 1e-12);
    EXPECT_FALSE(impl->m_settingsId.isNull());
    OdDbSectionManagerPtr manager =
        OdDbSectionManager::cast(r.db->getOdDbObjectId(0x229).openObject().get());
    ASSERT_FALSE(manager.isNull());
    EXPECT_EQ(manager->sectionIds(), std::vector<OdDbObjectId>{id});
    EXPECT_EQ(manager->getLiveSection(), id);
  }
}
