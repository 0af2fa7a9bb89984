// How a DXF read leaves the objects it made: closed, neither new nor modified, with no reference
// left behind, sub-entities and block boundaries included; and a database reactor attached before
// the read still hears every object.
#include <set>
#include "DxfReadTestSupport.h"
#include "ReadCloseChecks.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/kernel/OdMemoryStream.h"

using namespace dxfread;
using readclose::checkEveryObjectClosedAndUnchanged;

namespace {

class CountingDxfDatabaseReactor : public OdDbDatabaseReactor {
 public:
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    appended.insert(object->selfId().handle());
  }
  std::set<OdUInt64> appended;
};

}  // namespace

class DxfReadClose : public DxfReadTest {};

TEST_F(DxfReadClose, EveryObjectEndsClosedAndUnchanged) {
  {
    SCOPED_TRACE("small drawing");
    kxdump::ReadResult result = read(dxfText(smallDrawing()));
    ASSERT_FALSE(result.db.isNull()) << result.normalError;
    EXPECT_FALSE(checkEveryObjectClosedAndUnchanged(result.db.get()).empty());
  }
  KX_SKIP_WITHOUT_CORPUS();
  // Old-style polylines with their vertices, inserts with attributes, and blocks.
  for (const char* name : {"2000/PolyLine2D.dxf", "2000/entities-2d.dxf", "2018/TS1.dxf"}) {
    SCOPED_TRACE(name);
    kxdump::ReadResult result = read(fileBytes(corpusPath(name)));
    ASSERT_FALSE(result.db.isNull()) << result.normalError;
    EXPECT_FALSE(checkEveryObjectClosedAndUnchanged(result.db.get()).empty());
  }
}

// With a reactor listening, the read takes the ordinary close and tells it of every object.
TEST_F(DxfReadClose, DatabaseReactorHearsEveryObjectOfTheRead) {
  const std::string bytes = dxfText(smallDrawing());
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  OdDbDatabasePtr db = kernel().host().newDatabase(false);
  OdStaticRxObject<CountingDxfDatabaseReactor> reactor;
  db->addReactor(&reactor);
  OdDbDxfLoader loader(stream.get());
  db->setBeingLoaded(true);
  loader.readDatabase(db.get(), nullptr);
  db->setBeingLoaded(false);
  db->removeReactor(&reactor);
  const std::set<OdUInt64> resident = checkEveryObjectClosedAndUnchanged(db.get());
  ASSERT_FALSE(resident.empty());
  for (const OdUInt64 handle : resident) EXPECT_TRUE(reactor.appended.count(handle)) << handle;
}
