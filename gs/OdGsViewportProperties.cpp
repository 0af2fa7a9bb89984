/*
 * Keeps a snapshot of a viewport drawable's traits together with four dependent property sets:
 * background, visual style, render environment and render settings. An update first compares the
 * snapshot with the drawable's present traits and throws everything away if they differ, then
 * resolves an id for each requested slot, opens the object and passes it to that slot's property
 * set. Display later draws from the filled slots without resolving the ids again. Update therefore
 * has to run before display for changes to show, and an empty slot simply draws nothing.
 */
#include "gs/OdGsViewportProperties.h"
#include <cmath>
#include "gs/OdGsBackgroundProperties.h"
#include "gs/OdGsNumerics.h"
#include "gs/OdGsRenderProperties.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsViewportProperties, OdGsProperties, OdGsViewportProperties)

namespace {
// Indexed by Slot, so the order has to match the enumeration: background, visual style, render
// environment, render settings.
constexpr OdUInt32 kSlotBits[] = {OdGsProperties::kBackground, OdGsProperties::kVisualStyle,
                                  OdGsProperties::kRenderEnvironment,
                                  OdGsProperties::kRenderSettings};
bool isBackgroundKind(int kind) {
  switch (kind) {
    case OdGiDrawable::kSolidBackground:
    case OdGiDrawable::kGradientBackground:
    case OdGiDrawable::kImageBackground:
    case OdGiDrawable::kGroundPlaneBackground:
    case OdGiDrawable::kSkyBackground:
    case OdGiDrawable::kImageBasedLightingBackground:
      return true;
    default:
      return false;
  }
}
}  // namespace

OdGsViewportProperties::~OdGsViewportProperties() = default;

// The type is compared as a whole, not as a mask, so a mix of slot bits finds nothing. An empty
// slot or an unknown type gives null, while a slot holding an object of the wrong class throws.
OdGsPropertiesPtr OdGsViewportProperties::propertiesForType(OdUInt32 type) const {
  if (type == kViewport) return OdGsPropertiesPtr(this);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (type != kSlotBits[slot]) continue;
    if (m_sub[slot].isNull()) return OdGsPropertiesPtr();
    OdGsPropertiesPtr typed = OdGsProperties::cast(m_sub[slot].get());
    if (typed.isNull()) throw OdError_NotThatKindOfClass();
    return typed;
  }
  return OdGsPropertiesPtr();
}

bool OdGsViewportProperties::toneOperatorEqual(const OdGiToneOperatorParameters* a,
                                               const OdGiToneOperatorParameters* b) {
  // Two missing operators are equal; one missing operator differs from any present one.
  if (!a || !b) return a == b;
  const auto* pa = dynamic_cast<const OdGiPhotographicExposureParameters*>(a);
  const auto* pb = dynamic_cast<const OdGiPhotographicExposureParameters*>(b);
  if (pa && pb) return *pa == *pb;
  // Photographic exposure parameters never equal plain ones. Without this line the comparison
  // below would look only at the part they share.
  if (pa || pb) return false;
  return *a == *b;
}

// Ids, switches and colours must match exactly, while directions, brightness and contrast are
// compared with a tolerance so that rounding noise does not discard the snapshot.
bool OdGsViewportProperties::traitsEqual(const OdGiViewportTraitsValues& a,
                                         const OdGiViewportTraitsValues& b) {
  return a.backgroundId == b.backgroundId && a.defaultLightingOn == b.defaultLightingOn &&
         a.defaultLightingType == b.defaultLightingType &&
         odGsNear(a.lightingDirection.x, b.lightingDirection.x) &&
         odGsNear(a.lightingDirection.y, b.lightingDirection.y) &&
         odGsNear(a.lightingDirection.z, b.lightingDirection.z) &&
         a.ambientLightColor.color() == b.ambientLightColor.color() &&
         odGsNear(a.brightness, b.brightness) && odGsNear(a.contrast, b.contrast) &&
         a.renderEnvironmentId == b.renderEnvironmentId &&
         a.renderSettingsId == b.renderSettingsId && a.visualStyleId == b.visualStyleId &&
         toneOperatorEqual(a.toneOperatorParameters.get(), b.toneOperatorParameters.get());
}

// Lets the drawable write its traits into a temporary sink and copies the values out, so the
// snapshot does not depend on the drawable staying open.
std::unique_ptr<OdGiViewportTraitsValues> OdGsViewportProperties::captureTraits(
    const OdGiDrawable& drawable) {
  OdSmartPtr<OdGiViewportTraitsImpl> sink = odgsCreateTraitsSink<OdGiViewportTraitsImpl>();
  drawable.applyTraits(sink.get());
  return std::make_unique<OdGiViewportTraitsValues>(sink->values());
}

// Opens the drawable and captures its traits afresh on each call that gets past the first check.
// Having nothing captured counts as modified.
bool OdGsViewportProperties::isTraitsModified() const {
  if (!m_traits || !hasUnderlyingDrawable()) return true;
  OdGiDrawablePtr drawable = openUnderlyingDrawable();
  // A viewport that can no longer be opened is not the one captured.
  if (drawable.isNull()) return true;
  return !traitsEqual(*m_traits, *captureTraits(*drawable));
}

// The property sets go with the traits because their ids were taken from them; keeping them could
// show objects the viewport no longer names.
void OdGsViewportProperties::clearTraits() {
  m_traits.reset();
  for (OdGsPropertiesPtr& sub : m_sub) sub.release();
}

