// The chain of shared block definitions a nested regeneration runs under: each insert whose
// contents are shared between inserts adds a link, and a thread that takes up a definition marks
// the whole chain, so that two threads never fill one definition at once.
#pragma once

#include <atomic>
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdTypes.h"

class OdGsMtQueue;

// What the update states and the parallel regeneration need of a shared block definition: the
// mark of the regeneration filling it, and, while other threads wait on it, its work queue.
// The block reference implementations own them.
class OdGsSharedDefinition {
 public:
  enum StateBits : OdUInt32 { kHasWorkQueue = 0x1 };
  OdUInt32 mark() const { return m_mark.load(std::memory_order_acquire); }
  void setMark(OdUInt32 mark) { m_mark.store(mark, std::memory_order_release); }
  // The queue other threads take the definition's work from; null unless kHasWorkQueue.
  OdGsMtQueue* workQueue() const {
    return (m_state.load(std::memory_order_acquire) & kHasWorkQueue) ? m_queue : nullptr;
  }
  void setWorkQueue(OdGsMtQueue* queue) {
    m_queue = queue;
    m_state.store(queue ? OdUInt32(kHasWorkQueue) : 0u, std::memory_order_release);
  }

 private:
  std::atomic<OdUInt32> m_mark{0};
  std::atomic<OdUInt32> m_state{0};
  OdGsMtQueue* m_queue = nullptr;
};

class OdGsSharedRefLink {
 public:
  OdGsSharedRefLink(OdGsSharedRefLink* parent, OdGsSharedDefinition* definition)
      : m_parent(parent), m_root(parent ? parent->m_root : this), m_definition(definition) {}
  OdGsSharedRefLink(const OdGsSharedRefLink&) = delete;
  OdGsSharedRefLink& operator=(const OdGsSharedRefLink&) = delete;

  OdGsSharedRefLink* parent() const { return m_parent; }
  OdGsSharedRefLink* root() const { return m_root; }
  OdGsSharedDefinition* definition() const { return m_definition; }

  // Gives every definition of the chain the mark; false, and nothing changed, when one of them
  // carries another regeneration's mark.
  bool markSharedChain(OdUInt32 mark);

 private:
  OdGsSharedRefLink* m_parent;
  OdGsSharedRefLink* m_root;
  OdGsSharedDefinition* m_definition;
  OdUInt32 m_value = 0;
  OdMutex m_lock;  // the root link's guards the marks of the whole chain
};
