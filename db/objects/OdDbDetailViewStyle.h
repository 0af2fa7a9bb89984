// OdDbDetailViewStyle ("ACDBDETAILVIEWSTYLE"): the look of a detail drawing view: its identifier
// and marker symbol, three lines (linetype, lineweight, colour) and the label, whose text is a
// field template. Kept in "ACAD_DETAILVIEWSTYLE"; this program stores, copies and writes it.
#pragma once

#include "db/core/OdCmColor.h"
#include "db/objects/OdDbModelDocViewStyle.h"

class OdDbDetailViewStyleImpl : public OdDbModelDocViewStyleImpl {
 public:
  static OdDbDetailViewStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbDetailViewStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }

  OdInt32 m_viewStyleFlags = 3;
  OdDbObjectId m_identifierTextStyleId;
  OdCmColor m_identifierColor;
  double m_identifierHeight = 0.24;
  OdDbObjectId m_markerSymbolId;
  OdCmColor m_markerColor;
  double m_markerSize = 0.24;
  OdString m_identifierExcludeCharacters;
  double m_identifierSpacing = 0.36;
  OdInt8 m_identifierPlacement = 3;
  OdDbObjectId m_line1LinetypeId;
  OdInt32 m_line1Lineweight = 25;  // hundredths of a millimetre
  OdCmColor m_line1Color;
  OdDbObjectId m_labelTextStyleId;
  OdCmColor m_labelColor;
  double m_labelHeight = 0.24;
  OdInt32 m_labelAttachment = 1;
  double m_labelSpacing = 0.75;
  OdInt32 m_labelAlignment = 1;
  OdString m_labelFieldTemplate;
  OdDbObjectId m_line2LinetypeId;
  OdInt32 m_line2Lineweight = 25;
  OdCmColor m_line2Color;
  OdDbObjectId m_line3LinetypeId;
  OdInt32 m_line3Lineweight = 25;
  OdCmColor m_line3Color;
  OdInt8 m_lineFlag = 0;

  void setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) override;
  OdDbObjectId styleDictionaryId(OdDbDatabase* db) const override;
};

class OdDbDetailViewStyle : public OdDbModelDocViewStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDetailViewStyle);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDetailViewStyle(OdDbObjectImpl* impl) : OdDbModelDocViewStyle(impl) {}
};
using OdDbDetailViewStylePtr = OdSmartPtr<OdDbDetailViewStyle>;

// The label templates of the database defaults.
extern const OdChar* const kDetailViewLabelImperial;
extern const OdChar* const kDetailViewLabelMetric;
