// Xrecord file fields: the data chain with every value kind comes back item for item through
// the DXF filer, the in-memory DWG filers and the real bit stream, and a corrupt data block in
// a file ends the record's read with an error instead of running past the record.
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Writes a record's fields to a filer, reads them into a new record of the same database and
// compares the two chains item by item. One full record with awkward values feeds the DXF, memory
// DWG and bit stream tests. The bit stream tests also need this resolver, which turns the handles
// read into ids, and readers limited to the bits written. The later tests build their own data: a
// block that does not fit its count, and a binary chunk too long for one item.
class DatabaseIds : public DwgIdResolver {
 public:
  explicit DatabaseIds(OdDbDatabase* db) : m_db(db) {}
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    // The kind of reference makes no difference here: the handle alone selects the entry in the
    // database's id map.
    return OdDbObjectId(OdDbDatabaseImpl::getImpl(m_db)->idMap()->findOrInsert(handle));
  }

 private:
  // Not owned. The database has to stay alive for as long as the resolver is in use.
  OdDbDatabase* m_db;
};

DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), what);
  // The bytes are whole but the bits need not fill the last one: 13 written bits take 2 bytes, and
  // the reader must stop at 13, not 16. The count of bits left is exact because of this.
  r.setBitLimit(w.bitSize());
  return r;
}

class XrecordFieldsTest : public DbNewDatabaseTest {
 protected:
  // The record joins the database with the dictionary as its owner, but is given no entry name
  // there, so many records can be made in one test.
  OdDbXrecordPtr newRecord() {
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    m_db->addObjectWithOwner(record.get(), m_db->idOfNamedObjectsDictionary());
    return record;
  }

  // One item of every value kind, ids among them in all four reference kinds.
  OdDbXrecordPtr fullRecord() {
    OdResBufPtr head = OdResBuf::newRb(1, OdString(u"W\u00e4nde"));
    OdResBuf* tail = head.get();
    // setNext returns the item just added, so the tail moves along and items keep the order in
    // which they are added.
    auto add = [&](const OdResBufPtr& item) { tail = tail->setNext(item.get()); };
    add(OdResBuf::newRb(10, OdGePoint3d(1.5, -2.25, 3e10)));
    add(OdResBuf::newRb(40, 0.1));
    add(OdResBuf::newRb(70, OdInt64(-1234)));
    // -70000 does not fit in 16 bits, and the value under 160 does not fit in 32, so a field filed
    // too narrow would come back changed.
    add(OdResBuf::newRb(90, OdInt64(-70000)));
    add(OdResBuf::newRb(160, OdInt64(0x123456789ABCLL)));
    add(OdResBuf::newRb(280, OdInt64(-5)));
    add(OdResBuf::newRb(290, OdInt64(1)));
    OdResBufPtr binary = OdResBuf::newRb(310);
    // Holds a zero byte and one above 0x7F, which would show data treated as a text or as signed
    // numbers.
    binary->setBinaryChunk({0, 1, 0x7F, 0xFF});
    add(binary);
    add(OdResBuf::newRb(320, OdDbHandle(0xABCDEFULL)));
    add(OdResBuf::newRb(330, m_db->idOfLayerTable()));
    add(OdResBuf::newRb(340, m_db->idOfLinetypeTable()));
    add(OdResBuf::newRb(350, m_db->idOfModelSpaceBlock()));
    add(OdResBuf::newRb(360, m_db->idOfNamedObjectsDictionary()));
    add(OdResBuf::newRb(300, OdString()));
    // Follows an empty text on purpose: if that text were dropped or read with the wrong length,
    // this item would not come back as it was.
    add(OdResBuf::newRb(1071, OdInt64(42)));
    OdDbXrecordPtr record = newRecord();
    record->setFromRbChain(head.get());
    // Differs from the 1 that a record shows when no style was read, so a lost style is noticed.
    record->setMergeStyle(3);
    return record;
  }
};

void expectSameChain(const OdDbXrecord* expected, const OdDbXrecord* actual) {
  const OdResBuf* a = expected->rbChain().get();
  const OdResBuf* b = actual->rbChain().get();
  // Runs while either chain has an item, so a longer chain on one side is found too. The assertion
  // inside returns before the step could follow a null pointer.
  for (int index = 0; a || b; ++index, a = a->next(), b = b->next()) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(a && b) << "chains differ in length";
    EXPECT_EQ(a->restype(), b->restype());
    EXPECT_TRUE(a->value() == b->value()) << "code " << a->restype();
  }
}

}  // namespace

