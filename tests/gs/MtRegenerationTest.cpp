// Regeneration on several threads: the work queues and their items, the update states a
// regeneration walks, and a list of a few hundred entities regenerated through a pool of real
// threads, which must record what one thread records, each entity once, and say what it left
// undone when the pass is cancelled.
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsSharedRefLink.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/OdGsUpdateState.h"
#include "gs/cache/mt/OdGsMtContext.h"
#include "gs/cache/mt/OdGsMtQueue.h"
#include "gs/cache/mt/WorldDrawRegenMT.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "tests/support/GsCachedDrawables.h"
#include "tests/support/GsTestThreadPool.h"
#include "tests/support/LentVectorizers.h"

namespace {

using namespace gs_test_pool;

// ---- the queues and their items, over a list of bare nodes ------------------------------------

class MtQueueTest : public GsVectorizerEnvironment {
 protected:
  // A list of `count` nodes; those whose index is in `singleThread` are flagged so.
  std::vector<OdGsEntityNode*> list(int count, const std::set<int>& singleThread = {}) {
    // The returned pointers are borrowed: m_nodes owns the nodes and keeps those of earlier calls
    // too, so one test can use several lists at once.
    std::vector<OdGsEntityNode*> nodes;
    for (int i = 0; i < count; ++i) {
      m_nodes.push_back(std::make_unique<OdGsEntityNode>(m_model.get(), nullptr, false));
      OdGsEntityNode* node = m_nodes.back().get();
      node->setFlags(OdGsEntityNode::kEntitySingleThread, singleThread.count(i) != 0);
      // `nodes` starts empty in each call, so the first node is not linked to the last one of an
      // earlier list. Each chain ends where its own list ends.
      if (!nodes.empty()) nodes.back()->setNextEntity(node);
      nodes.push_back(node);
    }
    return nodes;
  }
  // Every unit the item gives, as node indexes into `nodes`; the state reference that comes
  // with the last one is checked to be the item's.
  std::vector<int> drain(OdGsMtQueueItem& item, const std::vector<OdGsEntityNode*>& nodes) {
    std::vector<int> taken;
    // The bound turns an item that never says it is exhausted into a failed comparison, where an
    // open loop would hang the test. No list here comes near 1000 nodes.
    for (int guard = 0; guard < 1000; ++guard) {
      OdGsEntityNode* node = nullptr;
      OdGsUpdateStatePtr state;
      // One call can both give a node and say that the item is exhausted, so the node is handled
      // before the loop ends. An exhausted item may also come without a node, when the nodes left
      // were all passed over.
      const bool exhausted = item.takeNext(node, state);
      if (node) {
        // A node that is not in the list would give the index `nodes.size()`, which no expectation
        // contains.
        taken.push_back(
            static_cast<int>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin()));
        EXPECT_EQ(state.get(), m_state.get());
      }
      if (exhausted) {
        EXPECT_EQ(state.get(), m_state.get()) << "the item's own reference goes to the taker";
        break;
      }
    }
    return taken;
  }
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  // Declared after m_model, so the nodes, which were made with a pointer to the model, are
  // destroyed before it.
  std::vector<std::unique_ptr<OdGsEntityNode>> m_nodes;
  OdStaticRxObject<KxTestEntityList> m_list;
  std::unique_ptr<OdGsContainerNode> m_container =
      std::make_unique<OdGsContainerNode>(m_model.get(), &m_list, false);
  // Items only hold and hand out references to the state: the root state stands in.
  OdGsUpdateStatePtr m_state;

  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_view = OdRxObjectImpl<LoggingView<OdGsMetafileViewVectorizer>>::createObject();
    m_view->setUserGiContext(&m_drawing.context);
    // Built from the container and the view, so both must exist first, and the view needs its
    // drawing context by then.
    m_shared = std::make_unique<OdGsRegenSharedData>(*m_container, *m_view);
    m_state = OdGsUpdateStatePtr(&m_shared->rootState());
  }
  void TearDown() override {
    // Taken down against the order of SetUp: the reference to the root state goes before the
    // shared data it was taken from, and that goes before the view it was built on.
    m_state.reset();
    m_shared.reset();
    m_view.release();
    GsVectorizerEnvironment::TearDown();
  }
  OdSmartPtr<LoggingView<OdGsMetafileViewVectorizer>> m_view;
  std::unique_ptr<OdGsRegenSharedData> m_shared;
};

TEST_F(MtQueueTest, RunsPassOverSingleThreadNodesWhichTheirOwnListYields) {
  const std::vector<OdGsEntityNode*> all = list(4, {0, 1, 2, 3});
  // The count of 4 includes nodes the run will not give out: `remaining` measures the length of
  // the run, not the work a taker will get from it.
  OdGsMtQueueNodes run(m_state, all.front(), -1, false);
  EXPECT_EQ(run.remaining(), 4u) << "a negative count is the length of the list";
  EXPECT_EQ(drain(run, all), std::vector<int>{}) << "all skipped, the state moved out";
  EXPECT_TRUE(run.isFinished());

  const std::vector<OdGsEntityNode*> mixed = list(6, {1, 4});
  OdGsMtQueueNodes rest(m_state, mixed.front(), 6, false);
  EXPECT_EQ(drain(rest, mixed), (std::vector<int>{0, 2, 3, 5}));
  // Made over the same six nodes as the run above, it gives exactly the ones that run passed over.
  // Together the two cover 0 to 5 with no node twice.
  OdGsRef<OdGsStNodes> singles = OdGsStNodes::create(m_state, mixed.front(), 6);
  ASSERT_TRUE(singles);
  EXPECT_TRUE(singles->isSingleThreadList());
  EXPECT_EQ(drain(*singles, mixed), (std::vector<int>{1, 4}));
  // Node 1 is flagged but lies outside a count of 1, and node 0 is not flagged, so there is
  // nothing to list and the result is null.
  EXPECT_FALSE(OdGsStNodes::create(m_state, mixed.front(), 1)) << "no single-thread node in it";
  // Only the count given is walked: a run never reads past its last node.
  EXPECT_FALSE(OdGsStNodes::create(m_state, mixed.front(), 1));
}

