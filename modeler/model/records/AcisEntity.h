// The record object model: the root of records and subtype objects, the reference cell behind
// every link between records, the common record head, the keeper of unknown record tails, and
// the attribute and pattern bases.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"

namespace ACIS {

class File;
class ENTITY;
class Attrib;
class Body;
class Lump;
class Shell;
class Face;
class Loop;
class Coedge;
class Edge;
class Vertex;
class Wire;
class Curve;
class Surface;
class Point;
class Adesk_attached_color;
class Adesk_attached_truecolor;
class AttribST_attached_rgb_color;

// The kinds of record the model's walks ask after most. A record answers its kind through one
// virtual call, where a dynamic_cast compared the type names of its bases one by one: the
// lists and the colour lookups of a drawing's solids ran through tens of thousands of casts,
// most of the drawing's zoom to extents. A class derived from one of these has its kind.
enum class RecordFamily : std::uint8_t {
  kOther,
  kBody,
  kLump,
  kShell,
  kFace,
  kLoop,
  kCoedge,
  kEdge,
  kVertex,
  kWire,
  kCurve,
  kSurface,
  kPoint,
  // Every attribute from here on: the colour attributes have families of their own.
  kAttrib,
  kColorIndexAttrib,
  kTrueColorAttrib,
  kRgbColorAttrib
};

// The family of the record classes that have one, in the order of RecordFamily from kBody.
// Every other class is kOther, and a cast to it asks dynamic_cast: a record of a class derived
// from these answers its base's family.
template <class T, class... Kinds>
constexpr RecordFamily recordFamilyAmong() {
  std::uint8_t family = std::uint8_t(RecordFamily::kBody);
  const bool found = ((std::is_same_v<T, Kinds> || (++family, false)) || ...);
  return found ? RecordFamily(family) : RecordFamily::kOther;
}
template <class T>
inline constexpr RecordFamily kRecordFamilyOf = recordFamilyAmong<
    T, Body, Lump, Shell, Face, Loop, Coedge, Edge, Vertex, Wire, Curve, Surface, Point, Attrib,
    Adesk_attached_color, Adesk_attached_truecolor, AttribST_attached_rgb_color>();
static_assert(kRecordFamilyOf<Body> == RecordFamily::kBody &&
              kRecordFamilyOf<Wire> == RecordFamily::kWire &&
              kRecordFamilyOf<Curve> == RecordFamily::kCurve &&
              kRecordFamilyOf<Point> == RecordFamily::kPoint &&
              kRecordFamilyOf<AttribST_attached_rgb_color> == RecordFamily::kRgbColorAttrib);

// The root of everything a model reads and writes field by field: records, the curve and
// surface definitions they embed, subtype objects and what those hold. It holds no field,
// so that a record or definition pays for no more than it needs to find its model.
class MODEL_OBJECT {
 public:
  MODEL_OBJECT() = default;
  virtual ~MODEL_OBJECT() = default;
  MODEL_OBJECT(const MODEL_OBJECT&) = delete;
  MODEL_OBJECT& operator=(const MODEL_OBJECT&) = delete;

  // Moves the object to another file (a merge of models). A kind that holds objects naming
  // its file (embedded definitions, laws and what they hold) moves them with it: what stayed
  // behind would name a file that goes away after the merge.
  virtual void moveToFile(File* file) = 0;
  virtual void readFields(AUXStreamIn& in) = 0;
  virtual void writeFields(AUXStreamOut& out) = 0;
};

// A subtype object or an object one holds, which keeps the model file it belongs to (not owned).
class BASE_OBJECT : public MODEL_OBJECT {
 public:
  explicit BASE_OBJECT(File* file) : m_file(file) {}

  File* file() const { return m_file; }
  void moveToFile(File* file) override { m_file = file; }

