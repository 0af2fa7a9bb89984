#include "db/entities/blockrefs/OdDbBlockReferenceLoad.h"
#include <algorithm>
#include <cstdint>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObjectsAhead.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockRefMessages.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbPendingBlockReferences.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// The records of the references a load put aside: each as it is in memory (the load has just
// read it), else opened into `opened`. The references are mostly of one class: the last class
// found to be a block reference passes without the walks of its class chain (the objects, and
// so their classes, live through the step).
class PendingReferenceRecords {
 public:
  OdDbBlockReferenceImpl* of(const OdDbObjectId& id, OdDbObjectPtr& opened) {
    const OdRxObject* resident = odStubResidentObject(id.stub());
    if (resident && m_lastClass && resident->isA() == m_lastClass)
      return OdDbBlockReferenceImpl::getImpl(static_cast<const OdDbObject*>(resident));
    const OdDbObject* reference = odDbObjectOrNull(const_cast<OdRxObject*>(resident));
    if (!reference) {
      opened = id.openObject(OdDb::kForRead, true);
      reference = opened.get();
    }
    if (!reference || !reference->isKindOf(OdDbBlockReference::desc())) return nullptr;
    if (opened.isNull()) m_lastClass = reference->isA();
    return OdDbBlockReferenceImpl::getImpl(reference);
  }

 private:
  const OdRxClass* m_lastClass = nullptr;
};

OdDbObjectId findBlock(OdDbDatabase* db, const OdString& name) {
  OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

class BlockNameDxfLoadResolver : public DxfLoadResolver {
 public:
  ODRX_DECLARE_MEMBERS(BlockNameDxfLoadResolver);
  OdDbObjectId m_refId;
  OdString m_name;
  OdDbAuditInfo* m_auditInfo = nullptr;  // the loader's; it outlives the queue

  void resolve(OdDbDxfFiler* /*filer*/) override {
    if (m_refId.isNullOrErased()) return;
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(m_refId.openObject(OdDb::kForWrite).get());
    if (ref.isNull()) return;
    OdDbDatabase* db = ref->hostDatabase();
    if (!db) return;
    OdDbObjectId blockId = findBlock(db, m_name);
    if (blockId.isNull()) blockId = createBlock(db, ref.get());
    ref->setBlockTableRecord(blockId);
  }

 private:
  OdDbObjectId createBlock(OdDbDatabase* db, OdDbBlockReference* ref) {
    OdDbObjectPtr tableObject = db->idOfBlockTable().openObject(OdDb::kForWrite);
    OdDbRecordTable* table = odDbRecordTable(tableObject.get());
    if (!table) return OdDbObjectId();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    if (record.isNull()) return OdDbObjectId();
    // "*U12" becomes "*U": the table gives the anonymous block a number of its own.
    record->setName(!m_name.isEmpty() && m_name[0] == u'*' ? m_name.left(2) : m_name);
    const OdDbObjectId id = table->addRecord(record.get());
    const OdString missing = odDbBlockRefMessage(kBlkRefMsgRecordMissing, m_name.c_str());
    const OdString created = odDbBlockRefMessage(kBlkRefMsgCreated);
    if (m_auditInfo) {
      m_auditInfo->printError(odDbGetObjectName(ref), missing, odDbBlockRefMessage(kBlkRefMsgInvalid), created);
      m_auditInfo->addErrorsFound(1);
      m_auditInfo->addErrorsFixed(1);
    } else if (db->appServices()) {
      db->appServices()->warning(odDbGetObjectName(ref) + u": " + missing + u" - " + created);
    }
    return id;
  }
};

ODRX_NO_CONS_DEFINE_MEMBERS(BlockNameDxfLoadResolver, DxfLoadResolver)
}  // namespace

