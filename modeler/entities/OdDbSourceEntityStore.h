// The stored forms of the entities a procedural surface is made from: what goes into the
// surface's record for a source entity, and the wire body a 3D polyline travels as.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "modeler/entities/OdModelerGeometry.h"

// Null for none. A 2D polyline becomes a lightweight polyline, or (spline-fit) the spline
// through its control vertices; null when a spline-fit polyline has fewer control vertices than
// its degree needs. Any other entity is stored as its copy.
OdDbEntityPtr odStoreSourceEntity(const OdDbEntity* entity);

// The polyline as SAT text of a wire body (a straight edge per segment; a spline-fit polyline one
// NURBS edge through its control vertices), read into the modeler object; the reading's result.
OdResult odPolylineToWireSat(const OdDb3dPolyline* polyline, OdModelerGeometry* modeler);