TEST_F(XrecordFieldsTest, DxfRoundTripKeepsEveryKindAndTheMergeStyle) {
  OdDbXrecordPtr record = fullRecord();
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  record->writeDxfFields(filer.get());
  const std::vector<int> codes = filer->codes();
  const auto marker = std::find(codes.begin(), codes.end(), 100);
  // Both assertions guard the dereference after them: the marker has to be found and must not be
  // the last code.
  ASSERT_NE(marker, codes.end());
  ASSERT_NE(marker + 1, codes.end());
  EXPECT_EQ(*(marker + 1), 280);  // the merge style leads the data
  filer->rewind();
  OdDbXrecordPtr copy = newRecord();
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  expectSameChain(record.get(), copy.get());
  EXPECT_EQ(copy->mergeStyle(), 3);

  // R14 has no merge style: a leading 280 there is data, not the style.
  OdResBufPtr data = OdResBuf::newRb(280, OdInt64(7));
  record->setFromRbChain(data.get());
  auto old = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC14, m_db.get());
  record->writeDxfFields(old.get());
  old->rewind();
  OdDbXrecordPtr oldCopy = newRecord();
  ASSERT_EQ(oldCopy->readDxfFields(old.get()), eOk);
  expectSameChain(record.get(), oldCopy.get());
  // The source still has style 3 from above, but nothing of it was written, so the copy shows 1.
  // The 280 with the value 7 stays in the chain.
  EXPECT_EQ(oldCopy->mergeStyle(), 1);
}

// A DXF read keeps the items without a chain: the looks at them, the chain made when first asked
// for (once, whichever thread asks), and every write give what the chain read at once gave.
TEST_F(XrecordFieldsTest, DxfReadKeepsItsItemsUntilTheChainIsAskedFor) {
  OdDbXrecordPtr record = fullRecord();
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  record->writeDxfFields(filer.get());
  // Each call reads the same written fields again into a new record whose chain nobody has asked
  // for yet.
  auto readBack = [&] {
    filer->rewind();
    OdDbXrecordPtr copy = newRecord();
    EXPECT_EQ(copy->readDxfFields(filer.get()), eOk);
    return copy;
  };
  // Asks for the chain of the expected record but only for the views of the actual one, so the
  // check itself does not cause the actual chain to be made.
  auto expectViewsOf = [](const OdDbXrecord* expected, const OdDbXrecord* actual) {
    const std::vector<OdResBufView> views = actual->itemViews();
    std::size_t index = 0;
    for (const OdResBuf* item = expected->rbChain().get(); item; item = item->next(), ++index) {
      SCOPED_TRACE(index);
      ASSERT_LT(index, views.size());
      EXPECT_EQ(views[index].restype(), item->restype());
      EXPECT_TRUE(views[index].value() == item->value());
    }
    // The loop ends with the expected chain, so this is what finds views left over.
    EXPECT_EQ(index, views.size());
  };

  // Looked at before and after its chain is made.
  OdDbXrecordPtr kept = readBack();
  expectViewsOf(record.get(), kept.get());
  // The first request for the chain of this record. The views compared before it and after it must
  // agree.
  expectSameChain(record.get(), kept.get());
  expectViewsOf(record.get(), kept.get());

  // Written without the chain ever asked for, in DXF and DWG alike.
  auto written = [&](const OdDbXrecord* source) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    source->writeDxfFields(dxf.get());
    dxf->rewind();
    OdDbXrecordPtr fromDxf = newRecord();
    EXPECT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
    source->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbXrecordPtr fromDwg = newRecord();
    EXPECT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    return std::make_pair(fromDxf, fromDwg);
  };
  {
    // The temporary record lives until the end of this full expression, by which time it has been
    // written and read back. The pair holds two other records.
    const auto [fromDxf, fromDwg] = written(readBack().get());
    expectSameChain(record.get(), fromDxf.get());
    expectSameChain(record.get(), fromDwg.get());
  }

  // Threads asking at once are all given the one chain.
  OdDbXrecordPtr shared = readBack();
  // One slot for each thread, so the threads write to different elements and the vector needs no
  // lock. The index is captured by value because the loop variable moves on.
  std::vector<const OdResBuf*> heads(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < heads.size(); ++i)
    threads.emplace_back([&, i] { heads[i] = shared->rbChain().get(); });
  // All are joined before the slots are read.
  for (std::thread& thread : threads) thread.join();
  // Eight null pointers would also be equal to each other, so the first has to be shown to be
  // real.
  EXPECT_NE(heads[0], nullptr);
  EXPECT_TRUE(std::all_of(heads.begin(), heads.end(), [&](auto* h) { return h == heads[0]; }));

  // Changed, the data is the new chain's alone.
  OdDbXrecordPtr changed = readBack();
  // Replaces data that was read but never made into a chain. The count of 1 below shows that none
  // of the items read remain beside the new one.
  OdResBufPtr data = OdResBuf::newRb(1, OdString(u"new"));
  changed->setFromRbChain(data.get());
  ASSERT_EQ(changed->itemViews().size(), 1u);
  EXPECT_EQ(changed->itemViews()[0].getString(), OdString(u"new"));
}

TEST_F(XrecordFieldsTest, MemoryDwgFilersRoundTripByKindAndVersion) {
  OdDbXrecordPtr record = fullRecord();
  for (OdDb::FilerType kind : {OdDb::kCopyFiler, OdDb::kFileFiler}) {
    for (int version : {int(OdDb::vAC14), int(OdDb::vAC18), int(OdDb::vAC32)}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " version " << version);
      auto filer = OdDbMemoryDwgFiler::createObject(kind, version, m_db.get());
      record->writeDwgFields(filer.get());
      filer->rewind();
      OdDbXrecordPtr copy = newRecord();
      ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
      expectSameChain(record.get(), copy.get());
      // The R14 form has no place for the style, so the copy keeps 1 there, while the chain must
      // be whole in all versions.
      EXPECT_EQ(copy->mergeStyle(), version > OdDb::vAC14 ? 3 : 1);
    }
  }
}

