/*
 * Sends each drawing call on a drawable through the overrules that apply to it before the
 * drawable's own operation answers. The public operations hand the call to the first applicable
 * overrule; the default methods of the overrule class pass it along the chain and, at the end, to
 * the drawable's Impl operation. An overrule that calls its base method therefore adds to the
 * drawing, and one that does not replaces everything after it.
 */
#include "gi/OdGiDrawable.h"

#include "gi/OdGiDrawableOverrule.h"
#include "platform/kernel/OdRxClass.h"

ODRX_DEFINE_MEMBERS_EX(OdGiDrawable, OdRxObject, nullptr, 0, 0, 0, u"AcGiDrawable", u"", u"", 0, 0)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDrawableOverrule, OdRxOverrule)

namespace {
// The drawable overrule that takes the calls of `drawable`, or null.
OdGiDrawableOverrule* applicableOverrule(const OdGiDrawable* drawable) {
  // The descriptor is tested as well because the isKindOf check below needs it.
  if (!OdRxOverrule::isOverruling() || !OdGiDrawableOverrule::desc()) return nullptr;
  OdRxOverrule* found = OdRxOverrule::findApplicable(drawable, OdRxOverrule::kDrawable);
  // Only drawable overrules sit in the drawable chain; anything else there is ignored.
  return found && found->isKindOf(OdGiDrawableOverrule::desc()) ? static_cast<OdGiDrawableOverrule*>(found)
                                                                 : nullptr;
}
}  // namespace

OdUInt32 OdGiDrawable::applyTraits(OdGiDrawableTraits* traits) const {
  // The overrule's answer is final: applyTraitsImpl runs only if the overrule passes the call on.
  if (OdGiDrawableOverrule* overrule = applicableOverrule(this)) return overrule->applyTraits(this, traits);
  return applyTraitsImpl(traits);
}

bool OdGiDrawable::drawInWorld(OdGiWorldDraw* worldDraw) const {
  if (OdGiDrawableOverrule* overrule = applicableOverrule(this)) return overrule->drawInWorld(this, worldDraw);
  return drawInWorldImpl(worldDraw);
}

void OdGiDrawable::drawInViewport(OdGiViewportDraw* viewportDraw) const {
  if (OdGiDrawableOverrule* overrule = applicableOverrule(this)) {
    overrule->drawInViewport(this, viewportDraw);
    return;
  }
  drawInViewportImpl(viewportDraw);
}

OdUInt32 OdGiDrawable::viewportDrawFlags(OdGiViewportDraw* viewportDraw) const {
  if (OdGiDrawableOverrule* overrule = applicableOverrule(this))
    return overrule->viewportDrawFlags(this, viewportDraw);
  return viewportDrawFlagsImpl(viewportDraw);
}

int OdGiDrawable::kindOfDrawable() const {
  if (OdGiDrawableOverrule* overrule = applicableOverrule(this)) return overrule->kindOfDrawable(this);
  return kindOfDrawableImpl();
}

OdResult OdGiDrawable::geometricExtents(OdGeExtents3d& /*extents*/) const { return eInvalidExtents; }

OdUInt32 OdGiDrawable::viewportDrawFlagsImpl(OdGiViewportDraw* /*viewportDraw*/) const { return 0; }

int OdGiDrawable::kindOfDrawableImpl() const {
  const OdRxClass* cls = isA();
  // A drawable without a class description is of kind 0. Otherwise the higher bits are masked off:
  // custom flags of 0x35 give kind 5.
  return cls ? int(cls->customFlags() & 0xF) : 0;
}

// ---- the overrule's defaults: pass the call on -------------------------------------------------

namespace {
// The overrule after `current` in the chain it was found in, when it applies to the drawable.
OdGiDrawableOverrule* nextApplicable(const OdGiDrawableOverrule* current, const OdGiDrawable* drawable) {
  // The walk starts after the current overrule, so none gets the same call twice. In a chain A, B,
  // C where B does not apply, A's default passes to C and C's default to the drawable. Whether
  // overruling is switched on is not asked again, so a call under way runs to the end of the
  // chain.
  for (OdRxOverrule* next = current->next(); next; next = next->next()) {
    if (next->isApplicable(drawable) && next->isKindOf(OdGiDrawableOverrule::desc()))
      return static_cast<OdGiDrawableOverrule*>(next);
  }
  return nullptr;
}
}  // namespace

OdUInt32 OdGiDrawableOverrule::applyTraits(const OdGiDrawable* drawable, OdGiDrawableTraits* traits) {
  if (OdGiDrawableOverrule* next = nextApplicable(this, drawable)) return next->applyTraits(drawable, traits);
  // This has to be the Impl operation: the public applyTraits would look up the first overrule
  // again and the call would never end. The same holds for the other defaults below.
  return drawable->applyTraitsImpl(traits);
}

bool OdGiDrawableOverrule::drawInWorld(const OdGiDrawable* drawable, OdGiWorldDraw* worldDraw) {
  // The result of whoever ends the chain comes back unchanged through each default.
  if (OdGiDrawableOverrule* next = nextApplicable(this, drawable)) return next->drawInWorld(drawable, worldDraw);
  return drawable->drawInWorldImpl(worldDraw);
}

void OdGiDrawableOverrule::drawInViewport(const OdGiDrawable* drawable, OdGiViewportDraw* viewportDraw) {
  if (OdGiDrawableOverrule* next = nextApplicable(this, drawable)) {
    next->drawInViewport(drawable, viewportDraw);
    return;
  }
  drawable->drawInViewportImpl(viewportDraw);
}

OdUInt32 OdGiDrawableOverrule::viewportDrawFlags(const OdGiDrawable* drawable, OdGiViewportDraw* viewportDraw) {
  // The flags are passed back, not combined, so an overrule that wants to add one must OR it into
  // what this default returns.
  if (OdGiDrawableOverrule* next = nextApplicable(this, drawable))
    return next->viewportDrawFlags(drawable, viewportDraw);
  return drawable->viewportDrawFlagsImpl(viewportDraw);
}

int OdGiDrawableOverrule::kindOfDrawable(const OdGiDrawable* drawable) {
  if (OdGiDrawableOverrule* next = nextApplicable(this, drawable)) return next->kindOfDrawable(drawable);
  return drawable->kindOfDrawableImpl();
}
