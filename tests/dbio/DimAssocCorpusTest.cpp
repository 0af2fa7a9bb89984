// The dimension associativity records of the corpus ("DIMASSOC", 82 in three DWG drawings and two
// in TS1's DXF files): each reads to the last bit of its record as the drawing's reader frames it,
// dumps as AcDbDimAssoc, names its dimension, writes back bit for bit through the DWG stream
// writer of its version and comes back the same through the copy filer and a DXF round trip; the
// points its snap references give (an end, start or middle of a line found by the geometry
// parameter, a perpendicular's foot, a circle's centre) are the dimension's definition points.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "DbDump.h"
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbDimAssoc.h"
#include "db/core/object/OdDbHandleIds.h"
#include "db/io/OdDbDwgLoader.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/dbcore/DwgRecordReading.h"

namespace {

struct CorpusDimAssoc {
  const char* drawing;
  std::size_t records;
};
const CorpusDimAssoc kDrawings[] = {
    {"2018/Dynblocks.dwg", 12},
    {"2000/TS1.dwg", 2},
    {"2013/gh44-error.dwg", 68},
};

// The dump's part of each object of `className`, by handle.
std::map<std::string, std::string> dumpedObjectsOf(const std::string& dump,
                                                   const std::string& className) {
  std::map<std::string, std::string> objects;
  std::istringstream lines(dump);
  std::string line, current;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != ' ') {
      const std::size_t space = line.find(' ');
      const bool wanted = space != std::string::npos &&
                          line.compare(space + 1, className.size() + 1, className + " ") == 0;
      current = wanted ? line.substr(0, space) : std::string();
    }
    if (!current.empty()) objects[current] += line + "\n";
  }
  return objects;
}

// The 3D points an object files as DXF groups 10 to 16.
std::vector<OdGePoint3d> dxfPointsOf(const OdDbObject* object) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT,
                                                object->hostDatabase());
  object->writeDxfFields(filer.get());
  std::vector<OdGePoint3d> points;
  for (const OdDbDxfGroup& group : filer->groups())
    if (group.code >= 10 && group.code <= 16)
      if (const auto* point = std::get_if<OdGePoint3d>(&group.value)) points.push_back(*point);
  return points;
}

// The bits of a reader from where it stands to `end`, as text.
std::string bitsOf(DwgBitReader& reader, OdUInt64 end) {
  std::string bits;
  while (reader.bitPosition() < end) bits += reader.readBit() ? '1' : '0';
  return bits;
}

bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b) {
  const auto near = [](double x, double y) {
    return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
  };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// The point a reference's snap gives on the object of its main path, when that is a line or a
// circle of this drawing; false for other geometry and for objects inside external drawings.
bool snappedPoint(const OdDbOsnapPointRef& ref, OdGePoint3d& point, std::string& kind) {
  if (ref.mainPath.ids.size() != 1 || !ref.mainPath.xrefHandles.empty()) return false;
  OdDbObjectPtr object = ref.mainPath.ids[0].openObject();
  if (object.isNull()) return false;
  kind = object->isA()->name().toUtf8();
  const std::vector<OdGePoint3d> points = dxfPointsOf(object.get());
  if (kind == "AcDbLine" && points.size() == 2) {
    // Lines are parametrised from 0 at the start to 1 at the end.
    const double t = ref.geometryParameter;
    point = points[0] + (points[1] - points[0]) * t;
    return true;
  }
  if (kind == "AcDbCircle" && ref.snapType == OdDbOsnapPointRef::kCenter && !points.empty()) {
    point = points[0];
    return true;
  }
  return false;
}

class DimAssocCorpus : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    DxfReadTest::SetUp();
  }

  // Reads the record into `object` as the drawing's reader does, ids resolved by `db`; the bits
  // each stream leaves unread.
  struct Unread {
    OdUInt64 main = 0, strings = 0, handles = 0;
  };
  static OdResult readAsTheLoaderDoes(const DwgFile& file, const DwgRawObject& raw,
                                      OdDbDatabase* db, OdDbDimAssoc* object, Unread& unread) {
    OdDbHandleIds ids(db);
    OdStaticRxObject<OdDwgFileStream> filer;
    filer.setResolver(&ids);
    filer.setDatabase(db);
    const DwgBitReader record = odDbDwgSetRecordStreams(file, raw, filer);
    DwgBitReader& main = filer.main();
    // None of these records carries extended data.
    if (main.readBitShort() != 0) return eNotImplementedYet;
    filer.setRecordHandleStream(record, raw.handleStreamStart);
    const OdResult result = object->readDwgFields(&filer);
    unread.main = main.bitsLeft();
    unread.strings = filer.stringStream() ? filer.stringStream()->bitsLeft() : 0;
    unread.handles = filer.handleStream()->bitsLeft();
    return result;
  }

  static std::vector<DwgRawObject> dimAssocRecords(const DwgFile& file) {
    int number = -1;
    for (const DwgClassRecord& cls : file.classes())
      if (cls.dxfName == OdString(u"DIMASSOC")) number = cls.number;
    std::vector<DwgRawObject> records;
    for (const DwgObjectLocation& location : file.objectMap()) {
      const DwgRawObject raw = file.frameObject(location);
      if (raw.type == number) records.push_back(raw);
    }
    return records;
  }
};

}  // namespace