TEST_F(MtQueueTest, SplittingHandsOutTheTailAndCutsForThreadsOnlyWhenLongEnough) {
  const std::vector<OdGsEntityNode*> ten = list(10);
  OdGsMtQueueNodes run(m_state, ten.front(), 10, false);
  // Goes in as the number of nodes asked for and comes back as the number still lacking, 0 here
  // because the run had more than three.
  unsigned wanted = 3;
  OdGsMtQueueItemPtr split;
  ASSERT_TRUE(run.splitOff(wanted, split));
  EXPECT_EQ(wanted, 0u);
  // The first run keeps its start and only gets shorter, 10 - 3 = 7, so the two can be drained on
  // their own without meeting.
  EXPECT_EQ(run.remaining(), 7u);
  EXPECT_EQ(drain(*split, ten), (std::vector<int>{7, 8, 9})) << "the last three";
  EXPECT_EQ(drain(run, ten), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  OdGsMtQueueNodes shared(m_state, ten.front(), 10, true);
  wanted = 3;
  EXPECT_FALSE(shared.splitOff(wanted, split)) << "a shared item is never split";

  struct Case {
    int length;
    bool splits;
    std::vector<int> partStarts;
  } cases[] = {{30, false, {}}, {40, true, {4, 16, 28}}, {41, true, {4, 17, 29}}};
  // The item keeps 4 nodes and the rest goes into 3 parts. Of 40, 36 are left: 12 each, starting
  // at 4, 16 and 28. Of 41, 37 are left: 13, 12 and 12, starting at 4, 17 and 29. Of 30, only 26
  // are left, at most 9 a part and under the 10 passed in, so nothing is cut.
  for (const Case& c : cases) {
    const std::vector<OdGsEntityNode*> nodes = list(c.length);
    OdGsMtQueueNodes item(m_state, nodes.front(), c.length, false);
    std::vector<OdGsMtQueueItemPtr> parts;
    EXPECT_EQ(item.splitForThreads(3, 4, 10, parts), c.splits) << c.length;
    std::vector<int> starts;
    // Draining a part gives its nodes in list order, so the first index is where the part was cut.
    for (const OdGsMtQueueItemPtr& part : parts) starts.push_back(drain(*part, nodes).front());
    EXPECT_EQ(starts, c.partStarts) << c.length;
    // A refused split must leave the item at its full length, since no part exists to carry the
    // missing nodes.
    EXPECT_EQ(item.remaining(), c.splits ? 4u : static_cast<unsigned>(c.length));
  }
}

TEST_F(MtQueueTest, AConsumerOfAListStillFilledWaitsForTheProducer) {
  const std::vector<OdGsEntityNode*> nodes = list(6);
  auto growing = odgsMakeRef<OdGsMtQueueNodesDyn>(m_state, nodes.front(), 2, true);
  std::vector<int> taken;
  // `taken` is written on the consumer thread and has no lock of its own. It may be read only
  // after the join below.
  std::thread consumer([&] { taken = drain(*growing, nodes); });
  // The consumer runs dry after two nodes and waits; each batch lets it go on.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The nodes are already linked to each other, so a batch is only a start and a count. The last
  // argument says whether it is the final one: false leaves the item open and true closes it,
  // without which the consumer would go on waiting and the join would not return.
  growing->appendNodes(nodes[2], 2, 2, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  growing->appendNodes(nodes[4], 2, 2, true);
  consumer.join();
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(growing->isFinished()) << "closed and empty";
}

TEST_F(MtQueueTest, QueuesMergeOnlyUnfinishedItemsInOrderAtTheFront) {
  const std::vector<OdGsEntityNode*> nodes = list(6);
  OdGsMtQueue from;
  auto a = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(m_state, nodes[0], 2, true));
  // A run of no nodes counts as finished when queues are merged, but it still holds a reference to
  // its state, which matters further down.
  auto done = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(m_state, nullptr, 0, true));
  auto b = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(m_state, nodes[2], 2, true));
  for (const auto& item : {a, done, b}) from.insertItem(item, false);
  OdGsMtQueue to;
  auto mine = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(m_state, nodes[4], 2, false));
  to.insertItem(mine, false);
  // Merging at the front must not turn the order round: the items come out as a, b and then the
  // queue's own, with the finished one left behind.
  ASSERT_TRUE(to.mergeFrom(from, true));
  EXPECT_EQ(from.size(), 3u) << "the other queue keeps its items";
  std::vector<OdGsMtQueueItem*> order;
  // Peeking and removing reads the order without taking nodes, so the items stay unfinished while
  // they are compared.
  for (OdGsMtQueueItemPtr item; to.peekFront(item);) {
    order.push_back(item.get());
    to.removeItem(item.get());
  }
  EXPECT_EQ(order, (std::vector<OdGsMtQueueItem*>{a.get(), b.get(), mine.get()}));

  OdGsMtQueue finishedOnly;
  finishedOnly.insertItem(done, false);
  // With nothing unfinished to bring over, the result is false and tells the caller that the merge
  // gave it no work.
  EXPECT_FALSE(to.mergeFrom(finishedOnly, true));

  // Taking through the queue passes over used-up items and removes exhausted ones.
  OdGsMtQueue queue;
  queue.insertItem(done, false);
  queue.insertItem(OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(m_state, nodes[0], 1, false)),
                   false);
  OdGsUpdateStatePtr state;
  OdGsEntityNode* node = nullptr;
  // Starts as true so that the false expected after the first take shows that the call wrote it.
  bool stateOnly = true;
  ASSERT_TRUE(queue.takeNext(state, node, stateOnly));
  EXPECT_EQ(node, nullptr) << "an empty run still hands its state to the taker";
  EXPECT_EQ(state.get(), m_state.get());
  EXPECT_FALSE(stateOnly);
  // Taking the run's only node exhausts it, and the queue drops it in the same call. That is why
  // the queue is empty right after.
  ASSERT_TRUE(queue.takeNext(state, node, stateOnly));
  EXPECT_EQ(node, nodes[0]);
  EXPECT_TRUE(queue.isEmpty());
  // A set of states gives states alone.
  queue.insertItem(OdGsMtQueueItemPtr::adopt(new OdGsMtQueueStates({m_state}, false)), false);
  ASSERT_TRUE(queue.takeNext(state, node, stateOnly));
  // The node is null here as it was for the empty run. Only this flag tells a taker that the item
  // was a set of states.
  EXPECT_TRUE(stateOnly);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(state.get(), m_state.get());
}

