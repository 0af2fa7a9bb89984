// Objects and entities of classes this program does not implement are kept as proxies on read
// (proxy records and records of unknown classes, DXF and DWG), keep their data and graphics, and
// come back unchanged through a DXF round trip.
#include <map>
#include "DwgReadSupport.h"
#include "DxfReadTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/proxies/OdDbProxyWrapperClasses.h"
#include "db/objects/proxies/OdGrDataDrawer.h"
#include "db/objects/proxies/OdProxyRoundTrip.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

std::string proxyHex(const std::vector<OdUInt8>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (OdUInt8 b : bytes) text += digits[b >> 4], text += digits[b & 15];
  return text;
}

// Proxy graphics of one circle of radius 7.5 at (1, 2).
std::vector<OdUInt8> circleGraphics() {
  std::vector<OdUInt8> bytes;
  auto int32 = [&](OdUInt32 v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(OdUInt8(v >> (8 * i)));
  };
  auto real = [&](double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) bytes.push_back(OdUInt8(bits >> (8 * i)));
  };
  int32(72), int32(1), int32(64), int32(2);
  real(1), real(2), real(0), real(7.5), real(0), real(0), real(1);
  return bytes;
}

// The small drawing with two classes it does not implement: an entity "ACME_WALL" (with graphics)
// in model space, and an object of "ACME_NOTE" kept in a proxy record.
Groups drawingWithProxies() {
  Groups groups = smallDrawing();
  auto headerEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("ENDSEC")));
  const Groups classes = {
      {0, "SECTION"}, {2, "CLASSES"},   {0, "CLASS"},    {1, "ACME_WALL"}, {2, "AcmeWall"},
      {3, "Acme"},    {90, "1"},        {91, "1"},       {280, "0"},       {281, "1"},
      {0, "CLASS"},   {1, "ACME_NOTE"}, {2, "AcmeNote"}, {3, "Acme"},      {90, "0"},
      {91, "1"},      {280, "0"},       {281, "0"},      {0, "ENDSEC"},
  };
  groups.insert(headerEnd + 1, classes.begin(), classes.end());
  auto circle = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("CIRCLE")));
  const Groups wall = {
      {0, "ACME_WALL"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {92, "72"},
      {310, proxyHex(circleGraphics())},
      {100, "AcmeWall"},
      {10, "1.0"},
      {20, "2.0"},
      {30, "0.0"},
      {40, "7.5"},
      {1, "north"},
      {340, "31"},
  };
  groups.insert(circle, wall.begin(), wall.end());
  auto objectsEnd =
      std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  const Groups note = {
      {0, "ACAD_PROXY_OBJECT"},
      {5, "50"},
      {330, "C"},
      {100, "AcDbProxyObject"},
      {90, "499"},
      {91, "501"},
      {95, "1179671"},
      {70, "0"},
      {93, "36"},
      {310, "ABCDEF01F0"},
      {330, "31"},
      {360, "0"},
      {94, "0"},
  };
  groups.insert(objectsEnd.base() - 1, note.begin(), note.end());
  return groups;
}

// What a proxy keeps, by handle, for comparing two reads.
struct KxKept {
  std::string cls;
  bool entity = false;
  std::vector<OdUInt8> data, strings, graphics;
  OdUInt64 dataBits = 0, stringBits = 0;
  std::vector<std::pair<OdUInt64, OdInt32>> references;
  std::size_t dxfItems = 0;
  bool operator==(const KxKept&) const = default;
};

std::map<OdUInt64, KxKept> proxiesOf(OdDbDatabase* db) {
  std::map<OdUInt64, KxKept> out;
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
    OdProxyStuff* stuff = odDbProxyStuff(object.get());
    if (!stuff) continue;
    KxKept& kept = out[handle];
    kept.cls = stuff->m_realClass.isNull() ? "" : stuff->m_realClass->name().toUtf8();
    kept.entity = stuff->graphicsHolder() != nullptr;
    if (kept.entity) kept.graphics = stuff->graphicsHolder()->entityRare().m_graphicsData;
    kept.data = stuff->m_data, kept.strings = stuff->m_stringData;
    kept.dataBits = stuff->m_dataBitCount, kept.stringBits = stuff->m_stringDataBitCount;
    for (const OdProxyReference& ref : stuff->m_references)
      kept.references.emplace_back(ref.id.handle(), ref.kind);
    kept.dxfItems = stuff->m_dxfItems.size();
  }
  return out;
}

class ProxyRead : public DxfReadTest {};

}  // namespace

