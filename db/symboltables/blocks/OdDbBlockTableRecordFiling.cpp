// The DWG and DXF fields of block table records. The same DWG operations serve the copy, undo,
// paging, reference-collecting and cloning filers; the filer kind decides what is carried.
#include <algorithm>
#include <cstdint>
#include <utility>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

// Markers as views whose length the compiler counts: every record asks for them.
using namespace std::string_view_literals;

namespace {
bool endsWithDigit(const OdString& name) {
  const int n = name.getLength();
  return n > 0 && name[n - 1] >= u'0' && name[n - 1] <= u'9';
}

// The entity ids of a block: a count and hard-owner ids, or for DWG files up to version 23 the
// first and last entity of the chain the entities themselves carry.
void writeEntityIds(OdDbDwgFiler* filer, const OdDbCompactIdList& ids) {
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() <= OdDb::vAC15) {
    filer->wrSoftPointerId(ids.isEmpty() ? OdDbObjectId() : ids[0]);
    filer->wrSoftPointerId(ids.isEmpty() ? OdDbObjectId() : ids.last());
    return;
  }
  filer->wrInt32(OdInt32(ids.length()));
  for (const OdDbObjectId id : ids) filer->wrHardOwnershipId(id);
}

void readEntityIds(OdDbDwgFiler* filer, OdDbBlockTableRecordImpl* record) {
  record->m_entities.clear();
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() <= OdDb::vAC15) {
    // The first and last entity of the chain the entities carry themselves: the loader lists
    // the block's entities from the chain, so the record keeps neither.
    (void)filer->rdSoftPointerId();
    (void)filer->rdSoftPointerId();
    return;
  }
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  // The loader's own filer: every entity of the drawing is listed here, its id read inline. Each
  // id takes at least a byte of the record's handle stream, which bounds the room the file's
  // count can ask for.
  if (filer->filerType() == OdDb::kFileFiler) {
    if (OdDwgFileStream* stream = odCachedCrossCast<OdDwgFileStream>(filer)) {
      const DwgBitReader* handles = stream->handles();
      const OdUInt64 room = (handles ? handles->bitsLeft() : stream->main().bitsLeft()) / 8;
      const OdUInt32 capacity = OdUInt32(std::min<OdUInt64>(OdUInt64(count), room));
      // The list keeps the ids read before a failure.
      OdDbCompactIdList& list = record->m_entities;
      list.reserve(capacity);
      // In runs, each resolved at once; a reference the run stops before is read alone.
      OdDbObjectId run[64];
      for (OdUInt32 left = OdUInt32(count); left > 0;) {
        const std::size_t got =
            stream->readIds(OdDb::kHardOwnershipRef, std::min<OdUInt32>(left, 64), run);
        for (std::size_t i = 0; i < got; ++i)
          if (!run[i].isNull()) list.append(run[i]);
        left -= OdUInt32(got);
        if (got == 0) {
          const OdDbObjectId id = stream->rdHardOwnershipId();
          if (!id.isNull()) list.append(id);
          --left;
        }
      }
      return;
    }
  }
  // The count comes from the file: grow only as far as ids actually arrive.
  record->m_entities.reserve(OdUInt32(std::min<OdInt32>(count, 4096)));
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdHardOwnershipId();
    if (!id.isNull()) record->m_entities.append(id);
  }
}
}  // namespace

void OdDbBlockTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  const OdDbBlockTableRecordImpl* record = blockImpl();
  const OdDb::FilerType kind = filer->filerType();
  const int version = filer->dwgVersion();
  if (kind != OdDb::kFileFiler && kind != OdDb::kIdXlateFiler && kind != OdDb::kDeepCloneFiler &&
      kind != OdDb::kWblockCloneFiler)
    filer->wrString(record->m_fullName);
  const OdUInt8 flags = record->flags();
  filer->wrBool((flags & OdDbBlockTableRecordImpl::kAnonymous) != 0);
  filer->wrBool((flags & OdDbBlockTableRecordImpl::kHasAttributeDefinitions) != 0);
  filer->wrBool((flags & OdDbBlockTableRecordImpl::kExternalReference) != 0);
  filer->wrBool((flags & OdDbBlockTableRecordImpl::kOverlay) != 0);
  if (version > 21) filer->wrBool((record->m_secondFlags & OdDbBlockTableRecordImpl::kXrefUnloaded) != 0);
  filer->wrHardOwnershipId(record->m_beginId);
  if (record->isXrefOrOverlay()) {
    if (kind == OdDb::kCopyFiler || kind == OdDb::kPageFiler) {
      filer->wrInt16(OdInt16(record->m_secondFlags));
      // The attached drawing travels as a pointer-sized value; the reader takes a reference of
      // its own, so the counts stay balanced however many copies are made.
      if (flags & OdDbSymbolTableRecordImpl::kXrefResolved)
        filer->wrInt64(OdInt64(reinterpret_cast<std::uintptr_t>(record->heldXrefDatabase())));
    } else if ((kind == OdDb::kIdFiler || kind == OdDb::kPurgeFiler) &&
               record->heldXrefDatabase()) {
      OdDbObjectPtr modelSpace = record->heldXrefDatabase()->idOfModelSpaceBlock().openObject();
      const OdDbCompactIdList ids =
          dynamic_cast<OdDbBlockTableRecord*>(modelSpace.get())
              ? OdDbBlockTableRecordImpl::getImpl(modelSpace.get())->m_entities
              : OdDbCompactIdList();
      writeEntityIds(filer, ids);
    }
  } else if (kind == OdDb::kWblockCloneFiler && !record->layoutId().isNull()) {
    // A layout's entities are cloned with the layout itself.
    filer->wrInt32(0);
  } else {
    writeEntityIds(filer, record->m_entities);
  }
  filer->wrHardOwnershipId(record->m_endId);
  filer->wrPoint3d(record->origin());
  filer->wrString(record->xrefPathName());
  if (version > 21) {
    const bool undo = kind == OdDb::kUndoFiler;
    for (const OdDbObjectId& id : record->m_referenceIds) {
      if (!undo && id.isErased()) continue;
      filer->wrUInt8(1);
      filer->wrSoftPointerId(id);
    }
    for (const OdDbObjectId& id : record->nestedXrefIds()) {
      if (id.isErased()) continue;
      filer->wrUInt8(2);
      filer->wrSoftPointerId(id);
      filer->addReference(id, OdDb::kSoftPointerRef);
    }
    filer->wrUInt8(0);
    filer->wrHardPointerId(record->layoutId());
    filer->wrString(record->description());
    const std::vector<OdUInt8>& preview = record->preview();
    filer->wrInt32(OdInt32(preview.size()));
    if (!preview.empty()) filer->wrBytes(preview.data(), OdUInt32(preview.size()));
  }
  if (version > 25) {
    filer->wrInt16(record->m_insertUnits);
    filer->wrBool(record->m_explodable != 0);
    filer->wrUInt8(record->m_blockScaling);
  }
}

