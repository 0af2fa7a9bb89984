// Xrecords of a drawing the corpus holds as DWG and as DXF carry the same data items after
// either read: texts, integers and binary data (binary compared joined,
// since DXF cuts long chunks into lines of its own length).
#include <gtest/gtest.h>
#include "DbDump.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/io/OdDbDwgLoader.h"
#include "tests/support/Corpus.h"

namespace {

std::vector<std::pair<int, OdResBuf::Value>> itemsOf(OdDbDatabase* db, OdUInt64 handle) {
  std::vector<std::pair<int, OdResBuf::Value>> items;
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  auto* xrecord = dynamic_cast<OdDbXrecord*>(object.get());
  if (!xrecord) return items;
  for (OdResBufPtr item = xrecord->rbChain(); !item.isNull(); item = item->next()) {
    OdResBuf::Value value = item->value();
    // Ids compare by handle: the two databases hold different stubs.
    if (auto* id = std::get_if<OdDbObjectId>(&value)) value = OdDbHandle(id->handle());
    auto* chunk = std::get_if<std::vector<OdUInt8>>(&value);
    auto* previous = items.empty() ? nullptr : std::get_if<std::vector<OdUInt8>>(&items.back().second);
    if (chunk && previous && items.back().first == item->restype()) {
      previous->insert(previous->end(), chunk->begin(), chunk->end());
      continue;
    }
    items.emplace_back(item->restype(), value);
  }
  return items;
}

}  // namespace

TEST(XrecordFieldsCorpus, DwgAndDxfTwinHoldTheSameItems) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  const std::string base = kxtest::corpusDrawing("2018/Leader").string();
  kxdump::ReadResult fromDwg = kxdump::readFile(kernel, base + ".dwg");
  kxdump::ReadResult fromDxf = kxdump::readFile(kernel, base + ".dxf");
  ASSERT_TRUE(fromDwg.db && fromDxf.db);
  // 1A5: three texts; 187, 189, 18A: integers, a text and binary data of some kilobytes.
  for (OdUInt64 handle : {0x1A5ULL, 0x187ULL, 0x189ULL, 0x18AULL}) {
    SCOPED_TRACE(handle);
    const auto dwgItems = itemsOf(fromDwg.db.get(), handle);
    const auto dxfItems = itemsOf(fromDxf.db.get(), handle);
    EXPECT_GE(dwgItems.size(), 3u);
    ASSERT_EQ(dwgItems.size(), dxfItems.size());
    for (std::size_t i = 0; i < dwgItems.size(); ++i) {
      EXPECT_EQ(dwgItems[i].first, dxfItems[i].first) << i;
      EXPECT_TRUE(dwgItems[i].second == dxfItems[i].second) << "item " << i << " code " << dwgItems[i].first;
    }
  }
}
