// OdDbLayout: a layout: its name, tab order and the block it shows.
#pragma once

#include "db/tables/OdDbPlotSettings.h"

class OdDbLayoutImpl : public OdDbPlotSettingsImpl {
 public:
  OdString m_layoutName;
  int m_tabOrder = 0;
  OdDbObjectId m_blockId;
  OdDbObjectIdArray m_viewportIds;
};

class OdDbLayout : public OdDbPlotSettings {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayout);

  OdString getLayoutName() const;
  void setLayoutName(const OdString& name);
  int getTabOrder() const;
  void setTabOrder(int order);
  OdDbObjectId getBlockTableRecordId() const;
  void setBlockTableRecordId(const OdDbObjectId& id);

 protected:
  explicit OdDbLayout(OdDbObjectImpl* impl) : OdDbPlotSettings(impl) {}
};
using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;
