// Audits of symbol tables, their records and dictionaries. Each finding is one error line (the
// object, the value, the rule, the fix) and one error found; fixes are made only when the audit
// fixes errors.
#include <set>
#include "platform/filers/OdDbHandle.h"

#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdMessageTable.h"

namespace {
// Opens erased objects too, so an entry can still be reported by name. When the open fails the
// handle text stands in, which lets the audits call this for the very ids they have just found to
// be broken.
OdString nameOrHandle(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  return object.isNull() ? odDbHandleText(id) : odDbGetObjectName(object.get());
}

// Adds one total to the audit, as found and, in a fixing audit, also as fixed. Whoever adds a
// finding to that total must therefore pair it with a repair under the same wantsFixes test.
void countSymbolAuditErrors(OdDbAuditInfo* audit, int errors) {
  if (errors == 0) return;
  audit->addErrorsFound(errors);
  if (audit->wantsFixes()) audit->addErrorsFixed(errors);
}

// Gives null for a null object as well as for another kind of object, so the result of a failed
// open can be passed straight in and one test covers both cases.
OdDbBlockTableRecord* asBlock(OdDbObject* object) { return dynamic_cast<OdDbBlockTableRecord*>(object); }
}  // namespace

// ---- records ------------------------------------------------------------------------------------

OdString OdDbSymbolTableRecordImpl::generatedName() const {
  // The prefix comes from the application's message 494 when the record has a database with
  // services, and from the general message text when it has none or the first text is empty. The
  // handle makes the name differ between records of one database: handle 2F gives the prefix
  // followed by "_2F".
  OdDbDatabase* db = database();
  OdString prefix = db && db->appServices() ? db->appServices()->formatMessage(494) : OdString();
  if (prefix.isEmpty()) prefix = odFormatMessage(494);
  return prefix + u"_" + odDbHandleText(objectId());
}

// Returns 1 for an empty name or one with a refused character, else 0. The finding is counted
// whether or not it is fixed; the caller adds up the results and reports them.
int OdDbSymbolTableRecordImpl::auditName(OdDbObject* self, OdDbAuditInfo* audit) {
  const OdString own = name();
  const OdString selfName = odDbGetObjectName(self);
  if (own.isEmpty()) {
    const OdString replacement = generatedName();
    audit->printError(selfName, odFormatMessage(628), odFormatMessage(508), replacement);
    if (audit->wantsFixes()) {
      self->upgradeToWrite();
      assignName(replacement);
    }
    return 1;
  }
  // The result is a position, where 0 is a real finding (the first character) and only a negative
  // value means that the name is good.
  const int bad = verifyNameCharacters(own, false);
  if (bad < 0) return 0;
  OdString replacement = generatedName();
  // Keeps the external-reference prefix when the bad character comes after the bar. In "XREF|A?B"
  // the bar is at 4 and the "?" at 6, so "XREF|" stays in front of the generated name. In "A?B|C"
  // the bad character is at 1, before the bar at 3, so the whole name is replaced.
  const int bar = own.find(u'|');
  if (bar > 0 && bar < bad) replacement = own.left(bar + 1) + replacement;
  audit->printError(selfName, odFormatMessage(629), odFormatMessage(508), replacement);
  if (audit->wantsFixes()) {
    self->upgradeToWrite();
    assignName(replacement);
  }
  return 1;
}