void OdGsViewportProperties::update(const OdGiDrawable* drawable, OdGsViewImpl* view,
                                    OdUInt32 flags) {
  if (!(flags & kViewport)) return;
  // Has to come before the capture below: only an emptied m_traits makes that block take a new
  // snapshot.
  if (hasUnderlyingDrawable() && (isOtherDrawable(drawable) || isTraitsModified())) clearTraits();
  if (!m_traits) {
    setUnderlyingDrawable(drawable, contextOf(view));
    // With no drawable the traits stay empty, so the next update starts from a fresh capture.
    if (!drawable) return;
    m_traits = captureTraits(*drawable);
  }
  if (!drawable) return;
  // Ids can be opened only through the view's context or the callback; with neither, the slots
  // keep what they hold.
  if (!view && !openCallback()) return;
  for (int slot = 0; slot < kSlotCount; ++slot)
    updateSubProperty(static_cast<Slot>(slot), drawable, view, flags);
}

// The viewport's own id wins, and the view's setting is a fallback for background and visual style
// only. Needs m_traits to be set, which update() ensures before its loop.
OdDbStub* OdGsViewportProperties::propertyId(Slot slot, const OdGsViewImpl* view) const {
  switch (slot) {
    case kBackgroundSlot:
      if (m_traits->backgroundId) return m_traits->backgroundId;
      return view ? view->background() : nullptr;
    case kVisualStyleSlot:
      if (m_traits->visualStyleId) return m_traits->visualStyleId;
      return view ? view->visualStyle() : nullptr;
    case kRenderEnvironmentSlot:
      return m_traits->renderEnvironmentId;
    case kRenderSettingsSlot:
      return m_traits->renderSettingsId;
  }
  return nullptr;
}

OdGiDrawablePtr OdGsViewportProperties::transientSource(Slot slot, const OdGiDrawable* drawable) {
  // Only the visual style slot has this fallback, and only for a drawable outside a database,
  // which may itself supply the style.
  if (slot != kVisualStyleSlot || !drawable || drawable->residesInDatabase())
    return OdGiDrawablePtr();
  OdStaticRxObject<OdGsCheckDrawableTraits> probe(
      std::vector<const OdRxClass*>{OdGiVisualStyleTraits::desc()});
  drawable->applyTraits(&probe);
  // The probe was given a single class, so bit 0 tells whether the drawable asked for visual style
  // traits.
  return (probe.result() & 1) ? OdGiDrawablePtr(drawable) : OdGiDrawablePtr();
}

OdGsPropertiesPtr OdGsViewportProperties::createSubProperty(Slot slot) {
  switch (slot) {
    case kBackgroundSlot:
      return odgsCreateProperties<OdGsBackgroundProperties>();
    case kVisualStyleSlot:
      return odgsCreateProperties<OdGsVisualStyleProperties>();
    case kRenderEnvironmentSlot:
      return odgsCreateProperties<OdGsRenderEnvironmentProperties>();
    case kRenderSettingsSlot:
      return odgsCreateProperties<OdGsRenderSettingsProperties>();
  }
  return OdGsPropertiesPtr();
}

// Fills, refreshes or empties one slot. A missing id or an unusable source empties it, so stale
// content is not displayed; otherwise an existing property set is reused and updated in place. A
// slot whose bit is absent from flags is left alone.
void OdGsViewportProperties::updateSubProperty(Slot slot, const OdGiDrawable* drawable,
                                               OdGsViewImpl* view, OdUInt32 flags) {
  if (!(flags & kSlotBits[slot])) return;
  OdGsPropertiesPtr& sub = m_sub[slot];
  // With no view there are no ids of its own and no context to open through.
  OdDbStub* id = propertyId(slot, view);
  if (!id) {
    sub.release();
    return;
  }
  if (sub.isNull()) sub = createSubProperty(slot);
  OdGiDrawablePtr source = openObject(id, openCallback(), contextOf(view));
  // Tried only after opening by id has failed, so an object that can be opened takes precedence
  // over the transient drawable.
  if (source.isNull()) source = transientSource(slot, drawable);
  // A background id of a drawing may name an object of a kind this system cannot draw as a
  // background: the view then shows none rather than failing to draw at all.
  if (source.isNull() || (slot == kBackgroundSlot && !isBackgroundKind(source->drawableType()))) {
    sub.release();
    return;
  }
  sub->update(source.get(), view, flags);
}

// Draws the filled slots that flags ask for in a fixed order: visual style, background, render
// environment, render settings.
void OdGsViewportProperties::display(OdGsBaseVectorizer& vectorizer,
                                     OdGsPropertiesDirectRenderOutput* output, OdUInt32 flags) {
  if ((flags & kVisualStyle) && !m_sub[kVisualStyleSlot].isNull())
    m_sub[kVisualStyleSlot]->display(vectorizer, output, flags);
  if ((flags & kBackground) && !m_sub[kBackgroundSlot].isNull()) {
    OdGsProperties& background = *m_sub[kBackgroundSlot];
    bool skip = false;
    if (background.underlyingKind() == OdGiDrawable::kImageBackground) {
      // An image background can ask not to be shown through its traits flags.
      OdGiDrawablePtr drawable = background.openUnderlyingDrawable();
      // Passing no traits object asks only for the flags. If the image drawable cannot be opened,
      // the background is still displayed.
      skip = !drawable.isNull() && (drawable->applyTraits(nullptr) & 0x1) != 0;
    }
    if (!skip) background.display(vectorizer, output, flags);
  }
  if ((flags & kRenderEnvironment) && !m_sub[kRenderEnvironmentSlot].isNull())
    m_sub[kRenderEnvironmentSlot]->display(vectorizer, output, flags);
  if ((flags & kRenderSettings) && !m_sub[kRenderSettingsSlot].isNull())
    m_sub[kRenderSettingsSlot]->display(vectorizer, output, flags);
}
