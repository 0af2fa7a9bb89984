#include "modeler/entities/OdDbSourceEntityStore.h"
#include <cstdio>
#include <string>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/curves/OdDbSpline.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {
constexpr int kControlVertex = 1;
constexpr int kPlainVertex = 0;
constexpr int kQuadraticSplineFit2d = 2;
constexpr int kQuadraticSplineFit3d = 1;

const char* const kProductLine =
    "33 Zozo Zivoro Duvuzori ACIS Builder 12 ACIS 4.00 NT 24 Thu Sep 27 %s 2007 \n";
const char* const kUnitsLine = "1 9.9999999999999995e-007 1e-010 \n";

std::string real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17f", value);
  return text;
}
std::string xyz(const OdGePoint3d& p) { return real(p.x) + " " + real(p.y) + " " + real(p.z); }
std::string ref(int record) { return "$" + std::to_string(record); }

std::string header(int records, const char* time) {
  char product[160];
  std::snprintf(product, sizeof product, kProductLine, time);
  return "400 " + std::to_string(records) + " 1 0 \n" + product + kUnitsLine;
}

// The positions of the vertices of one kind, in order.
template <class Vertex>
OdGePoint3dArray vertexPositions(const OdDbObject* polyline, int kind) {
  OdGePoint3dArray points;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline))
    if (const auto* vertex = dynamic_cast<const Vertex*>(object.get()))
      if (vertex->vertexKind() == kind) points.push_back(vertex->position());
  return points;
}

// Knots 0 ... count - 1, the ends with the degree as multiplicity.
std::string knotEntries(int degree, int distinct) {
  std::string text = std::to_string(distinct);
  for (int k = 0; k < distinct; ++k)
    text +=
        " " + std::to_string(k) + " " + std::to_string(k == 0 || k == distinct - 1 ? degree : 1);
  return text;
}

std::string splineWire(const OdGePoint3dArray& points, int degree) {
  const int distinct = int(points.size()) - degree + 1;
  std::string text = header(11, "15:01:47");
  text += "body $-1 $1 $-1 $-1 #\n";
  text += "lump $-1 $-1 $2 $0 #\n";
  text += "shell $-1 $-1 $-1 $-1 $3 $1 #\n";
  text += "wire $-1 $-1 $4 $2 $-1 out #\n";
  text += "coedge $-1 $4 $4 $-1 $5 forward $3 $-1 #\n";
  text += "edge $-1 $6 $7 $4 $8 forward #\n";
  text += "vertex $-1 $5 $9 #\n";
  text += "vertex $-1 $5 $10 #\n";
  text += "intcurve-curve $-1 forward { exactcur nubs " + std::to_string(degree) + " open " +
          knotEntries(degree, distinct);
  for (const OdGePoint3d& p : points) text += "\n" + xyz(p);
  text += "\n0 } I I #\n";
  text += "point $-1 " + xyz(points.first()) + " #\n";
  text += "point $-1 " + xyz(points.last()) + " #\n";
  return text + "End-of-ACIS-data\n";
}

