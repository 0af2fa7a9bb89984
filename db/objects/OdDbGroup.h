// OdDbGroup: a named selection of entities.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbGroupImpl : public OdDbObjectImpl {
 public:
  OdString m_description;
  OdDbObjectIdArray m_entities;
  bool m_selectable = true;
  bool m_anonymous = false;
};

class OdDbGroup : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGroup);

 protected:
  explicit OdDbGroup(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;
