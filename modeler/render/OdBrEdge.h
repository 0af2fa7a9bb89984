// An edge of the model and a vertex as access values.
#pragma once

#include <memory>
#include "gi/traits/OdCmEntityColor.h"
#include "modeler/render/OdBrEntity.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGePoint3d.h"

class OdBrVertex;

class OdBrEdge : public OdBrEntity {
 public:
  // False when the edge has no such vertex; the vertex shares this edge's path.
  bool getVertex1(OdBrVertex& vertex) const;
  bool getVertex2(OdBrVertex& vertex) const;
  // The Ge kind of the edge's curve: 17, 23, 42, or 54 for every other curve and for none.
  int getCurveType() const;
  // The edge curve over the edge's range in the curve's direction; null without one.
  std::unique_ptr<OdGeCurve3d> getCurve() const;
  // The curve with the model's status: 0 with a curve, 147 for an edge without curve, 3 for a
  // curve whose kind the model cannot make yet.
  int getCurveWithStatus(std::unique_ptr<OdGeCurve3d>& curve) const;
  bool getOrientToCurve() const;
  // The edge's own true colour, or its face's when it has no own colour, else its own colour
  // index of at most 256; false without any.
  bool getColor(OdCmEntityColor& color) const;
};

class OdBrVertex : public OdBrEntity {
 public:
  OdGePoint3d getPoint() const;
};
