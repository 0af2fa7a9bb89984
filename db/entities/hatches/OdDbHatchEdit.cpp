// Editing a hatch's loops and flags. Loops are indexed from 0.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/kernel/OdError.h"

namespace {
// Gives indexed access to a hatch's boundary loops and keeps its link to the objects they came
// from. Reads go through loopAt, which refuses a bad index and returns a reference into m_loops
// that holds only until the list changes. Changes check their arguments before assertWriteEnabled,
// so a refused call leaves the hatch as it was, then set m_loopCount to the new list size. The
// sources of each loop are let go by storeAssociative and made to notify the hatch by closeHook.
const OdDbHatchLoop& loopAt(const OdDbHatchImpl* impl, int index) {
  if (index < 0 || std::size_t(index) >= impl->m_loops.size()) throw OdError(eInvalidIndex);
  return impl->m_loops[std::size_t(index)];
}

// Builds a loop that is closed whatever the caller's vertices look like; a type without the
// polyline bit is refused, since isPolyline later decides which fields are read.
OdDbHatchLoop polylineLoop(OdInt32 type, const std::vector<OdGePoint2d>& vertices,
                           const std::vector<double>& bulges) {
  if (!(type & OdDbHatchLoop::kPolyline)) throw OdError(eNotApplicable);
  OdDbHatchLoop loop;
  loop.flags = type;
  loop.closed = true;
  loop.vertices = vertices;
  loop.bulges = bulges;
  // One bulge per vertex: a short list is padded with straight segments, a long one is cut, so the
  // pops below stay in step.
  loop.bulges.resize(vertices.size(), 0.0);
  // A closed chain repeats no vertex: the closing segment is implied.
  if (loop.vertices.size() > 1 &&
      loop.vertices.back().isEqualTo(loop.vertices.front(), OdGeContext::gTol)) {
    // Five points (0,0), (1,0), (1,1), (0,1), (0,0) become four; the bulge of the dropped point
    // goes with it.
    loop.vertices.pop_back();
    loop.bulges.pop_back();
  }
  // Done after the pop, so a bulge on the dropped vertex does not count. The filers write bulges
  // only when this flag is set.
  for (double b : loop.bulges)
    if (b != 0.0) loop.hasBulges = true;
  return loop;
}
}  // namespace

int OdDbHatch::numLoops() const {
  assertReadEnabled();
  return int(hatchImpl()->m_loops.size());
}

OdInt32 OdDbHatch::boundaryLoopKind(int index) const {
  assertReadEnabled();
  return loopAt(hatchImpl(), index).flags;
}

// The reference is to the stored edges, so adding, inserting or deleting a loop can leave it
// dangling.
const std::vector<OdDbHatchEdge>& OdDbHatch::boundaryLoopEdges(int index) const {
  assertReadEnabled();
  const OdDbHatchLoop& loop = loopAt(hatchImpl(), index);
  if (loop.isPolyline()) throw OdError(eNotApplicable);
  return loop.edges;
}

void OdDbHatch::boundaryLoopVertices(int index, std::vector<OdGePoint2d>& vertices,
                                     std::vector<double>& bulges) const {
  assertReadEnabled();
  const OdDbHatchLoop& loop = loopAt(hatchImpl(), index);
  if (!loop.isPolyline()) throw OdError(eNotApplicable);
  vertices = loop.vertices;
  bulges = loop.bulges;
  // A loop read without bulges holds an empty list; the caller still gets one value per vertex.
  bulges.resize(vertices.size(), 0.0);
}

void OdDbHatch::addEdgeBoundaryLoop(OdInt32 type, const std::vector<OdDbHatchEdge>& edges) {
  if (type & OdDbHatchLoop::kPolyline) throw OdError(eNotApplicable);
  OdDbHatchLoop loop;
  loop.flags = type;
  loop.edges = edges;
  OdDbHatchImpl* impl = hatchImpl();
  // Works on the local loop, before the hatch is opened for writing.
  if (impl->m_solidFill) odDbHatchLoops::chainEdges(loop);
  assertWriteEnabled();
  impl->m_loops.push_back(std::move(loop));
  impl->m_loopCount = int(impl->m_loops.size());
}

void OdDbHatch::addPolylineBoundaryLoop(OdInt32 type, const std::vector<OdGePoint2d>& vertices,
                                        const std::vector<double>& bulges) {
  insertPolylineBoundaryLoop(int(hatchImpl()->m_loops.size()), type, vertices, bulges);
}

