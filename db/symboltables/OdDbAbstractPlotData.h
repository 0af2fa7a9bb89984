// Plot data read and copied alike from page setups (plot settings and layouts) and from
// paper-space viewports: scale, plot style sheet, shade plot, hidden-line plotting,
// transparency and model type, each kind in its own fields and encodings. One stateless
// instance per kind is attached to its class when the table classes start.
#pragma once

#include "db/core/OdDbAbstractPlotData.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbAbstractPlotDataForDbViewport : public OdDbAbstractPlotData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractPlotDataForDbViewport);
  bool isStandardScale(const OdRxObject* object) const override;
  double customScale(const OdRxObject* object) const override;
  void setCustomScale(OdRxObject* object, double scale) const override;
  OdInt16 standardScaleType(const OdRxObject* object) const override;
  // Page setups' 1000:1 has no viewport scale: the viewport's custom scale becomes 0.001 and
  // then its standard scale 1:1.
  void setStandardScaleType(OdRxObject* object, OdInt16 type) const override;
  OdString plotStyleSheet(const OdRxObject* object) const override;
  void setPlotStyleSheet(OdRxObject* object, const OdString& name) const override;
  OdInt16 shadePlotMode(const OdRxObject* object) const override;
  void setShadePlotModeAndId(OdRxObject* object, OdInt16 mode,
                             const OdDbObjectId& id) const override;
  void setShadePlotMode(OdRxObject* object, OdInt16 mode) const override;
  OdDbObjectId shadePlotId(const OdRxObject* object) const override;
  bool plotHidden(const OdRxObject* object) const override;
  void setPlotHidden(OdRxObject* object, bool on) const override;
  // The setting of the layout that owns the viewport (false, and nothing set, without one).
  bool plotTransparency(const OdRxObject* object) const override;
  void setPlotTransparency(OdRxObject* object, bool on) const override;
  bool isModelType(const OdRxObject*) const override { return true; }
  void setModelType(OdRxObject*, bool) const override {}
};

class OdDbAbstractPlotDataForDbPlotSettings : public OdDbAbstractPlotData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractPlotDataForDbPlotSettings);
  bool isStandardScale(const OdRxObject* object) const override;
  double customScale(const OdRxObject* object) const override;
  // A page setup's scale and style sheet are chosen through its validator, not copied here.
  void setCustomScale(OdRxObject*, double) const override {}
  OdInt16 standardScaleType(const OdRxObject* object) const override;
  void setStandardScaleType(OdRxObject*, OdInt16) const override {}
  OdString plotStyleSheet(const OdRxObject* object) const override;
  void setPlotStyleSheet(OdRxObject*, const OdString&) const override {}
  OdInt16 shadePlotMode(const OdRxObject* object) const override;
  // A refused mode raises its result as an OdError.
  void setShadePlotModeAndId(OdRxObject* object, OdInt16 mode,
                             const OdDbObjectId& id) const override;
  void setShadePlotMode(OdRxObject* object, OdInt16 mode) const override;
  OdDbObjectId shadePlotId(const OdRxObject* object) const override;
  // Never for model-type settings.
  bool plotHidden(const OdRxObject* object) const override;
  void setPlotHidden(OdRxObject* object, bool on) const override;
  bool plotTransparency(const OdRxObject* object) const override;
  void setPlotTransparency(OdRxObject* object, bool on) const override;
  bool isModelType(const OdRxObject* object) const override;
  void setModelType(OdRxObject* object, bool on) const override;
};

// The viewport's standard scale index in the page setups' numbering, and back.
OdInt16 odDbPlotScaleTypeOfViewportScale(int viewportIndex);
int odDbViewportScaleOfPlotScaleType(OdInt16 plotType);

void odDbAttachAbstractPlotData();
void odDbDetachAbstractPlotData();
