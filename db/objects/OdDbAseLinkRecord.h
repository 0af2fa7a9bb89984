// CAseDLPNTableRecord ("OBJECT_PTR"): the link record a database-link extension stores. Read,
// kept and written back as a plain object (its common fields only), instead of being dropped.
#pragma once

#include "db/core/object/OdDbObject.h"

class CAseDLPNTableRecord : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(CAseDLPNTableRecord);

 protected:
  explicit CAseDLPNTableRecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