TEST_F(ProxyRead, UnknownRecordsAndProxyRecordsAreKeptAndWrittenBack) {
  kxdump::ReadResult r = read(dxfText(drawingWithProxies()));
  ASSERT_TRUE(r.db) << r.normalError;
  EXPECT_FALSE(r.recovered) << r.normalError;
  const std::map<OdUInt64, KxKept> kept = proxiesOf(r.db.get());
  ASSERT_EQ(kept.size(), 2u);

  const KxKept& wall = kept.at(0x40);
  EXPECT_EQ(wall.cls, "AcmeWall");
  EXPECT_TRUE(wall.entity);
  EXPECT_EQ(wall.graphics, circleGraphics());
  EXPECT_EQ(wall.dxfItems, 7u) << "the record's own items, from its subclass marker on";

  const KxKept& note = kept.at(0x50);
  EXPECT_EQ(note.cls, "AcmeNote");
  EXPECT_FALSE(note.entity);
  EXPECT_EQ(note.data, (std::vector<OdUInt8>{0xAB, 0xCD, 0xEF, 0x01, 0xF0}));
  EXPECT_EQ(note.dataBits, 36u);
  EXPECT_EQ(note.references, (std::vector<std::pair<OdUInt64, OdInt32>>{{0x31, 0}, {0, 3}}));

  OdDbProxyEntityPtr entity = OdDbProxyEntity::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(entity.isNull());
  EXPECT_EQ(entity->proxiedDxfName(), OdString(u"ACME_WALL"));
  EXPECT_EQ(entity->proxyFlags(), 1u);

  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_TRUE(again.db) << again.normalError;
  EXPECT_EQ(proxiesOf(again.db.get()), kept);
}

TEST_F(ProxyRead, ProxyGroupsNamingNoClassLeaveTheObjectOut) {
  Groups groups = drawingWithProxies();
  for (auto& g : groups)
    if (g.first == 91 && g.second == "501") g.second = "777";
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_TRUE(r.db) << r.normalError;
  EXPECT_EQ(proxiesOf(r.db.get()).count(0x50), 0u);
}

// The corpus drawings with proxy records: every proxy's data, strings, references and graphics
// survive a DXF round trip byte for byte.
TEST_F(ProxyRead, CorpusProxiesSurviveADxfRoundTrip) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  // Besides their proxy records, Constraints and gh109_1 hold records of classes this program
  // implements: their view styles and gh109_1's six render settings records read as their own
  // classes. The 58 proxy records of sample_r14 are of classes it implements too: they come back
  // as their objects.
  struct Case {
    const char* file;
    std::size_t proxyRecords;
    std::size_t otherRecords;
  };
  for (const Case& c : {Case{"sample_r14.dxf", 0, 0}, Case{"2018/Constraints.dxf", 5, 0},
                        Case{"2013/gh109_1.dxf", 26, 0}}) {
    SCOPED_TRACE(c.file);
    kxdump::ReadResult r = read(fileBytes(corpusPath(c.file)));
    ASSERT_TRUE(r.db) << r.normalError;
    const std::map<OdUInt64, KxKept> kept = proxiesOf(r.db.get());
    EXPECT_EQ(kept.size(), c.proxyRecords + c.otherRecords);
    kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
    ASSERT_TRUE(again.db) << again.normalError;
    EXPECT_EQ(proxiesOf(again.db.get()), kept);
  }
}

// gh109_1 keeps its walls, openings, columns and stairs as 25 proxy entities in both forms; the
// graphics of every one play without damage (two of them carry an empty stream).
TEST_F(ProxyRead, CorpusProxyEntitiesCarryPlayableGraphics) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* file : {"2013/gh109_1.dxf", "2013/gh109_1.dwg"}) {
    SCOPED_TRACE(file);
    kxdump::ReadResult r = kxdump::readFile(kernel(), corpusPath(file));
    ASSERT_TRUE(r.db) << r.normalError;
    EXPECT_FALSE(r.recovered) << r.normalError;
    std::size_t entities = 0, drawn = 0;
    for (const auto& [handle, proxy] : proxiesOf(r.db.get())) {
      if (!proxy.entity) continue;
      ++entities;
      drawn += proxy.graphics.size() > 8 ? 1 : 0;
      OdGrDataDrawer player(proxy.graphics.data(), proxy.graphics.size(), r.db.get());
      EXPECT_TRUE(player.check()) << std::hex << handle;
      EXPECT_FALSE(proxy.cls.empty());
    }
    EXPECT_EQ(entities, 25u);
    EXPECT_EQ(drawn, 23u);
  }
}

