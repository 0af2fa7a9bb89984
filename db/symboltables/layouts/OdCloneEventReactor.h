// What names a layout's copy: a listener to the event object's clone events, registered for
// the length of one copy, that gives the copy of its source layout (found through the copy's id
// mapping once the clone has ended) the new name and, when one was asked for, the tab order.
#pragma once

#include <exception>
#include "db/core/object/OdDbIdMapping.h"
#include "platform/kernel/OdRxEvent.h"

class OdCloneEventReactor : public OdRxEventReactor {
 public:
  OdCloneEventReactor(const OdDbObjectId& sourceLayoutId, const OdString& newName, int newTabOrder)
      : m_sourceLayoutId(sourceLayoutId), m_newName(newName), m_newTabOrder(newTabOrder) {}

  void cloneEnded(OdDbIdMapping& mapping) override;
  // Names the copy: the name, then the tab order when it is not 0. Open errors and the
  // refusals of the name (236, 237) are raised; a mapping without the source layout does
  // nothing.
  void renameClonedLayout(OdDbIdMapping& mapping);

  // True once the copy was named; an error met while the clone's end was told is kept for
  // the copy to raise after the broadcast.
  bool hasRenamed() const { return m_renamed; }
  std::exception_ptr failure() const { return m_failure; }

 private:
  OdDbObjectId m_sourceLayoutId;
  OdString m_newName;
  int m_newTabOrder = 0;
  bool m_renamed = false;
  std::exception_ptr m_failure;
};
