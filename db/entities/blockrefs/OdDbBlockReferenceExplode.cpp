// Exploding a block reference into the block's entities placed by the insertion matrix, and the
// extents measured through such an explode.
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
// Marks a block as being measured for as long as the scope lasts, so that a block that inserts
// itself stops the recursion, and an exception cannot leave the mark behind (which would make
// the block unmeasurable for the rest of the session).
class MeasuringScope {
 public:
  // A null record, or an object that is not a block table record, leaves the scope not entered,
  // just as a block already being measured does.
  explicit MeasuringScope(const OdDbObject* record)
      : m_impl(dynamic_cast<const OdDbBlockTableRecord*>(record) ? OdDbBlockTableRecordImpl::getImpl(record) : nullptr) {
    // A mark found set belongs to an outer scope. Dropping the pointer keeps this destructor from
    // clearing it while that measurement is still running.
    if (!m_impl || (m_impl->m_secondFlags & OdDbBlockTableRecordImpl::kComputingExtents)) {
      m_impl = nullptr;
      return;
    }
    m_impl->setSecondFlag(OdDbBlockTableRecordImpl::kComputingExtents, true);
  }
  ~MeasuringScope() {
    if (m_impl) m_impl->setSecondFlag(OdDbBlockTableRecordImpl::kComputingExtents, false);
  }
  MeasuringScope(const MeasuringScope&) = delete;
  MeasuringScope& operator=(const MeasuringScope&) = delete;
  bool entered() const { return m_impl != nullptr; }

 private:
  OdDbBlockTableRecordImpl* m_impl;
};

// Walks up the class chain, so classes derived from the attribute definition match too.
bool isAttributeDefinition(const OdRxObject* object) {
  for (OdRxClass* cls = object->isA(); cls; cls = cls->parent())
    if (cls->name() == OdString(u"AcDbAttributeDefinition")) return true;
  return false;
}
}  // namespace

// Pieces are appended to what the array already holds. An entity that cannot be opened or copied
// is skipped, and the result is eOk once at least one piece was made.
OdResult OdDbBlockReference::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdDbBlockReferenceImpl* impl = refImpl();
  // A held block takes precedence over the block id.
  OdDbObjectPtr record = impl->m_heldBlock.isNull() ? impl->m_blockId.openReferencedOrThrow() : impl->m_heldBlock;
  if (!OdDbBlockRefRecord::isBlockRecord(record.get())) throw OdError_NotThatKindOfClass();
  if (!OdDbBlockRefRecord::isExplodable(record.get())) return eCannotExplodeEntity;
  const OdGeMatrix3d xform = impl->blockTransform();
  bool any = false;
  for (const OdDbObjectId& id : OdDbBlockRefRecord::entityIds(record.get())) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead).get());
    if (entity.isNull()) continue;
    OdDbEntityPtr piece;
    if (entity->getTransformedCopy(xform, piece) != eOk || piece.isNull()) continue;
    pieces.append(OdRxObjectPtr(piece.get()));
    any = true;
  }
  return any ? eOk : eCannotExplodeEntity;
}

// Grows the caller's box and never resets it; on eInvalidExtents the box is as it was passed in.
OdResult OdDbBlockReference::extentsByExplode(OdGeExtents3d& extents, const OdGeMatrix3d& xform) const {
  assertReadEnabled();
  OdDbObjectPtr record = refImpl()->openBlockRecord();
  if (record.isNull()) return eInvalidExtents;
  if (OdDbBlockRefRecord::xrefStatus(record.get()) >= OdDbBlockRefRecord::kNotFound) {
    OdGeExtents3d own;
    if (geometricExtents(own) != eOk) return eInvalidExtents;
    extents.addExt(own.transformBy(xform));
    return eOk;
  }
  // Must stand before the explode and last through the loop, since the nested calls below are what
  // can come back to this block.
  MeasuringScope scope(record.get());
  if (!scope.entered()) return eInvalidExtents;
  OdRxObjectPtrArray pieces;
  if (explode(pieces) != eOk) return eInvalidExtents;
  bool any = false;
  for (const OdRxObjectPtr& piece : pieces) {
    // The pieces already carry this insertion, so xform is handed on unchanged: with a plain
    // insertion at x = 10, a point at x = 1 arrives as 11.
    if (const OdDbBlockReference* nested = dynamic_cast<const OdDbBlockReference*>(piece.get())) {
      // The call stands left of the || so that it still runs once any is true.
      any = nested->extentsByExplode(extents, xform) == eOk || any;
      continue;
    }
    const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(piece.get());
    // A block holding nothing but attribute definitions therefore has no extents here.
    if (!entity || isAttributeDefinition(entity)) continue;
    OdGeExtents3d own;
    if (entity->geometricExtents(own) == eOk) {
      extents.addExt(own.transformBy(xform));
      any = true;
    }
  }
  return any ? eOk : eInvalidExtents;
}