TEST_F(MtQueueTest, ARunNeverFollowsLinksKeptPerViewport) {
  const std::vector<OdGsEntityNode*> nodes = list(3);
  // Only the first node carries the flag, and the count of -1 makes the constructor walk the list
  // to measure it, so the error is raised there and before a node is handed out.
  nodes[0]->setFlags(0x100000, true);
  try {
    OdGsMtQueueNodes run(m_state, nodes.front(), -1, false);
    FAIL() << "counted along per-viewport links";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidIndex);
  }
}

// ---- update states ---------------------------------------------------------------------------

class UpdateStateTest : public MtQueueTest {
 protected:
  // A state under the context's current one whose log begins `transform`.
  OdGsUpdateStatePtr child(OdGsUpdateContext& ctx, OdGsUpdateState& parent,
                           const OdGeMatrix3d* transform) {
    // The constructor of a state gets only the context, so the parent has to be the context's
    // current state at that moment. The context stays in `parent` afterwards.
    ctx.switchToState(&parent);
    auto made = odgsMakeRef<OdGsUpdateState>(ctx);
    if (transform) {
      auto log = std::make_unique<OdGsStateLog>();
      log->recordBeginTransform(*transform);
      made->setTransformLog(std::move(log));
    }
    return made;
  }
};

TEST_F(UpdateStateTest, SwitchingBranchesPopsToTheCommonAncestorAndReplaysDownward) {
  // The context lives in its own block between begin and end, so it is destroyed while the view is
  // still vectorizing.
  m_view->beginViewVectorization();
  {
    OdGsUpdateContext ctx(*m_view, *m_view, *m_shared);
    OdGsUpdateState& root = m_shared->rootState();
    EXPECT_EQ(ctx.currentState(), &root);
    EXPECT_FALSE(ctx.popState()) << "nothing above the root";
    EXPECT_EQ(ctx.currentState(), &root);

    const OdGeMatrix3d tx = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0));
    const OdGeMatrix3d ty = OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0));
    const OdGeMatrix3d tz = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5));
    // The tree is root, B, C on one side and root, D, E on the other. B, C and D each begin a
    // transform, while E has no log, so in E the transform in force is D's alone.
    OdGsUpdateStatePtr b = child(ctx, root, &tx);
    OdGsUpdateStatePtr c = child(ctx, *b, &ty);
    OdGsUpdateStatePtr d = child(ctx, root, &tz);
    OdGsUpdateStatePtr e = child(ctx, *d, nullptr);
    EXPECT_EQ(c->depth(), 2);
    ctx.switchToState(&root);

    // Making the children entered states too, so the test counts from here and does not rely on a
    // total.
    const int before = ctx.statesEntered();
    ctx.switchToState(c.get());
    EXPECT_EQ(ctx.statesEntered() - before, 3) << "the root again, then B, then C";
    // B's transform encloses C's, so the product moves by (1, 2, 0).
    EXPECT_TRUE(m_view->currentModelToWorld().isEqualTo(tx * ty));

    // C and E share only the root: C and B are left, then D and E are entered. A transform left
    // open on the way would show up in the product below.
    ctx.switchToState(e.get());
    EXPECT_EQ(ctx.currentState(), e.get());
    EXPECT_TRUE(m_view->currentModelToWorld().isEqualTo(tz))
        << "B's and C's transforms ended, D's begun";
    ctx.switchToState(&root);
    EXPECT_TRUE(m_view->currentModelToWorld().isEqualTo(OdGeMatrix3d()));
  }
  m_view->endViewVectorization();
}

TEST_F(UpdateStateTest, AStateMadeInsideAnInsertPutsItsDrawingBackIntoAnotherPass) {
  m_view->beginViewVectorization();
  {
    OdGsUpdateContext ctx(*m_view, *m_view, *m_shared);
    OdGsUpdateState& root = m_shared->rootState();
    OdStaticRxObject<KxTestEntity> inner;
    // The ids are made-up pointer values, which the test uses only to tell the two drawables apart
    // in the path.
    inner.id = reinterpret_cast<OdDbStub*>(0x200);
    OdStaticRxObject<KxTestBlockRef> insert;
    insert.id = reinterpret_cast<OdDbStub*>(0x100);
    insert.color.setColorIndex(1);
    insert.children = {&inner};
    OdGsUpdateStatePtr made;
    // Runs in the middle of drawing the insert, when its color and its place in the path are in
    // force. Leaving at once puts the context back in the root, while `made` keeps the state alive
    // for use after the drawing is over.
    inner.draw = [&](OdGiWorldDraw&) {
      made = ctx.enterDrawingState();
      ctx.leaveDrawingState(*made);
    };
    m_view->drawNested(&insert);
    ASSERT_TRUE(made);
    EXPECT_EQ(ctx.currentState(), &root) << "the drawing went on in the state it began in";
    // With the drawing finished, nothing of the insert is left in the view. What is found after
    // the switch below can therefore have come only from the state.
    EXPECT_EQ(m_view->byBlockRecord(), nullptr);
    EXPECT_EQ(m_view->currentDrawableDesc(), nullptr);

    // Entered from the root, as another thread takes up the insert's contents.
    ctx.switchToState(made.get());
    ASSERT_NE(m_view->byBlockRecord(), nullptr);
    EXPECT_EQ(m_view->byBlockRecord()->color.colorIndex(), 1) << "ByBlock is the insert's";
    EXPECT_TRUE(m_view->drawsInRestoredState());
    const OdGiDrawableDesc* path = m_view->currentDrawableDesc();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->persistentId(), inner.id);
    ASSERT_NE(path->parent(), nullptr);
    EXPECT_EQ(path->parent()->persistentId(), insert.id);
    EXPECT_EQ(path->parent()->transientDrawable(), nullptr) << "no drawable of the other stack";
    EXPECT_EQ(path->parent()->parent(), nullptr);

    // Back at the root: nothing of the insert is left, the traits are the defaults.
    ctx.switchToState(&root);
    EXPECT_EQ(m_view->byBlockRecord(), nullptr);
    EXPECT_EQ(m_view->currentDrawableDesc(), nullptr);
    EXPECT_FALSE(m_view->drawsInRestoredState());
    EXPECT_EQ(m_view->setTraits().color.colorIndex(), 7);
  }
  m_view->endViewVectorization();
}

