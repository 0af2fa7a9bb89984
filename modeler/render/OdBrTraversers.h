// The ten walks over a model through the access classes. A traverser holds a reference to its
// own iterator object (OdITraversers.h); a copy shares it, so a copy and its original advance
// together, and starts without the owner's path. A walk is set up by one of the set operations
// (result 0, or a code of OdBrErrorStatus with the traverser left as it was), then read with
// the get operation of its item and stepped with `next` until `done`. Stepping once more after
// the end starts a new pass from the second item, so callers step exactly once per item.
#pragma once

#include <memory>
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrEdge.h"
#include "modeler/render/OdBrFace.h"
#include "modeler/render/OdITraversers.h"

class OdGeNurbCurve2d;

class OdBrTraverser {
 public:
  OdBrTraverser(const OdBrTraverser& other) : m_iterator(other.m_iterator) {}
  OdBrTraverser& operator=(const OdBrTraverser&) = delete;
  virtual ~OdBrTraverser() = default;

  bool done() const { return iterator().done(); }
  OdBrErrorStatus next() {
    iterator().next();
    return odbrOK;
  }
  OdBrErrorStatus restart() {
    iterator().restart();
    return odbrOK;
  }
  bool isEqualTo(const OdBrTraverser* other) const {
    return other && other->m_iterator && iterator().isEqualTo(other->m_iterator.get());
  }
  // The path of the owner the walk was set up on.
  const OdBrSharedPath& sharedPath() const { return m_path; }

 protected:
  explicit OdBrTraverser(OdIBaseTraverserPtr iterator) : m_iterator(std::move(iterator)) {}
  // OdBrException 3021 without an iterator.
  OdIBaseTraverser& iterator() const {
    if (!m_iterator) throw OdBrException(kBrErrUnbound);
    return *m_iterator;
  }
  template <class T>
  T& iteratorAs() const {
    return static_cast<T&>(iterator());
  }
  // An entity of the traverser's path bound to `impl`.
  template <class Entity>
  Entity entityOn(OdIBrEntity* impl) const {
    Entity entity;
    entity.bindTo(impl, m_path);
    return entity;
  }

  OdBrSharedPath m_path;

 private:
  OdIBaseTraverserPtr m_iterator;
};

// A walk over the items of one owner entity, started by the owner's step operation.
template <class Iterator>
class OdBrOwnerWalk : public OdBrTraverser {
 protected:
  OdBrOwnerWalk() : OdBrTraverser(OdRxObjectImpl<Iterator, OdIBaseTraverser>::createObject()) {}
  // 121 when the owner is not of the walk's owner kind, 3013 when it has no first item.
  OdBrErrorStatus startOn(const OdBrEntity& owner) {
    Iterator& walk = iteratorAs<Iterator>();
    auto* typed = odIBrAs<typename Iterator::OwnerType>(owner.brInterface());
    if (!typed) return odbrUnrecoverableErrors;
    typename Iterator::ItemType* current = nullptr;
    typename Iterator::ItemType* first = Iterator::step(typed, nullptr, current);
    if (!walk.init(typed, first)) return kBrErrEmptyWalk;
    m_path = owner.sharedPath();
    return odbrOK;
  }
  typename Iterator::ItemType* itemUnderCursor() const { return iteratorAs<Iterator>().item(); }
};

class OdBrBrepComplexTraverser : public OdBrOwnerWalk<OdITrBrepComplex> {
 public:
  OdBrErrorStatus setBrep(const OdBrBrep& brep) { return startOn(brep); }
  OdBrComplex getComplex() const { return entityOn<OdBrComplex>(itemUnderCursor()); }
};

class OdBrBrepEdgeTraverser : public OdBrOwnerWalk<OdITrBrepEdge> {
 public:
  OdBrErrorStatus setBrep(const OdBrBrep& brep) { return startOn(brep); }
  OdBrEdge getEdge() const { return entityOn<OdBrEdge>(itemUnderCursor()); }
};

