// Multileaders read from files of older versions: the version stamp goes, the fields the version
// has no place for come back from the round-trip xrecord (which goes with its dictionary), and
// block content without a dog-leg goes back to the end of its root's dog-leg.
#include <algorithm>
#include <cmath>
#include <string>
#include "DxfReadTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

using namespace dxfread;

// Named: the batch build puts several test files in one translation unit.
namespace mleaderolderread {

constexpr double kTol = 1e-9;

// A drawing of version `version` whose model space holds `entity` and whose objects section
// holds `objects` after the named objects dictionary.
std::string drawingWith(const char* version, const Groups& entity, const Groups& objects) {
  Groups groups = smallDrawing();
  std::find(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")))->second =
      version;
  auto entities =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  auto end = std::find(entities, groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end, entity.begin(), entity.end());
  auto eof = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("EOF")));
  groups.insert(eof - 1, objects.begin(), objects.end());
  return dxfText(groups);
}

Groups joined(Groups a, const Groups& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A multileader (handle 40) as an R2007 or older program writes it, its extension dictionary
// 50 when `withDictionary`: one root on the text's left at (18.2, 16) with its dog-leg of 0.36
// towards the text (left to `dogleg`), one straight line from (20.3, 13.7), text content "NOTE"
// (height 0.18, landing gap 0.09) from (17.76, 14.63) or, with `block`, block content of the
// model space block at (4, 5); the content base point is (16.7, 14.5). `tail` ends the record.
Groups olderMLeader(bool withDictionary, bool block, const char* dogleg, const Groups& tail) {
  Groups groups = {{0, "MULTILEADER"}, {5, "40"}};
  if (withDictionary)
    groups.insert(groups.end(), {{102, "{ACAD_XDICTIONARY"}, {360, "50"}, {102, "}"}});
  groups.insert(groups.end(), {{330, "1F"},
                               {100, "AcDbEntity"},
                               {8, "0"},
                               {100, "AcDbMLeader"},
                               {300, "CONTEXT_DATA{"},
                               {40, "1.0"},
                               {10, "16.7"},
                               {20, "14.5"},
                               {30, "0"},
                               {41, "0.18"},
                               {140, "0.18"},
                               {145, "0.09"},
                               {174, "1"},
                               {175, "1"},
                               {176, "2"},
                               {177, "0"}});
  if (block) {
    groups.insert(groups.end(), {{290, "0"},
                                 {296, "1"},
                                 {341, "1F"},
                                 {14, "0"},
                                 {24, "0"},
                                 {34, "1"},
                                 {15, "4"},
                                 {25, "5"},
                                 {35, "0"},
                                 {16, "1"},
                                 {26, "1"},
                                 {36, "1"},
                                 {46, "0"},
                                 {93, "-1056964608"}});
    const char* matrix[16] = {"1", "0", "0", "4", "0", "1", "0", "5",
                              "0", "0", "1", "0", "0", "0", "0", "1"};
    for (const char* value : matrix) groups.push_back({47, value});
  } else {
    groups.insert(groups.end(), {{290, "1"},
                                 {304, "NOTE"},
                                 {11, "0"},
                                 {21, "0"},
                                 {31, "1"},
                                 {12, "17.76"},
                                 {22, "14.63"},
                                 {32, "0"},
                                 {13, "1"},
                                 {23, "0"},
                                 {33, "0"},
                                 {43, "0"},
                                 {170, "1"},
                                 {90, "-1073741824"},
                                 {171, "1"},
                                 {172, "5"},
                                 {296, "0"}});
  }
  groups.insert(groups.end(), {{110, "20.3"},
                               {120, "13.7"},
                               {130, "0"},
                               {111, "1"},
                               {121, "0"},
                               {131, "0"},
                               {112, "0"},
                               {122, "1"},
                               {132, "0"},
                               {297, "0"},
                               {302, "LEADER{"},
                               {290, "1"},
                               {291, "1"},
                               {10, "18.2"},
                               {20, "16"},
                               {30, "0"},
                               {11, "-1"},
                               {21, "0"},
                               {31, "0"},
                               {90, "0"},
                               {40, "0.36"},
                               {304, "LEADER_LINE{"},
                               {10, "20.3"},
                               {20, "13.7"},
                               {30, "0"},
                               {91, "0"},
                               {305, "}"},
                               {271, "0"},
                               {303, "}"},
                               {301, "}"},
                               {90, "0"},
                               {170, "1"},
                               {91, "-1056964608"},
                               {171, "-2"},
                               {290, "1"},
                               {291, dogleg},
                               {41, "0.36"},
                               {42, "0.18"},
                               {172, block ? "1" : "2"},
                               {173, "1"},
                               {95, "1"},
                               {174, "1"},
                               {175, "2"},
                               {92, "-1056964608"},
                               {292, "0"},
                               {93, "-1056964608"},
                               {10, "1"},
                               {20, "1"},
                               {30, "1"},
                               {43, "0"},
                               {176, "0"},
                               {293, "0"},
                               {294, "0"},
                               {178, "0"},
                               {179, "1"},
                               {45, "1.0"}});
  return joined(groups, tail);
}

const Groups kVersionStamp = {{1001, "ACAD_MLEADERVER"}, {1070, "2"}};

// The extension dictionary 50 of the multileader with its round-trip xrecord 51 of `items`.
Groups roundTripRecord(const Groups& items) {
  Groups groups = {{0, "DICTIONARY"},
                   {5, "50"},
                   {330, "40"},
                   {100, "AcDbDictionary"},
                   {280, "1"},
                   {281, "1"},
                   {3, "ACAD_XREC_ROUNDTRIP"},
                   {360, "51"},
                   {0, "XRECORD"},
                   {5, "51"},
                   {330, "50"},
                   {100, "AcDbXrecord"},
                   {280, "1"}};
  return joined(groups, items);
}

// What a save to R2007 keeps of a multileader whose leaders meet its text at the middle of the
// top side: the vertical attachment, the dog-leg, one leader line's spline type, and the R2010
// fields.
const Groups kVerticalAttachmentItems = {{102, "ROUNDTRIP_MLCONTEXT"},
                                         {272, "1"},
                                         {174, "1"},
                                         {175, "1"},
                                         {273, "10"},
                                         {91, "0"},
                                         {40, "0.5"},
                                         {102, "Leaderline0"},
                                         {91, "0"},
                                         {170, "2"},
                                         {93, "1"},
                                         {102, "ACAD_ROUNDTRIP_2010_MLEADER"},
                                         {272, "1"},
                                         {173, "4"},
                                         {174, "6"},
                                         {41, "0.5"},
                                         {274, "10"}};

class MLeaderOlderVersionRead : public DxfReadTest {
 protected:
  OdDbMLeaderPtr readMLeader(const std::string& text) {
    m_read = read(text);
    EXPECT_FALSE(m_read.recovered) << m_read.normalError;
    if (m_read.db.isNull()) return OdDbMLeaderPtr();
    return OdDbMLeader::cast(m_read.db->getOdDbObjectId(0x40).openObject(OdDb::kForRead).get());
  }
  OdDbObjectId idOf(OdUInt64 handle) const { return m_read.db->getOdDbObjectId(handle); }
  kxdump::ReadResult m_read;
};

TEST_F(MLeaderOlderVersionRead, VerticalAttachmentAndLineOverridesComeBackAndTheRecordGoes) {
  OdDbMLeaderPtr mleader =
      readMLeader(drawingWith("AC1021", olderMLeader(true, false, "1", kVersionStamp),
                              roundTripRecord(kVerticalAttachmentItems)));
  ASSERT_FALSE(mleader.isNull());
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
  EXPECT_TRUE(mleader->xdataForApplication(u"ACAD_MLEADERVER").isNull()) << "the stamp goes";
  EXPECT_EQ(m.m_textAttachmentDirection, 1);
  EXPECT_DOUBLE_EQ(m.m_doglegLength, 0.5);
  EXPECT_EQ(m.m_context.textTopAttachment, 10);
  EXPECT_EQ(m.m_context.textBottomAttachment, 9);
  // The R2010 section comes last and gives the left and right attachments as the save left them.
  EXPECT_EQ(m.m_context.textLeftAttachment, 4);
  EXPECT_EQ(m.m_context.textRightAttachment, 6);
  ASSERT_EQ(m.m_context.roots.size(), 1u);
  const OdMLeaderRoot& root = m.m_context.roots[0];
  EXPECT_EQ(root.attachmentDirection, 1);
  EXPECT_DOUBLE_EQ(root.doglegLength, 0.5);
  ASSERT_EQ(root.lines.size(), 1u);
  EXPECT_EQ(root.lines[0].leaderType, 2);
  EXPECT_EQ(root.lines[0].overrideFlags, 1);
  // Back by the landing gap along the text, and down the text by 1.2 text heights: the leader
  // meets the top side (its root lies above the text).
  EXPECT_NEAR(m.m_context.contentBasePoint.x, 16.7 + 0.09, kTol);
  EXPECT_NEAR(m.m_context.contentBasePoint.y, 14.5 - 1.2 * 0.18, kTol);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(mleader.get()).isNull()) << "the xrecord goes";
  EXPECT_TRUE(idOf(0x51).isErased());
  EXPECT_TRUE(idOf(0x50).isErased()) << "and the dictionary it leaves empty";
}

