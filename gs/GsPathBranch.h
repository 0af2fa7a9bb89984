// The tree in which a graphics model records drawable paths (a chain of nested drawables, each
// optionally with a sub-entity marker): one branch per drawable on a path, its children the
// drawables nested below it, and the sorted set of markers recorded for it. A reactor, when
// set, hears of every child and marker that comes or goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGiDrawable;
class GsPathBranch;
using GsPathBranchPtr = std::shared_ptr<GsPathBranch>;

class GsPathBranchReactor {
 public:
  virtual ~GsPathBranchReactor() = default;
  virtual void childAdded(GsPathBranch& /*branch*/, GsPathBranch& /*child*/) {}
  virtual void childRemoved(GsPathBranch& /*branch*/, GsPathBranch& /*child*/) {}
  virtual void markerAdded(GsPathBranch& /*branch*/, OdInt32 /*marker*/) {}
  virtual void markerRemoved(GsPathBranch& /*branch*/, OdInt32 /*marker*/) {}
};

class GsPathBranch {
 public:
  // A drawable on a path: a database object by its id, or a transient drawable by its address.
  struct Key {
    const void* key = nullptr;
    bool isId = false;
    static Key id(const OdDbStub* id) { return {id, true}; }
    static Key transient(const OdGiDrawable* drawable) { return {drawable, false}; }
  };

  // A new branch for the key (none for a null key); a non-zero marker is recorded at once.
  static GsPathBranchPtr createBranch(Key key, OdInt32 marker = 0,
                                      std::shared_ptr<GsPathBranchReactor> reactor = nullptr);

  Key key() const { return m_key; }
  const std::shared_ptr<GsPathBranchReactor>& reactor() const { return m_reactor; }
  void setReactor(std::shared_ptr<GsPathBranchReactor> reactor) { m_reactor = std::move(reactor); }

  // The child for the key, or null.
  GsPathBranch* findChild(Key key) const;
  // The child for the key, made (and announced) when missing; the branch keeps it.
  GsPathBranch& childFor(Key key);
  // Removes the child when it is this very object; anything else is left alone.
  void removeChild(const GsPathBranch& child);
  const std::vector<GsPathBranchPtr>& children() const { return m_children; }

  bool addMarker(OdInt32 marker);
  bool removeMarker(OdInt32 marker);
  bool hasMarker(OdInt32 marker) const;
  const std::vector<OdInt32>& markers() const { return m_markers; }
  bool isEmpty() const { return m_markers.empty() && m_children.empty(); }

 private:
  GsPathBranch(Key key, std::shared_ptr<GsPathBranchReactor> reactor)
      : m_key(key), m_reactor(std::move(reactor)) {}
  // Where a child of that key stands, or would stand, in the ordered children.
  std::vector<GsPathBranchPtr>::const_iterator lowerBound(Key key) const;

  Key m_key;
  std::shared_ptr<GsPathBranchReactor> m_reactor;
  std::vector<OdInt32> m_markers;
  std::vector<GsPathBranchPtr> m_children;
};

// One element of a drawable path: the drawable (an id, else the transient drawable) and its
// marker (0 for none).
struct GsPathElement {
  GsPathBranch::Key key;
  OdInt32 marker = 0;
};

// Records a path below the root; answers whether a branch or marker was added.
bool odgsAddPath(GsPathBranch& root, const std::vector<GsPathElement>& path);
// Takes a path out below the root, removing branches left with nothing; answers whether
// anything was removed.
bool odgsRemovePath(GsPathBranch& root, const std::vector<GsPathElement>& path);
