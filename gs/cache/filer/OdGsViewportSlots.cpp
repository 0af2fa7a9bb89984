/*
 * Fills a table that turns a view's place among its device's views into the id the model knows
 * that view by.
 */
#include "gs/cache/filer/OdGsViewportSlots.h"
#include <algorithm>
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"

OdGsViewportSlots::OdGsViewportSlots(const OdGsBaseModel& model) {
  const std::vector<OdGsViewImpl*>& shown = model.views();
  OdGsBaseVectorizeDevice* device =
      shown.empty() || !shown.front() ? nullptr : shown.front()->baseDevice();
  OdGsBaseModelLocalIds* table = model.localIds();
  // Without a device or an id table the vector stays empty, so slotCount() is 0 and localIdOf()
  // answers -1 whatever slot it is asked for.
  if (!device || !table) return;
  m_localIds.assign(static_cast<std::size_t>(device->numViews()), -1);
  for (int i = 0; i < device->numViews(); ++i) {
    auto* view = dynamic_cast<OdGsViewImpl*>(device->viewAt(i));
    if (!view || std::find(shown.begin(), shown.end(), view) == shown.end()) continue;
    // The id the view regenerates and displays the model under.
    m_localIds[static_cast<std::size_t>(i)] = view->localViewIdIn(&model);
  }
}

int OdGsViewportSlots::localIdOf(int slot) const {
  return slot >= 0 && slot < slotCount() ? m_localIds[static_cast<std::size_t>(slot)] : -1;
}
