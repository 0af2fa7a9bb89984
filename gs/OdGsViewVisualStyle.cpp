// The view's own visual style and the reading of the style its visual style id names.
#include "gi/OdGiContext.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsViewImpl.h"

void OdGsViewImpl::setVisualStyleObject(const OdGiVisualStyle& style) {
  OdGsTransientVisualStyleDrawable& drawable = m_visualStyleDrawable.ensure(this);
  const OdGiVisualStyleDataContainer* held = drawable.visualStyle();
  // Setting an equal style again returns before invalidate(), so it causes no redraw. The held
  // style is null until one has been set.
  if (held && held->samePropertiesAs(style)) return;
  drawable.ensureVisualStyle().copyPropertiesFrom(style);
  invalidate();
}

// A style set on the view itself takes precedence over the one named by m_visualStyleId. Without
// either, or without a context to open the id through, the result is false and out is left as it
// was.
bool OdGsViewImpl::visualStyleObject(OdGiVisualStyle& out) const {
  if (const OdGsTransientVisualStyleDrawable* drawable = m_visualStyleDrawable.get()) {
    if (const OdGiVisualStyleDataContainer* held = drawable->visualStyle()) {
      out.copyPropertiesFrom(*held);
      return true;
    }
  }
  if (!m_visualStyleId) return false;
  OdGiContext* context = userGiContext();
  if (!context) return false;
  // The smart pointer has to outlive the copy below, which reads from the opened object.
  const OdGiDrawablePtr object = context->openDrawable(m_visualStyleId);
  const OdRxObjectPtr extension =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kVisualStyle, object.get());
  const auto* reader = static_cast<const OdDbBaseVisualStylePE*>(extension.get());
  return reader && reader->copyVisualStyle(object.get(), out);
}