// A line that was a proxy while its class was missing keeps the transformation it received in
// "ACAD_PROXY_DATA" of its extension dictionary: the record survives a DXF round trip (the angle
// codes in degrees), and applying it moves the line once and removes the record and the then
// empty dictionary.
TEST_F(ProxyRead, KeptProxyTransformIsAppliedOnceAndRemoved) {
  Groups groups = smallDrawing();
  auto line = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("30")));
  groups.insert(line + 1, {{102, "{ACAD_XDICTIONARY"}, {360, "60"}, {102, "}"}});
  Groups objects = {
      {0, "DICTIONARY"},
      {5, "60"},
      {330, "30"},
      {100, "AcDbDictionary"},
      {280, "1"},
      {3, "ACAD_PROXY_DATA"},
      {360, "61"},
      {0, "ACDB_PROXY_ENTITY_DATA"},
      {5, "61"},
      {330, "60"},
      {100, "AcDbProxyEntityData"},
      {41, "1.0"},
      {42, "0.0"},
      {43, "0.0"},
      {44, "5.0"},
      {45, "0.0"},
      {46, "1.0"},
      {47, "0.0"},
      {48, "7.0"},
      {49, "0.0"},
      {50, "0.0"},
      {51, "57.29577951308232"},
      {52, "0.0"},
      {53, "0.0"},
      {54, "0.0"},
      {55, "0.0"},
      {56, "57.29577951308232"},
  };
  auto end = std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end.base() - 1, objects.begin(), objects.end());
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_TRUE(r.db) << r.normalError;
  auto dataOf = [](OdDbDatabase* db) {
    OdDbProxyEntityDataPtr data =
        OdDbProxyEntityData::cast(db->getOdDbObjectId(0x61).openObject().get());
    return data.isNull() ? OdGeMatrix3d() : data->transform();
  };
  const OdGeMatrix3d kept = dataOf(r.db.get());
  EXPECT_EQ(kept.entry[0][3], 5.0);
  EXPECT_EQ(kept.entry[1][3], 7.0);
  EXPECT_NEAR(kept.entry[2][2], 1.0, 1e-12) << "read back from degrees";
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_TRUE(again.db) << again.normalError;
  const OdGeMatrix3d back = dataOf(again.db.get());
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(back.entry[row][column], kept.entry[row][column], 1e-12) << row << column;

  OdDbObjectPtr object = r.db->getOdDbObjectId(0x30).openObject(OdDb::kForWrite);
  odApplyProxyDataTransform(object.get());
  odApplyProxyDataTransform(object.get());
  OdDbLinePtr moved = OdDbLine::cast(object.get());
  ASSERT_FALSE(moved.isNull());
  EXPECT_EQ(moved->startPointValue(), OdGePoint3d(5, 7, 0));
  EXPECT_TRUE(object->xdictionaryId().isNull());
}

// A mapper record whose projection, tiling and automatic transform name no mode (a fuzzer's
// stream): it plays, each mode left at its default (the sanitized build checks no value outside
// its kind is made).
TEST_F(ProxyRead, AMapperOfUnknownModesPlaysWithItsDefaults) {
  std::vector<OdUInt8> bytes;
  auto int32 = [&](OdUInt32 v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(OdUInt8(v >> (8 * i)));
  };
  int32(8 + 8 + 24 + 128), int32(1), int32(8 + 24 + 128), int32(35);
  int32(0), int32(0), int32(12), int32(9), int32(7), int32(0);
  for (int i = 0; i < 16; ++i)
    for (int b = 0; b < 8; ++b) bytes.push_back(0);
  OdGrDataDrawer player(bytes.data(), bytes.size(), nullptr);
  EXPECT_TRUE(player.check());
}

