// A hatch and its per-scale records copied through the in-memory DWG filer, as a copy or an undo
// step files them: whatever state they hold, the record reads back in step (every item taken, the
// extended data after the fields found where it was written) and writes again what it was read
// from.
#include <functional>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchContextData.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"

namespace {

class HatchCopyRecordTest : public DbNewDatabaseTest {
 protected:
  // Copies `object` through the filer into a new resident object of its class and checks that
  // the copy writes the same items; the copy is returned for checks of its own.
  OdDbObjectPtr copyAndCompare(const OdDbObject* object, int version) {
    auto first = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    object->writeDwgRecord(first.get());
    first->rewind();
    OdDbObjectPtr copy = resident(OdDbObjectPtr(object->isA()->create()));
    EXPECT_EQ(copy->readDwgRecord(first.get()), eOk);
    EXPECT_EQ(first->log().position(), first->log().size()) << "items left unread";
    auto second = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    copy->writeDwgRecord(second.get());
    const auto& a = first->log().items();
    const auto& b = second->log().items();
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      EXPECT_EQ(int(a[i].kind), int(b[i].kind)) << "item " << i;
      EXPECT_TRUE(a[i].kind != b[i].kind || a[i].value == b[i].value) << "item " << i;
    }
    return copy;
  }

  // Extended data after the fields: what a field list out of step would run into.
  void addTrailingXdata(OdDbObject* object) {
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
    chain->setNext(OdResBuf::newRb(1070, OdInt64(7)).get());
    object->setXData(chain.get());
  }
};

OdHatchPatternLine patternLine(double angle, double offsetY, std::vector<double> dashes = {}) {
  OdHatchPatternLine line;
  line.angle = angle;
  line.offsetX = -offsetY;
  line.offsetY = offsetY;
  for (double d : dashes) line.dashes.append(d);
  return line;
}

OdDbHatchLoop squareLoop(OdInt32 flags) {
  OdDbHatchLoop loop;
  loop.flags = flags | OdDbHatchLoop::kPolyline;
  loop.vertices = {{0, -40}, {20, -40}, {20, -20}, {0, -20}};
  return loop;
}

struct HatchState {
  const char* name;
  std::function<void(OdDbHatchImpl&, OdDbDatabase*)> set;
};

TEST_F(HatchCopyRecordTest, AHatchInEveryStateItHoldsReadsBackEqual) {
  const HatchState states[] = {
      // The annotative hatch as its 1:2 record leaves it: user-defined, one line, no dashes.
      {"user-defined, one line without dashes",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         h.m_patternName = OdString(u"_USER");
         h.m_patternType = 0;
         h.m_patternAngle = OdaPI / 4;
         h.m_patternScale = 2;
         h.m_patternLines.append(patternLine(OdaPI / 4, 2 * std::sqrt(2.0)));
       }},
      {"predefined, double, lines with dashes",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         h.m_patternName = OdString(u"ANSI33");
         h.m_patternType = 1;
         h.m_patternDouble = true;
         h.m_patternLines.append(patternLine(0.75, 0.25, {0.5, -0.25, 0}));
         h.m_patternLines.append(patternLine(0.75, 0.25, {-1}));
       }},
      {"solid", [](OdDbHatchImpl& h, OdDbDatabase*) { h.m_solidFill = true; }},
      {"gradient with two stops",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         h.m_solidFill = true;
         h.m_patternType = 1;
         h.m_gradient = true;
         h.m_gradientName = OdString(u"LINEAR");
         h.m_gradientShift = 0.25;
         h.m_gradientTint = 0.5;
         OdCmColor red, blue;
         red.setColorIndex(1);
         blue.setColorIndex(5);
         h.m_gradientValues = {0.0, 1.0};
         h.m_gradientColors = {red, blue};
       }},
      {"derived loop with its pixel size",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         h.m_loops = {squareLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kDerived)};
         h.m_pixelSize = 0.125;
         h.m_patternLines.append(patternLine(0, 1));
       }},
      {"seed points and bulges",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         h.m_loops[0].hasBulges = true;
         h.m_loops[0].bulges = {0, 0.5, 0, 0};
         h.m_seedPoints = {{1, -39}, {2, -38}};
       }},
      {"edges of every kind, a rational spline with fit data",
       [](OdDbHatchImpl& h, OdDbDatabase*) {
         OdDbHatchEdge line, arc, ellipse, spline;
         line.start = {2, 2}, line.end = {4, 2};
         arc.kind = 2, arc.center = {3, 3}, arc.radius = 1, arc.endAngle = 3;
         ellipse.kind = 3, ellipse.center = {5, 5}, ellipse.majorAxis = {2, 0}, ellipse.ratio = 0.5,
         ellipse.endAngle = 1;
         spline.kind = 4, spline.degree = 1, spline.rational = true, spline.knots = {0, 0, 1, 1},
         spline.controlPoints = {{1, 1}, {2, 2}}, spline.weights = {1, 0.5},
         spline.fitPoints = {{1, 1}, {2, 2}}, spline.startTangent = {1, 0},
         spline.endTangent = {0, 1};
         OdDbHatchLoop island;
         island.edges = {line, arc, ellipse, spline};
         h.m_loops.push_back(island);
       }},
      {"associative, its loop naming its source",
       [](OdDbHatchImpl& h, OdDbDatabase* db) {
         h.m_associative = true;
         h.m_loops[0].sources = {db->idOfModelSpaceBlock()};
       }},
  };
  for (int version : {int(OdDb::vAC15), int(OdDb::vAC32)}) {
    for (const HatchState& state : states) {
      SCOPED_TRACE(testing::Message() << state.name << ", version " << version);
      OdDbHatchPtr hatch = OdDbHatch::createObject();
      OdDbHatchImpl& impl = *hatch->hatchImpl();
      impl.m_loops = {squareLoop(OdDbHatchLoop::kExternal)};
      state.set(impl, m_db.get());
      resident(hatch);
      // A colour of its own: a new entity's "by layer" carries an index that its read drops.
      hatch->setColorIndex(5);
      addTrailingXdata(hatch.get());
      OdDbObjectPtr copy = copyAndCompare(hatch.get(), version);
      EXPECT_FALSE(copy->xdataForApplication(OdString(u"ACAD")).isNull());
    }
  }
}

