// The plainest LINEs of a DWG drawing from 2010 on stay in the object data the read holds until
// they are opened: the drawing must be the one a read that makes every object gives (a recover
// read leaves nothing in the file), its blocks must measure the same, and a line must draw from
// its kept ends and go back to the object data once let go unchanged.
#include <string>
#include <vector>
#include "DbDump.h"
#include "DwgReadSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbDwgLinesOnDemand.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/Corpus.h"

namespace {

class DwgLinesOnDemandTest : public DwgReadTest {
 protected:
  struct Read {
    OdDbDatabasePtr db;
    OdDbDwgLoadStats stats;
    std::size_t auditLines = 0;
  };
  Read read(const std::string& name, bool recover) {
    Read result;
    result.db = emptyDatabase();
    DwgReadAudit audit;
    OdDbDwgLoader loader(result.db.get(), recover ? &audit : nullptr);
    loader.readBytes(fileBytes(kxtest::corpusDrawing(name)), OdString(name));
    result.stats = loader.stats();
    result.auditLines = audit.lines.size();
    return result;
  }
  // The stubs of the drawing (by handle) bound unloaded to its source as lines.
  static std::vector<OdDbStub*> linesLeft(OdDbDatabase* db) {
    std::vector<OdDbStub*> left;
    for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
      OdDbStub* stub = db->getOdDbObjectId(handle).stub();
      if (odDbIsUnloaded(stub) && odDbUnloadedClass(stub) == OdDbLine::desc()) left.push_back(stub);
    }
    return left;
  }
  static OdDbDwgLinesOnDemand* sourceOf(OdDbDatabase* db) {
    return dynamic_cast<OdDbDwgLinesOnDemand*>(
        OdDbDatabaseImpl::getImpl(db)->m_onDemandSource.get());
  }
};

TEST_F(DwgLinesOnDemandTest, ADrawingsPlainestLinesStayInTheObjectData) {
  KX_SKIP_WITHOUT_CORPUS();
  const Read normal = read("2018/Dynblocks.dwg", false);
  const std::vector<OdDbStub*> left = linesLeft(normal.db.get());
  // Most of its 45,316 lines are of the plainest kind (some 3,300 carry extended data).
  EXPECT_GT(left.size(), 40000u);
  ASSERT_NE(sourceOf(normal.db.get()), nullptr);
  EXPECT_EQ(sourceOf(normal.db.get())->linesKept(), left.size());
  // Counted as read, as a read that makes them counts them; a recover read leaves none.
  const Read recovered = read("2018/Dynblocks.dwg", true);
  EXPECT_TRUE(linesLeft(recovered.db.get()).empty());
  EXPECT_EQ(normal.stats.objectsInMap, recovered.stats.objectsInMap);
  EXPECT_EQ(normal.stats.objectsRead, recovered.stats.objectsRead);
  EXPECT_EQ(normal.stats.objectsSkipped, recovered.stats.objectsSkipped);
  EXPECT_EQ(normal.stats.objectsPartlyRead, recovered.stats.objectsPartlyRead);
}

TEST_F(DwgLinesOnDemandTest, AKeptLinesStubCarriesTheMarksTheReadOfItsObjectLeaves) {
  KX_SKIP_WITHOUT_CORPUS();
  const Read normal = read("2018/Dynblocks.dwg", false);
  // The same read, every line made.
  OdDbDwgLoader::setLeavesPlainLines(false);
  Read made;
  try {
    made = read("2018/Dynblocks.dwg", false);
  } catch (...) {
    OdDbDwgLoader::setLeavesPlainLines(true);
    throw;
  }
  OdDbDwgLoader::setLeavesPlainLines(true);
  ASSERT_FALSE(linesLeft(normal.db.get()).empty());
  ASSERT_TRUE(linesLeft(made.db.get()).empty());
  // Modified, converted, referenced and never erased alike, the owner the same, whether the
  // stub holds its object or stands for a line left in the object data.
  constexpr OdUInt32 kMarks = OdDbStubFlags::kModified | OdDbStubFlags::kConverted |
                              OdDbStubFlags::kErasedMask | kOdDbStubReferenced;
  ASSERT_EQ(normal.db->nextFreeHandle(), made.db->nextFreeHandle());
  for (OdUInt64 handle = 1; handle < normal.db->nextFreeHandle(); ++handle) {
    const OdDbStub* left = normal.db->getOdDbObjectId(handle).stub();
    const OdDbStub* twin = made.db->getOdDbObjectId(handle).stub();
    ASSERT_EQ(left == nullptr, twin == nullptr) << "handle " << handle;
    if (!left) continue;
    EXPECT_EQ(left->flags() & kMarks, twin->flags() & kMarks) << "handle " << handle;
    EXPECT_EQ(left->owner().handle(), twin->owner().handle()) << "handle " << handle;
  }
}

