#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbCompactIdList.h"
#include "db/core/object/OdDbObject.h"
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdRxOverrule.h"

using namespace OdDbStubFlags;

void odDbBindUnloaded(OdDbStub* stub, OdDbOnDemandSource* source, OdUInt64 where, OdUInt32 marks) {
  // A stub bound now is no longer erased, as one given its object is (setObjectPointer): a
  // handle opened before its record came (a dimension style's reactor naming a dimension of
  // ENTITIES) was marked gone for good by that open, and would stay so, never drawn. Each
  // change of the flags is a locked instruction: a fresh stub (no flag set) takes them, and the
  // mark of its extension word, in one.
  constexpr OdUInt32 kCleared = kOdDbStubReadOnDemand | kLoadedUnchanged | kErasedMask;
  if (stub->flags() & kCleared) stub->setFlags(kCleared, false);
  // The note is never 0 for a source that keeps one: 0 is what "nothing kept" reads as.
  stub->setFlagsWithExtension(kUnloaded | kPlaceholder | marks, kExtFirstKind,
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(where)));
  stub->setObjectRaw(source);
}

std::size_t OdDbOnDemandSource::keptLinesLike(OdDbStub* const* stubs, std::size_t count,
                                              const void* drawsLike, OdGiNestedLine* lines) {
  std::size_t taken = 0;
  for (const void* like = nullptr; taken < count; ++taken) {
    OdDbStub* const stub = stubs[taken];
    OdGiNestedLine& line = lines[taken];
    if (!stub || (stub->flags() & kOdDbStubKeptLineMask) != kUnloaded ||
        stub->objectRaw() != this || !keptLineOf(stub, line.ends, line.normal, like) ||
        like != drawsLike)
      break;
    line.id = stub;
  }
  return taken;
}

OdRxClass* odDbUnloadedClass(const OdDbStub* stub) {
  if (!odDbIsUnloaded(stub) || !stub->objectRaw()) return nullptr;
  return static_cast<const OdDbOnDemandSource*>(stub->objectRaw())->classOfUnloaded(stub);
}

void odDbMarkReadOnDemand(OdDbStub* stub) {
  stub->setFlags(kUnloaded | kPlaceholder, false);
  stub->setFlags(kOdDbStubReadOnDemand | kLoadedUnchanged, true);
}

namespace {

// Whether nothing but the stub keeps the object and nothing of it lives outside its record:
// no reactor, extension dictionary, extended data or graphics node, and no open.
bool objectStandsAlone(const OdDbObjectImpl* impl) {
  if (impl->m_nRefCounter.load() != 1 || impl->currentOpenMode() != -1 || impl->m_pGsNode)
    return false;
  const OdDbObjectRareFields* rare = impl->rareIfAny();
  return !rare || (rare->m_transientReactors.isEmpty() && rare->m_persistentReactors.isEmpty() &&
                   rare->m_xDictionaryId.isNull() && !rare->m_xdata && !rare->m_pFieldsDictionary);
}

}  // namespace

bool odDbReturnToFileIfUnchanged(OdDbObject* object) {
  OdDbObjectImpl* impl = object->impl();
  OdDbStub* stub = impl->m_pStub;
  constexpr OdUInt32 kUnchangedOnDemand = kOdDbStubReadOnDemand | kLoadedUnchanged;
  if (!stub || (stub->flags() & kUnchangedOnDemand) != kUnchangedOnDemand ||
      stub->hasFlag(kErasedMask | kPinned | kRedirected) || stub->objectRaw() != object)
    return false;
  OdDbDatabaseLink* link = stub->link();
  if (!link || link->multiThreadMode() != 0 || link->undoFiler() || !objectStandsAlone(impl))
    return false;
  OdDbDatabase* database = stub->database();
  OdDbOnDemandSource* source =
      database ? OdDbDatabaseImpl::getImpl(database)->m_onDemandSource.get() : nullptr;
  if (!source) return false;
  // Marked a placeholder first: the object then goes without a goodbye, as nothing listens. The
  // stub still keeps where its record lies.
  stub->setFlags(kUnchangedOnDemand, false);
  stub->setFlags(kUnloaded | kPlaceholder, true);
  stub->setObjectRaw(source);
  return true;
}

OdDbNotedExtents::OdDbNotedExtents(const OdDbDatabase* database, const OdDbCompactIdList& ids,
                                   const OdDbOnDemandSource::LayerLeftOut& leftOut,
                                   const OdDbStub* owner) {
  if (!database || OdRxOverrule::isOverruling()) return;
  m_source = OdDbDatabaseImpl::getImpl(database)->m_onDemandSource.get();
  if (!m_source) return;
  const bool byOwner = m_source->notesByOwner();
  if (byOwner && !owner) return;
  if (byOwner) m_owner = owner;
  const std::size_t noted = byOwner ? m_source->notedExtentsOf(owner, m_extents, leftOut)
                                    : m_source->notedExtents(m_extents, leftOut);
  if (noted == 0) return;
  // Every noted entity is found among the ids as its record has it; one erased, changed or gone
  // elsewhere leaves the count short, and the union no longer stands for what is there.
  std::size_t found = 0;
  const OdDbCompactIdList::Stubs stubs = ids.stubs();
  const std::uint32_t count = ids.size();
  bool inRun = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const OdDbStub* stub = stubs[i];
    if (!covers(stub)) {
      inRun = false;
      continue;
    }
    ++found;
    if (odDbStubIsNullOrErased(stub)) {
      inRun = false;
      continue;
    }
    if (inRun)
      m_runs.back().end = i + 1;
    else
      m_runs.push_back({i, i + 1});
    inRun = true;
  }
  m_holds = found == noted;
  if (!m_holds) m_runs = {};
}

bool OdDbNotedExtents::covers(const OdDbStub* stub) const {
  if (!stub || !m_source) return false;
  // Noted by owner: an entity another block owns is noted with that block's.
  if (m_owner && stub->owner().stub() != m_owner) return false;
  if (odDbIsUnloaded(stub)) {
    if (stub->objectRaw() != m_source) return false;
  } else {
    constexpr OdUInt32 kUnchangedOnDemand = kOdDbStubReadOnDemand | kLoadedUnchanged;
    if ((stub->flags() & kUnchangedOnDemand) != kUnchangedOnDemand ||
        stub->hasFlag(kErasedMask | kPinned | kRedirected))
      return false;
  }
  return m_source->extentsNoted(stub);
}
