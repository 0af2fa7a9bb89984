// The base vectorizer: traits resolution (ByLayer, ByBlock, layer "0", off and frozen layers),
// nesting, the limits that keep hostile drawings bounded, and what the geometry operations send
// down the conveyor.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/extents/OdGiExtCalc.h"
#include "gi/OdGiModule.h"
#include "gi/raster/OdGiRasterImages.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// Draws small made-up drawings through a vectorizer and compares the text lines that its output
// sink logs. Each fixture test sets up layers, entities and block references in one shared
// drawing, passes them to the vectorizer, and then reads the log, the limit reports or the
// messages. Drawing happens inside a pass that the fixture opens and closes; a test that needs
// fresh limits or freshly read layers starts another pass itself. The last test measures extents
// with a calculator of its own and repeats the library set-up by hand, since it does not use the
// fixture.
const OdGePoint3d kLine[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
// One call sends one primitive, so the number of logged lines tells how many line entities were
// really drawn.
void drawLine(OdGiWorldDraw& wd) { wd.worldGeometry().drawPolyline(2, kLine); }

// A vectorizer drawing for a device of `pixelsPerUnit` pixels to the drawing unit (for none
// while 0).
class PixelVectorizer : public OdGiBaseVectorizer {
 public:
  // While this is 0 modelToPixels fails and block contents are not judged by size, so tests about
  // other things need not care how small their blocks are.
  double pixelsPerUnit = 0.0;
  bool modelToPixels(OdGeMatrix3d& transform) const override {
    if (pixelsPerUnit <= 0.0) return false;
    // The device scale is applied after the model-to-world transform, so the scale of an insertion
    // counts too: one unit inserted at 0.005 on 100 pixels to the unit comes to half a pixel.
    transform = OdGeMatrix3d::scaling(pixelsPerUnit) * modelToViewProc().modelToWorldTransform();
    return true;
  }
};

// The contents of a block: drawn nested by a reference, measured by their extents.
class BlockContents : public KxTestEntity {
 public:
  OdGeExtents3d extents;
  BlockContents() { flags = kDrawableUsesNesting; }
  // Returns the box the test has set, whatever the draw function sends, so a test can claim a size
  // that has nothing to do with the line drawn.
  OdResult geometricExtents(OdGeExtents3d& out) const override {
    out = extents;
    return eOk;
  }
};

// Wires the drawing's context into the vectorizer and the vectorizer's output into the logging
// sink. Every test starts with an open pass, an empty log and no limit on what is logged beyond
// the vectorizer's own.
class VectorizerTest : public ::testing::Test {
 protected:
  // The order matters: the services come first, then the drawable classes and the module, and then
  // the vectorizer and sink that depend on them. The sink is attached before the pass begins, so
  // nothing drawn in it can miss the log.
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    m_vectorizer = std::make_unique<PixelVectorizer>();
    m_vectorizer->attachContext(&m_drawing.context);
    m_sink = std::make_unique<KxLoggingGeometrySink>(m_log, m_vectorizer.get());
    m_vectorizer->finalOutput().attachDestination(*m_sink);
    m_vectorizer->beginViewVectorization();
  }
  // Undoes SetUp backwards. The pass is ended while the sink is still attached and alive, and both
  // objects are gone before the module, the classes and the services are taken down.
  void TearDown() override {
    m_vectorizer->endViewVectorization();
    m_sink.reset();
    m_vectorizer.reset();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  void draw(const OdGiDrawable& drawable) { m_vectorizer->drawNested(&drawable); }
  // The drawing keeps the entity and the caller gets a reference, to change its traits or replace
  // its draw function. Tests hold several of these at once, so making another must not move the
  // earlier ones. A null layer is accepted.
  KxTestEntity& lineOn(OdDbStub* layer) {
    KxTestEntity& e = m_drawing.entity();
    e.layer = layer;
    e.draw = drawLine;
    return e;
  }

  // Declared first and therefore destroyed last, so the services outlive the other members even
  // after TearDown has run.
  OdStaticRxObject<OdPlainSystemServices> m_services;
  KxDrawLog m_log;
  KxTestDrawing m_drawing;
  std::unique_ptr<PixelVectorizer> m_vectorizer;
  std::unique_ptr<KxLoggingGeometrySink> m_sink;
};

TEST_F(VectorizerTest, ResolvesByLayerAndByBlockOutsideBlocks) {
  OdDbStub* red = m_drawing.layer(m_log, "red", 1).id;
  KxTestEntity& byLayer = lineOn(red);  // colour ByLayer, lineweight ByLayer (25)
  KxTestEntity& aci256 = lineOn(red);
  // Index 256 with lineweight -3 says ByLayer explicitly and must log the same line as the
  // untouched entity above, colour 1 and lineweight 25.
  aci256.color.setColorIndex(256);
  aci256.lineweight = -3;
  KxTestEntity& byBlock = lineOn(red);
  // Index 0 with lineweight -2 says ByBlock. With no block around it, the entity falls back to
  // colour 7 instead of the layer's 1.
  byBlock.color.setColorIndex(0);
  byBlock.lineweight = -2;
  // The id is made without a layer behind it, so it cannot be opened; its name still appears in
  // the logged line.
  KxTestEntity& missingLayer = lineOn(m_drawing.newId(&m_log, "gone"));
  for (const KxTestEntity* e : {&byLayer, &aci256, &byBlock, &missingLayer}) draw(*e);
  EXPECT_EQ(
      m_log.lines,
      (std::vector<std::string>{
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000001 layer=red lt=null lw=25 flags=0",
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000001 layer=red lt=null lw=25 flags=0",
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000007 layer=red lt=null lw=25 flags=0",
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000007 layer=gone lt=null lw=25 flags=0",
      }))
      << "a layer that cannot be opened draws with the default layer record";
}

TEST_F(VectorizerTest, BlockContentsResolveThroughNesting) {
  // This layer's own colour 7 must not show up in the block: the line on it has to come out in the
  // colour of the reference's layer, which is 5.
  OdDbStub* zero = m_drawing.layer(m_log, "0", 7, 0x40000 | OdGiLayerTraits::kByBlock).id;
  OdDbStub* green = m_drawing.layer(m_log, "green", 3).id;
  OdDbStub* blue = m_drawing.layer(m_log, "blue", 5).id;
  KxTestEntity& onZero = lineOn(zero);  // ByLayer on "0": takes the reference's layer
  KxTestEntity& byBlock = lineOn(green);
  byBlock.color.setColorIndex(0);
  byBlock.lineweight = -2;
  KxTestBlockRef& inner = m_drawing.blockRef();  // ByBlock itself: passes the outer values on
  inner.layer = zero;
  inner.color.setColorIndex(0);
  inner.lineweight = -2;
  inner.children = {&byBlock};
  KxTestBlockRef& outer = m_drawing.blockRef();
  outer.layer = blue;
  outer.color.setColorIndex(30);
  outer.lineweight = 50;
  outer.children = {&onZero, &inner};
  KxTestEntity& after = lineOn(green);
  after.color.setColorIndex(0);  // ByBlock again, but outside any block now
  draw(outer);
  draw(after);
  // The first line is ByLayer, so it takes colour 5 and lineweight 25 from blue, not the 30 and 50
  // set on the outer reference. The second is ByBlock inside a ByBlock reference, so the outer
  // values come through both levels: 30 is 0x1E in the low byte of the colour, and the lineweight
  // is 50. It keeps its own layer, green. The third is drawn after the block and gets the fallback
  // 7 and 25.
  EXPECT_EQ(
      m_log.lines,
      (std::vector<std::string>{
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000005 layer=blue lt=null lw=25 flags=0",
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC300001E layer=green lt=null lw=50 flags=0",
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000007 layer=green lt=null lw=25 flags=0",
      }));
  EXPECT_EQ(m_vectorizer->setTraits().layer, green)
      << "the block's traits were restored and the next drawable reset";
}

TEST_F(VectorizerTest, OffLayersHideEntitiesButTheirBlocksAreTraversedAndFrozenLayersNeverDraw) {
  OdDbStub* off = m_drawing.layer(m_log, "off", 1, 0x40000 | OdGiLayerTraits::kOff).id;
  OdDbStub* frozen = m_drawing.layer(m_log, "frozen", 2, 0x40000 | OdGiLayerTraits::kFrozen).id;
  OdDbStub* shown = m_drawing.layer(m_log, "shown", 3).id;
  KxTestEntity& hidden = lineOn(off);
  KxTestEntity& visible = lineOn(shown);
  KxTestBlockRef& offBlock = m_drawing.blockRef();
  offBlock.layer = off;
  offBlock.children = {&hidden, &visible};
  KxTestBlockRef& frozenBlock = m_drawing.blockRef();
  frozenBlock.layer = frozen;
  // The same visible line sits in both blocks, so the single line expected below shows that it was
  // drawn through the off block and not through the frozen one.
  frozenBlock.children = {&visible};
  draw(hidden);
  draw(lineOn(frozen));
  draw(offBlock);
  draw(frozenBlock);
  EXPECT_EQ(
      m_log.lines,
      std::vector<std::string>{
          "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000003 layer=shown lt=null lw=25 flags=0"});
  m_log.lines.clear();
  // With this mode the entity that was skipped above is drawn. The log was cleared first, so the
  // count covers this draw alone.
  m_vectorizer->setModeFlags(OdGiBaseVectorizer::kDrawLayerOff, true);
  draw(hidden);
  EXPECT_EQ(m_log.lines.size(), 1u);
}

// Entities alternating between layers each take their own layer's traits and state, a layer
// that failed to load stays unloaded, and a new pass reads the layers again.
TEST_F(VectorizerTest, AlternatingLayersKeepTheirOwnTraitsWithinAPassAndAreReadAgainNext) {
  // The layers are kept by reference because blue is changed later, between two passes.
  KxTestLayer& red = m_drawing.layer(m_log, "red", 1);
  KxTestLayer& blue = m_drawing.layer(m_log, "blue", 5);
  blue.lineweight = 50;
  OdDbStub* off = m_drawing.layer(m_log, "off", 2, 0x40000 | OdGiLayerTraits::kOff).id;
  OdDbStub* gone = m_drawing.newId(&m_log, "gone");
  // Neighbours in this list are all on different layers, so every draw switches layer. Traits or
  // an off state carried over from the entity before would change a logged line.
  const std::vector<KxTestEntity*> lines = {&lineOn(red.id), &lineOn(blue.id), &lineOn(off),
                                            &lineOn(gone)};
  const std::string redLine =
      "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000001 layer=red lt=null lw=25 flags=0";
  const std::string goneLine =
      "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000007 layer=gone lt=null lw=25 flags=0";
  // The second round returns to layers already met in this pass. The off layer adds no line in
  // either round, which leaves three lines a round and six in all.
  for (int round = 0; round < 2; ++round)
    for (const KxTestEntity* e : lines) draw(*e);
  const std::string blueLine =
      "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000005 layer=blue lt=null lw=50 flags=0";
  EXPECT_EQ(m_log.lines,
            (std::vector<std::string>{redLine, blueLine, goneLine, redLine, blueLine, goneLine}));
  m_log.lines.clear();
  // Only the colour changes, so the line drawn in the next pass must have colour 3 and still
  // lineweight 50.
  blue.color.setColorIndex(3);
  m_vectorizer->endViewVectorization();
  m_vectorizer->beginViewVectorization();
  draw(*lines[1]);
  EXPECT_EQ(m_log.lines,
            std::vector<std::string>{
                "drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000003 layer=blue lt=null lw=50 "
                "flags=0"});
}

TEST_F(VectorizerTest, MaterialsStandingForByBlockAndByLayerResolve) {
  // Stands in for a database by its address alone. It is no OdRxObject, so nothing may be called
  // through the pointer.
  int database = 0;
  m_drawing.context.database = reinterpret_cast<OdRxObject*>(&database);
  KxTestMaterial& byBlock =
      m_drawing.material(m_log, "ByBlock", OdGiDrawable::kDrawableMaterialByBlock);
  KxTestMaterial& byLayer =
      m_drawing.material(m_log, "ByLayer", OdGiDrawable::kDrawableMaterialByLayer);
  KxTestMaterial& steel = m_drawing.material(m_log, "steel", 0);
  OdDbStub* brick = m_drawing.newId(&m_log, "brick");  // does not open: an ordinary material
  KxTestLayer& layer = m_drawing.layer(m_log, "walls", 1);
  // The layer's material is one that does not open, yet it must still be handed on by its id
  // wherever ByLayer resolves to it.
  layer.material = brick;

  std::vector<OdDbStub*> seen;
  auto entity = [&](OdDbStub* material) -> KxTestEntity& {
    KxTestEntity& e = m_drawing.entity();
    e.layer = layer.id;
    e.material = material;
    // Notes the material in force at the moment the entity draws, which is the resolved one and
    // not the one set on the entity.
    e.draw = [&](OdGiWorldDraw&) { seen.push_back(m_vectorizer->effectiveTraits().material); };
    return e;
  };
  KxTestEntity& inBlock = entity(byBlock.id);
  KxTestEntity& inBlockByLayer = entity(byLayer.id);
  KxTestBlockRef& ref = m_drawing.blockRef();
  ref.layer = layer.id;
  ref.material = steel.id;
  ref.children = {&inBlock, &inBlockByLayer};
  KxTestBlockRef& refByLayer = m_drawing.blockRef();  // its ByLayer material is the layer's
  refByLayer.layer = layer.id;
  refByLayer.material = byLayer.id;
  refByLayer.children = {&inBlock};
  draw(ref);
  draw(refByLayer);
  draw(entity(byBlock.id));  // outside a block: stays as set
  draw(entity(byLayer.id));
  draw(entity(steel.id));
  draw(entity(nullptr));
  // In drawing order: ByBlock inside the steel reference gives steel, and ByLayer beside it gives
  // the layer's brick. The second reference is ByLayer itself, so it passes brick on to its
  // ByBlock child. Outside a block ByBlock stays unresolved, ByLayer gives brick, and steel and
  // null stay as they are.
  EXPECT_EQ(seen,
            (std::vector<OdDbStub*>{steel.id, brick, brick, byBlock.id, brick, steel.id, nullptr}));
  EXPECT_EQ(byBlock.asked + byLayer.asked, 2)
      << "once both are known in the same drawing, materials are told apart by identity";

  const int askedBefore = steel.asked;
  m_vectorizer->endViewVectorization();
  m_vectorizer->beginViewVectorization();
  // Steel is drawn before the pass has met either special material again, so it has to be asked
  // once more to find out that it is an ordinary one.
  draw(entity(steel.id));
  draw(entity(byBlock.id));
  EXPECT_EQ(steel.asked, askedBefore + 1) << "a new pass forgets the special materials";
  EXPECT_EQ(byBlock.asked, 2);
}

TEST_F(VectorizerTest, SelfInsertingBlockIsCutAtTheNestingLimitAndReported) {
  KxTestBlockRef& block = m_drawing.blockRef();
  block.draw = drawLine;
  // The block is its own first child, so without a limit the traversal would not end.
  block.children = {&block, &lineOn(nullptr)};
  m_vectorizer->setNestingLimit(10);
  draw(block);
  // The block is entered on levels 1 to 10 and its child line is met on levels 2 to 10, which
  // makes nine lines. On level 11 both children are cut, hence the two cuts counted below.
  EXPECT_EQ(m_log.lines.size(), 9u) << "one line per level below the top";
  EXPECT_EQ(m_vectorizer->limitReports().nestingCuts, 2u)
      << "the block and the line below the limit";
  // Two cuts give one message, so a drawing that hits the limit many times does not flood the
  // user.
  ASSERT_EQ(m_vectorizer->limitMessages().size(), 1u);
  EXPECT_NE(m_vectorizer->limitMessages()[0].find("10 levels"), std::string::npos);
}

TEST_F(VectorizerTest, ExponentialBlockGraphsAreCutByTheBudget) {
  // Each block inserts the next twice, 30 levels deep: 2^30 leaves unless something stops it,
  // whether the leaves draw lines or nothing at all.
  for (bool emptyLeaves : {false, true}) {
    // The leaf without a draw function sends no primitives at all. It shows that visiting
    // drawables uses up the budget by itself, so a graph of empty blocks is stopped too.
    KxTestEntity& leaf = emptyLeaves ? m_drawing.entity() : lineOn(nullptr);
    const OdGiDrawable* below = &leaf;
    for (int i = 0; i < 30; ++i) {
      KxTestBlockRef& block = m_drawing.blockRef();
      // Both children are the same object: 30 blocks are enough for 2^30 paths, so the cost lies
      // in the traversal and not in memory.
      block.children = {below, below};
      below = &block;
    }
    m_vectorizer->beginViewVectorization();  // every pass starts with a fresh budget
    EXPECT_FALSE(m_vectorizer->regenAborted());
    m_vectorizer->setPrimitiveBudget(5000);
    m_log.lines.clear();
    draw(*below);
    EXPECT_TRUE(m_vectorizer->limitReports().budgetExhausted);
    // The step that finds the budget spent may itself be counted, hence one more than 5000.
    EXPECT_LE(m_vectorizer->primitivesSent(), 5001u);
    EXPECT_EQ(m_log.lines.empty(), emptyLeaves);
    // The second round also expects exactly one message, so a new pass must have dropped the
    // message of the round before.
    EXPECT_EQ(m_vectorizer->limitMessages().size(), 1u);
  }
}

// A primitive spends steps in proportion to its points, face-list entries or mesh vertices: a
// block of one fill of a million pieces, inserted many times over, stops at the budget like a
// block graph of a million primitives does.
TEST_F(VectorizerTest, PrimitivesSpendStepsThatGrowWithTheirSize) {
  const OdUInt64 per = OdGiBaseVectorizer::kElementsPerStep;
  // A hundred full steps' worth of elements. A primitive costs one step plus one for each
  // kElementsPerStep elements, so this size costs 101, while a line of two points costs 1.
  const OdInt32 count = OdInt32(100 * per);
  // All points coincide; the cost depends on how many there are and not on where they lie.
  const std::vector<OdGePoint3d> points(std::size_t(count), OdGePoint3d(1, 1, 0));
  std::vector<OdInt32> triangles;  // count / 4 faces of three corners each
  while (triangles.size() + 4 <= std::size_t(count))
    triangles.insert(triangles.end(), {3, 0, 1, 2});
  const struct {
    const char* primitive;
    std::function<void(OdGiWorldGeometry&)> draw;
    OdUInt64 steps;
  } cases[] = {
      {"a line", [](OdGiWorldGeometry& g) { g.drawPolyline(2, kLine); }, 1},
      {"a polyline", [&](OdGiWorldGeometry& g) { g.drawPolyline(count, points.data()); }, 101},
      {"a polygon", [&](OdGiWorldGeometry& g) { g.drawPolygon(count, points.data()); }, 101},
      {"a shell",
       [&](OdGiWorldGeometry& g) {
         // Three vertices but a face list of the full count, so the 101 steps can only come from
         // the length of the list.
         g.drawShell(3, points.data(), OdInt32(triangles.size()), triangles.data());
       },
       101},
      {"a mesh", [&](OdGiWorldGeometry& g) { g.drawMesh(10, count / 10, points.data()); }, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.primitive);
    // A new pass sets the step count back, so the number checked below belongs to this one
    // primitive and its entity.
    m_vectorizer->beginViewVectorization();
    KxTestEntity& e = m_drawing.entity();
    e.draw = [&](OdGiWorldDraw& wd) { c.draw(wd.worldGeometry()); };
    draw(e);
    EXPECT_EQ(m_vectorizer->primitivesSent(), 1 + c.steps) << "the entity is a step of its own";
  }
  // Twenty copies of the shell within a budget of a thousand steps: the budget ends them.
  m_vectorizer->beginViewVectorization();
  m_vectorizer->setPrimitiveBudget(1000);
  KxTestEntity& shell = m_drawing.entity();
  // Index 3 is the shell in the table above; this line must follow if the cases are reordered.
  shell.draw = [&](OdGiWorldDraw& wd) { cases[3].draw(wd.worldGeometry()); };
  // One copy costs 102 steps, one for the entity and 101 for the shell. Nine copies take 918, the
  // tenth passes 1000, and all twenty would take 2040.
  for (int i = 0; i < 20; ++i) draw(shell);
  EXPECT_TRUE(m_vectorizer->limitReports().budgetExhausted);
  // The bound allows for one whole copy begun just before the budget ran out, but not for a second
  // one.
  EXPECT_LT(m_vectorizer->primitivesSent(), 1000u + 102u + 1u);
}

TEST_F(VectorizerTest, BlockContentsUnderOnePixelAreLeftOut) {
  // Contents one unit square (or as given), inserted at `scale`, on a device of 100 pixels to
  // the unit: drawn while either side reaches a pixel.
  struct Case {
    const char* what;
    double pixelsPerUnit, scale, width;
    bool drawn;
  };
  // Worked out for the last two rows: 1 x 0.005 x 100 is half a pixel on both sides, so the
  // contents are left out; with a width of 6 the same scale gives 3 pixels by 0.5, and one side is
  // enough to draw. The first row is the smallest of all but is drawn, because there is no device
  // to measure it on.
  const Case cases[] = {
      {"no device to measure on", 0.0, 0.001, 1.0, true},
      {"a hundred pixels", 100.0, 1.0, 1.0, true},
      {"half a pixel", 100.0, 0.005, 1.0, false},
      {"half a pixel high but three wide", 100.0, 0.005, 6.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one round only, so the reference made below must not be drawn after it.
    OdStaticRxObject<BlockContents> contents;
    contents.extents = OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(c.width, 1, 0));
    contents.draw = drawLine;
    KxTestBlockRef& ref = m_drawing.blockRef();
    ref.transform = OdGeMatrix3d::scaling(c.scale);
    ref.children = {&contents};
    m_vectorizer->pixelsPerUnit = c.pixelsPerUnit;
    m_vectorizer->beginViewVectorization();
    m_log.lines.clear();
    draw(ref);
    EXPECT_EQ(m_log.lines.size(), c.drawn ? 1u : 0u);
    // Each row begins its own pass, so the cut counted for the third row must not show in the
    // fourth.
    EXPECT_EQ(m_vectorizer->limitReports().subPixelCuts, c.drawn ? 0u : 1u);
  }
  // Contents drawn without a reference above them (a layout's own block) are never left out.
  OdStaticRxObject<BlockContents> layout;
  // A tenth of a pixel at 100 pixels to the unit, which would be cut if a reference had inserted
  // it.
  layout.extents = OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0.001, 0.001, 0));
  layout.draw = drawLine;
  m_vectorizer->pixelsPerUnit = 100.0;
  m_log.lines.clear();
  draw(layout);
  EXPECT_EQ(m_log.lines.size(), 1u);
}

