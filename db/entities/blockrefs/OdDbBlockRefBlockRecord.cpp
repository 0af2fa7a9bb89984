/*
 * Answers a block reference's questions about the record it inserts, taking a pointer to an object
 * of some class or null. The queries first narrow that pointer through asRecord or recordImpl, and
 * one that is no block table record gets a neutral answer (an empty name, the origin, false,
 * eInvalidExtents), so a caller may pass on the result of an open untested. The calls that change
 * the list of references do no narrowing and hand the object to the record's class as it is.
 */
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"

#include <cassert>
#include <cstring>
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace OdDbBlockRefRecord {
namespace {
// Asked of the class descriptor, cheaper than a dynamic_cast: a read asks it at every INSERT.
const OdDbBlockTableRecord* asRecord(const OdDbObject* record) {
  // A block record of the class itself (nearly every one) is told without walking the classes.
  const auto* block = record && (record->isA() == OdDbBlockTableRecord::desc() ||
                                 record->isKindOf(OdDbBlockTableRecord::desc()))
                          ? static_cast<const OdDbBlockTableRecord*>(record)
                          : nullptr;
  // The static_cast above relies on the class descriptor alone; a debug build checks that the C++
  // type agrees with it, for null as well.
  assert(block == dynamic_cast<const OdDbBlockTableRecord*>(record));
  return block;
}
// The class test comes first, so getImpl is asked only of a block table record, and callers need
// one null test for both a null object and one of another class.
const OdDbBlockTableRecordImpl* recordImpl(const OdDbObject* record) {
  return asRecord(record) ? OdDbBlockTableRecordImpl::getImpl(record) : nullptr;
}
}  // namespace

bool isBlockRecord(const OdDbObject* record) { return asRecord(record) != nullptr; }

OdString name(const OdDbObject* record) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block ? block->getName() : OdString();
}

bool hasName(const OdDbObject* record, const OdString& name) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  // An object that is no block record matches no name, not even an empty one.
  if (!impl) return false;
  // A read asks with the name the record was read with: the same text mostly, compared before
  // the caseless compare. The record's name is looked at where it lies (what name() answers),
  // not copied, at every INSERT.
  const OdString& own = impl->m_fullName;
  const std::u16string_view ownText = own.view();
  const std::u16string_view text = name.view();
  // Equal sizes are required first, so memcmp cannot run past the shorter text. It counts bytes,
  // not characters, hence the factor sizeof(char16_t).
  if (ownText.size() == text.size() &&
      std::memcmp(ownText.data(), text.data(), text.size() * sizeof(char16_t)) == 0)
    return true;
  // Reached by texts that differ: "Door" asked of a record named "DOOR" fails the byte compare and
  // matches here.
  return own.iCompare(name) == 0;
}

void nameAddresses(const OdDbObject* record, const void* (&out)[OdDbNameIdMemo::Hints::kCount]) {
  // Another slot in Hints stops the build here until the assignments below fill it too.
  static_assert(OdDbNameIdMemo::Hints::kCount == 3, "the record, its name field, the text");
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  out[0] = impl ? record : nullptr;
  out[1] = impl ? &impl->m_fullName : nullptr;
  out[2] = impl ? impl->m_fullName.view().data() : nullptr;
}

// The origin also stands for "no record", so a caller that must tell the two apart asks
// isBlockRecord.
OdGePoint3d origin(const OdDbObject* record) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  return impl ? impl->origin() : OdGePoint3d::kOrigin;
}

// The record's number is passed on unconverted, so its numbering has to agree with XrefStatus.
int xrefStatus(const OdDbObject* record) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block ? block->xrefStatus() : kNotAnXref;
}

// Loading is a non-const call on the record, while a reference holds its block through a const
// pointer; the cast bridges the two.
void loadExternalDrawing(const OdDbObject* record) {
  if (const OdDbBlockTableRecord* block = asRecord(record))
    const_cast<OdDbBlockTableRecord*>(block)->loadExternalDrawingIfNeeded();
}

bool isExternalReference(const OdDbObject* record) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  return impl && impl->isXrefOrOverlay();
}

OdString xrefPath(const OdDbObject* record) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block ? block->pathName() : OdString();
}

bool isAnnotative(const OdDbObject* record) { return asRecord(record) && odDbHasAnnotativeMark(record); }

bool isExplodable(const OdDbObject* record) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block && block->isExplodable();
}

// Only the value 1 counts as uniform; setScaleFactors then refuses factors of unequal magnitude.
bool scalesUniformly(const OdDbObject* record) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block && block->blockScaling() == 1;
}

// The ids are a copy, so a caller may walk them while the block's own list changes.
std::vector<OdDbObjectId> entityIds(const OdDbObject* record) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  if (!impl) return {};
  return std::vector<OdDbObjectId>(impl->m_entities.begin(), impl->m_entities.end());
}

// `out` stays untouched when the object is no block record.
OdResult extents(const OdDbObject* record, OdGeExtents3d& out) {
  const OdDbBlockTableRecord* block = asRecord(record);
  return block ? block->geometricExtents(out) : eInvalidExtents;
}

bool leavesLayerOutOfPicture(const OdDbObject* record, const OdDbStub* layer) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  return impl && impl->leftOutOfPicture().leavesOut(layer);
}

bool addReferenceId(OdDbObject* record, const OdDbObjectId& referenceId) {
  return OdDbBlockTableRecord::addReferenceId(record, referenceId);
}

bool addReferenceIds(OdDbObject* record, const std::vector<OdDbObjectId>& referenceIds) {
  return OdDbBlockTableRecord::addReferenceIds(record, referenceIds);
}

bool removeReferenceId(OdDbObject* record, const OdDbObjectId& referenceId) {
  return OdDbBlockTableRecord::removeReferenceId(record, referenceId);
}

bool hasReferenceId(const OdDbObject* record, const OdDbObjectId& referenceId) {
  const OdDbBlockTableRecordImpl* impl = recordImpl(record);
  return impl && impl->m_referenceIds.contains(referenceId);
}
}  // namespace OdDbBlockRefRecord