// Data of a later version than the program knows stops the walk: what came before it is taken,
// the xrecord stays for a program that knows the rest. Sections of no use are passed by.
TEST_F(MLeaderOlderVersionRead, AnUnknownSectionKeepsTheRecord) {
  const Groups items = {{102, "SOMETHING_ELSE"},
                        {41, "7"},
                        {102, "ACAD_ROUNDTRIP_2010_MLEADER"},
                        {272, "1"},
                        {41, "0.75"},
                        {102, "ACAD_ROUNDTRIP_2099_MLEADER"},
                        {90, "3"},
                        {102, "ROUNDTRIP_MLCONTEXT"},
                        {91, "0"},
                        {40, "2"}};
  OdDbMLeaderPtr mleader = readMLeader(
      drawingWith("AC1021", olderMLeader(true, false, "1", {}), roundTripRecord(items)));
  ASSERT_FALSE(mleader.isNull());
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
  EXPECT_EQ(m.m_textAttachmentDirection, 1);
  EXPECT_DOUBLE_EQ(m.m_doglegLength, 0.75);
  EXPECT_DOUBLE_EQ(m.m_context.roots[0].doglegLength, 0.36) << "read no further";
  EXPECT_EQ(OdDbRoundTrip::xrecordId(mleader.get()), idOf(0x51));
}

