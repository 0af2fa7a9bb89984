// Objects that stay in their file until they are opened. A reader that can find an object's
// record again binds its stub to a source instead of the object: the stub is marked unloaded
// (kUnloaded with kPlaceholder: nothing says goodbye for it, and walks over resident objects
// pass it over) and keeps where the record lies in its one extension word. The first open asks
// the source for the object, which takes the source's place, marked read on demand and loaded
// unchanged. When the last user of such an object lets it go and nothing has changed it or
// holds on to it, it goes back to its file, so that a walk over a large drawing keeps only the
// objects it holds at the moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include "platform/filers/OdDbStub.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxObject.h"

class OdDbDatabase;
class OdDbObject;
struct OdGiNestedLine;
class OdDbObjectId;
class OdRxClass;
using OdDbObjectIdArray = OdArray<OdDbObjectId>;

// Stub flag: the object was read on demand and may go back to its file.
inline constexpr OdUInt32 kOdDbStubReadOnDemand = 0x4;
// The flags of a stub that are kUnloaded alone when its source may answer for a kept line: not
// standing for another, not erased, not pinned to an object.
inline constexpr OdUInt32 kOdDbStubKeptLineMask =
    OdDbStubFlags::kUnloaded | OdDbStubFlags::kRedirected | OdDbStubFlags::kErasedMask |
    OdDbStubFlags::kPinned;

class OdDbOnDemandSource : public OdRxObject {
 public:
  // Reads the object of `stub` (unloaded, bound to this source) and binds it to the stub in the
  // source's place, closed; answers it with one reference for the caller besides the stub's.
  // Never fails for a stub it holds: a record it cannot read any more becomes an object that
  // draws nothing and says so, so that the rest of the drawing still draws.
  virtual OdDbObject* loadObject(OdDbStub* stub) = 0;
  // The class of the object an unloaded stub of this source stands for (null when unknown).
  virtual OdRxClass* classOfUnloaded(const OdDbStub* stub) const = 0;
  // Every class its unloaded stubs stand for, and perhaps more; empty when it cannot tell.
  virtual std::vector<OdRxClass*> classesOfUnloaded() const { return {}; }
  // Whether the entities of a layer (the record its id stands for) are left out of a measure.
  using LayerLeftOut = std::function<bool(const OdDbStub* layer)>;
  // The union of the extents the source noted when it left records in its file, for those whose
  // extents follow from their record alone, and how many they are (0: none noted). Only visible
  // entities have their extents noted: a drawing that only lists a block's entities lists these
  // by id alone, without reading them (OdGiEntityListing.h of gi). The union leaves out the
  // entities of the layers `leftOut` names (a picture's frozen layers); the count is of all.
  virtual std::size_t notedExtents(OdGeExtents3d& extents,
                                   const LayerLeftOut& leftOut = nullptr) const {
    (void)extents;
    (void)leftOut;
    return 0;
  }
  // Whether the source notes extents for each container apart (notedExtentsOf): a drawing
  // whose blocks hold its entities left in the file.
  virtual bool notesByOwner() const { return false; }
  // The union of the extents noted for the entities left in the file that `owner` (a block
  // record's stub) owns, as notedExtents gives them for the whole drawing.
  virtual std::size_t notedExtentsOf(const OdDbStub* owner, OdGeExtents3d& extents,
                                     const LayerLeftOut& leftOut = nullptr) const {
    (void)owner;
    return notedExtents(extents, leftOut);
  }
  // Whether the record of `stub` (bound to this source now or before) had its extents noted.
  virtual bool extentsNoted(const OdDbStub* stub) const {
    (void)stub;
    return false;
  }
  // The line an unloaded stub of this source stands for, read from its record without the
  // object made, where its object would be a line of the plainest kind: its ends and normal,
  // and in `drawsLike` a key shared by every line of this source whose object would take the
  // same traits. False otherwise.
  virtual bool keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2], OdGeVector3d& normal,
                          const void*& drawsLike) {
    (void)stub;
    (void)ends;
    (void)normal;
    (void)drawsLike;
    return false;
  }
  // The lines of keptLineOf for `stubs` from the first on, as long as each is one of this
  // source's that draws like `drawsLike`: their ids, ends and normals into `lines` (their
  // drawables left as they are); how many, up to `count`. The first stub that is not (not
  // unloaded, bound elsewhere, erased, pinned or standing for another) ends them. Stubs bound
  // to one source are of its one drawing.
  virtual std::size_t keptLinesLike(OdDbStub* const* stubs, std::size_t count,
                                    const void* drawsLike, OdGiNestedLine* lines);
};

