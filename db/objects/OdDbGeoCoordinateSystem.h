// The classes through which a geographic coordinate-system provider plugs in, and the one lookup
// the geographic data makes. This program brings no provider: every lookup answers 417 "Null
// Ptr" and the geographic data keeps its definition text as the file gave it.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbGeoCoordinateSystemCategory : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystemCategory);
};

// A working coordinate system; its definition in the forms files of version 30 and above
// (current) and of version 29 and below (legacy) keep.
class OdDbGeoCoordinateSystem : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystem);
  virtual OdResult currentDefinition(OdString& definition) const = 0;
  virtual OdResult legacyDefinition(OdString& definition) const = 0;
};
using OdDbGeoCoordinateSystemPtr = OdSmartPtr<OdDbGeoCoordinateSystem>;

class OdDbGeoCoordinateSystemTransformer : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystemTransformer);
};

class OdDbGeoCoordinateSystemCategoryPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystemCategoryPE);
};

// The provider's extension on OdDbGeoCoordinateSystem's class: makes coordinate systems from
// definition texts.
class OdDbGeoCoordinateSystemPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystemPE);
  virtual OdResult createCoordinateSystem(const OdString& definition,
                                          OdDbGeoCoordinateSystemPtr& coordinateSystem) const = 0;
};

class OdDbGeoCoordinateSystemTransformerPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoCoordinateSystemTransformerPE);
};

class OdDbGeoDataPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoDataPE);
};

// 417 "Null Ptr" without a provider; otherwise the provider's answer. An extension of another
// class raises 63 "Not that kind of class".
OdResult odDbCreateGeoCoordinateSystem(const OdString& definition,
                                       OdDbGeoCoordinateSystemPtr& coordinateSystem);

// With the database module, before and after the geographic data's class.
void odDbGeoCoordinateSystemInitClasses();
void odDbGeoCoordinateSystemUninitClasses();
