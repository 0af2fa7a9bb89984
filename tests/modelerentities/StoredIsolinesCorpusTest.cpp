// The isolines the authoring program stored with the corpus models are its own answer: for
// every model of a corpus drawing that keeps them, the renderer draws the isolines again for
// the same counts (the stored wires set aside) and each stored curve must have its computed
// counterpart on the same face, and each computed one its stored one.
//
// Tolerance: two curves are the same when every point of each lies within 0.1 % of the
// diagonal of the model's stored wires of the other (a symmetric Hausdorff distance); the
// computed curves are sampled at a tenth of that.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdGeomGrabber.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrTraversers.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeInterval.h"
#include "tests/support/Corpus.h"
#include "tests/support/RecordingGeometry.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRelativeTolerance = 1e-3;

// A world draw of a given ISOLINES whose curves are sampled to a given deviation.
class StoredIsolinesDraw : public KxRecordingWorldDraw {
 public:
  StoredIsolinesDraw(KxDrawLog& log, OdUInt32 isolines, double deviation)
      : KxRecordingWorldDraw(log), m_isolines(isolines), m_deviation(deviation) {}
  OdUInt32 isolineCount() const override { return m_isolines; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return m_deviation; }

 private:
  OdUInt32 m_isolines;
  double m_deviation;
};

// One wire as the points of a polyline close to it, on the face it belongs to.
struct WireCurve {
  OdInt32 face = 0;
  std::vector<OdGePoint3d> points;
  std::string what;
};

std::vector<OdGePoint3d> wireSamples(const OdGeCurve3d& curve, double from, double to, int count) {
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= count; ++i)
    points.push_back(curve.evalPoint(from + (to - from) * i / count));
  return points;
}

std::string describeWire(const wrWire& wire) {
  std::ostringstream out;
  out << "kind " << wire.kind << " on face " << -wire.faceIndex;
  if (!wire.points.empty()) {
    const OdGePoint3d& a = wire.points.front();
    const OdGePoint3d& b = wire.points.back();
    out << " from (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", "
        << b.z << ")";
  }
  if (wire.kind == 4) out << ", edge curve " << wire.acisIndex;
  return out.str();
}

// The wires as curves: polylines as they are, circles and arcs through their three points, edge
// curves (kind 4) from the entity's cached edge model. A wire that names nothing drawable
// stays without points, so that it matches nothing.
std::vector<WireCurve> wireCurvesOf(const std::vector<wrWire>& wires,
                                    OdDbModelerGeometryImpl& impl) {
  std::vector<WireCurve> curves;
  for (const wrWire& wire : wires) {
    WireCurve curve;
    curve.face = wire.faceIndex;
    curve.what = describeWire(wire);
    const std::vector<OdGePoint3d>& p = wire.points;
    if (wire.kind == 1) {
      curve.points = p;
    } else if ((wire.kind == 2 || wire.kind == 3) && p.size() == 3) {
      OdGe::ErrorCondition status = OdGe::kOk;
      OdGeCircArc3d arc;
      arc.set(p[0], p[1], p[2], status);
      if (status == OdGe::kOk) {
        OdGeInterval range;
        arc.getInterval(range);
        curve.points =
            wire.kind == 2
                ? wireSamples(arc, range.lowerBound(), range.lowerBound() + 2 * M_PI, 256)
                : wireSamples(arc, range.lowerBound(), range.upperBound(), 128);
      } else {
        curve.points = p;
      }
    } else if (wire.kind == 4) {
      const auto& edges = impl.edgeCurves();
      if (wire.acisIndex >= 0 && std::size_t(wire.acisIndex) < edges.size() &&
          edges[std::size_t(wire.acisIndex)]) {
        const OdGeCurve3d& edge = *edges[std::size_t(wire.acisIndex)];
        OdGeInterval range;
        edge.getInterval(range);
        if (range.isBounded())
          curve.points = wireSamples(edge, range.lowerBound(), range.upperBound(), 256);
      }
    }
    curves.push_back(std::move(curve));
  }
  return curves;
}

void placeWires(std::vector<WireCurve>& curves, const OdGeMatrix3d& placement) {
  for (WireCurve& c : curves)
    for (OdGePoint3d& p : c.points) p = placement * p;
}

double wireDistanceToSegment(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeVector3d ab = b - a;
  const double length = ab.lengthSqrd();
  const double t = length > 0.0 ? std::clamp((p - a).dotProduct(ab) / length, 0.0, 1.0) : 0.0;
  return p.distanceTo(a + ab * t);
}

double wireDistanceToPolyline(const OdGePoint3d& p, const std::vector<OdGePoint3d>& line) {
  if (line.size() == 1) return p.distanceTo(line.front());
  double best = HUGE_VAL;
  for (std::size_t i = 1; i < line.size(); ++i)
    best = std::min(best, wireDistanceToSegment(p, line[i - 1], line[i]));
  return best;
}

