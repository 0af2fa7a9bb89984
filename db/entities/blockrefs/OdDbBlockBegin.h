// OdDbBlockBegin: the entity that opens a block in DXF and older DWG files. It draws nothing;
// its fields carry the header of its block table record (name, flags, base point, external
// reference path, description): written from the record, and read into it.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdDbBlockBeginImpl : public OdDbEntityImpl {
 public:
  // A block name a DWG read left for a later step to give the record.
  OdString m_pendingName;
};

class OdDbBlockBegin : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockBegin);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // Reading sets the owning record's flags, base point, path and description; the record
  // itself is the one the loader chose for the BLOCK record.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbBlockBegin(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbBlockBeginPtr = OdSmartPtr<OdDbBlockBegin>;

class OdDbBlockTableRecord;

// What the fields of a BLOCK record from R13 on give its block table record (the record has its
// own name): its flags, base point, external reference path, description and whether the
// reference is unloaded.
struct OdDbBlockBeginHeader {
  OdString path;
  OdString description;
  OdGePoint3d origin;
  OdInt16 flags = 0;
  OdInt16 unloaded = 0;
};
// Gives `record` (open for write) the header as a read of its BLOCK does: a load that leaves the
// BLOCK in its file gives it this way, and the marker read back later carries none.
void odDbBlockBeginTakeHeader(OdDbBlockTableRecord* record, const OdDbBlockBeginHeader& header);
