// The conversions explode and the subentity queries make of a model's pieces, also used by the
// creator: a curve as a drawing entity, a split-off model as a region, surface or body.
#pragma once

#include <memory>
#include "db/core/entity/OdDbEntity.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeCurve3d.h"

// An elliptical arc as an ellipse, a circle (equal radii, closed) or an arc; a line segment as
// a line; a NURBS curve as a spline. Null for any other curve or when it cannot be made.
OdDbEntityPtr odModelerCurveToEntity(const OdGeCurve3d& curve);
// The model in an entity of its kind: a region for a planar sheet, a surface for another sheet
// (a body when `source`, the model it came from, is a sheet on a sphere or torus), else a
// body. Null when no modeler object can hold it.
OdDbEntityPtr odModelerModelToEntity(std::unique_ptr<ACIS::File> model, ACIS::File* source);