TEST_F(UpdateStateTest, AFinishedStateRunsItsContinuationsNewestFirstInItsParent) {
  struct Seen {
    OdGsUpdateContext* ctx = nullptr;
    std::vector<std::string> calls;
    OdGsUpdateState* currentWhenRun = nullptr;
  } seen;
  m_view->beginViewVectorization();
  {
    OdGsUpdateContext ctx(*m_view, *m_view, *m_shared);
    // The continuations capture nothing and get all they need through the data pointer, so the
    // context travels in `seen`.
    seen.ctx = &ctx;
    OdGsUpdateState& root = m_shared->rootState();
    OdGsUpdateStatePtr b = child(ctx, root, nullptr);
    OdGsUpdateStatePtr d = child(ctx, root, nullptr);
    OdGsUpdateStatePtr e = child(ctx, *d, nullptr);
    // The context is moved into D's branch on purpose: B finishes while the current state is
    // neither B nor one of its ancestors.
    ctx.switchToState(e.get());
    b->addContinuation(&seen, [](void* data, OdGsUpdateState&) {
      auto& s = *static_cast<Seen*>(data);
      s.calls.push_back("older");
      // Read in the older continuation, which runs last, so the context has to be in the parent by
      // then and still there after the newer one ran.
      s.currentWhenRun = s.ctx->currentState();
    });
    b->addContinuation(&seen, [](void* data, OdGsUpdateState&) {
      static_cast<Seen*>(data)->calls.push_back("newer");
    });
    b.reset();  // its last reference, while the context works in another branch
    // The calls are already there on the next line: dropping the last reference runs the
    // continuations at once, on the thread that drops it.
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(seen.currentWhenRun, &root) << "switched to the finished state's parent first";
  }
  m_view->endViewVectorization();
}

TEST_F(UpdateStateTest, AContinuationThatFailsIsKeptForTheDeviceAndEndsNothing) {
  m_view->beginViewVectorization();
  {
    OdGsUpdateContext ctx(*m_view, *m_view, *m_shared);
    OdGsUpdateStatePtr nested = child(ctx, m_shared->rootState(), nullptr);
    // `child` left the context in the root, so `nested` is the last reference and the reset below
    // runs the throwing continuation.
    nested->addContinuation(nullptr, [](void*, OdGsUpdateState&) { throw OdError(eInvalidInput); });
    EXPECT_NO_THROW(nested.reset());
    // The error must not leave the release of a reference, so its text is looked for in the shared
    // data of the regeneration.
    EXPECT_NE(m_shared->failure(), "");
  }
  m_view->endViewVectorization();
}

TEST_F(UpdateStateTest, TheChainIsMarkedWholeOrNotAtAll) {
  OdGsSharedDefinition outer, inner;
  OdGsSharedRefLink top(nullptr, &outer);
  // The chain runs from `top` with the outer definition to `nested` with the inner one. Marking
  // from the innermost link has to reach both.
  OdGsSharedRefLink nested(&top, &inner);
  EXPECT_EQ(nested.root(), &top);
  EXPECT_TRUE(nested.markSharedChain(7));
  EXPECT_EQ(outer.mark(), 7u);
  EXPECT_EQ(inner.mark(), 7u);

  outer.setMark(0);
  inner.setMark(9);  // another regeneration fills the inner one
  EXPECT_FALSE(nested.markSharedChain(7));
  // The outer definition was free to take 7, yet it stays at 0: one link that cannot be marked
  // must leave the whole chain as it was.
  EXPECT_EQ(outer.mark(), 0u) << "no definition changed";
  EXPECT_EQ(inner.mark(), 9u);
}

// ---- a list regenerated through a pool of real threads -----------------------------------------

// An entity that notes which thread drew it and how often; it may be drawn on any thread unless
// made single-thread, and may cancel the pass or fail.
class ThreadedEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  // Written by whichever thread draws the entity and read by the test's thread, hence atomic.
  std::atomic<int> drawn{0};
  std::atomic<std::thread::id> drawnOn{};
  bool singleThread = false;
  // 0x2 is the answer of an entity that any thread may draw. Without it, the entity becomes a
  // single-thread node that the shared runs pass over.
  int kindOfDrawableImpl() const override { return singleThread ? 0 : 0x2; }
};

// Cancelled from a drawing on any thread.
class CancellableContext : public KxTestContext {
 public:
  // Set by a drawing on one thread while others ask whether to stop.
  std::atomic<bool> cancel{false};
  bool regenAborted() const override { return cancel; }
};

// A vectorizer a view lends to a thread: it draws for the view it is bound to, in the view's
// device coordinates.
class LentVectorizer : public OdGsMetafileViewVectorizer {
 public:
  void beginViewVectorization() override {
    OdGsMetafileViewVectorizer::beginViewVectorization();
    // The pointer is used without a check, so the vectorizer has to be bound to a view before
    // vectorization begins.
    OdGsViewImpl& view = *boundView();
    setOutputTransform(view.screenMatrix() * view.projectionMatrix());
  }
};