OdResult OdDbBlockTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbBlockTableRecordImpl* record = blockImpl();
  const OdDb::FilerType kind = filer->filerType();
  const int version = filer->dwgVersion();
  switch (kind) {
    case OdDb::kFileFiler:
      record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, false);
      record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed | OdDbBlockTableRecordImpl::kNameNotGenerated, false);
      record->m_fullName = record->m_name;
      break;
    case OdDb::kDeepCloneFiler:
    case OdDb::kWblockCloneFiler: record->m_fullName = record->m_name; break;
    case OdDb::kIdXlateFiler: break;
    default: {
      record->m_fullName = filer->rdString();
      OdString baseName = record->m_fullName;
      OdString full;
      odNormalizeBlockName(baseName, full, 33);
      record->m_name = baseName;
      break;
    }
  }
  record->setFlag(OdDbBlockTableRecordImpl::kAnonymous, filer->rdBool());
  record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, filer->rdBool());
  record->setFlag(OdDbBlockTableRecordImpl::kExternalReference, filer->rdBool());
  record->setFlag(OdDbBlockTableRecordImpl::kOverlay, filer->rdBool());
  if (version > 21) record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefUnloaded, filer->rdBool());
  record->m_beginId = filer->rdHardOwnershipId();
  if (record->isXrefOrOverlay()) {
    const bool writtenResolved = (record->flags() & OdDbSymbolTableRecordImpl::kXrefResolved) != 0;
    if (kind == OdDb::kUndoFiler) {
      if (!record->heldXrefDatabase())
        record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, false);
    } else {
      record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, false);
      record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, false);
    }
    if (kind == OdDb::kFileFiler) record->setFlag(OdDbSymbolTableRecordImpl::kReferenced, false);
    if (kind == OdDb::kFileFiler || kind == OdDb::kUndoFiler || kind == OdDb::kIdXlateFiler ||
        kind == OdDb::kDeepCloneFiler || kind == OdDb::kWblockCloneFiler)
      record->m_entities.clear();
    if (kind == OdDb::kCopyFiler || kind == OdDb::kPageFiler) {
      record->m_secondFlags = OdUInt16(filer->rdInt16());
      if (writtenResolved) {
        // The stored pointer replaces the attached drawing: this record takes a reference of
        // its own and releases the one it held.
        auto* database = reinterpret_cast<OdDbDatabase*>(std::uintptr_t(filer->rdInt64()));
        record->setXrefDatabase(database);
        record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, database != nullptr);
      }
    }
  } else {
    readEntityIds(filer, record);
  }
  record->setSecondFlag(OdDbBlockTableRecordImpl::kBeingDrawn | OdDbBlockTableRecordImpl::kTransient, false);
  record->m_endId = filer->rdHardOwnershipId();
  record->setOriginField(filer->rdPoint3d());
  // A path read from a file joins the drawing's file dependencies now; copies and undo only
  // carry the name.
  record->changeXrefPath(filer->rdString(), record->database(), kind == OdDb::kFileFiler);
  if (version > 21) {
    record->m_referenceIds.clear();
    if (record->m_rare) record->m_rare->nestedXrefIds.clear();
    const bool undo = kind == OdDb::kUndoFiler;
    const bool noDatabase = kind == OdDb::kFileFiler && !filer->database();
    for (;;) {
      const OdUInt8 tag = filer->rdUInt8();
      if (tag == 0) break;
      if (tag != 1 && tag != 2) continue;
      const OdDbObjectId id = filer->rdSoftPointerId();
      if (tag == 2) {
        if (!id.isErased()) record->editRare().nestedXrefIds.append(id);
      } else if (undo || (!noDatabase && !id.isErased())) {
        record->m_referenceIds.append(id);
      }
    }
    record->setLayoutIdField(filer->rdHardPointerId());
    record->setDescriptionField(filer->rdString());
    std::vector<OdUInt8> preview = filer->rdCountedBytes(filer->rdInt32());
    if (record->m_rare || !preview.empty()) record->editRare().preview = std::move(preview);
  }
  if (version > 25) {
    record->m_insertUnits = filer->rdInt16();
    record->m_explodable = filer->rdBool() ? 1 : 0;
    record->m_blockScaling = filer->rdUInt8();
  }
  if (kind == OdDb::kFileFiler) {
    const OdString& full = record->m_fullName;
    if (full.getLength() >= 3 && full[0] == u'*' && endsWithDigit(full)) {
      record->setNameFromFile(full, version, filer->auditInfo() != nullptr);
    } else if (record->isAnonymous() && (odIsModelSpaceName(full) || odIsPaperSpaceName(full))) {
      record->setFlag(OdDbBlockTableRecordImpl::kAnonymous, false);
    }
    OdDbObjectPtr begin = record->m_beginId.openObject(OdDb::kForWrite, true);
    if (!begin.isNull() && !(begin->owningObjectId() == selfId())) {
      const OdString text = odFormatMessage(621, odDbGetObjectName(begin.get()).c_str());
      if (OdDbAuditInfo* audit = filer->auditInfo()) {
        audit->printError(odDbGetObjectName(this), text, odFormatMessage(508), odFormatMessage(529));
        audit->addErrorsFound(1);
        audit->addErrorsFixed(1);
      } else if (OdDbDatabase* db = hostDatabase(); db && db->appServices()) {
        db->appServices()->warning(odDbGetObjectName(this) + u": " + text);
      }
      begin->assignOwner(selfId());
    }
  }
  if (kind == OdDb::kUndoFiler) record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  return eOk;
}

void OdDbBlockTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfFields(filer);
  const OdDbBlockTableRecordImpl* record = blockImpl();
  const int version = filer->dwgVersion();
  if (version <= 21) return;
  if (filer->filerType() == OdDb::kBagFiler) filer->wrObjectId(360, record->m_beginId);
  filer->wrObjectId(340, record->layoutId());
  if (!record->preview().empty())
    filer->wrBinaryChunk(310, record->preview().data(), OdUInt32(record->preview().size()));
  if (!record->m_referenceIds.isEmpty()) {
    filer->wrString(102, OdString(u"{BLKREFS"));
    for (const OdDbObjectId& id : record->m_referenceIds) filer->wrObjectId(331, id);
    for (const OdDbObjectId& id : record->nestedXrefIds()) filer->wrObjectId(332, id);
    filer->wrString(102, OdString(u"}"));
  }
  if (version >= 26) {
    filer->wrInt16(70, record->m_insertUnits);
    filer->wrInt8(280, OdInt8(record->m_explodable ? 1 : 0));
    filer->wrInt8(281, OdInt8(record->m_blockScaling));
  }
}

OdResult OdDbBlockTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassNamed(u"AcDbBlockTableRecord"sv)) return eOk;
  OdDbBlockTableRecordImpl* record = blockImpl();
  if (record->m_rare) {
    record->m_rare->preview.clear();
    record->m_rare->nestedXrefIds.clear();
  }
  record->m_referenceIds.clear();
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 2: {
        // Generated names ("*D2", "*Paper_Space0") keep their prefix as base name, so the table
        // neither numbers them again when adding them nor misses them when an insert names them;
        // the numbers are given again by position once the read is over. An empty name is
        // left to the table, which gives it a generated name of its own.
        const OdString name = filer->rdString();
        if (name.isEmpty()) {
          record->m_fullName = record->m_name = name;
        } else {
          record->setNameFromFile(name, filer->dwgVersion(), filer->auditInfo() != nullptr);
        }
        break;
      }
      case 70: record->m_insertUnits = filer->rdInt16(); break;
      case 280: record->m_explodable = filer->rdInt8() != 0 ? 1 : 0; break;
      case 281: record->m_blockScaling = OdUInt8(filer->rdInt8()); break;
      case 310: {
        const std::vector<OdUInt8> chunk = filer->rdBinaryChunk();
        std::vector<OdUInt8>& preview = record->editRare().preview;
        preview.insert(preview.end(), chunk.begin(), chunk.end());
        break;
      }
      case 340:
        record->setLayoutIdField(filer->rdObjectId());
        break;
      case 102: {
        const OdString text = filer->rdString();
        if (text.isEmpty() || text[0] != u'{') break;
        // Read to the matching close; block references register themselves, so only the
        // nested external references (332) are taken.
        int depth = 1;
        while (depth > 0 && !filer->atEOF() && !filer->atEndOfObject()) {
          const int code = filer->nextItem();
          if (code == 102) {
            const OdString inner = filer->rdString();
            if (!inner.isEmpty() && inner[0] == u'{') ++depth;
            else if (!inner.isEmpty() && inner[0] == u'}') --depth;
          } else if (code == 332 && depth == 1 && text == u"{BLKREFS") {
            record->editRare().nestedXrefIds.append(filer->rdObjectId());
          }
        }
        break;
      }
      default: break;
    }
  }
  return eOk;
}