TEST_F(XrecordFieldsTest, BitStreamRoundTripTextsInBothEncodings) {
  OdDbXrecordPtr record = fullRecord();
  // From vAC21 on, DWG texts lie in a string stream of their own, and before that among the other
  // data. The versions take in both sides of that border.
  for (int version : {int(OdDb::vAC15), int(OdDb::vAC18), int(OdDb::vAC21), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    OdStaticRxObject<OdDwgFileStreamWriter> w(version);
    w.setDatabase(m_db.get());
    record->writeDwgFields(&w);
    DatabaseIds ids(m_db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    r.setStreams(readerOf(w.main(), "main"),
                 std::optional<DwgBitReader>(readerOf(w.strings(), "strings")),
                 readerOf(w.handles(), "handles"));
    r.setVersion(version);
    r.setResolver(&ids);
    r.setDatabase(m_db.get());
    OdDbXrecordPtr copy = newRecord();
    ASSERT_EQ(copy->readDwgFields(&r), eOk);
    // Less than one byte may be left over as padding. A whole unread byte would mean that a field
    // was written but not read, even if the chains agree.
    EXPECT_LT(r.main().bitsLeft(), 8u) << "the reader left part of the record";
    expectSameChain(record.get(), copy.get());
    EXPECT_EQ(copy->mergeStyle(), 3);
  }
}

// A data block whose count or items do not fit: each ends the read with an error.
TEST_F(XrecordFieldsTest, CorruptDataBlockFailsTheRecordOnly) {
  struct Case {
    const char* what;
    // Kept apart from the bytes so that it can be wrong. In the first two rows it is the fault
    // itself, with no bytes behind it. In the other four it equals the number of bytes, and it is
    // an item inside the block that does not fit.
    OdInt32 count;
    std::vector<OdUInt8> bytes;
  };
  const std::vector<Case> cases = {
      {"count beyond the record", 0x7FFFFFFF, {}},
      {"negative count", -4, {}},
      {"text longer than the block", 5, {1, 0, 16, 0, 30}},
      {"point cut short", 6, {10, 0, 0, 0, 0, 0}},
      {"binary longer than the block", 4, {0x36, 1, 9, 1}},
      {"code with no known form", 3, {0xD0, 0x07, 0}},
  };
  OdDbXrecordPtr record = newRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC18);
    // The base class writes its own part first, so the block made by hand begins where the
    // record's own fields are read.
    record->OdDbObject::writeDwgFields(&w);
    w.wrInt32(c.count);
    w.wrBytes(c.bytes.data(), OdUInt32(c.bytes.size()));
    // Something follows the block, so an item running past the block's end would still find bits
    // to read at first.
    w.wrInt16(1);
    DatabaseIds ids(m_db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    // No string stream is given: in this version the texts are read from the main data.
    r.setStreams(readerOf(w.main(), "main"), std::nullopt, readerOf(w.handles(), "handles"));
    r.setVersion(OdDb::vAC18);
    r.setResolver(&ids);
    r.setDatabase(m_db.get());
    OdDbXrecordPtr copy = newRecord();
    EXPECT_THROW(copy->readDwgFields(&r), OdError);
  }
}

// The file counts a binary chunk in one byte: a longer one comes back whole, as several items.
TEST_F(XrecordFieldsTest, LongBinaryChunkComesBackWholeInPieces) {
  std::vector<OdUInt8> data(600);
  // The cast keeps the low byte, so 37 * 7 = 259 becomes 3. As 7 is odd, the pattern repeats only
  // after 256 bytes, and pieces of 255 differ from one another, so a swapped or repeated piece
  // would show.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = OdUInt8(i * 7);
  OdResBufPtr item = OdResBuf::newRb(310);
  item->setBinaryChunk(data);
  OdDbXrecordPtr record = newRecord();
  record->setFromRbChain(item.get());
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  record->writeDwgFields(filer.get());
  filer->rewind();
  OdDbXrecordPtr copy = newRecord();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  std::vector<OdUInt8> joined;
  int pieces = 0;
  for (OdResBufPtr piece = copy->rbChain(); !piece.isNull(); piece = piece->next(), ++pieces) {
    EXPECT_EQ(piece->restype(), 310);
    const std::vector<OdUInt8> chunk = piece->getBinaryChunk();
    joined.insert(joined.end(), chunk.begin(), chunk.end());
  }
  // One byte counts up to 255, so 600 bytes come back as 255 + 255 + 90.
  EXPECT_EQ(pieces, 3);
  // The pieces have to be in their original order, since they are joined just as the chain gives
  // them.
  EXPECT_EQ(joined, data);
}
