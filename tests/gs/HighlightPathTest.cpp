// Highlighting drawable paths through a graphics model: the state the nodes on the path take,
// the order and look in which a list shows its highlighted entities, and what is redrawn.
#include <gtest/gtest.h>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gi/OdGiPathNode.h"
#include "gs/GsPathBranch.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBaseModelReactor.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsHighlightRequest.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// A unit line at (x, 0) in its own colour.
class HighlightEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  double x = 0.0;
  HighlightEntity() {
    // The lambda reads x through this at each drawing, so x may be set after construction. It also
    // ties the lambda to this very object, which therefore must stay at its address.
    draw = [this](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {{x, 0, 0}, {x + 1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    // The same corners as the line in draw; the two have to be changed together.
    extents.set(OdGePoint3d(x, 0, 0), OdGePoint3d(x + 1, 1, 0));
    return eOk;
  }
};

// Notes whether each recording played under the vectorizer's highlight.
class HighlightSpyView : public OdGsMetafileViewVectorizer {
 public:
  // One entry for each recording, in playing order. It grows over all updates, so a test clears it
  // before the update it wants to look at.
  std::vector<bool> played;
  void playRootMetafile(const OdGiGeometryMetafile* metafile) override {
    played.push_back((modeFlags() & kHighlighted) != 0);
    OdGsMetafileViewVectorizer::playRootMetafile(metafile);
  }
};

// Notes, for each line that reaches the device, its colour index and whether it came highlighted.
class HighlightNotingSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  // Both pointers stay null until a test sets them, and lines stays empty as long as either is
  // null. The view serves as both.
  const OdGsBaseVectorizer* vectorizer = nullptr;
  const OdGiConveyorContext* context = nullptr;
  std::vector<std::pair<int, bool>> lines;
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    if (vectorizer && context)
      lines.emplace_back(int(context->effectiveTraits().color.colorIndex()),
                         (vectorizer->modeFlags() & OdGsBaseVectorizer::kHighlighted) != 0);
    KxLoggingGeometrySink::drawPolyline(n, pts, normal, extrusion, marker);
  }
};

// Draws two lines, with markers 1 and 2, or its nested parts.
class PartedEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  std::vector<const OdGiDrawable*> parts;
  PartedEntity() {
    draw = [this](OdGiWorldDraw& wd) {
      const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
      // With parts, the entity draws only them and none of its own lines.
      if (!parts.empty()) {
        for (const OdGiDrawable* part : parts) wd.worldGeometry().drawNested(part);
        return;
      }
      for (OdInt32 marker : {1, 2}) {
        wd.entityTraits().assignSelectionMarker(marker);
        // The colour index equals the marker, so a sink that sees only colours can still tell
        // which marker a line belongs to.
        wd.entityTraits().assignColorIndex(OdUInt16(marker));
        wd.worldGeometry().drawPolyline(2, line);
      }
    };
  }
};

// A path element the test builds, innermost last.
struct TestPathElement : OdGiPathNode {
  // The element one level further out, or null on the outermost. It is not owned.
  const OdGiPathNode* up = nullptr;
  const OdGiDrawable* drawable = nullptr;
  OdInt32 marker = 0;
  const OdGiPathNode* parent() const override { return up; }
  // No element has a persistent id, so a path finds its drawables by their addresses alone.
  OdDbStub* persistentDrawableId() const override { return nullptr; }
  const OdGiDrawable* transientDrawable() const override { return drawable; }
  OdInt32 selectionMarker() const override { return marker; }
};

// Owns the elements of one path, given outermost first, and links each to the one before it. The
// references and pointers it returns are valid only as long as the path lives; a temporary lasts
// until the end of the full expression, which covers a call that takes innermost() as its
// argument.
class TestPath {
 public:
  TestPath(std::initializer_list<std::pair<const OdGiDrawable*, OdInt32>> elements) {
    for (const auto& [drawable, marker] : elements) {
      TestPathElement& e = m_elements.emplace_back();
      e.drawable = drawable;
      e.marker = marker;
    }
    // The links point into the deque itself, so no element may be moved after this. The first
    // element keeps its null parent and ends the walk outward.
    for (std::size_t i = 1; i < m_elements.size(); ++i) m_elements[i].up = &m_elements[i - 1];
  }
  // Needs a path of at least one element.
  const OdGiPathNode& innermost() const { return m_elements.back(); }
  std::vector<const OdGiPathNode*> outermostFirst() const {
    std::vector<const OdGiPathNode*> out;
    for (const TestPathElement& e : m_elements) out.push_back(&e);
    return out;
  }

