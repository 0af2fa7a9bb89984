// OdDbViewport: a viewport entity of a paper layout. Only the entity base so far.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbViewportImpl : public OdDbEntityImpl {
 public:
  double m_width = 0.0;
  double m_height = 0.0;
  OdInt16 m_number = 0;
};

class OdDbViewport : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewport);

 protected:
  explicit OdDbViewport(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbViewportPtr = OdSmartPtr<OdDbViewport>;
