/*
 * Collects the elements recorded for a composite update and decides, when update() runs, which are
 * loaded, kept or unloaded. The memory-limited mode draws on the queue sorted by screen priority,
 * the plain mode on the unprioritized list. Both compare against the admissions of the previous
 * update, held in two lists that swap roles by a flag. The element's flags link the steps:
 * queueing sets a bit that tells the pass over the old admissions to leave that element to the
 * queue.
 */
#include "gs/OdGsUpdateManagerBase.h"
#include <algorithm>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDCGeometry.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsNode.h"
#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsUpdateManager, OdRxObject)

float OdGsUpdateManagerBase::screenPriority(const OdGsViewImpl& view,
                                            const OdGeExtents3d& worldExtents) {
  // Not rejected, only ranked behind whatever has a visible size.
  if (!worldExtents.isValidExtents()) return 0.0f;
  OdGeExtents3d onDevice = worldExtents;
  onDevice.transformBy(view.worldToDeviceMatrix());
  double minX = onDevice.minPoint().x, minY = onDevice.minPoint().y;
  double maxX = onDevice.maxPoint().x, maxY = onDevice.maxPoint().y;
  OdGePoint2d a;
  OdGePoint2d b;
  view.viewScreenCorners(a, b);
  // The two corners may come in either order, so they are sorted per axis before the overlap test.
  // A box that just touches the edge still counts as visible.
  const double vMinX = std::min(a.x, b.x), vMaxX = std::max(a.x, b.x);
  const double vMinY = std::min(a.y, b.y), vMaxY = std::max(a.y, b.y);
  if (maxX < vMinX || minX > vMaxX || maxY < vMinY || minY > vMaxY) return -1.0f;
  // Only the visible part counts.
  minX = std::max(minX, vMinX);
  maxX = std::min(maxX, vMaxX);
  minY = std::max(minY, vMinY);
  maxY = std::min(maxY, vMaxY);
  // The mean of width and height, squared, instead of the area, so that a flat line keeps some
  // weight: 100 by 0 gives 50 and then 2500, where the area would be 0.
  const float side = static_cast<float>(((maxX - minX) + (maxY - minY)) / 2.0);
  const float size = side * side;
  double cx = 0.0, cy = 0.0;
  if (const OdGsBaseVectorizeDevice* device = view.baseDevice()) {
    const OdGsDCRect out = odgsNormalised(device->deviceRect());
    cx = (static_cast<double>(out.left) + static_cast<double>(out.right)) / 2.0;
    cy = (static_cast<double>(out.bottom) + static_cast<double>(out.top)) / 2.0;
  }
  const double dx = (minX + maxX) / 2.0 - cx;
  const double dy = (minY + maxY) / 2.0 - cy;
  // The added 1 avoids a division by zero at the centre. A size of 5625 stays 5625 there, and
  // falls to about 216 at an offset of 3 and 4 (5625 / 26). The result is never negative, which
  // leaves -1 free to mean off the view.
  return size / static_cast<float>(dx * dx + dy * dy + 1.0);
}

OdGsUpdateManagerSettings OdGsUpdateManagerBase::getSettings() const { return m_settings; }

void OdGsUpdateManagerBase::setSettings(const OdGsUpdateManagerSettings& settings) {
  // Entries admitted in the plain mode carry a memory of 0, so if they were carried over they
  // would weigh nothing against the budget.
  if (settings.mode != m_settings.mode) {
    reset();
    m_settings.mode = settings.mode;
  }
  m_settings.memoryLimit = settings.memoryLimit;
  m_settings.minimumBudget = settings.minimumBudget;
}

void OdGsUpdateManagerBase::queueElement(OdUInt32 viewportId, OdGsNode* node, Element* element,
                                         OdUInt64 memory, const OdGsViewImpl& view,
                                         const OdGeExtents3d& worldExtents, bool noPriority) {
  // With noPriority the visibility test is skipped as well, so the element is queued even when it
  // lies off the view.
  const float priority = noPriority ? 0.0f : screenPriority(view, worldExtents);
  if (priority < 0.0f) return;  // off the view
  element->flags |= Element::kGsElementQueued;
  // An equal key goes after those already there.
  m_queued.emplace(priority, QueueEntry{viewportId, node, element, memory, priority});
  m_queuedMemory += memory;
}

void OdGsUpdateManagerBase::queueElementUnprioritized(OdUInt32 viewportId, OdGsNode* node,
                                                      Element* element) {
  element->flags |= Element::kGsElementQueued;
  m_unprioritized.push_back(QueueEntry{viewportId, node, element, 0, 0.0f});
}

// No callback is raised for the admissions dropped here.
void OdGsUpdateManagerBase::reset() {
  m_admittedFirst.clear();
  m_admittedSecond.clear();
  m_queuedMemory = 0;
  m_admittedMemory = 0;
}

