// Test drawables the graphics cache can cache: they keep the link to their node, as database
// objects do, and a list drawable that draws its children nested in order, as model space does.
#pragma once

#include <vector>
#include "gs/OdGsCache.h"
#include "tests/support/GiTestDrawables.h"

template <class Base>
class KxLinkedDrawable : public Base {
 public:
  OdGsCache* node = nullptr;
  ~KxLinkedDrawable() override {
    if (node) node->setDrawableNull();
  }
  void attachGsNode(OdGsCache* n) override { node = n; }
  OdGsCache* attachedGsNode() const override { return node; }
};

class KxTestEntityList : public KxLinkedDrawable<KxTestDrawableBase> {
 public:
  std::vector<const OdGiDrawable*> children;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return kDrawableUsesNesting; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    for (const OdGiDrawable* child : children) wd->worldGeometry().drawNested(child);
    return true;
  }
};
