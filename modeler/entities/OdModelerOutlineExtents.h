// The extents pass of a solid, region or body whose model is drawn as straight edges alone.
//
// Measuring a model by drawing it walks every face for isolines and every edge through the
// B-rep interfaces. A body whose faces all lie on planes (a plane has no isolines of its own
// count) and whose edges are all straight lines draws nothing but its edges' end points, so its
// extents come from the model's edge list directly: the same two-point polylines, in the same
// order and under the same placement, as drawing its edges gives, so the measured box is the
// same to the last bit. Any other model, a modeler that cannot read the model, or isolines kept
// from the file that a replay would draw answer false, and the caller draws as before.
#pragma once

#include "gi/OdGiCommonDraw.h"

class OdDbModelerGeometryImpl;

bool odDrawStraightOutlineForExtents(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw);