// The farthest any point of `a` (its vertices and the points between them) lies from `b`.
double wireDirectedDistance(const WireCurve& a, const WireCurve& b) {
  double worst = 0.0;
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    worst = std::max(worst, wireDistanceToPolyline(a.points[i], b.points));
    if (i + 1 < a.points.size())
      for (int k = 1; k < 8; ++k)
        worst = std::max(
            worst, wireDistanceToPolyline(a.points[i] + (a.points[i + 1] - a.points[i]) * (k / 8.0),
                                          b.points));
  }
  return worst;
}

double wireHausdorff(const WireCurve& a, const WireCurve& b) {
  if (a.points.empty() || b.points.empty() || a.face != b.face) return HUGE_VAL;
  return std::max(wireDirectedDistance(a, b), wireDirectedDistance(b, a));
}

double wiresDiagonal(const std::vector<WireCurve>& curves) {
  OdGeExtents3d box;
  for (const WireCurve& c : curves)
    for (const OdGePoint3d& p : c.points) box.addPoint(p);
  return box.isValidExtents() ? box.maxPoint().distanceTo(box.minPoint()) : 0.0;
}

// Each stored curve paired with the nearest unpaired computed one of its face; the pairs
// farther apart than the tolerance and the curves left over are the differences.
std::vector<std::string> wireDifferences(const std::vector<WireCurve>& stored,
                                         const std::vector<WireCurve>& computed, double tolerance) {
  std::vector<std::string> found;
  std::vector<bool> used(computed.size(), false);
  for (const WireCurve& s : stored) {
    double best = HUGE_VAL;
    std::size_t at = computed.size();
    for (std::size_t i = 0; i < computed.size(); ++i) {
      if (used[i]) continue;
      const double d = wireHausdorff(s, computed[i]);
      if (d < best) best = d, at = i;
    }
    if (at == computed.size() || best > tolerance) {
      std::ostringstream out;
      out << "stored " << s.what << " has no computed curve within " << tolerance;
      if (at != computed.size()) out << " (nearest " << best << ": " << computed[at].what << ")";
      found.push_back(out.str());
      continue;
    }
    used[at] = true;
  }
  for (std::size_t i = 0; i < computed.size(); ++i)
    if (!used[i]) found.push_back("computed " + computed[i].what + " was not stored");
  return found;
}

// The model's edges, sampled, in the body's own placement.
std::vector<WireCurve> edgesOfModel(OdDbModelerGeometryImpl& impl) {
  std::vector<WireCurve> edges;
  auto* modeler = dynamic_cast<OdModelerGeometryNRImpl*>(impl.modeler().get());
  if (!modeler || !modeler->file()) return edges;
  OdBrBrep brep;
  brep.set(modeler->file());
  OdBrBrepEdgeTraverser walk;
  if (walk.setBrep(brep) != odbrOK) return edges;
  for (; !walk.done(); walk.next()) {
    std::unique_ptr<OdGeCurve3d> curve = walk.getEdge().getCurve();
    if (!curve) continue;
    OdGeInterval range;
    curve->getInterval(range);
    if (!range.isBounded()) continue;
    WireCurve edge;
    edge.points = wireSamples(*curve, range.lowerBound(), range.upperBound(), 256);
    edges.push_back(std::move(edge));
  }
  return edges;
}

// An isoline that runs along an edge of its face is hidden under that edge in every picture;
// whether one is drawn there turns on rounding (a lattice line that falls on the boundary), in
// the authoring program as here, so such curves are left out of the comparison on both sides.
void dropCurvesOnEdges(std::vector<WireCurve>& curves, const std::vector<WireCurve>& edges,
                       double tolerance) {
  std::erase_if(curves, [&](const WireCurve& c) {
    if (c.points.empty()) return false;
    auto nearAnEdge = [&](const OdGePoint3d& p) {
      return std::any_of(edges.begin(), edges.end(), [&](const WireCurve& e) {
        return wireDistanceToPolyline(p, e.points) <= tolerance;
      });
    };
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      if (!nearAnEdge(c.points[i])) return false;
      if (i + 1 < c.points.size())
        for (int k = 1; k < 8; ++k)
          if (!nearAnEdge(c.points[i] + (c.points[i + 1] - c.points[i]) * (k / 8.0))) return false;
    }
    return true;
  });
}

bool isWireKeepingEntity(const OdDbEntity* entity) {
  return dynamic_cast<const OdDb3dSolid*>(entity) || dynamic_cast<const OdDbRegion*>(entity) ||
         dynamic_cast<const OdDbBody*>(entity) || dynamic_cast<const OdDbSurface*>(entity);
}

