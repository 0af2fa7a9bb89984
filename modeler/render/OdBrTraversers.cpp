#include "modeler/render/OdBrTraversers.h"

OdBrErrorStatus OdBrLoopEdgeTraverser::setLoop(const OdBrLoop& loop) {
  OdITrLoopEdge& walk = iteratorAs<OdITrLoopEdge>();
  auto* owner = odIBrAs<OdIBrLoop>(loop.brInterface());
  OdIBrCoedge* current = nullptr;
  OdIBrCoedge* first = owner ? owner->nextCoedge(nullptr, current) : nullptr;
  if (first) {
    // A loop around a single point (a cone's apex) has one coedge on an edge without curve.
    OdIBrEdge* edge = first->getEdge();
    if (!edge) return kBrErrNoLoopTopology;
    if (edge->getCurveType() == OdGe::kExternalCurve3d &&
        !std::unique_ptr<OdGeCurve3d>(edge->getCurve()))
      return kBrErrNoLoopTopology;
  }
  if (!walk.init(owner, first)) return kBrErrNoLoopTopology;
  m_path = loop.sharedPath();
  return odbrOK;
}

OdBrErrorStatus OdBrLoopEdgeTraverser::setEdgeLoop(const OdBrEdgeLoopTraverser& edgeLoops) {
  OdIBrCoedge* coedge = edgeLoops.coedgeUnderCursor();
  OdIBrLoop* loop = coedge ? coedge->getLoop() : nullptr;
  if (!iteratorAs<OdITrLoopEdge>().init(loop, coedge)) return kBrErrEmptyWalk;
  m_path = edgeLoops.sharedPath();
  return odbrOK;
}

OdBrEdge OdBrLoopEdgeTraverser::getEdge() const {
  OdIBrCoedge* coedge = itemUnderCursor();
  return entityOn<OdBrEdge>(coedge ? coedge->getEdge() : nullptr);
}

std::unique_ptr<OdGeCurve3d> OdBrLoopEdgeTraverser::getOrientedCurve() const {
  OdITrLoopEdge& walk = iteratorAs<OdITrLoopEdge>();
  if (!walk.owner()) return nullptr;
  return std::unique_ptr<OdGeCurve3d>(walk.owner()->newOrientedCurve(walk.item()));
}

OdBrErrorStatus OdBrLoopEdgeTraverser::getParamCurve(OdGeNurbCurve2d& curve) const {
  OdITrLoopEdge& walk = iteratorAs<OdITrLoopEdge>();
  if (!walk.owner() || !walk.owner()->getParamCurve(walk.item(), curve))
    return odbrDegenerateGeometry;
  return odbrOK;
}

bool OdBrLoopEdgeTraverser::getEdgeOrientToLoop() const {
  OdITrLoopEdge& walk = iteratorAs<OdITrLoopEdge>();
  return walk.owner() && walk.owner()->getEdgeOrientToLoop(walk.item());
}

OdBrErrorStatus OdBrEdgeLoopTraverser::setEdge(const OdBrEdge& edge) {
  OdITrEdgeLoop& walk = iteratorAs<OdITrEdgeLoop>();
  auto* typed = odIBrAs<OdIBrEdge>(edge.brInterface());
  OdIBrCoedge* current = nullptr;
  OdIBrCoedge* first = typed ? typed->nextCoedge(nullptr, current) : nullptr;
  if (!first) return kBrErrNoLoopTopology;
  if (!walk.init(typed, first)) return kBrErrNoLoopTopology;
  m_path = edge.sharedPath();
  return odbrOK;
}

OdBrErrorStatus OdBrEdgeLoopTraverser::setEdgeAndLoop(const OdBrLoopEdgeTraverser& loopEdges) {
  OdIBrCoedge* coedge = loopEdges.coedgeUnderCursor();
  OdIBrEdge* edge = coedge ? coedge->getEdge() : nullptr;
  if (!edge) return kBrErrNoLoopTopology;
  if (!iteratorAs<OdITrEdgeLoop>().init(edge, coedge)) return kBrErrEmptyWalk;
  m_path = loopEdges.sharedPath();
  return odbrOK;
}

OdBrLoop OdBrEdgeLoopTraverser::getLoop() const {
  OdIBrCoedge* coedge = coedgeUnderCursor();
  return entityOn<OdBrLoop>(coedge ? coedge->getLoop() : nullptr);
}

OdBrEdge OdBrEdgeLoopTraverser::getEdge() const {
  OdIBrCoedge* coedge = coedgeUnderCursor();
  return entityOn<OdBrEdge>(coedge ? coedge->getEdge() : nullptr);
}
