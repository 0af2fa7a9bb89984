// OdDbVXTableRecord: a viewport entity header of an old drawing. Files up to AC1015 keep one per
// paper-space viewport, linked in viewport order; each names its viewport and carries whether it
// is on (bit 0 of the record flags).
#pragma once

#include "db/symboltables/OdDbSymbolTableRecord.h"

class OdDbVXTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  static constexpr OdUInt8 kOn = 1;
  // The first record is named "1", the others have no name.
  bool requiresNameInDxf() const override { return false; }
  OdDbObjectId m_viewportId;    // soft pointer: the viewport entity
  OdDbObjectId m_nextRecordId;  // hard pointer: the next viewport's record; null for the last
};

class OdDbVXTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVXTableRecord);

  bool isOn() const;
  void setIsOn(bool on);
  OdDbObjectId viewportId() const;
  void setViewportId(const OdDbObjectId& id);
  OdDbObjectId nextRecordId() const;
  void setNextRecordId(const OdDbObjectId& id);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // DXF input keeps only the common groups: the DXF files that carry the table name no viewport.
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbVXTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbVXTableRecordPtr = OdSmartPtr<OdDbVXTableRecord>;

class OdDbDatabase;

// The on/off state a DWG file's records keep goes to their viewports once the drawing is read.
// A record whose viewport is null or cannot be opened is passed over.
void odDbVXRecordsAfterLoad(OdDbDatabase* db);
