// A block's consecutive lines of one set of traits go down as runs: what reaches the conveyor
// (each primitive, the traits in force, the drawable it is drawn for, the budget spent) is what
// drawing every line nested on its own gives.
#include <functional>
#include "DbGraphicsTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiModule.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

class RunVectorizer : public OdGiBaseVectorizer {
 public:
  bool runs = true;
  OdUInt32 drawnInRuns = 0;
  bool takesLineRuns() const override { return runs && OdGiBaseVectorizer::takesLineRuns(); }
  OdUInt32 drawNestedLineRun(const OdGiDrawable* previous, const OdGiNestedLine* lines,
                             OdUInt32 count) override {
    const OdUInt32 drawn = OdGiBaseVectorizer::drawNestedLineRun(previous, lines, count);
    drawnInRuns += drawn;
    return drawn;
  }
};

// Each primitive with the drawable path it is drawn for.
class PathLoggingSink : public KxLoggingGeometrySink {
 public:
  PathLoggingSink(KxDrawLog& log, const OdGiConveyorContext* context)
      : KxLoggingGeometrySink(log, context), m_pathLog(log), m_pathContext(context) {}
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    std::string path;
    for (const OdGiDrawableDesc* d = m_pathContext->currentDrawableDesc(); d; d = d->pParent)
      path += " " + m_pathLog.id(d->persistId) + "/" + std::to_string(d->nDrawableFlags);
    KxLoggingGeometrySink::drawPolyline(n, pts, normal, extrusion, marker);
    m_pathLog.lines.back() += " path" + path;
  }

 private:
  KxDrawLog& m_pathLog;
  const OdGiConveyorContext* m_pathContext;
};

// A sink that takes the lines' polylines in runs (it reads nothing of whose they are), and
// counts the runs.
class RunTakingSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  int runCalls = 0;
  bool takesPolylineRuns() const override { return true; }
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 marker) override {
    ++runCalls;
    KxLoggingGeometrySink::drawPolylineRun(counts, points, normal, extrusion, marker);
  }
};

class LineRunDrawTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    odLoadGiModule();
    db = newDatabase();
    for (const char16_t* name : {u"A", u"B"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      layers.push_back(
          OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get()));
    }
  }
  void TearDown() override {
    db.release();
    odReleaseGiModule();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId newBlock(const char16_t* name) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite))->add(block.get());
  }
  OdDbObjectId append(const OdDbObjectId& block, OdDbEntity* entity) {
    entity->applyDatabaseCurrentProperties(db.get());
    return OdDbBlockTableRecordPtr(block.openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
  }
  // Lines of the block, the i-th set up by `shape` (its ends given first).
  void lines(const OdDbObjectId& block, int count,
             const std::function<void(OdDbLine&, int)>& shape) {
    for (int i = 0; i < count; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(OdGePoint3d(i, 0, 0));
      line->setEndPointValue(OdGePoint3d(i + 0.5, 3 + i % 4, 0));
      append(block, line.get());
      shape(*line, i);
    }
  }
  void insert(const OdDbObjectId& into, const OdDbObjectId& block, OdGePoint3d at, OdUInt16 color,
              const OdGeScale3d& scale = OdGeScale3d(1, 1, 1)) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    ref->setScaleFactors(scale);
    append(into, ref.get());
    ref->setColorIndex(color);
  }
  // Model space's scene: a block of 12 lines inserted in a block of 5 + 5 lines, that block
  // inserted in model space, the inner one inserted there too; each insert's scale given.
  void nestedScene(const std::function<void(OdDbLine&, int)>& shape,
                   const OdGeScale3d& innerInOuter, const OdGeScale3d& innerAlone) {
    const OdDbObjectId inner = newBlock(u"INNER");
    lines(inner, 12, shape);
    const OdDbObjectId outer = newBlock(u"OUTER");
    lines(outer, 5, shape);
    insert(outer, inner, OdGePoint3d(0, 10, 0), 1, innerInOuter);
    lines(outer, 5, shape);
    insert(db->idOfModelSpaceBlock(), outer, OdGePoint3d(0, 0, 0), 3);
    insert(db->idOfModelSpaceBlock(), inner, OdGePoint3d(30, 0, 0), 0, innerAlone);
  }
  // Model space drawn nested, with runs or without; the primitives sent come last.
  // With `runCalls` the output takes runs (and the drawable path is not logged); `budget`
  // bounds the primitives.
  std::vector<std::string> draw(bool runs, OdUInt32* drawnInRuns = nullptr, int* runCalls = nullptr,
                                OdUInt64 budget = OdGiBaseVectorizer::kDefaultPrimitiveBudget) {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db.get(), false);
    RunVectorizer vectorizer;
    vectorizer.runs = runs;
    vectorizer.setPrimitiveBudget(budget);
    vectorizer.attachContext(&context);
    KxDrawLog log;
    PathLoggingSink pathSink(log, &vectorizer);
    RunTakingSink runSink(log, &vectorizer);
    if (runCalls)
      vectorizer.finalOutput().attachDestination(runSink);
    else
      vectorizer.finalOutput().attachDestination(pathSink);
    vectorizer.beginViewVectorization();
    OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
    vectorizer.drawNested(space.get());
    vectorizer.endViewVectorization();
    context.bindDatabase(nullptr, false);
    log.add("sent " + std::to_string(vectorizer.primitivesSent()));
    if (drawnInRuns) *drawnInRuns = vectorizer.drawnInRuns;
    if (runCalls) *runCalls = runSink.runCalls;
    return log.lines;
  }

  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> layers;
};

