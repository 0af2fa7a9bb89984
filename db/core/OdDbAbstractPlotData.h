// The plot data of a view or page setup, read and copied alike from page setups (plot settings
// and layouts) and from paper-space viewports. The interface stands here, below the classes
// that attach it, so that the view settings can ask a viewport for its shade plot.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbAbstractPlotData : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractPlotData);

  // Scale (standard or custom), style sheet, shade plot, hidden plotting and transparency of
  // `source` onto `target`, through the target's own setters (so page setups take only the last
  // three). A source without plot data raises OdError_NotThatKindOfClass.
  virtual void copyPlotData(OdRxObject* target, const OdRxObject* source) const;
  virtual bool isStandardScale(const OdRxObject* object) const = 0;
  virtual double customScale(const OdRxObject* object) const = 0;
  virtual void setCustomScale(OdRxObject* object, double scale) const = 0;
  // In the page setups' standard scale numbering.
  virtual OdInt16 standardScaleType(const OdRxObject* object) const = 0;
  virtual void setStandardScaleType(OdRxObject* object, OdInt16 type) const = 0;
  virtual OdString plotStyleSheet(const OdRxObject* object) const = 0;
  virtual void setPlotStyleSheet(OdRxObject* object, const OdString& name) const = 0;
  // 0 as displayed, 1 wireframe, 2 hidden, 3 rendered, 4 visual style, 5 render preset.
  virtual OdInt16 shadePlotMode(const OdRxObject* object) const = 0;
  virtual void setShadePlotModeAndId(OdRxObject* object, OdInt16 mode,
                                     const OdDbObjectId& id) const = 0;
  virtual void setShadePlotMode(OdRxObject* object, OdInt16 mode) const = 0;
  virtual OdDbObjectId shadePlotId(const OdRxObject* object) const = 0;
  virtual bool plotHidden(const OdRxObject* object) const = 0;
  virtual void setPlotHidden(OdRxObject* object, bool on) const = 0;
  virtual bool plotTransparency(const OdRxObject* object) const = 0;
  virtual void setPlotTransparency(OdRxObject* object, bool on) const = 0;
  virtual bool isModelType(const OdRxObject* object) const = 0;
  virtual void setModelType(OdRxObject* object, bool on) const = 0;
};
using OdDbAbstractPlotDataPtr = OdSmartPtr<OdDbAbstractPlotData>;
