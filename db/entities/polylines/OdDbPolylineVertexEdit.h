// Editing the vertex list of an old-style polyline: the operations that fit or straighten a
// polyline take its vertices, decide which stay and which are new, and hand the new order back.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGePoint3d.h"

// The owned vertices of the polyline in list order, opened for write (a resident polyline's
// through their ids, a free-standing one's as it holds them). Every entry must be of
// `vertexClass`, else OdError_NotThatKindOfClass is thrown before anything is opened for write.
std::vector<OdDbObjectPtr> odDbPolylineVerticesForWrite(OdDbObject* polyline,
                                                        const OdRxClass* vertexClass);

// Makes `order` the polyline's vertex list. Vertices of the present list that `order` leaves out
// are erased (a resident polyline) or let go (a free-standing one); objects in `order` that are
// not in the list yet join it at their place. Vertices that stay keep their relative order.
void odDbPolylineSetVertexOrder(OdDbObject* polyline, const std::vector<OdDbObjectPtr>& order);

// `count` points evenly spaced in parameter (both ends included) along the non-rational uniform
// B-spline of `degree` through the control points, as the fitting of old-style polylines makes
// it: a closed frame repeats its first `degree` points and runs over unclamped uniform knots, an
// open one over knots clamped at 0 and 1 (a cubic of three points doubles its second point).
std::vector<OdGePoint3d> odDbSampleFitSpline(std::vector<OdGePoint3d> controlPoints, int degree,
                                             bool closed, int count);
// The number of points the fit samples: segments per span times the control points for a closed
// frame, times the spans plus one for an open one.
int odDbFitSampleCount(int controlPoints, int degree, bool closed, int segmentsPerSpan);