TEST_F(VectorizerTest, GeometryOperationsSendTheirPrimitives) {
  KxTestEntity& e = lineOn(nullptr);
  e.thickness = 2.0;
  e.draw = [](OdGiWorldDraw& wd) {
    OdGiWorldGeometry& g = wd.worldGeometry();
    // The normal is 10 long but the logged extrusion is (0,0,2): the thickness goes along the
    // normal's direction and is not multiplied by its length.
    g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d(0, 0, 10));
    // Takes two points and logs a base point and a direction: (3,1,0) less (1,1,0) is (2,0,0).
    g.drawXline(OdGePoint3d(1, 1, 0), OdGePoint3d(3, 1, 0));
    g.drawPolyline(0, kLine);                                        // nothing for no points
    g.drawMesh(0, 5, kLine);                                         // nothing for no rows
    g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d(0, 0, 0));  // no normal: no extrusion
  };
  m_sink->setShowTraits(false);
  draw(e);
  KxTestEntity& thin = lineOn(nullptr);
  // So small a thickness counts as none, and the circle is logged without an extrusion although
  // its normal is good.
  thin.thickness = 5e-11;
  thin.draw = [](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
  };
  draw(thin);
  EXPECT_EQ(m_log.lines,
            (std::vector<std::string>{
                "drawCircle (0,0,0) r=1 n=(0,0,10) ext=(0,0,2)", "drawXline (1,1,0) (2,0,0)",
                "drawCircle (0,0,0) r=1 n=(0,0,0)", "drawCircle (0,0,0) r=1 n=(0,0,1)"}));
}

