/*
 * Swaps a polyline's resident vertex objects for small resolvers on their ids, and swaps them
 * back. Building copies every live vertex into the cache, closes them all, and then binds
 * resolvers to the ids that can do without their object. A later request for a database object
 * reaches the resolver, which rebuilds that one vertex from the entry at its stored index. The
 * cache hangs on the polyline's implementation and is also its transient reactor, so opening the
 * polyline for modification brings every vertex back before the cache is let go.
 */
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include <atomic>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXData.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dPolylineCache.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineCache.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"

namespace {
// Bound to a cached vertex id in place of the vertex: asked for a database object, it rebuilds
// the vertex from its owner's cache and binds it to the id, where it takes the resolver's place.
class VertexCacheResolver : public OdRxObject {
 public:
  VertexCacheResolver(OdDbStub* stub, unsigned index) : m_stub(stub), m_index(index) {}

  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs; }

  // Only a request for OdDbObject or a class derived from it starts the rebuild. A null class or
  // one outside that branch gets the resolver's own answer and leaves the vertex cached.
  OdRxObject* queryX(const OdRxClass* cls) const override {
    if (!cls || !cls->isDerivedFrom(OdDbObject::desc())) return OdRxObject::queryX(cls);
    return const_cast<VertexCacheResolver*>(this)->rebuild();
  }

 private:
  OdRxObject* rebuild() {
    // Binding the vertex releases the stub's reference to this resolver.
    const OdRxObjectPtr keepAlive(this);
    OdDbObjectPtr owner = m_stub->owner().openObject(OdDb::kForRead);
    // The stub's owner leads to the cache, which is why bindResolver sets the owner before it
    // binds. An owner without a cache throws here instead of answering null.
    OdDbPolylineVertexCache* cache = odDbVertexCacheOf(owner.get());
    if (!cache) {
      throw OdError_NotThatKindOfClass(owner.isNull() ? OdString(u"null") : owner->isA()->name(),
                                       OdString(u"polyline with a vertex cache"));
    }
    OdDbObjectPtr vertex = cache->makeVertex(owner.get(), m_index);
    OdDbObjectImpl* record = vertex->impl();
    // Mode -1 is what odDbBuildVertexCache takes for "not open", so the rebuilt vertex joins its
    // id as a closed object, and no longer as a new one.
    record->applyOpenMode(-1);
    record->setFlags(OdDbStatus::kNewObject, false);
    m_stub->setFlags(OdDbStubFlags::kPlaceholder, false);
    m_stub->setObjectPointer(vertex.get());
    // The local pointer's reference passes to the caller, who has to release it.
    return vertex.detach();
  }

  std::atomic<long> m_refs{0};
  OdDbStub* m_stub;
  unsigned m_index;
};

// An empty xdata record or an erased extension dictionary does not count, so such a vertex can
// still be cached.
bool keepsObjectData(const OdDbObject* vertex) {
  const OdDbObjectImpl* record = vertex->impl();
  return (record->xdata() && !record->xdata()->isEmpty()) ||
         !record->rare().m_xDictionaryId.isNullOrErased();
}

// Lets the vertex object go and binds a resolver to its id.
void bindResolver(const OdDbObjectId& id, const OdDbObjectId& owner, unsigned index) {
  OdDbStub* stub = id.stub();
  if (stub->owner() != owner) stub->setOwner(owner);
  // Holds the vertex while the stub lets it go, so it lives until the resolver has taken its
  // place.
  const OdDbObjectPtr vertex(stub->materialise());
  stub->detachObject();
  stub->setObjectRaw(new VertexCacheResolver(stub, index));
  stub->setFlags(OdDbStubFlags::kPlaceholder, true);
}
}  // namespace

void OdDbPolylineVertexCache::openedForModify(const OdDbObject* object) {
  odDbDropVertexCache(const_cast<OdDbObject*>(object));
}

