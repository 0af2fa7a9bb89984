// Proxies of classes this program implements become their real objects after a read: from DXF
// items (a drawing written by a program that lacked the class) and from DWG records (an object
// turned into a proxy and back), keeping their id, their object part and the transformation the
// proxy received. Damaged data leaves the proxy as it was, with one warning.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include "DwgStreamTestSupport.h"
#include "DxfReadTestSupport.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/proxies/OdProxyRestore.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace dxfread;

namespace {

// A drawing whose writer knew neither lines nor dictionary variables as classes of its own: a
// line (handle 40, on layer "Walls", moved by (5, 7) while it was a proxy) and a dictionary
// variable (handle 50) kept in proxy records; the line's data follows its form flag (group 70).
Groups drawingWithRestorableProxies(const Groups& lineData) {
  Groups groups = smallDrawing();
  auto headerEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("ENDSEC")));
  const Groups classes = {
      {0, "SECTION"},
      {2, "CLASSES"},
      {0, "CLASS"},
      {1, "LINE"},
      {2, "AcDbLine"},
      {3, "Old"},
      {90, "0"},
      {91, "1"},
      {280, "0"},
      {281, "1"},
      {0, "CLASS"},
      {1, "DICTIONARYVAR"},
      {2, "AcDbDictionaryVar"},
      {3, "Old"},
      {90, "0"},
      {91, "1"},
      {280, "0"},
      {281, "0"},
      {0, "ENDSEC"},
  };
  groups.insert(headerEnd + 1, classes.begin(), classes.end());
  auto circle = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("CIRCLE")));
  Groups line = {
      {0, "ACAD_PROXY_ENTITY"},
      {5, "40"},
      {102, "{ACAD_XDICTIONARY"},
      {360, "60"},
      {102, "}"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "Walls"},
      {62, "3"},
      {100, "AcDbProxyEntity"},
      {90, "498"},
      {91, "500"},
      {95, "23"},
  };
  line.insert(line.end(), lineData.begin(), lineData.end());
  groups.insert(circle, line.begin(), line.end());
  auto objectsEnd =
      std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  Groups objects = {
      {0, "ACAD_PROXY_OBJECT"},
      {5, "50"},
      {330, "C"},
      {100, "AcDbProxyObject"},
      {90, "499"},
      {91, "501"},
      {95, "23"},
      {70, "1"},
      {100, "DictionaryVariables"},
      {280, "0"},
      {1, "hello"},
      {0, "DICTIONARY"},
      {5, "60"},
      {330, "40"},
      {100, "AcDbDictionary"},
      {280, "1"},
      {3, "ACAD_PROXY_DATA"},
      {360, "61"},
      {0, "ACDB_PROXY_ENTITY_DATA"},
      {5, "61"},
      {330, "60"},
      {100, "AcDbProxyEntityData"},
  };
  const char* identity[16] = {"1",
                              "0",
                              "0",
                              "5",
                              "0",
                              "1",
                              "0",
                              "7",
                              "0",
                              "0",
                              "57.29577951308232",
                              "0",
                              "0",
                              "0",
                              "0",
                              "57.29577951308232"};
  for (int i = 0; i < 16; ++i) objects.emplace_back(41 + i, identity[i]);
  groups.insert(objectsEnd.base() - 1, objects.begin(), objects.end());
  return groups;
}

const Groups kLineItems = {{70, "1"},   {100, "AcDbLine"}, {10, "1.0"}, {20, "2.0"},
                           {30, "0.0"}, {11, "4.0"},       {21, "6.0"}, {31, "0.0"}};

class ProxyRestore : public DxfReadTest {};

}  // namespace