TEST_F(VectorizerTest, MarkedPolylinesSplitIntoSegmentsWhenAsked) {
  KxTestEntity& e = lineOn(nullptr);
  e.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    wd.worldGeometry().drawPolyline(4, pts, nullptr, 5);
  };
  m_sink->setShowTraits(false);
  draw(e);
  // The same entity is drawn again with this flag set: four points become three lines of two
  // points, each starting where the last one ended, and the marker no longer appears in the log.
  m_vectorizer->changeVectorizerFlags(0x100, true);
  draw(e);
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{
                             "drawPolyline 4 (0,0,0) (1,0,0) (2,0,0) (3,0,0) marker=5",
                             "drawPolyline 2 (0,0,0) (1,0,0)", "drawPolyline 2 (1,0,0) (2,0,0)",
                             "drawPolyline 2 (2,0,0) (3,0,0)"}));
}

TEST_F(VectorizerTest, PixelBlocksDrawAsImagesOverTheCallersPixels) {
  KxTestEntity& e = lineOn(nullptr);
  e.draw = [](OdGiWorldDraw& wd) {
    // The image data holds a pointer to these pixels and not a copy, so they have to stay alive
    // while the image is drawn.
    static const OdUInt32 pixels[2] = {0xFF0000FF, 0x00FF0000};
    OdGiBgraImageData data;
    data.pixels = pixels, data.width = 2, data.height = 1;
    // The last argument is the only difference between the two calls; with 1 the image is logged
    // as transparent, and without it as opaque.
    wd.worldGeometry().drawImage(data, OdGePoint3d(1, 2, 0), OdGeVector3d::kXAxis,
                                 OdGeVector3d::kYAxis, 1);
    wd.worldGeometry().drawImage(data, OdGePoint3d(1, 2, 0), OdGeVector3d::kXAxis,
                                 OdGeVector3d::kYAxis);
  };
  m_sink->setShowTraits(false);
  draw(e);
  EXPECT_EQ(m_log.lines,
            (std::vector<std::string>{
                "drawRasterImage (1,2,0) u=(1,0,0) v=(0,1,0) boundary=0 image=2x1@32 transparent",
                "drawRasterImage (1,2,0) u=(1,0,0) v=(0,1,0) boundary=0 image=2x1@32"}));
}