void OdGsUpdateManagerBase::removeElement(OdUInt32 /*viewportId*/, OdGsNode* /*node*/,
                                          Element* element) {
  for (Admission* list : {&m_admittedFirst, &m_admittedSecond}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [&](const QueueEntry& e) { return e.element == element; });
    if (found == list->end()) continue;
    // Cleared flags make a later admission report a load instead of a keep. This must precede the
    // erase, which invalidates `found`.
    found->element->flags = 0;
    list->erase(found);
  }
}

void OdGsUpdateManagerBase::tell(int code, const QueueEntry& entry) const {
  OdDbStub* id = entry.node ? entry.node->persistentId() : nullptr;
  m_callback(code, entry.viewportId, id, entry.node, entry.element);
}

void OdGsUpdateManagerBase::admit(QueueEntry& entry, Admission& into) {
  // Read before the flags are overwritten: an element admitted earlier is kept, another is loaded.
  // The assignment below also clears the queued bit.
  const bool before = (entry.element->flags & Element::kGsElementAdmitted) != 0;
  tell(before ? kGsElementKeep : kGsElementLoad, entry);
  entry.element->flags = Element::kGsElementAdmitted;
  into.push_back(entry);
}

void OdGsUpdateManagerBase::dropQueued(Queue::iterator at) {
  // Without the queued bit, an element admitted last time is judged again with the old admissions,
  // so drops must come before that pass.
  at->second.element->flags &= static_cast<OdUInt8>(~Element::kGsElementQueued);
  m_queuedMemory -= at->second.memory;
  m_queued.erase(at);
}

void OdGsUpdateManagerBase::update() {
  if (!m_callback) throw OdError(eNullHandle);
  if (m_settings.mode == OdGsUpdateManagerSettings::kGsUpdateAll)
    updateAll();
  else if (m_settings.mode == OdGsUpdateManagerSettings::kGsUpdateMemoryLimited)
    updateMemoryLimited();
}

void OdGsUpdateManagerBase::updateAll() {
  // After the flip, the list the last update filled is the previous one.
  m_firstIsPrevious = !m_firstIsPrevious;
  Admission& current = currentAdmission();
  Admission& previous = previousAdmission();
  current.clear();
  for (const QueueEntry& entry : previous) {
    // Queued again, so admit() will report it as kept.
    if (entry.element->flags & Element::kGsElementQueued) continue;
    entry.element->flags = 0;
    tell(kGsElementUnload, entry);
  }
  previous.clear();
  for (QueueEntry& entry : m_unprioritized) admit(entry, current);
  m_unprioritized.clear();
}

void OdGsUpdateManagerBase::updateMemoryLimited() {
  // Keeps the subtraction below wrapping for a limit of 0 even when nothing was admitted; 0 - 0
  // would leave just the minimum budget.
  if (m_admittedMemory == 0) m_admittedMemory = 1;
  // Unsigned on purpose: a limit below the last admission (the default 0 always is) wraps to a
  // budget that takes everything.
  OdUInt64 budget = m_settings.memoryLimit - m_admittedMemory;
  // A limit of 1000000 with 800000 admitted leaves 200000, which the default minimum raises to
  // 500000.
  budget = std::max(budget, m_settings.minimumBudget);
  m_admittedMemory = 0;
  m_firstIsPrevious = !m_firstIsPrevious;
  Admission& current = currentAdmission();
  Admission& previous = previousAdmission();
  current.clear();

  // The most important entries that alone do not fit go first, then the least important until
  // the rest fits.
  while (!m_queued.empty() && m_queued.begin()->second.memory > budget)
    dropQueued(m_queued.begin());
  while (m_queuedMemory > budget) dropQueued(std::prev(m_queued.end()));
  // Cannot wrap, as the loop above ended with the queue within the budget. For a budget of 500 and
  // entries of 600, 300 and 300 by priority, the 600 goes first, then the last 300, and 200
  // remains for old admissions.
  OdUInt64 remaining = budget - m_queuedMemory;

  for (const QueueEntry& entry : previous) {
    if (entry.element->flags & Element::kGsElementQueued) continue;
    // Old admissions are taken in list order, not by a new priority. The comparison is strict: an
    // entry that needs exactly what remains is unloaded.
    if (entry.memory < remaining) {
      remaining -= entry.memory;
      m_admittedMemory += entry.memory;
      tell(kGsElementKeep, entry);
      current.push_back(entry);
    } else {
      entry.element->flags = 0;
      tell(kGsElementUnload, entry);
    }
  }
  previous.clear();

  for (auto& [priority, entry] : m_queued) {
    // This sum, kept and new entries together, is what the next update subtracts from the limit.
    m_admittedMemory += entry.memory;
    admit(entry, current);
  }
  m_queued.clear();
  m_queuedMemory = 0;
}
