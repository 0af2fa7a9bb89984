// An iterator over a list of object ids taken when it is made (the records of a table, the
// entries of a dictionary, the attributes of a block reference): object() opens the current id
// for read. Ids that are erased by the time the walk reaches them are stepped over when the
// iterator skips erased ones.
#pragma once

#include <vector>

#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdRxDictionary.h"

class OdDbIdListIterator : public OdRxIterator {
 public:
  static OdRxIteratorPtr create(std::vector<OdDbObjectId> ids, bool skipErased = true);

  bool done() const override;
  bool next() override;
  OdRxObjectPtr object() const override;
  // The current id (null at the end).
  OdDbObjectId objectId() const;

 protected:
  OdDbIdListIterator() = default;

 private:
  void skipErasedFromHere();

  std::vector<OdDbObjectId> m_ids;
  size_t m_position = 0;
  bool m_skipErased = true;
};
