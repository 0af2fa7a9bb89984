// OdDbTableStyle: a table style. Only its name and description so far.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbTableStyleImpl : public OdDbObjectImpl {
 public:
  OdString m_name;
  OdString m_description;
};

class OdDbTableStyle : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTableStyle);

 protected:
  explicit OdDbTableStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbTableStylePtr = OdSmartPtr<OdDbTableStyle>;
