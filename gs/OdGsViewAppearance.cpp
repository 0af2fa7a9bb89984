// What the view tells others about its appearance: the viewport property set it follows, and
// the questions the vectorizer asks about the viewport object it shows.
#include "gi/OdGiContext.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdGsViewportProperties.h"

// Answers questions about the viewport object a view shows, opening it through the device's user
// context for one call at a time. The property set is built lazily: propertiesForType() yields
// null until updateViewportProperties() has run once. The annotation scale and synergy queries
// need no earlier call and give null or false when the context or the viewport id is missing.
bool OdGsViewImpl::updateViewportProperties(OdUInt32 flags) {
  if (m_viewportProperties.isNull())
    m_viewportProperties = odgsCreateProperties<OdGsViewportProperties>();
  OdGiContext* context = userGiContext();
  OdGiDrawablePtr drawable;
  if (context && m_clientInfo.viewportObjectId)
    drawable = context->openDrawable(m_clientInfo.viewportObjectId);
  if (drawable.isNull()) {
    const OdGsTransientVisualStyleDrawable* own = m_visualStyleDrawable.get();
    // Without a viewport object, a view that has no background, no visual style id and no style of
    // its own has nothing to pass on: the set stays as it was and the call still succeeds.
    if (!m_backgroundId && !m_visualStyleId && (!own || !own->visualStyle())) return true;
    drawable = OdGiDrawablePtr(&m_visualStyleDrawable.ensure(this));
  }
  m_viewportProperties->update(drawable.get(), this, flags);
  return true;
}

OdGsPropertiesPtr OdGsViewImpl::propertiesForType(OdUInt32 type) const {
  if (m_viewportProperties.isNull()) return OdGsPropertiesPtr();
  return m_viewportProperties->propertiesForType(type);
}

OdDbStub* OdGsViewImpl::viewportAnnotationScaleId() const {
  OdGiContext* context = userGiContext();
  if (!m_clientInfo.viewportObjectId || !context) return nullptr;
  const OdGiDrawablePtr object = context->openDrawable(m_clientInfo.viewportObjectId);
  if (object.isNull()) return nullptr;
  const OdRxObjectPtr extension =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kAbstractView, object.get());
  // The cast is unchecked, so whatever is registered under kAbstractView has to be an
  // OdAbstractViewPE.
  const auto* view = static_cast<const OdAbstractViewPE*>(extension.get());
  return view ? view->annotationScaleId(object.get()) : nullptr;
}

bool OdGsViewImpl::viewportHasSynergyData() const {
  OdGiContext* context = userGiContext();
  return context && m_clientInfo.viewportObjectId &&
         context->hasSynergyData(m_clientInfo.viewportObjectId);
}

// The field is centred on the target: with the target at eye (3, 1), width 4 and height 2, the
// corners are (1, 0) and (5, 2).
void OdGsViewImpl::fieldRectInEye(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  OdGePoint3d centre = target();
  centre.transformBy(worldToEyeMatrix());
  const double halfWidth = fieldWidth() / 2.0, halfHeight = fieldHeight() / 2.0;
  lowerLeft = OdGePoint2d(centre.x - halfWidth, centre.y - halfHeight);
  upperRight = OdGePoint2d(centre.x + halfWidth, centre.y + halfHeight);
}
