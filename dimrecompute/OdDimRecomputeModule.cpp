/*
 * Builds the picture of a dimension as entities in a block and keeps that block and the stored
 * measurement current. One shared extension object is attached to the dimension classes and takes
 * the calls for measuring, formatting and rebuilding. The work is done by a recomputor made for
 * the call, loaded from the dimension and its effective variables, and read back afterwards. A
 * full rebuild composes the entities first, writes the measurement and text position, then fills
 * the block, and carries a text field over last. Whether the dimension may refill its own block
 * depends on the referenced-once flag, which is set together with the block id.
 */
#include "dimrecompute/OdDimRecomputeModule.h"
#include <cmath>
#include <vector>
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderRecomputePE.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimBreakDataCuts.h"
#include "dimrecompute/OdDimMissingReferences.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "dimrecompute/OdDimScaleContext.h"
#include "dimrecompute/OdMLeaderBreaks.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The dimension's own block when it belongs to it alone, else a new anonymous "*D" block of the
// drawing's block table.
OdDbBlockTableRecordPtr ownBlockToFill(OdDbDimension* dimension) {
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  // Without this flag the current block may be drawn by another dimension too, so it is left
  // untouched and the dimension moves to a new one.
  if (record->m_flags & OdDbDimensionImpl::kBlockReferencedOnce) {
    OdDbObjectPtr own = dimension->findDimBlock();
    if (!own.isNull()) {
      own->upgradeToWrite();
      return OdDbBlockTableRecord::cast(own.get());
    }
  }
  // Id and flag change together: the next rebuild then finds the flag set and refills this block
  // instead of adding one more to the table.
  record->m_blockId = odDimAddAnonymousBlock(dimension);
  record->m_flags |= OdDbDimensionImpl::kBlockReferencedOnce;
  return OdDbBlockTableRecord::cast(record->m_blockId.openObject(OdDb::kForWrite).get());
}

// The block of a per-scale record: its own when it has one that is not the dimension's (a record
// of another scale must not fill the block the default scale draws), the dimension's own for
// the default record, else a new "*D" block; the record then names it.
OdDbBlockTableRecordPtr scaleBlockToFill(OdDbDimension* dimension,
                                         OdDbDimensionObjectContextData& record) {
  const OdDbObjectId own = OdDbDimensionImpl::getImpl(dimension)->m_blockId;
  // A record that is not the default but names the dimension's own block fails this test and gets
  // a new block below, which leaves the default picture intact.
  if (!record.m_blockId.isNull() && (record.fetchIsDefault() || record.m_blockId != own)) {
    OdDbObjectPtr object;
    // A block that cannot be opened counts as no block: the object stays null, the cast below
    // gives null, and the code goes on to pick another one.
    try {
      object = record.m_blockId.openObject(OdDb::kForWrite);
    } catch (const OdError&) {
    }
    if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get())
      return OdDbBlockTableRecordPtr(block);
  }
  if (record.fetchIsDefault()) {
    // This call may replace the dimension's block id, so the record copies the id only after it
    // returns.
    OdDbBlockTableRecordPtr block = ownBlockToFill(dimension);
    record.m_blockId = OdDbDimensionImpl::getImpl(dimension)->m_blockId;
    return block;
  }
  record.m_blockId = odDimAddAnonymousBlock(dimension);
  return OdDbBlockTableRecord::cast(record.m_blockId.openObject(OdDb::kForWrite).get());
}

// A copy of the field with copies of its children in place of its own (a child owned by two
// fields goes wrong the first time either is erased, copied or filed).
OdDbFieldPtr copyOfField(const OdDbField* source) {
  OdDbFieldPtr copy = OdDbField::cast(source->clone().get());
  if (copy.isNull())
    throw OdError_NotThatKindOfClass(source->isA()->name(), OdDbField::desc()->name());
  // The clone starts with the child ids of its source. Removing them from the last to the first
  // keeps the remaining indexes valid.
  for (int i = copy->countChildFields(); i-- > 0;) copy->removeChildId(copy->childIdAt(i));
  return copy;
}

// The dimension's "TEXT" field goes with its measurement text into the new block: a copy on the
// first multiline text, its code written as the dimension writes its text.
void carryTextField(OdDbDimension* dimension, OdDimRecomputor& recomputor,
                    const OdDimensionInfo& vars, const OdDimEntityList& entities) {
  // Must run after the entities are stored in the block. It also overwrites the recomputor's text
  // and measurement, so nothing may read those two as the rebuild's result afterwards.
  if (!dimension->ownsFieldDictionary()) return;
  OdDbMText* text = nullptr;
  for (const OdDbEntityPtr& entity : entities)
    if ((text = OdDbMText::cast(entity.get()).get()) != nullptr) break;
  if (!text) return;
  OdDbObjectPtr found = dimension->openFieldByName(u"TEXT", OdDb::kForWrite);
  const OdDbField* field = OdDbField::cast(found.get()).get();
  if (!field) throw OdError(eInvalidInput);
  text->upgradeToWrite();
  text->removeField(OdString(u"TEXT"));
  OdDbFieldPtr copy = copyOfField(field);
  text->setField(OdString(u"TEXT"), copy.get());
  // The field code takes the place of the user text, so the formatting puts prefixes, units and
  // tolerances around the code itself and not around its last evaluated result.
  recomputor.dimensionText = copy->composeFieldCode(0);
  recomputor.measurement = OdDbDimensionImpl::getImpl(dimension)->m_measurement;
  copy->assignFieldCode(recomputor.formatMeasurementText(vars), 0);
  // The copy lost its child ids in copyOfField. Each child of the source is now copied in
  // ascending order and attached, so that no child has two owners.
  for (int i = 0; i < field->countChildFields(); ++i) {
    OdDbFieldPtr child = field->openChildAt(i, OdDb::kForRead);
    if (child.isNull()) throw OdError_NotThatKindOfClass();
    OdDbFieldPtr childCopy = copyOfField(child.get());
    copy->setField(OdString(), childCopy.get());
  }
}

