// OdDbPlotSettings: the plot settings a layout carries. Only the base so far.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbPlotSettingsImpl : public OdDbObjectImpl {
 public:
  OdString m_plotSettingsName;
};

class OdDbPlotSettings : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);

 protected:
  explicit OdDbPlotSettings(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbPlotSettingsPtr = OdSmartPtr<OdDbPlotSettings>;
