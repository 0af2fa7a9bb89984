// Drawing a block table record (model space, a layout, or a block drawn as a drawable): its
// entities in draw order, each handed to the geometry for nested drawing.
#include <algorithm>
#include <optional>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdDbReadOpenScope.h"
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/symboltables/blocks/OdDbBlockNestingWalk.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiEntityListing.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/filers/OdDbStub.h"

namespace {
// Whether the block is being drawn already further up the path. The innermost element is the
// block's own when a vectorizer draws it nested, and says nothing of the block being met twice.
bool onDrawablePathAbove(const OdGiDrawableDesc* path, const OdDbStub* self) {
  if (path && path->persistentId() == self) path = path->parent();
  for (; path; path = path->parent())
    if (path->persistentId() == self) return true;
  return false;
}

// Marks the block busy while it is drawn; leaving the scope by any path, an exception included,
// clears the mark, so a failed drawing never leaves the block undrawable.
class DrawingGuard {
 public:
  explicit DrawingGuard(OdDbBlockTableRecordImpl* record) : m_record(record) {
    m_record->setSecondFlag(OdDbBlockTableRecordImpl::kBeingDrawn, true);
  }
  ~DrawingGuard() { m_record->setSecondFlag(OdDbBlockTableRecordImpl::kBeingDrawn, false); }
  DrawingGuard(const DrawingGuard&) = delete;
  DrawingGuard& operator=(const DrawingGuard&) = delete;

 private:
  OdDbBlockTableRecordImpl* m_record;
};

// The lines opened as models for the lines left in their file that draw like them, by their
// key (OdGiContext::keptLineOf): one for each set of traits met first, held while the block is
// drawn.
class KeptLineModels {
 public:
  const OdDbObject* find(const void* key) const {
    for (const Model& model : m_models)
      if (model.key == key) return model.object.get();
    return nullptr;
  }
  // The model of `key` from now on (the one before, if any, let go).
  void keep(const void* key, OdDbObjectPtr object) {
    for (Model& model : m_models)
      if (model.key == key) {
        model.object = std::move(object);
        return;
      }
    if (m_models.size() < kMost) m_models.push_back({key, std::move(object)});
  }

 private:
  static constexpr std::size_t kMost = 64;
  struct Model {
    const void* key;
    OdDbObjectPtr object;
  };
  std::vector<Model> m_models;
};

bool isRegisteredAttributeDefinition(const OdDbObject* object) {
  OdRxClassPtr cls = odrxFindClass(OdString(u"AcDbAttributeDefinition"));
  return cls && object->isKindOf(cls.get());
}
}  // namespace

OdUInt32 OdDbBlockTableRecord::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return OdDbSymbolTableRecord::applyTraitsImpl(traits) | kDrawableUsesNesting;
}

OdResult OdDbBlockTableRecord::loadExternalDrawingIfNeeded() {
  assertReadEnabled();
  OdDbBlockTableRecordImpl* record = blockImpl();
  if (!record->isXrefOrOverlay()) return eOk;
  if ((record->flags() & OdDbSymbolTableRecordImpl::kXrefResolved) ||
      (record->m_secondFlags &
       (OdDbBlockTableRecordImpl::kXrefLoadFailed | OdDbBlockTableRecordImpl::kXrefUnloaded |
        OdDbBlockTableRecordImpl::kXrefFileNotFound | OdDbBlockTableRecordImpl::kXrefCircular)))
    return eOk;
  return odXrefLoad(this);
}