// A view that allows `threads` regeneration threads and lends that many vectorizers.
class ThreadedView : public LoggingView<OdGsMetafileViewVectorizer> {
 public:
  // One number gives the threads allowed, the vectorizers available and the limit for lending, so
  // the three cannot disagree. Tests change it between setUp and the update.
  int threads = 4;
  std::vector<std::string> reports;
  void reportError(OdDbStub*, const std::string& message) override { reports.push_back(message); }
  int maxRegenThreads() const override { return threads; }
  int vectorizerCapacity() const override { return threads; }
  // The tests expect the first vectorizer handed out to be the view itself, so a test that takes
  // it must give it back with releaseVectorizer.
  OdGsBaseVectorizer* acquireVectorizer(bool) override { return m_lent.acquire(this, threads); }
  void releaseVectorizer(OdGsBaseVectorizer* vectorizer) override {
    m_lent.release(vectorizer, this);
  }

 private:
  LentVectorizers<LentVectorizer> m_lent;
};

class ThreadedDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    // The returned pointer is built from the raw one while the temporary still holds the object,
    // since the temporary lives to the end of the statement.
    return OdGsViewImplPtr(OdRxObjectImpl<ThreadedView>::createObject().get());
  }
};

class MtRegenerationTest : public GsVectorizerEnvironment {
 protected:
  static constexpr int kEntities = 300;

  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    odrxInitStaticModuleMap(kPoolModules);
    m_layers[0] = m_drawing.layer(m_log, "A", 1).id;
    m_layers[1] = m_drawing.layer(m_log, "B", 5).id;
    // Copied after both layers were made, so that what they add to the drawing's drawables is in
    // the copy as well.
    m_context.drawables = m_drawing.context.drawables;
    for (int i = 0; i < kEntities; ++i) {
      // Each entity sits behind its own pointer, so its address stays good as the vector grows.
      // The list's children and the drawing function below both keep that address.
      auto& made = m_entities.emplace_back(std::make_unique<OdStaticRxObject<ThreadedEntity>>());
      ThreadedEntity& entity = *made;
      entity.color.setColorIndex(static_cast<OdInt16>(1 + i % 200));
      entity.layer = m_layers[i % 2];
      // Eight of the 300 are single-thread: 5, 42, 79 and so on to 264.
      entity.singleThread = i % 37 == 5;
      entity.draw = [this, &entity, i](OdGiWorldDraw& wd) {
        // Counted and noted before anything can throw, so an entity that fails still shows that it
        // was drawn and where.
        ++entity.drawn;
        entity.drawnOn = std::this_thread::get_id();
        // The two failures are told apart by type: the tests expect an OdError to cost only this
        // entity, and the other exception to end the work of its thread.
        if (i == m_failAt) throw OdError(eInvalidInput);
        if (i == m_threadFailsAt) throw std::runtime_error("the thread gives up");
        // The atomic increment gives every drawing its own number, so exactly one of them reaches
        // the limit. With the limit at -1 none does, as the numbers start at 1. The drawing that
        // cancels still draws its line.
        if (++m_draws == m_cancelAfter) m_context.cancel = true;
        // The start depends on the index, so no two entities draw the same line and a wrong order
        // shows up in the log.
        const OdGePoint3d line[2] = {{0.01 * i, 0, 0}, {0.01 * i + 1, 1, 0}};
        wd.worldGeometry().drawPolyline(2, line);
      };
      m_list.children.push_back(&entity);
    }
  }
  void TearDown() override {
    // The device and the model go before threading stops and before the modules are unloaded, so
    // nothing they hold outlives what it came from.
    m_device.release();
    m_model.release();
    stopThreading();
    g_poolOn = false;
    OdRxDynamicLinker::unloadUnreferenced();
    GsVectorizerEnvironment::TearDown();
  }

  // A composite device with one view of the list; with `pool`, a pool of real threads.
  ThreadedView& setUp(bool pool) {
    // Set before threading starts, so that the choice is in place when a pool is looked for.
    g_poolOn = pool;
    startThreading();
    m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    m_model->setCountRecordings(true);
    m_device = OdRxObjectImpl<ThreadedDevice>::createObject();
    m_device->setUserGiContext(&m_context);
    m_device->setCompositeClient(true);
    m_device->setUpdateModeFlag(OdGsBaseVectorizeDevice::kParallelRegen, true);
    OdGsViewPtr made = m_device->createView();
    auto& view = static_cast<ThreadedView&>(*made);
    // The device holds the view from here on. The reference returned below therefore stays good
    // after `made` ends, but only until the device is released.
    m_device->addView(&view);
    OdGsDCRect rect;
    rect.right = 800;
    rect.bottom = 400;
    m_device->onSize(rect);
    view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    view.connect(m_sink);
    view.add(&m_list, m_model.get());
    return view;
  }
  std::vector<int> drawCounts() const { return kxDrawCounts(m_entities); }
  std::vector<int> recordCounts() const { return kxRecordCounts(m_entities); }
  // What reached the device, line by line; the log is emptied.
  std::vector<std::string> shown() {
    std::vector<std::string> lines;
    lines.swap(m_log.lines);
    return lines;
  }
  // Moves the camera: every recording is made again, over the list as it stands.
  void pan(OdGsView& view, double x) {
    view.setView(OdGePoint3d(x, 0, 10), OdGePoint3d(x, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
  }
  // The drawing on one thread, for comparison: what it shows, then what it shows panned.
  std::vector<std::vector<std::string>> shownOnOneThread() {
    ThreadedView& view = setUp(false);
    std::vector<std::vector<std::string>> passes;
    // The same two camera positions as in the pass with the pool, so the logs can be compared one
    // by one.
    for (double x : {0.0, 0.5}) {
      pan(view, x);
      m_device->update();
      EXPECT_EQ(m_device->lastUpdateError(), "");
      passes.push_back(shown());
    }
    // Twice each: once for each camera position.
    EXPECT_EQ(drawCounts(), std::vector<int>(kEntities, 2));
    // All is taken down so that a second setUp starts from nothing, and the counters go back to 0
    // because the entities themselves are used again.
    m_device.release();
    m_model.release();
    stopThreading();
    for (auto& e : m_entities) e->drawn = 0;
    m_draws = 0;
    return passes;
  }

  CancellableContext m_context;
  OdDbStub* m_layers[2] = {nullptr, nullptr};
  OdStaticRxObject<KxTestEntityList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<ThreadedEntity>>> m_entities;
  std::atomic<int> m_draws{0};
  int m_cancelAfter = -1;
  int m_failAt = -1;
  int m_threadFailsAt = -1;
  KxLoggingGeometrySink m_sink{m_log};
  OdGsBaseModelPtr m_model;
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

TEST_F(MtRegenerationTest, ThePoolRecordsWhatOneThreadRecordsEachEntityOnce) {
  // Runs to its end before the pool is switched on, since both use the same entities, list and
  // log.
  const std::vector<std::vector<std::string>> expected = shownOnOneThread();
  ASSERT_FALSE(expected.front().empty());

  ThreadedView& view = setUp(true);
  ASSERT_NE(odgsThreadPool(), nullptr);
  // The first pass lists the entities on the first thread while the others regenerate what it
  // publishes; the second finds the list built and shares it out in equal runs.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "list drawn in the pass" : "list kept, camera moved");
    pan(view, pass == 0 ? 0.0 : 0.5);
    // Cleared for each pass, so that the second one has to ask for its four threads anew and
    // cannot pass on the first one's count.
    g_queuesMade = 0;
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
    EXPECT_EQ(g_queuesMade.load(), 4) << "one pool thread for each of the view's four threads";
    EXPECT_EQ(drawCounts(), std::vector<int>(kEntities, pass + 1));
    EXPECT_EQ(recordCounts(), std::vector<int>(kEntities, pass + 1));
    // Recordings are made in any order on four threads, but they are played in list order. The log
    // can therefore be compared line by line without sorting.
    EXPECT_EQ(shown(), expected[static_cast<std::size_t>(pass)])
        << "the same recordings, played in list order";
    EXPECT_EQ(odThreadsCounter().count(), 1u) << "the pass ends with the counter where it was";
    std::set<std::thread::id> singleThreadDrawers;
    for (const auto& e : m_entities) {
      // The caller only waits: the "first thread" that draws the single-thread entities is a pool
      // thread as well.
      EXPECT_NE(e->drawnOn.load(), std::this_thread::get_id()) << "drawn on a pool thread";
      if (e->singleThread) singleThreadDrawers.insert(e->drawnOn.load());
    }
    EXPECT_EQ(singleThreadDrawers.size(), 1u) << "single-thread entities all on the first thread";
  }

  // Up to date: nothing is drawn again.
  m_device->invalidate();
  m_device->update();
  EXPECT_EQ(drawCounts(), std::vector<int>(kEntities, 2));
}

TEST_F(MtRegenerationTest, ABuiltListIsSharedOutInEqualRunsSingleThreadOnesToTheFirst) {
  struct Case {
    int entities, threads;
    std::set<int> singleThread;
    // The sizes count all nodes of a run, even the single-thread ones it will pass over. The list
    // of single-thread nodes is not among them and is checked by the flag below.
    std::vector<std::vector<unsigned>> runs;  // per thread, the runs its queue holds
    bool firstHasSingleThreadList;
  } cases[] = {
      {5, 3, {}, {{2}, {2}, {1}}, false},
      // 3 single-thread entities of 12 on 4 threads reach (12 / 4) / 2: the first thread gets
      // them alone, the others a run of 4 each.
      {12, 4, {0, 5, 9}, {{}, {4}, {4}, {4}}, true},
      // One of 16 is below (16 / 4) / 2: four runs, the single-thread list ahead of the first.
      {16, 4, {5}, {{4}, {4}, {4}, {4}}, true},
  };
  // In the first case 5 nodes on 3 threads are shared out as 2, 2 and 1: the remainder goes to the
  // first threads, and with no single-thread entity there is no extra list.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entities) + " on " + std::to_string(c.threads));
    m_list.children.clear();
    for (int i = 0; i < c.entities; ++i) {
      m_entities[static_cast<std::size_t>(i)]->singleThread = c.singleThread.count(i) != 0;
      m_list.children.push_back(m_entities[static_cast<std::size_t>(i)].get());
    }
    ThreadedView& view = setUp(true);
    view.threads = c.threads;
    m_device->update();  // lists the entities, and makes the device's handle on the pool
    ASSERT_EQ(m_device->lastUpdateError(), "");
    auto& container = static_cast<OdGsContainerNode&>(*static_cast<OdGsNode*>(m_list.node));
    // Without a built list there would be no lengths to share out, and the cases below would
    // measure nothing.
    ASSERT_TRUE(container.listValid());

    // The view's own vectorizer is out for the pass, as in a regeneration.
    ASSERT_EQ(view.acquireVectorizer(false), &view);
    {
      // Each of the three objects is built on the one before. The block destroys them in reverse
      // and before the vectorizer is given back.
      OdGsRegenSharedData shared(container, view);
      OdGsUpdateContext ctx(view, view, shared);
      OdGsMtContextImplPtr mt = createMtContext(ctx, container);
      ASSERT_TRUE(mt);
      ASSERT_EQ(mt->threadCount(), c.threads);
      for (int t = 0; t < c.threads; ++t) {
        std::vector<OdGsMtQueueItemPtr> runs;
        mt->queueOf(t).collectUnshared(runs);
        std::vector<unsigned> sizes;
        for (const OdGsMtQueueItemPtr& run : runs) sizes.push_back(run->remaining());
        EXPECT_EQ(sizes, c.runs[static_cast<std::size_t>(t)]) << "thread " << t;
      }
      OdGsMtQueueItemPtr front;
      // An empty queue leaves `front` unset. The test of the first operand keeps it from being
      // used, and the result is then false.
      EXPECT_EQ(mt->queueOf(0).peekFront(front) && front->isSingleThreadList(),
                c.firstHasSingleThreadList);
    }
    view.releaseVectorizer(&view);
    // The next case calls setUp again, so the device, the model and the threading of this one have
    // to be gone.
    m_device.release();
    m_model.release();
    stopThreading();
  }
}

