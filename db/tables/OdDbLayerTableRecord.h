// OdDbLayerTableRecord: a layer. So far the fields a new layer starts with and its plot style.
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbLayerTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  OdDbObjectId m_plotStyleNameId;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_materialId;
  OdUInt32 m_color = 0xC3000007;   // colour index 7
  OdUInt8 m_lineweightIndex = 31;  // default lineweight
  OdUInt8 m_plottable = 1;
  OdUInt8 m_off = 0;
  OdUInt8 m_flagByte = 1;
};

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);

  OdDbObjectId plotStyleNameId() const;
  void setPlotStyleName(const OdDbObjectId& id);
  bool isOff() const;
  bool isPlottable() const;

 protected:
  explicit OdDbLayerTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;
