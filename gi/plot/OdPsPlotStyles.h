// Plot styles as the drawing context and the plot generator see them: the value record of one
// style, the record handed to the pipeline (the values plus a flag word), and the interfaces of a
// plot style table, its styles and the "PlotStyleServices" module that reads tables from CTB and
// STB files.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdStreamBuf;

// The value record of one plot style.
struct OdPsPlotStyleValues {
  OdUInt32 color = 0xC2FFFFFF;  // an entity colour word: true colour white
  OdInt16 colorPolicy = 0;      // 4: the style has a colour other than white
  bool adaptiveLinetype = false;
  OdInt16 screening = 100;
  OdInt16 physicalPenNumber = -1;
  OdInt16 virtualPenNumber = -1;
  OdInt16 linetype = 31;
  OdInt16 fillStyle = 73;
  OdInt16 endStyle = 4;
  OdInt16 joinStyle = 5;
  double linePatternSize = 0.0;
  // An index into the table's lineweights (1-based once filled), or -1: the object's own.
  double lineweight = -1.0;
};

// What the pipeline receives for one style: the values and a flag word whose bit 0x1 marks the
// default record (no table, or no such style).
struct OdPsPlotStyleData : OdPsPlotStyleValues {
  OdUInt32 flags = 0;
  // The default record handed out when no style applies.
  static const OdPsPlotStyleData& defaultData() {
    static const OdPsPlotStyleData data = [] {
      OdPsPlotStyleData record;
      record.flags = 0x1;
      return record;
    }();
    return data;
  }
};

class OdPsPlotStyle : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdPsPlotStyle);
  virtual OdString nameValue() const = 0;
  virtual OdString descriptionValue() const = 0;
  virtual OdPsPlotStyleValues valuesValue() const = 0;
  virtual OdString localizedNameValue() const = 0;
  virtual void setValues(const OdPsPlotStyleValues& values) = 0;
  // The style's values in the record handed to the pipeline.
  void fillPlotStyleData(OdPsPlotStyleData& data) const {
    static_cast<OdPsPlotStyleValues&>(data) = valuesValue();
    data.flags = 0;
  }
};
using OdPsPlotStylePtr = OdSmartPtr<OdPsPlotStyle>;

class OdPsPlotStyleTable : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdPsPlotStyleTable);
  // Both raise OdError_InvalidIndex for an index at or beyond the count.
  virtual double lineweightAt(OdUInt32 index) const = 0;
  virtual OdPsPlotStylePtr plotStyleAt(OdUInt32 index) const = 0;
  // The style of that name (letter case ignored), or null.
  virtual OdPsPlotStylePtr findPlotStyle(const OdString& name) const = 0;
  virtual OdUInt32 plotStyleCount() const = 0;
  virtual OdUInt32 lineweightCount() const = 0;
  // Table-wide settings a file carries; a table that keeps none answers the defaults.
  virtual OdString descriptionValue() const { return OdString(); }
  virtual double scaleFactorValue() const { return 0.0; }
  virtual bool applyScaleFactorValue() const { return false; }
  virtual bool displayCustomLineweightUnitsValue() const { return false; }
  // True for a colour-dependent table (styles reached through the colour index).
  virtual bool aciTableAvailableValue() const { return false; }
};
using OdPsPlotStyleTablePtr = OdSmartPtr<OdPsPlotStyleTable>;

// The module "PlotStyleServices".
class OdPsPlotStyleServices : public OdRxModule {
 public:
  ODRX_DECLARE_MEMBERS(OdPsPlotStyleServices);
  virtual OdPsPlotStyleTablePtr newPlotStyleTable() = 0;
  // The table read from a CTB or STB stream, or null.
  virtual OdPsPlotStyleTablePtr readPlotStyleTable(OdStreamBuf* stream) = 0;
  virtual void writePlotStyleTable(OdStreamBuf* stream, OdPsPlotStyleTable* table) = 0;
};
using OdPsPlotStyleServicesPtr = OdSmartPtr<OdPsPlotStyleServices>;