void odDbBlockRefDeferNameResolution(OdDbDxfFiler* filer, OdDbBlockReference* ref, const OdString& name) {
  auto* loader = dynamic_cast<OdDxfLoaderController*>(filer->controller());
  if (!loader || !ref->isInDatabase()) return;
  OdSmartPtr<BlockNameDxfLoadResolver> resolver(new OdRxObjectImpl<BlockNameDxfLoadResolver>(), kOdRxObjAttach);
  resolver->m_refId = ref->selfId();
  resolver->m_name = name;
  resolver->m_auditInfo = loader->auditInfo();
  loader->queue(resolver.get());
}

namespace {
// Orders the entries by their block's stub, each block's entries in the order they came (as a
// stable sort would): the blocks are found with a hash map and only they are sorted, which costs
// far less than sorting a drawing's hundreds of thousands of references.
// The blocks' numbers in order of first appearance, by stub: an open-addressed table (linear
// probing, at most half full, a power of two long). A drawing's INSERTs mostly alternate between
// many blocks, so the table is asked at nearly every entry: no node to allocate, no division.
class BlockNumbers {
 public:
  // The block's number; a block not seen before takes the next one (`added` says so).
  std::size_t numberOf(const OdDbStub* block, bool& added) {
    if ((m_count + 1) * 2 > m_slots.size()) grow();
    Slot& slot = m_slots[slotOf(block)];
    added = !slot.taken;
    if (added) slot = Slot{block, m_count++, true};
    return slot.number;
  }
  // Fetches where numberOf will look first for the block: asked a few entries ahead, it takes
  // the table's misses off the walk.
  void fetch(const OdDbStub* block) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[homeOf(block)]);
  }

 private:
  // Sixteen bytes: four slots to a cache line.
  struct Slot {
    const OdDbStub* block = nullptr;
    std::uint32_t number = 0;
    bool taken = false;
  };
  std::size_t homeOf(const OdDbStub* block) const {
    // Stubs are allocated objects: the low bits say little, the multiply spreads the rest.
    return std::size_t((reinterpret_cast<std::uintptr_t>(block) * 0x9E3779B97F4A7C15ULL) >> 20) &
           (m_slots.size() - 1);
  }
  std::size_t slotOf(const OdDbStub* block) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = homeOf(block);
    while (m_slots[at].taken && m_slots[at].block != block) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.taken) m_slots[slotOf(slot.block)] = slot;
  }
  std::vector<Slot> m_slots;
  std::uint32_t m_count = 0;
};

using PendingEntry = OdDbPendingBlockReferences::Entry;

// How far ahead of the grouping the blocks' slots of the number table are fetched.
constexpr std::size_t kFetchNumber = 16;

// Orders the entries by their block's stub in place, each block's entries in the order they
// came. The entries are what the read noted, a pair of ids each: besides them the grouping needs
// only a place of four bytes an entry, not a second list.
void groupEntriesByBlock(std::vector<PendingEntry>& entries) {
  BlockNumbers slotOfBlock;
  std::vector<const OdDbStub*> blocks;
  std::vector<std::uint32_t> counts;
  // Each entry's block number, then the place it goes to.
  std::vector<std::uint32_t> placeOfEntry(entries.size());
  // References of one block often follow one another: the last block's slot is asked first.
  const OdDbStub* lastBlock = nullptr;
  std::uint32_t lastSlot = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + kFetchNumber < entries.size())
      slotOfBlock.fetch(entries[i + kFetchNumber].block.stub());
    const OdDbStub* block = entries[i].block.stub();
    if (i == 0 || block != lastBlock) {
      bool added = false;
      lastSlot = std::uint32_t(slotOfBlock.numberOf(block, added));
      if (added) {
        blocks.push_back(block);
        counts.push_back(0);
      }
      lastBlock = block;
    }
    placeOfEntry[i] = lastSlot;
    ++counts[lastSlot];
  }
  std::vector<std::uint32_t> order(blocks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::uint32_t(i);
  std::sort(order.begin(), order.end(),
            [&blocks](std::uint32_t a, std::uint32_t b) { return blocks[a] < blocks[b]; });
  // Where each block's entries start in the result.
  std::vector<std::uint32_t> start(blocks.size());
  std::uint32_t next = 0;
  for (const std::uint32_t slot : order) {
    start[slot] = next;
    next += counts[slot];
  }
  for (std::uint32_t& place : placeOfEntry) place = start[place]++;
  // Each entry swapped to its place until the one that comes there is in it: every cycle of the
  // permutation closed in turn.
  for (std::size_t i = 0; i < entries.size(); ++i)
    while (placeOfEntry[i] != i) {
      const std::uint32_t to = placeOfEntry[i];
      std::swap(entries[i], entries[to]);
      std::swap(placeOfEntry[i], placeOfEntry[to]);
    }
}

