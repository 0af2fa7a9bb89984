// The polylines (lightweight ones included), meshes, vertices, face records and dimensions of a DWG
// drawing read the same values as its DXF twin: both reads are dumped and compared per handle, and
// the polylines of both reads own the same vertices in the same order.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "platform/filers/OdDbStub.h"
#include "tests/support/Corpus.h"
#include "tests/support/RecordingGeometry.h"

namespace {

struct ObjectDump {
  std::string className;
  std::vector<std::string> lines;  // "owner ..." first, then one line per group
};

// The objects of a dump by handle (the per-object part: "HANDLE CLASS owner OWNER" and the
// indented groups below it).
std::map<std::string, ObjectDump> objectsOf(const std::string& dump) {
  static const std::regex head("^([0-9A-F]+) (\\S+) (owner .*)$");
  std::map<std::string, ObjectDump> objects;
  std::istringstream in(dump);
  std::string line;
  ObjectDump* current = nullptr;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, head)) {
      current = &objects[m[1]];
      current->className = m[2];
      current->lines.push_back(m[3]);
    } else if (current && line.rfind("  ", 0) == 0) {
      current->lines.push_back(line.substr(2));
    } else {
      current = nullptr;
    }
  }
  return objects;
}

// Equal, or equal but for the last digits of the numbers (the DXF file holds its reals as text
// with 16 significant digits, the DWG file the doubles themselves).
bool sameLine(const std::string& a, const std::string& b) {
  if (a == b) return true;
  static const std::regex separators("[(),\\s]+");
  std::sregex_token_iterator ia(a.begin(), a.end(), separators, -1),
      ib(b.begin(), b.end(), separators, -1), end;
  for (; ia != end && ib != end; ++ia, ++ib) {
    const std::string x = *ia, y = *ib;
    if (x == y) continue;
    char* xEnd = nullptr;
    char* yEnd = nullptr;
    const double dx = std::strtod(x.c_str(), &xEnd), dy = std::strtod(y.c_str(), &yEnd);
    if (x.empty() || y.empty() || *xEnd || *yEnd) return false;
    if (std::fabs(dx - dy) > 1e-12 * std::max(1.0, std::fabs(dx))) return false;
  }
  return ia == end && ib == end;
}

int groupCode(const std::string& line) { return std::atoi(line.c_str()); }

const std::regex kCompared(
    "AcDb(2d|3d)?Polyline$|AcDbPolygonMesh|AcDbPolyFaceMesh|Vertex$|AcDbFaceRecord|"
    "Dimension$|AcDbSequenceEnd");

struct PolylineTwin {
  const char* dwg;
  const char* dxf;
  // Group codes left out of the comparison, with the reason.
  std::set<int> ignored;
  const char* why;
};

const char* const kSpaceText =
    "the DXF file holds an empty user text where the DWG file holds \" \"";

