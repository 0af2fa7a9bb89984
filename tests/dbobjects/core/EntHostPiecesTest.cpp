// Small pieces of the database core: the host services' password cache, one result-buffer item
// written to a DWG filer, the checks that make a missing symbol table or linetype record, and
// the anonymous block of the external-reference graph.
#include <string>
#include <thread>
#include <vector>

#include "DbDatabaseTestSupport.h"
#include "db/core/object/OdDbAuditEnsure.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbResBufDwgWriter.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
using Kind = OdDbDwgValueLog::Kind;

// Adds nothing to the base fixture: the tests work with the inherited host m_host and with
// databases from newDatabase().
class EntHostPieces : public DbDatabaseTest {};

// What the filer received after the 16-bit group code.
std::vector<Kind> valueKindsAfterCode(const OdDbMemoryDwgFiler& filer) {
  // Reads the filer's log and not its stream, so the result does not depend on how far a test has
  // already read.
  std::vector<Kind> kinds;
  const auto& items = filer.log().items();
  // Item 0 is the group code, so the loop starts at 1. A colour item logs four entries and gives
  // three kinds; an item with a code alone gives an empty list.
  for (std::size_t i = 1; i < items.size(); ++i) kinds.push_back(items[i].kind);
  return kinds;
}
}  // namespace

// ---- password cache -----------------------------------------------------------------------------

TEST_F(EntHostPieces, PasswordCacheIsMadeOnceAndKeepsEachPasswordOnce) {
  OdDbPasswordCachePtr first = m_host.passwordCache();
  ASSERT_FALSE(first.isNull());
  // Compares addresses: a second cache would fail here even though both would still be empty.
  EXPECT_EQ(m_host.passwordCache().get(), first.get());

  first->add(OdString(u"s3cret"));
  first->add(OdString(u"s3cret"));
  // An empty password is not stored. Of the four calls to add, one repeats and one is empty, which
  // leaves two passwords.
  first->add(OdString());
  first->add(OdString(u"a much longer passphrase than fits in place"));
  EXPECT_EQ(first->numPasswords(), 2);

  std::vector<std::u16string> offered;
  // The callback accepts only the passphrase that was added last, so both passwords are offered,
  // the short one first, before tryEach returns true.
  EXPECT_TRUE(first->tryEach([&](std::u16string_view password) {
    offered.emplace_back(password);
    return password == u"a much longer passphrase than fits in place";
  }));
  EXPECT_EQ(offered.size(), 2u);
  // When the callback refuses every password the result is false, which is how a caller learns
  // that no cached password fits.
  EXPECT_FALSE(first->tryEach([](std::u16string_view) { return false; }));

  first->clear();
  EXPECT_EQ(first->numPasswords(), 0);
}

TEST_F(EntHostPieces, PasswordCacheOfAnotherClassIsRefusedAndConcurrentCallsShareOne) {
  // Overrides only the factory method. The result buffer it returns is a valid OdRxObject, so the
  // mistake compiles and can be noticed only at run time.
  class WrongCache : public OdDbHostAppServices {
   protected:
    OdRxObjectPtr newPasswordCache() override { return OdResBuf::newRb(1000); }
  };
  OdStaticRxObject<WrongCache> wrong;
  // The class is checked when the cache is first asked for, so a host with a bad factory fails
  // here and not later at some use of the cache.
  EXPECT_THROW(wrong.passwordCache(), OdError_NotThatKindOfClass);

  // A host of its own, with no cache yet, so that the threads compete for the first creation and
  // not for a lookup.
  OdStaticRxObject<OdDbHostAppServices> host;
  // One slot per thread, all made before the first thread starts. No two threads write the same
  // element and the vector never reallocates, so the slots need no lock.
  std::vector<const OdDbPasswordCache*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = host.passwordCache().get(); });
  // All threads must end before the slots are read; joining also makes their writes visible to
  // this thread.
  for (std::thread& thread : threads) thread.join();
  for (const OdDbPasswordCache* cache : seen) EXPECT_EQ(cache, seen[0]);
}

TEST(EntPasswordWipe, WipeZeroesTheCharactersInPlace) {
  std::u16string text(u"hunter2-and-some-more-characters");
  // Address and length are taken before the wipe, because afterwards size() is 0 and the loop
  // below would check nothing.
  const char16_t* storage = text.data();
  const std::size_t length = text.size();
  odWipeText(text);
  EXPECT_TRUE(text.empty());
  // The storage stays allocated after clear(), so its characters can be inspected.
  for (std::size_t i = 0; i < length; ++i) EXPECT_EQ(storage[i], u'\0');
}

// ---- result-buffer item to DWG ------------------------------------------------------------------