// The references whose records are in memory, with their block: where a failed registration
// marks them.
struct ResidentReference {
  const OdDbStub* block;
  OdDbBlockReferenceImpl* record;
};

// Whether each reference still stands for the block it noted, asked in the order the references
// were read: the order the load laid their records out in memory, so the walk streams through
// them instead of jumping from one block's references to the next. A registration changes no
// reference, so the answers are those the registration would find. One that no longer stands
// is left with a null reference.
std::vector<ResidentReference> checkEntries(std::vector<PendingEntry>& entries) {
  std::vector<ResidentReference> residents;
  PendingReferenceRecords records;
  OdDbObjectsAhead ahead;
  const std::size_t count = entries.size();
  const auto stubAt = [&entries](std::size_t at) { return entries[at].reference.stub(); };
  for (std::size_t i = 0; i < count; ++i) {
    // A check follows three pointers, each waiting for the last (stub, record, the record's
    // data): the references ahead are fetched so that the check finds them in cache.
    ahead.fetch(i, count, stubAt);
    PendingEntry& entry = entries[i];
    // A reference left in its file was noted for the block its record names, and reads back
    // bound to it (OdDbObjectsOnDemand.h): it is not read for the check.
    if (odDbIsUnloaded(entry.reference.stub())) continue;
    OdDbObjectPtr opened;
    OdDbBlockReferenceImpl* impl = records.of(entry.reference, opened);
    const bool stands = impl && impl->m_registered && impl->m_blockId == entry.block;
    // An opened record is let go at the end of this step: its registered state is kept only
    // for records in memory, which is where a load leaves the references it read.
    if (!stands)
      entry.reference = OdDbObjectId();
    else if (opened.isNull())
      residents.push_back({entry.block.stub(), impl});
  }
  return residents;
}
}  // namespace

void odDbBlockRefRegisterPending(OdDbPendingBlockReferences& pending) {
  std::vector<PendingEntry> entries = pending.take();
  // The places of the grouping are four bytes: far more references than a read's memory holds.
  if (entries.size() >= std::size_t(UINT32_MAX)) throw OdError(eOutOfMemory);
  const std::vector<ResidentReference> residents = checkEntries(entries);
  groupEntriesByBlock(entries);
  std::vector<OdDbObjectId> references;
  std::vector<const OdDbStub*> failed;
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t end = first + 1;
    while (end < entries.size() && entries[end].block.stub() == entries[first].block.stub()) ++end;
    references.clear();
    for (std::size_t i = first; i < end; ++i)
      if (!entries[i].reference.isNull()) references.push_back(entries[i].reference);
    OdDbObjectPtr record = entries[first].block.openObject(OdDb::kForWrite);
    if (!OdDbBlockRefRecord::addReferenceIds(record.get(), references))
      failed.push_back(entries[first].block.stub());
    first = end;
  }
  if (failed.empty()) return;
  std::sort(failed.begin(), failed.end());
  for (const ResidentReference& resident : residents)
    if (std::binary_search(failed.begin(), failed.end(), resident.block))
      resident.record->m_registered = false;
}