TEST_F(VectorizerTest, TextBasisFromStyle) {
  struct Case {
    double height, width, oblique;
    const char* expected;
  };
  // Row by row: u is height times width factor, 2 x 0.5 = 1, and v is the height. A height of 0 is
  // raised to 1.1e-10 and the width factor 3 is then not applied. An oblique angle of a right
  // angle, whose tangent has no usable value, is ignored. At -10 degrees v leans by tan(-10°) =
  // -0.176327.
  const Case cases[] = {
      {2.0, 0.5, 0.0, "drawText (0,0,0) u=(1,0,0) v=(0,2,0) \"A\""},
      {0.0, 3.0, 0.0, "drawText (0,0,0) u=(1.1e-10,0,0) v=(0,1.1e-10,0) \"A\""},
      {1.0, 1.0, std::numbers::pi / 2, "drawText (0,0,0) u=(1,0,0) v=(0,1,0) \"A\""},
      {1.0, 1.0, -10 * std::numbers::pi / 180,
       "drawText (0,0,0) u=(1,0,0) v=(-0.176327,1,0) \"A\""},
  };
  m_sink->setShowTraits(false);
  for (const Case& c : cases) {
    KxTestEntity& e = lineOn(nullptr);
    e.draw = [&c](OdGiWorldDraw& wd) {
      OdGiTextStyle style;
      style.setTextSize(c.height);
      style.assignXScale(c.width);
      style.assignObliqueAngle(c.oblique);
      const OdChar text[] = u"A";
      wd.worldGeometry().drawText(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                  text, 1, false, &style);
    };
    m_log.lines.clear();
    draw(e);
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_EQ(m_log.lines[0], c.expected);
  }
}

