/*
 * Runs a selection on a vectorizer borrowed for that one query; whole-pixel points are widened to
 * reals and take the same path.
 */
#include <vector>
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsScopeExit.h"
#include "platform/kernel/OdError.h"

void OdGsBaseVectorizeView::select(const OdGePoint2d* points, int count,
                                   OdGiSelectionReactor* reactor, int mode) {
  OdGsBaseVectorizer* vectorizer = acquireVectorizer(false);
  if (!vectorizer) throw OdError(eNullObjectPointer);
  // Gives the vectorizer back also when the selection throws; it stands after the null check, so
  // null is never given back.
  struct SelGiveBack {
    OdGsBaseVectorizeView& view;
    OdGsBaseVectorizer* vectorizer;
    ~SelGiveBack() { view.releaseVectorizer(vectorizer); }
  } giveBack{*this, vectorizer};
  vectorizer->selectByPoints(points, count, reactor, mode);
}

void OdGsBaseVectorizeView::selectByIntPoints(const OdGsDCPoint* points, int count,
                                              OdGiSelectionReactor* reactor, int mode) {
  std::vector<OdGePoint2d> real;
  // Null points or a count below 1 still run the selection, with count 0.
  if (points && count > 0) {
    real.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      real.emplace_back(static_cast<double>(points[i].x), static_cast<double>(points[i].y));
  }
  setIntPointSelection(true);
  // Ends with the flag off, whatever it was before, also on a throw.
  const OnScopeExit cleared{[this] { setIntPointSelection(false); }};
  select(real.data(), static_cast<int>(real.size()), reactor, mode);
}
