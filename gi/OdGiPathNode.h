// A drawable path as a client hands it over: the drawable picked, then through its parent each
// drawable that contains it (the block references it was reached through) up to the outermost,
// each with the sub-entity marker picked in it (0 for none).
#pragma once

#include <deque>
#include <vector>
#include "gi/OdGiDrawable.h"

class OdGiPathNode {
 public:
  virtual ~OdGiPathNode() = default;
  // Null at the outermost drawable.
  virtual const OdGiPathNode* parent() const = 0;
  // The drawable's id when it lives in a database, else null.
  virtual OdDbStub* persistentDrawableId() const = 0;
  // The drawable itself when the path holds it, else null (it is then opened by its id).
  virtual const OdGiDrawable* transientDrawable() const = 0;
  virtual OdInt32 selectionMarker() const = 0;
};

// A path copied from a descriptor stack (what a selection reported, which lives only for the
// report), so that a report can be highlighted as it came. The descriptors say "no marker" with
// -1; the path says 0.
class OdGiPathOfDesc {
 public:
  explicit OdGiPathOfDesc(const OdGiDrawableDesc& innermost) {
    std::vector<const OdGiDrawableDesc*> chain;
    for (const OdGiDrawableDesc* d = &innermost; d; d = d->pParent) chain.push_back(d);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const OdGiDrawableDesc& d = **it;
      const OdGiPathNode* parent = m_elements.empty() ? nullptr : &m_elements.back();
      m_elements.emplace_back(parent, d.persistId, d.persistId ? nullptr : d.pTransientDrawable,
                              d.nSelectionMarker > 0 ? d.nSelectionMarker : 0);
    }
  }
  // The drawable the path leads to; null for an empty path.
  const OdGiPathNode* innermost() const {
    return m_elements.empty() ? nullptr : &m_elements.back();
  }

 private:
  class Element : public OdGiPathNode {
   public:
    Element(const OdGiPathNode* parent, OdDbStub* id, const OdGiDrawable* drawable, OdInt32 marker)
        : m_parent(parent), m_id(id), m_drawable(drawable), m_marker(marker) {}
    const OdGiPathNode* parent() const override { return m_parent; }
    OdDbStub* persistentDrawableId() const override { return m_id; }
    const OdGiDrawable* transientDrawable() const override { return m_drawable; }
    OdInt32 selectionMarker() const override { return m_marker; }

   private:
    const OdGiPathNode* m_parent;
    OdDbStub* m_id;
    const OdGiDrawable* m_drawable;
    OdInt32 m_marker;
  };
  std::deque<Element> m_elements;  // outermost first; a deque keeps the parents' addresses
};