// Fills the chosen block with the new entities. Ids in the block survive a rebuild as far as
// possible: with five old entities and three new ones, three ids are handed over and two entities
// are erased; with three old and five new, two are appended.
void storeBlockEntities(OdDbDimension* dimension, const OdDimScaleRecord* scale,
                        OdDimEntityList& entities) {
  OdDbBlockTableRecordPtr block =
      scale ? scaleBlockToFill(dimension, *scale->record) : ownBlockToFill(dimension);
  if (block.isNull()) throw OdError(eNotApplicable);
  // The new entities take the ids (and graphics-cache nodes) of the old ones in order; the ones
  // left over are added, or the old ones left over erased.
  std::vector<OdDbObjectId> old;
  // The ids are collected before anything is changed, so the iterator does not walk a block that
  // is being altered.
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    old.push_back(it->objectId());
  const OdDbObjectId layer = dimension->layerId();
  std::size_t reused = 0;
  for (const OdDbEntityPtr& entity : entities) {
    // Points are left out because addDefinitionPoint has already put them on the definition points
    // layer.
    if (!layer.isNull() && !OdDbPoint::cast(entity.get())) entity->setLayerId(layer, true, true);
    OdDbObjectPtr previous;
    // An id that does not open is passed over and not tried again. With old ids a, b and c where b
    // fails, the first new entity takes a, the second takes c and a third is appended.
    while (previous.isNull() && reused < old.size()) {
      try {
        previous = old[reused].openObject(OdDb::kForWrite);
      } catch (const OdError&) {
      }
      ++reused;
    }
    if (previous.isNull())
      block->appendOdDbEntity(entity.get());
    else
      previous->handOverIdentityAndGsNode(entity.get(), false, false);
  }
  for (; reused < old.size(); ++reused) {
    OdDbObjectPtr surplus = old[reused].openObject(OdDb::kForWrite);
    if (!surplus.isNull()) surplus->setErasedState(true);
  }
}

// Holds no data of its own, so one object can serve all the classes it is attached to.
class DimensionRecomputeExtension : public OdDbDimensionRecomputePE {
 public:
  // Refreshes the stored measurement and text position without touching the block. A dimension for
  // which no recomputor can be made is left as it is.
  void updateMeasurement(OdDbDimension* dimension) override {
    const OdDimensionInfo vars = odDimRecomputeVariables(dimension);
    std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
    if (!recomputor) return;
    recomputor->fetchDimensionParams(dimension, vars);
    recomputor->measurement = -1.0;
    recomputor->adjustDefinitionPoints(vars);
    recomputor->computeMeasurement(vars);
    OdDbDimensionImpl::getImpl(dimension)->m_measurement = recomputor->measurement;
    recomputor->storeDimensionParams(dimension);
  }

  void rebuildDimensionBlock(OdDbDimension* dimension) override { odDimRebuildBlock(dimension); }

  void formatMeasurement(OdDbDimension* dimension, OdString& text, double measurement,
                         const OdString& dimensionText) override {
    const OdDimensionInfo vars = odDimRecomputeVariables(dimension);
    std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
    if (!recomputor) return;
    recomputor->fetchDimensionParams(dimension, vars);
    // The caller's measurement and text replace the fetched ones, so these lines must follow the
    // fetch. Nothing is written to the dimension, and without a recomputor the output text keeps
    // its old contents.
    recomputor->measurement = measurement;
    recomputor->dimensionText = dimensionText;
    text = recomputor->formatMeasurementText(vars);
  }

  // Composes the entities for variables the caller supplies and leaves the dimension unchanged.
  // The caller's variables are const, so the steps work on a copy.
  void composeWithVariables(const OdDbDimension* dimension, const OdDimensionInfo& vars,
                            const OdString& dimensionText, OdDimEntityList& entities) override {
    std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
    if (!recomputor) return;
    OdDimensionInfo used = vars;
    recomputor->fetchDimensionParams(dimension, used);
    recomputor->dimensionText = dimensionText;
    // Set after the fetch, which would otherwise restore the flag from the dimension: a text
    // position picked by the user does not count here.
    recomputor->userTextPosition = false;
    recomputor->measurement = -1.0;
    recomputor->adjustDefinitionPoints(used);
    recomputor->computeMeasurement(used);
    recomputor->composeBlockEntities(entities, used);
  }
};

