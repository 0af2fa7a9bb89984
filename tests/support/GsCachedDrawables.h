// Test drawables the graphics cache can cache: they keep the link to their node, as database
// objects do, and a list drawable that draws its children nested in order, as model space does.
#pragma once

#include <algorithm>
#include <vector>
#include "gi/OdGiEntityListing.h"
#include "gs/OdGsCache.h"
#include "gs/cache/OdGsEntityNode.h"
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
  // Children a drawing that only lists them takes by id alone, as a block does with entities
  // whose extents a load noted (gi/OdGiEntityListing.h), `noted` given for them; with
  // `listingStopsEarly` the list stops before its last child, as a walk that spent its budget.
  std::vector<const OdGiDrawable*> byIdAlone;
  OdGeExtents3d noted;
  bool listingStopsEarly = false;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return kDrawableUsesNesting; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    OdGiEntityListing* listing = byIdAlone.empty() ? nullptr : wd->entityListing();
    if (listing && !listing->takeNotedExtents(noted)) listing = nullptr;
    for (const OdGiDrawable* child : children) {
      if (listing && listingStopsEarly && child == children.back()) {
        listing->abandon();
        break;
      }
      if (listing && std::find(byIdAlone.begin(), byIdAlone.end(), child) != byIdAlone.end()) {
        listing->listUnopened(child->objectIdOf());
        continue;
      }
      wd->worldGeometry().drawNested(child);
    }
    return true;
  }
};

// How often each of a test's linked entities was drawn, and how often its node recorded it (0
// for one without a node), in the entities' order.
template <class Entities>
std::vector<int> kxDrawCounts(const Entities& entities) {
  std::vector<int> counts;
  for (const auto& e : entities) counts.push_back(e->drawn);
  return counts;
}
template <class Entities>
std::vector<int> kxRecordCounts(const Entities& entities) {
  std::vector<int> counts;
  for (const auto& e : entities)
    counts.push_back(e->node ? static_cast<OdGsEntityNode*>(e->node)->recordCount() : 0);
  return counts;
}