TEST_F(ProxyRead, WrapperAndZombieClassesMakeMarkedProxies) {
  struct Case {
    const char* name;
    const char* parent;
    bool wrapper;
  } cases[] = {{"AcDbProxyEntityWrapper", "AcDbEntity", true},
               {"AcDbProxyObjectWrapper", "AcDbObject", true},
               {"AcDbDxfZombieEntity", "AcDbEntity", false},
               {"AcDbDxfZombieObject", "AcDbObject", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdRxClassPtr cls = odrxFindClass(OdString::fromUtf8(c.name));
    ASSERT_FALSE(cls.isNull());
    EXPECT_EQ(cls->parent()->name(), OdString::fromUtf8(c.parent));
    OdRxObjectPtr made = cls->create();
    OdDbObject* object = OdDbObject::cast(made.get()).get();
    ASSERT_NE(object, nullptr);
    const bool entity = std::string(c.parent) == "AcDbEntity";
    OdProxyStuff* stuff = entity ? static_cast<OdProxyStuff*>(OdDbProxyEntityImpl::getImpl(object))
                                 : static_cast<OdProxyStuff*>(OdDbProxyObjectImpl::getImpl(object));
    EXPECT_EQ(entity, OdDbProxyEntity::cast(object) != nullptr);
    EXPECT_EQ(stuff->m_createdAsWrapper, c.wrapper);
    EXPECT_EQ(stuff->m_createdAsDxfZombie, !c.wrapper);
    if (c.wrapper) {
      EXPECT_EQ(stuff->m_realClass.get(), cls.get());
    }
  }
  EXPECT_EQ(odDbProxyEntityWrapperClass()->name(), OdString(u"AcDbProxyEntityWrapper"));
  // Registered once: a second registration is refused.
  EXPECT_THROW(odDbRegisterProxyWrapperClasses(), OdError);
}

// Saving to older formats: R13 and R14 keep a proxy whose data is newer as a wrapper with its
// real class, version and form in "ACAD" extended data, which a read takes back; a format that
// holds the data as it is (R2000 for R2000 data) changes nothing; R12 holds no proxies, so the
// wall becomes the circle its graphics draw.
TEST_F(ProxyRead, SavingToOlderFormatsWrapsOrReplacesProxies) {
  kxdump::ReadResult r = read(dxfText(drawingWithProxies()));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbObjectPtr wall = db->getOdDbObjectId(0x40).openObject(OdDb::kForWrite);
  OdDbProxyEntityImpl* impl = OdDbProxyEntityImpl::getImpl(wall.get());
  ASSERT_EQ(impl->m_dataVersion, OdDb::vAC15);
  const OdRxClass* acmeWall = impl->m_realClass.get();

  impl->convertForSaveVersion(wall.get(), 0, OdDb::vAC15);
  EXPECT_FALSE(impl->m_createdAsWrapper);
  EXPECT_TRUE(wall->xdataForApplication(OdString(u"ACAD")).isNull());

  impl->convertForSaveVersion(wall.get(), 0, OdDb::vAC14);
  EXPECT_TRUE(impl->m_createdAsWrapper);
  EXPECT_EQ(impl->m_realClass.get(), odDbProxyEntityWrapperClass());
  EXPECT_GE(db->classNumberOf(OdString(u"AcDbProxyEntityWrapper")), 500);
  std::vector<std::pair<int, std::string>> items;
  OdResBufPtr chain = wall->xdataForApplication(OdString(u"ACAD"));
  for (OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next())
    items.emplace_back(item->restype(), item->restype() == 1000 ? item->getString().toUtf8()
                                                                : std::to_string(item->getInt32()));
  const std::string number = std::to_string(db->classNumberOf(OdString(u"AcmeWall")));
  EXPECT_EQ(items,
            (std::vector<std::pair<int, std::string>>{
                {1000, "AcadProxyRoundTripData"}, {1071, number}, {1071, "23"}, {1070, "1"}}));

  EXPECT_TRUE(odProxyReadRoundTripXData(wall.get()));
  EXPECT_EQ(impl->m_realClass.get(), acmeWall);
  EXPECT_EQ(impl->m_dataVersion, OdDb::vAC15);
  EXPECT_TRUE(impl->m_dataIsDxfForm);
  EXPECT_FALSE(impl->m_createdAsWrapper);
  EXPECT_TRUE(wall->xdataForApplication(OdString(u"ACAD")).isNull());
  EXPECT_FALSE(odProxyReadRoundTripXData(wall.get())) << "a proxy that is no wrapper stays";

  const OdDbObjectId wallId = wall->selfId();
  impl->convertForSaveVersion(wall.get(), 0, OdDb::vAC09);
  wall.release();
  EXPECT_TRUE(wallId.isErased());
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getOdDbObjectId(0x1F).openObject().get());
  std::size_t circles = 0;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbCirclePtr circle = OdDbCircle::cast(it->entity().get());
    if (circle.isNull() || circle->radiusValue() != 7.5) continue;
    ++circles;
    EXPECT_EQ(circle->centerPoint(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(circle->layerName(), OdString(u"Walls"));
  }
  EXPECT_EQ(circles, 1u);
}
