// OdGiDrawable: anything that can be drawn. A drawable is asked, in this order, to apply its
// traits to a traits sink, to draw its view-independent geometry and, when that was not enough,
// its view-dependent geometry. The five public drawing operations are dispatchers: a drawable
// overrule registered on the drawable's class (and applicable to it) takes the call first;
// otherwise the drawable's own *Impl operation runs.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGeExtents3d;
class OdGiDrawableTraits;
class OdGiViewportDraw;
class OdGiWorldDraw;
class OdGsCache;

class OdGiDrawable : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDrawable);

  // Flags answered by applyTraits.
  enum DrawableFlags : OdUInt32 {
    kDrawableNone = 0,
    kDrawableIsAnEntity = 0x1,
    kDrawableUsesNesting = 0x2,       // traversed even on a layer that is off
    kDrawableIsCompoundObject = 0x4,  // ByBlock of nested drawables resolves against it
    kDrawableViewIndependentViewportDraw = 0x8,
    kDrawableIsInvisible = 0x10,
    kDrawableHasAttributes = 0x20,
    kDrawableRegenTypeDependantGeometry = 0x40,
    kDrawableIsDimension = 0x80,
    kDrawableRegenDraw = 0x100,  // handed up to the parent's descriptor
    kDrawableStandardDisplaySingleLOD = 0x200,
    kDrawableShadedDisplaySingleLOD = 0x400,
    kDrawableViewDependentViewportDraw = 0x800,
    kDrawableBlockDependentViewportDraw = 0x1000,
    kDrawableIsExternalReference = 0x2000,
    kDrawableNotPlottable = 0x4000,
    kDrawableMaterialByBlock = 0x8000,  // answered by material drawables without a sink
    kDrawableMaterialByLayer = 0x10000,
  };

  // Kinds answered by drawableType; the core interprets 1, 2, 3 and 10 (lights and the like,
  // drawn even where the visibility test would skip them).
  enum DrawableType {
    kGeometry = 0,
    kDistantLight = 1,
    kPointLight = 2,
    kSpotLight = 3,
    kAmbientLight = 4,
    kSolidBackground = 5,
    kGradientBackground = 6,
    kImageBackground = 7,
    kGroundPlaneBackground = 8,
    kViewport = 9,
    kWebLight = 10,
    kSkyBackground = 11,
    kImageBasedLightingBackground = 12,
  };

  virtual int drawableType() const { return kGeometry; }
  OdUInt32 applyTraits(OdGiDrawableTraits* traits) const;
  bool drawInWorld(OdGiWorldDraw* worldDraw) const;
  void drawInViewport(OdGiViewportDraw* viewportDraw) const;
  virtual bool residesInDatabase() const = 0;
  virtual OdDbStub* objectIdOf() const = 0;
  virtual void attachGsNode(OdGsCache* node) = 0;
  virtual OdGsCache* attachedGsNode() const = 0;
  OdUInt32 viewportDrawFlags(OdGiViewportDraw* viewportDraw) const;
  // 35 "Invalid extents" unless the drawable knows its extents; `extents` is left untouched.
  virtual OdResult geometricExtents(OdGeExtents3d& extents) const;
  int kindOfDrawable() const;

  // The drawable's own operations, reached when no overrule takes the call.
  virtual OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const = 0;
  virtual bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const = 0;
  virtual void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const = 0;
  virtual OdUInt32 viewportDrawFlagsImpl(OdGiViewportDraw* viewportDraw) const;
  // The low four bits of the custom flags of the drawable's class registration.
  virtual int kindOfDrawableImpl() const;
};
using OdGiDrawablePtr = OdSmartPtr<OdGiDrawable>;

// One entry of the stack of drawables being drawn (outermost first).
struct OdGiDrawableDesc {
  OdGiDrawableDesc* pParent = nullptr;
  OdDbStub* persistId = nullptr;
  const OdGiDrawable* pTransientDrawable = nullptr;
  OdUInt32 nDrawableFlags = 0;
  OdInt32 nSelectionMarker = -1;
  // What a selection found out about the drawable (gi/selection/OdGiSelectProc.h).
  OdUInt32 nSelectionFlags = 0;

  OdGiDrawableDesc* parent() const { return pParent; }
  OdDbStub* persistentId() const { return persistId; }
  const OdGiDrawable* transientDrawable() const { return pTransientDrawable; }
  OdInt32 selectionMarker() const { return nSelectionMarker; }
};

// A descriptor that lives on the call stack: pushed on the given head at construction, popped
// (the head restored to its parent) when it goes out of scope.
class OdGiLocalDrawableDesc : public OdGiDrawableDesc {
 public:
  explicit OdGiLocalDrawableDesc(OdGiDrawableDesc*& head) : m_head(head) {
    pParent = head;
    head = this;
  }
  ~OdGiLocalDrawableDesc() { m_head = pParent; }
  OdGiLocalDrawableDesc(const OdGiLocalDrawableDesc&) = delete;
  OdGiLocalDrawableDesc& operator=(const OdGiLocalDrawableDesc&) = delete;

 private:
  OdGiDrawableDesc*& m_head;
};

// Registration of the drawable interfaces ("AcGiDrawable", "OdGiDrawableOverrule" and the other
// interface classes of the geometry layer). Registering twice raises 313, unregistering what is
// not registered 255.
void odgiRegisterDrawableClasses();
void odgiUnregisterDrawableClasses();
// Registers whatever of them is missing; answers true when it registered something (so that the
// caller that did it can undo it).
bool odgiEnsureDrawableClasses();