struct RecordState {
  const char* name;
  bool view;
  OdHatchPattern lines;
  double patternScale;
};

// A hatch's per-scale record is copied with the hatch (it lives in the hatch's extension
// dictionary). Its field list is written with a count of boundary loops after the pattern; a
// reader that left that count unread put the extended data after it out of step, and no hatch
// of several scales could be copied.
TEST_F(HatchCopyRecordTest, APerScaleRecordReadsBackEqual) {
  OdHatchPattern oneLine, dashed;
  oneLine.append(patternLine(OdaPI / 4, std::sqrt(2.0)));
  dashed.append(patternLine(0, 0.5, {0.25, -0.125}));
  dashed.append(patternLine(OdaPI / 2, 0.5, {-0.5}));
  const RecordState states[] = {
      {"one line without dashes (the 1:2 record of a user-defined hatch)", false, oneLine, 1},
      {"two lines with dashes, pattern scale 0.5", false, dashed, 0.5},
      {"no lines", false, OdHatchPattern(), 1},
      {"a view record", true, oneLine, 2},
  };
  for (const RecordState& state : states) {
    SCOPED_TRACE(state.name);
    OdDbHatchScaleContextRecordPtr record =
        state.view ? OdDbHatchScaleContextRecordPtr(OdDbHatchViewContextRecord::createObject())
                   : OdDbHatchScaleContextRecord::createObject();
    record->setPatternLines(state.lines);
    record->setPatternScale(state.patternScale);
    record->setScaleId(m_db->idOfModelSpaceBlock());
    resident(record);
    addTrailingXdata(record.get());
    OdDbObjectPtr object = copyAndCompare(record.get(), OdDb::vAC32);
    auto* copy = dynamic_cast<OdDbHatchScaleContextRecord*>(object.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->patternLines().size(), state.lines.size());
    EXPECT_EQ(copy->patternScale(), state.patternScale);
    EXPECT_FALSE(copy->xdataForApplication(OdString(u"ACAD")).isNull());
  }
}

// Files keep the record's boundary loops after the count, in the record's own form: a loop
// without geometry, a polyline loop that carries its polyline (flag 0x200) and one that does not,
// and an edge loop. The record keeps none of them, but reads past each to what follows.
TEST_F(HatchCopyRecordTest, ARecordsFiledLoopsAreReadPastInStep) {
  OdDbHatchScaleContextRecordPtr record = OdDbHatchScaleContextRecord::createObject();
  OdHatchPattern lines;
  lines.append(patternLine(0, 1));
  record->setPatternLines(lines);
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  record->writeDwgFields(filer.get());
  // The record writes a count of no loops last: the filed loops stand in its place.
  auto& items = filer->log().editableItems();
  ASSERT_EQ(items.back().kind, OdDbDwgValueLog::Kind::kInt32);
  items.pop_back();
  filer->wrInt32(4);
  filer->wrInt32(OdDbHatchLoop::kExternal);  // no geometry
  filer->wrBool(true);
  filer->wrInt32(OdDbHatchLoop::kPolyline | 0x200);  // its polyline follows
  filer->wrBool(false);
  filer->wrBool(true);
  filer->wrBool(true);
  filer->wrInt32(2);
  filer->wrPoint2d({0, 0});
  filer->wrDouble(0.5);
  filer->wrPoint2d({1, 0});
  filer->wrDouble(0);
  filer->wrInt32(OdDbHatchLoop::kPolyline);  // no polyline
  filer->wrBool(false);
  filer->wrInt32(0);  // edges: a line and one of a kind without data
  filer->wrBool(false);
  filer->wrInt32(2);
  filer->wrUInt8(1);
  filer->wrPoint2d({0, 0});
  filer->wrPoint2d({1, 1});
  filer->wrUInt8(255);
  filer->wrInt16(99);  // what follows the record's fields
  filer->rewind();
  OdDbHatchScaleContextRecordPtr read = OdDbHatchScaleContextRecord::createObject();
  ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
  EXPECT_EQ(read->patternLines().size(), 1u);
  EXPECT_EQ(filer->rdInt16(), 99);
}

}  // namespace