TEST_F(MtRegenerationTest, NestedWorkIsSplitAmongTheWaitingThreadsAndTheCaller) {
  // With no entities the update has nothing to regenerate, so the queues hold only what the test
  // puts in.
  m_list.children.clear();
  ThreadedView& view = setUp(true);
  m_device->update();  // makes the device's handle on the pool
  auto& container = static_cast<OdGsContainerNode&>(*static_cast<OdGsNode*>(m_list.node));
  container.invalidate(nullptr, nullptr, 0);  // a list still to be drawn: three threads wait

  std::vector<std::unique_ptr<OdGsEntityNode>> nodes;
  for (int i = 0; i < 10; ++i) {
    nodes.push_back(std::make_unique<OdGsEntityNode>(m_model.get(), nullptr, false));
    // Linked before the context sees them, because the count of -1 passed below has to be found by
    // walking the links.
    if (i > 0) nodes[static_cast<std::size_t>(i - 1)]->setNextEntity(nodes.back().get());
  }
  ASSERT_EQ(view.acquireVectorizer(false), &view);
  {
    OdGsRegenSharedData shared(container, view);
    OdGsUpdateContext ctx(view, view, shared);
    OdGsMtContextImplPtr mt = createMtContext(ctx, container);
    ASSERT_TRUE(mt);
    // A snapshot of what is left in every thread's queue, front first. It takes nothing out, so it
    // can be read again after the next step.
    const auto runs = [&] {
      std::vector<std::vector<unsigned>> all;
      for (int t = 0; t < mt->threadCount(); ++t) {
        std::vector<OdGsMtQueueItemPtr> items;
        mt->queueOf(t).collectUnshared(items);
        std::vector<unsigned> sizes;
        for (const OdGsMtQueueItemPtr& item : items) sizes.push_back(item->remaining());
        all.push_back(sizes);
      }
      return all;
    };
    // Ten nodes in four parts (3, 3, 2, 2), the caller's first; each thread takes its first
    // node at once as the work it is woken for.
    EXPECT_TRUE(mt->enqueueNodeList(ctx, nodes.front().get(), -1));
    // The parts of 3, 3, 2 and 2 have each lost the one node that their thread took at once.
    EXPECT_EQ(runs(), (std::vector<std::vector<unsigned>>{{2}, {2}, {1}, {1}}));

    // Five states: the caller's queue is not empty, so the three waiting threads share them
    // (2, 2, 1), each set at the front of the thread's queue.
    std::vector<OdGsUpdateStatePtr> states;
    for (int i = 0; i < 5; ++i) states.push_back(odgsMakeRef<OdGsUpdateState>(ctx));
    mt->enqueueStates(states);
    // The references have moved into the queues. If the caller kept its own, the states could not
    // finish when the threads are done with them.
    EXPECT_TRUE(states.empty());
    // Read each queue front to back: the second thread has 2 states ahead of its 2 nodes, the
    // third 2 states ahead of 1 node, the fourth 1 ahead of 1. The caller's queue is as it was.
    EXPECT_EQ(runs(), (std::vector<std::vector<unsigned>>{{2}, {2, 2}, {2, 1}, {1, 1}}));
  }
  view.releaseVectorizer(&view);
}

