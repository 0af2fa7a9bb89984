// A graphics cache model: the set of cache nodes of the drawables that views show. The database
// tells the model about added, modified and erased drawables so that only those are drawn again.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGiDrawable;
class OdGsBaseModelLocalIds;
class OdGsViewImpl;

class OdGsModel : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsModel);

  // How a model's content is drawn relative to the others.
  enum RenderType {
    kMain = 0,
    kSprite = 1,
    kDirect = 2,
    kHighlighted = 3,
    kHighlightedTop = 4,
    kDirectTopmost = 5
  };

  virtual void onAdded(OdGiDrawable* added, OdGiDrawable* parent) = 0;
  virtual void onModified(OdGiDrawable* modified, OdGiDrawable* parent) = 0;
  virtual void onErased(OdGiDrawable* erased, OdGiDrawable* parent) = 0;
  // Every cached drawing is made again at the next update.
  virtual void invalidate() = 0;
  virtual RenderType renderType() const { return kMain; }

  // ---- the views that show the model ----
  // Change kinds a view reports to its models.
  enum ViewChange : OdUInt32 {
    kViewportDependentGraphics = 0x8000,
    kFrozenLayersChanged = 0x20000,
    kEverything = 0x1FFFFFFF,
  };
  // A view starts or stops showing one root through the model. A model that keeps nothing per
  // view (the base) has nothing to do.
  virtual void viewAdded(OdGsViewImpl* /*view*/) {}
  virtual void viewRemoved(OdGsViewImpl* /*view*/) {}
  // The view's graphics in the model are out of date for the given kinds of change.
  virtual void invalidateView(OdGsViewImpl* /*view*/, OdUInt32 /*changeMask*/) {}
  // The model compares its record of the view with the view's current parameters.
  virtual void updateViewRecord(OdGsViewImpl* /*view*/) {}
  // Whether the model holds a filled record of the view.
  virtual bool hasViewRecord(const OdGsViewImpl* /*view*/) const { return false; }
  // Whether the model's graphics for the view are invalid, and clearing that mark.
  virtual bool isViewInvalid(const OdGsViewImpl* /*view*/) const { return false; }
  virtual void markViewUpToDate(OdGsViewImpl* /*view*/) {}
  // The table of local view ids by which the model indexes its per-view data; null for a model
  // that keeps none (views then use their own ids).
  virtual OdGsBaseModelLocalIds* localIds() const { return nullptr; }

  // ---- layout switches ----
  // Before the layout shown changes: keep what was drawn of the layout's drawing for the way
  // back. False when nothing was kept (a model that caches nothing has nothing to keep).
  virtual bool saveLayoutCaches(OdDbStub* /*layoutId*/) { return false; }
  virtual void dropLayoutCaches(OdDbStub* /*layoutId*/) {}
};
using OdGsModelPtr = OdSmartPtr<OdGsModel>;
