/*
 * Turns the links between records from file indexes into table slots and back, and looks after the
 * parts of a record that lie outside its own fields. Reading leaves index cells, a resolve pass
 * turns them into slots, and writing asks the target for its current index. Data that few records
 * have is kept by the file and found through a flag in the record's attribute cell. A record
 * reaches its file through a word stored before it, so allocation, deletion and moving between
 * files must all agree on that layout. Attributes form a doubly linked chain that starts at their
 * owner.
 */
#include "modeler/model/records/AcisEntity.h"
#include <cstdlib>
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

// Own "b" with parent "a" gives "b-a"; with an empty parent it gives "b", with no trailing dash.
std::string composeTypeName(const std::string& own, const std::string& parent) {
  return parent.empty() ? own : own + "-" + parent;
}

// Does one of two jobs, depending on whether the file is reordering its table. The spare bits are
// carried over in both, because they hold flags of the record that owns the cell.
void AUXPointer::resolve(File* file, bool collect) {
  if (!file) throw ABException(6);
  if (const std::vector<std::int32_t>* moved = file->newSlots()) {
    // The table is being reordered: a resolved cell follows its target to its new slot (none
    // for a record taken out); an unresolved one keeps its index.
    if (!resolved() || slot() < 0) return;
    const std::size_t at = std::size_t(slot());
    const std::int32_t now = at < moved->size() ? (*moved)[at] : -1;
    // Slots are stored plus one, so that zero means null: a target moved to slot 2 gives 3 << 3 =
    // 24 plus the flags, and -1 gives the flags alone.
    m_word = (std::uint32_t(now + 1) << kIndexShift) | (m_word & kSpareBits);
    return;
  }
  // The shifted value leaves the low bit clear, which marks the cell as resolved, so a second pass
  // does not take the slot for an index.
  if (!resolved())
    m_word = (std::uint32_t(file->slotOfNumber(storedIndex()) + 1) << kIndexShift) |
             (m_word & kSpareBits);
  if (collect) file->collectReference(target(file));
}

void AUXPointer::throwLinkFault() { throw ABException(6); }

std::int32_t AUXPointer::writtenIndex(const File* file) const {
  if (!resolved()) return storedIndex();
  const ENTITY* record = target(file);
  if (!record) return -1;
  // A target without a file has no number to write, so this fails instead of writing a wrong
  // reference.
  if (!record->file()) throw ABException(6);
  return record->index();
}

void UnknownPart::readTokens(AUXStreamIn& in) {
  m_version = in.version();
  in.readRestAsTokens(m_tokens);
}

void UnknownPart::resolvePointers(bool collect) {
  // Its kept pointers name records, not slots: nothing moves while the table's slots do.
  if (m_file && m_file->newSlots()) return;
  if (m_resolved) {
    // Resolved once: a later pass (collecting a face's or body's records) only hands on the
    // records the kept pointers name.
    if (collect && m_file)
      for (ENTITY* target : m_targets) m_file->collectReference(target);
    return;
  }
  m_targets.clear();
  for (const KeptToken& token : m_tokens) {
    // One entry is pushed per pointer token, null targets included, because writeTokens pairs
    // tokens and targets by counting.
    if (token.tag != kTagPointer) continue;
    AUXPointer cell;
    cell.setIndex(std::int32_t(std::strtol(token.text.c_str(), nullptr, 10)));
    cell.resolve(m_file, collect);
    m_targets.push_back(cell.target(m_file));
  }
  m_resolved = true;
}

void UnknownPart::writeTokens(AUXStreamOut& out) {
  // Before resolving, the tokens go out with the indexes they were read with.
  if (m_resolved) {
    std::size_t k = 0;
    for (KeptToken& token : m_tokens) {
      if (token.tag != kTagPointer) continue;
      ENTITY* target = k < m_targets.size() ? m_targets[k] : nullptr;
      ++k;
      token.text = std::to_string(target && target->file() ? target->index() : -1);
    }
  }
  out.writeKeptTokens(m_tokens);
}

// The file keys the kept data by this record's address, so the entry has to go before the address
// can be reused.
ENTITY::~ENTITY() {
  if (hasAsRead() && file()) file()->dropRecordAsRead(this);
}

