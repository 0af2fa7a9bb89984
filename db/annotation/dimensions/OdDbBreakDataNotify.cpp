// How break data follows the objects its references name: an erased object takes its reference
// with it (and the last one the break data out of the dimension's extension dictionary); a
// changed object marks the dimension so that its block is built again. Dimensions that break at
// each other in a ring would chase each other's updates: every second notification inside such a
// ring is dropped.
#include <algorithm>
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Does the work on the dimension once a break data has heard of a change. It hangs as an extension
// on the break data class, so OdDbBreakData itself only keeps its list and passes the event on.
class OdDbBreakDataWatcherPE : public OdDbEvalWatcherPE {
 public:
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override;
  void auxiliaryNotify(OdDbObject*, int) override {}
  void referencedObjectErased(OdDbBreakData* data, const OdDbObject* object, bool erasing);
};

// One static object serves every break data; it has no fields, and the break data concerned comes
// in as an argument.
OdStaticRxObject<OdDbBreakDataWatcherPE> g_breakDataWatcher;

OdDbBreakDataImpl* breakDataImplOf(const OdDbObject* data) {
  return static_cast<OdDbBreakDataImpl*>(OdDbObjectImpl::getImpl(data));
}

const OdDbBreakPointRefImpl* breakPointImplOf(const OdDbBreakPointRefPtr& ref) {
  return static_cast<const OdDbBreakPointRefImpl*>(OdDbObjectImpl::getImpl(ref.get()));
}

bool isDimensionObject(const OdDbObject* object) {
  return dynamic_cast<const OdDbDimension*>(object) != nullptr;
}

// Null when the watcher class or the extension is not there, in which case the caller skips the
// work on the dimension. An extension of another class is an error and throws, because
// referencedObjectErased exists only on this one.
OdDbBreakDataWatcherPE* breakDataWatcherOf(const OdDbObject* data) {
  if (!OdDbEvalWatcherPE::desc()) return nullptr;
  OdRxObjectPtr extension = data->isA()->getX(OdDbEvalWatcherPE::desc());
  if (extension.isNull()) return nullptr;
  auto* watcher = dynamic_cast<OdDbBreakDataWatcherPE*>(extension.get());
  if (!watcher) throw OdError_NotThatKindOfClass();
  return watcher;
}

// Notifications are not followed while the drawing is read.
bool breakDataListens(const OdDbBreakDataImpl* impl, const OdDbObject* data) {
  // Without a dimension there is nothing to rebuild.
  if (impl->m_dimensionId.isNull()) return false;
  const OdDbDatabase* db = OdDbObjectImpl::getImpl(data)->database();
  return !(db && db->isBeingLoaded());
}

// Gives null for a null or erased id and for a failed open alike, so callers need a single test.
OdDbObjectPtr openLiveDimension(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNullOrErased()) return OdDbObjectPtr();
  OdDbObjectPtr dimension;
  if (id.tryOpenReferenced(dimension, mode, false) != eOk) return OdDbObjectPtr();
  return dimension;
}

// Marks the dimension changed and builds its block again with the breaks as they now are (when
// the recompute is there; a failed rebuild keeps the old block).
void rebuildBrokenDimension(OdDbObject* object) {
  OdDbDimension* dimension = OdDbDimension::cast(object).get();
  if (!dimension) return;
  dimension->assertWriteEnabled();
  if (OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(dimension);
      !recompute.isNull()) {
    try {
      recompute->rebuildDimensionBlock(dimension);
    } catch (const OdError&) {
    }
  }
}

// A null dimension, or one that cannot be opened for write, ends the update quietly.
void OdDbBreakDataWatcherPE::watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) {
  if (!dynamic_cast<const OdDbBreakData*>(watcher)) return;
  const OdDbObjectId dimensionId = breakDataImplOf(watcher)->m_dimensionId;
  // The dimension's own change must not start a rebuild, which would change the dimension again.
  if (changed && changed->selfId() == dimensionId) return;
  OdDbObjectPtr object = openLiveDimension(dimensionId, OdDb::kForWrite);
  if (!object.isNull()) rebuildBrokenDimension(object.get());
}

// Expects the reference to be out of the list already: what remains decides between a rebuild and
// removing the break data.
void OdDbBreakDataWatcherPE::referencedObjectErased(OdDbBreakData* data, const OdDbObject* object,
                                                    bool erasing) {
  // An unerase does not rebuild anything, nor does it bring a removed reference back.
  if (!erasing) return;
  const OdDbObjectId dimensionId = breakDataImplOf(data)->m_dimensionId;
  // When the erased object is the dimension itself, there is no block left to care for.
  if (object && object->selfId() == dimensionId) return;
  OdDbObjectPtr dimension = openLiveDimension(dimensionId, OdDb::kForWrite);
  if (dimension.isNull()) return;
  if (!breakDataImplOf(data)->m_pointRefs.empty()) {
    // The gap of the erased object goes with it.
    rebuildBrokenDimension(dimension.get());
    return;
  }
  const OdDbObjectId dictionaryId = dimension->xdictionaryId();
  OdDbObjectPtr dictionaryObject;
  if (dictionaryId.isNull() ||
      dictionaryId.tryOpenReferenced(dictionaryObject, OdDb::kForWrite, false) != eOk)
    return;
  if (OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get()) {
    dictionary->removeEntryByName(OdString(u"ACAD_BREAKDATA"));
    // Lets go of the dictionary first, so that it is no longer held open for write here when the
    // dimension checks whether it is empty.
    dictionaryObject.release();
    dimension->eraseEmptyExtensionDictionary();
  }
}

}  // namespace