namespace {
// An SHX or a TrueType style 2 high.
OdGiTextStyle textStyleOfSize2(bool shx, double width, double oblique) {
  OdGiTextStyle style;
  if (shx)
    style.assignFontFileName(u"txt.shx");
  else
    style.assignTypeface(u"Arial", false, false, 0, 34);
  style.setTextSize(2.0);
  style.assignXScale(width);
  style.assignObliqueAngle(oblique);
  return style;
}
}  // namespace

// A box measured upstream goes on in the unit cell only where it is the unit cell's box over
// the height: upright SHX text at width factor 1. Any other text goes on to be measured again.
TEST_F(VectorizerTest, MeasuredTextPassesItsBoxOnOnlyWhereItScalesWithTheHeight) {
  struct Case {
    const char* name;
    bool shx;
    double width, oblique;
    bool withBox;
    const char* expected;
  };
  // Only the first row keeps its box, divided by the height of 2: (-1,-2)-(2,3) becomes
  // (-0.5,-1)-(1,1.5). Leaning by 0.25 radians moves v by 2 x tan(0.25) = 0.510684, and width
  // factor 1.5 makes u 3 long; in both the unit cell's box no longer fits. TrueType text loses its
  // box even when upright.
  const Case cases[] = {
      {"upright SHX", true, 1.0, 0.0, true,
       "drawTextWithExtents (0,0,0) u=(2,0,0) v=(0,2,0) \"A\" box=(-0.5,-1,0)-(1,1.5,0)"},
      {"no box", true, 1.0, 0.0, false, "drawText (0,0,0) u=(2,0,0) v=(0,2,0) \"A\""},
      {"oblique", true, 1.0, 0.25, true, "drawText (0,0,0) u=(2,0,0) v=(0.510684,2,0) \"A\""},
      {"wide", true, 1.5, 0.0, true, "drawText (0,0,0) u=(3,0,0) v=(0,2,0) \"A\""},
      {"TrueType", false, 1.0, 0.0, true, "drawText (0,0,0) u=(2,0,0) v=(0,2,0) \"A\""},
  };
  m_sink->setShowTraits(false);
  for (const Case& c : cases) {
    KxTestEntity& e = lineOn(nullptr);
    e.draw = [&c](OdGiWorldDraw& wd) {
      const OdGiTextStyle style = textStyleOfSize2(c.shx, c.width, c.oblique);
      const OdGePoint3d box[2] = {{-1, -2, 0}, {2, 3, 0}};
      wd.worldGeometry().drawMeasuredText(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis,
                                          OdGeVector3d::kXAxis, u"A", 1, false, &style,
                                          c.withBox ? box : nullptr);
    };
    m_log.lines.clear();
    draw(e);
    ASSERT_EQ(m_log.lines.size(), 1u) << c.name;
    EXPECT_EQ(m_log.lines[0], c.expected) << c.name;
  }
}

