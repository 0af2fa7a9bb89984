// OdDbTextStyleTable: the symbol table of the "STYLE" records. Shape-file styles (flag 0x01)
// have no name of their own: they are kept in the record list but not in the name index.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

// True for a text style record that describes a shape file (record flag 0x01).
bool odDbIsShapeFileStyle(const OdDbObject* record);
// A DXF record's group 70 given to a text style record before it joins its table (other records
// are left alone), so shape-file styles are recognised.
void odDbTakeTextStyleFlagsFromFile(OdDbObject* record, int flags);

class OdDbTextStyleTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"STYLE"); }
  bool takesPartInNameCheck(const OdDbObject* record) const override {
    return !record || !odDbIsShapeFileStyle(record);
  }
};

class OdDbTextStyleTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTable);

  // A shape-file style joins the record list without a name check and without an entry in the
  // name index; any other record goes through the symbol table's add.
  OdDbObjectId addRecord(OdDbObject* record) override;

 protected:
  explicit OdDbTextStyleTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTextStyleTablePtr = OdSmartPtr<OdDbTextStyleTable>;
