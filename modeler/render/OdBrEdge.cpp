#include "modeler/render/OdBrEdge.h"

namespace {

bool bindEdgeVertex(OdIBrVertex* found, const OdBrSharedPath& path, OdBrVertex& vertex) {
  if (!found) return false;
  vertex.bindTo(found, path);
  return true;
}

}  // namespace

bool OdBrEdge::getVertex1(OdBrVertex& vertex) const {
  return bindEdgeVertex(checked<OdIBrEdge>()->getVertex1(), sharedPath(), vertex);
}

bool OdBrEdge::getVertex2(OdBrVertex& vertex) const {
  return bindEdgeVertex(checked<OdIBrEdge>()->getVertex2(), sharedPath(), vertex);
}

int OdBrEdge::getCurveType() const { return checked<OdIBrEdge>()->getCurveType(); }

std::unique_ptr<OdGeCurve3d> OdBrEdge::getCurve() const {
  return std::unique_ptr<OdGeCurve3d>(checked<OdIBrEdge>()->getCurve());
}

int OdBrEdge::getCurveWithStatus(std::unique_ptr<OdGeCurve3d>& curve) const {
  OdGeCurve3d* made = nullptr;
  const int status = checked<OdIBrEdge>()->getCurveWithStatus(made);
  curve.reset(made);
  return status;
}

bool OdBrEdge::getOrientToCurve() const { return checked<OdIBrEdge>()->getOrientToCurve(); }

bool OdBrEdge::getColor(OdCmEntityColor& color) const {
  OdIBrEdge* edge = checked<OdIBrEdge>();
  const bool ownIndex = edge->hasColor(1);
  const bool ownTrue = edge->hasColor(2);
  const bool ownNone = !ownIndex && !ownTrue;
  if (ownTrue || ownNone) {
    std::uint32_t word = 0;
    if (edge->getTrueColor(word)) {
      color.setColor(word);
      return true;
    }
  }
  if (ownIndex || ownNone) {
    std::uint16_t index = 0;
    if (edge->getColorIndex(index) && index <= 256) {
      color.setColorIndex(OdInt16(index));
      return true;
    }
  }
  return false;
}

OdGePoint3d OdBrVertex::getPoint() const {
  OdGePoint3d point;
  return checked<OdIBrVertex>()->getPoint(point);
}