// Measured texts handed over together reach the conveyor as each handed over alone would, in
// their order, whichever way the style sends them: the unit cell's box, or measured again; a
// thickness stays on every text of the call, and a budget that runs out within the call stops it
// at the same text.
TEST_F(VectorizerTest, MeasuredTextsTogetherDrawAsEachAlone) {
  struct Case {
    const char* name;
    bool shx, backward;
    double oblique;
    OdGeVector3d direction;
  };
  const Case cases[] = {
      {"upright SHX", true, false, 0.0, OdGeVector3d(3, 0, 0)},
      {"backward SHX along y", true, true, 0.0, OdGeVector3d(0, -0.5, 0)},
      {"oblique SHX", true, false, 0.25, OdGeVector3d::kXAxis},
      {"TrueType", false, false, 0.0, OdGeVector3d::kXAxis},
      {"no base line", true, false, 0.0, OdGeVector3d(0, 0, 5)},
  };
  OdGiMeasuredText texts[3];
  texts[0] = {OdGePoint3d(1, 2, 0), u"ab", 2, {{-1, -2, 0}, {2, 3, 0}}};
  texts[1] = {OdGePoint3d(5, 2, 0), nullptr, 0, {{0, 0, 0}, {1, 1, 0}}};  // nothing to draw
  // The negative zeros are deliberate test values: the log prints them as -0, so a difference in
  // sign between the two ways of drawing would show up.
  texts[2] = {OdGePoint3d(9, -0.0, 0), u"c", 1, {{-0.0, 0.5, 0}, {4, 7, 0}}};
  struct Variant {
    const char* name;
    double thickness;
    OdUInt64 budget;  // 0: none
  };
  // The entity spends one step of a budget, each text one.
  const Variant variants[] = {{"plain", 0.0, 0}, {"thick", 0.5, 0}, {"budget for one", 0.0, 2}};
  // Read before any variant changes it, so that variants with budget 0 in the table run with the
  // normal budget and not with none.
  const OdUInt64 defaultBudget = m_vectorizer->primitiveBudget();
  m_sink->setShowTraits(false);
  for (const Variant& variant : variants)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + variant.name);
      OdGiTextStyle style = textStyleOfSize2(c.shx, 1.0, c.oblique);
      style.markBackward(c.backward);
      // Draws the three texts in a pass of its own, in one call or one by one, and returns a copy
      // of the log, so the second run can clear the log without losing the first result.
      auto logOf = [&](bool together) {
        KxTestEntity& e = lineOn(nullptr);
        e.draw = [&](OdGiWorldDraw& wd) {
          // Set once, before the first text, and must then hold for every text of the call.
          if (variant.thickness != 0.0) wd.entityTraits().assignThickness(variant.thickness);
          if (together) {
            wd.worldGeometry().drawMeasuredTexts(OdGeVector3d::kZAxis, c.direction, false, &style,
                                                 texts, 3);
            return;
          }
          for (const OdGiMeasuredText& t : texts)
            wd.worldGeometry().drawMeasuredText(t.position, OdGeVector3d::kZAxis, c.direction,
                                                t.msg, t.length, false, &style, t.box);
        };
        m_log.lines.clear();
        m_vectorizer->beginViewVectorization();
        m_vectorizer->setPrimitiveBudget(variant.budget ? variant.budget : defaultBudget);
        draw(e);
        // Expected for the case without a base line as well: texts that draw nothing for that
        // reason still spend steps.
        EXPECT_EQ(m_vectorizer->limitReports().budgetExhausted, variant.budget != 0);
        return m_log.lines;
      };
      const auto alone = logOf(false);
      EXPECT_EQ(logOf(true), alone);
      // The non-zero z marks the case whose direction gives no base line, so nothing is drawn.
      // Otherwise the empty middle text leaves two lines, or one where the budget of 2 is used up
      // by the entity and the first text.
      EXPECT_EQ(alone.size(), c.direction.z != 0.0 ? 0u : variant.budget ? 1u : 2u);
      if (variant.thickness != 0.0 && c.shx) {
        for (const std::string& line : alone)
          EXPECT_NE(line.find("ext="), std::string::npos) << line;
      }
    }
}

