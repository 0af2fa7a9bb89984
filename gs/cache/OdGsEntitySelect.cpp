// An entity node's part of a selection through the cache.
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsEntityNode.h"

// Each way out rewrites kEntityNotSelected, so the flag tells the outcome of the latest call only.
void OdGsEntityNode::select(OdGsBaseVectorizer& vectorizer) {
  if (flags() & kEntityNotSelectable) {
    setFlags(kEntityNotSelected, true);
    return;
  }
  const OdGsViewImpl* view = vectorizer.boundView();
  // Without a bound view the id is -1: no recording is looked up and the drawable itself is drawn.
  const int viewportId = view ? view->localViewIdIn(baseModel()) : -1;
  const OdGiGeometryMetafile* metafile = viewportId >= 0 ? metafileFor(viewportId) : nullptr;
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (metafile && vectorizer.selectsWithRecordings()) {
    // The drawable is handed over only for an entity without a persistent id.
    const bool tested = vectorizer.selectRecording(*metafile, persistentId(),
                                                   persistentId() ? nullptr : drawable.get());
    setFlags(kEntityNotSelected, !tested);
    return;
  }
  setFlags(kEntityNotSelected, false);
  if (!drawable.isNull()) vectorizer.drawNested(drawable.get());
}
