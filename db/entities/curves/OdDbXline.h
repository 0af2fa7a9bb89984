// OdDbXline: an infinite construction line through a base point; its record is the ray's.
#pragma once

#include "db/entities/curves/OdDbRay.h"

class OdDbXlineImpl : public OdDbRayImpl {};

class OdDbXline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbXline);
  ODDB_RAY_LIKE_MEMBERS

 protected:
  explicit OdDbXline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
