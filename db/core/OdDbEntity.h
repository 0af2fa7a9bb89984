// OdDbEntity: the base of every drawable database object; OdDbCurve: the base of the curves.
// Only what the object model needs so far: the entity part of the record with its defaults and
// its read-checked getters.
#pragma once

#include "db/core/OdDbEntityImpl.h"
#include "db/core/OdDbObject.h"

class OdDbEntity : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntity);

  OdDbObjectId layerId() const;
  // Write check, then moves the entity to the layer. Layers whose name starts with "*" are kept
  // out of reach: moving to or from one raises 448 "Hidden Layer not allowed".
  void setLayer(const OdDbObjectId& layerId);
  OdDbObjectId linetypeId() const;
  double linetypeScale() const;
  // The colour word (method byte and index; by layer: 0xC0000100).
  OdUInt32 colorWord() const;
  // The colour index: 256 by layer, 0 by block, else 1..255.
  OdUInt16 colorIndex() const;
  // -1 by layer, -2 by block, -3 default, else hundredths of a millimetre.
  int lineWeight() const;

 protected:
  explicit OdDbEntity(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

class OdDbCurve : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCurve);

 protected:
  explicit OdDbCurve(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
