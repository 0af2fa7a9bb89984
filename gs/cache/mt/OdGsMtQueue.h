// A work queue of the parallel regeneration: each worker thread owns one, shared block
// definitions own one while other threads wait on them, and the context keeps a common one.
// Items are held by reference, front first; the same item may stand in several queues.
#pragma once

#include <vector>
#include "gs/cache/OdGsRefCountImp.h"
#include "gs/cache/mt/OdGsMtQueueItems.h"
#include "platform/kernel/OdMutex.h"

class OdGsMtQueue : public RefCountImp {
 public:
  void insertItem(OdGsMtQueueItemPtr item, bool atFront);
  // After the single-thread lists already at the front, which keep their order.
  void insertAfterSingleThreadLists(OdGsMtQueueItemPtr item);
  bool isEmpty();
  std::size_t size();
  bool peekFront(OdGsMtQueueItemPtr& item);
  // The next unit of the front item, passing over items that are used up; `stateOnly` tells a
  // state taken from a set of states. False when the queue has nothing now.
  bool takeNext(OdGsUpdateStatePtr& state, OdGsEntityNode*& node, bool& stateOnly);
  // The next node of the front item when it is a run of `state`'s nodes; else null.
  OdGsEntityNode* takeNodeOf(const OdGsUpdateState* state);
  // Drops the front item when it is a run of `state`'s nodes: the nodes it still held.
  unsigned dropFrontListOf(const OdGsUpdateState* state);
  // Discards the item and takes its first occurrence out of the queue.
  void removeItem(OdGsMtQueueItem* item);
  // Puts the unfinished items of `other`, in order, at the front (or the end) of this queue;
  // `other` keeps them. False when `other` has none.
  bool mergeFrom(OdGsMtQueue& other, bool atFront);
  // Appends every item that is not shared and still has work.
  void collectUnshared(std::vector<OdGsMtQueueItemPtr>& out);
  bool changed();
  void setChanged(bool on);
  // Lets every item go and clears the change mark.
  void clear();

 private:
  void eraseFirst(const OdGsMtQueueItem* item);

  std::vector<OdGsMtQueueItemPtr> m_items;
  OdMutex m_lock;
  bool m_changed = false;
};
using OdGsMtQueuePtr = OdGsRef<OdGsMtQueue>;
