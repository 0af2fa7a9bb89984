// OdDbLongTransaction: the record of a long transaction (checked-out objects).
#pragma once

#include <map>

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbLongTransactionImpl : public OdDbObjectImpl {
 public:
  // Ids are kept as plain 64-bit numbers, one value per key, and iterate in ascending key order; a
  // new record has none.
  std::map<OdUInt64, OdUInt64> m_idMap;
  OdUInt32 m_words[4] = {0, 0, 0, 0};
};

class OdDbLongTransaction : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLongTransaction);

 protected:
  explicit OdDbLongTransaction(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  // Gives every specialisation of this template access to the protected constructor.
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLongTransactionPtr = OdSmartPtr<OdDbLongTransaction>;