std::string segmentWire(OdGePoint3dArray points, bool closed) {
  if (closed && !points.isEmpty() && !points.last().isEqualTo(points.first()))
    points.push_back(points.first());
  const int segments = int(points.size()) - 1;
  // Records: body 0, lump 1, shell 2, wire 3; per segment i from 4 + 5i: point, vertex, edge,
  // coedge, straight-curve; then the last point and its vertex.
  auto base = [](int i) { return 4 + 5 * i; };
  const int lastPoint = base(segments), lastVertex = lastPoint + 1;
  std::string text = header(5 * int(points.size()) + 1, "10:12:43");
  text += "body $-1 $1 $-1 $-1 #\n";
  text += "lump $-1 $-1 $2 $0 #\n";
  text += "shell $-1 $-1 $-1 $-1 $3 $1 #\n";
  text += "wire $-1 $-1 " + ref(base(0) + 3) + " $2 $-1 out #\n";
  for (int i = 0; i < segments; ++i) {
    const int b = base(i);
    const int endVertex = i + 1 < segments ? base(i + 1) + 1 : lastVertex;
    text += "point $-1 " + xyz(points[i]) + " #\n";
    text += "vertex $-1 " + ref(b + 2) + " " + ref(b) + " #\n";
    text += "edge $-1 " + ref(b + 1) + " " + ref(endVertex) + " " + ref(b + 3) + " " + ref(b + 4) +
            " forward #\n";
    text += "coedge $-1 " + ref(i + 1 < segments ? base(i + 1) + 3 : -1) + " " +
            ref(i > 0 ? base(i - 1) + 3 : -1) + " $-1 " + ref(b + 2) + " forward $3 $-1 #\n";
    const OdGeVector3d direction = points[i + 1] - points[i];
    text += "straight-curve $-1 " + xyz(points[i]) + " " + real(direction.x) + " " +
            real(direction.y) + " " + real(direction.z) + " I I #\n";
  }
  text += "point $-1 " + xyz(points.last()) + " #\n";
  text += "vertex $-1 " + ref(base(segments - 1) + 2) + " " + ref(lastPoint) + " #\n";
  return text + "End-of-ACIS-data\n";
}
}  // namespace

OdDbEntityPtr odStoreSourceEntity(const OdDbEntity* entity) {
  if (!entity) return OdDbEntityPtr();
  const auto* polyline2d = dynamic_cast<const OdDb2dPolyline*>(entity);
  if (!polyline2d || entity->isA() != OdDb2dPolyline::desc())
    return OdDbEntityPtr(OdDbEntity::cast(entity->clone().get()));

  OdDbPolylinePtr lightweight = OdDbPolyline::createObject();
  if (lightweight->convertFromOldStyle(const_cast<OdDb2dPolyline*>(polyline2d), false) == eOk)
    return OdDbEntityPtr(lightweight.get());

  // Spline-fit: the spline through the control vertices, uniform knots clamped at the ends.
  const OdGePoint3dArray points = vertexPositions<OdDb2dVertex>(polyline2d, kControlVertex);
  const int degree = polyline2d->polylineKind() == kQuadraticSplineFit2d ? 2 : 3;
  const int count = int(points.size());
  if (count <= degree) return OdDbEntityPtr();
  OdGeKnotVector knots(1e-9);
  for (int i = 0; i <= degree; ++i) knots.append(0.0);
  for (int i = 1; i < count - degree; ++i) knots.append(double(i));
  for (int i = 0; i <= degree; ++i) knots.append(double(count - degree));
  OdDbSplinePtr spline = OdDbSpline::createObject();
  if (spline->setNurbsDefinition(degree, false, polyline2d->isClosed(), false, points, knots,
                                 OdGeDoubleArray(), 1e-10) != eOk)
    return OdDbEntityPtr();
  return OdDbEntityPtr(spline.get());
}

OdResult odPolylineToWireSat(const OdDb3dPolyline* polyline, OdModelerGeometry* modeler) {
  if (!polyline || !modeler) return eInvalidInput;
  std::string text;
  if (polyline->splineKind() != 0) {
    const int degree = polyline->splineKind() == kQuadraticSplineFit3d ? 2 : 3;
    const OdGePoint3dArray points = vertexPositions<OdDb3dPolylineVertex>(polyline, kControlVertex);
    if (int(points.size()) <= degree) return eInvalidInput;
    text = splineWire(points, degree);
  } else {
    const OdGePoint3dArray points = vertexPositions<OdDb3dPolylineVertex>(polyline, kPlainVertex);
    if (points.size() < 2) return eInvalidInput;
    text = segmentWire(points, polyline->isClosed());
  }
  auto stream = OdMemoryStream::createNew(2048);
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  return modeler->readFromStream(stream.get(), nullptr, 1);
}