 private:
  std::deque<TestPathElement> m_elements;
};

// Answers each highlight request with `allow`, which is false unless changed and so refuses, and
// counts how often it was asked.
class VetoReactor : public OdGsBaseModelReactor {
 public:
  int asked = 0;
  bool allow = false;
  bool onHighlight(OdGsModel*, const OdGiPathNode&, bool) override {
    ++asked;
    return allow;
  }
};

// Shows one list through one cached model on a logging device. The usual order is setUpDevice(),
// then entity() for each line, then update(), which records the drawables and gives them the nodes
// that nodeOf() looks up.
class HighlightPathTest : public GsVectorizerEnvironment {
 protected:
  LoggingView<HighlightSpyView>& setUpDevice(OdUInt32 deviceFlags = 0) {
    auto& view = makeLoggingDevice<HighlightSpyView>(m_device, &m_drawing.context, m_sink);
    if (deviceFlags) m_device->setDeviceFlag(deviceFlags, true);
    // The list may still be empty here: entities appended to it afterwards are picked up by the
    // next update.
    view.add(&m_list, m_model.get());
    return view;
  }
  HighlightEntity& entity(OdInt16 colorIndex, double x) {
    // Each entity has its own allocation, so the returned reference survives when the vector
    // grows. The list holds plain pointers in the order of the calls, which is the drawing order.
    auto& made = m_entities.emplace_back(std::make_unique<OdStaticRxObject<HighlightEntity>>());
    made->color.setColorIndex(colorIndex);
    made->x = x;
    m_list.children.push_back(made.get());
    return *made;
  }
  void update() {
    m_device->update();
    // A failed update leaves its message on the device, so the text is checked after each one;
    // otherwise a test could go on to compare the output of a half-finished drawing.
    EXPECT_EQ(m_device->lastUpdateError(), "");
  }
  static OdGsNode& nodeOf(const OdGiDrawable& drawable) {
    // Works only after an update has attached a node; before that there is nothing to dereference.
    return *dynamic_cast<OdGsNode*>(drawable.attachedGsNode());
  }
  static OdGsEntityNode& entityNodeOf(const OdGiDrawable& drawable) {
    return dynamic_cast<OdGsEntityNode&>(nodeOf(drawable));
  }
  OdGsContainerNode& listNode() { return static_cast<OdGsContainerNode&>(nodeOf(m_list)); }

  OdStaticRxObject<KxTestEntityList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<HighlightEntity>>> m_entities;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  HighlightNotingSink m_sink{m_log};
  // Declared last and so destroyed first, which releases the device before the sink, the model and
  // the drawables it works with.
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

TEST_F(HighlightPathTest, PartOfADrawableIsHighlightedByMarkerOrNestedPath) {
  auto& view = setUpDevice();
  m_sink.vectorizer = &view;
  m_sink.context = &view;
  OdStaticRxObject<PartedEntity> marked;
  OdStaticRxObject<PartedEntity> nesting;
  OdStaticRxObject<PartedEntity> partA, partB;  // drawn inside `nesting`, no nodes of their own
  partA.color.setColorIndex(3);
  partB.color.setColorIndex(4);
  auto oneLine = [](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  };
  partA.draw = partB.draw = oneLine;
  nesting.parts = {&partA, &partB};
  // Filled directly instead of through entity(), because these drawables belong to the test and
  // are not lines of the usual kind.
  m_list.children = {&marked, &nesting};
  update();

  struct Case {
    const char* name;
    TestPath path;
    std::vector<std::pair<int, bool>> lines;  // in display order: the highlighted entity last
  };
  // In the first case `marked` moves behind `nesting`, so colours 3 and 4 come first, and of its
  // own lines only the one with marker 2 is lit. In the second, `nesting` is last anyway and only
  // partB, colour 4, is lit.
  const Case cases[] = {
      {"marker 2 of the first",
       {{&m_list, 0}, {&marked, 2}},
       {{3, false}, {4, false}, {1, false}, {2, true}}},
      {"the second part nested in the other",
       {{&m_list, 0}, {&nesting, 0}, {&partB, 0}},
       {{1, false}, {2, false}, {3, false}, {4, true}}},
  };
  for (const Case& c : cases) {
    m_model->highlightPath(c.path.innermost(), true);
    // Cleared between the change and the update, so only lines of this case's redraw are compared.
    // The switch-off below is drawn by the following update.
    m_sink.lines.clear();
    update();
    EXPECT_EQ(m_sink.lines, c.lines) << c.name;
    m_model->highlightPath(c.path.innermost(), false);
  }
  // Both highlights are off by now: the lines are back in the list's order and none is lit.
  m_sink.lines.clear();
  update();
  EXPECT_EQ(m_sink.lines,
            (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {4, false}}));
}

