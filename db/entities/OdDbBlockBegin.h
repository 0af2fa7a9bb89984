// OdDbBlockBegin: the entity that opens a block in DXF and older DWG files. It draws nothing;
// its fields carry the header of its block table record (name, flags, base point, external
// reference path, description): written from the record, and read into it.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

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
};
using OdDbBlockBeginPtr = OdSmartPtr<OdDbBlockBegin>;
