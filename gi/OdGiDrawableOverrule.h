// An overrule that takes over the drawing of drawables of a class (overrule kind 0). Registered
// on a class descriptor; the drawable's dispatchers call it when isApplicable accepts the
// drawable. Each operation's default passes the call on to the next applicable overrule of the
// chain, or to the drawable's own operation at the end of it.
#pragma once

#include "gi/OdGiDrawable.h"
#include "platform/kernel/OdRxOverrule.h"

class OdGiDrawableOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDrawableOverrule);

  bool isApplicable(const OdRxObject* subject) const override = 0;
  virtual OdUInt32 applyTraits(const OdGiDrawable* drawable, OdGiDrawableTraits* traits);
  virtual bool drawInWorld(const OdGiDrawable* drawable, OdGiWorldDraw* worldDraw);
  virtual void drawInViewport(const OdGiDrawable* drawable, OdGiViewportDraw* viewportDraw);
  virtual OdUInt32 viewportDrawFlags(const OdGiDrawable* drawable, OdGiViewportDraw* viewportDraw);
  virtual int kindOfDrawable(const OdGiDrawable* drawable);
};
using OdGiDrawableOverrulePtr = OdSmartPtr<OdGiDrawableOverrule>;