// One trait changing between neighbours (in pairs, so that runs form between the changes),
// lines that cannot join a run among them, and blocks nested: the same primitives either way.
TEST_F(LineRunDrawTest, RunsDrawWhatEachLineDrawsOnItsOwn) {
  struct Case {
    const char* name;
    std::function<void(OdDbLine&, int)> shape;
  };
  const OdDbObjectId continuous = db->idOfContinuousLinetype();
  const std::vector<Case> cases = {
      {"same traits", [](OdDbLine&, int) {}},
      {"layer", [&](OdDbLine& l, int i) { l.setLayer(layers[(i / 2) % 2]); }},
      {"colour", [](OdDbLine& l, int i) { l.setColorIndex(OdUInt16(1 + (i / 2) % 3)); }},
      {"by block", [](OdDbLine& l, int i) { l.setColorIndex(i % 3 ? 0 : 2); }},
      {"linetype",
       [&](OdDbLine& l, int i) {
         if ((i / 2) % 2) l.setLinetypeId(continuous);
       }},
      {"linetype scale", [](OdDbLine& l, int i) { l.setLinetypeScale((i / 3) % 2 ? 0.5 : 1.0); }},
      {"lineweight", [](OdDbLine& l, int i) { l.setLineweight((i / 2) % 2 ? 50 : 13); }},
      {"visibility", [](OdDbLine& l, int i) { l.setVisibility(i % 4 == 1 ? 1 : 0); }},
      {"thickness", [](OdDbLine& l, int i) { l.setThicknessValue(i % 5 == 2 ? 2.0 : 0.0); }},
      {"zero length",
       [](OdDbLine& l, int i) {
         if (i % 3 == 0) l.setEndPointValue(l.startPointValue());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    nestedScene(c.shape, OdGeScale3d(1, 1, 1), OdGeScale3d(1, 1, 1));
    lines(db->idOfModelSpaceBlock(), 6, c.shape);
    OdUInt32 drawnInRuns = 0;
    const std::vector<std::string> withRuns = draw(true, &drawnInRuns);
    EXPECT_EQ(withRuns, draw(false));
    EXPECT_GT(drawnInRuns, 0u);
  }
}

// Where the output takes runs the lines' polylines go down together: the same primitives under
// the same traits and the same budget spent, whether the lines share a normal or not, are
// visible or not, have no length, sit in a mirrored or scaled insert, or the budget runs out part
// way through a run.
TEST_F(LineRunDrawTest, LinesHandedDownTogetherDrawWhatEachLineDraws) {
  struct Case {
    const char* name;
    std::function<void(OdDbLine&, int)> shape;
    OdUInt64 budget = OdGiBaseVectorizer::kDefaultPrimitiveBudget;
  };
  const std::vector<Case> cases = {
      {"same traits", [](OdDbLine&, int) {}},
      {"normals",
       [](OdDbLine& l, int i) {
         if (i % 3 == 1) l.setNormalValue(OdGeVector3d(0, 0.6, 0.8));
       }},
      {"visibility", [](OdDbLine& l, int i) { l.setVisibility(i % 4 == 1 ? 1 : 0); }},
      {"zero length",
       [](OdDbLine& l, int i) {
         if (i % 3 == 0) l.setEndPointValue(l.startPointValue());
       }},
      {"thickness", [](OdDbLine& l, int i) { l.setThicknessValue(i % 5 == 2 ? 2.0 : 0.0); }},
      {"budget", [](OdDbLine&, int) {}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    nestedScene(c.shape, OdGeScale3d(-1, 2, 1), OdGeScale3d(0.5, 0.5, 1));
    int runCalls = 0, noRuns = 0;
    const std::vector<std::string> lineByLine = draw(false, nullptr, &noRuns, c.budget);
    EXPECT_EQ(draw(true, nullptr, &runCalls, c.budget), lineByLine);
    EXPECT_GT(runCalls, 0);
    EXPECT_EQ(noRuns, 0);
  }
}

}  // namespace
