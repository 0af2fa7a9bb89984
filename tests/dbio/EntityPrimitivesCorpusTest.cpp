// Real drawings of the corpus, one entity kind each, drawn through the vectorizer and its conveyor
// into a logging sink: every entity reaches the sink as its own primitive (a circle as a circle,
// an arc as an arc, a lightweight polyline as one polyline with its bulges, widths and closed
// flag for the wide-polyline path, rays and construction lines as infinite lines).
#include <gtest/gtest.h>
#include "DbDump.h"
#include "VectorizeIntoSink.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiModule.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "tests/support/Corpus.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// The logging sink, with what the wide-polyline path receives spelled out: vertex count, closed
// flag, arc segments and widths.
class PolylineLoggingSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  void plineProc(const OdGiPolyline& pline, const OdGeMatrix3d*, OdUInt32, OdUInt32) override {
    int arcs = 0;
    for (unsigned int i = 0; i < pline.numVerts(); ++i)
      if (pline.segType(i) == OdGiPolyline::kArc) ++arcs;
    add("plineProc verts=" + std::to_string(pline.numVerts()) +
        " closed=" + std::to_string(int(pline.isClosed())) + " arcs=" + std::to_string(arcs) +
        " width=" + std::to_string(int(pline.hasWidth() || pline.getConstantWidth() > 0.0)));
  }
};

// What the model-space entities of the drawing hand to the sink, one line per primitive.
std::vector<std::string> drawModelSpace(OdDbDatabase* db) {
  KxDrawLog log;
  PolylineLoggingSink sink(log);
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject().get());
  dbio::vectorizeIntoSink(db, sink, [&](OdGiBaseVectorizer& vectorizer) {
    for (OdDbBlockEntityIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr entity = it->entity();
      vectorizer.drawNested(entity.get());
    }
  });
  return log.lines;
}

struct Case {
  const char* drawing;
  // Everything the drawing's model space hands to the sink, in order.
  std::vector<std::string> primitives;
};

class EntityPrimitivesCorpus : public ::testing::TestWithParam<const char*> {};

// The same drawing saved by two releases gives the same primitives.
TEST_P(EntityPrimitivesCorpus, EachEntityReachesTheSinkAsItsOwnPrimitive) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<Case> cases = {
      {"Line", {"drawPolyline 2 (21.6078,2.81192,0) (11.0307,16.6375,0) n=(0,0,1)"}},
      {"Arc",
       {"drawCircularArc (-18.1933,6.68652,0) r=8.2931 n=(0,0,1) start=(-0.418347,0.908287,0) "
        "sweep=5.79952 type=0"}},
      {"circle", {"drawCircle (23.4493,-1.09239,0) r=13.5304 n=(0,0,1)"}},
      {"Ellipse",
       {"drawEllipArc (11.1433,9.5374,0) major=(-8.7508,-8.03465,0) minor=(2.70052,-2.94122,0) "
        "angles=0,6.28319 type=0"}},
      // Three fit points and no end tangents: a cubic of five control points, the spline the
      // authoring program's own dump lists (Spline.txt), not the parabola through them.
      {"Spline", {"drawNurbs degree=3 points=5"}},
      // Lightweight polylines go whole to the wide-polyline path, bulges and closed flag with
      // them: the donut is two half circles of no width, the polygon a closed decagon.
      {"Polyline", {"plineProc verts=5 closed=0 arcs=0 width=0"}},
      {"Donut", {"plineProc verts=2 closed=1 arcs=2 width=0"}},
      {"Polygon", {"plineProc verts=10 closed=1 arcs=0 width=0"}},
      {"PolyLine3D",
       {"drawPolyline 6 (21.4409,14.6498,0) (20.8962,5.65378,0) (29.8326,5.77866,0) "
        "(33.6681,9.61411,0) (23.9971,9.61411,0) (23.9971,15.2139,0) marker=1"}},
      {"RAY", {"drawRay (10.0931,10.1931,0) (0,-1,0)"}},
      {"ConstructionLine", {"drawXline (34.684,48.4498,0) (-0.018621,-0.999827,0)"}},
      // PDMODE 0: a dot.
      {"Point", {"drawPolyline 2 (27.928,8.65308,0) (27.928,8.65308,0) n=(0,0,1)"}},
  };
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  odLoadGiModule();
  struct GiModuleRelease {
    ~GiModuleRelease() { odReleaseGiModule(); }
  } releaseAtEnd;
  for (const Case& c : cases) {
    const std::string relative = std::string(GetParam()) + "/" + c.drawing + ".dwg";
    SCOPED_TRACE(relative);
    kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(relative).string());
    ASSERT_FALSE(read.db.isNull()) << read.normalError << " / " << read.recoverError;
    EXPECT_EQ(drawModelSpace(read.db.get()), c.primitives);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EntityPrimitivesCorpus, ::testing::Values("2010", "2018"));

}  // namespace