std::vector<std::string> corpusDwgDrawingsForWires() {
  std::vector<std::string> drawings;
  std::error_code error;
  for (fs::recursive_directory_iterator it(kxtest::corpusDrawingsDir(), error), end;
       !error && it != end; it.increment(error)) {
    std::string extension = it->path().extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (it->is_regular_file() && extension == ".dwg")
      drawings.push_back(it->path().lexically_relative(kxtest::corpusDrawingsDir()).string());
  }
  std::sort(drawings.begin(), drawings.end());
  return drawings;
}

// Models whose stored isolines follow from no rule of their geometry: identical faces keep
// other wires, so the wires tell how each solid was made, not what it is. The partial cylinders
// (fillets, part-round ends) of 71B and 721 are the same part with the same faces (a third of a
// turn and a quarter), yet 71B keeps one ruling on the first and two on the second, 721 three
// and one; the four quarter-turn cylinders of 70E keep one, three, two and one; the
// quarter-tube tori of 431, 436 and 43B keep no ring round the axis, those of 518, 5A7 and 5F7
// one at the middle of the tube, those of 716 and 72C one at 0.44 of it. The others here are
// copies of these parts (445 of 440, 731 and 737 of 71B and 721) or keep rulings alike on
// partial cylinders (B2, CB, 440). The renderer draws the lattice lines of ISOLINES for all of
// them alike, as it draws the 44 solids whose wires agree with their geometry.
struct KeptWiresApart {
  const char* drawing;
  const char* handle;
};
constexpr KeptWiresApart kWiresOfTheModelsHistory[] = {
    {"2007/ATMOS-DC22S.dwg", "B2"},  {"2007/ATMOS-DC22S.dwg", "CB"},
    {"2007/ATMOS-DC22S.dwg", "440"}, {"2007/ATMOS-DC22S.dwg", "445"},
    {"2007/ATMOS-DC22S.dwg", "518"}, {"2007/ATMOS-DC22S.dwg", "5A7"},
    {"2007/ATMOS-DC22S.dwg", "5F7"}, {"2007/ATMOS-DC22S.dwg", "70E"},
    {"2007/ATMOS-DC22S.dwg", "716"}, {"2007/ATMOS-DC22S.dwg", "71B"},
    {"2007/ATMOS-DC22S.dwg", "721"}, {"2007/ATMOS-DC22S.dwg", "72C"},
    {"2007/ATMOS-DC22S.dwg", "731"}, {"2007/ATMOS-DC22S.dwg", "737"},
};

bool keepsWiresOfItsHistory(const std::string& drawing, const std::string& handle) {
  return std::any_of(
      std::begin(kWiresOfTheModelsHistory), std::end(kWiresOfTheModelsHistory),
      [&](const KeptWiresApart& k) { return drawing == k.drawing && handle == k.handle; });
}

// What the modeler draws for the counts of the isoline key: the entity's own pair (whose key
// is their sum), else ISOLINES (the key); in the body's placement, as captured wires are kept.
bool computeIsolines(OdDbModelerGeometryImpl& impl, OdInt32 key, double tolerance,
                     std::vector<WireCurve>& curves) {
  std::vector<wrWire> drawn;
  KxDrawLog log;
  StoredIsolinesDraw draw(log, OdUInt32(std::max(key, 0)), tolerance / 10.0);
  {
    OdGeomGrabber<OdGiWorldDraw> grabber(drawn, draw);
    if (!impl.modeler()->drawInWorld(&grabber, impl.isolineDrawFlags(), impl.isolineCounts()))
      return false;
  }
  curves = wireCurvesOf(drawn, impl);
  OdGeMatrix3d body;
  if (impl.modeler()->bodyTransform(body)) placeWires(curves, body);
  return true;
}

std::vector<WireCurve> placedEdgesOf(OdDbModelerGeometryImpl& impl) {
  std::vector<WireCurve> edges = edgesOfModel(impl);
  OdGeMatrix3d body;
  if (impl.modeler()->bodyTransform(body)) placeWires(edges, body);
  return edges;
}

class StoredIsolinesCorpusTest : public ModelerTest {};

