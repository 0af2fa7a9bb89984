#include "gs/OdGsBaseVectorizeView.h"
#include "platform/kernel/OdError.h"

void OdGsBaseVectorizeView::select(const OdGePoint2d* points, int count,
                                   OdGiSelectionReactor* reactor, int mode) {
  OdGsBaseVectorizer* vectorizer = acquireVectorizer(false);
  if (!vectorizer) throw OdError(eNullObjectPointer);
  struct SelGiveBack {
    OdGsBaseVectorizeView& view;
    OdGsBaseVectorizer* vectorizer;
    ~SelGiveBack() { view.releaseVectorizer(vectorizer); }
  } giveBack{*this, vectorizer};
  vectorizer->selectByPoints(points, count, reactor, mode);
}
