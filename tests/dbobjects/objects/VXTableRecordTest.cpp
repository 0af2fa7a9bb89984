// Viewport entity headers: their DWG fields through a copy, their DXF groups, the on/off state
// an old drawing's headers hand to their viewports after the read, the rebuild from the paper
// layout before an older save and the erase before a newer one.
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/objects/views/OdDbVXTableRebuild.h"
#include "db/objects/views/OdDbVXTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Fills the VX table of a fresh drawing with headers and checks what copying, DXF output, naming,
// loading, rebuilding and saving do to them. The base fixture makes paper-space viewports and the
// headers that point to them; the derived one reads the table back, erased headers included, as
// plain values that compare as a whole. Both work on the one database in m_db, which lasts from
// SetUp to TearDown. A rebuild pairs headers with viewports by position, so its results are
// compared index by index with the list the paper layout gives.
class VXTableRecordTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    // The database goes before the base class tears down its own setup, the reverse of the order
    // in SetUp.
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // Hands back the id alone: the pointers to the viewport and its block close on return, so a test
  // can open the viewport again for writing.
  OdDbObjectId paperViewport() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    OdDbObjectPtr space = m_db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite);
    return OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(viewport.get());
  }
  // A header in the drawing's VX table for the viewport.
  OdDbObjectId header(const OdDbObjectId& viewport, bool on, const OdString& name) {
    OdDbVXTableRecordPtr record = OdDbVXTableRecord::createObject();
    // An empty name skips setName, so the record enters the table with the name it was created
    // with. A given name is set before add, because the table may replace it there.
    if (!name.isEmpty()) record->setName(name);
    record->setViewportId(viewport);
    record->setIsOn(on);
    OdDbObjectPtr table = m_db->idOfVXTable().openObject(OdDb::kForWrite);
    return OdDbSymbolTable::cast(table.get())->add(record.get());
  }
  OdDbDatabasePtr m_db;
};

TEST_F(VXTableRecordTest, FieldsGoThroughACopyAndIntoDxf) {
  const OdDbObjectId viewport = paperViewport();
  OdDbVXTableRecordPtr source = OdDbVXTableRecord::createObject();
  source->setIsOn(true);
  source->setViewportId(viewport);
  // The table's own id stands here merely as an id that is not null and easy to recognise in the
  // copy.
  source->setNextRecordId(m_db->idOfVXTable());
  OdDbVXTableRecordPtr copy = OdDbVXTableRecord::createObject();
  copy->duplicateContentsFrom(source.get());
  EXPECT_TRUE(copy->isOn());
  EXPECT_EQ(copy->viewportId(), viewport);
  EXPECT_EQ(copy->nextRecordId(), m_db->idOfVXTable());

  // A header without a name (every one after the first) still writes its groups.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, m_db.get());
  source->writeDxfFields(dxf.get());
  std::vector<int> codes;
  for (const OdDbDxfGroup& group : dxf->groups()) codes.push_back(group.code);
  // Only the last three groups count: the flag, then two handles. What the base classes write in
  // front may change without breaking this check.
  const std::vector<int> tail(codes.end() - 3, codes.end());
  EXPECT_EQ(tail, (std::vector<int>{290, 338, 348}));
}

// Only the second record goes through the name checks, named "1": the others keep their names,
// empty or repeated.
TEST_F(VXTableRecordTest, TheTableNamesTheSecondRecordOnly) {
  std::vector<OdDbObjectId> added;
  for (const char* name : {"First", "Second", "", ""})
    added.push_back(header({}, false, OdString::fromUtf8(name)));
  std::vector<std::string> names;
  // The temporary pointer lives to the end of the statement, so the name is converted before the
  // record closes.
  for (const OdDbObjectId& id : added)
    names.push_back(OdDbVXTableRecordPtr(id.openObject())->getName().toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "1", "", ""}));
  OdDbObjectPtr table = m_db->idOfVXTable().openObject();
  std::size_t walked = 0;
  // Four records went in, two of them with equal empty names; four steps show that the walk goes
  // by record and that no name hides another.
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTable::cast(table.get())->makeIterator();
       !it->done(); it->step())
    ++walked;
  EXPECT_EQ(walked, added.size());
}

TEST_F(VXTableRecordTest, TheReadHandsTheOnStateToTheViewports) {
  const OdDbObjectId on = paperViewport();
  const OdDbObjectId off = paperViewport();
  header(on, true, u"First");
  header(off, false, u"");
  // A header that names nothing is passed over.
  header(OdDbObjectId(), false, u"");
  // Switched on first, so that the off state found below can only come from the header.
  OdDbViewportPtr(off.openObject(OdDb::kForWrite))->setOn(true);
  odDbVXRecordsAfterLoad(m_db.get());
  EXPECT_TRUE(OdDbViewportPtr(on.openObject())->isOn());
  EXPECT_FALSE(OdDbViewportPtr(off.openObject())->isOn());
}

// The headers in table order: name, viewport, next header, on state, erased.
struct VXHeader {
  std::string name;
  OdDbObjectId viewport, next;
  bool on = false, erased = false;
  // Compares every field, so one added later joins the checks by itself. headerOf and the expected
  // values fill the struct by position, which makes the field order matter.
  bool operator==(const VXHeader&) const = default;
};

