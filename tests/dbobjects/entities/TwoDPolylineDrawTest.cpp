// A 2D polyline hands its curve vertices to the geometry where they are stored: every answer
// of that polyline primitive must be the one its lightweight copy gives, for vertices kept as
// records or in the vertex cache, with frame points and erased vertices among them.
#include <algorithm>
#include <cstdio>
#include <functional>
#include "OldPolylineTestSupport.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "platform/kernel/OdError.h"

namespace {
std::string exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}
std::string exact(const OdGePoint2d& p) { return "(" + exact(p.x) + "," + exact(p.y) + ")"; }
std::string exact(const OdGePoint3d& p) {
  return "(" + exact(p.x) + "," + exact(p.y) + "," + exact(p.z) + ")";
}
std::string exact(const OdGeVector3d& v) {
  return "(" + exact(v.x) + "," + exact(v.y) + "," + exact(v.z) + ")";
}

// One answer, or the error the query raised.
std::string answer(const std::function<std::string()>& query) {
  try {
    return query();
  } catch (const OdError& error) {
    return "error " + std::to_string(int(error.code()));
  }
}

// Every answer of a polyline primitive, one past the last vertex included.
std::vector<std::string> answersOf(const OdGiPolyline& pline) {
  std::vector<std::string> out = {
      "verts " + std::to_string(pline.numVerts()) + " closed " + std::to_string(pline.isClosed()),
      "normal " + exact(pline.normal()) + " elevation " + exact(pline.elevation()) + " thickness " +
          exact(pline.thickness()),
      "constant " + exact(pline.getConstantWidth()) + " hasWidth " +
          std::to_string(pline.hasWidth()) + " plinegen " + std::to_string(pline.hasPlinegen())};
  for (unsigned i = 0; i <= pline.numVerts(); ++i) {
    const std::string at = "#" + std::to_string(i) + " ";
    out.push_back(at + "type " + std::to_string(int(pline.segType(i))));
    out.push_back(at + answer([&] {
                    OdGePoint2d p;
                    pline.getPointAt(i, p);
                    return "point " + exact(p);
                  }));
    out.push_back(at + answer([&] { return "bulge " + exact(pline.getBulgeAt(i)); }));
    out.push_back(at + answer([&] {
                    double s = 0, e = 0;
                    pline.getWidthsAt(i, s, e);
                    return "widths " + exact(s) + " " + exact(e);
                  }));
    out.push_back(at + answer([&] {
                    OdGeLineSeg2d line;
                    pline.getLineSegAt(i, line);
                    return "line2d " + exact(line.startPoint()) + exact(line.endPoint());
                  }));
    out.push_back(at + answer([&] {
                    OdGeLineSeg3d line;
                    pline.getLineSegAt(i, line);
                    return "line3d " + exact(line.startPoint()) + exact(line.endPoint());
                  }));
    out.push_back(at + answer([&] {
                    OdGeCircArc3d arc;
                    pline.getArcSegAt(i, arc);
                    return "arc3d " + exact(arc.center()) + exact(arc.normal()) +
                           exact(arc.refVec()) + exact(arc.radius()) + " " + exact(arc.startAng()) +
                           " " + exact(arc.endAng());
                  }));
  }
  return out;
}

// The draw log and the primitive's answers of one drawing.
std::vector<std::string> drawingOf(const OdDbEntity* entity) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  std::vector<std::string> answers;
  draw.geometry().onPline = [&](const OdGiPolyline& pline) { answers = answersOf(pline); };
  EXPECT_TRUE(entity->drawInWorld(&draw));
  log.lines.insert(log.lines.end(), answers.begin(), answers.end());
  return log.lines;
}

// Applied to a case's polyline after its vertices are appended.
using PolylineChange = std::function<void(OdDb2dPolyline*, const std::vector<OdDbObjectId>&)>;

struct DrawCase {
  const char* name;
  std::vector<Vertex2d> vertices;
  bool closed = false;
  PolylineChange change = PolylineChange();
};

class TwoDPolylineDrawTest : public OldPolylineTest {
 protected:
  void expectDrawnAsItsCopy(const DrawCase& c, bool vertexCache) {
    SCOPED_TRACE(std::string(c.name) + (vertexCache ? " (vertex cache)" : " (vertex records)"));
    OdDbObjectId id;
    {
      OdDb2dPolylinePtr polyline = add2d(c.vertices, c.closed);
      if (c.change) c.change(polyline.get(), odDbPolylineOwnedIds(polyline.get()));
      id = polyline->selfId();
    }
    if (vertexCache) {
      m_host.setPLINECACHE(1);
      OdDbObjectPtr polyline = id.openObject(OdDb::kForWrite);
      odDbCacheVerticesAfterLoad(polyline.get());
      m_host.setPLINECACHE(0);
      ASSERT_NE(odDbVertexCacheOf(polyline.get()), nullptr);
    }
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject().get());
    OdDbPolylinePtr copy = OdDbPolyline::createObject();
    ASSERT_EQ(copy->copyFromOldStyle(polyline.get(), true), eOk);
    const std::vector<std::string> drawn = drawingOf(polyline.get());
    EXPECT_EQ(drawn, drawingOf(copy.get()));
    // Both answering "off" would also agree: the flag must reach the primitive.
    const std::string plinegen = (polyline->polylineFlags() & 0x80) ? "plinegen 1" : "plinegen 0";
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& line) {
      return line.find(plinegen) != std::string::npos;
    }));
  }
};