 protected:
  File* m_file;
};

// Moves an object held by pointer, if any, to the file.
template <class T>
void moveHeldToFile(const std::unique_ptr<T>& held, File* file) {
  if (held) held->moveToFile(file);
}

// One link between records: a record index until the model resolves it, the record's slot in
// its model's record table after. Both share one 32-bit word, as a model holds several of these
// in every record: the low bit marks an index not yet resolved, and the two bits above it are
// spare. A resolved link names its target by slot, so it is followed through the model the
// holder belongs to (`target(file)`); the model moves the slots its links name when it reorders
// its table (File::relinkSlots). The record that holds the cell may keep two flags of its own
// there (a coedge its sense, an edge its sense and whether its parameters are known): a record
// of many links and a few flags then falls into the allocator's next smaller size. The spare
// bits are the holder's: setting a link, resolving it or assigning another cell to it keeps
// them, and a copy of a cell starts without.
class AUXPointer {
 public:
  AUXPointer() = default;
  explicit AUXPointer(const ENTITY* target) { set(target); }
  AUXPointer(const AUXPointer& other) : m_word(other.m_word & ~kSpareBits) {}
  AUXPointer& operator=(const AUXPointer& other) {
    m_word = (other.m_word & ~kSpareBits) | (m_word & kSpareBits);
    return *this;
  }

  // What reading a pointer token leaves: an index, not yet resolved. An index beyond what the
  // word holds (no table comes near it) is kept as -1: it names no record.
  void setIndex(std::int32_t index) {
    if (index < kLowestIndex || index > kHighestIndex) index = -1;
    m_word = (std::uint32_t(index) << kIndexShift) | kUnresolved | (m_word & kSpareBits);
  }
  // Links to the record (null allowed), which must be in its model's record table.
  inline void set(const ENTITY* target);
  bool resolved() const { return (m_word & kUnresolved) == 0; }
  // The index read, while the cell is unresolved; -1 once it is resolved.
  std::int32_t storedIndex() const { return resolved() ? -1 : std::int32_t(m_word) >> kIndexShift; }
  // The slot of the target in its model's table, -1 for none; ABException 6 while unresolved.
  std::int32_t slot() const {
    if (!resolved()) throw ABException(6);
    return std::int32_t(m_word >> kIndexShift) - 1;
  }

  // The target in the holder's model (null allowed); ABException 6 while unresolved, or for a
  // slot the model does not have.
  inline ENTITY* target(const File* file) const;
  // The target as a record of kind T; null for none, ABException 6 for a record of another kind.
  template <class T>
  T* as(const File* file) const;
  // The target when it is a T, else null (never throws for the kind).
  template <class T>
  T* asIf(const File* file) const;
  bool isNull() const { return slot() < 0; }

  // The holder's spare flags, 0 or 1.
  bool spareFlag(int which) const { return (m_word >> (1 + which)) & 1; }
  void setSpareFlag(int which, bool value) {
    const std::uint32_t bit = std::uint32_t(1) << (1 + which);
    m_word = value ? (m_word | bit) : (m_word & ~bit);
  }

  // Resolves an index to the file's record at it (null for -1 or outside the table); with
  // collect set, hands the target to the file's collection (also for a resolved cell). While
  // the file moves its slots (File::relinkSlots), a resolved cell takes its target's new slot.
  void resolve(File* file, bool collect);
  // The number written: the stored index of an unresolved cell, -1 for none, else the
  // target's current index in the holder's model.
  std::int32_t writtenIndex(const File* file) const;
  // ABException 6, kept out of the links' inline paths.
  [[noreturn]] static void throwLinkFault();

 private:
  static constexpr std::uint32_t kUnresolved = 1;
  static constexpr std::uint32_t kSpareBits = 6;
  static constexpr int kIndexShift = 3;

 public:
  static constexpr std::int32_t kLowestIndex = -(1 << 28);
  static constexpr std::int32_t kHighestIndex = (1 << 28) - 1;