namespace {

// The record the record allocator last handed out on this thread, until its constructor takes
// the word before it: an allocation's own handshake, which names no model.
thread_local const void* t_recordAllocated = nullptr;

}  // namespace

void* ENTITY::operator new(std::size_t size) {
  // The block holds the 8-byte file word first and the record after it; the caller gets the
  // address past that word.
  std::byte* const home = static_cast<std::byte*>(::operator new(kHomeStep + size));
  ::new (home) File*(nullptr);
  t_recordAllocated = home + kHomeStep;
  return home + kHomeStep;
}

void ENTITY::operator delete(void* record) {
  ::operator delete(static_cast<std::byte*>(record) - kHomeStep);
}

bool ENTITY::claimAllocatedHome(ENTITY* record, File* file) {
  // Only the exact address last handed out matches, so a record built elsewhere never writes to
  // the bytes before it. A match is used up at once.
  if (t_recordAllocated != record) return false;
  t_recordAllocated = nullptr;
  *reinterpret_cast<File**>(reinterpret_cast<std::byte*>(record) - kHomeStep) = file;
  return true;
}

void ENTITY::operator delete(ENTITY* record, std::destroying_delete_t) {
  // The flag lives in the record, so it must be read before the destructor runs.
  const bool inBlock = record->inRecordBlock();
  // A record on the heap was made just after the word holding its file (File::create).
  std::byte* const home = reinterpret_cast<std::byte*>(record) - kHomeStep;
  record->~ENTITY();
  if (!inBlock) ::operator delete(home);
}

const RecordAsRead* ENTITY::keptAsRead() const {
  return file() ? file()->findRecordAsRead(this) : nullptr;
}

RecordAsRead& ENTITY::asRead() {
  if (!file()) throw ABException(6);
  // A record that has what was kept for it finds it without touching the table's layout.
  if (hasAsRead())
    if (RecordAsRead* kept = file()->findRecordAsRead(this)) return *kept;
  RecordAsRead& entry = file()->recordAsRead(this);
  // Set only once the entry exists, since the accessors go by this flag and use the entry without
  // a null check.
  m_attributes.setSpareFlag(0, true);
  return entry;
}

void ENTITY::moveToFile(File* file) {
  File* const before = this->file();
  if (file == before) return;
  if (hasAsRead() && before) {
    // The entry is taken out of the old file before the home word changes, and the unknown part,
    // which has its own file pointer, is redirected separately.
    RecordAsRead entry = before->takeRecordAsRead(this);
    if (entry.unknown) entry.unknown->setFile(file);
    if (file) {
      file->recordAsRead(this) = std::move(entry);
    } else {
      // With no new file the entry is dropped here, so the flag must be cleared with it.
      m_attributes.setSpareFlag(0, false);
    }
  }
  // The records of a block all name their file through the block's start: the file they move
  // into takes the block with them and names itself there once every record has moved
  // (File::mergeFiles).
  if (!inRecordBlock() && m_home != 0)
    *reinterpret_cast<File**>(reinterpret_cast<std::byte*>(this) - kHomeStep) = file;
}

void ENTITY::readFields(AUXStreamIn& in) {
  in.readPointer(m_attributes);
  if (in.version() >= 700) {
    std::int32_t history = -1;
    in.readInteger(history);
    // A history of -1 is the default and makes no entry, but it still overwrites the value in an
    // existing one.
    if (history != -1 || hasAsRead()) asRead().history = history;
  }
}

void ENTITY::writeFields(AUXStreamOut& out) {
  out.writePointer(m_attributes, file());
  if (out.version() >= 700) out.writeInteger(historyIndex());
}

void ENTITY::resolvePointers(bool collect) {
  m_attributes.resolve(file(), collect);
  if (UnknownPart* unknown = unknownPart()) unknown->resolvePointers(collect);
}

Attrib* ENTITY::firstAttribute() const { return m_attributes.asIf<Attrib>(file()); }