TEST_F(DwgLinesOnDemandTest, EveryDrawingIsTheOneAReadMakingEachObjectGives) {
  KX_SKIP_WITHOUT_CORPUS();
  std::size_t compared = 0, withLinesLeft = 0;
  for (const std::string& name : dwgCorpusR13AndLater()) {
    SCOPED_TRACE(name);
    Read normal, recovered;
    try {
      normal = read(name, false);
      recovered = read(name, true);
    } catch (const OdError&) {
      continue;  // a drawing only a recover read takes, which leaves nothing in the file
    }
    if (normal.stats.version < OdDb::vAC24 || recovered.auditLines != 0) continue;
    ++compared;
    if (!linesLeft(normal.db.get()).empty()) ++withLinesLeft;
    // Every block measures the same before anything is opened: its lines from their kept ends.
    for (OdUInt64 handle = 1; handle < normal.db->nextFreeHandle(); ++handle) {
      OdDbObjectPtr block = normal.db->getOdDbObjectId(handle).openObject();
      auto* record = dynamic_cast<OdDbBlockTableRecord*>(block.get());
      if (!record) continue;
      OdDbObjectPtr twin = recovered.db->getOdDbObjectId(handle).openObject();
      ASSERT_NE(dynamic_cast<OdDbBlockTableRecord*>(twin.get()), nullptr);
      // (A block of texts cannot be measured here, without fonts: it fails alike.)
      const auto measure = [](const OdDbObject* block, OdGeExtents3d& box) {
        try {
          return OdDbBlockTableRecordImpl::getImpl(static_cast<const OdDbBlockTableRecord*>(block))
              ->computeExtents(box);
        } catch (const OdError& e) {
          return e.code();
        }
      };
      OdGeExtents3d measured, whole;
      const OdResult got = measure(record, measured);
      EXPECT_EQ(got, measure(twin.get(), whole)) << "block " << handle;
      if (got == eOk) {
        EXPECT_EQ(measured.minPoint(), whole.minPoint()) << "block " << handle;
        EXPECT_EQ(measured.maxPoint(), whole.maxPoint()) << "block " << handle;
      }
    }
    // Then every object opened, the lines made from their records, field for field.
    EXPECT_EQ(kxdump::dump(normal.db.get()), kxdump::dump(recovered.db.get()));
  }
  EXPECT_GT(compared, 10u);
  EXPECT_GT(withLinesLeft, 5u);
}

TEST_F(DwgLinesOnDemandTest, ALineDrawsFromItsKeptEndsAndGoesBackOnceLetGo) {
  KX_SKIP_WITHOUT_CORPUS();
  const Read normal = read("2018/Dynblocks.dwg", false);
  const std::vector<OdDbStub*> left = linesLeft(normal.db.get());
  ASSERT_FALSE(left.empty());
  OdDbDwgLinesOnDemand* source = sourceOf(normal.db.get());
  ASSERT_NE(source, nullptr);
  for (OdDbStub* stub : {left.front(), left[left.size() / 2], left.back()}) {
    OdGePoint3d ends[2];
    OdGeVector3d normalVector;
    const void* drawsLike = nullptr;
    ASSERT_TRUE(source->keptLineOf(stub, ends, normalVector, drawsLike));
    {
      OdDbObjectPtr opened = OdDbObjectId(stub).openObject();
      auto* line = dynamic_cast<OdDbLine*>(opened.get());
      ASSERT_NE(line, nullptr);
      EXPECT_FALSE(odDbIsUnloaded(stub));
      EXPECT_EQ(line->startPointValue(), ends[0]);
      EXPECT_EQ(line->endPointValue(), ends[1]);
      EXPECT_EQ(line->normalValue(), normalVector);
      // Lines that draw alike share their layer, which is the key.
      EXPECT_EQ(line->layerId().stub(), drawsLike);
    }
    // Let go unchanged, it stands in the object data again, and reads back the same.
    EXPECT_TRUE(odDbIsUnloaded(stub));
    OdDbObjectPtr again = OdDbObjectId(stub).openObject();
    auto* line = dynamic_cast<OdDbLine*>(again.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPointValue(), ends[0]);
  }
}

