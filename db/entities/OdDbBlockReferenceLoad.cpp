#include "db/entities/OdDbBlockReferenceLoad.h"
#include <algorithm>
#include <cstdint>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbObjectsAhead.h"
#include "db/core/OdDbObjectsOnDemand.h"
#include "db/core/OdDbResidentObject.h"
#include "db/entities/OdDbBlockRefBlockRecord.h"
#include "db/entities/OdDbBlockRefMessages.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/symboltables/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbPendingBlockReferences.h"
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

// A pending reference with the outcome of its check: whether it still stands for its block, and
// its record when that is in memory (where a failed registration marks it).
struct CheckedEntry {
  OdDbObjectId block;
  OdDbObjectId reference;
  OdDbBlockReferenceImpl* resident = nullptr;
  bool stands = false;
};

// How far ahead of the grouping the blocks' slots of the number table are fetched.
constexpr std::size_t kFetchNumber = 16;

void groupEntriesByBlock(std::vector<CheckedEntry>& entries) {
  BlockNumbers slotOfBlock;
  std::vector<const OdDbStub*> blocks;
  std::vector<std::size_t> counts;
  std::vector<std::size_t> slotOfEntry(entries.size());
  // References of one block often follow one another: the last block's slot is asked first.
  const OdDbStub* lastBlock = nullptr;
  std::size_t lastSlot = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + kFetchNumber < entries.size())
      slotOfBlock.fetch(entries[i + kFetchNumber].block.stub());
    const OdDbStub* block = entries[i].block.stub();
    if (i == 0 || block != lastBlock) {
      bool added = false;
      lastSlot = slotOfBlock.numberOf(block, added);
      if (added) {
        blocks.push_back(block);
        counts.push_back(0);
      }
      lastBlock = block;
    }
    slotOfEntry[i] = lastSlot;
    ++counts[lastSlot];
  }
  std::vector<std::size_t> order(blocks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&blocks](std::size_t a, std::size_t b) { return blocks[a] < blocks[b]; });
  // Where each block's entries start in the result.
  std::vector<std::size_t> start(blocks.size());
  std::size_t next = 0;
  for (const std::size_t slot : order) {
    start[slot] = next;
    next += counts[slot];
  }
  std::vector<CheckedEntry> grouped(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) grouped[start[slotOfEntry[i]]++] = entries[i];
  entries = std::move(grouped);
}

// Whether each reference still stands for the block it noted, asked in the order the references
// were read: the order the load laid their records out in memory, so the walk streams through
// them instead of jumping from one block's references to the next. A registration changes no
// reference, so the answers are those the registration would find.
std::vector<CheckedEntry> checkEntries(
    const std::vector<OdDbPendingBlockReferences::Entry>& entries) {
  std::vector<CheckedEntry> checked(entries.size());
  PendingReferenceRecords records;
  OdDbObjectsAhead ahead;
  const std::size_t count = entries.size();
  const auto stubAt = [&entries](std::size_t at) { return entries[at].reference.stub(); };
  for (std::size_t i = 0; i < count; ++i) {
    // A check follows three pointers, each waiting for the last (stub, record, the record's
    // data): the references ahead are fetched so that the check finds them in cache.
    ahead.fetch(i, count, stubAt);
    CheckedEntry& entry = checked[i];
    entry.block = entries[i].block;
    entry.reference = entries[i].reference;
    // A reference left in its file was noted for the block its record names, and reads back
    // bound to it (OdDbObjectsOnDemand.h): it is not read for the check.
    if (odDbIsUnloaded(entry.reference.stub())) {
      entry.stands = true;
      continue;
    }
    OdDbObjectPtr opened;
    OdDbBlockReferenceImpl* impl = records.of(entry.reference, opened);
    entry.stands = impl && impl->m_registered && impl->m_blockId == entry.block;
    // An opened record is let go at the end of this step: its registered state is kept only
    // for records in memory, which is where a load leaves the references it read.
    if (entry.stands && opened.isNull()) entry.resident = impl;
  }
  return checked;
}
}  // namespace

void odDbBlockRefRegisterPending(OdDbPendingBlockReferences& pending) {
  std::vector<CheckedEntry> entries = checkEntries(pending.take());
  groupEntriesByBlock(entries);
  std::vector<OdDbObjectId> references;
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t end = first + 1;
    while (end < entries.size() && entries[end].block.stub() == entries[first].block.stub()) ++end;
    references.clear();
    for (std::size_t i = first; i < end; ++i)
      if (entries[i].stands) references.push_back(entries[i].reference);
    OdDbObjectPtr record = entries[first].block.openObject(OdDb::kForWrite);
    if (!OdDbBlockRefRecord::addReferenceIds(record.get(), references)) {
      for (std::size_t i = first; i < end; ++i)
        if (entries[i].resident) entries[i].resident->m_registered = false;
    }
    first = end;
  }
}
