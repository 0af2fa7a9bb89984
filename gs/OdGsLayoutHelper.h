// A device that wraps another and shows one layout of a drawing through it: for the model
// layout the tiled viewports with their active view, for a paper layout the overall view of
// the sheet and a view per floating viewport. The layout set-up of the database builds them;
// the graphics system reaches them through these interfaces.
#pragma once

#include "gs/OdGsDevice.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbStub;

class OdGsLayoutHelper : public OdGsDevice {
 public:
  ODRX_DECLARE_MEMBERS(OdGsLayoutHelper);
  // The device that draws.
  virtual OdGsDevice* underlyingDevice() const = 0;
  // The layout shown.
  virtual OdDbStub* layoutId() const = 0;
  // The view of the current viewport, or null.
  virtual OdGsView* activeView() const = 0;
  // The model the layout's drawables are cached in, or null.
  virtual OdGsModel* gsModel() const { return nullptr; }
  // Makes a view of the wrapped device active; 5 "Invalid input" for a view it does not hold.
  virtual void makeViewActive(OdGsView* /*view*/) {}
  // Makes the view set up from that viewport object active; false when no view shows it.
  virtual bool makeViewportActive(OdDbStub* /*viewportObjectId*/) { return false; }
  // Makes the last shown view holding the device point active (a paper layout falls back to its
  // sheet's view); false when no view holds it and there is nothing to fall back to.
  virtual bool setActiveViewAtPoint(const OdGePoint2d& /*devicePoint*/) { return false; }
};
using OdGsLayoutHelperPtr = OdSmartPtr<OdGsLayoutHelper>;

class OdGsModelLayoutHelper : public OdGsLayoutHelper {
 public:
  ODRX_DECLARE_MEMBERS(OdGsModelLayoutHelper);
};
using OdGsModelLayoutHelperPtr = OdSmartPtr<OdGsModelLayoutHelper>;

class OdGsPaperLayoutHelper : public OdGsLayoutHelper {
 public:
  ODRX_DECLARE_MEMBERS(OdGsPaperLayoutHelper);
  // The view of the overall viewport (the sheet), or null.
  virtual OdGsView* overallView() const = 0;
};
using OdGsPaperLayoutHelperPtr = OdSmartPtr<OdGsPaperLayoutHelper>;
