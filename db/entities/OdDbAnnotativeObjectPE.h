// Annotative objects: whether an object is annotative, making it annotative or plain, and the
// "AcadAnnotative" extended data that carries the flag in files:
//   (1001 "AcadAnnotative") (1000 "AnnotativeData") (1002 "{") (1070 1) (1070 flag)
//   [(1070 third value)] (1002 "}")
// An entity is annotative when that flag is set and it has records of the annotation scales.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdDbObject;

class OdDbAnnotativeObjectPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbAnnotativeObjectPE);

 public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  // The object's annotative state: for entities the flag and records, for style and block
  // records the flag alone.
  virtual bool fetchAnnotative(const OdDbObject* object) const;
  // Entities: 4 for a block reference (it follows its block), 122 outside a database, 3 without
  // records. Making it annotative adds the drawing's current annotation scale when it has no
  // record; making it plain leaves it with the values it shows at the current scale and no
  // records. Records of styles and blocks are not touched.
  virtual OdResult storeAnnotative(OdDbObject* object, bool annotative) const;
  // Not kept: false and 3.
  OdResult fetchAuxiliaryFlag(const OdDbObject* object, bool& flag) const;
  // Whether the fifth item of the object's "AcadAnnotative" data is (1070 1).
  bool fetchXDataAnnotative(const OdDbObject* object) const;
  // Writes the group's third value (the annotative flag becomes 1 when it was missing); 0.
  OdResult storeXDataThirdValue(OdDbObject* object, bool value) const;
  // Every record of the annotation scales made anew from the object's current values, rescaled
  // from the default record's scale to its own; 0 (also for an object without records).
  OdResult refreshScaleRecords(OdDbObject* object) const;
};

// Writes the annotative flag into the object's "AcadAnnotative" data, repairing the group from
// its first wrong item on; a third value is kept.
void odUpdateAnnotativeXData(OdDbObject* object, bool annotative);
// The extension of the object's class, or null.
OdDbAnnotativeObjectPE* odDbAnnotativeObjectPE(const OdDbObject* object);

void odDbAnnotativeObjectInitClasses();
void odDbAnnotativeObjectUninitClasses();
