/*
 * Captures a background object's values, keeps them with a matching drawer, and draws from them
 * until the object changes. An update compares a fresh capture with the stored record and rebuilds
 * only on a difference; display then works from the stored record and draws nothing if no update
 * has filled it. For image-based lighting the object acts as its drawer's provider, and
 * displayNested leads the drawer's call on to the second properties object. A set m_record marks
 * the capture as complete, with its drawer in place.
 */
#include "gs/OdGsBackgroundProperties.h"
#include <cmath>
#include "gs/OdGiVisualStyleDataContainer.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsNumerics.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsBackgroundProperties, OdGsProperties, OdGsBackgroundProperties)

namespace {
bool sameColor(const OdCmEntityColor& a, const OdCmEntityColor& b) {
  return a.color() == b.color();
}

// The drawable writes its values into a temporary sink. The plain auto return type yields a value,
// not a reference, so the result outlives the sink.
template <class Sink>
auto captureWith(const OdGiDrawable& drawable) {
  OdSmartPtr<Sink> sink = odgsCreateTraitsSink<Sink>();
  drawable.applyTraits(sink.get());
  return sink->data();
}

bool same(const OdGiSolidBackgroundTraitsData& a, const OdGiSolidBackgroundTraitsData& b) {
  return sameColor(a.color, b.color);
}
bool same(const OdGiGradientBackgroundTraitsData& a, const OdGiGradientBackgroundTraitsData& b) {
  return sameColor(a.colorTop, b.colorTop) && sameColor(a.colorMiddle, b.colorMiddle) &&
         sameColor(a.colorBottom, b.colorBottom) && odGsNear(a.horizon, b.horizon) &&
         odGsNear(a.height, b.height) && odGsNear(a.rotation, b.rotation);
}
// Names and flags must match exactly, while offsets and scales are compared as 2D vectors: the
// length of the difference counts, not each coordinate by itself.
bool same(const OdGiImageBackgroundTraitsData& a, const OdGiImageBackgroundTraitsData& b) {
  return a.imageFileName == b.imageFileName && a.fitToScreen == b.fitToScreen &&
         a.maintainAspectRatio == b.maintainAspectRatio && a.useTiling == b.useTiling &&
         std::hypot(a.xOffset - b.xOffset, a.yOffset - b.yOffset) <= OdGeDefaultTol &&
         std::hypot(a.xScale - b.xScale, a.yScale - b.yScale) <= OdGeDefaultTol;
}
bool same(const OdGiGroundPlaneBackgroundTraitsData& a,
          const OdGiGroundPlaneBackgroundTraitsData& b) {
  for (int i = 0; i < OdGiGroundPlaneBackgroundTraits::kColorCount; ++i)
    if (!sameColor(a.colors[i], b.colors[i])) return false;
  return true;
}
// Doubles and the direction are compared with a tolerance, the three plain values and the colours
// exactly.
bool same(const OdGiSkyBackgroundTraitsData& a, const OdGiSkyBackgroundTraitsData& b) {
  const OdGiSkyParameters &x = a.sky, &y = b.sky;
  for (int i = 0; i < 4; ++i)
    if (!odGsNear(x.firstDoubles[i], y.firstDoubles[i]) ||
        !odGsNear(x.secondDoubles[i], y.secondDoubles[i]))
      return false;
  return x.firstValue == y.firstValue && x.secondValue == y.secondValue &&
         x.thirdValue == y.thirdValue && sameColor(x.colors[0], y.colors[0]) &&
         sameColor(x.colors[1], y.colors[1]) && odGsNear(x.direction.x, y.direction.x) &&
         odGsNear(x.direction.y, y.direction.y) && odGsNear(x.direction.z, y.direction.z) &&
         odGsNear(x.lastDoubles[0], y.lastDoubles[0]) && odGsNear(x.lastDoubles[1], y.lastDoubles[1]);
}
bool same(const OdGiIBLBackgroundTraitsData& a, const OdGiIBLBackgroundTraitsData& b) {
  return a.iblEnable == b.iblEnable && a.iblImageName == b.iblImageName &&
         a.displayImage == b.displayImage && a.secondaryBackgroundId == b.secondaryBackgroundId &&
         odGsNear(a.iblRotation, b.iblRotation);
}
}  // namespace

// The sink's data type decides which alternative the returned variant holds, and so its index,
// from which update later picks the drawer.
OdGsBackgroundRecord odgsCaptureBackground(const OdGiDrawable& drawable) {
  switch (drawable.drawableType()) {
    case OdGiDrawable::kSolidBackground:
      return captureWith<OdGiSolidBackgroundTraitsImpl>(drawable);
    case OdGiDrawable::kGradientBackground:
      return captureWith<OdGiGradientBackgroundTraitsImpl>(drawable);
    case OdGiDrawable::kImageBackground:
      return captureWith<OdGiImageBackgroundTraitsImpl>(drawable);
    case OdGiDrawable::kGroundPlaneBackground:
      return captureWith<OdGiGroundPlaneBackgroundTraitsImpl>(drawable);
    case OdGiDrawable::kSkyBackground:
      return captureWith<OdGiSkyBackgroundTraitsImpl>(drawable);
    case OdGiDrawable::kImageBasedLightingBackground:
      return captureWith<OdGiIBLBackgroundTraitsImpl>(drawable);
    default:
      throw OdError(eInvalidInput);
  }
}

