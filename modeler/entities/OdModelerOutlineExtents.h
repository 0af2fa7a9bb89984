// The extents pass and the standard display of a solid or body whose model is drawn as
// straight edges alone.
//
// Measuring a model by drawing it walks every face for isolines and every edge through the
// B-rep interfaces. A body whose faces all lie on planes (a plane has no isolines of its own
// count) and whose edges are all straight lines draws nothing but its edges' end points, so its
// extents come from the model's edge list directly: the same two-point polylines, in the same
// order and under the same placement, as drawing its edges gives, so the measured box is the
// same to the last bit. Any other model, a modeler that cannot read the model, or isolines kept
// from the file that a replay would draw answer false, and the caller draws as before.
//
// An entity that keeps such a body's edges in place of its model (OdModelerStraightOutline.h)
// is measured and displayed from them, its model not read again.
#pragma once

#include <memory>
#include "gi/OdGiCommonDraw.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerStraightOutline.h"

class OdDbModelerGeometryImpl;
struct OdModelerEdgeDrawing;

bool odDrawStraightOutlineForExtents(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw);

// The standard display of all the edges and the isolines of an entity that keeps its outline:
// false, drawing nothing, when it keeps none (or its isolines are its own).
bool odDrawStraightOutlineForDisplay(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw,
                                     OdModelerEdgeDrawing& result);

// The outline of a model that is a body of planes and straight edges, drawn in the entity's
// own colours (no face or edge has one of its own); null for any other model.
std::unique_ptr<OdModelerStraightOutline> odStraightOutlineOf(const OdModelerGeometryPtr& modeler);