// Brings three things into agreement: the dependent flag, the block id and the "block|name" form
// of the name. Records without the flag are dealt with first and return from that branch; the rest
// of the method handles those that have it. Returns the number of findings, which is 2 only when a
// stray block id and a stray bar are found together.
int OdDbSymbolTableRecordImpl::auditXrefDependency(OdDbObject* self, OdDbAuditInfo* audit) {
  const bool fix = audit->wantsFixes();
  // Taken before any repair, so the reports still show the record as it was found even after its
  // name has been replaced.
  const OdString selfName = odDbGetObjectName(self);
  const OdString own = name();
  // For "XREF|WALLS" the bar is at 4 and the block part is "XREF". A bar at position 0 gives an
  // empty block part and is no finding in the branch without the flag; auditName refuses such a
  // name because a bar may not come first.
  const int bar = own.find(u'|');
  const OdString blockPart = bar > 0 ? own.left(bar) : OdString();
  OdDbDatabase* db = database();
  // Finds a live block by name. An empty name or a record without database gives null, which the
  // callers' kind tests then turn down.
  auto findXrefBlock = [&](const OdString& blockName) -> OdDbObjectPtr {
    if (!db || blockName.isEmpty()) return OdDbObjectPtr();
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
    return blocks.isNull() ? OdDbObjectPtr() : blocks->findIdByName(blockName).openObject();
  };
  // With needPath the block must also say where its drawing is. A record already marked dependent
  // is held to that; a record only suspected of it from its name is not.
  auto isXrefBlock = [](OdDbObject* object, bool needPath) {
    OdDbBlockTableRecord* block = asBlock(object);
    return block && (block->isFromExternalReference() || block->isFromOverlayReference()) &&
           (!needPath || !block->pathName().isEmpty());
  };
  // Done once here because the repairs below write the flags, the id or the name in several
  // branches.
  if (fix) self->upgradeToWrite();
  if (!(flags() & kXrefDependent)) {
    if (!m_xrefBlockId.isNull()) {
      OdDbObjectPtr block = m_xrefBlockId.openObject();
      // The id is believed only when the name backs it up: the part before the bar must be the
      // name of the block the id opens, without regard to case. Then the flag is what is missing;
      // otherwise the id is what has to go.
      const bool named = asBlock(block.get()) && bar >= 1 && blockPart.iCompare(asBlock(block.get())->getName()) == 0;
      if (named) {
        audit->printError(selfName, odFormatMessage(537, (OdString(u"Is not externally dependent on an Xref, but XRefBlockId (") +
                                                        odDbHandleText(m_xrefBlockId) + u") is valid and name has vertical bar").c_str()),
                          odFormatMessage(508), odFormatMessage(523));
        if (fix) setFlag(kXrefDependent, true);
        return 1;
      }
      audit->printError(selfName, odFormatMessage(537, (OdString(u"Is not externally dependent on an Xref, but XRefBlockId (") +
                                                      odDbHandleText(m_xrefBlockId) + u") is not Null").c_str()),
                        odFormatMessage(508), odFormatMessage(524));
      if (fix) m_xrefBlockId = OdDbObjectId();
      int errors = 1;
      // With the id gone, a bar in the name would still claim a dependence, so the name is
      // replaced as well and counted as a second finding.
      if (bar >= 1) {
        const OdString replacement = generatedName();
        audit->printError(selfName, OdString(u"Non Xref-dependent record contains vertical bar."), odFormatMessage(508), replacement);
        if (fix) assignName(replacement);
        ++errors;
      }
      return errors;
    }
    if (bar > 0) {
      OdDbObjectPtr block = findXrefBlock(blockPart);
      // No id, but the name points at a block that is an external reference, so the link is
      // restored from the name: flag, resolved state and id together. If there is no such block,
      // the bar means nothing and the record gets a generated name.
      if (isXrefBlock(block.get(), false)) {
        audit->printError(selfName, OdString(u"Is not externally dependent on an Xref, but XRefBlockId (") + odDbHandleText(block->selfId()) +
                                        u") is valid and name has vertical bar",
                          odFormatMessage(508), odFormatMessage(523));
        if (fix) {
          setFlag(kXrefDependent, true);
          setFlag(kXrefResolved, asBlock(block.get())->isResolved());
          m_xrefBlockId = block->selfId();
        }
        return 1;
      }
      const OdString replacement = generatedName();
      audit->printError(selfName, OdString(u"Non Xref-dependent record contains vertical bar."), odFormatMessage(508), replacement);
      if (fix) assignName(replacement);
      return 1;
    }
    return 0;
  }
  OdDbObjectPtr block = m_xrefBlockId.openObject();
  // The id opens nothing, so the block is sought through the name before the dependence is given
  // up.
  if (block.isNull()) {
    OdDbObjectPtr named = findXrefBlock(blockPart);
    if (asBlock(named.get()) && asBlock(named.get())->isFromExternalReference() && !asBlock(named.get())->pathName().isEmpty()) {
      audit->printError(selfName, OdString(u"Is externally dependent on an Xref, but XRefBlockId (") + odDbHandleText(m_xrefBlockId) + u")",
                        odFormatMessage(526), odFormatMessage(508));
      if (fix) m_xrefBlockId = named->selfId();
      return 1;
    }
  }
  // Reached when no block could be recovered, or when the id opens something that is not an
  // external reference with a path. Both flags and the id are cleared together, since a resolved
  // state or a block id says nothing without dependence.
  if (block.isNull() || !isXrefBlock(block.get(), true)) {
    audit->printError(selfName, OdString(u"Is externally dependent on an Xref, but Xref BlockRecord (") + odDbHandleText(m_xrefBlockId) + u")",
                      OdString(u"Removed dependence"), odFormatMessage(508));
    if (fix) {
      setFlags(OdUInt8(flags() & ~(kXrefDependent | kXrefResolved)));
      m_xrefBlockId = OdDbObjectId();
    }
    return 1;
  }
  // The link is good and only the name lacks its prefix: a record "WALLS" that depends on block
  // "XREF" becomes "XREF|WALLS".
  if (bar < 0) {
    const OdString replacement = asBlock(block.get())->getName() + u"|" + own;
    audit->printError(selfName, OdString(u"Is externally dependent on an Xref, but name (") + own + u") has no vertical bar",
                      odFormatMessage(508), replacement);
    if (fix) assignName(replacement);
    return 1;
  }
  return 0;
}