// With KESTRIX_WRITE_FUZZ_SEEDS set to a folder, the drawing is also saved there as a seed of the
// DXF fuzzers (fuzz/seeds/fuzz_dxf_load/).
TEST_F(ProxyRestore, DxfItemsOfAnImplementedClassRebuildTheRealObjects) {
  const std::string text = dxfText(drawingWithRestorableProxies(kLineItems));
  if (const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS"))
    std::ofstream(std::string(seeds) + "/proxy_restorable.dxf", std::ios::binary) << text;
  kxdump::ReadResult r = read(text);
  ASSERT_TRUE(r.db) << r.normalError;
  EXPECT_FALSE(r.recovered) << r.normalError;

  OdDbLinePtr line = OdDbLine::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(line.isNull()) << "the proxy entity became a line";
  EXPECT_EQ(line->startPointValue(), OdGePoint3d(6, 9, 0)) << "moved by the kept transformation";
  EXPECT_EQ(line->endPointValue(), OdGePoint3d(9, 13, 0));
  EXPECT_EQ(line->layerName(), OdString(u"Walls"));
  EXPECT_EQ(line->colorIndex(), 3);
  EXPECT_EQ(line->owningObjectId(), r.db->getOdDbObjectId(0x1F));
  EXPECT_TRUE(line->xdictionaryId().isNull()) << "the kept transformation is used up";
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(r.db->getOdDbObjectId(0x1F).openObject().get());
  std::size_t inModel = 0;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step())
    inModel += it->objectId() == line->selfId() ? 1 : 0;
  EXPECT_EQ(inModel, 1u) << "the block keeps the id, now the line's";

  OdDbDictionaryVarPtr variable =
      OdDbDictionaryVar::cast(r.db->getOdDbObjectId(0x50).openObject().get());
  ASSERT_FALSE(variable.isNull()) << "the proxy object became a dictionary variable";
  EXPECT_EQ(variable->value(), OdString(u"hello"));
  EXPECT_EQ(variable->owningObjectId(), r.db->getOdDbObjectId(0xC));

  // Written back, they are what they are now.
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_TRUE(again.db) << again.normalError;
  line = OdDbLine::cast(again.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(line.isNull());
  EXPECT_EQ(line->endPointValue(), OdGePoint3d(9, 13, 0));
}

// Data the class cannot read (a DWG record ending after its first byte) leaves the proxy as it
// was, and the host hears which class could not come back.
TEST_F(ProxyRestore, DamagedDataKeepsTheProxyAndIsNamedOnce) {
  const Groups damaged = {{70, "0"}, {93, "8"}, {310, "40"}};
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(drawingWithRestorableProxies(damaged)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(proxy.isNull());
  EXPECT_EQ(proxy->proxiedClassName(), OdString(u"AcDbLine"));
  EXPECT_FALSE(proxy->xdictionaryId().isNull()) << "the kept transformation waits";
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "Can't restore AcDbLine from Proxy"), 1)
      << ::testing::PrintToString(warnings);
}

// Bit counts past the chunks a record gives (here about 2 Gbit of data and of strings against
// one byte each) are cut to the chunks: a few bytes of file never claim gigabytes of zeros.
TEST_F(ProxyRestore, CountsPastTheChunksAreCutToThem) {
  const Groups claimed = {
      {70, "0"}, {93, "2147483647"}, {310, "40"}, {96, "2147483647"}, {310, "41"}};
  kxdump::ReadResult r = read(dxfText(drawingWithRestorableProxies(claimed)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbObjectPtr proxy = r.db->getOdDbObjectId(0x40).openObject();
  ASSERT_FALSE(OdDbProxyEntity::cast(proxy.get()).isNull());
  const OdProxyStuff* stuff = odDbProxyStuff(proxy.get());
  EXPECT_EQ(stuff->m_dataBitCount, 8u);
  EXPECT_EQ(stuff->m_data, std::vector<OdUInt8>{0x40});
  EXPECT_EQ(stuff->m_stringDataBitCount, 8u);
  EXPECT_EQ(stuff->m_stringData, std::vector<OdUInt8>{0x41});
}

// The line at `id` turned into a proxy through its own DWG record of `version`: the proxy takes
// the line's id and keeps the record's data as the line wrote it.
OdDbObjectPtr proxyRestoreLineTurnedProxy(OdDbDatabase* db, const OdDbObjectId& id, int version) {
  OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite).get());
  if (line.isNull()) return OdDbObjectPtr();
  OdStaticRxObject<OdDwgFileStreamWriter> w(version);
  w.setDatabase(db);
  line->writeDwgFields(&w);
  OdDbObjectPtr proxy = odDbCreateProxyFor(OdDbLine::desc(), true);
  line->handOverIdentityAndGsNode(proxy.get());
  dwgstream::IdsByHandle ids(db);
  OdStaticRxObject<OdDwgFileStream> in;
  std::optional<DwgBitReader> strings;
  if (version >= OdDb::vAC21) strings = dwgstream::readerOf(w.strings(), "strings");
  in.setStreams(dwgstream::readerOf(w.main(), "main"), strings,
                dwgstream::readerOf(w.handles(), "handles"));
  in.setVersion(version);
  in.setDatabase(db);
  in.setResolver(&ids);
  if (proxy->readDwgFields(&in) != eOk) return OdDbObjectPtr();
  return proxy;
}

