// The viewport data of the records that keep the shared view data (named views and viewport
// records alike): the lighting values and the render mode of their view data. Settings such
// records do not carry answer as an object without them. Every setter opens a record open for
// read only for write for the call and returns it to read.
#pragma once

#include "db/core/OdDbAbstractViewportData.h"

class OdDbAbstractViewportDataForAbstractViewTabRec : public OdDbAbstractViewportData {
 public:
  // A record without a circle zoom of its own draws circles at the standard 100.
  OdUInt16 circleZoomPercent(const OdRxObject* view) const override;
  double brightness(const OdRxObject* view) const override;
  void setBrightness(OdRxObject* view, double value) const override;
  double contrast(const OdRxObject* view) const override;
  void setContrast(OdRxObject* view, double value) const override;
  OdUInt8 renderMode(const OdRxObject* view) const override;
  OdCmColor ambientLightColor(const OdRxObject* view) const override;
  void setAmbientLightColor(OdRxObject* view, const OdCmColor& color) const override;
};
