// OdDbRegion: a planar area bounded by loops, kept by the modeler.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbRegionImpl : public OdDbEntityImpl {
 public:
  OdString m_satData;
};

class OdDbRegion : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRegion);

 protected:
  explicit OdDbRegion(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbRegionPtr = OdSmartPtr<OdDbRegion>;