// ---- tables -------------------------------------------------------------------------------------

void OdDbSymbolTable::auditObject(OdDbAuditInfo* audit) {
  OdDbObject::auditObject(audit);
  OdDbSymbolTableImpl* table = tableImpl();
  const bool fix = audit->wantsFixes();
  const OdString selfName = odDbGetObjectName(this);
  int errors = 0;
  // Holds the stubs met so far. The first item with an id keeps it, and each later one is the
  // duplicate.
  std::set<OdDbStub*> seen;
  for (OdUInt32 i = 0; i < table->m_items.size(); ++i) {
    const OdDbObjectId id = table->m_items[i];
    if (id.isNull() || id.isErased()) continue;
    if (!seen.insert(id.stub()).second) {
      audit->printError(selfName, odFormatMessage(698, odDbHandleText(id).c_str()), odFormatMessage(508), odFormatMessage(527));
      ++errors;
      // The item is emptied, not taken out of the vector, so the loop index and the item positions
      // held in the sorted index stay valid.
      if (fix) table->clearItem(i);
      continue;
    }
    OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
    if (record.isNull() || !table->acceptsRecordClass(record->isA())) {
      audit->printError(selfName, odFormatMessage(696, nameOrHandle(id).c_str()), odFormatMessage(508), odFormatMessage(527));
      ++errors;
      if (fix) table->clearItem(i);
      continue;
    }
    if (auto* named = dynamic_cast<OdDbSymbolTableRecord*>(record.get())) {
      OdDbSymbolTableRecordImpl* recordImpl = OdDbSymbolTableRecordImpl::getImpl(named);
      const int found = recordImpl->auditXrefDependency(named, audit) + recordImpl->auditName(named, audit);
      // Findings of the records are counted here, record by record; "errors" holds only those of
      // the table itself and is added once at the end.
      countSymbolAuditErrors(audit, found);
    }
  }
  if (table->takesPartInNameCheck(nullptr)) {
    // Sorting puts names that differ only in case next to each other, so comparing each name with
    // the one before it is enough to find the duplicates.
    table->ensureSorted();
    OdString previousName;
    OdUInt32 previousItem = 0;
    bool havePrevious = false;
    // The loop walks a copy, so renaming records and marking the index unsorted cannot disturb it.
    const std::vector<OdUInt32> order = table->m_sortedIndex.toVector();
    for (OdUInt32 item : order) {
      const OdDbObjectId id = table->m_items[item];
      if (id.isNull() || id.isErased()) continue;
      OdDbObjectPtr record = id.openObject();
      if (record.isNull() || !table->takesPartInNameCheck(record.get())) continue;
      const OdString name = odDbRecordNameOf(id);
      // Names that begin with "*" may occur more than once and are left out of the comparison.
      if (!name.isEmpty() && name[0] == u'*') continue;
      if (havePrevious && name.iCompare(previousName) == 0) {
        // The record added later gives way.
        const OdUInt32 later = std::max(item, previousItem);
        OdDbObjectPtr loser = table->m_items[later].openObject(OdDb::kForRead);
        OdDbSymbolTableRecordImpl* loserImpl = OdDbSymbolTableRecordImpl::getImpl(loser.get());
        const OdString replacement = loserImpl->generatedName();
        audit->printError(odDbGetObjectName(loser.get()),
                          OdString().format(u"Duplicate record name \"%ls\"", odDbRecordNameOf(table->m_items[later]).c_str()),
                          odFormatMessage(508), replacement);
        ++errors;
        if (fix) {
          loser->upgradeToWrite();
          loserImpl->assignName(replacement);
          // The new name no longer fits the record's place in the index, so the next ensureSorted
          // has to sort again.
          table->m_sorted = false;
        }
        // The survivor must stay the one compared with, so a third record of that name is caught
        // too. If items 2 and 5 share a name and 5 comes second, 5 is renamed and 2 stays as
        // previous; if 5 came first, 5 is still the one renamed and 2 takes its place below.
        if (later == item) continue;
      }
      previousName = name;
      previousItem = item;
      havePrevious = true;
    }
  }
  countSymbolAuditErrors(audit, errors);
}