TEST_F(EntHostPieces, ResBufItemWritesItsCodeThenTheValueOfItsKind) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId layer = db->idOfLayerZero();
  // One row: the item to write and the kinds expected after its group code, in writing order.
  struct Case {
    OdResBufPtr item;
    std::vector<Kind> kinds;
  };
  // Close codes need not share a kind: 230 is a real but 231 a point. Codes 330, 340, 350 and 360
  // each give a different kind of id. The 1005 row holds a handle but is written as a soft pointer
  // id, and 5011 turns one integer into three values.
  const Case cases[] = {
      {OdResBuf::newRb(1000, OdString(u"text")), {Kind::kString}},
      {OdResBuf::newRb(-4, OdString(u"<or")), {Kind::kString}},
      {OdResBuf::newRb(290, OdInt64(1)), {Kind::kBool}},
      {OdResBuf::newRb(280, OdInt64(7)), {Kind::kInt8}},
      {OdResBuf::newRb(1070, OdInt64(7)), {Kind::kInt16}},
      {OdResBuf::newRb(1071, OdInt64(70000)), {Kind::kInt32}},
      {OdResBuf::newRb(160, OdInt64(1) << 40), {Kind::kInt64}},
      {OdResBuf::newRb(25, 2.5), {Kind::kDouble}},  // a single real, not a point, in DWG
      {OdResBuf::newRb(230, 1.0), {Kind::kDouble}},
      {OdResBuf::newRb(231, OdGePoint3d(1, 2, 3)), {Kind::kPoint3d}},
      {OdResBuf::newRb(1010, OdGePoint3d(1, 2, 3)), {Kind::kPoint3d}},
      {OdResBuf::newRb(320, OdDbHandle(0x2A)), {Kind::kHandle}},
      {OdResBuf::newRb(330, layer), {Kind::kSoftPointerId}},
      {OdResBuf::newRb(340, layer), {Kind::kHardPointerId}},
      {OdResBuf::newRb(350, layer), {Kind::kSoftOwnershipId}},
      {OdResBuf::newRb(360, layer), {Kind::kHardOwnershipId}},
      {OdResBuf::newRb(1005, OdDbHandle(layer.handle())), {Kind::kSoftPointerId}},
      {OdResBuf::newRb(5011, OdInt64(0xC2FF8000)), {Kind::kInt16, Kind::kInt32, Kind::kUInt8}},
      {OdResBuf::newRb(1004), {Kind::kInt32}},  // an empty chunk: its length only
      {OdResBuf::newRb(84), {}},                // no value kind: the code alone
  };
  for (const Case& c : cases) {
    // Each row gets a fresh filer, so its log holds this item alone. The database is passed
    // because the 1005 row has to resolve a handle.
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, db.get());
    // newRb cannot take the bytes, so the 1004 row gets its empty chunk here. Only the length 0 is
    // then written, with no byte entry after it.
    if (c.item->restype() == 1004) c.item->setBinaryChunk({});
    odWriteResBufItemToDwg(filer.get(), c.item.get());
    SCOPED_TRACE(c.item->restype());
    filer->rewind();
    // The code is stored in 16 signed bits, so the negative code -4 comes back unchanged.
    EXPECT_EQ(filer->rdInt16(), OdInt16(c.item->restype()));
    EXPECT_EQ(valueKindsAfterCode(*filer), c.kinds);
  }
}

TEST_F(EntHostPieces, ResBufItemValuesReadBackAsWritten) {
  OdDbDatabasePtr db = newDatabase();
  // All four items go into one filer one after another. Nothing separates them, so a read of the
  // wrong type or size below would shift every later value.
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, db.get());
  odWriteResBufItemToDwg(filer.get(), OdResBuf::newRb(1000, OdString(u"hello")).get());
  // A binary chunk is written as a 32-bit length, here 3, followed by that many bytes.
  OdResBufPtr chunk = OdResBuf::newRb(310);
  chunk->setBinaryChunk({1, 2, 3});
  odWriteResBufItemToDwg(filer.get(), chunk.get());
  // A handle in an id item is resolved in the filer's database.
  odWriteResBufItemToDwg(filer.get(), OdResBuf::newRb(1005, OdDbHandle(db->idOfLayerZero().handle())).get());
  odWriteResBufItemToDwg(filer.get(), OdResBuf::newRb(5011, OdInt64(0xC2FF8000)).get());

  filer->rewind();
  EXPECT_EQ(filer->rdInt16(), 1000);
  EXPECT_EQ(filer->rdString(), OdString(u"hello"));
  EXPECT_EQ(filer->rdInt16(), 310);
  // Stops the test on a wrong length, since the next read takes exactly three bytes into a buffer
  // of three.
  ASSERT_EQ(filer->rdInt32(), 3);
  OdUInt8 bytes[3] = {};
  filer->rdBytes(bytes, 3);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(filer->rdInt16(), 1005);
  EXPECT_EQ(filer->rdSoftPointerId(), db->idOfLayerZero());
  EXPECT_EQ(filer->rdInt16(), 5011);
  // readDwgColor takes back the three values written for the 5011 item and joins them into the
  // same 32-bit colour.
  OdCmColor color;
  color.readDwgColor(filer.get());
  EXPECT_EQ(color.color(), 0xC2FF8000u);
}