// The same drawing as DXF keeps no wires: each of its five surfaces, drawn for its own counts,
// gives the wires its DWG form keeps.
TEST_F(StoredIsolinesCorpusTest, TheDxfFormOfSurfaceDrawsTheWiresItsDwgFormKeeps) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr dwg = readCorpus("2004/Surface.dwg");
  OdDbDatabasePtr dxf = readCorpus("2004/Surface.dxf");
  ASSERT_FALSE(dwg.isNull());
  ASSERT_FALSE(dxf.isNull());
  int surfaces = 0;
  for (OdUInt64 handle = 1; handle < dwg->nextFreeHandle(); ++handle) {
    const OdDbObjectId id = dwg->getOdDbObjectId(handle);
    if (id.isNull()) continue;
    OdDbObjectPtr kept = id.openObject(OdDb::kForRead);
    if (!dynamic_cast<OdDbSurface*>(kept.get())) continue;
    SCOPED_TRACE("handle " + OdDbHandle(handle).ascii().toUtf8());
    auto* keptImpl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(kept.get()));
    std::vector<WireCurve> stored = wireCurvesOf(keptImpl->cachedIsolines().wires, *keptImpl);
    placeWires(stored, keptImpl->cachedIsolines().wireTransform);
    ASSERT_FALSE(stored.empty());
    const double tolerance = kRelativeTolerance * wiresDiagonal(stored);

    const OdDbObjectId twin = dxf->getOdDbObjectId(handle);
    ASSERT_FALSE(twin.isNull());
    OdDbObjectPtr drawn = twin.openObject(OdDb::kForRead);
    ASSERT_TRUE(dynamic_cast<OdDbSurface*>(drawn.get()));
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(drawn.get()));
    EXPECT_EQ(impl->cachedIsolines().isolineKey, -1);  // nothing kept: drawn anew
    std::vector<WireCurve> computed;
    ASSERT_TRUE(computeIsolines(*impl, keptImpl->cachedIsolines().isolineKey, tolerance, computed));
    const std::vector<WireCurve> edges = placedEdgesOf(*impl);
    dropCurvesOnEdges(stored, edges, tolerance);
    dropCurvesOnEdges(computed, edges, tolerance);
    for (const std::string& difference : wireDifferences(stored, computed, tolerance))
      ADD_FAILURE() << difference;
    ++surfaces;
  }
  EXPECT_EQ(surfaces, 5);
}

TEST_F(StoredIsolinesCorpusTest, EveryModelDrawsTheIsolinesItsDrawingKeeps) {
  KX_SKIP_WITHOUT_CORPUS();
  int models = 0, curves = 0, matched = 0, apart = 0;
  std::vector<std::string> drawingsWithWires;
  for (const std::string& drawing : corpusDwgDrawingsForWires()) {
    OdDbDatabasePtr db;
    try {
      db = readCorpus(drawing);
    } catch (const OdError&) {
      continue;  // the corpus tests of the readers say why
    }
    if (db.isNull()) continue;
    bool keeps = false;
    for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
      const OdDbObjectId id = db->getOdDbObjectId(handle);
      if (id.isNull()) continue;
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      auto* entity = dynamic_cast<OdDbEntity*>(object.get());
      if (!entity || !isWireKeepingEntity(entity)) continue;
      auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
      // The wires as the file brought them: a drawing replaces them once it draws anew.
      const wrIsolines stored = impl->cachedIsolines();
      if (stored.isolineKey == -1) continue;
      keeps = true;
      ++models;
      SCOPED_TRACE(drawing + " handle " + OdDbHandle(handle).ascii().toUtf8());
      std::vector<WireCurve> storedCurves = wireCurvesOf(stored.wires, *impl);
      placeWires(storedCurves, stored.wireTransform);
      const double tolerance = std::max(kRelativeTolerance * wiresDiagonal(storedCurves), 1e-9);

      std::vector<WireCurve> computedCurves;
      ASSERT_TRUE(computeIsolines(*impl, stored.isolineKey, tolerance, computedCurves));
      std::vector<WireCurve> edges = placedEdgesOf(*impl);
      dropCurvesOnEdges(storedCurves, edges, tolerance);
      dropCurvesOnEdges(computedCurves, edges, tolerance);
      const std::vector<std::string> found =
          wireDifferences(storedCurves, computedCurves, tolerance);
      const std::string handleText = OdDbHandle(handle).ascii().toUtf8();
      if (keepsWiresOfItsHistory(drawing, handleText)) {
        // Still apart, or the list says something that is no longer so.
        EXPECT_FALSE(found.empty());
        ++apart;
        continue;
      }
      ++matched;
      curves += int(storedCurves.size());
      for (const std::string& difference : found) ADD_FAILURE() << difference;
    }
    if (keeps) drawingsWithWires.push_back(drawing);
  }
  // The drawings that keep isolines: a cone, a box and a region (planes, no isolines), the five
  // surface kinds, the boiler of 58 solids.
  EXPECT_EQ(drawingsWithWires,
            (std::vector<std::string>{"2000/Cone.dwg", "2000/TS1.dwg", "2004/Surface.dwg",
                                      "2007/ATMOS-DC22S.dwg"}));
  EXPECT_EQ(models, 66);
  EXPECT_EQ(apart, int(std::size(kWiresOfTheModelsHistory)));
  EXPECT_EQ(matched, 52);
  EXPECT_GT(curves, 300);
}

}  // namespace
