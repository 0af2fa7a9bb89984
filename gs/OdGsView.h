// A view of a graphics device: a camera (position, target, up vector, field), a viewport
// rectangle on the device, and the models with the root drawables it shows.
#pragma once

#include "gs/OdGsClientViewInfo.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGiDrawable;
class OdGsDevice;
class OdGsModel;

class OdGsView : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsView);

  enum Projection { kParallel = 0, kPerspective = 1 };
  enum RenderMode {
    kBoundingBox = -1,
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6,
  };

  virtual OdGsDevice* device() const = 0;

  virtual void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) = 0;
  virtual void viewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const = 0;

  virtual void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel) = 0;
  virtual OdGePoint3d position() const = 0;
  virtual OdGePoint3d target() const = 0;
  virtual OdGeVector3d upVector() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;
  virtual bool isPerspective() const = 0;
  virtual OdGeMatrix3d viewingMatrix() const = 0;
  virtual void zoom(double factor) = 0;

  virtual void setMode(RenderMode mode) = 0;
  virtual RenderMode mode() const = 0;

  virtual bool add(OdGiDrawable* sceneGraph, OdGsModel* model) = 0;
  virtual bool erase(OdGiDrawable* sceneGraph) = 0;
  virtual void eraseAll() = 0;
  virtual void invalidate() = 0;
  // Device pixels per drawing unit in x and y at a world point; (0, 0) from a view that does
  // not place itself on a device.
  virtual void pixelDensityAt(const OdGePoint3d& /*point*/, OdGePoint2d& density,
                              bool /*usePerspective*/) const {
    density.set(0.0, 0.0);
  }

  // The id of the viewport object the view was set up from; null when none.
  virtual OdDbStub* viewportObjectId() const { return nullptr; }
  // What the view keeps of its client (a default record for views that keep none).
  virtual void clientViewInfo(OdGsClientViewInfo& info) const { info = OdGsClientViewInfo(); }
  // The view's state bits; bit 5 (0x20) tells a shaded view drawn for the sections of a model.
  virtual OdUInt32 viewStateFlags() const { return 0; }
  // A hidden view keeps its set-up but draws nothing. Views that cannot hide are always shown.
  virtual void hide() {}
  virtual void show() {}
  virtual bool isVisible() const { return true; }
  // The lights (and other appearance objects) the view is asked to show with; a view that
  // renders no lights, as the picture devices' views, ignores them.
  virtual void setAppearanceData(OdRxIterator* /*objects*/) {}
};
using OdGsViewPtr = OdSmartPtr<OdGsView>;
