/*
 * Implements how nodes and states leave the items, singly or in cut-off runs. A run is a first
 * node and a count over the list's own links, and takers follow a link only while the count says
 * another node is left, which keeps them off nodes that are linked but not yet counted in. Node
 * lists look ahead past nodes they do not yield, so a closed list reports its exhaustion together
 * with its last node. The growing run adds waiting: producer and takers change it under one lock,
 * and two atomic flags bring the news to takers waiting without it.
 */
#include "gs/cache/mt/OdGsMtQueueItems.h"
#include <algorithm>
#include <thread>
#include "gs/cache/OdGsEntityNode.h"
#include "platform/kernel/OdError.h"

namespace {
// Nodes whose list links are kept per viewport.
constexpr OdUInt32 kMtItemsPerViewportLinks = 0x100000;

bool mtItemsSingleThread(const OdGsEntityNode* node) {
  return (node->flags() & OdGsEntityNode::kEntitySingleThread) != 0;
}
}  // namespace

OdGsEntityNode* odgsMtNextNode(const OdGsEntityNode* node) {
  if (node->flags() & kMtItemsPerViewportLinks) throw OdError(eInvalidIndex);
  return node->nextEntity();
}

// ---- single-thread nodes ---------------------------------------------------------------------

OdGsRef<OdGsStNodes> OdGsStNodes::create(OdGsUpdateStatePtr state, OdGsEntityNode* first,
                                         int count) {
  // First counts the nodes really there, up to `count`, or to the list's end when it is negative.
  // If only the third and fifth of 5 nodes are single-thread, the cursor ends on the third with 3
  // left.
  int left = 0;
  OdGsEntityNode* cursor = first;
  for (OdGsEntityNode* node = first; node && (count < 0 || left < count);
       node = odgsMtNextNode(node), ++left) {
  }
  // The cursor stands on the first single-thread node.
  while (cursor && left > 0 && !mtItemsSingleThread(cursor)) {
    cursor = --left > 0 ? odgsMtNextNode(cursor) : nullptr;
  }
  if (!cursor || left == 0) return OdGsRef<OdGsStNodes>();
  return OdGsRef<OdGsStNodes>::adopt(new OdGsStNodes(std::move(state), cursor, left));
}

// Leaves m_first null when no single-thread node remains, which is what isFinished() tests.
void OdGsStNodes::seekSingleThread() {
  while (m_first && m_left > 0 && !mtItemsSingleThread(m_first))
    m_first = --m_left > 0 ? odgsMtNextNode(m_first) : nullptr;
  if (m_left == 0) m_first = nullptr;
}

void OdGsStNodes::discard() {
  m_state.reset();
  m_first = nullptr;
  m_left = 0;
}

// Takes no lock, so only one thread at a time may take from the list.
bool OdGsStNodes::takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) {
  node = nullptr;
  seekSingleThread();
  if (!m_first) {
    state = std::move(m_state);
    return true;
  }
  node = m_first;
  m_first = --m_left > 0 ? odgsMtNextNode(m_first) : nullptr;
  // Looking ahead lets the last single-thread node leave together with `true`, even when other
  // nodes follow it.
  seekSingleThread();
  if (m_first) {
    state = m_state;
    return false;
  }
  state = std::move(m_state);
  return true;
}

// ---- runs of nodes ---------------------------------------------------------------------------

OdGsMtQueueNodes::OdGsMtQueueNodes(OdGsUpdateStatePtr state, OdGsEntityNode* first, int count,
                                   bool shared)
    : OdGsMtQueueNodesBase(std::move(state), first, shared), m_count(0) {
  if (count >= 0) {
    // Not checked against the list, which must hold at least this many nodes from `first`.
    m_count = static_cast<unsigned>(count);
  } else {
    for (const OdGsEntityNode* node = first; node; node = odgsMtNextNode(node)) ++m_count;
  }
  if (m_count == 0) m_first = nullptr;
}

unsigned OdGsMtQueueNodes::remaining() {
  OdMutexAutoLock lock(m_lock);
  return m_count;
}

void OdGsMtQueueNodes::skipSingleThread() {
  // Skipped nodes lower the count too, as it measures places in the list: in a run of one
  // multithread node and two single-thread ones, taking the first brings the count from 3 to 0.
  while (m_count > 0 && m_first && mtItemsSingleThread(m_first)) {
    --m_count;
    m_first = m_count > 0 ? odgsMtNextNode(m_first) : nullptr;
  }
  if (m_count == 0) m_first = nullptr;
}

OdGsEntityNode* OdGsMtQueueNodes::takeLocked() {
  skipSingleThread();
  if (m_count == 0 || !m_first) return nullptr;
  OdGsEntityNode* node = m_first;
  --m_count;
  m_first = m_count > 0 ? odgsMtNextNode(node) : nullptr;
  skipSingleThread();
  return node;
}

bool OdGsMtQueueNodes::takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) {
  OdMutexAutoLock lock(m_lock);
  node = takeLocked();
  if (m_count > 0) {
    state = m_state;
    return false;
  }
  // The node may be null while the state is not, when only single-thread nodes were left.
  state = std::move(m_state);
  m_first = nullptr;
  return true;
}

bool OdGsMtQueueNodes::splitOff(unsigned& count, OdGsMtQueueItemPtr& out) {
  if (shared() || count == 0) return false;
  OdMutexAutoLock lock(m_lock);
  if (m_count == 0) return false;
  const unsigned moved = std::min(count, m_count);
  if (moved < m_count) {
    OdGsEntityNode* start = m_first;
    // For 10 nodes and a `count` of 3, seven steps lead to the start of the new run; 7 nodes stay
    // here and `count` drops to 0.
    for (unsigned i = 0; i < m_count - moved; ++i) start = odgsMtNextNode(start);
    out = OdGsMtQueueItemPtr::adopt(
        new OdGsMtQueueNodes(m_state, start, static_cast<int>(moved), false));
    m_count -= moved;
  } else {
    // The whole run goes out as this same item, by one more reference. Asked for 5 with 3 left, it
    // lowers `count` to 2.
    out = OdGsMtQueueItemPtr(this);
  }
  count -= moved;
  return true;
}