// The order matters: the reference leaves the list before the watcher is called, because the
// watcher looks at the remaining list and rebuilds the block from it.
void OdDbBreakData::erased(const OdDbObject* object, bool erasing) {
  OdDbObject::erased(object, erasing);
  assertIsNotifying();
  OdDbBreakDataImpl* impl = dataImpl();
  if (!breakDataListens(impl, this)) return;
  // The list is about to change, and a notification can arrive while this object is not open for
  // write.
  upgradeToWrite();
  assertWriteEnabled();
  const OdDbObjectId id = object ? object->selfId() : OdDbObjectId();
  std::vector<OdDbBreakPointRefPtr>& refs = impl->m_pointRefs;
  // Only the first id of a path counts as the object followed. References without ids, such as
  // plain fixed points, are passed over before front() is used.
  const auto named = std::find_if(refs.begin(), refs.end(), [&](const OdDbBreakPointRefPtr& ref) {
    const OdDbBreakPointRefImpl* point = breakPointImplOf(ref);
    return !point->m_path.ids.empty() && point->m_path.ids.front() == id;
  });
  if (named != refs.end()) refs.erase(named);
  if (OdDbBreakDataWatcherPE* watcher = breakDataWatcherOf(this))
    watcher->referencedObjectErased(this, object, erasing);
}

// In a ring of dimensions A and B, the first notification finds the ring, sets m_inCycle and goes
// through. The second finds the flag set, clears it and stops; the third goes through again.
// Changes of objects that are not dimensions neither read nor set the flag.
void OdDbBreakData::modified(const OdDbObject* object) {
  OdDbObject::modified(object);
  assertIsNotifying();
  OdDbBreakDataImpl* impl = dataImpl();
  if (!breakDataListens(impl, this)) return;
  if (isDimensionObject(object)) {
    if (impl->m_inCycle) {
      impl->m_inCycle = false;
      return;
    }
    std::vector<OdDbObjectId> visited;
    // Passes itself along because the walk can come back to this break data, which is already
    // open.
    if (odDbBreakDataInCycle(object, visited, this)) impl->m_inCycle = true;
  }
  odNotifyEvalWatcherModified(this, object);
}

// The starting dimension is not put in `visited`. With A and B breaking at each other and a start
// at A, the walk adds B, then A, and meets B again, which answers true. Each deeper call has first
// added a new id, so the recursion ends even when the ring does not contain the start.
bool odDbBreakDataInCycle(const OdDbObject* dimension, std::vector<OdDbObjectId>& visited,
                          const OdDbBreakData* hearing) {
  const OdDbObjectId dataId = odDbBreakDataIdOf(dimension);
  if (dataId.isNull()) return false;
  // Declared outside the branch so that the break data stays open while its references are read in
  // the loop below.
  OdDbObjectPtr opened;
  const OdDbObject* data = hearing;
  if (!hearing || hearing->selfId() != dataId) {
    if (dataId.tryOpenReferenced(opened, OdDb::kForRead, false) != eOk ||
        !OdDbBreakData::cast(opened.get()))
      return false;
    data = opened.get();
  }
  for (const OdDbBreakPointRefPtr& ref : breakDataImplOf(data)->m_pointRefs) {
    const OdDbBreakPointRefImpl* point = breakPointImplOf(ref);
    if (point->m_path.ids.empty() || point->m_path.ids.front().isNull()) continue;
    const OdDbObjectId id = point->m_path.ids.front();
    OdDbObjectPtr object;
    // Ordinary objects cannot carry the ring further, and neither can one that fails to open, so
    // both are skipped.
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk ||
        !isDimensionObject(object.get()))
      continue;
    if (std::find(visited.begin(), visited.end(), id) != visited.end()) return true;
    visited.push_back(id);
    if (odDbBreakDataInCycle(object.get(), visited, hearing)) return true;
  }
  return false;
}

// Does nothing unless both classes have descriptors. Detaching makes the same test, so it can be
// called even if nothing was attached.
void odDbBreakDataWatcherAttach() {
  if (OdDbEvalWatcherPE::desc() && OdDbBreakData::desc())
    OdDbBreakData::desc()->addX(OdDbEvalWatcherPE::desc(), &g_breakDataWatcher);
}

void odDbBreakDataWatcherDetach() {
  if (OdDbEvalWatcherPE::desc() && OdDbBreakData::desc())
    OdDbBreakData::desc()->delX(OdDbEvalWatcherPE::desc());
}
