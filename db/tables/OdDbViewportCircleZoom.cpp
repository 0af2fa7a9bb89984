// The circle zoom percent the drawing context asks of a viewport object when it decides how
// finely circles and arcs of that view are drawn.
#include "db/tables/OdDbViewportCircleZoom.h"
#include "db/core/OdDbObjectImpl.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "db/tables/OdDbViewport.h"
#include "db/tables/OdDbViewportTableRecord.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Answers for both viewport classes from one object, telling them apart by a cast on each call.
class ViewportCircleZoom : public OdDbAbstractViewportData {
 public:
  OdUInt16 circleZoomPercent(const OdRxObject* viewport) const override {
    if (const auto* record = dynamic_cast<const OdDbViewportTableRecord*>(viewport))
      return record->circleSides();
    if (const auto* entity = dynamic_cast<const OdDbViewport*>(viewport)) {
      // The value is taken straight from the impl object, so the read check is made here by hand.
      entity->assertReadEnabled();
      return static_cast<const OdDbViewportImpl*>(OdDbObjectImpl::getImpl(entity))->m_circleSides;
    }
    // Reached for null and for objects of other classes; 100 is also the initial value of the
    // entity's field.
    return 100;
  }
};

OdStaticRxObject<ViewportCircleZoom> g_circleZoom;

OdRxClass* const* viewportClasses(std::size_t& count) {
  static OdRxClass* classes[2];
  // Filled on each call, not once, since desc() can change between attach and detach. A slot may
  // be null, so callers test it.
  classes[0] = OdDbViewportTableRecord::desc();
  classes[1] = OdDbViewport::desc();
  count = 2;
  return classes;
}

}  // namespace

void odDbAttachViewportCircleZoom() {
  // The extension is keyed by this class description, so without it there is nothing to attach
  // under.
  if (!OdDbAbstractViewportData::desc()) return;
  std::size_t count = 0;
  OdRxClass* const* classes = viewportClasses(count);
  for (std::size_t i = 0; i < count; ++i)
    if (classes[i]) classes[i]->addX(OdDbAbstractViewportData::desc(), &g_circleZoom);
}

// Has to run while the viewport classes are still registered, as a null class is skipped.
void odDbDetachViewportCircleZoom() {
  if (!OdDbAbstractViewportData::desc()) return;
  std::size_t count = 0;
  OdRxClass* const* classes = viewportClasses(count);
  for (std::size_t i = 0; i < count; ++i)
    if (classes[i]) classes[i]->delX(OdDbAbstractViewportData::desc());
}
