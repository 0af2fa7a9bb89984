// Audits of block table records and of the block table: markers, the attribute-definition flag,
// the draw-order entry, anonymity and generated names, and the two space records.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

namespace {
OdString handleOrZeroText(const OdDbObjectId& id) {
  return id.isNull() ? OdString(u"(0)") : OdDbHandle(id.handle()).ascii();
}

// False for a null object, and also when no class of that name is registered, so a caller sees an
// unknown class as a mismatch.
bool isOfClass(const OdDbObject* object, const OdChar* name) {
  OdRxClassPtr cls = odrxFindClass(OdString(name));
  return object && cls && object->isKindOf(cls.get());
}

// Adds one method's findings to the audit's totals in one go. In fix mode each finding counts as
// fixed too, so a new check that raises `errors` needs its own repair under the fix flag.
void countBlockAuditErrors(OdDbAuditInfo* audit, int errors) {
  if (errors == 0) return;
  audit->addErrorsFound(errors);
  if (audit->wantsFixes()) audit->addErrorsFixed(errors);
}
}  // namespace

// Checks the base name, from which odNormalizeBlockName has already cut the number:
// "*Paper_Space3" arrives here as "*Paper_Space" and passes. An "*M..." or "*P..." name that is
// not a space's becomes "*N"; another "*" name is cut to two characters, so "*Dim" becomes "*D". A
// third character of '|' is left alone.
int OdDbBlockTableRecordImpl::auditName(OdDbObject* self, OdDbAuditInfo* audit) {
  int errors = OdDbSymbolTableRecordImpl::auditName(self, audit);
  const OdString base = m_name;
  if (base.getLength() < 2 || base[0] != u'*') return errors;
  OdString replacement;
  const OdChar second = base[1];
  if (second == u'M' || second == u'm') {
    if (base.iCompare(u"*Model_Space") != 0) replacement = OdString(u"*N");
  } else if (second == u'P' || second == u'p') {
    if (base.iCompare(u"*Paper_Space") != 0) replacement = OdString(u"*N");
  } else if (base.getLength() >= 3 && base[2] != u'|') {
    replacement = base.left(2);
  }
  // Still empty when no rule above objected to the name.
  if (replacement.isEmpty()) return errors;
  audit->printError(odDbGetObjectName(self), odFormatMessage(629), odFormatMessage(508), replacement);
  if (audit->wantsFixes()) {
    self->upgradeToWrite();
    // Both fields take the bare prefix. The number is added by renumberAnonymousName, which the
    // block table's audit calls with the record's position.
    m_fullName = replacement;
    m_name = replacement;
  }
  return errors + 1;
}

void OdDbBlockTableRecord::auditObject(OdDbAuditInfo* audit) {
  OdDbSymbolTableRecord::auditObject(audit);
  OdDbBlockTableRecordImpl* record = blockImpl();
  const bool fix = audit->wantsFixes();
  const OdString selfName = odDbGetObjectName(this);
  int errors = 0;

  // One row for each boundary marker. `slot` points into the record, so that a repair can replace
  // the id held there; the three numbers are the messages for each kind of finding.
  struct Marker {
    OdDbObjectId* slot;
    const OdChar* cls;
    int missing, erased, foreignOwner;
  };
  for (const Marker& marker : {Marker{&record->m_beginId, u"AcDbBlockBegin", 619, 620, 621},
                               Marker{&record->m_endId, u"AcDbBlockEnd", 622, 623, 624}}) {
    // Erased markers are opened as well, so that one of the right class is restored below rather
    // than taken for missing.
    OdDbObjectPtr object = marker.slot->openObject(OdDb::kForRead, true);
    if (isOfClass(object.get(), marker.cls)) {
      if (marker.slot->isErased()) {
        audit->printError(selfName, odFormatMessage(marker.erased), odFormatMessage(508), odFormatMessage(530));
        ++errors;
        if (fix) object->upgradeToWrite(), object->setErasedState(false);
      }
      const OdDbObjectId owner = object->owningObjectId();
      // A marker without an owner is no finding; one owned by another object is.
      if (!owner.isNull() && !(owner == selfId())) {
        audit->printError(selfName, odFormatMessage(marker.foreignOwner, handleOrZeroText(owner).c_str()), odFormatMessage(508),
                          odFormatMessage(526));
        ++errors;
        if (fix) {
          *marker.slot = OdDbObjectId();
          // openMarker creates a marker just when the slot is null, so the slot is emptied first.
          // With the old id still there it would hand back the same foreign marker.
          openMarker(*marker.slot, marker.cls, OdDb::kForRead);
        }
      }
    } else {
      audit->printError(selfName, odFormatMessage(marker.missing), odFormatMessage(508), odFormatMessage(526));
      ++errors;
      if (fix) {
        *marker.slot = OdDbObjectId();
        // Here a leftover id of the wrong class would make openMarker throw, hence the emptied
        // slot.
        openMarker(*marker.slot, marker.cls, OdDb::kForRead);
      }
    }
  }

  // The attribute definition flag is checked on blocks without a layout. The entities are the
  // evidence: the flag is set or cleared to match them.
  if (record->layoutId().isNull()) {
    bool found = false;
    OdRxClassPtr definition = odrxFindClass(OdString(u"AcDbAttributeDefinition"));
    for (const OdDbObjectId& id : record->m_entities) {
      // After the first definition the remaining entities are passed over without being opened.
      if (found || id.isErased()) continue;
      OdDbObjectPtr entity = id.openObject();
      found = !entity.isNull() && definition && entity->isA() == definition.get();
    }
    const bool flagged = (record->flags() & OdDbBlockTableRecordImpl::kHasAttributeDefinitions) != 0;
    if (flagged != found) {
      audit->printError(selfName, odFormatMessage(flagged ? 643 : 642), odFormatMessage(512),
                        odFormatMessage(flagged ? 522 : 523));
      ++errors;
      if (fix) record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, found);
    }
  }

  if (!xdictionaryId().isErased()) {
    OdDbDictionaryPtr xdict = OdDbDictionary::cast(xdictionaryId().openObject().get());
    const OdDbObjectId entry = xdict.isNull() ? OdDbObjectId() : xdict->getAt(u"ACAD_SORTENTS");
    if (!entry.isNull()) {
      OdDbObjectPtr table = entry.openObject(OdDb::kForRead, true);
      // An entry that cannot be opened fails both tests and is reported like one of the wrong
      // class. The repair takes the entry out of the dictionary and leaves the object itself
      // alone.
      if (!isOfClass(table.get(), u"AcDbSortentsTable") && !dynamic_cast<OdDbDrawOrderTable*>(table.get())) {
        audit->printError(selfName, odFormatMessage(625, handleOrZeroText(entry).c_str()), odFormatMessage(508),
                          odFormatMessage(527));
        ++errors;
        if (fix) {
          xdict->upgradeToWrite();
          xdict->remove(u"ACAD_SORTENTS");
        }
      }
    }
  }

  const OdString full = record->m_fullName;
  OdString upper = full;
  upper.makeUpper();
  // "*PAPER_SPACE" is 12 characters long, so numbered layouts such as "*Paper_Space0" count as
  // spaces too, while model space must match whole. By this rule "*D12" must carry the anonymous
  // flag, and "*Paper_Space0" and "Door" must not.
  const bool space = upper == u"*MODEL_SPACE" || upper.left(12) == u"*PAPER_SPACE";
  const bool expected = !space && full.getLength() >= 2 && full[0] == u'*';
  if (record->isAnonymous() != expected) {
    audit->printError(selfName, odFormatMessage(627, u"<Invalid Anonymous Flag>", full.c_str()), odFormatMessage(508),
                      odFormatMessage(expected ? 523 : 522));
    ++errors;
    if (fix) record->setFlag(OdDbBlockTableRecordImpl::kAnonymous, expected);
  }
  countBlockAuditErrors(audit, errors);
}

