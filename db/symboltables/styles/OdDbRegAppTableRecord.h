// OdDbRegAppTableRecord: a registered application (the owner of extended data groups).
#pragma once

#include "db/symboltables/OdDbSymbolTableRecord.h"

class OdDbRegAppTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  OdUInt8 m_extraByte = 0;  // carried through DWG files, not shown in DXF
};

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The drawing's "ACAD" application refuses to be erased (116); extended data of every drawing
  // is written under it.
  OdResult eraseHook(bool erasing) override;

 protected:
  explicit OdDbRegAppTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
