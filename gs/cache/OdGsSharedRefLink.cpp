/*
 * Marks a chain in two passes from this link up through its parents: the first only looks for a
 * foreign mark, so a refusal leaves every mark untouched. Mark 0 counts as free.
 */
#include "gs/cache/OdGsSharedRefLink.h"
#include "platform/kernel/OdThreadsCounter.h"

bool OdGsSharedRefLink::markSharedChain(OdUInt32 mark) {
  OdMutexAutoLock lock(odThreadsCounter().count() >= 2 ? &m_root->m_lock : nullptr);
  for (const OdGsSharedRefLink* link = this; link; link = link->m_parent) {
    const OdGsSharedDefinition* definition = link->m_definition;
    if (definition && definition->mark() != 0 && definition->mark() != mark) return false;
  }
  for (OdGsSharedRefLink* link = this; link; link = link->m_parent)
    if (link->m_definition) link->m_definition->setMark(mark);
  return true;
}
