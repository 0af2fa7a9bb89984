// The stub: the small record a database keeps for every handle it knows. An object id is one
// pointer to a stub. The stub carries the handle, the owner, the database and a reference to the
// object in memory (or to a placeholder that produces it), plus flag bits and an optional list of
// extension values (one of which is the target of a redirected, translated id).
//
// This is the plain record and its pure bookkeeping; opening, binding and releasing objects live
// with the object base in db/core, which knows what an object is.
#pragma once

#include <atomic>
#include <cstddef>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdRecordRegion.h"
#include "platform/kernel/OdTypes.h"

class OdRxObject;
class OdDbDatabase;
class OdDbDatabaseLink;
class OdDbObject;

namespace OdDbStubFlags {
constexpr OdUInt32 kModified = 0x1;        // modified since read
constexpr OdUInt32 kErased = 0x2;          // mirrors the object's erase state
constexpr OdUInt32 kLoadable = 0x8;        // not in memory, readable on demand
constexpr OdUInt32 kWrittenInPass = 0x20;  // DXF record written in the current save pass
constexpr OdUInt32 kRedirected = 0x100;    // stands for another id (0x20000 extension)
constexpr OdUInt32 kNoLock = 0x200;        // needs no per-object lock in mode 1
constexpr OdUInt32 kPinned = 0x400;        // holds an extra reference (mode 1 read open)
constexpr OdUInt32 kConverted = 0x800;     // converted for the current save pass
// Marks of one walk over every stub that clears them before it ends (a read's check of the
// owners): a bit of the stub in place of a table of every handle.
constexpr OdUInt32 kWalkOpen = 0x1000;
constexpr OdUInt32 kWalkDone = 0x2000;
// The handle is 48 bits or wider, or the owner a stub without a record number: the value is
// held apart from the stub (both are rare: a record number for every stub of the pool, and
// handles of drawings far below 48 bits).
constexpr OdUInt32 kHandleApart = 0x10;
constexpr OdUInt32 kOwnerApart = 0x80;
constexpr OdUInt32 kExtFirstKind = 0x10000;   // an extension of the first kind is present
constexpr OdUInt32 kExtRedirect = 0x20000;    // the redirection target is present
constexpr OdUInt32 kDatabaseStub = 0x80000;   // the database's own stub
constexpr OdUInt32 kSingleExt = 0x800000;     // the one extension lives in the link word
constexpr OdUInt32 kPermErased = 0x10000000;  // gone for good
constexpr OdUInt32 kUnloaded = 0x20000000;    // object field holds a reloading placeholder
constexpr OdUInt32 kLoadedUnchanged = 0x40000000;
constexpr OdUInt32 kPlaceholder = 0x80000000;  // object field holds a placeholder; no goodbye
constexpr OdUInt32 kErasedMask = kErased | kPermErased;
constexpr OdUInt32 kPlaceholderMask = kUnloaded | kPlaceholder;
}  // namespace OdDbStubFlags

// What every stub of one database shares: the database and the link to its services. The id
// map that makes a database's stubs holds it, and frees the stubs before it goes. While it lives
// it has a number of its own, which its stubs keep in place of its address: four bytes beside
// their flags rather than eight of their own, in a record a drawing has for every handle.
struct OdDbStubOrigin {
  explicit OdDbStubOrigin(OdDbDatabase* database = nullptr, OdDbDatabaseLink* link = nullptr);
  ~OdDbStubOrigin();
  OdDbStubOrigin(const OdDbStubOrigin&) = delete;
  OdDbStubOrigin& operator=(const OdDbStubOrigin&) = delete;

  // Both fixed when made.
  OdDbDatabase* const database;
  OdDbDatabaseLink* const link;
  // Never 0, which stands for no origin.
  OdUInt32 number = 0;
};

// The database and the link of each origin living now, by its number, in tables of fixed place
// (their pages untouched until numbers reach them): a stub finds either by one load, without a
// lock. Number 0, no origin, has neither.
namespace OdDbStubOrigins {
// A stub keeps its origin's number in the 16 bits above a 48-bit handle.
inline constexpr std::size_t kMaxOrigins = std::size_t(1) << 16;
extern std::atomic<OdDbDatabase*> databases[kMaxOrigins];
extern std::atomic<OdDbDatabaseLink*> links[kMaxOrigins];
}  // namespace OdDbStubOrigins