bool odgsSameBackground(const OdGsBackgroundRecord& a, const OdGsBackgroundRecord& b) {
  // The index test must come first: std::get in the visitor throws when b holds another
  // alternative than a.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&b](const auto& first) { return same(first, std::get<std::decay_t<decltype(first)>>(b)); },
      a);
}

OdGsBackgroundProperties::~OdGsBackgroundProperties() = default;

// Emptying m_record is what makes update capture again. The underlying drawable is left alone
// here, as update sets it right afterwards.
void OdGsBackgroundProperties::clear() {
  m_record.reset();
  m_drawer.release();
  m_nested.release();
}

bool OdGsBackgroundProperties::isBackgroundModified() const {
  // Without a capture or a drawable to compare with, the answer is "modified", as it is when the
  // drawable cannot be opened.
  if (!m_record || !hasUnderlyingDrawable()) return true;
  OdGiDrawablePtr drawable = openUnderlyingDrawable();
  if (drawable.isNull()) return true;
  // Listed in the order of the record's alternatives, so that the record's index finds the
  // drawable type it was captured from: index 1, for example, is the gradient.
  const int kinds[] = {OdGiDrawable::kSolidBackground, OdGiDrawable::kGradientBackground,
                       OdGiDrawable::kImageBackground, OdGiDrawable::kGroundPlaneBackground,
                       OdGiDrawable::kSkyBackground,   OdGiDrawable::kImageBasedLightingBackground};
  // Tested before the new capture, which would throw if the drawable were no longer a background
  // at all.
  if (drawable->drawableType() != kinds[m_record->index()]) return true;
  if (!odgsSameBackground(*m_record, odgsCaptureBackground(*drawable))) return true;
  // The outer record holds only the id of the background behind it, so a change of that object's
  // own values shows up only by asking the nested properties.
  return !m_nested.isNull() && m_nested->isBackgroundModified();
}

void OdGsBackgroundProperties::update(const OdGiDrawable* drawable, OdGsViewImpl* view,
                                      OdUInt32 flags) {
  if (!(flags & kBackground)) return;
  // The second test is reached only for the same drawable and costs a full capture of its values.
  if (hasUnderlyingDrawable() && (isOtherDrawable(drawable) || isBackgroundModified())) clear();
  if (m_record) return;
  OdGiContext* context = contextOf(view);
  setUnderlyingDrawable(drawable, context);
  if (!drawable) return;
  // Kept in a local until the drawer exists. If the capture or createDrawer throws, m_record stays
  // empty and the next update tries again.
  auto record = std::make_unique<OdGsBackgroundRecord>(odgsCaptureBackground(*drawable));
  m_drawer =
      OdGsBackground::createDrawer(static_cast<OdGsBackground::DrawerIndex>(record->index()));
  m_record = std::move(record);
  const auto* ibl = std::get_if<OdGiIBLBackgroundTraitsData>(m_record.get());
  if (!ibl) return;
  // The drawer keeps a plain pointer to this object, through which its draw comes back to
  // displayNested.
  m_drawer->setNestedProvider(this);
  if (!ibl->secondaryBackgroundId) return;
  m_nested = odgsCreateProperties<OdGsBackgroundProperties>();
  // If the object cannot be opened, m_nested is released again and the image-based background
  // draws nothing.
  OdGiDrawablePtr secondary = openObject(ibl->secondaryBackgroundId, openCallback(), context);
  // An image-based background never nests another: that could nest without end.
  if (!secondary.isNull() &&
      secondary->drawableType() != OdGiDrawable::kImageBasedLightingBackground)
    m_nested->update(secondary.get(), view, flags);
  else
    m_nested.release();
}

void OdGsBackgroundProperties::display(OdGsBaseVectorizer& vectorizer,
                                       OdGsPropertiesDirectRenderOutput* output, OdUInt32 flags) {
  if (!(flags & kBackground)) return;
  OdGsViewImpl* view = vectorizer.view();
  // Without a view there is no render mode or visual style to forbid the background, so it is
  // drawn.
  if (view) {
    if (view->hasWireframeModeVariant() || view->hasHiddenModeVariant()) return;
    OdGiVisualStyleDataContainerPtr style = OdGiVisualStyleDataContainer::createContainer();
    // A visual style hides the background when the lowest bit of its display settings is clear; a
    // view that supplies no style does not.
    if (view->viewportVisualStyle(*style) && !(style->displayStyle().displaySettings() & 0x1))
      return;
  }
  if (!m_drawer.isNull() && m_record) {
    // The drawable may be null if it can no longer be opened; the values drawn come from the
    // captured record.
    OdGiDrawablePtr drawable = openUnderlyingDrawable();
    m_drawer->draw(vectorizer, drawable.get(), *m_record, output);
  }
}

void OdGsBackgroundProperties::displayNested(OdGsBaseVectorizer& vectorizer,
                                             const OdGiDrawable* drawable,
                                             const OdGsBackgroundRecord& record,
                                             OdGsPropertiesDirectRenderOutput* output) {
  // The same address means that this object's own drawer is calling back, so the background behind
  // is wanted. The nested object receives this outer record, finds that it is not its own, and
  // goes on to the drawing below.
  if (&record == m_record.get()) {
    if (!m_nested.isNull()) m_nested->displayNested(vectorizer, drawable, record, output);
    return;
  }
  if (m_drawer.isNull() || !m_record) return;
  // The drawable and record of the caller belong to the outer background, so this object's own are
  // used in their place.
  OdGiDrawablePtr own = openUnderlyingDrawable();
  static_cast<OdGsNestedBackground&>(*m_drawer).displayNested(vectorizer, own.get(), *m_record,
                                                              output);
}
