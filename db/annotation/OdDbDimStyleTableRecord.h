// OdDbDimStyleTableRecord: a dimension style. So far a few of its dimension variables, with their
// defaults for either measurement.
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbDimStyleTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // The defaults of the dimension variables kept so far (0 imperial, 1 metric).
  void setDefaults(int measurement) {
    const bool metric = measurement != 0;
    m_dimasz = metric ? 2.5 : 0.18;
    m_dimtxt = metric ? 2.5 : 0.18;
    m_dimexe = metric ? 1.25 : 0.18;
    m_dimexo = metric ? 0.625 : 0.0625;
    m_dimgap = metric ? 0.625 : 0.09;
    m_dimdec = OdInt16(metric ? 2 : 4);
    m_dimtih = !metric;
    m_dimtoh = !metric;
    m_dimtad = OdInt16(metric ? 1 : 0);
  }

  double m_dimasz = 0.18;
  double m_dimtxt = 0.18;
  double m_dimexe = 0.18;
  double m_dimexo = 0.0625;
  double m_dimgap = 0.09;
  OdInt16 m_dimdec = 4;
  bool m_dimtih = true;
  bool m_dimtoh = true;
  OdInt16 m_dimtad = 0;
  OdDbObjectId m_dimtxsty;
  OdDbObjectId m_dimblk;
  OdUInt32 m_furtherWord1 = 0;
  OdUInt32 m_furtherWord2 = 0;
};

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

  // Whether the style carries the annotative mark (read check).
  bool isAnnotative() const;

  // Sets the variables kept so far to their defaults for the measurement.
  void setDefaults(int measurement);
  OdDbObjectId dimtxsty() const;
  void setDimtxsty(const OdDbObjectId& id);
  double dimasz() const;
  double dimtxt() const;
  OdDbObjectId dimblk() const;
  void setDimblk(const OdDbObjectId& id);

 protected:
  explicit OdDbDimStyleTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;