void ENTITY::attachAttribute(Attrib* attribute) {
  // Checking the owner as well catches an attribute that is alone in another record's chain and so
  // has no neighbours.
  if (!attribute || !attribute->nextCell().isNull() || !attribute->previousCell().isNull() ||
      attribute->ownerCell().target(file()))
    throw ABException(4);
  Attrib* last = firstAttribute();
  if (!last) {
    m_attributes.set(attribute);
  } else {
    const int limit = file() ? file()->recordCount() : 0;
    for (int steps = 0; last->next(); ++steps) {
      // A chain cannot hold more attributes than the file has records, so going past that count
      // means it loops.
      if (steps > limit) throw ABException(6);
      last = last->next();
    }
    last->nextCell().set(attribute);
    attribute->previousCell().set(last);
  }
  attribute->ownerCell().set(this);
}

void ENTITY::detachAttribute(Attrib* attribute) { detachAttributeAtDepth(attribute, 0); }

void ENTITY::detachAttributeAtDepth(Attrib* attribute, int depth) {
  if (!attribute) throw ABException(4);
  if (depth > kMaxSubtypeDepth) throw ABException(6);
  const int limit = file() ? file()->recordCount() : 0;
  // Each pass removes the current first attribute, so the loop ends when the nested chain is
  // empty. Depth is bounded too, as attributes can carry attributes.
  for (int steps = 0; Attrib* own = attribute->firstAttribute(); ++steps) {
    if (steps > limit) throw ABException(6);
    attribute->detachAttributeAtDepth(own, depth + 1);
    if (file()) file()->destroyRecord(own);
  }
  if (attribute->owner() != this) throw ABException(4);
  Attrib* next = attribute->nextCell().asIf<Attrib>(file());
  Attrib* previous = attribute->previousCell().asIf<Attrib>(file());
  // Both neighbours must share this owner before any link of the chain is changed.
  if ((next && next->owner() != this) || (previous && previous->owner() != this))
    throw ABException(6);
  // The attribute has no back link yet is not first, so back links are rebuilt from the forward
  // ones. In a chain A, B, C where C lacks its link, the walk sets B to A and C to B, and B
  // becomes the previous one. If the walk never reaches the attribute, the link stays null and
  // this throws.
  if (!previous && firstAttribute() != attribute) {
    Attrib* before = nullptr;
    int steps = 0;
    for (Attrib* a = firstAttribute(); a; a = a->nextCell().asIf<Attrib>(file())) {
      if (++steps > limit + 1) throw ABException(6);
      if (before) a->previousCell().set(before);
      before = a;
    }
    previous = attribute->previousCell().asIf<Attrib>(file());
    if (!previous) throw ABException(6);
  }
  if (previous)
    previous->nextCell().set(next);
  else
    m_attributes.set(next);
  if (next) next->previousCell().set(previous);
  // Clearing all three links lets attachAttribute accept the attribute again.
  attribute->nextCell().set(nullptr);
  attribute->previousCell().set(nullptr);
  attribute->ownerCell().set(nullptr);
}

void ENTITYPatTemplate::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  if (in.version() >= 700) {
    // Read into a local cell first, so that a reference of -1 creates no kept entry.
    AUXPointer pattern;
    in.readPointer(pattern);
    setPatternCell(pattern);
  }
}

void ENTITYPatTemplate::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  // A record without a kept pattern writes the shared null cell, which comes out as -1, so the
  // field is present from version 700 on.
  if (out.version() >= 700) out.writePointer(patternCell(), file());
}

void ENTITYPatTemplate::resolvePointers(bool collect) {
  ENTITY::resolvePointers(collect);
  resolvePattern(collect);
}

void Attrib::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  // The order next, previous, owner is the stream layout and must match writeFields.
  in.readPointer(m_next).readPointer(m_previous).readPointer(m_owner);
}

void Attrib::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  out.writePointer(m_next, file()).writePointer(m_previous, file()).writePointer(m_owner, file());
}

void Attrib::resolvePointers(bool collect) {
  ENTITY::resolvePointers(collect);
  m_next.resolve(file(), collect);
  m_previous.resolve(file(), collect);
  m_owner.resolve(file(), collect);
}

void Attrib::checkLinks() const {
  // The results are dropped on purpose: the typed lookup throws when a link names a record that is
  // not an attribute.
  next();
  previous();
}

}  // namespace ACIS