class OdBrBrepFaceTraverser : public OdBrOwnerWalk<OdITrBrepFace> {
 public:
  OdBrErrorStatus setBrep(const OdBrBrep& brep) { return startOn(brep); }
  OdBrFace getFace() const { return entityOn<OdBrFace>(itemUnderCursor()); }
};

class OdBrBrepVertexTraverser : public OdBrOwnerWalk<OdITrBrepVertex> {
 public:
  OdBrErrorStatus setBrep(const OdBrBrep& brep) { return startOn(brep); }
  OdBrVertex getVertex() const { return entityOn<OdBrVertex>(itemUnderCursor()); }
};

class OdBrComplexShellTraverser : public OdBrOwnerWalk<OdITrComplexShell> {
 public:
  OdBrErrorStatus setComplex(const OdBrComplex& complex) { return startOn(complex); }
  OdBrShell getShell() const { return entityOn<OdBrShell>(itemUnderCursor()); }
};

class OdBrShellFaceTraverser : public OdBrOwnerWalk<OdITrShellFace> {
 public:
  OdBrErrorStatus setShell(const OdBrShell& shell) { return startOn(shell); }
  OdBrFace getFace() const { return entityOn<OdBrFace>(itemUnderCursor()); }
};

class OdBrFaceLoopTraverser : public OdBrOwnerWalk<OdITrFaceLoop> {
 public:
  OdBrErrorStatus setFace(const OdBrFace& face) { return startOn(face); }
  OdBrLoop getLoop() const { return entityOn<OdBrLoop>(itemUnderCursor()); }
};

class OdBrLoopVertexTraverser : public OdBrOwnerWalk<OdITrLoopVertex> {
 public:
  OdBrErrorStatus setLoop(const OdBrLoop& loop) { return startOn(loop); }
  OdBrVertex getVertex() const { return entityOn<OdBrVertex>(itemUnderCursor()); }
};

class OdBrEdgeLoopTraverser;

// The coedges around a loop; it hands out their edges.
class OdBrLoopEdgeTraverser : public OdBrOwnerWalk<OdITrLoopEdge> {
 public:
  // 3020 for a loop without coedges or whose first coedge has no edge or an edge without a
  // curve the model can make (a vertex loop).
  OdBrErrorStatus setLoop(const OdBrLoop& loop);
  // The walk around the loop of the coedge under the other traverser's cursor, starting at
  // that coedge; 3013 when it cannot start.
  OdBrErrorStatus setEdgeLoop(const OdBrEdgeLoopTraverser& edgeLoops);

  OdBrEdge getEdge() const;
  OdBrLoop getLoop() const { return entityOn<OdBrLoop>(iteratorAs<OdITrLoopEdge>().owner()); }
  // The edge curve running the way the coedge under the cursor runs around the loop; null
  // without one.
  std::unique_ptr<OdGeCurve3d> getOrientedCurve() const;
  // The coedge's parameter-space curve: 0, or 147 when it has none.
  OdBrErrorStatus getParamCurve(OdGeNurbCurve2d& curve) const;
  // True when the coedge under the cursor runs the same way as its edge.
  bool getEdgeOrientToLoop() const;
  OdIBrCoedge* coedgeUnderCursor() const { return itemUnderCursor(); }
};

// The loops an edge lies in, by the partner ring of its coedges.
class OdBrEdgeLoopTraverser : public OdBrTraverser {
 public:
  OdBrEdgeLoopTraverser()
      : OdBrTraverser(OdRxObjectImpl<OdITrEdgeLoop, OdIBaseTraverser>::createObject()) {}
  // 3020 when the edge has no coedge or its first coedge lies in no loop (a wire edge).
  OdBrErrorStatus setEdge(const OdBrEdge& edge);
  // The partner walk starting at the coedge under the loop traverser's cursor: 3020 when that
  // coedge has no edge, 3013 when the walk cannot start.
  OdBrErrorStatus setEdgeAndLoop(const OdBrLoopEdgeTraverser& loopEdges);

  OdBrLoop getLoop() const;
  OdBrEdge getEdge() const;
  OdIBrCoedge* coedgeUnderCursor() const { return iteratorAs<OdITrEdgeLoop>().coedge(); }
};
