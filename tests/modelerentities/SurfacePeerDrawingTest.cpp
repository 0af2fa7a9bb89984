// Surfaces of every kind as an independent writer makes them: ezdxf (the system's python) writes
// one small drawing per kind, and beside it the mesh its own reader makes of the body. Each
// surface reads as its kind and draws edges and isolines that lie on that mesh's faces and
// cover its every edge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

namespace fs = std::filesystem;

struct PeerMesh {
  std::vector<OdGePoint3d> vertices;
  std::vector<std::vector<int>> faces;
};

PeerMesh readPeer(const fs::path& path) {
  PeerMesh mesh;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      double x = 0, y = 0, z = 0;
      words >> x >> y >> z;
      mesh.vertices.emplace_back(x, y, z);
    } else if (kind == "f") {
      std::vector<int> face;
      for (int i = 0; words >> i;) face.push_back(i);
      mesh.faces.push_back(face);
    }
  }
  return mesh;
}

double distanceToSegment(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeVector3d ab = b - a;
  const double length2 = ab.dotProduct(ab);
  const double t = length2 > 0 ? std::clamp((p - a).dotProduct(ab) / length2, 0.0, 1.0) : 0.0;
  return p.distanceTo(a + ab * t);
}

// The distance of a point from a triangle.
double distanceToTriangle(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b,
                          const OdGePoint3d& c) {
  const OdGeVector3d n = (b - a).crossProduct(c - a);
  const double edges = std::min(
      {distanceToSegment(p, a, b), distanceToSegment(p, b, c), distanceToSegment(p, c, a)});
  if (n.isZeroLength()) return edges;
  const OdGeVector3d unit = n.normal();
  const double height = (p - a).dotProduct(unit);
  const OdGePoint3d q = p - unit * height;
  // Inside when q is on the inner side of all three edges.
  const auto side = [&](const OdGePoint3d& u, const OdGePoint3d& v) {
    return (v - u).crossProduct(q - u).dotProduct(unit) >= 0;
  };
  return side(a, b) && side(b, c) && side(c, a) ? std::fabs(height) : edges;
}

// The world coordinates of every polyline the modeler draws.
class SegmentGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    OdInt32 marker) override {
    KxRecordingGeometry::drawPolyline(count, points, normal, marker);
    std::vector<OdGePoint3d> line;
    for (OdInt32 i = 0; i < count; ++i) line.push_back(modelToWorldMatrix() * points[i]);
    lines.push_back(line);
  }
  std::vector<std::vector<OdGePoint3d>> lines;
};

class SegmentWorldDraw : public KxRecordingDrawT<OdGiWorldDraw, SegmentGeometry> {
 public:
  // As a view of the drawing asks: isolines are drawn too.
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.01; }
  explicit SegmentWorldDraw(KxDrawLog& log)
      : KxRecordingDrawT(log, m_ownTraits), m_ownTraits(log) {}
  OdGiWorldGeometry& worldGeometry() const override {
    return const_cast<SegmentGeometry&>(m_geometry);
  }
  void drawNestedDrawable(const OdGiDrawable* drawable) override { drawable->drawInWorld(this); }

 private:
  KxRecordingTraits m_ownTraits;
};

