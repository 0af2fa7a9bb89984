// The solids of corpus drawings, taken from the DXF files' solid entities in place: every face
// gives its surface, every vertex lies on the faces that use it, every edge's curve runs
// through its end vertices, and every parameter-space curve lands on its face at its edge's
// ends; the faces are counted by surface kind.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "modeler/model/AcisTopology.h"
#include "modeler/model/SurfaceRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/support/Corpus.h"

namespace {

const char* surfaceKindName(int kind) {
  switch (kind) {
    case 25:
      return "plane";
    case 29:
      return "sphere";
    case 30:
    case 32:
    case 73:
    case 74:
      return "cone or cylinder";
    case 31:
      return "torus";
    case 49:
      return "spline";
    default:
      return "other";
  }
}

struct CorpusTally {
  std::map<std::string, int> faces;
  int vertexChecks = 0;
  int edgeChecks = 0;
  int edgesWithoutCurve = 0;
  int pcurveChecks = 0;
};

double modelSize(ACIS::File& model) {
  OdGeExtents3d box;
  for (int i = 1; i <= model.vertexCount(); ++i)
    box.addPoint(static_cast<ACIS::Vertex*>(model.subentity(3, i))->position());
  return box.minPoint().distanceTo(box.maxPoint());
}

void checkModel(ACIS::File& model, CorpusTally& tally) {
  const double tol = 1e-6 * std::max(modelSize(model), 1.0);
  for (int i = 1; i <= model.faceCount(); ++i) {
    auto* face = static_cast<ACIS::Face*>(model.subentity(1, i));
    int kind = 0;
    ASSERT_TRUE(face->getSurfaceType(kind)) << "face " << i;
    ++tally.faces[surfaceKindName(kind)];
    std::unique_ptr<OdGeSurface> surface(face->getSurface());
    ASSERT_TRUE(surface) << "face " << i;
    ACIS::Loop* firstLoop = face->loop();
    for (ACIS::Loop* loop = firstLoop; loop;) {
      ACIS::Coedge* first = loop->coedge();
      for (ACIS::Coedge* c = first; c;) {
        ACIS::Edge* edge = c->edge();
        ACIS::Vertex* ends[] = {edge->startVertex(), edge->endVertex()};
        for (ACIS::Vertex* v : ends) {
          const OdGePoint3d p = v->position();
          EXPECT_LE(surface->closestPointTo(p).distanceTo(p), tol)
              << surfaceKindName(kind) << " face " << i;
          ++tally.vertexChecks;
        }
        std::unique_ptr<OdGeCurve3d> curve(edge->getCurve());
        if (!curve) {
          ++tally.edgesWithoutCurve;
        } else {
          OdGeInterval interval;
          curve->getInterval(interval);
          // The vertices lie on the curve, an open edge's at the ends of its interval.
          const bool closed = ends[0] == ends[1];
          for (ACIS::Vertex* v : ends) {
            const OdGePoint3d p = v->position();
            double d = curve->distanceTo(p);
            if (!closed && interval.isBounded())
              d = std::min(curve->evalPoint(interval.lowerBound()).distanceTo(p),
                           curve->evalPoint(interval.upperBound()).distanceTo(p));
            EXPECT_LE(d, tol) << "edge of face " << i << " curve kind " << curve->type();
          }
          ++tally.edgeChecks;
        }
        OdGeNurbCurve2d pcurve;
        if (loop->getParamCurve(c, pcurve)) {
          OdGeInterval interval;
          pcurve.getInterval(interval);
          for (double t : {interval.lowerBound(), interval.upperBound()}) {
            const OdGePoint3d onFace = surface->evalPoint(pcurve.evalPoint(t));
            const double d = std::min(onFace.distanceTo(ends[0]->position()),
                                      onFace.distanceTo(ends[1]->position()));
            EXPECT_LE(d, tol) << "pcurve of face " << i;
          }
          ++tally.pcurveChecks;
        }
        c = c->next();
        if (c == first) break;
      }
      loop = loop->nextLoop();
      if (loop == firstLoop) break;
    }
  }
}

CorpusTally tallyDrawing(const std::string& relative) {
  CorpusTally tally;
  const std::vector<std::string> texts = acistest::dxfModelTexts(kxtest::corpusDrawing(relative));
  EXPECT_FALSE(texts.empty()) << relative;
  for (const std::string& text : texts) {
    auto model = acistest::readModel(text);
    EXPECT_TRUE(model) << relative;
    if (model) checkModel(*model, tally);
  }
  return tally;
}

TEST(SurfaceCorpus, SolidsOfTheCorpusDrawingsEvaluateOnTheirFaces) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2000/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    const CorpusTally tally = tallyDrawing(drawing);
    EXPECT_EQ(tally.faces, (std::map<std::string, int>{{"plane", 7}}));
    EXPECT_EQ(tally.edgesWithoutCurve, 0);
    EXPECT_GT(tally.edgeChecks, 0);
  }
  // The surface drawing: planes, cones and cylinders, tori and spline faces, whose coedges
  // carry explicit parameter-space curves.
  const CorpusTally surfaces = tallyDrawing("2004/Surface.dxf");
  std::ostringstream counts;
  for (const auto& [kind, count] : surfaces.faces) counts << kind << " " << count << "; ";
  RecordProperty("Surface.dxf faces", counts.str());
  EXPECT_EQ(
      surfaces.faces,
      (std::map<std::string, int>{
          {"cone or cylinder", 5}, {"plane", 1}, {"sphere", 1}, {"spline", 4}, {"torus", 3}}));
  EXPECT_EQ(surfaces.pcurveChecks, 16);
  EXPECT_EQ(surfaces.edgesWithoutCurve, 0);
}

}  // namespace