const PolylineTwin kTwins[] = {
    {"2000/TS1.dwg", "2000/TS1.dxf", {}, ""},
    {"2000/PolyLine2D.dwg", "2000/PolyLine2D.dxf", {}, ""},
    {"2000/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
    {"2000/entities-2d.dwg", "2000/entities-2d.dxf", {1}, kSpaceText},
    {"2000/entities-3d.dwg", "2000/entities-3d.dxf", {1}, kSpaceText},
    {"2010/gh209_1.dwg", "2010/gh209_1.dxf", {}, ""},
    {"2013/gh109_1.dwg",
     "2013/gh109_1.dxf",
     {2},
     "the two reads number the anonymous dimension blocks differently"},
    {"2018/LiveSection1.dwg", "2018/LiveSection1.dxf", {}, ""},
    // Lightweight polylines: arcs (bulges), constant and per-vertex widths, closed chains.
    {"2007/Donut.dwg", "2007/Donut.dxf", {}, ""},
    {"2007/Polygon.dwg", "2007/Polygon.dxf", {}, ""},
    {"2007/Polyline.dwg", "2007/Polyline.dxf", {}, ""},
    // The same drawing saved by later versions, which list the vertices instead of chaining them.
    {"2004/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
    {"2007/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
    {"2010/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
    {"2013/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
    {"2018/PolyLine3D.dwg", "2000/PolyLine3D.dxf", {}, ""},
};

std::vector<OdUInt64> ownedHandles(OdDbDatabase* db, OdUInt64 handle) {
  std::vector<OdUInt64> handles;
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  for (const OdDbObjectId& id : odDbPolylineOwnedIds(object.get()))
    handles.push_back(OdUInt64(id.handle()));
  if (const OdEntitySeqEndContainer* list = odDbPolylineOwnedList(object.get()))
    handles.push_back(OdUInt64(list->seqEndId().handle()));
  return handles;
}

TEST(PolylineAndDimensionTwin, PolylinesAndDimensionsReadAlikeFromBothFiles) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const PolylineTwin& twin : kTwins) {
    SCOPED_TRACE(std::string(twin.dwg) + " " + twin.why);
    const std::string base = kxtest::corpusDrawingsDir().string() + "/";
    kxdump::Kernel kernel;
    kxdump::ReadResult dwg = kxdump::readFile(kernel, base + twin.dwg);
    kxdump::ReadResult dxf = kxdump::readFile(kernel, base + twin.dxf);
    ASSERT_FALSE(dwg.db.isNull()) << dwg.recoverError;
    ASSERT_FALSE(dxf.db.isNull()) << dxf.recoverError;
    const auto fromDwg = objectsOf(kxdump::dump(dwg.db.get()));
    const auto fromDxf = objectsOf(kxdump::dump(dxf.db.get()));

    std::size_t compared = 0;
    std::size_t polylines = 0;
    for (const auto& [handle, object] : fromDxf) {
      if (!std::regex_search(object.className, kCompared)) continue;
      SCOPED_TRACE(handle + " " + object.className);
      const auto found = fromDwg.find(handle);
      ASSERT_NE(found, fromDwg.end());
      EXPECT_EQ(found->second.className, object.className);
      std::vector<std::string> a, b;
      for (const std::string& line : object.lines)
        if (!twin.ignored.count(groupCode(line))) a.push_back(line);
      for (const std::string& line : found->second.lines)
        if (!twin.ignored.count(groupCode(line))) b.push_back(line);
      bool same = a.size() == b.size();
      for (std::size_t i = 0; same && i < a.size(); ++i) same = sameLine(a[i], b[i]);
      EXPECT_TRUE(same) << "DXF:\n"
                        << ::testing::PrintToString(a) << "\nDWG:\n"
                        << ::testing::PrintToString(b);
      ++compared;

      const OdUInt64 value = std::stoull(handle, nullptr, 16);
      const std::vector<OdUInt64> owned = ownedHandles(dwg.db.get(), value);
      EXPECT_EQ(owned, ownedHandles(dxf.db.get(), value));
      if (std::regex_search(object.className, std::regex("(2d|3d)Polyline$|Mesh$"))) {
        // At least one vertex, and the SEQEND.
        EXPECT_GE(owned.size(), 2u);
        EXPECT_FALSE(owned.empty() || owned.back() == 0);
        ++polylines;
      }
    }
    // Every object of these classes that the DWG read made is one the DXF read made too.
    for (const auto& [handle, object] : fromDwg) {
      if (std::regex_search(object.className, kCompared)) {
        EXPECT_TRUE(fromDxf.count(handle)) << handle;
      }
    }
    EXPECT_GT(compared, 0u);
    if (std::string(twin.dwg).find("PolyLine") != std::string::npos) {
      EXPECT_GT(polylines, 0u);
    }
  }
}

// What a polyline or mesh draws: its primitives as the recording geometry logs them, with the
// data of a polyline primitive's segments.
std::vector<std::string> drawingOf(OdDbDatabase* db, OdUInt64 handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.geometry().onPline = [&](const OdGiPolyline& pline) {
    for (unsigned i = 0; i < pline.numVerts(); ++i) {
      OdGePoint2d point;
      pline.getPointAt(i, point);
      double start = 0, end = 0;
      pline.getWidthsAt(i, start, end);
      log.add("segment " + std::to_string(int(pline.segType(i))) + " " + KxDrawLog::num(point.x) +
              " " + KxDrawLog::num(point.y) + " " + KxDrawLog::num(pline.getBulgeAt(i)) + " " +
              KxDrawLog::num(start) + " " + KxDrawLog::num(end));
    }
  };
  if (!object.isNull()) object->drawInWorld(&draw);
  return log.only({"drawPolyline", "drawPline", "segment", "drawShell", "drawMesh"});
}

// Both reads draw every polyline and mesh alike, and every one draws something: the vertices
// chained (up to R2000) or listed in the DWG file reach the drawing as those of the DXF file.
TEST(PolylineAndDimensionTwin, PolylinesAndMeshesDrawAlikeFromBothFiles) {
  KX_SKIP_WITHOUT_CORPUS();
  std::set<std::string> drawnKinds;
  for (const PolylineTwin& twin : kTwins) {
    SCOPED_TRACE(twin.dwg);
    const std::string base = kxtest::corpusDrawingsDir().string() + "/";
    kxdump::Kernel kernel;
    kxdump::ReadResult dwg = kxdump::readFile(kernel, base + twin.dwg);
    kxdump::ReadResult dxf = kxdump::readFile(kernel, base + twin.dxf);
    ASSERT_FALSE(dwg.db.isNull()) << dwg.recoverError;
    ASSERT_FALSE(dxf.db.isNull()) << dxf.recoverError;
    for (const auto& [handle, object] : objectsOf(kxdump::dump(dxf.db.get()))) {
      if (!std::regex_search(object.className, std::regex("^AcDb(2d|3d)Polyline$|Mesh$"))) continue;
      SCOPED_TRACE(handle + " " + object.className);
      const OdUInt64 value = std::stoull(handle, nullptr, 16);
      const std::vector<std::string> fromDxf = drawingOf(dxf.db.get(), value);
      EXPECT_FALSE(fromDxf.empty());
      EXPECT_EQ(drawingOf(dwg.db.get(), value), fromDxf);
      drawnKinds.insert(object.className);
    }
  }
  // The corpus holds no polyface mesh.
  for (const char* kind : {"AcDb2dPolyline", "AcDb3dPolyline", "AcDbPolygonMesh"})
    EXPECT_TRUE(drawnKinds.count(kind)) << kind;
}

// With the host's PLINECACHE on, a read keeps the vertices of its 2D and 3D polylines in their
// caches: the polylines draw as without it, without rebuilding any vertex, and every object then
// opened (the dump opens them all) holds what it holds without the cache.
TEST(PolylineAndDimensionTwin, PolylinesReadWithTheVertexCacheAreTheSame) {
  KX_SKIP_WITHOUT_CORPUS();
  int cachedVertices = 0;
  for (const PolylineTwin& twin : kTwins) {
    for (const char* file : {twin.dwg, twin.dxf}) {
      SCOPED_TRACE(file);
      const std::string path = kxtest::corpusDrawingsDir().string() + "/" + file;
      kxdump::Kernel kernel;
      kxdump::ReadResult plain = kxdump::readFile(kernel, path);
      kernel.host().setPLINECACHE(1);
      kxdump::ReadResult cached = kxdump::readFile(kernel, path);
      ASSERT_FALSE(plain.db.isNull()) << plain.recoverError;
      ASSERT_FALSE(cached.db.isNull()) << cached.recoverError;
      const std::string plainDump = kxdump::dump(plain.db.get());
      for (const auto& [handle, object] : objectsOf(plainDump)) {
        if (!std::regex_search(object.className, std::regex("^AcDb(2d|3d)Polyline$"))) continue;
        SCOPED_TRACE(handle);
        const OdUInt64 value = std::stoull(handle, nullptr, 16);
        EXPECT_EQ(drawingOf(cached.db.get(), value), drawingOf(plain.db.get(), value));
        OdDbObjectPtr polyline = cached.db->getOdDbObjectId(value).openObject();
        for (const OdDbObjectId& id : odDbPolylineOwnedIds(polyline.get()))
          if (id.stub()->hasFlag(OdDbStubFlags::kPlaceholder)) ++cachedVertices;
      }
      EXPECT_EQ(kxdump::dump(cached.db.get()), plainDump);
    }
  }
  EXPECT_GT(cachedVertices, 0);
}

}  // namespace
