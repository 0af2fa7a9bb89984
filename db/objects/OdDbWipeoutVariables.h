// OdDbWipeoutVariables: the drawing-wide setting of wipeout entities, whether their frames show,
// kept under "ACAD_WIPEOUT_VARS" in the named objects dictionary. Newer drawings keep it in the
// header variable WIPEOUTFRAME; this object carries it for the older file versions.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbDatabase;

class OdDbWipeoutVariablesImpl : public OdDbObjectImpl {
 public:
  OdInt16 m_displayFrame = 1;  // 1 shown; any other value not shown
};

class OdDbWipeoutVariables : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbWipeoutVariables);

  bool displayFrame() const;
  // Also sets WIPEOUTFRAME when `alsoSetHeader` and the object is in a database.
  void setDisplayFrame(bool on, bool alsoSetHeader);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbWipeoutVariables(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbWipeoutVariablesPtr = OdSmartPtr<OdDbWipeoutVariables>;

// The drawing's wipeout variables opened in `mode`; null without a database or when the entry
// holds another class. Opened for write, a missing entry is made (frames shown).
OdDbWipeoutVariablesPtr odOpenWipeoutVariables(OdDbDatabase* db, OdDb::OpenMode mode);

// After reading a file older than AC1027: WIPEOUTFRAME from the object, on when there is none.
void odDbSetWipeoutFrameAfterRead(OdDbDatabase* db);
