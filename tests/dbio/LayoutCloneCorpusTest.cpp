// Copying each paper layout of real drawings, within the drawing and into a new one: the copy's
// block holds an entity of the same class for each of the layout's, none of them the source's
// own, and the drawing with its copies is still one a DXF write and read take without recovery.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "DbDump.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"

namespace {

// The ids and class names of a block's entities, in order.
std::vector<std::pair<OdDbObjectId, std::string>> layoutCloneEntities(const OdDbObjectId& blockId) {
  // An id that opens something other than a block record gives the same empty list as a block
  // without entities.
  std::vector<std::pair<OdDbObjectId, std::string>> entities;
  OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
  // The smart pointer the cast returns is gone at the end of this statement. The raw pointer stays
  // good because object above holds the record open until the function returns.
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return entities;
  // Entities are listed in the block's own order, and the tests compare two lists position by
  // position, so this order is part of the result.
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.emplace_back(it->objectId(), it->entity()->isA()->name().toUtf8());
  return entities;
}

class LayoutCloneCorpus : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps GoogleTest from running the test body, so the tests below need
    // to check only for each single drawing.
    KX_SKIP_WITHOUT_CORPUS();
    DxfReadTest::SetUp();
  }
};

// Copies go into the drawing they come from, and the drawing is written out once, after its last
// copy, so the round trip carries sources and copies together.
TEST_F(LayoutCloneCorpus, EveryPaperLayoutCopiesWithItsEntities) {
  int copied = 0;
  for (const char* drawing : {"2004/material.dwg", "2013/gh44-error.dwg", "2018/Dynblocks.dwg"}) {
    const std::string path = dxfread::corpusPath(drawing);
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(drawing);
    kxdump::ReadResult read = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(read.db) << read.recoverError;
    OdDbDatabase* db = read.db.get();
    // The ids are gathered before the first copy, since each copy adds a layout to this same
    // drawing. The loop below thus visits the source layouts alone and makes no copy of a copy.
    // The braces also let go of the dictionary before the copying starts.
    std::vector<OdDbObjectId> layouts;
    {
      OdDbObjectPtr dictionary = db->idOfLayoutDictionary(false).openObject();
      for (const auto& [name, id] :
           odDbEntryDictionary(OdDbDictionary::cast(dictionary.get()).get())->entries())
        layouts.push_back(id);
    }
    for (const OdDbObjectId& id : layouts) {
      OdDbLayoutPtr layout = OdDbLayoutPtr(id.openObject());
      if (layout.isNull() || layout->isModelLayout()) continue;
      // A layout "Layout1" gives "Copy of Layout1", which also keeps the copy's name apart from
      // its source's.
      const OdString name = u"Copy of " + layout->getLayoutName();
      SCOPED_TRACE(name.toUtf8());
      const auto before = layoutCloneEntities(layout->getBlockTableRecordId());
      const OdDbObjectId copyId = odDbLayoutManager()->cloneLayout(layout.get(), db, name);
      layout.release();
      ASSERT_FALSE(copyId.isNull());
      const auto after =
          layoutCloneEntities(OdDbLayoutPtr(copyId.openObject())->getBlockTableRecordId());
      // Equal sizes are asserted, not merely expected, because the loop below indexes both lists
      // with one counter.
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].second, before[i].second) << i;
        // Both lists come from one database, so their ids can be compared: an equal id would mean
        // that the copy's block holds the source's entity itself.
        EXPECT_NE(after[i].first, before[i].first) << i;
      }
      ++copied;
    }
    kxdump::ReadResult again = kxdump::readBytes(kernel(), kxdump::writeDxf(db));
    ASSERT_TRUE(again.db) << again.recoverError;
    // A read can give a database and still have needed recovery, so having a database is not
    // enough here.
    EXPECT_FALSE(again.recovered) << again.normalError;
  }
  // The count stays zero when none of the three files is there, or when those found hold the model
  // layout alone. The test then reports a skip, not a success that checked nothing.
  if (copied == 0) GTEST_SKIP() << "no corpus drawing with a paper layout";
}

// Into a new drawing: what the entities refer to comes along, so that the new drawing, read
// back from its DXF, holds each copy with as many entities as its source.
TEST_F(LayoutCloneCorpus, EveryPaperLayoutCopiesIntoANewDrawing) {
  int copied = 0;
  for (const char* drawing : {"2004/material.dwg", "2013/gh44-error.dwg", "2018/Dynblocks.dwg"}) {
    const std::string path = dxfread::corpusPath(drawing);
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(drawing);
    kxdump::ReadResult read = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(read.db) << read.recoverError;
    // Each source drawing gets a target of its own, which takes all of its paper layouts: from the
    // second one on, a layout is copied into a drawing that already holds earlier copies.
    OdDbDatabasePtr target = kernel().host().newDatabase(true, 0);
    // Names and counts are kept as plain values, because they are checked against a third
    // database, the one read back from the target's DXF.
    std::vector<std::pair<std::string, std::size_t>> expected;
    // The dictionary may stay open during this loop, as the copies go into the target and leave
    // the dictionary being walked unchanged.
    OdDbObjectPtr dictionary = read.db->idOfLayoutDictionary(false).openObject();
    for (const auto& [name, id] :
         odDbEntryDictionary(OdDbDictionary::cast(dictionary.get()).get())->entries()) {
      OdDbLayoutPtr layout = OdDbLayoutPtr(id.openObject());
      if (layout.isNull() || layout->isModelLayout()) continue;
      const OdString copyName = u"From " + layout->getLayoutName();
      SCOPED_TRACE(copyName.toUtf8());
      const auto before = layoutCloneEntities(layout->getBlockTableRecordId());
      const OdDbObjectId copyId =
          odDbLayoutManager()->cloneLayout(layout.get(), target.get(), copyName);
      ASSERT_FALSE(copyId.isNull());
      const auto after =
          layoutCloneEntities(OdDbLayoutPtr(copyId.openObject())->getBlockTableRecordId());
      ASSERT_EQ(after.size(), before.size());
      // Only the classes are compared: the ids belong to two databases, so their being different
      // would prove nothing.
      for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].second, before[i].second);
      expected.emplace_back(copyName.toUtf8(), after.size());
      ++copied;
    }
    dictionary.release();
    // A warning with the words "left out" counts as a failed copy; other warnings are let through.
    for (const std::string& warning : kernel().host().m_warnings)
      EXPECT_EQ(warning.find("left out"), std::string::npos) << warning;
    const std::string dxf = kxdump::writeDxf(target.get());
    kxdump::ReadResult again = kxdump::readBytes(kernel(), dxf);
    ASSERT_TRUE(again.db) << again.recoverError;
    EXPECT_FALSE(again.recovered) << again.normalError;
    for (const auto& [name, count] : expected) {
      // The copy is found again by its name, since an id of the target has no meaning in the
      // database read back.
      const OdDbObjectId id = odDbLayoutManager()->findLayoutNamed(again.db.get(), OdString(name));
      ASSERT_FALSE(id.isNull()) << name;
      EXPECT_EQ(layoutCloneEntities(OdDbLayoutPtr(id.openObject())->getBlockTableRecordId()).size(),
                count)
          << name;
    }
  }
  if (copied == 0) GTEST_SKIP() << "no corpus drawing with a paper layout";
}

}  // namespace