// ---- dictionaries -------------------------------------------------------------------------------

void OdDbDictionary::auditObject(OdDbAuditInfo* audit) {
  OdDbObject::auditObject(audit);
  OdDbDictionaryImpl* dict = dictImpl();
  const bool fix = audit->wantsFixes();
  const OdString selfName = odDbGetObjectName(this);
  int errors = 0;
  if (dict->m_mergeStyle < 0 || dict->m_mergeStyle > 5) {
    audit->printError(selfName, OdString().format(u"Duplicate record cloning (merge) flag (%d)", int(dict->m_mergeStyle)),
                      odFormatMessage(503, 0, 5), odFormatMessage(514, 1));
    ++errors;
    if (fix) dict->m_mergeStyle = 1;
  }
  std::set<OdDbStub*> seen;
  for (OdUInt32 i = 0; i < dict->m_items.size(); ++i) {
    const OdDbObjectId id = dict->m_items[i].id;
    if (id.isNull() || id.isErased()) continue;
    if (seen.insert(id.stub()).second) continue;
    audit->printError(selfName, odFormatMessage(698, odDbHandleText(id).c_str()), odFormatMessage(508), odFormatMessage(527));
    ++errors;
    if (fix) {
      // removeAt takes a position in the sorted index, not an item index, so the entry that refers
      // to item i is looked up first. The loop stops after the removal because the positions have
      // changed.
      for (OdUInt32 p = 0; p < dict->m_sortedIndex.size(); ++p)
        if (dict->m_sortedIndex[p] == i) {
          dict->removeAt(p);
          break;
        }
    }
  }
  dict->ensureSorted();
  // Broken entries are collected first and removed afterwards, since removing them inside the loop
  // would change the index being walked.
  std::vector<OdDbObjectId> broken;
  for (OdUInt32 item : dict->m_sortedIndex) {
    OdDbObjectPtr entry;
    const OdDbObjectId id = dict->m_items[item].id;
    if (id.tryOpenReferenced(entry, OdDb::kForRead, true) != eOk || entry.isNull()) broken.push_back(id);
  }
  for (const OdDbObjectId& id : broken) {
    // The position is looked up anew for each id, as earlier removals may have moved it. An id
    // that is no longer listed is passed over, but a null id is reported in any case.
    OdUInt32 position = 0;
    if (!dict->findSortedEntryOfId(id, position) && !id.isNull()) continue;
    audit->printError(selfName, odFormatMessage(696, nameOrHandle(id).c_str()), odFormatMessage(508), odFormatMessage(527));
    ++errors;
    if (fix && dict->findSortedEntryOfId(id, position)) dict->removeAt(position);
  }
  countSymbolAuditErrors(audit, errors);
}