TEST_F(DwgLinesOnDemandTest, ARunOfKeptLinesIsAnsweredAsEachOfItsLinesIs) {
  KX_SKIP_WITHOUT_CORPUS();
  const Read normal = read("2018/Dynblocks.dwg", false);
  const std::vector<OdDbStub*> left = linesLeft(normal.db.get());
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(normal.db.get(), false);
  // A stretch of lines on one layer, then the line after it, on another.
  OdGiNestedLine first;
  const void* layer = nullptr;
  std::size_t from = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i + 1 < left.size() && length < 40; ++i) {
    const void* like = nullptr;
    ASSERT_TRUE(context.keptLineOf(left[i], first, like));
    if (like == layer) {
      ++length;
      continue;
    }
    layer = like;
    from = i;
    length = 1;
  }
  ASSERT_GE(length, 40u);
  std::vector<OdDbStub*> run(left.begin() + std::ptrdiff_t(from),
                             left.begin() + std::ptrdiff_t(from + 30));
  OdDbStub* otherLayer = nullptr;
  for (OdDbStub* stub : left) {
    const void* like = nullptr;
    if (context.keptLineOf(stub, first, like) && like != layer) otherLayer = stub;
  }
  ASSERT_NE(otherLayer, nullptr);
  OdDbStub* erased = run[12];
  ASSERT_EQ(OdDbObjectPtr(OdDbObjectId(erased).openObject(OdDb::kForWrite))->setErasedState(true),
            eOk);
  const OdDbObjectPtr heldOpen = OdDbObjectId(run[20]).openObject();
  struct Case {
    const char* name;
    std::vector<OdDbStub*> ids;
    const void* drawsLike;
    OdUInt32 count;
  };
  const std::vector<OdDbStub*> whole(run.begin(), run.begin() + 12);
  std::vector<OdDbStub*> withOther = whole;
  withOther[5] = otherLayer;
  std::vector<OdDbStub*> withNull = whole;
  withNull[3] = nullptr;
  const Case cases[] = {
      {"a run on one layer", whole, layer, 12},
      {"fewer asked than there are", whole, layer, 7},
      {"none asked", whole, layer, 0},
      {"cut by an erased line", std::vector<OdDbStub*>(run.begin() + 8, run.end()), layer, 22},
      {"cut by a line held open", std::vector<OdDbStub*>(run.begin() + 13, run.end()), layer, 17},
      {"cut by a line of another layer", withOther, layer, 12},
      {"cut by a null id", withNull, layer, 12},
      {"another layer's key", whole, otherLayer, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each line as keptLineOf answers it, one by one, against the run at once.
    std::vector<OdGiNestedLine> oneByOne(c.ids.size()), atOnce(c.ids.size());
    const OdUInt32 expected =
        context.OdGiContext::keptLinesLike(c.ids.data(), c.count, c.drawsLike, oneByOne.data());
    const OdUInt32 taken = context.keptLinesLike(c.ids.data(), c.count, c.drawsLike, atOnce.data());
    ASSERT_EQ(taken, expected);
    for (OdUInt32 i = 0; i < taken; ++i) {
      EXPECT_EQ(atOnce[i].id, c.ids[i]);
      EXPECT_EQ(atOnce[i].ends[0], oneByOne[i].ends[0]);
      EXPECT_EQ(atOnce[i].ends[1], oneByOne[i].ends[1]);
      EXPECT_EQ(atOnce[i].normal, oneByOne[i].normal);
      EXPECT_EQ(atOnce[i].drawable, nullptr);  // left as it was
    }
  }
  // The cuts fall where they should: the reference itself is not the subject, but a reference
  // that answered nothing would pass any run.
  std::vector<OdGiNestedLine> lines(30);
  EXPECT_EQ(context.keptLinesLike(run.data(), 30, layer, lines.data()), 12u);
  EXPECT_EQ(context.keptLinesLike(run.data() + 13, 17, layer, lines.data()), 7u);
  EXPECT_EQ(context.keptLinesLike(withOther.data(), 12, layer, lines.data()), 5u);
  EXPECT_EQ(context.keptLinesLike(withNull.data(), 12, layer, lines.data()), 3u);
}

// A kept line's record holds its place in the object data and its handles in 32 bits each: a
// line that needs more is made as any object, never kept with its handles cut short.
TEST(DwgLinesOnDemandRecord, OnlyALineWhosePlaceAndHandlesFit32BitsIsKept) {
  constexpr OdUInt64 kMost = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    OdUInt64 offset, owner, layer;
    bool fits;
  } const cases[] = {
      {"small", 0x1000, 0x1F, 0x10, true},
      {"each at 32 bits' most", kMost, kMost, kMost, true},
      {"model space's, no owner handle", 0x1000, 0, 0x10, true},
      {"place past 32 bits", kMost + 1, 0x1F, 0x10, false},
      {"owner past 32 bits", 0x1000, kMost + 1, 0x10, false},
      {"layer past 32 bits", 0x1000, 0x1F, OdUInt64(1) << 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDwgLinesOnDemand::Line line;
    line.owner = c.owner;
    line.layer = c.layer;
    EXPECT_EQ(OdDbDwgLinesOnDemand::fitsRecord(DwgObjectLocation{0x42, c.offset}, line), c.fits);
  }
}

}  // namespace
