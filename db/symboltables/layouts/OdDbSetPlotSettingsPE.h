// Raw setters of a page setup's fields, without the plot settings validator's checks on media,
// device or ranges: for code that copies settings it already knows to be consistent. Each
// answers 417 "Null Ptr" for a null object, else records the change for undo, stores the value
// as given and answers 0. One stateless instance is attached to OdDbPlotSettings (and so to
// layouts) when the table classes start.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbPlotSettings;

class OdDbSetPlotSettingsPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSetPlotSettingsPE);

  // A configuration file (".pc3") becomes a file dependency of the drawing.
  virtual OdResult setPlotCfgName(OdDbPlotSettings* settings, const OdString& name) const;
  virtual OdResult setPlotLayoutFlags(OdDbPlotSettings* settings, OdUInt16 flags) const;
  virtual OdResult setPlotPaperMargins(OdDbPlotSettings* settings, double left, double bottom,
                                       double right, double top) const;
  virtual OdResult setPlotPaperSize(OdDbPlotSettings* settings, double width, double height) const;
  virtual OdResult setCanonicalMediaName(OdDbPlotSettings* settings, const OdString& name) const;
  virtual OdResult setPlotOrigin(OdDbPlotSettings* settings, const OdGePoint2d& origin) const;
  virtual OdResult setPlotPaperUnits(OdDbPlotSettings* settings, OdInt16 units) const;
  virtual OdResult setPlotRotation(OdDbPlotSettings* settings, OdInt16 rotation) const;
  virtual OdResult setPlotType(OdDbPlotSettings* settings, OdInt16 type) const;
  virtual OdResult setPlotWindowArea(OdDbPlotSettings* settings, double xMin, double yMin,
                                     double xMax, double yMax) const;
  virtual OdResult setPlotViewId(OdDbPlotSettings* settings, const OdDbObjectId& viewId) const;
  virtual OdResult setCustomPrintScale(OdDbPlotSettings* settings, double numerator,
                                       double denominator) const;
  // The plot style table becomes a file dependency of the drawing.
  virtual OdResult setCurrentStyleSheet(OdDbPlotSettings* settings, const OdString& name) const;
  virtual OdResult setStdScaleType(OdDbPlotSettings* settings, OdInt16 type) const;
  virtual OdResult setStdScale(OdDbPlotSettings* settings, double scale) const;
};

void odDbAttachSetPlotSettingsPE();
void odDbDetachSetPlotSettingsPE();