TEST_F(DimAssocCorpus, EveryRecordReadsToItsLastBitAndWritesBackBitForBit) {
  std::size_t total = 0;
  for (const CorpusDimAssoc& entry : kDrawings) {
    SCOPED_TRACE(entry.drawing);
    const std::string path = dxfread::corpusPath(entry.drawing);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << entry.drawing << " in the corpus";
    kxdump::ReadResult read = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(read.db) << read.normalError;
    ASSERT_FALSE(read.recovered) << read.normalError;
    const std::unique_ptr<DwgFile> file = DwgFile::readFile(path);
    const int version = file->version().version;
    const std::vector<DwgRawObject> records = dimAssocRecords(*file);
    ASSERT_EQ(records.size(), entry.records);
    for (const DwgRawObject& raw : records) {
      SCOPED_TRACE(raw.handle);
      OdDbDimAssocPtr fresh = OdDbDimAssoc::createObject();
      Unread unread;
      ASSERT_EQ(readAsTheLoaderDoes(*file, raw, read.db.get(), fresh.get(), unread), eOk);
      EXPECT_EQ(unread.main, 0u);
      EXPECT_EQ(unread.strings, 0u);
      // The handle stream ends on a whole byte.
      EXPECT_LT(unread.handles, 8u);

      // The drawing's own object is of the class, not a proxy, and names the dimension whose
      // extension dictionary holds it.
      OdDbObjectPtr object = read.db->getOdDbObjectId(raw.handle).openObject();
      OdDbDimAssoc* assoc = OdDbDimAssoc::cast(object.get()).get();
      ASSERT_NE(assoc, nullptr);
      OdDbObjectPtr dictionary = assoc->owningObjectId().openObject();
      ASSERT_FALSE(dictionary.isNull());
      EXPECT_EQ(assoc->dimObjId(), dictionary->owningObjectId());

      // Written at the drawing's version and read back, the streams come out the same again.
      OdStaticRxObject<OdDwgFileStreamWriter> first(version);
      assoc->writeDwgFields(&first);
      OdDbHandleIds ids(read.db.get());
      OdStaticRxObject<OdDwgFileStream> reader;
      readWrittenRecord(reader, first, read.db.get(), ids);
      // The record's own bits after its extended data's empty size are what the writer writes
      // (from R2007 on its texts stand apart).
      {
        DwgBitReader original = file->objectReader(raw);
        original.setBitPosition(raw.fieldsStart + 2);
        DwgBitReader written = dwgReaderOf(first.main(), "written");
        EXPECT_EQ(bitsOf(written, first.main().bitSize()),
                  bitsOf(original, raw.hasStringStream ? raw.stringStart : raw.handleStreamStart));
      }
      // Read back into the drawing's own object, as a read of the written drawing would.
      object.release();
      OdDbObjectPtr again = read.db->getOdDbObjectId(raw.handle).openObject(OdDb::kForWrite);
      ASSERT_EQ(again->readDwgFields(&reader), eOk);
      EXPECT_EQ(reader.main().bitsLeft(), 0u);
      OdStaticRxObject<OdDwgFileStreamWriter> second(version);
      again->writeDwgFields(&second);
      EXPECT_EQ(second.main().bytes(), first.main().bytes());
      EXPECT_EQ(second.main().bitSize(), first.main().bitSize());
      EXPECT_EQ(second.handles().bytes(), first.handles().bytes());
      if (version >= OdDb::vAC21) {
        EXPECT_EQ(second.strings().bytes(), first.strings().bytes());
      }
      ++total;
    }
  }
  EXPECT_EQ(total, 82u);
}