class SurfacePeerDrawingTest : public ModelerTest {
 public:
  static void SetUpTestSuite() {
    s_folder = fs::temp_directory_path() / ("kx_surface_peers_" + std::to_string(::getpid()));
    const std::string command = "/usr/bin/python3 '" KX_TEST_DATA_DIR
                                "/write_surface_drawings.py' '" +
                                s_folder.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    s_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void TearDownTestSuite() { fs::remove_all(s_folder); }

 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    if (s_status == 77 || s_status == 127) GTEST_SKIP() << "no /usr/bin/python3 with ezdxf";
    ASSERT_EQ(s_status, 0) << "the drawings could not be written";
  }
  OdDbDatabasePtr read(const std::string& name) {
    std::ifstream in(s_folder / (name + ".dxf"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    auto stream = OdMemoryStream::createNew();
    stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    stream->rewind();
    return m_host.readDrawingStream(stream.get());
  }
  static OdDbEntityPtr onlyEntity(OdDbDatabase* db) {
    OdDbBlockTableRecordPtr space(db->idOfModelSpaceBlock().openObject());
    OdDbBlockEntityIteratorPtr it = space->newIterator();
    EXPECT_FALSE(it->done());
    OdDbEntityPtr entity =
        it->done() ? OdDbEntityPtr() : OdDbEntityPtr(it->objectId().openObject());
    if (!it->done()) it->step();
    EXPECT_TRUE(it->done()) << "one entity";
    return entity;
  }

  static fs::path s_folder;
  static int s_status;
};
fs::path SurfacePeerDrawingTest::s_folder;
int SurfacePeerDrawingTest::s_status = -1;

TEST_F(SurfacePeerDrawingTest, EveryKindDrawsTheEdgesOfThePeersMesh) {
  struct Kind {
    const char* drawing;
    OdRxClass* (*cls)();
  };
  const Kind kinds[] = {
      {"surface_extruded", &OdDbExtrudedSurface::desc},
      {"surface_lofted", &OdDbLoftedSurface::desc},
      {"surface_revolved", &OdDbRevolvedSurface::desc},
      {"surface_swept", &OdDbSweptSurface::desc},
      {"surface_plane", &OdDbPlaneSurface::desc},
      // AC1024 keeps it as a plain surface marked by its round-trip record.
      {"surface_nurbs", &OdDbNurbSurface::desc},
  };
  // The writer keeps six digits in its SAT text: an edge drawn along its line's direction and
  // the mesh's corner points may part by a few millionths.
  constexpr double kTolerance = 1e-5;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.drawing);
    OdDbDatabasePtr db = read(kind.drawing);
    ASSERT_FALSE(db.isNull());
    OdDbEntityPtr entity = onlyEntity(db.get());
    ASSERT_FALSE(entity.isNull());
    EXPECT_EQ(entity->isA(), kind.cls());
    const PeerMesh peer = readPeer(s_folder / (std::string(kind.drawing) + ".peer"));
    ASSERT_FALSE(peer.faces.empty());

    KxDrawLog log;
    SegmentWorldDraw draw(log);
    entity->drawInWorld(&draw);
    const std::vector<std::vector<OdGePoint3d>>& lines = draw.geometry().lines;
    // More lines than the mesh has edges: the isolines are there too.
    ASSERT_GT(lines.size(), peer.faces.size() * 4);
    // Every point drawn, of the edges and of the isolines, lies on a face of the peer's mesh...
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> edges;
    for (const std::vector<int>& face : peer.faces)
      for (std::size_t i = 0; i < face.size(); ++i)
        edges.emplace_back(peer.vertices[face[i]], peer.vertices[face[(i + 1) % face.size()]]);
    const auto onAFace = [&](const OdGePoint3d& p) {
      for (const std::vector<int>& face : peer.faces)
        for (std::size_t i = 1; i + 1 < face.size(); ++i)
          if (distanceToTriangle(p, peer.vertices[face[0]], peer.vertices[face[i]],
                                 peer.vertices[face[i + 1]]) < kTolerance)
            return true;
      return false;
    };
    const auto drawnThrough = [&](const OdGePoint3d& p) {
      for (const std::vector<OdGePoint3d>& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
          if (distanceToSegment(p, line[i], line[i + 1]) < kTolerance) return true;
      return false;
    };
    for (const std::vector<OdGePoint3d>& line : lines)
      for (const OdGePoint3d& p : line) EXPECT_TRUE(onAFace(p)) << p.x << " " << p.y << " " << p.z;
    // ... and every edge of the mesh is drawn, its ends and its middle.
    for (const auto& [a, b] : edges)
      for (double t : {0.0, 0.5, 1.0}) {
        const OdGePoint3d p = a + (b - a) * t;
        EXPECT_TRUE(drawnThrough(p)) << p.x << " " << p.y << " " << p.z;
      }
  }
}

TEST_F(SurfacePeerDrawingTest, TheNurbsSurfaceKeepsItsRoundTripData) {
  OdDbDatabasePtr db = read("surface_nurbs");
  ASSERT_FALSE(db.isNull());
  OdDbEntityPtr entity = onlyEntity(db.get());
  ASSERT_EQ(entity->isA(), OdDbNurbSurface::desc());
  const auto* impl = static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(entity.get()));
  EXPECT_TRUE(impl->m_decomposed);
  EXPECT_EQ(impl->m_roundTripData, (std::vector<OdUInt8>{1, 2, 3, 4}));
}

}  // namespace
