// Fitting a 3D polyline: its vertices become the control frame of a quadratic or cubic B-spline,
// and points sampled from that spline are inserted as fit vertices; removing the fit undoes it.
#include <algorithm>
#include <cstdlib>
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/polylines/OdDbPolylineVertexEdit.h"
#include "platform/kernel/OdError.h"

namespace {
// These are bits of the polyline's own flags word. The vertex flags are a separate set in which
// the same values mean other things: 0x01 there marks a curve-fit extra vertex.
constexpr OdUInt16 kClosed3dPolyline = 0x01;
constexpr OdUInt16 kCurveFit3dPolyline = 0x02;
constexpr OdUInt16 kSplineFit3dPolyline = 0x04;

OdDb3dPolylineImpl* recordOf(OdDb3dPolyline* polyline) {
  return static_cast<OdDb3dPolylineImpl*>(polyline->impl());
}
OdDb3dPolylineVertexImpl* vertex3dRecord(const OdDbObjectPtr& vertex) {
  return static_cast<OdDb3dPolylineVertexImpl*>(vertex->impl());
}
}  // namespace

// Sets the list to the vertices that are not fit vertices and clears their control mark, which
// puts them back on the curve. The flag bit and the curve type are reset together, since
// isSplineFit reads both.
void OdDb3dPolyline::removeFit() {
  assertWriteEnabled();
  std::vector<OdDbObjectPtr> kept;
  for (const OdDbObjectPtr& vertex :
       odDbPolylineVerticesForWrite(this, OdDb3dPolylineVertex::desc())) {
    OdDb3dPolylineVertexImpl* data = vertex3dRecord(vertex);
    if (data->m_flags & kOdDb3dVertexFit) continue;
    data->m_flags &= OdUInt8(~(kOdDb3dVertexControl | kOdDb3dVertexFit));
    kept.push_back(vertex);
  }
  odDbPolylineSetVertexOrder(this, kept);
  OdDb3dPolylineImpl* record = recordOf(this);
  record->m_flags &= OdUInt16(~kSplineFit3dPolyline);
  record->m_curveType = 0;
}

OdResult OdDb3dPolyline::fitSpline(int kind, int segments) {
  if (kind != 1 && kind != 2) return eInvalidInput;
  assertWriteEnabled();
  const int degree = kind == 1 ? 2 : 3;
  // A negative count of segments per span counts by its size; none at all gives one.
  const int perSpan = std::max(1, std::abs(segments));
  OdDb3dPolylineImpl* record = recordOf(this);

  std::vector<OdDbObjectPtr> frame;
  std::vector<OdGePoint3d> controlPoints;
  for (const OdDbObjectPtr& vertex :
       odDbPolylineVerticesForWrite(this, OdDb3dPolylineVertex::desc())) {
    OdDb3dPolylineVertexImpl* data = vertex3dRecord(vertex);
    // Points made by an earlier fit are left out, so fitting again starts from the control points
    // and not from old samples.
    if (data->m_flags & (kOdDb3dVertexCurveFitExtra | kOdDb3dVertexFit)) continue;
    data->m_flags |= kOdDb3dVertexControl;
    frame.push_back(vertex);
    controlPoints.push_back(data->m_position);
  }
  // The order is cut down to the frame before the count is tested. If two or fewer vertices
  // remain, removeFit then takes off the control marks just set and the polyline ends up unfitted.
  odDbPolylineSetVertexOrder(this, frame);
  if (frame.size() <= 2) {
    removeFit();
    return eNotApplicable;
  }
  const bool closed = (record->m_flags & kClosed3dPolyline) != 0;
  record->m_flags = OdUInt16((record->m_flags | kSplineFit3dPolyline) & ~kCurveFit3dPolyline);
  record->m_curveType = kind == 1 ? 5 : 6;

  const int count = odDbFitSampleCount(int(controlPoints.size()), degree, closed, perSpan);
  // The samples go between the first control vertex and the others: frame A, B, C with samples s1,
  // s2 becomes A, s1, s2, B, C. startPointOf and endPointOf depend on this order.
  std::vector<OdDbObjectPtr> order{frame.front()};
  for (const OdGePoint3d& sample : odDbSampleFitSpline(controlPoints, degree, closed, count)) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    OdDb3dPolylineVertexImpl* data = vertex3dRecord(OdDbObjectPtr(vertex.get()));
    data->m_position = sample;
    // The result is 0x28. The fit bit lets removeFit and a later fitSpline recognise the vertex as
    // a sample.
    data->m_flags = OdUInt8(0x20 | kOdDb3dVertexFit);
    vertex->setPropertiesFrom(this, false);
    order.push_back(OdDbObjectPtr(vertex.get()));
  }
  order.insert(order.end(), frame.begin() + 1, frame.end());
  // The second setting of the order brings the new vertices into the list; until here they are
  // held by this local array.
  odDbPolylineSetVertexOrder(this, order);
  return eOk;
}

// Kind 0 removes the fit, 1 makes a quadratic and 2 a cubic one. A kind out of range throws here,
// whereas fitSpline returns an error code, and that code is not passed on.
void OdDb3dPolyline::changeFitKind(int kind) {
  if (kind < 0 || kind > 2) throw OdError(eInvalidInput);
  assertWriteEnabled();
  if (kind == 0) {
    removeFit();
    return;
  }
  fitSpline(kind, odDbSplineSegments(isInDatabase() ? hostDatabase() : nullptr));
}
