// OdDbMLeaderStyle: a multileader style. Only its name, description and annotative flag so far.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbMLeaderStyleImpl : public OdDbObjectImpl {
 public:
  OdString m_name;
  OdString m_description;
  bool m_annotative = false;
};

class OdDbMLeaderStyle : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMLeaderStyle);

 protected:
  explicit OdDbMLeaderStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbMLeaderStylePtr = OdSmartPtr<OdDbMLeaderStyle>;
