/*
 * Finds the viewport object the user is working in and reads it into plain structs, hiding that
 * model space keeps viewports as table records and paper space as entities. A caller opens the
 * viewport first and passes it, still open, to either reader. One reader prefers the live graphics
 * view and the other takes stored values only, so their targets can differ for the same viewport.
 * The structs hold copies and stay valid after the viewport is closed.
 */
#include "db/objects/views/OdDbActiveViewport.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdAbstractViewPE.h"
#include "platform/kernel/OdError.h"

OdDbObjectPtr odOpenActiveViewport(OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  if (db->getTILEMODE()) {
    OdDbObjectPtr table = db->idOfViewportTable().openReferencedOrThrow();
    const auto* viewports = dynamic_cast<const OdDbViewportTable*>(table.get());
    if (!viewports) throw OdError_NotThatKindOfClass();
    // The id is copied out first because the release drops the reference that keeps the table
    // open, and `viewports` must not be used after it. The record is then opened without the table
    // being held.
    const OdDbObjectId active = viewports->activeRecordId();
    table.release();
    return active.openReferencedOrThrow();
  }
  // The path runs from the paper-space block to its layout and on to the layout's current
  // viewport. Each step throws on failure, and the local pointers keep block and layout open until
  // the viewport has been opened.
  OdDbObjectPtr blockObject = db->idOfPaperSpaceBlock().openReferencedOrThrow();
  const auto* block = dynamic_cast<const OdDbBlockTableRecord*>(blockObject.get());
  if (!block) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr layoutObject = block->getLayoutId().openReferencedOrThrow();
  const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
  if (!layout) throw OdError_NotThatKindOfClass();
  return layout->currentViewportId().openReferencedOrThrow();
}

OdDbViewportView odViewOfViewport(const OdDbObject* viewport) {
  OdDbViewportView view;
  OdRxObject* attached = odDbAbstractViewportDataOf(viewport)->attachedView(viewport);
  // The protocol extension is looked up only when a view is attached. With no view, or a view
  // without the extension, control falls through to the stored values, so one result never mixes
  // the two sources.
  if (OdAbstractViewPEPtr pe = attached ? odAbstractViewPEOf(attached) : OdAbstractViewPEPtr();
      !pe.isNull()) {
    view.target = pe->target(attached);
    view.direction = pe->direction(attached);
    view.height = pe->fieldHeight(attached);
    view.twist = pe->viewTwist(attached);
    view.lensLength = pe->lensLength(attached);
    view.perspective = pe->isPerspective(attached);
    view.frontClipOn = pe->isFrontClipOn(attached);
    view.backClipOn = pe->isBackClipOn(attached);
    return view;
  }
  // The two classes share no accessor names for most of these values, so each has its own branch.
  // A field added to the struct has to be filled here, in the entity branch and in the
  // attached-view branch above, or it silently keeps its default.
  if (const auto* record = dynamic_cast<const OdDbViewportTableRecord*>(viewport)) {
    view.target = record->target();
    view.direction = record->viewDirection();
    view.height = record->height();
    view.twist = record->viewTwist();
    view.lensLength = record->lensLength();
    view.perspective = record->perspectiveEnabled();
    view.frontClipOn = record->frontClipEnabled();
    view.backClipOn = record->backClipEnabled();
  } else if (const auto* entity = dynamic_cast<const OdDbViewport*>(viewport)) {
    view.target = entity->viewTargetPoint();
    view.direction = entity->viewDirection();
    view.height = entity->viewHeight();
    view.twist = entity->twistAngle();
    view.lensLength = entity->lensLength();
    view.perspective = entity->isPerspectiveOn();
    view.frontClipOn = entity->isFrontClipOn();
    view.backClipOn = entity->isBackClipOn();
  } else {
    throw OdError_NotThatKindOfClass();
  }
  return view;
}

OdDbViewportOwnValues odViewportOwnValues(const OdDbObject* viewport) {
  OdDbViewportOwnValues values;
  if (const auto* record = dynamic_cast<const OdDbViewportTableRecord*>(viewport)) {
    values.frontZ = record->frontClipDistance();
    values.backZ = record->backClipDistance();
    values.elevation = record->elevation();
    values.frontClipAtEye = record->frontClipAtEye();
    // The origin and both axes are filled together through output arguments, replacing the
    // struct's world-axis defaults.
    record->getUcs(values.ucsOrigin, values.ucsXAxis, values.ucsYAxis);
    // Read from the record even while a graphics view is attached, so it may lag behind the target
    // that odViewOfViewport reports.
    values.storedTarget = record->target();
    values.visualStyleId = record->visualStyle();
  } else if (const auto* entity = dynamic_cast<const OdDbViewport*>(viewport)) {
    values.frontZ = entity->frontClipDistance();
    values.backZ = entity->backClipDistance();
    values.elevation = entity->elevation();
    values.frontClipAtEye = entity->isFrontClipAtEyeOn();
    entity->getUcs(values.ucsOrigin, values.ucsXAxis, values.ucsYAxis);
    values.storedTarget = entity->viewTargetPoint();
    values.visualStyleId = entity->visualStyleId();
  } else {
    throw OdError_NotThatKindOfClass();
  }
  return values;
}
