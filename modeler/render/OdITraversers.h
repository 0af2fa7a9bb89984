// The iterator objects behind the B-rep traversers: reference-counted kernel objects that keep
// a walk's owner, its first item and the item last stepped to (null while the walk stands on
// its first item). A walk is done when the item last stepped to is the first one again, which
// is how the access interfaces end every walk (OdIBr.h). A fresh iterator has neither and is
// done.
#pragma once

#include "modeler/model/topology/OdIBr.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"

class OdIBaseTraverser : public OdRxObject {
 public:
  virtual bool done() const = 0;
  virtual void next() = 0;
  // Back on the first item.
  virtual void restart() = 0;
  // The same owner and the same item under the cursor.
  bool isEqualTo(const OdRxObject* other) const override = 0;
  virtual bool hasNoOwner() const = 0;
};
using OdIBaseTraverserPtr = OdSmartPtr<OdIBaseTraverser>;

// A walk over the items of one owner by the owner's step operation `Step`.
template <class Owner, class Item, Item* (Owner::*Step)(Item*, Item*&)>
class OdITraverser : public OdIBaseTraverser {
 public:
  using OwnerType = Owner;
  using ItemType = Item;
  // The owner's walk: (first, current) -> next, as the access interfaces step.
  static Item* step(Owner* owner, Item* first, Item*& current) {
    return (owner->*Step)(first, current);
  }

  // False when owner or first is null. The cursor stands on `stop` when it is given and is not
  // the first item, else on the first item.
  bool init(Owner* owner, Item* first, Item* stop = nullptr) {
    if (!owner || !first) return false;
    m_owner = owner;
    m_first = first;
    m_current = stop != first ? stop : nullptr;
    return true;
  }
  bool done() const override { return m_first == m_current; }
  void next() override {
    if (m_owner) (m_owner->*Step)(m_first, m_current);
  }
  void restart() override { init(m_owner, m_first); }
  bool isEqualTo(const OdRxObject* other) const override {
    auto* same = dynamic_cast<const OdITraverser*>(other);
    return same && same->m_owner == m_owner && same->item() == item();
  }
  bool hasNoOwner() const override { return m_owner == nullptr; }

  Owner* owner() const { return m_owner; }
  // The item under the cursor.
  Item* item() const { return m_current ? m_current : m_first; }

 private:
  Owner* m_owner = nullptr;
  Item* m_first = nullptr;
  Item* m_current = nullptr;
};

class OdITrBrepComplex : public OdITraverser<OdIBrFile, OdIBrComplex, &OdIBrFile::nextComplex> {};
class OdITrBrepEdge : public OdITraverser<OdIBrFile, OdIBrEdge, &OdIBrFile::nextEdge> {};
class OdITrBrepFace : public OdITraverser<OdIBrFile, OdIBrFace, &OdIBrFile::nextFace> {};
class OdITrBrepVertex : public OdITraverser<OdIBrFile, OdIBrVertex, &OdIBrFile::nextVertex> {};
class OdITrComplexShell : public OdITraverser<OdIBrComplex, OdIBrShell, &OdIBrComplex::nextShell> {
};
class OdITrShellFace : public OdITraverser<OdIBrShell, OdIBrFace, &OdIBrShell::nextFace> {};
class OdITrFaceLoop : public OdITraverser<OdIBrFace, OdIBrLoop, &OdIBrFace::nextLoop> {};
class OdITrLoopEdge : public OdITraverser<OdIBrLoop, OdIBrCoedge, &OdIBrLoop::nextCoedge> {};
class OdITrLoopVertex : public OdITraverser<OdIBrLoop, OdIBrVertex, &OdIBrLoop::nextVertex> {};

// The coedges on one edge, by the partner ring of the first; it hands out their loops.
class OdITrEdgeLoop : public OdIBaseTraverser {
 public:
  // False when edge or coedge is null, the coedge is not on that edge or lies in no loop.
  bool init(OdIBrEdge* edge, OdIBrCoedge* coedge, OdIBrCoedge* stop = nullptr) {
    if (!edge || !coedge || coedge->getEdge() != edge || !coedge->getLoop()) return false;
    m_first = coedge;
    m_current = stop != coedge ? stop : nullptr;
    return true;
  }
  bool done() const override { return m_first == m_current; }
  void next() override {
    if (m_first) m_first->nextPartner(m_first, m_current);
  }
  void restart() override { m_current = nullptr; }
  bool isEqualTo(const OdRxObject* other) const override {
    auto* same = dynamic_cast<const OdITrEdgeLoop*>(other);
    return same && same->coedge() == coedge();
  }
  bool hasNoOwner() const override { return m_first == nullptr; }

  OdIBrCoedge* coedge() const { return m_current ? m_current : m_first; }

 private:
  OdIBrCoedge* m_first = nullptr;
  OdIBrCoedge* m_current = nullptr;
};
