// What a graphics model keeps of each viewport that shows it: a snapshot of the view's
// properties, compared with a new one at every regeneration to learn which properties changed
// since (the bits of the aware masks cached content depends on).
#pragma once

#include <vector>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGsViewImpl;

struct ViewportPropsRecord {
  enum ChangeBits : OdUInt32 {
    kViewportObject = 0x1,
    kValidity = 0x2,
    kWorldToEye = 0x8,
    kPosition = 0x800,
    kTarget = 0x1000,
    kUpVector = 0x2000,
    kDirection = 0x4000,
    kField = 0x8000,
    kClipping = 0x10000,
    kFrozenLayers = 0x20000,
    kLineweightScale = 0x40000,
    kRenderMode = 0x1000000,
    kPerspective = 0x2000000,
    // Changes that reach content shared between inserts of a block.
    kSharedContentBits = 0xA020006,
    // The word's bit for a layer changed since the view's last update.
    kLayerChanged = 0x80000000,
    kEverything = 0x1FFFFFFF,
  };

  // Filled from the view: valid from then on.
  static ViewportPropsRecord of(const OdGsViewImpl& view);
  // The properties that differ; every one when either record is empty.
  OdUInt32 changesFrom(const ViewportPropsRecord& other) const;
  bool isValid() const { return valid != 0; }

  OdDbStub* viewportObject = nullptr;
  OdUInt32 valid = 0;
  OdGeMatrix3d worldToEye;
  OdGePoint3d position;
  OdGePoint3d target;
  OdGeVector3d upVector;
  OdGeVector3d direction;
  OdGePoint2d fieldMin;
  OdGePoint2d fieldMax;
  double frontClip = 0.0;
  double backClip = 0.0;
  std::vector<OdDbStub*> frozenLayers;
  double lineweightScale = 0.0;
  OdUInt32 renderMode = 0;
  OdUInt32 perspective = 0;
  // What changed since the content was last made valid for the viewport.
  OdUInt32 changed = 0;
};
