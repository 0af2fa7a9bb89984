// OdDbDetailViewStyle ("ACDBDETAILVIEWSTYLE"): the look of a detail drawing view: its identifier
// and marker symbol, three lines (linetype, lineweight, colour) and the label, whose text is a
// field template. Kept in "ACAD_DETAILVIEWSTYLE"; this program stores, copies and writes it.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/objects/styles/OdDbModelDocViewStyle.h"
#include "db/objects/styles/OdDbViewStyleFields.h"

class OdDbDetailViewStyleImpl : public OdDbModelDocViewStyleImpl, public OdDbViewStyleFields {
 public:
  OdDbDetailViewStyleImpl() : OdDbViewStyleFields(3, u"", 25) {}
  static OdDbDetailViewStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbDetailViewStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }

  OdDbObjectId m_markerSymbolId;
  double m_identifierSpacing = 0.36;
  OdInt8 m_identifierPlacement = 3;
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
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDetailViewStylePtr = OdSmartPtr<OdDbDetailViewStyle>;

// The label templates of the database defaults.
extern const OdChar* const kDetailViewLabelImperial;
extern const OdChar* const kDetailViewLabelMetric;