class OdDbStub {
 public:
  // One stub per handle: they come from the record pool.
  ODRX_POOLED_RECORD_ALLOCATION

  // `origin` (null for none) outlives the stub.
  OdDbStub(const OdDbStubOrigin* origin, OdUInt64 handle)
      : m_handleAndOrigin((handle & kHandleBits) | (OdUInt64(origin ? origin->number : 0) << 48)) {
    if (handle > kHandleBits) [[unlikely]]
      setHandleApart(handle);
  }
  ~OdDbStub();
  OdDbStub(const OdDbStub&) = delete;
  OdDbStub& operator=(const OdDbStub&) = delete;

  // The flags are read and changed atomically: while several threads draw a database, one
  // marks a stub (pinned, needing no lock) as the others read its other flags.
  OdUInt32 flags() const { return m_flags.load(std::memory_order_acquire); }
  bool hasFlag(OdUInt32 bits) const { return (flags() & bits) != 0; }
  void setFlags(OdUInt32 bits, bool on = true) {
    if (on)
      m_flags.fetch_or(bits, std::memory_order_acq_rel);
    else
      m_flags.fetch_and(~bits, std::memory_order_acq_rel);
  }

  OdUInt64 handle() const {
    if (m_flags & OdDbStubFlags::kHandleApart) [[unlikely]]
      return handleApart();
    return m_handleAndOrigin & kHandleBits;
  }
  OdDbDatabase* database() const {
    return OdDbStubOrigins::databases[origin()].load(std::memory_order_relaxed);
  }
  // The services of the owning database (id map, undo, reactors); null for stubs made without.
  OdDbDatabaseLink* link() const {
    return OdDbStubOrigins::links[origin()].load(std::memory_order_relaxed);
  }
  // Whether the two stubs come from one origin (so one database); stubs of two origins may still
  // share a database of none.
  bool sharesOriginWith(const OdDbStub& other) const { return origin() == other.origin(); }

  // The object (or placeholder) this stub holds a reference to; null when none.
  OdRxObject* objectRaw() const { return m_object.load(std::memory_order_acquire); }
  // Replaces the held object: the new one gains a reference, the old one loses one.
  void setObjectRaw(OdRxObject* object);
  // Gives up the held reference without releasing it (the database's own stub, whose object is
  // the database itself).
  OdRxObject* detachObjectRaw();

  // ---- binding and releasing; defined in db/core (they need the object base) ----
  // Binds `object` (reference counted): clears the erased marks; the object's record takes this
  // stub as its id and the stub's database as its database.
  void setObjectPointer(OdDbObject* object);
  // setObjectPointer for an object this thread has just made and nobody else holds yet, bound to
  // a stub that holds none (a load binding each object it makes): the stub's reference is counted
  // without a locked instruction, which would wait for every store of the object's making.
  void bindFreshObject(OdDbObject* object);
  // Replaces only the held object reference (reference counted).
  void replaceObject(OdRxObject* object);
  // The object's record forgets this stub, its extension dictionary and database when others
  // still hold the object; then the stub drops its reference.
  void detachObject();
  // Marks the stub permanently erased and detaches the object.
  void dropPermanently();
  // Adds a reference to the object and sets kPinned.
  void pin();
  void unpin();
  // The object behind the stub as an OdDbObject (a placeholder is asked to produce it); null
  // when none.
  OdDbObject* materialise();

  OdDbObjectId owner() const {
    if (m_owner != 0) return OdDbObjectId(static_cast<OdDbStub*>(odRecordAt(m_owner)));
    if (m_flags & OdDbStubFlags::kOwnerApart) [[unlikely]]
      return ownerApart();
    return OdDbObjectId();
  }
  void setOwner(const OdDbObjectId& owner) {
    const OdUInt32 number = odRecordNumber(owner.stub());
    if ((number == 0 && !owner.isNull()) || (m_flags & OdDbStubFlags::kOwnerApart)) [[unlikely]] {
      setOwnerApart(owner.stub());
      return;
    }
    // A record read again on demand names the owner its stub already has, while threads of a
    // parallel regeneration may be reading it: the same owner is not written again.
    if (m_owner != number) m_owner = number;
  }

