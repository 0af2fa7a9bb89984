/*
 * Files a symbol table record plus one trailing byte, and keeps the database's own ACAD
 * application record from being erased.
 */
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, OdDbRegAppTableRecordImpl,
                          u"AcDbRegAppTableRecord")

// DWG records end in one byte of their own that nothing reads; it is kept for writing back.
OdResult OdDbRegAppTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // The extra byte comes after the base fields, so a failed base read returns before touching it
  // and m_extraByte keeps its old value.
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  static_cast<OdDbRegAppTableRecordImpl*>(OdDbObjectImpl::getImpl(this))->m_extraByte =
      filer->rdUInt8();
  return eOk;
}

void OdDbRegAppTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDwgFields(filer);
  filer->wrUInt8(
      static_cast<OdDbRegAppTableRecordImpl*>(OdDbObjectImpl::getImpl(this))->m_extraByte);
}

OdResult OdDbRegAppTableRecord::eraseHook(bool erasing) {
  if (erasing) {
    const OdDbObjectId id = OdDbObjectImpl::getImpl(this)->objectId();
    OdDbDatabase* db = OdDbObjectImpl::getImpl(this)->database();
    // A record without a database or an id cannot be the protected one. Undoing an erase skips
    // this test, and both cases go on to the base hook.
    if (db && !id.isNull() && db->idOfAcadRegApp() == id) return eCannotBeErased;
  }
  return OdDbSymbolTableRecord::eraseHook(erasing);
}
