// The units of work a parallel regeneration hands between threads: runs of entity nodes of one
// update state, taken one node at a time over the entity list's own links, and sets of update
// states whose nested work waits. One item may sit in several queues at once; whichever thread
// asks first takes from it, under the item's own lock. A shared item (one that is, or may come
// to be, in more than one queue) is never split and never stolen again.
#pragma once

#include <atomic>
#include <vector>
#include "gs/cache/OdGsRefCountImp.h"
#include "gs/cache/OdGsUpdateState.h"
#include "platform/kernel/OdMutex.h"

class OdGsEntityNode;

class OdGsMtQueueItem : public RefCountImp {
 public:
  bool shared() const { return m_shared.load(std::memory_order_acquire) != 0; }
  void setShared() { m_shared.store(1, std::memory_order_release); }

  // Nothing more will come out of the item.
  virtual bool isFinished() = 0;
  // The item yields entity nodes (it is no set of states).
  virtual bool isNodeList() const = 0;
  // Hands out up to `count` units as an item of their own (the last units; the whole item when
  // it holds no more), lowering `count` by what went; false when nothing can go.
  virtual bool splitOff(unsigned& count, OdGsRef<OdGsMtQueueItem>& out) = 0;
  virtual unsigned remaining() = 0;
  virtual void discard() = 0;
  // Takes the next unit: a node with a reference to its state, or a state alone. True when the
  // item is exhausted: the item's own reference to its state then goes to the caller.
  virtual bool takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) = 0;
  virtual bool isSingleThreadList() const { return false; }

 protected:
  explicit OdGsMtQueueItem(bool shared) : m_shared(shared ? 1 : 0) {}

 private:
  std::atomic<int> m_shared;
};
using OdGsMtQueueItemPtr = OdGsRef<OdGsMtQueueItem>;

// The node after `node` in its list; 28 "Invalid index" for a node whose list links are kept
// per viewport, which no run may follow.
OdGsEntityNode* odgsMtNextNode(const OdGsEntityNode* node);

class OdGsMtQueueNodesBase : public OdGsMtQueueItem {
 public:
  // The state the nodes belong to, for telling items apart: it stays the same while the item's
  // reference to it moves to the taker of the last node.
  const OdGsUpdateState* owner() const { return m_owner; }
  bool isFinished() override { return remaining() == 0; }
  bool isNodeList() const override { return true; }

 protected:
  OdGsMtQueueNodesBase(OdGsUpdateStatePtr state, OdGsEntityNode* first, bool shared)
      : OdGsMtQueueItem(shared),
        m_first(first),
        m_state(std::move(state)),
        m_owner(m_state.get()) {}
  OdGsEntityNode* m_first;
  OdGsUpdateStatePtr m_state;
  const OdGsUpdateState* const m_owner;
};

// The nodes of a list that cannot be drawn on another thread than the first, in list order.
class OdGsStNodes : public OdGsMtQueueNodesBase {
 public:
  // Null when no node of the `count` nodes from `first` is single-thread.
  static OdGsRef<OdGsStNodes> create(OdGsUpdateStatePtr state, OdGsEntityNode* first, int count);
  bool isFinished() override { return m_first == nullptr; }
  unsigned remaining() override { return 0; }
  bool splitOff(unsigned&, OdGsMtQueueItemPtr&) override { return false; }
  void discard() override;
  bool takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) override;
  bool isSingleThreadList() const override { return true; }

 private:
  OdGsStNodes(OdGsUpdateStatePtr state, OdGsEntityNode* first, int left)
      : OdGsMtQueueNodesBase(std::move(state), first, false), m_left(left) {}
  // Moves the cursor onto the next single-thread node from where it stands.
  void seekSingleThread();
  int m_left;  // nodes of the list from the cursor on
};

// A run of `count` nodes; single-thread nodes among them are passed over (they go to the first
// thread apart), but count.
class OdGsMtQueueNodes : public OdGsMtQueueNodesBase {
 public:
  // A negative count stands for the whole list from `first`.
  OdGsMtQueueNodes(OdGsUpdateStatePtr state, OdGsEntityNode* first, int count, bool shared);
  unsigned remaining() override;
  bool splitOff(unsigned& count, OdGsMtQueueItemPtr& out) override;
  void discard() override;
  bool takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) override;
  // Keeps the first `kept` nodes and cuts the rest into `parts` runs, each at least `minimum`
  // long; false, nothing changed, when the run is not longer than kept + parts × minimum.
  bool splitForThreads(unsigned parts, unsigned kept, unsigned minimum,
                       std::vector<OdGsMtQueueItemPtr>& out);

 protected:
  // Under the lock: the next multithread node or null; `m_count` tells whether more remain.
  OdGsEntityNode* takeLocked();
  void skipSingleThread();
  OdMutex m_lock;
  unsigned m_count;
};

// A run its producer is still adding to while others take from it: a taker that finds it empty
// waits until nodes come or the run is closed.
class OdGsMtQueueNodesDyn : public OdGsMtQueueNodes {
 public:
  OdGsMtQueueNodesDyn(OdGsUpdateStatePtr state, OdGsEntityNode* first, int count, bool filling);
  bool isFinished() override;
  void discard() override;
  bool takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) override;
  // Adds `added` nodes linked behind the remaining ones; when none remain, the run starts anew
  // at `first` with `countIfEmpty` nodes. `close` ends the filling.
  void appendNodes(OdGsEntityNode* first, unsigned countIfEmpty, unsigned added, bool close);
  bool filling() const { return m_filling.load(std::memory_order_acquire) != 0; }

 private:
  std::atomic<int> m_filling;
  std::atomic<int> m_grown{0};
};

// Update states whose nested work waits to be taken up; taken from the end.
class OdGsMtQueueStates : public OdGsMtQueueItem {
 public:
  OdGsMtQueueStates(std::vector<OdGsUpdateStatePtr> states, bool shared)
      : OdGsMtQueueItem(shared), m_states(std::move(states)) {}
  bool isFinished() override { return remaining() == 0; }
  bool isNodeList() const override { return false; }
  unsigned remaining() override;
  bool splitOff(unsigned& count, OdGsMtQueueItemPtr& out) override;
  void discard() override {}
  bool takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) override;

 private:
  OdMutex m_lock;
  std::vector<OdGsUpdateStatePtr> m_states;
};
