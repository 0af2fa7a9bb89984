// Making a layout current: the layout's values become the database's, a sheet without viewports
// gets its overall viewport, and the layout's close tells of a TILEMODE change its switch made.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportSun.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportZoomPE.h"
#include "platform/kernel/OdError.h"

namespace {
template <class T>
OdSmartPtr<T> openApplyObjectAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

// The model layout: model space is shown through its active viewport record (one is made when
// the table has none, but by an undo), whose UCS the drawing takes.
void applyModelLayout(OdDbDatabase* db) {
  OdSmartPtr<OdDbViewportTable> table =
      openApplyObjectAs<OdDbViewportTable>(db->idOfViewportTable());
  OdDbObjectId activeId = table->activeRecordId();
  // An undo puts the drawing back as it was, without the record it never had.
  if (activeId.isNull() && db->isUndoing()) return;
  if (activeId.isNull()) {
    table->upgradeToWrite();
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setRecordName(u"*Active");
    activeId = table->addRecord(record.get());
  }
  table.release();
  OdSmartPtr<OdDbViewportTableRecord> active = openApplyObjectAs<OdDbViewportTableRecord>(activeId);
  odApplyUcsFollow(active.get());
}

// A sheet's first viewport, which shows the sheet itself: on layer "0" with the database's
// current properties, sized on the paper limits. The paper gets its default first when it was
// never set up; a sheet whose paper was set up gives the header its own limits to size on.
void addOverallViewport(OdDbDatabase* db, OdDbLayout* layout) {
  OdSmartPtr<OdDbBlockTableRecord> block =
      openApplyObjectAs<OdDbBlockTableRecord>(layout->getBlockTableRecordId(), OdDb::kForWrite);
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  block->appendOdDbEntity(viewport.get());
  viewport->applyDatabaseCurrentProperties(db);
  viewport->setLayer(db->idOfLayerZero());
  layout->upgradeToWrite();
  if (odInitPaperLayoutPlotSettings(layout, db)) {
    layout->setLimits(db->getPLIMMIN(), db->getPLIMMAX());
  } else {
    db->setPLIMMIN(layout->getLimMin());
    db->setPLIMMAX(layout->getLimMax());
  }
  odFitOverallViewportToPaper(layout, db, viewport.get());
  // Closing the viewport enters it in the layout's lists.
}
// The sheet's overall viewport gives the drawing the sheet's view state, and the current model
// view of a sheet that has one the model's. The overall viewport standing first in the
// activation list is no model view.
void activateSheetViewports(const OdDbLayout* layout) {
  const OdDbObjectId overallId = layout->overallViewportId();
  if (overallId.isNull()) return;
  openApplyObjectAs<OdDbViewport>(overallId)->activateAsOverall();
  const OdDbObjectIdArray viewports = layout->collectViewportIds();
  if (viewports.size() < 2) return;
  const OdDbObjectIdArray order = layout->activationOrderIds();
  if (order.empty() || order.front() == overallId) return;
  openApplyObjectAs<OdDbViewport>(order.front())->activateAsModelView();
}
}  // namespace

void odDbApplyLayoutToDatabase(OdDbDatabase* db, const OdDbObjectId& layoutId) {
  OdDbLayoutPtr layout = openApplyObjectAs<OdDbLayout>(layoutId);
  if (layout->getBlockTableRecordId() == db->idOfModelSpaceBlock()) {
    layout.release();
    applyModelLayout(db);
    return;
  }
  const OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(layout.get());
  db->setPSLTSCALE((impl->m_layoutFlags & OdDbLayoutImpl::kPsLtScale) != 0);
  db->setPLIMCHECK((impl->m_layoutFlags & OdDbLayoutImpl::kLimCheck) != 0);
  db->setPINSBASE(impl->m_insertionBase);
  if (layout->collectViewportIds().empty()) {
    // A drawing being read or restored keeps its sheet as it is.
    if (!db->isUndoing() && !db->isBeingLoaded()) addOverallViewport(db, layout.get());
  } else {
    // A sheet that was never set up (no paper size) gets the default paper of the drawing's
    // measurement with its paper limits; any other gives the header its own limits.
    bool paperSetUp = false;
    if (!db->isBeingLoaded()) {
      layout->upgradeToWrite();
      paperSetUp = odInitPaperLayoutPlotSettings(layout.get(), db);
    }
    if (paperSetUp) {
      layout->setLimits(db->getPLIMMIN(), db->getPLIMMAX());
    } else {
      db->setPLIMMIN(impl->m_limMin);
      db->setPLIMMAX(impl->m_limMax);
    }
  }
  db->setPEXTMIN(impl->m_extMin);
  db->setPEXTMAX(impl->m_extMax);
  activateSheetViewports(layout.get());
}

void OdDbLayout::refreshCurrentViewport() const {
  assertReadEnabled();
  const OdDbObjectId current = currentViewportId();
  if (!current.isNull()) {
    OdDbObjectPtr viewport = current.openReferencedOrThrow(OdDb::kForRead);
    odEnsureViewportSun(viewport.get());
  }
  // Each named view gets a sun of its own, so that a view restored is lit.
  odEnsureViewRecordSuns(hostDatabase());
}

void OdDbLayout::closeHook() {
  OdDbPlotSettings::closeHook();
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  if (!impl->m_tilemodeChangePending) return;
  impl->m_tilemodeChangePending = false;
  if (OdDbDatabase* db = hostDatabase()) odDbHeaderChanged(db, u"TILEMODE");
}