// The text's frame from the caller's direction and normal, whatever their lengths: a base line
// or an up vector of no length draws nothing.
TEST_F(VectorizerTest, TextFrameFromDirectionAndNormalOfAnyLength) {
  struct Case {
    OdGeVector3d normal, direction;
    const char* expected;  // null: nothing drawn
  };
  // Lengths of 3 and 0.5 for the direction and 2 for the normal all give sides of 2, the text
  // height. Up is normal x direction: for a direction along -y this is +x, hence v=(2,0,-0). A
  // direction parallel to the normal, like (0,0,5), has no part left in the text plane and draws
  // nothing, like a zero one.
  const Case cases[] = {
      {OdGeVector3d(0, 0, 2), OdGeVector3d(3, 0, 0), "drawText (0,0,0) u=(2,0,0) v=(0,2,0) \"A\""},
      {OdGeVector3d(0, 0, 1), OdGeVector3d(0, -0.5, 0),
       "drawText (0,0,0) u=(0,-2,0) v=(2,0,-0) \"A\""},
      {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, 0), nullptr},
      {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, 5), nullptr},
      {OdGeVector3d(0, 0, 0), OdGeVector3d(1, 0, 0), nullptr},
  };
  m_sink->setShowTraits(false);
  for (const Case& c : cases) {
    KxTestEntity& e = lineOn(nullptr);
    e.draw = [&c](OdGiWorldDraw& wd) {
      OdGiTextStyle style;
      style.setTextSize(2.0);
      const OdChar text[] = u"A";
      wd.worldGeometry().drawText(OdGePoint3d::kOrigin, c.normal, c.direction, text, 1, false,
                                  &style);
    };
    m_log.lines.clear();
    draw(e);
    if (!c.expected) {
      // The first line is read only when the check fails, which means that there is one to show.
      EXPECT_TRUE(m_log.lines.empty()) << m_log.lines[0];
      continue;
    }
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_EQ(m_log.lines[0], c.expected);
  }
}