// A leader-line section that names no line ends the walk; the xrecord still goes.
TEST_F(MLeaderOlderVersionRead, ALineSectionOfNoLineEndsTheWalk) {
  const Groups items = {{102, "Leaderline0"},
                        {91, "5"},
                        {170, "2"},
                        {102, "ACAD_ROUNDTRIP_2010_MLEADER"},
                        {272, "1"}};
  OdDbMLeaderPtr mleader = readMLeader(
      drawingWith("AC1018", olderMLeader(true, false, "1", {}), roundTripRecord(items)));
  ASSERT_FALSE(mleader.isNull());
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
  EXPECT_EQ(m.m_context.roots[0].lines[0].leaderType, 1);
  EXPECT_EQ(m.m_textAttachmentDirection, 0);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(mleader.get()).isNull());
}

// Block content of a multileader without a dog-leg stands where the dog-leg would end in files
// up to R2007; later files keep it where they put it. A switched-off landing or dog-leg becomes
// an override either way.
TEST_F(MLeaderOlderVersionRead, BlockContentWithoutDoglegGoesToTheDoglegsEnd) {
  struct Case {
    const char* version;
    const char* dogleg;
    OdGePoint3d location;
  };
  const OdGePoint3d doglegEnd(18.2 - 0.36, 16, 0);
  for (const Case& c :
       {Case{"AC1015", "0", doglegEnd}, Case{"AC1021", "0", doglegEnd},
        Case{"AC1024", "0", OdGePoint3d(4, 5, 0)}, Case{"AC1021", "1", OdGePoint3d(4, 5, 0)}}) {
    SCOPED_TRACE(std::string(c.version) + " dog-leg " + c.dogleg);
    OdDbMLeaderPtr mleader =
        readMLeader(drawingWith(c.version, olderMLeader(false, true, c.dogleg, {}), {}));
    ASSERT_FALSE(mleader.isNull());
    const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
    ASSERT_TRUE(m.m_context.hasBlock && m.m_context.block);
    EXPECT_TRUE(m.m_context.block->location.isEqualTo(c.location));
    if (c.location == doglegEnd) {
      EXPECT_TRUE(m.m_context.contentBasePoint.isEqualTo(doglegEnd));
    }
    // The placement goes along with the position.
    EXPECT_NEAR(m.m_context.block->transform(0, 3), c.location.x, kTol);
    EXPECT_NEAR(m.m_context.block->transform(1, 3), c.location.y, kTol);
    const bool doglegOff = c.dogleg == std::string("0");
    EXPECT_EQ((m.m_overrideFlags & OdDbMLeaderImpl::kOverrideDoglegEnabled) != 0, doglegOff);
    EXPECT_EQ(m.m_overrideFlags & OdDbMLeaderImpl::kOverrideLandingEnabled, 0u) << "landing is on";
  }
}

// The corpus drawing saved at older versions carries the version stamp on its multileader; read,
// the multileader is the one of the current version's file.
TEST(MLeaderOlderVersionCorpus, TheStampGoesAndTheFieldsMatchTheCurrentVersion) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  const auto fieldsOf = [&](const std::string& relative, bool& stamped) {
    kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(relative).string());
    EXPECT_FALSE(read.db.isNull()) << read.normalError;
    std::string text;
    if (read.db.isNull()) return text;
    OdDbObjectPtr object = read.db->getOdDbObjectId(0x732).openObject(OdDb::kForRead);
    EXPECT_TRUE(OdDbMLeader::cast(object.get())) << relative;
    if (!OdDbMLeader::cast(object.get())) return text;
    stamped = !object->xdataForApplication(u"ACAD_MLEADERVER").isNull();
    const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(object.get());
    text = std::to_string(m.m_overrideFlags) + " " + std::to_string(m.m_textAttachmentDirection) +
           " " + std::to_string(m.m_context.textTopAttachment) + " " +
           std::to_string(m.m_context.textBottomAttachment) + " " +
           std::to_string(m.m_context.roots.size());
    return text;
  };
  bool stamped = false;
  const std::string current = fieldsOf("2018/Leader.dwg", stamped);
  for (const char* older :
       {"r14/Leader.dwg", "2000/Leader.dwg", "2004/Leader.dxf", "2007/Leader.dwg"}) {
    SCOPED_TRACE(older);
    bool olderStamped = true;
    EXPECT_EQ(fieldsOf(older, olderStamped), current);
    EXPECT_FALSE(olderStamped) << "the stamp goes";
  }
}

}  // namespace mleaderolderread
