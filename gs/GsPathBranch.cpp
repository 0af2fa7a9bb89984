/*
 * Keeps a tree of drawable paths in which children and markers are sorted, so that lookups are
 * binary searches and nothing is recorded twice. Adding a path walks down from the root and makes
 * the branches it lacks; removing one walks the same way and prunes emptied branches on the way
 * back up. A branch made by `childFor` takes over its parent's reactor, which hears of changes as
 * they happen. The root passed in is itself never removed or marked.
 */
#include "gs/GsPathBranch.h"
#include <algorithm>

namespace {

// Transient drawables first, then ids; each group by address.
bool keyLess(const GsPathBranch::Key& a, const GsPathBranch::Key& b) {
  if (a.isId != b.isId) return !a.isId;
  // Compared as integers, because `<` on pointers to unrelated objects gives no dependable order,
  // and the binary searches need one.
  return reinterpret_cast<std::uintptr_t>(a.key) < reinterpret_cast<std::uintptr_t>(b.key);
}

}  // namespace

GsPathBranchPtr GsPathBranch::createBranch(Key key, OdInt32 marker,
                                           std::shared_ptr<GsPathBranchReactor> reactor) {
  if (!key.key) return nullptr;
  // The constructor is private, so `std::make_shared` could not call it.
  GsPathBranchPtr branch(new GsPathBranch(key, std::move(reactor)));
  if (marker != 0) branch->addMarker(marker);
  return branch;
}

std::vector<GsPathBranchPtr>::const_iterator GsPathBranch::lowerBound(Key key) const {
  return std::lower_bound(
      m_children.begin(), m_children.end(), key,
      [](const GsPathBranchPtr& child, const Key& k) { return keyLess(child->m_key, k); });
}

GsPathBranch* GsPathBranch::findChild(Key key) const {
  const auto at = lowerBound(key);
  // The search gives the first child not ordered before the key, which may be a different one or
  // the end, so both are checked.
  if (at == m_children.end()) return nullptr;
  const Key& found = (*at)->m_key;
  return found.isId == key.isId && found.key == key.key ? at->get() : nullptr;
}

GsPathBranch& GsPathBranch::childFor(Key key) {
  if (GsPathBranch* found = findChild(key)) return *found;
  const auto at = lowerBound(key);
  GsPathBranchPtr child(new GsPathBranch(key, m_reactor));
  // Inserting at the lower bound keeps the order the searches rely on. The reference is to the
  // branch and not to its slot in the vector, so it stays valid when the vector grows.
  GsPathBranch& made = **m_children.insert(at, std::move(child));
  if (m_reactor) m_reactor->childAdded(*this, made);
  return made;
}

void GsPathBranch::removeChild(const GsPathBranch& child) {
  const auto at = lowerBound(child.m_key);
  if (at == m_children.end() || at->get() != &child) return;
  // Held for the notification: the reactor may still look at it.
  const GsPathBranchPtr keep = *at;
  // Told while the child is still in the list. The reactor must not add or remove children of this
  // branch during the call, since `at` is used again afterwards.
  if (m_reactor) m_reactor->childRemoved(*this, *keep);
  m_children.erase(at);
}

bool GsPathBranch::addMarker(OdInt32 marker) {
  const auto at = std::lower_bound(m_markers.begin(), m_markers.end(), marker);
  // A marker already present is neither stored nor announced again.
  if (at != m_markers.end() && *at == marker) return false;
  m_markers.insert(at, marker);
  if (m_reactor) m_reactor->markerAdded(*this, marker);
  return true;
}

bool GsPathBranch::removeMarker(OdInt32 marker) {
  const auto at = std::lower_bound(m_markers.begin(), m_markers.end(), marker);
  if (at == m_markers.end() || *at != marker) return false;
  m_markers.erase(at);
  // Here the reactor hears after the marker has gone, unlike `childRemoved`, which comes before
  // the erase.
  if (m_reactor) m_reactor->markerRemoved(*this, marker);
  return true;
}

bool GsPathBranch::hasMarker(OdInt32 marker) const {
  return std::binary_search(m_markers.begin(), m_markers.end(), marker);
}

bool odgsAddPath(GsPathBranch& root, const std::vector<GsPathElement>& path) {
  bool changed = false;
  GsPathBranch* branch = &root;
  for (const GsPathElement& element : path) {
    if (!element.key.key) break;  // a path ends at its first empty element
    GsPathBranch& parent = *branch;
    const std::size_t before = parent.children().size();
    branch = &parent.childFor(element.key);
    // `childFor` does not tell whether it made the child, so a grown child count shows it.
    // Recording the same path a second time finds every branch and marker and answers false.
    if (parent.children().size() != before) changed = true;
    if (element.marker != 0 && branch->addMarker(element.marker)) changed = true;
  }
  return changed;
}

namespace {

// Expects `branch` to be the one that stands for `path[index]`; it takes out that element's marker
// and then goes on to the next element below it.
bool removeFrom(GsPathBranch& branch, const std::vector<GsPathElement>& path, std::size_t index) {
  if (index >= path.size()) return false;
  bool changed = false;
  if (path[index].marker != 0) changed = branch.removeMarker(path[index].marker);
  if (index + 1 >= path.size()) return changed;
  GsPathBranch* child = branch.findChild(path[index + 1].key);
  if (!child) return changed;
  if (removeFrom(*child, path, index + 1)) changed = true;
  // Checked after the recursion, so emptied branches go from the deepest upwards. One that still
  // has another marker or child stays, as other paths run through it.
  if (child->isEmpty()) {
    branch.removeChild(*child);
    changed = true;
  }
  return changed;
}

}  // namespace

bool odgsRemovePath(GsPathBranch& root, const std::vector<GsPathElement>& path) {
  if (path.empty()) return false;
  GsPathBranch* first = root.findChild(path.front().key);
  if (!first) return false;
  bool changed = removeFrom(*first, path, 0);
  // `removeFrom` prunes only below the branch it is given, so the first branch is checked here.
  if (first->isEmpty()) {
    root.removeChild(*first);
    changed = true;
  }
  return changed;
}