void OdDbHatch::insertPolylineBoundaryLoop(int index, OdInt32 type,
                                           const std::vector<OdGePoint2d>& vertices,
                                           const std::vector<double>& bulges) {
  OdDbHatchLoop loop = polylineLoop(type, vertices, bulges);
  OdDbHatchImpl* impl = hatchImpl();
  // An index equal to the size is allowed and appends: with 3 loops, 0 to 3 are accepted.
  // addPolylineBoundaryLoop relies on this.
  if (index < 0 || std::size_t(index) > impl->m_loops.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  impl->m_loops.insert(impl->m_loops.begin() + index, std::move(loop));
  impl->m_loopCount = int(impl->m_loops.size());
}

void OdDbHatch::deleteBoundaryLoop(int index) {
  OdDbHatchImpl* impl = hatchImpl();
  // An empty hatch gives eNotApplicable for whatever index, so this test comes before the range
  // test.
  if (impl->m_loops.empty()) throw OdError(eNotApplicable);
  if (index < 0 || std::size_t(index) >= impl->m_loops.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  impl->m_loops.erase(impl->m_loops.begin() + index);
  impl->m_loopCount = int(impl->m_loops.size());
}

bool OdDbHatch::associative() const {
  assertReadEnabled();
  return hatchImpl()->m_associative != 0;
}

void OdDbHatch::storeAssociative(bool associative) {
  OdDbHatchImpl* impl = hatchImpl();
  // An unchanged value does not open the hatch for writing.
  if (bool(impl->m_associative) == associative) return;
  assertWriteEnabled();
  impl->m_associative = associative;
  if (associative) return;
  // The boundary objects no longer tell this hatch of their changes.
  for (OdDbHatchLoop& loop : impl->m_loops) {
    for (const OdDbObjectId& id : loop.sources) {
      if (id.isNull()) continue;
      // Caught per object, so one that cannot be opened does not keep the rest from being
      // detached.
      try {
        OdDbObjectPtr source = id.openObject(OdDb::kForWrite);
        if (!source.isNull()) source->detachPersistentReactorId(selfId());
      } catch (const OdError&) {
        // An erased or missing boundary object has nothing to detach.
      }
    }
    loop.sources.clear();
  }
}

OdInt16 OdDbHatch::hatchStyle() const {
  assertReadEnabled();
  return hatchImpl()->m_hatchStyle;
}

void OdDbHatch::storeHatchStyle(OdInt16 style) {
  assertWriteEnabled();
  hatchImpl()->m_hatchStyle = style;
}

bool OdDbHatch::fetchSolidFill() const {
  assertReadEnabled();
  return hatchImpl()->m_solidFill != 0;
}

void OdDbHatch::closeHook() {
  OdDbEntity::closeHook();
  OdDbHatchImpl* impl = hatchImpl();
  const OdDbDatabase* database = hostDatabase();
  const OdDbObjectId self = selfId();
  // While the database is loading, nothing is attached or notified.
  if (!impl->m_associative || !database || database->isBeingLoaded() || self.isNullOrErased())
    return;
  if (!isNewObject()) {
    // An associative hatch that changed tells its class's watcher, if it has one.
    if ((isModified() || isGraphicsModified()) && !isUndoing())
      odNotifyEvalWatcherModified(this, this);
    return;
  }
  // A hatch that was not in the database when its loops were made from objects could not
  // become their reactor then; it does now, or stops being associative.
  try {
    for (const OdDbHatchLoop& loop : impl->m_loops) {
      for (const OdDbObjectId& id : loop.sources) {
        OdDbObjectPtr source = id.openObject(OdDb::kForWrite);
        // A null pointer is turned into the same failure as a throwing open, so both end in the
        // catch below.
        if (source.isNull()) throw OdError(eNullObjectId);
        // The test keeps the hatch from being attached twice when two loops share a source object.
        if (!source->hasPersistentReactor(self)) source->attachPersistentReactorId(self);
      }
    }
  } catch (const OdError&) {
    impl->m_associative = 0;
    // The ids go together with the flag, so no loop keeps sources in a hatch that is no longer
    // associative.
    for (OdDbHatchLoop& loop : impl->m_loops) loop.sources.clear();
  }
}
