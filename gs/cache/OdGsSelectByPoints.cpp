// Selection through the graphics cache: the vectorizer draws into a selection conveyor instead
// of its device, in eye coordinates, and a cached root draws only the entities its spatial
// index finds under the selection area.
#include <cmath>
#include <optional>
#include <vector>
#include "gi/selection/OdGiSelectProc.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsOutputRedirect.h"
#include "gs/cache/OdGsSelectionConveyor.h"
#include "gs/cache/OdSiSelectVisitor.h"
#include "platform/kernel/OdError.h"

namespace {
// The container node of a root whose model is a graphics cache that lets selections in; null
// when the root is drawn whole. `skip` is set for a root whose model keeps selections out.
OdGsContainerNode* sbpRootContainer(const OdGsViewImpl& view, const OdGsViewImpl::RootEntry& entry,
                                    bool& skip) {
  skip = false;
  auto* model = dynamic_cast<OdGsBaseModel*>(entry.model.get());
  if (!model) return nullptr;
  if (!model->option04()) {
    skip = true;
    return nullptr;
  }
  OdGiDrawablePtr drawable = view.openRoot(entry);
  OdGsNode* node = drawable.isNull() ? nullptr : model->nodeFor(drawable.get());
  return node && node->isContainer() ? static_cast<OdGsContainerNode*>(node) : nullptr;
}
}  // namespace

// Runs one selection pass: the points are taken to the eye plane, the vectorizer's output is
// redirected into a conveyor, and each root is either queried through its spatial index or drawn
// whole. Bad input throws before any vectorizer state is changed.
void OdGsBaseVectorizer::selectByPoints(const OdGePoint2d* points, int count,
                                        OdGiSelectionReactor* reactor, int mode) {
  if (!points || count <= 0 || !reactor) throw OdError(eInvalidInput);
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) throw OdError(eInvalidInput);
  OdGsViewImpl& view = viewRef();
  // Device points to the eye plane; a pick point becomes the pixel it names.
  const OdGeMatrix3d toEye =
      (view.screenMatrix() * view.projectionMatrixFor(OdGsViewImpl::kAllProjectionOptions &
                                                      ~OdGsViewImpl::kApplyPerspective))
          .inverse();
  std::vector<OdGePoint2d> eye;
  eye.reserve(std::size_t(count) + 1);
  auto toEyePlane = [&toEye, &eye](double x, double y) {
    OdGePoint3d p(x, y, 0.0);
    p.transformBy(toEye);
    eye.emplace_back(p.x, p.y);
  };
  for (int i = 0; i < count; ++i) toEyePlane(points[i].x, points[i].y);
  // A pick at (10, 20) adds the corner (11, 21), so the area has two points, as areaCount says.
  // The offset is added in device units, before the transform.
  if (count == 1) toEyePlane(points[0].x + 1.0, points[0].y + 1.0);
  const int areaCount = count == 1 ? 2 : count;

  OdGsSelectionConveyor conveyor(view);
  conveyor.setDrawContext(this);
  conveyor.setDeviationSource(&worldDeviation());
  OdGiSelectProc& selectProc = conveyor.selectProc();
  selectProc.setViewRenderMode(view.renderMode());
  selectProc.setSelectionArea(eye.data(), OdUInt32(areaCount), mode, reactor);

  // Read before beginViewVectorization, so the guard below brings back the flags as the caller had
  // them.
  const OdUInt32 savedMode = modeFlags();
  beginViewVectorization();
  const OdGeMatrix3d savedOutput = outputTransform();
  OdGiSelectProc* const savedSelectProc = m_selectProc;
  std::optional<OdGsOutputRedirect> redirect;
  // Runs on return and on an exception alike. The redirect goes first, while the pass is still
  // open, and endViewVectorization comes last; resetting a redirect not yet emplaced does nothing.
  OnScopeExit endPass{[&] {
    redirect.reset();
    m_selectProc = savedSelectProc;
    setOutputTransform(savedOutput);
    // All bits are cleared before the saved ones are set: with 0x5 saved and 0x6 current, setting
    // alone would leave 0x7.
    setModeFlags(~0u, false);
    setModeFlags(savedMode, true);
    endViewVectorization();
  }};
  // The selection area is in eye coordinates, so the output must not be transformed any further.
  setOutputTransform(OdGeMatrix3d());
  m_selectProc = &selectProc;
  redirect.emplace(finalOutput(), conveyor.inputSide());
  setModeFlags(kHighlighted | kCacheMode, false);

  if (!regenAborted()) {
    forEachRootEntry([this, &view, &eye, areaCount, reactor, mode](OdGsViewImpl::RootEntry& entry) {
      bool skip = false;
      OdGsContainerNode* container = sbpRootContainer(view, entry, skip);
      if (skip) return !regenAborted();
      // A root without a container node and a container without an index both give null here, and
      // are drawn whole below.
      OdSiSpatialIndex* index = container ? container->spatialIndexForSelection() : nullptr;
      if (index) {
        OdSiSelectVisitor visitor(*this, reactor, mode);
        // The container does not draw itself on this path, so this descriptor stands for it while
        // the visitor handles what the query finds. The drawable pointer is filled in only when
        // there is no persistent id.
        OdGiLocalDrawableDesc desc(drawableDescHead());
        desc.persistId = container->persistentId();
        desc.pTransientDrawable = desc.persistId ? nullptr : entry.drawable;
        desc.nDrawableFlags = OdGiDrawable::kDrawableUsesNesting;
        OdGeExtents3d area = entry.extents;
        if (!area.isValidExtents()) container->extents(area);
        queryIndexForSelection(visitor, area, *index, eye.data(), areaCount);
      } else {
        const OdGiDrawablePtr drawable = view.openRoot(entry);
        if (!drawable.isNull()) drawRootDrawable(drawable.get());
      }
      return !regenAborted();
    });
  }
  // Reached after an aborted pass too, and still ahead of endPass, so the conveyor and the select
  // processor are in place when the selection ends.
  selectProc.endDrawable(OdGiSelectProc::kEndOfSelection);
}

// Plays a recording under a descriptor that carries the given id and drawable, then reports
// whether kFlagTested was raised on that descriptor. The flags are read only after endDrawable(0),
// so whatever it settles for the recording is included. Without a select processor the recording
// is still played, but no end is signalled.
bool OdGsBaseVectorizer::selectRecording(const OdGiGeometryMetafile& metafile, OdDbStub* id,
                                         const OdGiDrawable* drawable) {
  OdGiLocalDrawableDesc desc(drawableDescHead());
  desc.persistId = id;
  desc.pTransientDrawable = drawable;
  desc.nSelectionMarker = 0;
  playRootMetafile(&metafile);
  if (m_selectProc) m_selectProc->endDrawable(0);
  return (desc.nSelectionFlags & OdGiSelectProc::kFlagTested) != 0;
}
