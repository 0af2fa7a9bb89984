/*
 * Holds references to work items in a vector behind one mutex and hands out their units from the
 * front item on. The lock guards the order of the items, not what is in them: a taker peeks at the
 * front, lets go of the lock, asks the item itself, and locks again to erase it once used up. As
 * other threads may change the queue in between, erasing goes by the item's address and not by its
 * position.
 */
#include "gs/cache/mt/OdGsMtQueue.h"
#include <algorithm>

void OdGsMtQueue::insertItem(OdGsMtQueueItemPtr item, bool atFront) {
  OdMutexAutoLock lock(m_lock);
  m_items.insert(atFront ? m_items.begin() : m_items.end(), std::move(item));
  m_changed = true;
}

void OdGsMtQueue::insertAfterSingleThreadLists(OdGsMtQueueItemPtr item) {
  OdMutexAutoLock lock(m_lock);
  // With S1, S2 and A in the queue, S1 and S2 being single-thread lists, a new item goes between
  // S2 and A; lists standing behind A are not looked at.
  auto at = m_items.begin();
  while (at != m_items.end() && (*at)->isSingleThreadList()) ++at;
  m_items.insert(at, std::move(item));
  m_changed = true;
}

bool OdGsMtQueue::isEmpty() {
  OdMutexAutoLock lock(m_lock);
  return m_items.empty();
}

std::size_t OdGsMtQueue::size() {
  OdMutexAutoLock lock(m_lock);
  return m_items.size();
}

bool OdGsMtQueue::peekFront(OdGsMtQueueItemPtr& item) {
  OdMutexAutoLock lock(m_lock);
  if (m_items.empty()) {
    item.reset();
    return false;
  }
  item = m_items.front();
  return true;
}

void OdGsMtQueue::eraseFirst(const OdGsMtQueueItem* item) {
  OdMutexAutoLock lock(m_lock);
  auto found = std::find_if(m_items.begin(), m_items.end(),
                            [item](const OdGsMtQueueItemPtr& each) { return each.get() == item; });
  if (found != m_items.end()) m_items.erase(found);
}

bool OdGsMtQueue::takeNext(OdGsUpdateStatePtr& state, OdGsEntityNode*& node, bool& stateOnly) {
  state.reset();
  node = nullptr;
  stateOnly = false;
  OdGsMtQueueItemPtr item;
  if (!peekFront(item)) return false;
  for (;;) {
    // The item is asked outside the queue's lock: a run still being filled may wait.
    const bool exhausted = item->takeNext(node, state);
    // Neither a node nor a state means the item was used up before this call: its last unit left
    // together with the state reference.
    if (!node && !state) {
      if (!item->isFinished()) return false;
      eraseFirst(item.get());
      if (!peekFront(item)) return false;
      continue;
    }
    if (!node && !item->isNodeList()) stateOnly = true;
    if (exhausted) eraseFirst(item.get());
    return true;
  }
}

OdGsEntityNode* OdGsMtQueue::takeNodeOf(const OdGsUpdateState* state) {
  OdGsMtQueueItemPtr item;
  if (!peekFront(item) || !item->isNodeList()) return nullptr;
  // The cast holds because isNodeList() was asked first. owner() still answers after the item's
  // own reference has gone to another taker.
  if (static_cast<OdGsMtQueueNodesBase&>(*item).owner() != state) return nullptr;
  OdGsEntityNode* node = nullptr;
  OdGsUpdateStatePtr reference;
  if (item->takeNext(node, reference)) eraseFirst(item.get());
  return node;
}

unsigned OdGsMtQueue::dropFrontListOf(const OdGsUpdateState* state) {
  OdGsMtQueueItemPtr item;
  if (!peekFront(item) || !item->isNodeList()) return 0;
  if (static_cast<OdGsMtQueueNodesBase&>(*item).owner() != state) return 0;
  const unsigned left = item->remaining();
  item->discard();
  eraseFirst(item.get());
  return left;
}

void OdGsMtQueue::removeItem(OdGsMtQueueItem* item) {
  if (!item) return;
  // Empties a run of nodes for the other queues holding it too; their takeNext() erases it on
  // finding it finished.
  item->discard();
  eraseFirst(item);
}

bool OdGsMtQueue::mergeFrom(OdGsMtQueue& other, bool atFront) {
  if (&other == this) return false;
  OdMutexAutoLock otherLock(other.m_lock);
  std::vector<OdGsMtQueueItemPtr> unfinished;
  // An open run with no nodes at the moment is not finished, so it is carried over as well.
  for (const OdGsMtQueueItemPtr& item : other.m_items)
    if (!item->isFinished()) unfinished.push_back(item);
  if (unfinished.empty()) return false;
  OdMutexAutoLock lock(m_lock);
  m_items.insert(atFront ? m_items.begin() : m_items.end(), unfinished.begin(), unfinished.end());
  m_changed = true;
  return true;
}

void OdGsMtQueue::collectUnshared(std::vector<OdGsMtQueueItemPtr>& out) {
  OdMutexAutoLock lock(m_lock);
  // Single-thread lists report 0 remaining, so they never get into `out`.
  for (const OdGsMtQueueItemPtr& item : m_items)
    if (!item->shared() && item->remaining() > 0) out.push_back(item);
}

bool OdGsMtQueue::changed() {
  OdMutexAutoLock lock(m_lock);
  return m_changed;
}

void OdGsMtQueue::setChanged(bool on) {
  OdMutexAutoLock lock(m_lock);
  m_changed = on;
}

void OdGsMtQueue::clear() {
  // Declared outside the block, so the references are dropped only after the lock is released.
  std::vector<OdGsMtQueueItemPtr> gone;
  {
    OdMutexAutoLock lock(m_lock);
    gone.swap(m_items);
    m_changed = false;
  }
}