bool OdGsMtQueueNodes::splitForThreads(unsigned parts, unsigned kept, unsigned minimum,
                                       std::vector<OdGsMtQueueItemPtr>& out) {
  OdMutexAutoLock lock(m_lock);
  // The strict test makes each part at least `minimum` long: with 4 parts, 6 kept and a minimum of
  // 10, 46 nodes are refused, while 47 leave 41 to be cut into 11, 10, 10 and 10.
  if (parts == 0 || !(kept + parts * minimum < m_count)) return false;
  const unsigned rest = m_count - kept;
  OdGsEntityNode* start = m_first;
  for (unsigned i = 0; i < kept; ++i) start = odgsMtNextNode(start);
  unsigned walked = 0;
  for (unsigned part = 0; part < parts; ++part) {
    const unsigned size = rest / parts + (part < rest % parts ? 1 : 0);
    out.push_back(OdGsMtQueueItemPtr::adopt(
        new OdGsMtQueueNodes(m_state, start, static_cast<int>(size), false)));
    // The walk stops on the run's last node: what follows it belongs to others.
    for (unsigned i = 0; i < size; ++i)
      if (++walked < rest) start = odgsMtNextNode(start);
  }
  m_count = kept;
  if (kept == 0) m_first = nullptr;
  return true;
}

void OdGsMtQueueNodes::discard() {
  OdMutexAutoLock lock(m_lock);
  m_state.reset();
  m_first = nullptr;
  m_count = 0;
}

// ---- a run still being filled ------------------------------------------------------------------

OdGsMtQueueNodesDyn::OdGsMtQueueNodesDyn(OdGsUpdateStatePtr state, OdGsEntityNode* first, int count,
                                         bool filling)
    : OdGsMtQueueNodes(std::move(state), first, count, true), m_filling(filling ? 1 : 0) {}

// The order matters: once the run is closed no nodes can come, so a count of 0 read afterwards is
// final. Read the other way round, the last nodes could arrive with the close between the two
// tests.
bool OdGsMtQueueNodesDyn::isFinished() { return !filling() && remaining() == 0; }

void OdGsMtQueueNodesDyn::discard() {
  {
    // Closed in a block of its own, as the base class's discard() takes the same lock; a producer
    // appending in between finds the run closed and adds nothing.
    OdMutexAutoLock lock(m_lock);
    m_filling.exchange(0);
    m_grown.exchange(1);
  }
  OdGsMtQueueNodes::discard();
}

bool OdGsMtQueueNodesDyn::takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) {
  for (;;) {
    {
      OdMutexAutoLock lock(m_lock);
      node = takeLocked();
      const bool open = filling();
      if (node) {
        // While the run is open its last node does not exhaust it, so the state reference stays
        // for nodes to come.
        if (m_count > 0 || open) {
          state = m_state;
          return false;
        }
        state = std::move(m_state);
        return true;
      }
      if (!open) {
        state = std::move(m_state);
        return true;
      }
      // Lowered under the same lock under which appendNodes() raises it, so nodes added after this
      // look cannot be missed. A woken taker may find them gone to another thread and then waits
      // again.
      m_grown.exchange(0);
    }
    // No lock is held while the producer is awaited.
    while (!m_grown.load(std::memory_order_acquire) && filling()) std::this_thread::yield();
  }
}

void OdGsMtQueueNodesDyn::appendNodes(OdGsEntityNode* first, unsigned countIfEmpty, unsigned added,
                                      bool close) {
  OdMutexAutoLock lock(m_lock);
  if (!filling()) return;
  // With nodes left, the new ones already hang behind them in the list and only the count grows.
  // An empty run has lost its place in the list and needs a new first node.
  if (m_count > 0) {
    m_count += added;
  } else {
    m_first = countIfEmpty ? first : nullptr;
    m_count = countIfEmpty;
  }
  if (close) m_filling.exchange(0);
  m_grown.exchange(1);
}

// ---- update states ---------------------------------------------------------------------------

unsigned OdGsMtQueueStates::remaining() {
  OdMutexAutoLock lock(m_lock);
  return static_cast<unsigned>(m_states.size());
}

bool OdGsMtQueueStates::splitOff(unsigned& count, OdGsMtQueueItemPtr& out) {
  if (shared() || count == 0) return false;
  OdMutexAutoLock lock(m_lock);
  const unsigned size = static_cast<unsigned>(m_states.size());
  if (size == 0) return false;
  const unsigned moved = std::min(count, size);
  if (moved < size) {
    // Of 5 states and a `count` of 2, the last 2 move to the new item; resize() then drops their
    // emptied slots.
    std::vector<OdGsUpdateStatePtr> tail(std::make_move_iterator(m_states.end() - moved),
                                         std::make_move_iterator(m_states.end()));
    m_states.resize(size - moved);
    out = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueStates(std::move(tail), false));
  } else {
    out = OdGsMtQueueItemPtr(this);
  }
  count -= moved;
  return true;
}

bool OdGsMtQueueStates::takeNext(OdGsEntityNode*& node, OdGsUpdateStatePtr& state) {
  node = nullptr;
  OdMutexAutoLock lock(m_lock);
  // Null for both node and state tells the queue that the set was used up earlier.
  if (m_states.empty()) {
    state.reset();
    return true;
  }
  state = std::move(m_states.back());
  m_states.pop_back();
  return m_states.empty();
}
