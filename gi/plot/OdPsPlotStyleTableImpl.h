// The plot style table and style objects of the "PlotStyleServices" module, with the operations
// that build a table: adding, removing and indexing styles by name, and mapping colour indices
// to styles in a colour-dependent table.
#pragma once

#include <map>
#include <vector>
#include "gi/plot/OdPsPlotStyles.h"

class OdPsPlotStyleImpl : public OdPsPlotStyle {
 public:
  OdString nameValue() const override { return m_name; }
  OdString descriptionValue() const override { return m_description; }
  OdPsPlotStyleValues valuesValue() const override { return m_values; }
  OdString localizedNameValue() const override { return m_localizedName; }
  void setValues(const OdPsPlotStyleValues& values) override { m_values = values; }
  void setDescriptionValue(const OdString& text) { m_description = text; }
  void setNameValue(const OdString& text) { m_name = text; }
  void setLocalizedNameValue(const OdString& text) { m_localizedName = text; }

 private:
  OdString m_description;
  OdString m_name;
  OdString m_localizedName;
  OdPsPlotStyleValues m_values;
};
using OdPsPlotStyleImplPtr = OdSmartPtr<OdPsPlotStyleImpl>;

class OdPsPlotStyleTableImpl;
using OdPsPlotStyleTableImplPtr = OdSmartPtr<OdPsPlotStyleTableImpl>;

class OdPsPlotStyleTableImpl : public OdPsPlotStyleTable {
 public:
  using NameIndex = std::map<OdString, OdPsPlotStylePtr, OdStringLessNoCase>;

  enum Flags : OdUInt8 {
    kApplyScaleFactor = 1,
    kDisplayCustomLineweightUnits = 2,
    kAciTableAvailable = 4
  };

  // The lineweights, in millimetres, of a new table.
  static const std::vector<double>& defaultLineweights();

  OdPsPlotStyleTableImpl();

  OdString descriptionValue() const override { return m_description; }
  double scaleFactorValue() const override { return m_scaleFactor; }
  bool applyScaleFactorValue() const override { return m_flags & kApplyScaleFactor; }
  bool displayCustomLineweightUnitsValue() const override {
    return m_flags & kDisplayCustomLineweightUnits;
  }
  bool aciTableAvailableValue() const override { return m_flags & kAciTableAvailable; }
  double lineweightAt(OdUInt32 index) const override;
  OdPsPlotStylePtr plotStyleAt(OdUInt32 index) const override;
  OdPsPlotStylePtr findPlotStyle(const OdString& name) const override;
  OdUInt32 plotStyleCount() const override { return OdUInt32(styleArray().size()); }
  OdUInt32 lineweightCount() const override { return OdUInt32(m_lineweights.size()); }

  // A new style with the default values, named `name` (an empty name becomes "Style <count>"),
  // appended to the table.
  OdPsPlotStyleImplPtr addNewPlotStyle(const OdString& name);
  // Indexes the style under its localized name unless that name (any letter case) is taken,
  // and appends it to the style list and the style array.
  void appendPlotStyle(OdPsPlotStyle* style);
  // Takes the style indexed under `style`'s localized name out of the table; answers the style
  // array's element before the removed one (the first when it was first), or null when the
  // array is empty. A name that is not indexed raises eInvalidInput and changes nothing.
  OdPsPlotStylePtr removePlotStyle(const OdPsPlotStyle* style);
  // Entry i of the style array becomes the style named names[i]; an unknown name (or no names)
  // makes the style array the style list.
  void mapAciNames(const std::vector<OdString>& names);

  void setDescriptionValue(const OdString& text) { m_description = text; }
  void setScaleFactorValue(double factor) { m_scaleFactor = factor; }
  void setApplyScaleFactorValue(bool on) { setFlag(kApplyScaleFactor, on); }
  void setDisplayCustomLineweightUnitsValue(bool on) { setFlag(kDisplayCustomLineweightUnits, on); }
  void setAciTableAvailableValue(bool on) { setFlag(kAciTableAvailable, on); }
  // An index above the count raises eInvalidIndex, as does the count itself.
  void setLineweightAt(double value, OdUInt32 index);
  void replaceLineweights(const std::vector<double>& lineweights) { m_lineweights = lineweights; }
  void replaceStyleArray(const std::vector<OdPsPlotStylePtr>& styles);
  void replaceNameIndex(const NameIndex& index) { m_nameIndex = index; }
  const NameIndex& nameIndexValue() const { return m_nameIndex; }
  std::vector<OdPsPlotStylePtr> styleArrayValue() const { return styleArray(); }

  // A table with this one's settings, lineweights, name index and style array; the styles are
  // shared, and the copy's own style list starts empty.
  OdPsPlotStyleTableImplPtr cloneTable() const;
  // Takes the same items from `other`, which must be a plot style table of this module.
  void copyFromTable(const OdRxObject* other);

 private:
  void setFlag(OdUInt8 flag, bool on) {
    m_flags = on ? OdUInt8(m_flags | flag) : OdUInt8(m_flags & ~flag);
  }
  const std::vector<OdPsPlotStylePtr>& styleArray() const {
    return m_arrayIsList ? m_styleList : m_styleArray;
  }

  // Keeps the "PlotStyleServices" module loaded while the table lives.
  OdRxModulePtr m_module;
  OdString m_description;
  double m_scaleFactor = 0.0;
  OdUInt8 m_flags = 0;
  std::vector<double> m_lineweights;
  NameIndex m_nameIndex;
  // The styles in the order they were added.
  std::vector<OdPsPlotStylePtr> m_styleList;
  // The indexed view; while m_arrayIsList it is the style list itself.
  std::vector<OdPsPlotStylePtr> m_styleArray;
  bool m_arrayIsList = true;
};

// Sets the colour (and colour-policy bit 4) of a style from a file's 0x..RRGGBB integer: white
// clears the bit, another colour sets it unless bit 2 is set too, and a colour that the palette
// holds exactly becomes that colour index.
void odPlotStyleColorFromInt(OdPsPlotStyleValues& values, OdInt32 value);

// The module instance that new tables hold on to; set by the module's start and cleared by its
// stop.
void odSetPlotStyleServicesModule(OdRxModule* module);
