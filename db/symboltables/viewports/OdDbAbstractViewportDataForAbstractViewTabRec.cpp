/*
 * Answers viewport data queries for view table records by forwarding them to the record's own
 * accessors. Each call first passes through one checked cast, which throws for an object of
 * another class. Getters then read straight from the record, while setters run inside a write
 * scope that covers just that one store.
 */
#include "db/symboltables/viewports/OdDbAbstractViewportDataForAbstractViewTabRec.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
// Null fails the cast too and throws, with a null class in place of the object's own.
const OdDbAbstractViewTableRecord& viewTableRecord(const OdRxObject* view) {
  const auto* record = dynamic_cast<const OdDbAbstractViewTableRecord*>(view);
  if (!record)
    odThrowNotThatKindOfClass(view ? view->isA() : nullptr, OdDbAbstractViewTableRecord::desc());
  return *record;
}

template <class Store>
void storeViewTableRecord(OdRxObject* view, Store&& store) {
  // The const_cast only undoes the const added by the shared check; the caller passed a mutable
  // object.
  auto& record = const_cast<OdDbAbstractViewTableRecord&>(viewTableRecord(view));
  // The scope must outlive the store, since its end returns the record to the open mode it had.
  OdDbViewWriteScope scope(&record);
  store(record);
}
}  // namespace

OdUInt16 OdDbAbstractViewportDataForAbstractViewTabRec::circleZoomPercent(
    const OdRxObject* view) const {
  // Called for its check alone, so a wrong object throws instead of answering 100.
  viewTableRecord(view);
  return 100;
}

double OdDbAbstractViewportDataForAbstractViewTabRec::brightness(const OdRxObject* view) const {
  return viewTableRecord(view).brightness();
}

void OdDbAbstractViewportDataForAbstractViewTabRec::setBrightness(OdRxObject* view,
                                                                  double value) const {
  storeViewTableRecord(view, [&](OdDbAbstractViewTableRecord& r) { r.setBrightness(value); });
}

double OdDbAbstractViewportDataForAbstractViewTabRec::contrast(const OdRxObject* view) const {
  return viewTableRecord(view).contrast();
}

void OdDbAbstractViewportDataForAbstractViewTabRec::setContrast(OdRxObject* view,
                                                                double value) const {
  storeViewTableRecord(view, [&](OdDbAbstractViewTableRecord& r) { r.setContrast(value); });
}

OdUInt8 OdDbAbstractViewportDataForAbstractViewTabRec::renderMode(const OdRxObject* view) const {
  return viewTableRecord(view).renderMode();
}

OdCmColor OdDbAbstractViewportDataForAbstractViewTabRec::ambientLightColor(
    const OdRxObject* view) const {
  return viewTableRecord(view).ambientLightColor();
}

void OdDbAbstractViewportDataForAbstractViewTabRec::setAmbientLightColor(
    OdRxObject* view, const OdCmColor& color) const {
  storeViewTableRecord(view,
                       [&](OdDbAbstractViewTableRecord& r) { r.setAmbientLightColor(color); });
}