 private:
  // (slot + 1) << 3 and the spare flags, or (index << 3) | flags | 1 while unresolved; a
  // resolved null is the flags alone.
  std::uint32_t m_word = 0;
};
static_assert(sizeof(AUXPointer) == 4);

// What a record of unknown or partly unknown type carries beyond its known base: the unknown
// leading part of its type name and its remaining tokens, written back in order with their
// references renumbered.
class UnknownPart {
 public:
  UnknownPart(File* file, std::string prefix) : m_file(file), m_prefix(std::move(prefix)) {}

  void readTokens(AUXStreamIn& in);
  void writeTokens(AUXStreamOut& out);
  void resolvePointers(bool collect);
  const std::string& unknownName() const { return m_prefix; }
  const KeptTokens& tokens() const { return m_tokens; }
  int version() const { return m_version; }
  void setFile(File* file) { m_file = file; }

 private:
  File* m_file;
  std::string m_prefix;
  int m_version = 0;
  KeptTokens m_tokens;
  // The record each kept pointer token resolved to, in token order.
  std::vector<ENTITY*> m_targets;
  bool m_resolved = false;
};

// What few records have as read: the name in other capitals, the text
// of a record laid over several lines, the unknown part, the pattern reference, a word outside
// its kind's list, a number outside its kind's range (a vertex's end index) and the history
// integer. The record's file keeps them for the records that
// have any (ENTITY::asRead), so that the others, nearly all of a model, hold nothing for them.
struct RecordAsRead {
  std::string name, text;
  std::unique_ptr<UnknownPart> unknown;
  AUXPointer pattern;
  std::unique_ptr<std::string> word;
  std::int32_t number = 0;
  std::int32_t history = -1;
};

// Every record of a model: its place in the model's record table, its attribute chain, its
// history integer and, for a record of unknown type, the unknown part.
//
// A record keeps no pointer to its model file: a box's records would pay 680 bytes for it, and
// its curve and surface definitions 144 more, which kept its record block a size class above
// 6 KB. Every record is made by File::create, just after a word holding its file: the start of
// its record block, which the block's records share, or a word of its own before a record made
// on the heap. The record keeps the distance back to that word (its home), in 8-byte steps.
class ENTITY : public MODEL_OBJECT {
 public:
  // A record File::create makes knows its slot and its home while it is made, so that a
  // constructor may link it with others; a record made with `new` knows its home; any other
  // has neither, and no file.
  inline explicit ENTITY(File* file);
  ~ENTITY() override;
  // A record made in its file's record block (File::create) is only destroyed: the block's
  // memory goes with the file, or with the file its records were merged into. Any other is
  // destroyed and freed.
  static void operator delete(ENTITY* record, std::destroying_delete_t);
  // A record made on the heap outside File::create (`new`, std::make_unique) takes the word
  // before it as its home, as File::create gives one: the constructor names its file there.
  // A record made anywhere else (on the stack) has no home and no file.
  static void* operator new(std::size_t size);
  static void operator delete(void* record);
  // Takes the word before the record as its home when the record is the one the record
  // allocator last handed out on this thread, naming the file there.
  static bool claimAllocatedHome(ENTITY* record, File* file);
  bool inRecordBlock() const { return m_attributes.spareFlag(1); }
  void markInRecordBlock() { m_attributes.setSpareFlag(1, true); }

  // The model file the record belongs to, through the word its home names (null for none).
  File* file() const {
    if (m_home == 0) return nullptr;
    return *reinterpret_cast<File* const*>(reinterpret_cast<const std::byte*>(this) -
                                           std::size_t(m_home) * kHomeStep);
  }
  // The bytes of the word a record's home names, and the steps its distance is counted in.
  static constexpr std::size_t kHomeStep = 8;

  // The common head: the attribute reference and, from version 700, the history integer.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  virtual bool endOfRecordFlag() const { return false; }
  // The full type name for a version: the class chain from the leaf up, joined by "-".
  virtual std::string typeName(int version) const = 0;
  virtual bool needsExactName() const { return false; }
  virtual void resolvePointers(bool collect);
  // Checks, once a model is read, that every reference names a record of the kind it must
  // and that every ring closes; ABException 6 or 2 fails the model.
  virtual void checkLinks() const {}
  // The kind of record this is among those the walks ask after (kOther for the rest).
  virtual RecordFamily recordFamily() const { return RecordFamily::kOther; }

