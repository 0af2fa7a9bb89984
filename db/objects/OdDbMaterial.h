// OdDbMaterial: a render material. Only its name and description so far.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbMaterialImpl : public OdDbObjectImpl {
 public:
  OdString m_name;
  OdString m_description;
};

class OdDbMaterial : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMaterial);

  OdString name() const;
  void setName(const OdString& name);

 protected:
  explicit OdDbMaterial(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbMaterialPtr = OdSmartPtr<OdDbMaterial>;