TEST_F(MtRegenerationTest, ANestedListIsPublishedInBatchesOfTheThreadCountAsItIsMerged) {
  ThreadedView& view = setUp(true);
  view.threads = 3;
  m_device->update();
  auto& container = static_cast<OdGsContainerNode&>(*static_cast<OdGsNode*>(m_list.node));
  // A block's contents: seven entities any thread may draw.
  std::vector<std::unique_ptr<OdStaticRxObject<ThreadedEntity>>> block;
  for (int i = 0; i < 7; ++i) block.push_back(std::make_unique<OdStaticRxObject<ThreadedEntity>>());
  // Receives the first node of the list the drawer builds, against which the order of taking is
  // checked at the end.
  OdGsEntityNode* head = nullptr;

  ASSERT_EQ(view.acquireVectorizer(false), &view);
  {
    OdGsRegenSharedData shared(container, view);
    OdGsUpdateContext ctx(view, view, shared);
    container.invalidate(nullptr, &view,
                         0);  // the list is built: every thread starts with a run of it
    OdGsMtContextImplPtr mt = createMtContext(ctx, container);
    ASSERT_TRUE(mt);
    // The drawer is given only `ctx`, so it has to find the queues to publish in through the
    // shared data.
    shared.setParallelContext(mt.get());
    OdGsMtQueueItemPtr published;
    {
      // The drawer has a block of its own because its destructor publishes what is left and closes
      // the item.
      OdStaticRxObject<WorldDrawRegenMT> drawer(ctx, *m_model, &head);
      // The first thread's queue already holds its run of the container's list, so publishing
      // shows as growth and not as a queue that is no longer empty.
      const std::size_t before = mt->queueOf(0).size();
      std::vector<unsigned> seen;
      for (const auto& entity : block) {
        drawer.worldGeometry().drawNested(entity.get());
        // `published` is filled in only once the queue has grown. The item is looked for at the
        // front, so the nested work comes before the run already waiting there.
        seen.push_back(mt->queueOf(0).size() > before && mt->queueOf(0).peekFront(published)
                           ? published->remaining()
                           : 0);
      }
      // The fourth and fifth entities are merged but held back, so the count stays at 3 until the
      // sixth completes a batch. The seventh waits for the end.
      EXPECT_EQ(seen, (std::vector<unsigned>{0, 0, 3, 3, 3, 6, 6}))
          << "published after the third and the sixth";
      EXPECT_FALSE(published->isFinished()) << "still filled";
    }
    EXPECT_EQ(published->remaining(), 7u) << "the seventh when the drawer goes";
    std::vector<OdGsEntityNode*> taken;
    // Runs on this thread alone: if the item were still open, the take after the seventh node
    // would wait for a producer that no longer exists.
    for (bool exhausted = false; !exhausted;) {
      OdGsEntityNode* node = nullptr;
      OdGsUpdateStatePtr state;
      exhausted = published->takeNext(node, state);
      if (node) taken.push_back(node);
    }
    EXPECT_EQ(taken.size(), 7u) << "closed: a taker does not wait for more";
    EXPECT_EQ(taken.front(), head);
    EXPECT_TRUE(published->isFinished());
    // The context `mt` was declared after `shared` and is destroyed first, so the pointer to it
    // has to be cleared while it is still good.
    shared.setParallelContext(nullptr);
  }
  view.releaseVectorizer(&view);
}