  // The record's number as the model numbers its records to write them, -1 for none; the file
  // keeps it by slot (File::numberOfSlot), as it nearly always is the slot.
  inline int index() const;
  inline void setIndex(int index);
  // The record's place in its model's table, which links name it by: unlike the index, which
  // a write of some records renumbers, it moves only as the table is reordered.
  int slot() const { return m_slot; }
  void setSlot(int slot) { m_slot = slot; }
  AUXPointer& attributesCell() { return m_attributes; }
  // The first attribute of the chain (ABException 6 while unresolved).
  Attrib* firstAttribute() const;
  // Appends a free attribute to the chain (ABException 4 when it has links already).
  void attachAttribute(Attrib* attribute);
  // Takes an attribute out of the chain, deleting the attributes chained to it first.
  void detachAttribute(Attrib* attribute);
  // The history integer, -1 for none (nearly every record).
  std::int32_t historyIndex() const { return hasAsRead() ? keptAsRead()->history : -1; }
  UnknownPart* unknownPart() const { return hasAsRead() ? keptAsRead()->unknown.get() : nullptr; }
  // The record's name as the data spelt it, when that differs from typeName in case alone:
  // written back so.
  const std::string& readName() const { return hasAsRead() ? keptAsRead()->name : noText(); }
  void setReadName(std::string name) { asRead().name = std::move(name); }
  // The SAT text of a record laid over several lines, as read (through its '#'): written back
  // so while the record writes the same tokens, as writers lay out those lines differently.
  const std::string& readText() const { return hasAsRead() ? keptAsRead()->text : noText(); }
  void setReadText(std::string text) { asRead().text = std::move(text); }
  void setUnknownPart(std::unique_ptr<UnknownPart> part) {
    if (part || hasAsRead()) asRead().unknown = std::move(part);
  }
  // Moves the record to another file (a merge of models), what the file keeps for it as read
  // (the fields it did not know among them) with it. A record in a record block still names the
  // file the block names: the file taking the records takes the block and names itself there.
  void moveToFile(File* file) override;

 private:
  void detachAttributeAtDepth(Attrib* attribute, int depth);

 protected:
  // Beside the home, the four bytes in which each kind of record keeps one small field of its
  // own (a face its list number; a point, curve or surface record its extra integer; a coedge
  // the integer after its owner): one more field would take such a record to the allocator's
  // next size.
  std::int32_t m_ownWord = 0;

 private:
  // Its first spare flag tells whether the file keeps pieces as read for this record, its
  // second whether the record lies in its file's record block.
  AUXPointer m_attributes;
  std::int32_t m_slot = -1;
  // The distance back to the word holding the record's file, in kHomeStep steps; 0 for none.
  std::uint32_t m_home = 0;
  bool hasAsRead() const { return m_attributes.spareFlag(0); }
  // What the file keeps for this record as read (hasAsRead), and that made when missing.
  const RecordAsRead* keptAsRead() const;
  RecordAsRead& asRead();
  static const std::string& noText() {
    static const std::string kNone;
    return kNone;
  }