TEST_F(HighlightPathTest, HighlightedEntitiesAreShownLastUnderTheHighlight) {
  auto& view = setUpDevice();
  entity(1, 0.0);
  HighlightEntity& picked = entity(2, 2.0);
  entity(3, -2.0);
  update();
  // Drops the colours and recordings of the first drawing, so the checks below see just the redraw
  // that the highlight causes.
  takeShownColors(m_log);
  view.played.clear();

  // Marker 0 names no particular part, so the whole entity is highlighted. It is shown after its
  // neighbours, which turns 1, 2, 3 into 1, 3, 2, and only the third recording plays lit.
  EXPECT_TRUE(m_model->highlightPath(TestPath{{&m_list, 0}, {&picked, 0}}.innermost(), true));
  update();
  EXPECT_EQ(takeShownColors(m_log), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(view.played, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(listNode().highlightedCount(), 1);

  view.played.clear();
  m_model->highlightPath(TestPath{{&m_list, 0}, {&picked, 0}}.innermost(), false);
  update();
  EXPECT_EQ(takeShownColors(m_log), (std::vector<int>{1, 2, 3})) << "back in drawing order";
  EXPECT_EQ(view.played, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(listNode().flags() & OdGsNode::kHighlighted);

  // The list as a whole: every entity highlighted.
  view.played.clear();
  m_model->highlightPath(TestPath{{&m_list, 0}}.innermost(), true);
  EXPECT_TRUE(listNode().flags() & OdGsNode::kHighlightedWhole);
  update();
  EXPECT_EQ(view.played, (std::vector<bool>{true, true, true}));
}

TEST_F(HighlightPathTest, NodesOnThePathKeepMarkersAndSubPaths) {
  setUpDevice();
  HighlightEntity& insert = entity(1, 0.0);
  OdStaticRxObject<KxLinkedDrawable<KxTestEntity>> nested;  // drawn inside the insert
  update();
  OdGsEntityNode& node = entityNodeOf(insert);

  struct Step {
    const char* name;
    TestPath path;
    bool on;
    bool markersChanged, stateChanged;
    bool highlighted;
    std::size_t markers;  // on the node's branch (0 without a branch)
  };
  // The steps build on one another and must keep their order: {5}, {5} again, {5, 6}, {6}, then
  // nothing. The highlight state changes only with the first marker and the last, while the
  // markers change at every step but the repeat.
  const Step steps[] = {
      {"marker 5", {{&m_list, 0}, {&insert, 5}}, true, true, true, true, 1},
      {"marker 5 again", {{&m_list, 0}, {&insert, 5}}, true, false, false, true, 1},
      {"marker 6", {{&m_list, 0}, {&insert, 6}}, true, true, false, true, 2},
      {"5 off", {{&m_list, 0}, {&insert, 5}}, false, true, false, true, 1},
      {"last marker off releases the branch",
       {{&m_list, 0}, {&insert, 6}},
       false,
       true,
       true,
       false,
       0},
      {"through the insert", {{&m_list, 0}, {&insert, 2}, {&nested, 7}}, true, true, true, true, 1},
      {"through the insert off",
       {{&m_list, 0}, {&insert, 2}, {&nested, 7}},
       false,
       true,
       true,
       false,
       0},
  };
  for (const Step& s : steps) {
    // The request is run directly instead of through highlightPath(), because it is the request
    // that tells the two kinds of change apart.
    HighlightRequest request(*m_model, s.on);
    request.process(s.path.outermostFirst());
    // The end node is the insert's even for the path that goes on to `nested`, since that drawable
    // has no node of its own. The rest of the path is kept on the insert's branch.
    EXPECT_EQ(request.endNode(), &node) << s.name;
    EXPECT_EQ(request.markersChanged(), s.markersChanged) << s.name;
    EXPECT_EQ(request.highlightStateChanged(), s.stateChanged) << s.name;
    EXPECT_EQ((node.flags() & OdGsNode::kHighlighted) != 0, s.highlighted) << s.name;
    GsPathBranch* branch = node.highlightBranch();
    EXPECT_EQ(branch ? branch->markers().size() : 0u, s.markers) << s.name;
  }

  // The sub-path hangs below the insert's branch with its own marker.
  HighlightRequest on(*m_model, true);
  on.process(TestPath{{&m_list, 0}, {&insert, 2}, {&nested, 7}}.outermostFirst());
  // Looked up by address, as the path carries no persistent ids. Marker 2 stays on the insert's
  // own branch and 7 belongs to this child.
  GsPathBranch* child = node.highlightBranch()->findChild(GsPathBranch::Key::transient(&nested));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->markers(), (std::vector<OdInt32>{7}));
  // Highlighted as a whole, the node lets its sub-paths go.
  node.highlight(true, true);
  EXPECT_EQ(node.highlightBranch(), nullptr);
}

TEST_F(HighlightPathTest, ARedrawByAreaNeedsTheDeviceFlagsElseTheDrawableCountsAsModified) {
  struct Case {
    OdUInt32 deviceFlags;
    OdInt32 marker;
    bool byArea;
  };
  // Each row gives the device flags, the marker on the path and whether an area redraw is
  // expected. Flag 0x8 is enough for a whole drawable; with a marker, 0x10 is needed as well.
  const Case cases[] = {
      {0, 0, false},
      {0x8, 0, true},
      {0x8, 4, false},  // the markers changed too
      {0x8 | 0x10, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.deviceFlags << " marker " << c.marker);
    // Each case gets new entities, a new model and a new device, so no node, highlight or invalid
    // rectangle is carried over from the case before.
    m_entities.clear();
    m_list.children.clear();
    m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    setUpDevice(c.deviceFlags);
    m_device->setCompositeClient(true);  // keeps invalid rectangles
    entity(1, 0.0);
    HighlightEntity& picked = entity(2, 2.0);
    update();
    // Counting starts after the first update, which records everything. From here a count of 0
    // means the old recording was played again, and 1 that the entity was recorded anew.
    m_model->setCountRecordings(true);
    // Without this, a rectangle left over from the first update could pass for one caused by the
    // highlight.
    ASSERT_FALSE(m_device->hasInvalidRects(~0u));
    m_model->highlightPath(TestPath{{&m_list, 0}, {&picked, c.marker}}.innermost(), true);
    EXPECT_EQ(m_device->hasInvalidRects(~0u), c.byArea);
    update();
    EXPECT_EQ(m_model->recordCountOf(nodeOf(picked)), c.byArea ? 0 : 1);
  }
}

TEST_F(HighlightPathTest, AReactorMayVetoAndAnUncachedDrawableTakesNothing) {
  setUpDevice();
  HighlightEntity& picked = entity(1, 0.0);
  update();
  VetoReactor reactor;
  m_model->addReactor(&reactor);
  m_model->addReactor(&reactor);  // listed once
  // The veto makes the call return false before the node is touched, and the count of 1 shows that
  // adding the reactor twice registered it once.
  EXPECT_FALSE(m_model->highlightPath(TestPath{{&m_list, 0}, {&picked, 0}}.innermost(), true));
  EXPECT_EQ(reactor.asked, 1);
  EXPECT_FALSE(nodeOf(picked).flags() & OdGsNode::kHighlighted);
  // The reactor is a local while the model belongs to the fixture and outlives it, so it has to be
  // taken off the list. The last call below also runs without a veto this way.
  m_model->removeReactor(&reactor);

  // A path to a drawable the cache cannot hold (it keeps no link to a node) changes nothing.
  OdStaticRxObject<KxTestEntity> unlinked;
  HighlightRequest none(*m_model, true);
  EXPECT_FALSE(none.process(TestPath{{&unlinked, 0}}.outermostFirst()));
  EXPECT_EQ(none.endNode(), nullptr);
  EXPECT_FALSE(listNode().flags() & OdGsNode::kHighlighted);

  // A path whose parents loop is refused rather than walked for ever.
  TestPathElement looping;
  looping.drawable = &picked;
  // The element is its own parent, so a walk outward would never reach a null parent; the call
  // must throw instead.
  looping.up = &looping;
  EXPECT_THROW(m_model->highlightPath(looping, true), OdError);
}

}  // namespace