void OdDbBlockTable::auditObject(OdDbAuditInfo* audit) {
  OdDbSymbolTable::auditObject(audit);
  OdDbBlockTableImpl* table = blockTableImpl();
  const bool fix = audit->wantsFixes();
  const OdString selfName = odDbGetObjectName(this);
  int errors = 0;
  // Looks for items that do not belong in the list: the two space records, which have ids of their
  // own, and objects that are not block table records. A space record left here would be met twice
  // by the table's iterator.
  for (OdUInt32 k = 0; k < table->m_items.size(); ++k) {
    const OdDbObjectId id = table->m_items[k];
    if (id.isNull() || id.isErased()) continue;
    OdDbObjectPtr object = id.openObject(fix ? OdDb::kForWrite : OdDb::kForRead);
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    OdString finding;
    if (block && (id == table->m_modelSpaceId || id == table->m_paperSpaceId))
      finding = odFormatMessage(626, id == table->m_modelSpaceId ? u"*Model_Space" : u"*Paper_Space");
    else if (!block)
      finding = odFormatMessage(696, (object.isNull() ? handleOrZeroText(id) : odDbGetObjectName(object.get())).c_str());
    if (!finding.isEmpty()) {
      audit->printError(selfName, finding, odFormatMessage(508), odFormatMessage(527));
      ++errors;
      if (fix) table->clearItem(k);
      continue;
    }
    if (fix) {
      // The position becomes the number: base "*D" at item 12 gives "*D12", and a paper space at
      // item 3 gives "*Paper_Space3". Names without a leading '*' stay as they are.
      OdDbBlockTableRecordImpl::getImpl(block)->renumberAnonymousName(this, int(k));
      // hasReferences and getBlockReferenceIds read this list, so they find nothing in it until
      // references are added again.
      OdDbBlockTableRecordImpl::getImpl(block)->m_referenceIds.clear();
    }
  }
  OdDbDatabase* db = hostDatabase();
  // The version decides the expected names: up to 16 they begin with '$', above that with '*'. A
  // table without a database is checked as version 33.
  const int version = db ? db->fileVersion() : 33;
  struct Space {
    OdDbObjectId id;
    OdString expected;
    const OdChar* newName;
  };
  for (const Space& space : {Space{table->m_modelSpaceId, odModelSpaceName(version), u"*Model_Space"},
                             Space{table->m_paperSpaceId, odPaperSpaceName(version), u"*Paper_Space"}}) {
    // A space id that is not set is passed over without a finding.
    if (space.id.isNull()) continue;
    OdDbObjectPtr object = space.id.openReferencedOrThrow(fix ? OdDb::kForWrite : OdDb::kForRead, true);
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    // Unlike a wrong item in the list, a space id that leads to another kind of object ends the
    // audit with an exception.
    if (!block) throw OdError_NotThatKindOfClass();
    OdDbBlockTableRecordImpl* blockImplPtr = OdDbBlockTableRecordImpl::getImpl(block);
    if (fix) blockImplPtr->m_referenceIds.clear();
    // Case is ignored, so "*MODEL_SPACE" passes for "*Model_Space".
    if (blockImplPtr->m_fullName.iCompare(space.expected) != 0) {
      audit->printError(selfName, odFormatMessage(627, space.expected.c_str(), blockImplPtr->m_fullName.c_str()),
                        odFormatMessage(508), odFormatMessage(529));
      ++errors;
      if (fix) blockImplPtr->assignName(space.newName);
    }
  }
  countBlockAuditErrors(audit, errors);
}
