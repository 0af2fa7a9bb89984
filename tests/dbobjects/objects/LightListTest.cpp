// The light list: its DXF groups read by the count (a 5 or 1 before it or past it is a bad
// sequence), its DWG fields round trip with a count checked against the data, and the save step
// that leaves it out of the file versions that cannot hold it.
#include <gtest/gtest.h>
#include "../core/DbDatabaseTestSupport.h"
#include "tests/dbcore/DwgRecordReading.h"
#include "db/objects/render/OdDbLightList.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

class LightListTest : public DbNewDatabaseTest {
 protected:
  // A list kept under a key of the named objects dictionary.
  OdDbLightListPtr resident() {
    OdDbDictionaryPtr root =
        OdDbDictionary::cast(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    OdDbLightListPtr list = OdDbLightList::createObject();
    root->setAt(u"LIGHTS", list.get());
    return list;
  }
};

using LightListGroups = std::vector<std::pair<int, OdDbDxfGroup::Value>>;

TEST_F(LightListTest, DxfEntriesFollowTheCount) {
  struct Case {
    LightListGroups groups;
    OdResult result;
    std::vector<std::pair<OdUInt64, std::u16string>> entries;
  };
  const OdString a(u"a"), b(u"b");
  for (const Case& c : {
           Case{{{90, OdInt64(1)},
                 {90, OdInt64(2)},
                 {5, OdDbHandle(0x1A)},
                 {1, a},
                 {5, OdDbHandle(0x2B)},
                 {1, b}},
                eOk,
                {{0x1A, u"a"}, {0x2B, u"b"}}},
           // A second pair past the count of 1: the first stays.
           Case{{{90, OdInt64(1)},
                 {90, OdInt64(1)},
                 {5, OdDbHandle(0x1A)},
                 {1, a},
                 {5, OdDbHandle(0x2B)}},
                eBadDxfSequence,
                {{0x1A, u"a"}}},
           // A name before its handle ends its entry: the next handle goes to the next one.
           Case{{{90, OdInt64(1)}, {90, OdInt64(2)}, {1, a}, {5, OdDbHandle(0x2B)}, {1, b}},
                eOk,
                {{0, u"a"}, {0x2B, u"b"}}},
           Case{{{90, OdInt64(1)}, {5, OdDbHandle(0x1A)}}, eBadDxfSequence, {}},
           Case{{{90, OdInt64(1)}, {90, OdInt64(-1)}}, eBadDxfSequence, {}},
           // A count no drawing could hold is damage, not a list to make room for.
           Case{{{90, OdInt64(1)}, {90, OdInt64(0x7FFFFFFF)}}, eBadDxfSequence, {}},
           Case{{}, eOk, {}},
       }) {
    OdDbLightListPtr list = resident();
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    dxf->add(100, OdString(u"AcDbLightList"));
    for (const auto& [code, value] : c.groups) dxf->add(code, value);
    dxf->rewind();
    EXPECT_EQ(list->readDxfFields(dxf.get()), c.result) << c.groups.size();
    std::vector<std::pair<OdUInt64, std::u16string>> read;
    for (const OdDbLightListEntry& entry : list->lights())
      if (!entry.name.isEmpty() || OdUInt64(entry.handle) != 0)
        read.emplace_back(OdUInt64(entry.handle), std::u16string(entry.name.view()));
    EXPECT_EQ(read, c.entries) << c.groups.size();
  }
  // Without its subclass marker the record is a bad sequence.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->add(90, OdInt64(1));
  dxf->rewind();
  EXPECT_EQ(resident()->readDxfFields(dxf.get()), eBadDxfSequence);
}

TEST_F(LightListTest, DwgKeepsHandlesNamesAndOrderAndChecksItsCount) {
  OdDbLightListPtr list = resident();
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->add(100, OdString(u"AcDbLightList"));
  dxf->add(90, OdInt64(1));
  dxf->add(90, OdInt64(3));
  for (OdUInt64 h : {0x30, 0x10, 0x20}) {
    dxf->add(5, OdDbHandle(h));
    dxf->add(1, OdString::fromUtf8("lamp" + std::to_string(h)));
  }
  dxf->rewind();
  ASSERT_EQ(list->readDxfFields(dxf.get()), eOk);
  // Through the streams a drawing's reader reads.
  OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC32);
  w.setDatabase(m_db.get());
  list->writeDwgFields(&w);
  OdDbHandleIds ids(m_db.get());
  OdStaticRxObject<OdDwgFileStream> r;
  readWrittenRecord(r, w, m_db.get(), ids);
  OdDbLightListPtr read = resident();
  ASSERT_EQ(read->readDwgFields(&r), eOk);
  EXPECT_EQ(read->version(), 1);
  ASSERT_EQ(read->lights().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(OdUInt64(read->lights()[i].handle), OdUInt64(list->lights()[i].handle));
    EXPECT_EQ(read->lights()[i].name, list->lights()[i].name);
  }
  // A count far beyond the data left is refused before room is made for it.
  OdStaticRxObject<OdDwgFileStreamWriter> hostile(OdDb::vAC32);
  hostile.setDatabase(m_db.get());
  OdDbLightListPtr empty = OdDbLightList::createObject();
  empty->OdDbObject::writeDwgFields(&hostile);
  hostile.wrInt32(0);
  hostile.wrInt32(0x7FFFFFFF);
  OdStaticRxObject<OdDwgFileStream> hostileRead;
  readWrittenRecord(hostileRead, hostile, m_db.get(), ids);
  EXPECT_EQ(resident()->readDwgFields(&hostileRead), eDwgObjectImproperlyRead);
}

TEST_F(LightListTest, SaveLeavesTheListOutOfVersionsThatCannotHoldIt) {
  struct Case {
    int version;
    bool saveRoundTrip;
    bool kept;
  };
  for (const Case& c : {Case{23, false, false}, Case{23, true, true}, Case{27, false, true},
                        Case{16, true, false}}) {
    OdDbLightListPtr list = resident();
    const OdDbObjectId id = list->selfId();
    OdDbLightListImpl* impl = static_cast<OdDbLightListImpl*>(OdDbObjectImpl::getImpl(list.get()));
    impl->convertForSaveVersion(list.get(), 0, c.version, c.saveRoundTrip);
    OdDbDictionaryPtr root =
        OdDbDictionary::cast(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead));
    EXPECT_EQ(root->getAt(u"LIGHTS") == id, c.kept) << c.version << c.saveRoundTrip;
  }
  // An owner that is not a dictionary cannot let it go.
  OdDbLightListPtr owned = OdDbLightList::createObject();
  m_db->addObjectWithOwner(owned.get(), m_db->idOfModelSpaceBlock());
  EXPECT_THROW(static_cast<OdDbLightListImpl*>(OdDbObjectImpl::getImpl(owned.get()))
                   ->convertForSaveVersion(owned.get(), 0, 23, false),
               OdError);
}

}  // namespace
