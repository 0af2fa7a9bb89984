/*
 * Lets a view present its background, visual style and default lighting as a drawable's traits,
 * and reads a visual style back from a drawable by the same route. Both directions go through
 * traits objects: applyTraitsImpl casts the one it is given and fills whichever kind it
 * recognises, while odgsReadDrawableVisualStyle makes one, applies the drawable to it and copies
 * what arrived.
 */
#include "gs/OdGsVisualStyleDrawable.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsCache.h"
#include "gs/OdGsProperties.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGsTransientVisualStyleDrawablePtr OdGsTransientVisualStyleDrawable::createObject(
    const OdGsViewImpl* view) {
  return OdGsTransientVisualStyleDrawablePtr(
      new OdRxObjectImpl<OdGsTransientVisualStyleDrawable>(view), kOdRxObjAttach);
}

// The attached node may outlive this drawable, so its link back is cut here.
OdGsTransientVisualStyleDrawable::~OdGsTransientVisualStyleDrawable() {
  if (m_node) m_node->setDrawableNull();
}

OdGiVisualStyleDataContainer& OdGsTransientVisualStyleDrawable::ensureVisualStyle() {
  if (m_visualStyle.isNull()) m_visualStyle = OdGiVisualStyleDataContainer::createContainer();
  return *m_visualStyle;
}

OdUInt32 OdGsTransientVisualStyleDrawable::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  if (!traits) return 0;
  if (m_view) {
    if (OdSmartPtr<OdGiViewportTraits> viewport = OdGiViewportTraits::cast(traits);
        !viewport.isNull()) {
      viewport->setDefaultLightingOn(m_view->isDefaultLightingOn());
      const int type = m_view->defaultLightingType();
      // Only 0 and 2 pass through; another type, such as 3, becomes 1.
      viewport->setDefaultLightingType(type == 0 ? 0 : type == 2 ? 2 : 1);
      viewport->setBackgroundId(m_view->background());
      viewport->assignVisualStyle(m_view->visualStyle());
    }
  }
  if (!m_visualStyle.isNull()) {
    if (OdSmartPtr<OdGiVisualStyleTraits> styleTraits = OdGiVisualStyleTraits::cast(traits);
        !styleTraits.isNull())
      styleTraits->setOdGiVisualStyle(m_visualStyle.get());
  }
  return 0;
}

OdSmartPtr<OdGiVisualStyleTraits> odgsCreateVisualStyleTraits() {
  return odgsCreateThrough<OdGiVisualStyleTraits>(OdGiVisualStyleTraitsImpl::desc());
}

bool odgsReadDrawableVisualStyle(const OdGiDrawable* drawable, OdGiVisualStyle& target) {
  if (!drawable) return false;
  OdSmartPtr<OdGiVisualStyleTraits> traits = odgsCreateVisualStyleTraits();
  drawable->applyTraits(traits.get());
  const OdGiVisualStyle* style = traits->odgiVisualStyle();
  if (!style) return false;
  // The pointer comes from the local traits object, so the contents are copied before that object
  // is released.
  target.copyPropertiesFrom(*style);
  return true;
}
