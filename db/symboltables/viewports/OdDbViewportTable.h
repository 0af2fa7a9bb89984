// OdDbViewportTable: the symbol table of the viewport configurations ("*Active" first).
#pragma once

#include "db/symboltables/viewports/OdDbAbstractViewTable.h"
#include "db/symboltables/OdDbSymbolTable.h"

class OdDbViewportTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"VPORT"); }
  // Every tiled viewport of the model-space configuration is named "*Active": the table holds
  // several records of one name.
  bool takesPartInNameCheck(const OdDbObject* /*record*/) const override { return false; }
  // The newer view settings an older version kept for every record in the table's round-trip
  // xrecord go back into the records.
  void restoreFromExtDictAfterLoad(OdDbObject* table, int format, int version) override;
};

class OdDbViewportTable : public OdDbAbstractViewTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTable);

  // The first record in table order (erased ones skipped) named "*Active" in any letter case:
  // the active viewport of model space. The null id when there is none.
  OdDbObjectId activeRecordId() const;
  // Makes a record of the table the active one: it changes places with the first record of
  // the table order. 26 "Key not found" for an id the table does not hold; NotThatKindOfClass
  // for a record that is not a viewport record. Needs the table open for write.
  void makeRecordActive(const OdDbObjectId& recordId);
  // Closing the table after a change makes the active record's UCS the drawing's, as closing
  // that record does.
  void closeHook() override;

 protected:
  explicit OdDbViewportTable(OdDbObjectImpl* impl) : OdDbAbstractViewTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbViewportTablePtr = OdSmartPtr<OdDbViewportTable>;

// True for the name of the active viewport, "*Active", in any letter case.
bool odIsActiveViewportName(const OdString& name);