void eraseEntry(const std::vector<OdDbObjectId>& ids, std::size_t index) {
  ASSERT_EQ(ids.at(index).openObject(OdDb::kForWrite)->setErasedState(true), eOk);
}
}  // namespace

TEST_F(TwoDPolylineDrawTest, AnswersAsItsLightweightCopy) {
  const std::vector<DrawCase> cases = {
      {"open lines with a repeated point", {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {-1, 7}}},
      {"closed with arcs both ways", {{0, 0, 0.5}, {4, 0}, {4, 3, -1.0}, {0, 3, 0.25}}, true},
      {"closed back onto its first point", {{0, 0, 0.3}, {5, 1}, {0, 0}}, true},
      // No bulge beyond the tolerance: the copy keeps none, every segment is straight.
      {"only bulges below the tolerance", {{0, 0, 1e-12}, {3, 0, -1e-11}, {3, 3}}},
      // One arc: the tiny bulges are kept as they are.
      {"a tiny bulge beside an arc", {{0, 0, 1e-12}, {3, 0, 0.75}, {3, 3}, {0, 5}}, true},
      {"one constant width", {{0, 0, 0, 0.5, 0.5}, {3, 0, 0.2, 0.5, 0.5}, {3, 3, 0, 0.5, 0.5}}},
      {"widths equal within the tolerance",
       {{0, 0, 0, 0.5, 0.5 + 1e-12}, {3, 0, 0, 0.5 - 1e-12, 0.5}, {3, 3, 0, 0.5, 0.5}}},
      // Five vertices: the closing arc runs from the fifth back to the first.
      {"tapered and varying widths",
       {{0, 0, 0, 0, 1},
        {3, 0, 0.4, 1, 1},
        {3, 3, 0, 2, 0},
        {0, 3, 0, 0, 0},
        {-1, 1.5, 0.5, 0.3, 0.1}},
       true},
      {"widths only on a later vertex", {{0, 0}, {3, 0}, {3, 3, 0, 0, 0.25}, {6, 3}}},
      {"frame points and a fit point",
       {{0, 0, 0, 1, 1, kOdDb2dVertexSplineFrame},
        {1, 1, 0, 0, 0, kOdDb2dVertexSplineFit},
        {2, 0, 0, 0, 0, kOdDb2dVertexSplineFrame},
        {3, 1, 0, 0, 0, kOdDb2dVertexSplineFit},
        {4, 0, 0, 0, 0, kOdDb2dVertexSplineFrame}}},
      {"a single vertex", {{2, 3, 0.5, 1, 1}}, true},
      {"widths left to the polyline's defaults",
       {{0, 0}, {3, 0}, {3, 3}},
       false,
       [](OdDb2dPolyline* polyline, const std::vector<OdDbObjectId>& ids) {
         polyline->setDefaultStartWidth(0.75);
         polyline->setDefaultEndWidth(0.25);
         auto* record =
             static_cast<OdDb2dVertexImpl*>(ids.at(1).openObject(OdDb::kForWrite)->impl());
         record->setStartWidth(-1.0);
         record->setEndWidth(-1.0);
       }},
      {"tilted plane, elevation and thickness",
       {{0, 0, 0.5, 0.1, 0.2}, {4, 0}, {4, 3}},
       true,
       [](OdDb2dPolyline* polyline, const std::vector<OdDbObjectId>&) {
         polyline->setNormal(OdGeVector3d(0.0, 3.0, 4.0));
         polyline->setElevation(-2.5);
         OdDb2dPolylineImpl::getImpl(polyline)->m_thickness = 1.5;
       }},
      {"linetype generation through the vertices",
       {{0, 0}, {4, 0}, {4, 3}},
       false,
       [](OdDb2dPolyline* polyline, const std::vector<OdDbObjectId>&) {
         OdDb2dPolylineImpl::getImpl(polyline)->m_flags |= 0x80;
       }},
      {"erased vertices, the first among them",
       {{9, 9}, {0, 0, 0.5}, {4, 0}, {5, 5}, {4, 3}},
       true,
       [](OdDb2dPolyline*, const std::vector<OdDbObjectId>& ids) {
         eraseEntry(ids, 0);
         eraseEntry(ids, 3);
       }},
  };
  for (const DrawCase& c : cases)
    for (bool vertexCache : {false, true}) expectDrawnAsItsCopy(c, vertexCache);
}

// Outside a drawing a 2D polyline holds its vertices itself: they are drawn as well.
TEST_F(TwoDPolylineDrawTest, FreeStandingPolylineDrawsTheVerticesItHolds) {
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0)}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(p);
    polyline->appendVertex(vertex.get());
  }
  DrawnPline drawn;
  drawPline(polyline.get(), drawn);
  ASSERT_TRUE(drawn.drawn);
  ASSERT_EQ(drawn.pline.numVerts(), 3u);
  OdGePoint2d last;
  drawn.pline.getPointAt(2, last);
  EXPECT_EQ(last, OdGePoint2d(4, 3));
}
