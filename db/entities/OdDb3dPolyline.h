// OdDb3dPolyline: the 3D polyline with vertex entities.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDb3dPolylineImpl : public OdDbEntityImpl {
 public:
  // Holds ids and not entities, so a vertex has to be opened through its id.
  OdDbObjectIdArray m_vertices;
  OdInt32 m_extraWord = 0;
};

class OdDb3dPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolyline);

 protected:
  // Protected; the record given is passed on to OdDbCurve.
  explicit OdDb3dPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
};
using OdDb3dPolylinePtr = OdSmartPtr<OdDb3dPolyline>;
