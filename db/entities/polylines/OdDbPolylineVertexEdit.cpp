/*
 * Takes the vertices of an old-style polyline for writing, puts a new order back, and samples the
 * spline that a fitted polyline follows. Reordering leaves the entries that stay where they are,
 * and only erases and inserts around them. The sample count and the sampler share the rule that a
 * frame one point short of degree + 1 gains a point, so a change to it belongs in both.
 */
#include "db/entities/polylines/OdDbPolylineVertexEdit.h"
#include <algorithm>
#include <set>
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

std::vector<OdDbObjectPtr> odDbPolylineVerticesForWrite(OdDbObject* polyline,
                                                        const OdRxClass* vertexClass) {
  if (!odDbPolylineOwnedList(polyline)) throw OdError(eNotThatKindOfClass);
  std::vector<OdDbObjectPtr> vertices = odDbPolylineLiveEntities(polyline);
  // Checked first, so that a damaged list leaves the polyline as it was.
  for (const OdDbObjectPtr& entry : vertices)
    if (!entry->isKindOf(vertexClass))
      throw OdError_NotThatKindOfClass(entry->isA()->name(), vertexClass->name());
  for (const OdDbObjectPtr& vertex : vertices)
    if (vertex->isInDatabase()) vertex->upgradeToWrite();
  return vertices;
}

void odDbPolylineSetVertexOrder(OdDbObject* polyline, const std::vector<OdDbObjectPtr>& order) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!list) throw OdError(eNotThatKindOfClass);
  if (!polyline->isInDatabase()) {
    // Nothing to erase: the list simply holds the new order.
    const OdDbObjectId seqEnd = list->seqEndId();
    // Clearing also nulls the SEQEND id, hence the copy above. The pointers in `order` keep the
    // vertices alive while the list is empty.
    list->clear();
    list->setSeqEndId(seqEnd);
    for (const OdDbObjectPtr& vertex : order) list->addOwnedEntity(polyline, vertex.get());
    return;
  }
  // Serves twice: ids missing here are erased from the list, and ids found here are taken as
  // already listed and not inserted again.
  std::set<OdDbObjectId> kept;
  for (const OdDbObjectPtr& vertex : order)
    if (vertex->isInDatabase()) kept.insert(vertex->selfId());
  // liveIds answers a copy, so removing entries inside the loop does not disturb the walk.
  for (const OdDbObjectId& id : list->liveIds()) {
    if (kept.count(id)) continue;
    OdDbObjectPtr gone = id.openObject(OdDb::kForWrite);
    if (!gone.isNull()) gone->setErasedState(true);
    // An erased vertex leaves the list, so that no file written later names it.
    list->removeId(id);
  }
  // The null id puts a new first vertex at the front. With list A, B, C and order A, N, C, B is
  // erased, A becomes `previous`, N goes in after A, and C stays where it is.
  OdDbObjectId previous;
  for (const OdDbObjectPtr& vertex : order) {
    if (vertex->isInDatabase() && kept.count(vertex->selfId()))
      previous = vertex->selfId();
    else
      previous = list->insertOwnedEntityAfter(polyline, previous, vertex.get());
  }
}

// With degree 3 and 8 segments per span, 5 control points give 8 * 5 = 40 samples when closed and
// (5 - 3) * 8 + 1 = 17 when open; the extra one is the end point.
int odDbFitSampleCount(int controlPoints, int degree, bool closed, int segmentsPerSpan) {
  if (closed) return segmentsPerSpan * controlPoints;
  // A cubic of three points is fitted as a cubic of four (the second point doubled).
  const int points = std::max(controlPoints, degree + 1);
  return (points - degree) * segmentsPerSpan + 1;
}

std::vector<OdGePoint3d> odDbSampleFitSpline(std::vector<OdGePoint3d> controlPoints, int degree,
                                             bool closed, int count) {
  const int n = int(controlPoints.size());
  if (n < 2 || degree < 1 || count < 1) return {};
  OdGeDoubleArray knots;
  // Four points of degree 3 become seven by repeating the first three, which needs 7 + 3 + 1 = 11
  // knots: 0/11, 1/11 up to 10/11.
  if (closed) {
    for (int i = 0; i < degree; ++i) controlPoints.push_back(controlPoints[std::size_t(i % n)]);
    const int total = n + 2 * degree + 1;
    for (int i = 0; i < total; ++i) knots.push_back(double(i) / double(total));
  } else {
    // Three points of a cubic become P0, P1, P1, P2. A frame that is shorter still gives an empty
    // result below.
    if (n == degree) controlPoints.insert(controlPoints.begin() + 1, controlPoints[1]);
    const int points = int(controlPoints.size());
    if (points <= degree) return {};
    // Five points of degree 3 have two spans and the nine knots 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
    const int spans = points - degree;
    for (int i = 0; i <= degree; ++i) knots.push_back(0.0);
    for (int i = 1; i < spans; ++i) knots.push_back(double(i) / double(spans));
    for (int i = 0; i <= degree; ++i) knots.push_back(1.0);
  }
  OdGePoint3dArray points;
  for (const OdGePoint3d& point : controlPoints) points.push_back(point);
  const OdGeNurbCurve3d curve(degree, OdGeKnotVector(knots, 1e-9), points);
  OdGePoint3dArray samples;
  curve.getSamplePoints(count, samples);
  return std::vector<OdGePoint3d>(samples.begin(), samples.end());
}