// What the reader made of the bits, checked against the drawing: the dimension or leader's
// definition points are where the snaps put them.
TEST_F(DimAssocCorpus, SnapsGiveTheDimensionsDefinitionPoints) {
  std::map<std::string, std::size_t> checked;
  std::size_t missed = 0;
  for (const CorpusDimAssoc& entry : kDrawings) {
    SCOPED_TRACE(entry.drawing);
    const std::string path = dxfread::corpusPath(entry.drawing);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << entry.drawing << " in the corpus";
    kxdump::ReadResult read = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(read.db) << read.normalError;
    for (const auto& [handle, text] :
         dumpedObjectsOf(kxdump::dump(read.db.get()), "AcDbDimAssoc")) {
      OdDbObjectPtr object =
          read.db->getOdDbObjectId(OdDbHandle(std::stoull(handle, nullptr, 16))).openObject();
      const OdDbDimAssoc* assoc = OdDbDimAssoc::cast(object.get()).get();
      ASSERT_NE(assoc, nullptr) << handle;
      OdDbObjectPtr dimension = assoc->dimObjId().openObject();
      ASSERT_FALSE(dimension.isNull()) << handle;
      std::vector<OdGePoint3d> definition = dxfPointsOf(dimension.get());
      // A diameter's centre is halfway between its two chord points (10 and 15).
      if (dimension->isA()->name() == OdString(u"AcDbDiametricDimension") && definition.size() >= 3)
        definition.push_back(definition[0] + (definition[2] - definition[0]) * 0.5);
      for (int point = OdDbDimAssoc::kFirstPoint; point <= OdDbDimAssoc::kFourthPoint; ++point) {
        // The reference and the points it was taken from, each on the dimension.
        for (OdDbOsnapPointRefPtr ref = assoc->pointRef(OdDbDimAssoc::Point(point)); !ref.isNull();
             ref = ref->lastPointRef) {
          OdGePoint3d snapped;
          std::string kind;
          if (!snappedPoint(*ref, snapped, kind)) continue;
          bool found = false;
          for (const OdGePoint3d& candidate : definition)
            found = found || samePoint(snapped, candidate);
          if (!found) {
            ++missed;
            ADD_FAILURE() << handle << " point " << point << " snap " << int(ref->snapType)
                          << " on " << kind << " (" << snapped.x << ", " << snapped.y << ")";
          }
          ++checked[kind + " snap " + std::to_string(ref->snapType)];
        }
      }
    }
  }
  EXPECT_EQ(missed, 0u);
  // Lines' ends (1), starts (13), middles (2) and perpendicular feet (8), and circles' centres (3).
  const std::map<std::string, std::size_t> expected = {
      {"AcDbCircle snap 3", 2}, {"AcDbLine snap 1", 38}, {"AcDbLine snap 13", 53},
      {"AcDbLine snap 2", 12},  {"AcDbLine snap 8", 4},
  };
  EXPECT_EQ(checked, expected);
}

// A DXF round trip (`kxdump --again`) keeps every record's dump; the authoring program's DXF of
// TS1 holds what its DWG does.
TEST_F(DimAssocCorpus, DxfRoundTripAndTheAuthorsDxfAgree) {
  for (const char* drawing : {"2018/Dynblocks.dwg", "2000/TS1.dwg", "2013/gh44-error.dwg",
                              "2000/TS1.dxf", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    const std::string path = dxfread::corpusPath(drawing);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << drawing << " in the corpus";
    kxdump::ReadResult first = kxdump::readFile(kernel(), path);
    ASSERT_TRUE(first.db) << first.normalError;
    const auto dumped = dumpedObjectsOf(kxdump::dump(first.db.get()), "AcDbDimAssoc");
    EXPECT_FALSE(dumped.empty());
    kxdump::ReadResult again = kxdump::readBytes(kernel(), kxdump::writeDxf(first.db.get()));
    ASSERT_TRUE(again.db) << again.recoverError;
    EXPECT_EQ(dumpedObjectsOf(kxdump::dump(again.db.get()), "AcDbDimAssoc"), dumped);

    // Through the copy filer, as undo and copies take an object.
    for (const auto& [handle, text] : dumped) {
      OdDbObjectPtr object =
          first.db->getOdDbObjectId(OdDbHandle(std::stoull(handle, nullptr, 16))).openObject();
      auto filer =
          OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, first.db.get());
      object->writeDwgFields(filer.get());
      filer->rewind();
      OdDbDimAssocPtr copy = OdDbDimAssoc::createObject();
      ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
      EXPECT_EQ(filer->log().position(), filer->log().size());
      auto original =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, first.db.get());
      auto copied =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, first.db.get());
      object->writeDxfFields(original.get());
      copy->writeDxfFields(copied.get());
      // The copy has no handle or owner of its own: its fields from the subclass on compare.
      auto own = [](const OdDbMemoryDxfFiler& f) {
        std::vector<OdDbDxfGroup> groups = f.groups();
        auto marker = std::find_if(groups.begin(), groups.end(),
                                   [](const OdDbDxfGroup& g) { return g.code == 100; });
        groups.erase(groups.begin(), marker);
        return groups;
      };
      const auto a = own(*original), b = own(*copied);
      ASSERT_EQ(a.size(), b.size()) << handle;
      for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].code, b[i].code) << handle;
        EXPECT_TRUE(a[i].value == b[i].value) << handle << " group " << a[i].code;
      }
    }
  }
  kxdump::ReadResult dwg = kxdump::readFile(kernel(), dxfread::corpusPath("2000/TS1.dwg"));
  kxdump::ReadResult dxf = kxdump::readFile(kernel(), dxfread::corpusPath("2000/TS1.dxf"));
  ASSERT_TRUE(dwg.db && dxf.db);
  EXPECT_EQ(dumpedObjectsOf(kxdump::dump(dwg.db.get()), "AcDbDimAssoc"),
            dumpedObjectsOf(kxdump::dump(dxf.db.get()), "AcDbDimAssoc"));
}
