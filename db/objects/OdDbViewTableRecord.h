// OdDbViewTableRecord: a named view.
#pragma once

#include "db/symboltables/OdDbAbstractViewTableRecord.h"

class OdDbViewTableRecordImpl : public OdDbAbstractViewTableRecordImpl {
 public:
  // Belongs to named views alone and not to the base view data, so it is reached by casting the
  // impl to this class. A new view starts with it off.
  bool m_isPaperspaceView = false;
};

class OdDbViewTableRecord : public OdDbAbstractViewTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);

  bool isPaperspaceView() const;
  void setIsPaperspaceView(bool on);

 protected:
  explicit OdDbViewTableRecord(OdDbObjectImpl* impl) : OdDbAbstractViewTableRecord(impl) {}
};
using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;
