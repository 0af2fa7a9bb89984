// The graphics cache node that draws one drawable. The graphics system derives its nodes from
// it; a drawable keeps a plain pointer to its node and tells it when the drawable is destroyed.
#pragma once

class OdGeExtents3d;
class OdGsModel;

class OdGsCache {
 public:
  virtual ~OdGsCache() = default;
  // The drawable is gone: the node forgets its pointer to it.
  virtual void setDrawableNull() = 0;
  // The model the node belongs to; null for a node outside any model.
  virtual OdGsModel* model() const { return nullptr; }
  // The cached extents of the drawable; false when the node has none.
  virtual bool extents(OdGeExtents3d& /*extents*/) const { return false; }
};
