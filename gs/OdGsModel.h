// A graphics cache model: the set of cache nodes of the drawables that views show. The database
// tells the model about added, modified and erased drawables so that only those are drawn again.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiDrawable;

class OdGsModel : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsModel);

  // How a model's content is drawn relative to the others.
  enum RenderType { kMain = 0, kSprite = 1, kDirect = 2, kHighlighted = 3, kHighlightedTop = 4, kDirectTopmost = 5 };

  virtual void onAdded(OdGiDrawable* added, OdGiDrawable* parent) = 0;
  virtual void onModified(OdGiDrawable* modified, OdGiDrawable* parent) = 0;
  virtual void onErased(OdGiDrawable* erased, OdGiDrawable* parent) = 0;
  // Every cached drawing is made again at the next update.
  virtual void invalidate() = 0;
  virtual RenderType renderType() const { return kMain; }
};
using OdGsModelPtr = OdSmartPtr<OdGsModel>;