 protected:
  // The pattern reference of topology, point, wire and geometry records (null for nearly all).
  const AUXPointer& patternCell() const { return hasAsRead() ? keptAsRead()->pattern : kNoPattern; }
  // Keeps a pattern reference read; one that names no record (-1) takes no room.
  void setPatternCell(const AUXPointer& cell) {
    if (hasAsRead() || cell.resolved() || cell.storedIndex() != -1) asRead().pattern = cell;
  }
  void resolvePattern(bool collect) {
    if (hasAsRead()) asRead().pattern.resolve(file(), collect);
  }
  // A word the record read that none of its kind's words is (an edge's convexity), or null.
  const std::string* unlistedWord() const {
    return hasAsRead() ? keptAsRead()->word.get() : nullptr;
  }
  void setUnlistedWord(std::string_view word) {
    asRead().word = std::make_unique<std::string>(word);
  }
  void clearUnlistedWord() {
    if (hasAsRead()) asRead().word.reset();
  }
  // A number the record read outside the few its kind keeps in flags (0 when none was kept).
  std::int32_t unlistedNumber() const { return hasAsRead() ? keptAsRead()->number : 0; }
  void setUnlistedNumber(std::int32_t number) { asRead().number = number; }

 private:
  static constexpr AUXPointer kNoPattern{};
};
static_assert(alignof(ENTITY) >= 8, "the links' spare bits need records aligned to 8 bytes");
// The head every record pays: its table pointer, own word, attribute link, slot and home.
static_assert(sizeof(ENTITY) == 24);

// A record whose type name has no known base: the common head and its kept tokens.
class UnknownEntity : public ENTITY {
 public:
  using ENTITY::ENTITY;
  std::string typeName(int) const override { return std::string(); }
};

// The base of topology, point, wire and geometry records: the pattern reference from 700.
class ENTITYPatTemplate : public ENTITY {
 public:
  using ENTITY::ENTITY;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  void resolvePointers(bool collect) override;
};

// The base of all attributes: the next and previous attributes of the owner's chain, and the
// owner.
class Attrib : public ENTITY {
 public:
  using ENTITY::ENTITY;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "attrib"; }
  RecordFamily recordFamily() const override { return RecordFamily::kAttrib; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  AUXPointer& nextCell() { return m_next; }
  AUXPointer& previousCell() { return m_previous; }
  AUXPointer& ownerCell() { return m_owner; }
  Attrib* next() const { return m_next.as<Attrib>(file()); }
  Attrib* previous() const { return m_previous.as<Attrib>(file()); }
  ENTITY* owner() const { return m_owner.target(file()); }

 private:
  AUXPointer m_next;
  AUXPointer m_previous;
  AUXPointer m_owner;
};

// Checks, once a model is read, that every record's attribute chain ends: ABException 2 for a
// chain that comes back on itself.
void checkAttributeChains(const File& file);

// The own word, then "-" and the parent's name when that is not empty.
std::string composeTypeName(const std::string& own, const std::string& parent);

// The record as a T, null when it is none (or null): by its kind where T has one, else by a
// dynamic_cast.
template <class T>
T* recordAs(ENTITY* record) {
  if constexpr (kRecordFamilyOf<T> == RecordFamily::kAttrib) {
    return record != nullptr && record->recordFamily() >= RecordFamily::kAttrib
               ? static_cast<T*>(record)
               : nullptr;
  } else if constexpr (kRecordFamilyOf<T> != RecordFamily::kOther) {
    return record != nullptr && record->recordFamily() == kRecordFamilyOf<T>
               ? static_cast<T*>(record)
               : nullptr;
  } else {
    return dynamic_cast<T*>(record);
  }
}

template <class T>
const T* recordAs(const ENTITY* record) {
  return recordAs<T>(const_cast<ENTITY*>(record));
}

void AUXPointer::set(const ENTITY* target) {
  // A record outside any table cannot be named by slot.
  if (target && target->slot() < 0) throw ABException(6);
  const std::uint32_t number = target ? std::uint32_t(target->slot() + 1) : 0;
  m_word = (number << kIndexShift) | (m_word & kSpareBits);
}

template <class T>
T* AUXPointer::as(const File* file) const {
  ENTITY* record = target(file);
  if (!record) return nullptr;
  T* typed = recordAs<T>(record);
  if (!typed) throw ABException(6);
  return typed;
}

template <class T>
T* AUXPointer::asIf(const File* file) const {
  return recordAs<T>(target(file));
}

}  // namespace ACIS
