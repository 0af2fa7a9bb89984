// OdDbVbaProject: the VBA project data stored in a drawing (kept, never run).
#pragma once

#include <vector>

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbVbaProjectImpl : public OdDbObjectImpl {
 public:
  std::vector<OdUInt8> m_data;
};

class OdDbVbaProject : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVbaProject);

 protected:
  explicit OdDbVbaProject(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbVbaProjectPtr = OdSmartPtr<OdDbVbaProject>;