// An entity turned into a proxy through its own DWG record comes back the same, in every
// version whose records differ in their object part (R14 layers and links, R2004 colours,
// R2007 string streams).
TEST_F(ProxyRestore, DwgRecordOfAnEntityComesBackAsItself) {
  for (int version :
       {int(OdDb::vAC14), int(OdDb::vAC15), int(OdDb::vAC18), int(OdDb::vAC21), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    kxdump::ReadResult r = read(dxfText(smallDrawing()));
    ASSERT_TRUE(r.db) << r.normalError;
    OdDbDatabase* db = r.db.get();
    const OdDbObjectId id = db->getOdDbObjectId(0x30);
    {
      OdDbLinePtr line = OdDbLine::cast(id.openObject(OdDb::kForWrite).get());
      line->setColorIndex(5);
      line->setThicknessValue(2.5);
    }
    OdDbObjectPtr proxy = proxyRestoreLineTurnedProxy(db, id, version);
    ASSERT_FALSE(proxy.isNull());
    EXPECT_EQ(odRestoreRealObject(proxy.get(), nullptr), eOk);
    proxy.release();
    OdDbLinePtr back = OdDbLine::cast(id.openObject().get());
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->startPointValue(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(back->endPointValue(), OdGePoint3d(10, 5, 0));
    EXPECT_EQ(back->thicknessValue(), 2.5);
    EXPECT_EQ(back->colorIndex(), 5);
    EXPECT_EQ(back->layerName(), OdString(u"Walls"));
  }
}

// Kept data cut at every byte, or with a byte turned over: each restore either rebuilds a line
// or leaves the proxy with its data as it was, never anything else.
TEST_F(ProxyRestore, DamagedDwgDataNeverLeavesAHalfRestoredObject) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getOdDbObjectId(0x1F).openObject(OdDb::kForWrite).get());
  for (int version : {int(OdDb::vAC14), int(OdDb::vAC32)}) {
    for (int damage = 0; damage < 2; ++damage) {
      for (std::size_t at = 0;; ++at) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPointValue(OdGePoint3d(3, 4, 0));
        const OdDbObjectId id = model->appendOdDbEntity(line.get());
        line.release();
        OdDbObjectPtr proxy = proxyRestoreLineTurnedProxy(db, id, version);
        ASSERT_FALSE(proxy.isNull());
        OdProxyStuff* stuff = odDbProxyStuff(proxy.get());
        if (at >= stuff->m_data.size()) break;
        SCOPED_TRACE(testing::Message() << version << (damage ? " turned " : " cut ") << at);
        if (damage) {
          stuff->m_data[at] = OdUInt8(~stuff->m_data[at]);
        } else {
          stuff->m_data.resize(at);
          stuff->m_dataBitCount = at * 8;
        }
        const std::vector<OdUInt8> kept = stuff->m_data;
        EXPECT_EQ(odRestoreRealObject(proxy.get(), nullptr), eOk);
        proxy.release();
        OdDbObjectPtr now = id.openObject();
        ASSERT_FALSE(now.isNull());
        if (OdProxyStuff* still = odDbProxyStuff(now.get()))
          EXPECT_EQ(still->m_data, kept);
        else
          EXPECT_FALSE(OdDbLine::cast(now.get()).isNull());
      }
    }
  }
}

// Proxies that cannot come back stay: a class this program does not implement, data written
// for a newer format than it reads, and a record whose data ends early.
TEST_F(ProxyRestore, ProxiesThatCannotComeBackStay) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getOdDbObjectId(0x1F).openObject(OdDb::kForWrite).get());
  struct Case {
    const char* what;
    OdRxClass* cls;
    OdInt16 version;
    std::vector<OdUInt8> data;
  };
  auto unknown = OdRxObjectImpl<OdProxyClass>::createObject();
  unknown->init(nullptr, OdDbEntity::desc(), nullptr, OdString(u"AcmeWall"), OdString(u"ACME_WALL"),
                OdString(u"Acme"), 0, 0, 0, 0, 0);
  const Case cases[] = {
      {"class not implemented", unknown.get(), OdDb::vAC32, {0, 0, 0, 0}},
      {"newer format", OdDbLine::desc(), 34, std::vector<OdUInt8>(64, 0)},
      {"data ends early", OdDbLine::desc(), OdDb::vAC32, {0x40}},
  };
  kernel().host().m_warnings.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbObjectPtr made = odDbCreateProxyFor(c.cls, true);
    OdProxyStuff* stuff = odDbProxyStuff(made.get());
    stuff->m_dataVersion = c.version;
    stuff->m_data = c.data;
    stuff->m_dataBitCount = c.data.size() * 8;
    const OdDbObjectId id = model->appendOdDbEntity(OdDbEntity::cast(made.get()).get());
    EXPECT_EQ(odRestoreRealObject(made.get(), nullptr), eOk);
    EXPECT_EQ(id.openObject().get(), made.get()) << "the id still names the proxy";
  }
  EXPECT_EQ(kernel().host().m_warnings,
            std::vector<std::string>{"Can't restore AcDbLine from Proxy"});
}

// A DXF file before AC1015 gives its proxies' data no version: the data is the record as the
// file's own version holds it, as in the DWG of the same drawing, whose reader takes the real
// classes directly. Both reads keep the same real objects.
TEST_F(ProxyRestore, DataOfAnR14DxfComesBackAsItsDwgReadsIt) {
  KX_SKIP_WITHOUT_CORPUS();
  auto classes = [&](const char* file) {
    kxdump::ReadResult r = kxdump::readFile(kernel(), kxtest::corpusDrawing(file).string());
    EXPECT_TRUE(r.db) << file << ": " << r.normalError;
    std::vector<std::pair<OdUInt64, std::string>> made;
    if (!r.db) return made;
    for (OdUInt64 h : {0x732ull, 0xD8ull, 0xE5ull}) {
      OdDbObjectPtr object = r.db->getOdDbObjectId(h).openObject();
      made.emplace_back(h, object.isNull() ? std::string() : object->isA()->name().toUtf8());
    }
    return made;
  };
  const auto fromDwg = classes("r14/Leader.dwg");
  ASSERT_EQ(fromDwg[0].second, "AcDbMLeader");
  EXPECT_EQ(classes("r14/Leader.dxf"), fromDwg);
}
