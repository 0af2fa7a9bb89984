// The drawing context's contextual colours of views. They belong to the context but need the
// graphics system's view and colour interfaces, which the database core does not link to.
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gs/OdGiContextualColors.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdRxClass.h"

void OdGiContextForDbDatabase::initViewportContext(OdDbStub* viewportObjectId, OdGsClientViewInfo& viewportContext) const {
  viewportContext.viewportObjectId = viewportObjectId;
  viewportContext.acadWindowId = 0;
  if (!flag0x40()) return;
  // Without the colours' class the view keeps none (the graphics system then uses its own).
  OdRxClassPtr cls = odrxFindClass(OdString(kOdGiContextualColorsImplClassName));
  viewportContext.contextColors = cls ? cls->create() : OdRxObjectPtr();
}

void OdGiContextForDbDatabase::updateContextualColors(OdGsView* view) const {
  if (!view || !flag0x40()) return;
  OdGsClientViewInfo info;
  view->clientViewInfo(info);
  auto* colors = dynamic_cast<OdGiContextualColors*>(info.contextColors.get());
  if (!colors) return;
  int kind = 0;
  if (info.viewportFlags & OdGsClientViewInfo::kDependentGeometry)
    kind = 1;
  else if (view->mode() != OdGsView::k2DOptimized)
    kind = (view->viewStateFlags() & 0x20) ? 3 : 2;
  if (colors->contextKind() == kind) return;
  colors->setContextKind(kind);
  notifyContextualColorsChanged(colors);
}

void OdGiContextForDbDatabase::notifyContextualColorsChanged(OdGiContextualColors* colors) const {
  if (colors) colors->resetToDefaults();
}
