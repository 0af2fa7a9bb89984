// Vertex caches of old-style polylines. With the host's PLINECACHE on, a 2D or 3D polyline that
// has just been loaded keeps the data of its vertices in one compact cache and lets the vertex
// objects go: each vertex id holds a small resolver instead, which rebuilds the vertex from the
// cache the first time the id is opened. Drawing reads the cache without rebuilding anything.
// The cache is given up, every vertex rebuilt, as soon as the polyline itself is changed.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectReactor.h"

// The cache of one polyline: one entry per vertex in list order. It listens to its polyline (as
// a transient reactor) so that the first change of the polyline gives it up.
class OdDbPolylineVertexCache : public OdDbObjectReactor {
 public:
  // Appends the data of the next vertex (entry `index`).
  virtual void append(unsigned index, const OdDbObject* vertex) = 0;
  // Rewrites entry `index` from a vertex that changed.
  virtual void update(unsigned index, const OdDbObject* vertex) = 0;
  // A new, free-standing vertex rebuilt from entry `index`, with the polyline's common
  // properties. 28 "Invalid index" for an entry the cache does not hold.
  virtual OdDbObjectPtr makeVertex(const OdDbObject* polyline, unsigned index) const = 0;
  virtual unsigned size() const = 0;

  // The polyline is about to change: every vertex comes back and the cache goes.
  void openedForModify(const OdDbObject* object) override;
};
using OdDbPolylineVertexCachePtr = OdSmartPtr<OdDbPolylineVertexCache>;

// What the implementation of a polyline that can cache its vertices holds.
struct OdDbVertexCacheHolder {
  virtual ~OdDbVertexCacheHolder() = default;
  OdDbPolylineVertexCachePtr m_vertexCache;
};

// The polyline's cache; null when it has none.
OdDbPolylineVertexCache* odDbVertexCacheOf(const OdDbObject* polyline);

// Fills `cache` from the vertices of a resident polyline and binds a resolver to the id of every
// vertex without extended data or extension dictionary (and not open); those that have them
// stay objects. When more than half of the vertices stay objects the cache is given up at once;
// otherwise it becomes the polyline's. Nothing happens for a polyline without vertices.
void odDbBuildVertexCache(OdDbObject* polyline, const OdDbPolylineVertexCachePtr& cache);
// Rebuilds every cached vertex and drops the polyline's cache (nothing without one).
void odDbDropVertexCache(OdDbObject* polyline);
// A vertex of the polyline changed: its entry follows.
void odDbUpdateVertexCache(OdDbObject* polyline, const OdDbObject* vertex);

// The after-load step of the 2D and 3D polylines: their cache when the host's PLINECACHE is on.
void odDbCacheVerticesAfterLoad(OdDbObject* polyline);
