/*
 * Runs boolean clipping behind a thin front. Paths are added first, execute() then sweeps them and
 * turns the resulting contours into a tree, and the working data of that run is released before it
 * returns, while the prepared paths stay for another run. saveState() and restoreState() move
 * those paths and the tolerances between the clipper and a state object.
 */
#include "gi/clipengine/PolyClip.h"
#include "gi/clipengine/PolyClipImpl.h"

namespace ExClip {

PolyClipState::PolyClipState() : paths(std::make_unique<Paths>()) {}
PolyClipState::~PolyClipState() = default;

PolyClip::PolyClip(unsigned options) : m_impl(std::make_unique<Impl>(options)) {}
PolyClip::~PolyClip() = default;

bool PolyClip::addPath(std::span<const PolyPoint> path, PolyPathRole role, bool closed) {
  return m_impl->addPath(path, role, closed);
}

bool PolyClip::addPaths(const std::vector<std::vector<PolyPoint>>& paths, PolyPathRole role,
                        bool closed) {
  bool added = false;
  for (const auto& p : paths)
    if (m_impl->addPath(p, role, closed)) added = true;
  return added;
}

bool PolyClip::execute(PolyClipOperation operation, PolyTree& tree, PolyFillRule subjectFill,
                       PolyFillRule clipFill) {
  Impl& c = *m_impl;
  // A nested call would overwrite the contours and edge lists of the run in progress, so it is
  // refused.
  if (c.executing) return false;
  c.executing = true;
  c.operation = operation;
  c.subjectFill = subjectFill;
  c.clipFill = clipFill;
  bool ok = c.executeSweep();
  if (ok) {
    try {
      c.buildTree(tree);
    } catch (...) {
      // A half-built tree is emptied. After a failed sweep the tree is untouched, since only
      // buildTree() writes to it.
      tree.clear();
      ok = false;
    }
  }
  c.releaseExecution();
  c.executing = false;
  return ok;
}

void PolyClip::clear() { m_impl->clear(); }

void PolyClip::removePathsOfType(PolyPathRole role) { m_impl->removePathsOfType(role); }

void PolyClip::saveState(PolyClipState& state) {
  Impl& c = *m_impl;
  // Minima point straight at edges inside these lists. Moving a list's owner leaves its edges at
  // their addresses, so the copied minima stay valid as long as lists and minima travel together.
  for (auto& l : c.paths.edgeLists) state.paths->edgeLists.push_back(std::move(l));
  state.paths->minima.insert(state.paths->minima.end(), c.paths.minima.begin(),
                             c.paths.minima.end());
  c.paths.edgeLists.clear();
  c.paths.minima.clear();
  c.currentMinimum = 0;
  double* target = state.tolerances.target;
  state.tolerances = c.tol;
  state.tolerances.target = target;
  if (target) *target = state.tolerances.linear;
}

void PolyClip::restoreState(PolyClipState& state) {
  Impl& c = *m_impl;
  for (auto& l : state.paths->edgeLists) c.paths.edgeLists.push_back(std::move(l));
  c.paths.minima.insert(c.paths.minima.end(), state.paths->minima.begin(),
                        state.paths->minima.end());
  state.paths->edgeLists.clear();
  state.paths->minima.clear();
  // The target pointer stays with its own side; only the tolerance values are taken over, and the
  // new linear value is then written through it.
  double* target = c.tol.target;
  c.tol = state.tolerances;
  c.tol.target = target;
  if (target) *target = c.tol.linear;
}

ClipPolyTolerances& PolyClip::tolerances() { return m_impl->tol; }
ClipTolerance& PolyClip::toleranceSetting() { return m_impl->toleranceSetting; }
bool PolyClip::simpleOutput() const { return m_impl->simpleOutput; }
void PolyClip::setSimpleOutput(bool on) { m_impl->simpleOutput = on; }

}  // namespace ExClip