bool OdDbBlockTableRecord::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  OdDbBlockTableRecordImpl* record = blockImpl();
  OdDbDatabase* db = nullptr;
  if (OdGiContext* context = worldDraw->drawContext())
    db = dynamic_cast<OdDbDatabase*>(context->database());
  if (!db) db = hostDatabase();

  OdDbStub* self = selfId().stub();
  std::optional<DrawingGuard> guard;
  if (db && db->multiThreadMode() == 1) {
    // Several threads may draw the same block: each one's drawable path is the guard.
    if (self && onDrawablePathAbove(worldDraw->currentDrawablePath(), self)) {
      OdDbBlockNestingWalk::noteCut();
      return true;
    }
  } else {
    if (record->m_secondFlags & OdDbBlockTableRecordImpl::kBeingDrawn) {
      OdDbBlockNestingWalk::noteCut();
      return true;
    }
    guard.emplace(record);
  }

  OdDbBlockNestingWalk walk(db);
  if (!walk.mayEnter()) return true;

  // An external reference whose drawing cannot be loaded draws nothing: the context hears of it
  // so the picture does not pass for complete (a reference cut as circular is drawn already).
  const_cast<OdDbBlockTableRecord*>(this)->loadExternalDrawingIfNeeded();
  if (record->isXrefOrOverlay() && !record->heldXrefDatabase() &&
      !(record->m_secondFlags &
        (OdDbBlockTableRecordImpl::kXrefCircular | OdDbBlockTableRecordImpl::kXrefUnloaded)))
    odGiReportNotDrawn(worldDraw->drawContext(), *this);
  const bool inDrawOrder = db && worldDraw->regenerationKind() != kOdGiForExplode;
  OdDbBlockEntityIteratorPtr it = newIterator(true, true, inDrawOrder);
  const bool noLock = self && self->hasFlag(OdDbStubFlags::kNoLock);
  const bool resident = !selfId().isNull();
  // A drawing that only lists the entities takes those a load left in their file, extents
  // noted, by id alone: reading a million lines only to list them would double the work of
  // drawing them.
  OdGiEntityListing* const listing = resident ? worldDraw->entityListing() : nullptr;
  // A listing measures what it lists, to tell whether its view holds all of it: what lies on a
  // frozen layer draws nothing, and is listed by id alone, as the picture's zoom leaves it out.
  const OdDbBlockTableRecordImpl::LeftOutOfPicture leftOut =
      listing ? record->leftOutOfPicture() : OdDbBlockTableRecordImpl::LeftOutOfPicture();
  std::optional<OdDbNotedExtents> noted;
  if (listing) {
    noted.emplace(record->database(), record->m_entities,
                  leftOut.any() ? OdDbOnDemandSource::LayerLeftOut([&](const OdDbStub* layer) {
                    return leftOut.leavesOut(layer);
                  })
                                : OdDbOnDemandSource::LayerLeftOut(),
                  self);
    if (!noted->holds() || !listing->takeNotedExtents(noted->extents())) noted.reset();
  }
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  // The line the walk drew nested last, where nothing was drawn since: a following line of the
  // same traits joins a run, handed down as one (drawNestedLineRun), its traits not applied
  // again nor the line opened. A geometry that draws none of a run is not offered another.
  const OdDbObject* lastLine = nullptr;
  bool runsTaken = resident && !listing;
  constexpr OdUInt32 kRunLength = 64;
  OdGiNestedLine run[kRunLength];
  OdUInt32 runLength = 0;
  OdGiContext* const keptContext = runsTaken ? worldDraw->drawContext() : nullptr;
  KeptLineModels keptModels;
  // An entity of the block's list opens for read as a walk opens it (in place when it lies
  // closed in its stub: a block of thousands of lines spent a tenth of its draw opening and
  // closing them); one the record holds in memory is handed out as it is.
  auto drawOpened = [&](const OdDbObjectId& id, OdDbBlockEntityIterator* from) {
    std::optional<OdDbReadOpenScope> opened;
    OdDbObjectPtr held;
    if (!id.isNull())
      opened.emplace(id);
    else
      held = from->entity(OdDb::kForRead, false);
    const OdDbObject* entity = opened ? opened->get() : held.get();
    if (!entity) return;
    if (!resident && isRegisteredAttributeDefinition(entity)) return;
    geometry.drawNested(entity);
    OdGePoint3d ends[2];
    OdGeVector3d normal;
    lastLine = runsTaken && opened && opened->inPlace() && entity->lineWhileClosed(ends, normal)
                   ? entity
                   : nullptr;
  };
  auto drawRun = [&] {
    if (runLength == 0) return;
    const OdUInt32 drawn = geometry.drawNestedLineRun(lastLine, run, runLength);
    if (drawn == 0) runsTaken = false;
    if (drawn > 0) lastLine = static_cast<const OdDbObject*>(run[drawn - 1].drawable);
    for (OdUInt32 i = drawn; i < runLength; ++i) drawOpened(OdDbObjectId(run[i].id), it.get());
    runLength = 0;
  };
  // The lines left in their file that follow the one the walk stands at and join its run, taken
  // in one pass over the block's ids: a block of thousands spent as much stepping the walk from
  // line to line as drawing them. The walk's budget is spent, and its abort asked, once for each
  // run handed down; the walk is left at the last line taken. False once the budget ran out.
  auto takeKeptLines = [&]() -> bool {
    const OdDbCompactIdList::Stubs stubs = it->idStubs();
    const OdUInt32 count = it->idCount();
    OdUInt32 last = it->idIndex();
    OdGiNestedLine kept;
    const void* drawsLike = nullptr;
    constexpr OdUInt32 kAskedAtOnce = 16;
    OdDbStub* alikeIds[kAskedAtOnce];
    while (runsTaken && !worldDraw->regenAborted()) {
      OdUInt32 taken = 0;
      OdUInt32 next = last + 1;
      while (runLength < kRunLength && next < count) {
        OdDbStub* const stub = stubs[next];
        if (odDbStubIsNullOrErased(stub)) {
          ++next;
          continue;
        }
        if (!odDbIsUnloaded(stub) || !keptContext->keptLineOf(stub, kept, drawsLike)) break;
        const OdDbObject* model = keptModels.find(drawsLike);
        const OdDbObject* previous =
            runLength ? static_cast<const OdDbObject*>(run[runLength - 1].drawable) : lastLine;
        if (!model || !previous ||
            (previous != model && !odDbTraitsForDrawAsBefore(model, previous)))
          break;
        kept.drawable = model;
        run[runLength++] = kept;
        ++taken;
        last = next++;
        // The lines after it that draw like it join it at once, drawn in the model's place, a
        // few ids at a time: a layer's lines mostly come in long runs, but not always.
        while (runLength < kRunLength && next < count) {
          const OdUInt32 asked = std::min({kAskedAtOnce, kRunLength - runLength, count - next});
          for (OdUInt32 i = 0; i < asked; ++i) alikeIds[i] = stubs[next + i];
          const OdUInt32 alike =
              keptContext->keptLinesLike(alikeIds, asked, drawsLike, run + runLength);
          for (OdUInt32 i = 0; i < alike; ++i) run[runLength + i].drawable = model;
          runLength += alike;
          taken += alike;
          next += alike;
          if (alike != 0) last = next - 1;
          if (alike < asked) break;
        }
      }
      if (taken == 0) break;
      const std::uint64_t spent = walk.spendUpTo(taken);
      if (spent < taken) {
        runLength -= OdUInt32(taken - spent);
        return false;
      }
      // A run cut short by a line that does not join it: that line is the walk's next.
      if (runLength < kRunLength) break;
      drawRun();
    }
    it->standAt(last);
    return true;
  };
  for (; !it->done() && !worldDraw->regenAborted(); it->step(true, true)) {
    OdDbStub* const stub = it->objectId().stub();
    if (noLock && stub) {
      OdDbStub* target = stub->hasFlag(OdDbStubFlags::kRedirected) ? stub->redirectTarget() : stub;
      if (target) target->setFlags(OdDbStubFlags::kNoLock, true);
    }
    if (!walk.spend()) {
      if (noted) listing->abandon();
      break;
    }
    if (noted && noted->covers(stub)) {
      listing->listUnopened(stub);
      continue;
    }
    const OdDbObjectId id = it->objectId();
    if (leftOut.any() && !id.isNull()) {
      const OdDbStub* layer = odDbEntityLayerInPlace(id);
      if (layer && leftOut.leavesOut(layer)) {
        listing->listUnopened(stub);
        continue;
      }
    }
    // A line left in its file joins a run drawn in the place of the first line of its traits
    // the walk opened (its model), without its own object made: its traits follow from its
    // layer alone. The first of each is opened, drawn and held as the model.
    OdGiNestedLine kept;
    const void* drawsLike = nullptr;
    if (runsTaken && keptContext && !id.isNull() && odDbIsUnloaded(stub) &&
        keptContext->keptLineOf(stub, kept, drawsLike)) {
      const OdDbObject* model = keptModels.find(drawsLike);
      const OdDbObject* previous =
          runLength ? static_cast<const OdDbObject*>(run[runLength - 1].drawable) : lastLine;
      // A line after its model, or after a line drawn in its place, takes the same traits.
      if (model && previous && (previous == model || odDbTraitsForDrawAsBefore(model, previous))) {
        kept.drawable = model;
        run[runLength] = kept;
        if (++runLength == kRunLength) drawRun();
        if (!noLock && !takeKeptLines()) break;
        continue;
      }
      // Else it is opened and drawn, and held as the model of the lines after it: a run
      // follows on from it.
      drawRun();
      OdDbObjectPtr opened = id.openObject(OdDb::kForRead);
      if (opened.isNull()) continue;
      geometry.drawNested(opened.get());
      OdGePoint3d ends[2];
      OdGeVector3d normal;
      lastLine = opened->lineWhileClosed(ends, normal) ? opened.get() : nullptr;
      keptModels.keep(drawsLike, std::move(opened));
      continue;
    }
    if (runsTaken && lastLine && !id.isNull()) {
      const OdDbObject* previous =
          runLength ? static_cast<const OdDbObject*>(run[runLength - 1].drawable) : lastLine;
      if (odDbNestedLineInPlace(id, previous, run[runLength])) {
        if (++runLength == kRunLength) drawRun();
        continue;
      }
    }
    drawRun();
    drawOpened(id, it.get());
  }
  drawRun();
  // What measuring the block read back for this draw has been drawn.
  if (OdDbPictureMemo* memo = self ? OdDbPictureMemo::servingDrawing(record->database()) : nullptr)
    memo->letGoReadBack(self);
  return true;
}