// Has static storage because the classes keep a pointer to it for as long as it is attached.
OdStaticRxObject<DimensionRecomputeExtension> g_dimensionRecompute;

// The table is filled on each call and not during static initialisation, so the class descriptors
// are read when the module loads or unloads. The null at the end stops both walks.
const OdRxClass* const* recomputedClasses() {
  static const OdRxClass* classes[10];
  classes[0] = OdDbAlignedDimension::desc();
  classes[1] = OdDbRotatedDimension::desc();
  classes[2] = OdDb2LineAngularDimension::desc();
  classes[3] = OdDb3PointAngularDimension::desc();
  classes[4] = OdDbRadialDimension::desc();
  classes[5] = OdDbDiametricDimension::desc();
  classes[6] = OdDbOrdinateDimension::desc();
  classes[7] = OdDbArcDimension::desc();
  classes[8] = OdDbRadialDimensionLarge::desc();
  classes[9] = nullptr;
  return classes;
}

}  // namespace

// Returns the id of a block that is still empty; the caller opens it and fills it.
OdDbObjectId odDimAddAnonymousBlock(OdDbDimension* dimension) {
  OdDbDatabase* db = dimension->hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  if (table.isNull()) throw OdError(eNotApplicable);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"*D");
  return table->add(block.get());
}

// Requires a dimension open for write. The steps depend on their order, since each one uses what
// the one before it left in the variables, the recomputor or the entity list.
void odDimRebuildBlockForScale(OdDbDimension* dimension, const OdDimScaleRecord* scale) {
  dimension->assertWriteEnabled();
  std::unique_ptr<OdDimRecomputor> recomputor = odDimMakeRecomputor(dimension);
  if (!recomputor) return;
  const OdResBufPtr acadData = dimension->xdataForApplication(OdString(u"ACAD"));
  // Comes before the variables are read: an arrow name whose block does not exist yet would leave
  // a null id in them.
  odDimMakeNamedArrowBlocks(dimension, acadData.get());
  OdDimensionInfo vars;
  if (scale) {
    vars = dimension->effectiveDimensionVariables();
    // The record's values go over the effective variables. The perScaleRecord flag must be set
    // before the run, because initTextEntity uses it to decide whether a style's fixed text height
    // is scaled.
    odDimApplyScaleRecord(*scale, vars);
    recomputor->perScaleRecord = true;
  } else {
    vars = odDimRecomputeVariables(dimension, &recomputor->perScaleRecord);
  }
  odDimReportMissingReferences(dimension, vars, acadData.get());
  OdDimEntityList entities;
  odDimRunRecomputor(*recomputor, dimension, vars, entities);
  odDimCutAtBreakData(dimension, *recomputor, vars, entities);
  recomputor->storeDimensionParams(dimension);
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  record->m_measurement = recomputor->measurement;
  // Turns the texts by half a turn, for example from direction (1, 0, 0) to (-1, 0, 0). It is done
  // before storing, so the block receives them already turned.
  if (vars.dimtxtdirection)
    for (const OdDbEntityPtr& entity : entities)
      if (OdDbMText* text = OdDbMText::cast(entity.get()).get())
        text->setDirection(-text->direction());
  storeBlockEntities(dimension, scale, entities);
  // The new block is built in place.
  record->setBlockInsertionPoint(OdGePoint2d());
  record->setBlockScale(OdGeScale3d(1.0, 1.0, 1.0));
  record->setBlockRotation(0.0);
  carryTextField(dimension, *recomputor, vars, entities);
}

// The dimension classes must be registered first, or loading fails with an error. The multileader
// classes are optional: without them only that extension is left out.
void OdRecomputeDimBlockModule::initApp() {
  if (!OdDbDimension::desc() || !OdDbDimensionRecomputePE::desc())
    throw OdError(eNotInitializedYet);
  for (const OdRxClass* const* cls = recomputedClasses(); *cls; ++cls)
    const_cast<OdRxClass*>(*cls)->addX(OdDbDimensionRecomputePE::desc(), &g_dimensionRecompute);
  if (OdDbMLeader::desc() && OdDbMLeaderRecomputePE::desc())
    OdDbMLeader::desc()->addX(OdDbMLeaderRecomputePE::desc(), odMLeaderBreaksExtension());
}

// Mirrors initApp but does not throw: where a class is not registered there is nothing to take
// off.
void OdRecomputeDimBlockModule::uninitApp() {
  if (OdDbMLeader::desc() && OdDbMLeaderRecomputePE::desc())
    OdDbMLeader::desc()->delX(OdDbMLeaderRecomputePE::desc());
  if (!OdDbDimensionRecomputePE::desc()) return;
  for (const OdRxClass* const* cls = recomputedClasses(); *cls; ++cls)
    if (*cls) const_cast<OdRxClass*>(*cls)->delX(OdDbDimensionRecomputePE::desc());
}