TEST_F(MtRegenerationTest, ACancelledPassSaysWhatItLeftAndTheNextDoesTheRestOnce) {
  ThreadedView& view = setUp(true);
  // The 60th drawing cancels, but drawings already begun on other threads go on. The test
  // therefore asks only for fewer than 300 and expects no exact number.
  m_cancelAfter = 60;
  m_device->update();
  int drawnOnce = 0;
  for (int count : drawCounts()) {
    EXPECT_LE(count, 1);
    drawnOnce += count;
  }
  EXPECT_LT(drawnOnce, kEntities);
  EXPECT_EQ(m_device->lastUpdateError(), "") << "a cancel is no failure";
  ASSERT_EQ(view.reports.size(), 1u);
  const std::string& report = view.reports.front();
  // Searching backwards from position 0 can match only at the start, so this checks the prefix of
  // the report.
  EXPECT_EQ(report.rfind("priority={0} Incomplete MT update: ", 0), 0u) << report;
  EXPECT_NE(report.find("Top level nodes: 300, processed: "), std::string::npos) << report;

  // What was not recorded is recorded by the next pass; only the drawings in flight when the
  // pass was cancelled (one a thread at most) are made twice.
  m_context.cancel = false;
  m_cancelAfter = -1;
  m_device->invalidate();
  m_device->update();
  EXPECT_EQ(m_device->lastUpdateError(), "");
  int recordings = 0;
  for (const auto& e : m_entities) {
    auto* node = static_cast<OdGsEntityNode*>(e->node);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->hasMetafile(0));
    recordings += node->recordCount();
  }
  EXPECT_GE(recordings, kEntities);
  // The 4 is the number of threads: each can have had one drawing under way when the pass was
  // cancelled, so there are 300 to 304 recordings.
  EXPECT_LE(recordings, kEntities + 4);
}

TEST_F(MtRegenerationTest, AnEntityThatFailsOnAThreadIsSaidAndTheRestIsDrawn) {
  setUp(true);
  // Entity 123 is not a single-thread one (123 % 37 is 12), so the failure may happen on any of
  // the threads.
  m_failAt = 123;
  m_device->update();
  EXPECT_NE(m_device->lastUpdateError(), "");
  // The failed entity counts as drawn too, since it is counted before it throws. What it lacks is
  // the recording, as the loop below checks.
  EXPECT_EQ(drawCounts(), std::vector<int>(kEntities, 1));
  for (int i = 0; i < kEntities; ++i) {
    auto* node = static_cast<OdGsEntityNode*>(m_entities[static_cast<std::size_t>(i)]->node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->hasMetafile(0), i != 123) << i;
  }
}

TEST_F(MtRegenerationTest, AThreadThatFailsIsSaidTheOthersFinishAndTheNextPassDrawsTheRest) {
  ThreadedView& view = setUp(true);
  // A first pass without a failure builds the list, so the thread fails in a pass that shares out
  // a list already built.
  m_device->update();
  // Without the camera move everything would be up to date, entity 200 would not be drawn and
  // nothing would fail.
  pan(view, 0.5);
  m_threadFailsAt = 200;
  m_device->update();
  // The text of the exception has crossed from the pool thread to the device unchanged.
  EXPECT_EQ(m_device->lastUpdateError(), "the thread gives up");
  // The failing thread has to be taken off the counter like the others, or later passes would
  // start from a wrong count.
  EXPECT_EQ(odThreadsCounter().count(), 1u);

  m_threadFailsAt = -1;
  // The camera is not moved again, so this pass has to find by itself which recordings the failed
  // one left out.
  m_device->update();
  EXPECT_EQ(m_device->lastUpdateError(), "");
  for (const auto& e : m_entities)
    EXPECT_TRUE(static_cast<OdGsEntityNode*>(e->node)->hasMetafile(0)) << "nothing left out";
}

TEST_F(MtRegenerationTest, OneThreadWhenTheViewAllowsOneOrThePoolIsMissing) {
  struct Case {
    bool pool;
    int viewThreads;
  } cases[] = {{false, 4}, {true, 1}};
  for (const Case& c : cases) {
    ThreadedView& view = setUp(c.pool);
    view.threads = c.viewThreads;
    g_queuesMade = 0;
    m_device->update();
    EXPECT_EQ(g_queuesMade.load(), 0);
    for (const auto& e : m_entities) {
      // Drawn on the caller's own thread, the opposite of the passes with a pool, where that
      // thread draws nothing.
      EXPECT_EQ(e->drawnOn.load(), std::this_thread::get_id());
      e->drawn = 0;
    }
    m_device.release();
    m_model.release();
    stopThreading();
  }
}

}  // namespace