// The extents noted at load for the entities left in their file, when they still stand for
// those entities among `ids` (the entities of a block): every noted entity is among them as
// its record has it, still in the file or read back and unchanged, and no overrule may answer
// for an entity's extents. Measuring a block then passes over the runs of entities `coveredRuns`
// names (by their places among `ids`) and adds the union instead of reading each one; the union
// leaves out
// the layers `leftOut` names, as the measure leaves out the entities it reads on them.
class OdDbCompactIdList;

class OdDbNotedExtents {
 public:
  // `owner`: the block record whose entities `ids` are, for a source that notes by owner (an
  // entity then counts only when that block owns it).
  OdDbNotedExtents(const OdDbDatabase* database, const OdDbCompactIdList& ids,
                   const OdDbOnDemandSource::LayerLeftOut& leftOut = nullptr,
                   const OdDbStub* owner = nullptr);
  bool holds() const { return m_holds; }
  const OdGeExtents3d& extents() const { return m_extents; }
  // A run of ids, by their places [begin, end), that the union stands for, none of them erased.
  struct Run {
    std::uint32_t begin;
    std::uint32_t end;
  };
  // The runs of the ids the union stands for, in order (while it holds): a block of thousands of
  // lines left in the file is measured a run at a time, not id by id. An erased id the union
  // counts ends a run, as the walk passes over it.
  const std::vector<Run>& coveredRuns() const { return m_runs; }
  // Whether the union stands for this entity, asked by its stub (while it holds).
  bool covers(const OdDbStub* stub) const;

 private:
  const OdDbOnDemandSource* m_source = nullptr;
  const OdDbStub* m_owner = nullptr;  // set when the source notes by owner
  OdGeExtents3d m_extents;
  // Where `covers` answered yes, asked once for each id: the walk that measures the block uses it.
  std::vector<Run> m_runs;
  bool m_holds = false;
};

// Binds `stub` to `source` as unloaded, keeping `where` (the source's own note of where the
// record lies) in the stub; the stub is no longer erased, as one given its object is. `marks`
// are flags set with the binding's own (a load's marks of a new object).
void odDbBindUnloaded(OdDbStub* stub, OdDbOnDemandSource* source, OdUInt64 where,
                      OdUInt32 marks = 0);
// What odDbBindUnloaded kept; 0 for a stub that keeps nothing. In line: a kept line's record is
// found by it at its turn, its measure and its draw.
inline OdUInt64 odDbUnloadedWhere(const OdDbStub* stub) {
  return stub ? static_cast<OdUInt64>(
                    reinterpret_cast<std::uintptr_t>(stub->extension(OdDbStubFlags::kExtFirstKind)))
              : 0;
}
// Whether the stub is unloaded and bound to a source.
inline bool odDbIsUnloaded(const OdDbStub* stub) {
  return stub && stub->hasFlag(OdDbStubFlags::kUnloaded);
}
// The class of the object an unloaded stub stands for; null for any other stub, or unknown.
OdRxClass* odDbUnloadedClass(const OdDbStub* stub);
// Marks an object a source has just read and bound: it goes back when let go unchanged.
void odDbMarkReadOnDemand(OdDbStub* stub);

// The last user of `object`, read on demand, has let it go (the stub holds the only reference):
// an object nobody changed, listens to or draws from a cache goes back to its file. Answers
// whether it did (the object is then gone).
bool odDbReturnToFileIfUnchanged(OdDbObject* object);