  // Extension values by kind bit (kExtFirstKind or kExtRedirect); null when absent. In line,
  // the flags read once: a drawing's kept lines are reached through their value of the first
  // kind at each turn, measure and draw, and a stub with a value nearly always holds it alone,
  // in the link word.
  void* extension(OdUInt32 kindBit) const {
    const OdUInt32 flags = m_flags.load(std::memory_order_acquire);
    if (!(flags & kindBit)) return nullptr;
    if (flags & OdDbStubFlags::kSingleExt) return m_extLink;
    return extensionInList(flags, kindBit);
  }
  void setExtension(OdUInt32 kindBit, void* value) { setFlagsWithExtension(0, kindBit, value); }
  // setFlags(bits) and then setExtension(kindBit, value); one change of the flags, a locked
  // instruction, where the stub holds no extension value yet (a stub bound as a load makes it).
  void setFlagsWithExtension(OdUInt32 bits, OdUInt32 kindBit, void* value) {
    using namespace OdDbStubFlags;
    if (!(m_flags.load(std::memory_order_acquire) & (kExtFirstKind | kExtRedirect))) {
      // Without a value the link word is null and kSingleExt clear: only `bits` change.
      if (value) {
        m_extLink = value;
        bits |= kSingleExt | kindBit;
      }
      if (bits) setFlags(bits);
      return;
    }
    if (bits) setFlags(bits);
    rebuildExtensions(kindBit, value);
  }
  // The redirection target (one step); null without one.
  OdDbStub* redirectTarget() const;
  // Makes this stub stand for `target` (a translated id); null clears the redirection.
  void setRedirectTarget(OdDbStub* target);

 private:
  struct ExtNode {
    void* value;
    ExtNode* next;
  };
  static constexpr OdUInt64 kHandleBits = (OdUInt64(1) << 48) - 1;
  OdUInt32 origin() const { return OdUInt32(m_handleAndOrigin >> 48); }
  // The values of both kinds held in a list (flags as read once by `extension`).
  void* extensionInList(OdUInt32 flags, OdUInt32 kindBit) const;
  // Sets the value of one kind beside one already held, or replaces or clears one.
  void rebuildExtensions(OdUInt32 kindBit, void* value);
  void freeExtensions();
  // The values held apart (OdDbStubFlags::kHandleApart, kOwnerApart), out of line so that the
  // plain reads stay a load or two in their callers.
  [[gnu::noinline, gnu::cold]] void setHandleApart(OdUInt64 handle);
  [[gnu::noinline, gnu::cold]] OdUInt64 handleApart() const;
  [[gnu::noinline, gnu::cold]] void setOwnerApart(OdDbStub* owner);
  [[gnu::noinline, gnu::cold]] OdDbObjectId ownerApart() const;
  [[gnu::noinline, gnu::cold]] void forgetApart();

  std::atomic<OdUInt32> m_flags{0};
  // The owner's stub by its record number (OdRecordRegion.h); 0 for none or one held apart.
  OdUInt32 m_owner = 0;
  // The handle's low 48 bits and, above them, the number of the origin, shared by the stubs of
  // a database rather than held by each: a drawing has a stub per handle. 0 for none.
  OdUInt64 m_handleAndOrigin = 0;
  void* m_extLink = nullptr;  // the single value (kSingleExt) or the head of ExtNode list
  // Atomic: a record read back on demand takes its object while threads of a parallel
  // regeneration measuring its block look at what the stub holds.
  std::atomic<OdRxObject*> m_object{nullptr};
};
// Four words: a drawing has a stub for every handle, and the record pool's classes go by eight
// bytes.
static_assert(sizeof(OdDbStub) == 32);

// OdDbObjectId::isNullOrErased of the stub's id, in line for the walks that ask it of every
// entity of a drawing.
inline bool odDbStubIsNullOrErased(const OdDbStub* stub) {
  using namespace OdDbStubFlags;
  if (!stub) return true;
  if (!stub->objectRaw() && !stub->hasFlag(kLoadable)) return true;
  return stub->hasFlag(kErasedMask);
}
