/*
 * Adapts named view records to the generic viewport-data interface: the methods cast the object
 * they are given and forward to the record's own UCS association. One stateless static instance
 * serves all views and is registered on the record's class by attach and taken off by detach.
 */
#include "db/objects/views/OdDbAbstractViewportDataForDbViewTabRec.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
OdDbViewTableRecord& namedView(const OdRxObject* view) {
  // The const is cast away so that getter and setter can share this helper; the getter only reads
  // through the result.
  auto* record = dynamic_cast<OdDbViewTableRecord*>(const_cast<OdRxObject*>(view));
  if (!record) odThrowNotThatKindOfClass(view ? view->isA() : nullptr, OdDbViewTableRecord::desc());
  return *record;
}

OdStaticRxObject<OdDbAbstractViewportDataForDbViewTabRec> g_viewRecordViewportData;
}  // namespace

bool OdDbAbstractViewportDataForDbViewTabRec::isUcsSavedWithViewport(const OdRxObject* view) const {
  return namedView(view).isUcsAssociatedToView();
}

void OdDbAbstractViewportDataForDbViewTabRec::setUcsSavedWithViewport(OdRxObject* view,
                                                                      bool on) const {
  OdDbViewTableRecord& record = namedView(view);
  // Leaving before the write scope means a request that changes nothing never puts the record into
  // a write state.
  if (on || !record.isUcsAssociatedToView()) return;
  OdDbViewWriteScope scope(&record);
  record.disassociateUcsFromView();
}

void odDbAttachViewRecordViewportData() {
  // Both class descriptors must exist, so a call made before the classes are registered does
  // nothing.
  if (OdDbAbstractViewportData::desc() && OdDbViewTableRecord::desc())
    OdDbViewTableRecord::desc()->addX(OdDbAbstractViewportData::desc(), &g_viewRecordViewportData);
}

void odDbDetachViewRecordViewportData() {
  if (OdDbAbstractViewportData::desc() && OdDbViewTableRecord::desc())
    OdDbViewTableRecord::desc()->delX(OdDbAbstractViewportData::desc());
}
