// OdDbSectionViewStyle ("ACDBSECTIONVIEWSTYLE"): the look of a section drawing view: its start
// and end identifiers with their marker symbols, two lines (the second with three lengths), the
// label with its field template and the hatch of the cut (pattern, colours, scale and angles).
// Kept in "ACAD_SECTIONVIEWSTYLE"; this program stores, copies and writes it.
#pragma once

#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/objects/styles/OdDbModelDocViewStyle.h"
#include "db/objects/styles/OdDbViewStyleFields.h"

class OdDbSectionViewStyleImpl : public OdDbModelDocViewStyleImpl, public OdDbViewStyleFields {
 public:
  OdDbSectionViewStyleImpl() : OdDbViewStyleFields(76, u"I, O, Q, S, X, Z", 50) {}
  static OdDbSectionViewStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbSectionViewStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }
  // The hatch's second colour when it has none.
  static OdCmColor noColor() { return OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone); }

  OdDbObjectId m_markerStartSymbolId;
  OdDbObjectId m_markerEndSymbolId;
  double m_markerSpacing = 0.48;
  double m_line2Length1 = 0.24;
  double m_line2Length3 = 0.24;
  OdString m_hatchPatternName = u"ANSI31";
  OdCmColor m_hatchColor;
  OdCmColor m_hatchSecondColor = noColor();
  double m_hatchScale = 1.0;
  std::vector<double> m_hatchAngles;  // radians
  OdInt32 m_hatchCode = 0;
  bool m_hatchFlag1 = false;
  bool m_hatchFlag2 = false;
  OdInt32 m_identifierPlacement = 3;
  double m_identifierSpacing = 0.18;
  OdInt32 m_markerPlacement = 1;
  double m_line2Length2 = 0.0;

  void setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) override;
  OdDbObjectId styleDictionaryId(OdDbDatabase* db) const override;
};

class OdDbSectionViewStyle : public OdDbModelDocViewStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSectionViewStyle);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSectionViewStyle(OdDbObjectImpl* impl) : OdDbModelDocViewStyle(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSectionViewStylePtr = OdSmartPtr<OdDbSectionViewStyle>;

// The label templates of the database defaults.
extern const OdChar* const kSectionViewLabelImperial;
extern const OdChar* const kSectionViewLabelMetric;
