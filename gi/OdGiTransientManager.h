// Transient drawables: drawables a client shows in a device's views directly, outside the
// drawing. The client registers each for a drawing mode (0 to 5), a marker that orders it among
// the others of its mode, and a set of viewport ids (empty: every viewport of the device).
#pragma once

#include <vector>
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiDrawable;

class OdGiTransientManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiTransientManager);
  using ViewportIds = std::vector<int>;

  // False for a null drawable or a mode outside 0..5.
  virtual bool addTransient(OdGiDrawable* drawable, int mode, OdUInt32 marker,
                            const ViewportIds& viewportIds) = 0;
  // False for a null drawable.
  virtual bool eraseTransient(OdGiDrawable* drawable, const ViewportIds& viewportIds) = 0;
  // False for a mode outside 0..5.
  virtual bool eraseTransients(int mode, OdUInt32 marker, const ViewportIds& viewportIds) = 0;
  // The views show the drawable's current geometry at their next update.
  virtual void updateTransient(OdGiDrawable* drawable, const ViewportIds& viewportIds) = 0;
  virtual bool updateChild(OdGiDrawable* parent, OdGiDrawable* drawable) = 0;
  virtual bool updateChildAlt(OdGiDrawable* parent, OdGiDrawable* drawable) = 0;
  virtual void updateChildEverywhere(OdGiDrawable* parent, OdGiDrawable* drawable) = 0;
  // 0: a mode outside 0..5 or no free marker; 1: the marker is free in every listed viewport;
  // 2: it was used, and the smallest marker free in all of them has been written back.
  virtual int findFreeMarker(int mode, OdUInt32& marker, const ViewportIds& viewportIds) = 0;
};
using OdGiTransientManagerPtr = OdSmartPtr<OdGiTransientManager>;

// How a device's transient drawables manager is reached from the device object.
class OdGiTransientManagerPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiTransientManagerPE);
  // The device's manager, without a reference added; null when the object is no such device.
  virtual OdGiTransientManager* transientManager(OdRxObject* device) const = 0;
  // Stores the manager in the device (the former one is released); nothing for another object.
  virtual void setTransientManager(OdRxObject* device, OdGiTransientManager* manager) const = 0;
};