TEST_F(EntHostPieces, ResBufItemErrors) {
  OdDbDatabasePtr db = newDatabase();
  // A handle cannot be resolved without a database.
  OdDbMemoryDwgFilerPtr loose = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, nullptr);
  // Caught by hand and not with EXPECT_THROW, because the error code matters here as well as the
  // type.
  try {
    odWriteResBufItemToDwg(loose.get(), OdResBuf::newRb(1005, OdDbHandle(0x10)).get());
    ADD_FAILURE() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNoDatabase);
  }
  // A value of the wrong kind.
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, db.get());
  // Code 1010 calls for a point, so an item holding a string is refused.
  EXPECT_THROW(odWriteResBufItemToDwg(filer.get(), OdResBuf::newRb(1010, OdString(u"x")).get()), OdError_InvalidResBuf);
  EXPECT_THROW(odWriteResBufItemToDwg(filer.get(), nullptr), OdError);
}

// ---- missing tables and linetype records --------------------------------------------------------

TEST_F(EntHostPieces, EnsureSymbolTableKeepsAGoodTableAndMakesAMissingOne) {
  OdDbDatabasePtr db = newDatabase();
  AuditLog audit;
  OdDbObjectId layers = db->idOfLayerTable();
  // With a good table the id comes back as it was and nothing is logged, even though fixing is
  // allowed.
  EXPECT_EQ(odEnsureSymbolTable(db.get(), &audit, true, layers, OdDbLayerTable::desc()), db->idOfLayerTable());
  EXPECT_EQ(audit.numErrors(), 0);

  // A null id, and an id of a table of another class, are both missing.
  OdDbObjectId missing;
  // Without permission to fix, the error is still counted, then the call throws and leaves the id
  // null.
  EXPECT_THROW(odEnsureSymbolTable(db.get(), &audit, false, missing, OdDbLayerTable::desc()), OdError);
  EXPECT_TRUE(missing.isNull());
  // A copy, because the function writes the id of the new table back into its argument.
  OdDbObjectId wrong = db->idOfLinetypeTable();
  const OdDbObjectId made = odEnsureSymbolTable(db.get(), &audit, true, wrong, OdDbLayerTable::desc());
  EXPECT_EQ(made, wrong);
  EXPECT_NE(made, db->idOfLinetypeTable());
  OdDbObjectPtr table = made.openObject();
  ASSERT_FALSE(table.isNull());
  EXPECT_TRUE(table->isKindOf(OdDbLayerTable::desc()));
  EXPECT_TRUE(table->owningObjectId().isNull());
  // One error comes from the call that threw and one from the repair; only the second counts as
  // fixed.
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.errorsFixed(), 1);
  ASSERT_EQ(audit.lines.size(), 2u);
  EXPECT_EQ(audit.lines[1], "Database|Missing Symbol Table \"AcDbLayerTable\"||Created");
}

TEST_F(EntHostPieces, EnsureLinetypeRecordReportsAndAddsWhenFixing) {
  OdDbDatabasePtr db = newDatabase();
  // Opened for writing because the fixing call below adds a record to this table.
  OdDbObjectPtr table = db->idOfLinetypeTable().openObject(OdDb::kForWrite);
  AuditLog audit;
  // Without fixing, the call reports, returns a null id and leaves the table without the record.
  EXPECT_TRUE(odEnsureLinetypeRecord(&audit, table.get(), OdString(u"DASHED"), OdString(u"- - -"), false).isNull());
  EXPECT_TRUE(odDbRecordTable(table.get())->recordId(OdString(u"DASHED")).isNull());

  const OdDbObjectId id = odEnsureLinetypeRecord(&audit, table.get(), OdString(u"DASHED"), OdString(u"- - -"), true);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(odDbRecordTable(table.get())->recordId(OdString(u"DASHED")), id);
  OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(id.openObject().get());
  ASSERT_FALSE(record.isNull());
  EXPECT_EQ(record->comments(), OdString(u"- - -"));
  EXPECT_EQ(audit.numErrors(), 2);
  ASSERT_EQ(audit.lines.size(), 2u);
  // This line comes from the call that only reported, and it ends in "Created" all the same.
  EXPECT_EQ(audit.lines[0], "AcDbLinetypeTable|LineType DASHED missing||Created");
}

// ---- anonymous block of the external-reference graph --------------------------------------------

TEST_F(EntHostPieces, XrefScratchBlockIsMadeOnceAndAgainWhenErased) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr blocks = db->idOfBlockTable().openObject();
  // Counted before the first call, so that two calls together can be shown to add exactly one
  // record.
  const std::size_t before = odDbRecordTable(blocks.get())->recordIds().size();

  const OdDbObjectId first = OdDbDatabaseImpl::getImpl(db)->xrefScratchBlockId();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->xrefScratchBlockId(), first);
  EXPECT_EQ(odDbRecordTable(blocks.get())->recordIds().size(), before + 1);
  EXPECT_EQ(nameOf(first).substr(0, 2), "*U");

  // The pointer is a temporary, so the block is no longer held open when the next call looks at
  // it.
  first.openObject(OdDb::kForWrite)->setErasedState(true);
  const OdDbObjectId second = OdDbDatabaseImpl::getImpl(db)->xrefScratchBlockId();
  // A remembered id is not enough: once its block is erased, the next call makes a new block.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second.isErased());
}
