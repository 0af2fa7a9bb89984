/*
 * Finds the annotation scale of a drawing pass, the entity's context record for it and the
 * resulting size factor. odAnnoScaleForDraw joins the steps: database, scale, record, then the
 * ratios of that record and the default one.
 */
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include <cmath>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbAnnoAllVisible.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "platform/ge/OdGe.h"

namespace {
OdDbDatabase* annoDrawDatabase(const OdGiCommonDraw* draw, const OdDbObject* entity) {
  // The database being drawn goes before the entity's own, which serves only as a fallback.
  if (draw && draw->drawContext())
    if (OdDbDatabase* db = OdDbDatabase::cast(draw->drawContext()->database()).get()) return db;
  return entity ? entity->hostDatabase() : nullptr;
}

// Whether the drawing shows annotative objects at every scale: ANNOALLVISIBLE in model space,
// the paper-space layout's own mark otherwise.
bool annoAllScalesVisible(OdDbDatabase* db) {
  // In paper space the mark is reached through block and layout; a missing one of either gives
  // false.
  if (db->getTILEMODE()) return OdDbDatabaseImpl::getImpl(db)->m_header.annoallvisible;
  OdDbObjectPtr block = db->idOfPaperSpaceBlock().openObject();
  const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(block.get()).get();
  if (!record) return false;
  OdDbObjectPtr layout = record->getLayoutId().openObject();
  return layout && readAnnoAllVisibleFlag(layout.get());
}
}  // namespace

OdRxObjectPtr odAnnotationScaleForDraw(const OdGiCommonDraw* draw, const OdDbObject* entity) {
  OdDbDatabase* db = annoDrawDatabase(draw, entity);
  if (!db) return OdRxObjectPtr();
  if (draw && draw->regenerationKind() <= kOdGiForExplode && !db->getTILEMODE()) {
    if (const auto* viewportDraw = dynamic_cast<const OdGiViewportDraw*>(draw)) {
      OdRxObjectPtr scale =
          odDbViewportAnnotationScale(db, OdDbObjectId(viewportDraw->viewportEntityId()));
      // A viewport without a scale of its own falls through to the database's current scale.
      if (!scale.isNull()) return scale;
    }
  }
  return db->modelAnnotationScale();
}

bool odAnnoScaleRatio(const OdDbObjectContextData* record, double& ratio) {
  const auto* scale = record ? dynamic_cast<const OdDbAnnotationScale*>(record->scale()) : nullptr;
  if (!scale) return false;
  ratio = scale->scaleFactor();
  // The ratio is stored even when the answer is false, so callers must test the result before
  // using it.
  return std::fabs(ratio) > OdGeDefaultTol;
}

bool odAnnoScaleForDraw(const OdGiCommonDraw* draw, const OdDbObject* entity,
                        OdDbObjectContextData*& record, double& factor, bool keepDefault) {
  // Set first, so that the early returns leave a null record and factor 1.
  record = nullptr;
  factor = 1.0;
  OdDbDatabase* db = annoDrawDatabase(draw, entity);
  const OdDbContextDataSet* contexts =
      entity ? OdDbEntityImpl::getImpl(entity)->contextDataSetToRead() : nullptr;
  if (!db || !contexts) return false;
  const OdRxObjectPtr scale = odAnnotationScaleForDraw(draw, entity);
  OdDbObjectContextData* defaultRecord = contexts->defaultContext(kOdDbAnnotationScalesCollection);
  record = contexts->contextForScale(kOdDbAnnotationScalesCollection, scale.get());
  if (!record) {
    bool allVisible = annoAllScalesVisible(db);
    // Such passes show the default record whatever the drawing's setting is.
    if (draw && draw->regenerationKind() > kOdGiRenderCommand) allVisible = true;
    if (!allVisible || !defaultRecord) return false;
    record = defaultRecord;
  }
  double ratio = 0.0;
  if (!keepDefault && record->fetchIsDefault()) return true;
  // A ratio near 0 would spoil the division below, so the record is drawn with factor 1.
  if (!odAnnoScaleRatio(record, ratio)) return true;
  double defaultRatio = 1.0;
  // The failed call may have stored a ratio near 0, hence the second assignment of 1.
  if (!odAnnoScaleRatio(defaultRecord, defaultRatio)) defaultRatio = 1.0;
  // A default record at 1:50 (0.02) and a record at 1:100 (0.01) give 2: the stored size is
  // doubled.
  factor = defaultRatio / ratio;
  return true;
}

bool odIsAnnoPaperOriented(const OdDbObject* entity) {
  if (!entity) return false;
  OdResBufPtr data = entity->xdataForApplication(OdString(u"AcadAnnoPO"));
  const OdResBuf* item = data.isNull() ? nullptr : data->next();
  // The first item of the chain is the application name, so the flag is looked for in the one
  // after it.
  return item && item->restype() == 1070 && item->getInt16() == 1;
}
