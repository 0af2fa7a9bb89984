/*
 * At a clone's end the copy's id is looked up in the mapping and the layout it opens is renamed. A
 * success or a kept exception ends the work; a mapping without the source leaves the next end free
 * to try.
 */
#include "db/symboltables/layouts/OdCloneEventReactor.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "platform/kernel/OdError.h"

void OdCloneEventReactor::cloneEnded(OdDbIdMapping& mapping) {
  if (m_renamed || m_failure) return;
  try {
    renameClonedLayout(mapping);
  } catch (...) {
    // Raised by the copy once every listener has heard of the clone's end.
    m_failure = std::current_exception();
  }
}

void OdCloneEventReactor::renameClonedLayout(OdDbIdMapping& mapping) {
  const OdDbObjectId copyId = mapping.destinationOf(m_sourceLayoutId);
  if (copyId.isNull()) return;
  OdDbObjectPtr object = copyId.openReferencedOrThrow(OdDb::kForWrite);
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  if (!layout) odThrowNotThatKindOfClass(object->isA(), OdDbLayout::desc());
  layout->setLayoutName(m_newName);
  if (m_newTabOrder != 0) layout->setTabOrder(m_newTabOrder);
  // Set only after both setters return, so a refused name does not count as done.
  m_renamed = true;
}