OdDbPolylineVertexCache* odDbVertexCacheOf(const OdDbObject* polyline) {
  // Asked for every vertex a read appends: the cast is remembered per class.
  const auto* holder =
      polyline ? odCachedCrossCast<OdDbVertexCacheHolder>(polyline->impl()) : nullptr;
  return holder ? holder->m_vertexCache.get() : nullptr;
}

void odDbBuildVertexCache(OdDbObject* polyline, const OdDbPolylineVertexCachePtr& cache) {
  auto* holder = odCachedCrossCast<OdDbVertexCacheHolder>(polyline->impl());
  if (!holder || !polyline->isInDatabase()) return;
  // An earlier cache goes first, so its vertices are real objects again when the new one is
  // filled.
  odDbDropVertexCache(polyline);
  std::vector<std::pair<OdDbObjectId, unsigned>> storable;
  unsigned count = 0, kept = 0;
  {
    // These pointers must be gone before resolvers are bound: each one adds a reference, and the
    // numRefs test below would otherwise pass over the vertices.
    const std::vector<OdDbObjectPtr> vertices = odDbPolylineLiveEntities(polyline);
    if (vertices.empty()) return;
    for (const OdDbObjectPtr& vertex : vertices) {
      // Vertices that stay objects get an entry too, so an entry's index equals the vertex's place
      // among the live ones, as odDbUpdateVertexCache expects.
      cache->append(count, vertex.get());
      if (keepsObjectData(vertex.get()) || !vertex->isInDatabase())
        ++kept;
      else
        storable.emplace_back(vertex->selfId(), count);
      ++count;
    }
  }  // every vertex closed again
  // With 5 vertices the limit is 5 / 2 = 2: two kept objects still allow the cache, three give it
  // up. Nothing has been bound yet, so returning here leaves the polyline as it was.
  if (kept > count / 2) return;
  // Set before the first resolver is bound, because a resolver finds its data only through the
  // holder.
  holder->m_vertexCache = cache;
  const OdDbObjectId owner = polyline->selfId();
  for (const auto& [id, index] : storable) {
    // A vertex somebody holds open stays an object; its entry is in the cache all the same.
    OdDbObject* object = id.stub()->materialise();
    if (!object || object->impl()->currentOpenMode() != -1 || object->numRefs() > 1) continue;
    bindResolver(id, owner, index);
  }
  polyline->addTransientReactor(cache.get());
}

void odDbDropVertexCache(OdDbObject* polyline) {
  auto* holder = polyline ? odCachedCrossCast<OdDbVertexCacheHolder>(polyline->impl()) : nullptr;
  if (!holder || holder->m_vertexCache.isNull()) return;
  // Opening every id once rebuilds the vertices still cached.
  for (const OdDbObjectId& id : odDbPolylineOwnedIds(polyline)) id.openObject(OdDb::kForRead);
  // The rebuild loop has to come first, since resolvers throw once the holder is empty. This
  // pointer then keeps the cache alive through the release below, as openedForModify may be
  // running on that very object.
  const OdDbPolylineVertexCachePtr cache = holder->m_vertexCache;
  polyline->removeTransientReactor(cache.get());
  holder->m_vertexCache.release();
}

void odDbUpdateVertexCache(OdDbObject* polyline, const OdDbObject* vertex) {
  OdDbPolylineVertexCache* cache = odDbVertexCacheOf(polyline);
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!cache || !list || !vertex->isInDatabase()) return;
  // Erased entries are not counted: in a list of A, an erased B and C, vertex C updates entry 1.
  const int index = list->liveIndexOf(vertex->selfId());
  if (index >= 0) cache->update(unsigned(index), vertex);
}

void odDbCacheVerticesAfterLoad(OdDbObject* polyline) {
  OdDbDatabase* db = polyline->isInDatabase() ? polyline->hostDatabase() : nullptr;
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host || !host->getPLINECACHE()) return;
  if (polyline->isKindOf(OdDb2dPolyline::desc()))
    odDbBuildVertexCache(polyline, OdDb2dPolylineCache::create(polyline));
  else if (polyline->isKindOf(OdDb3dPolyline::desc()))
    odDbBuildVertexCache(polyline, OdDb3dPolylineCache::create());
}