TEST_F(VectorizerTest, AShapeIsPlacedLikeOneCharacterOfItsStyle) {
  m_sink->setShowTraits(false);
  KxTestEntity& e = lineOn(nullptr);
  e.draw = [](OdGiWorldDraw& wd) {
    OdGiTextStyle style;
    style.markShapeFile(true);
    style.setTextSize(2.0);
    style.assignXScale(1.5);
    style.markBackward(true);
    wd.worldGeometry().drawShape(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                                 130, &style);
    // Without a style there is no shape file to take the shape from, so this call must add no
    // line.
    wd.worldGeometry().drawShape(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                                 130, nullptr);
  };
  draw(e);
  ASSERT_EQ(m_log.lines.size(), 1u);
  // Backward: u runs against the direction, one cell (2 * 1.5) long; v is up, the height long.
  EXPECT_EQ(m_log.lines[0], "drawShape (1,2,0) u=(-0,-3,-0) v=(-2,0,0) shape=130");
}

TEST(ExtentsCalculator, MeasuresDeclaredBoxesExactCurvesAndEverythingOnHiddenLayers) {
  // Outlives the inner block, because the log, the drawing and the calculator must be gone before
  // the module and the services are taken down.
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  odLoadGiModule();
  {
    KxDrawLog log;
    KxTestDrawing drawing;
    OdDbStub* off = drawing.layer(log, "off", 1, 0x40000 | OdGiLayerTraits::kOff).id;
    KxTestEntity& circle = drawing.entity();
    circle.layer = off;
    circle.draw = [](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawCircle(OdGePoint3d(10, 0, 0), 2.0, OdGeVector3d::kZAxis);
    };
    KxTestEntity& declared = drawing.entity();
    declared.draw = [](OdGiWorldDraw& wd) {
      const OdGePoint3d box[2] = {OdGePoint3d(-1, -1, 0), OdGePoint3d(0, 0, 0)};
      // The declared box stands for all that the entity draws afterwards. If the circle of radius
      // 100 were still measured, the smallest x would be -100 and not -1.
      wd.worldGeometry().declareExtents(box);
      wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 100.0, OdGeVector3d::kZAxis);  // dropped
    };
    KxTestBlockRef& block = drawing.blockRef();
    block.transform = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5));
    // Each insertion of itself raises the contents by another 5 in z, which lets the test read the
    // depth reached from the height of the box.
    block.children = {&declared, &circle, &block};  // and it inserts itself

    OdGiExtCalc calc;
    calc.attachContext(&drawing.context);
    OdGeExtents3d box;
    EXPECT_FALSE(calc.getExtents(box)) << "nothing measured yet";
    calc.drawNested(&block);
    ASSERT_TRUE(calc.getExtents(box));
    // x comes from the declared box, y from the circle on the off layer (0 - 2), and z is 5
    // because even the first children already lie under the block's transform.
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(-1, -2, 5)));
    // The children of the first 63 levels are measured, each level 5 higher.
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(12, 2, 5 * (calc.nestingLimit() - 1))))
        << box.maxPoint().x << " " << box.maxPoint().y << " " << box.maxPoint().z;
    // The three children of the deepest block entered: the declared box, the circle and the block
    // itself.
    EXPECT_EQ(calc.limitReports().nestingCuts, 3u);
  }
  odReleaseGiModule();
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

}  // namespace