class VXTableRebuildTest : public VXTableRecordTest {
 protected:
  // The false given to makeIterator and to step keeps erased headers in the walk. Without it the
  // left-over headers would drop out and the indexes would no longer cover the whole table.
  std::vector<OdDbObjectId> headerIds() {
    std::vector<OdDbObjectId> ids;
    OdDbObjectPtr table = m_db->idOfVXTable().openObject();
    for (OdDbSymbolTableIteratorPtr it =
             OdDbSymbolTable::cast(table.get())->makeIterator(true, false);
         !it->done(); it->step(true, false))
      ids.push_back(it->getRecordId());
    return ids;
  }
  VXHeader headerOf(const OdDbObjectId& id) {
    // The second argument lets an erased header be opened too; its fields are still read like
    // those of a live one.
    OdDbVXTableRecordPtr record = OdDbVXTableRecordPtr(id.openObject(OdDb::kForRead, true));
    return {record->getName().toUtf8(), record->viewportId(), record->nextRecordId(),
            record->isOn(), record->isMarkedErased()};
  }
};

TEST_F(VXTableRebuildTest, ThreeViewportsGetLinkedHeaders) {
  const std::vector<OdDbObjectId> viewports = {paperViewport(), paperViewport(), paperViewport()};
  OdDbViewportPtr(viewports[1].openObject(OdDb::kForWrite))->setOn(false);
  // Three stale headers, one erased: all are taken again.
  header(viewports[2], true, u"First");
  header(OdDbObjectId(), false, u"");
  const OdDbObjectId erased = header(OdDbObjectId(), true, u"");
  ASSERT_EQ(erased.openObject(OdDb::kForWrite)->setErasedState(true), eOk);

  odRebuildVXTable(m_db.get());
  const std::vector<OdDbObjectId> ids = headerIds();
  OdDbObjectPtr layout =
      OdDbBlockTableRecordPtr(m_db->idOfPaperSpaceBlock().openObject())->getLayoutId().openObject();
  const OdDbObjectIdArray shown = OdDbLayout::cast(layout.get())->collectViewportIds();
  // Stops the test here on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(ids.size(), shown.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    // With three headers, index 0 expects the name "1" and a link to ids[1], while index 2 expects
    // an empty name and a null link that ends the chain.
    const VXHeader expected = {i == 0 ? "1" : "", shown[i],
                               i + 1 < ids.size() ? ids[i + 1] : OdDbObjectId(),
                               OdDbViewportPtr(shown[i].openObject())->isDisplayed(), false};
    EXPECT_EQ(headerOf(ids[i]), expected);
    OdDbObjectPtr viewport = shown[i].openObject();
    // The link runs both ways: the header names its viewport, and the viewport's impl keeps the id
    // of its header.
    EXPECT_EQ(static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(viewport.get()))->m_vxRecordId,
              ids[i]);
  }
  // The two checks that follow need the layout to list exactly the viewports made above, with the
  // switched-off one at index 1.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(headerOf(ids[0]).on);
  EXPECT_FALSE(headerOf(ids[1]).on);  // the viewport switched off
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(m_db.get())->m_firstVXRecordId, ids[0]);
}

TEST_F(VXTableRebuildTest, LeftOverHeadersAreErasedAndANewerSaveErasesTheTable) {
  paperViewport();
  for (int i = 0; i < 5; ++i) header(OdDbObjectId(), false, i == 0 ? u"First" : u"");
  odRebuildVXTable(m_db.get());
  OdDbObjectPtr layout =
      OdDbBlockTableRecordPtr(m_db->idOfPaperSpaceBlock().openObject())->getLayoutId().openObject();
  const std::size_t shown = OdDbLayout::cast(layout.get())->collectViewportIds().size();
  layout.release();
  // Without more headers than viewports nothing would be left over, and the erase check would
  // prove nothing.
  ASSERT_LT(shown, 5u);
  const std::vector<OdDbObjectId> ids = headerIds();
  ASSERT_EQ(ids.size(), 5u);
  // If the layout shows one viewport, header 0 stays and headers 1 to 4 are erased but remain in
  // the table.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(headerOf(ids[i]).erased, i >= shown) << i;

  // The older version comes first: once the table is erased, nothing could show that a save to
  // AC1015 leaves it alone.
  odDbVXTableConvertForSave(m_db.get(), 0, OdDb::vAC15);
  EXPECT_FALSE(m_db->idOfVXTable().isErased());
  odDbVXTableConvertForSave(m_db.get(), 0, OdDb::vAC18);
  EXPECT_TRUE(m_db->idOfVXTable().isErased());
}

// What the database's reactors hear of its change brackets, in order.
class BracketEvents : public OdDbDatabaseReactor {
 public:
  void changeBracketOpened(const OdDbDatabase*) override { events.push_back("open"); }
  void changeBracketClosed(const OdDbDatabase*) override { events.push_back("close"); }
  void changeBracketAborted(const OdDbDatabase*) override { events.push_back("abort"); }
  std::vector<std::string> events;
};

TEST_F(VXTableRebuildTest, TheRebuildIsOneChangeBracketAbortedWhenItFails) {
  paperViewport();
  OdStaticRxObject<BracketEvents> reactor;
  // The reactor lives on this function's stack while the database lasts until TearDown, which is
  // why it is removed at the end.
  m_db->addReactor(&reactor);
  m_db->endChangeBracket();  // none open: nothing to tell
  odRebuildVXTable(m_db.get());
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"open", "close"}));

  // A table id that names an object of another class ends the rebuild inside the bracket.
  reactor.events.clear();
  // The id is swapped directly in the impl and stays swapped, so nothing after this point can
  // count on idOfVXTable.
  OdDbDatabaseImpl::getImpl(m_db.get())->m_tableIds[OdDbDatabaseImpl::kVXTable] =
      m_db->idOfNamedObjectsDictionary();
  bool refused = false;
  try {
    odRebuildVXTable(m_db.get());
  } catch (const OdError_NotThatKindOfClass&) {
    refused = true;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"open", "abort"}));
  // An abort has to bring the depth back to zero just as a normal end does.
  EXPECT_EQ(m_db->changeBracketDepth(), 0);
  m_db->removeReactor(&reactor);
}

}  // namespace
