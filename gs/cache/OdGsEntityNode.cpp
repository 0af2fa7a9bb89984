#include "gs/cache/OdGsEntityNode.h"
#include <cmath>
#include <functional>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

namespace {
struct OnScopeExit {
  std::function<void()> undo;
  ~OnScopeExit() { undo(); }
};
}  // namespace

OdGsEntityNode::OdGsEntityNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach)
    : OdGsNode(model, drawable) {
  if (attach) this->attach(drawable);
}

// An unbounded box (a ray, a far-off point) would swallow every merged extents and zoom.
bool OdGsEntityNode::extents(OdGeExtents3d& out) const {
  if ((flags() & (kEntityExtentsValid | kEntityExtentsUnbounded)) != kEntityExtentsValid)
    return false;
  out = m_extents;
  return true;
}

bool OdGsEntityNode::extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const {
  if (view) {
    const int vp = view->localViewIdIn(baseModel());
    if (!hasMetafile(vp)) return false;
  }
  if (!(flags() & kEntityExtentsValid)) return false;
  out = m_extents;
  return true;
}

const OdGsEntityNode::ViewportRecording* OdGsEntityNode::recordingFor(int viewportId) const {
  if (viewportId < 0 || static_cast<std::size_t>(viewportId) >= m_recordings.size()) return nullptr;
  const ViewportRecording& rec = m_recordings[static_cast<std::size_t>(viewportId)];
  return rec.metafile.isNull() ? nullptr : &rec;
}

bool OdGsEntityNode::hasMetafile(int viewportId) const {
  return recordingFor(viewportId) != nullptr;
}

bool OdGsEntityNode::isCurrent(const ViewportRecording& rec, const OdGsViewImpl& view) const {
  return rec.renderMode == view.renderMode() &&
         rec.worldToDevice.isEqualTo(view.worldToDeviceMatrix());
}

void OdGsEntityNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32) {
  // Recordings are kept in device coordinates, so whatever changed for the view makes its
  // recording unusable: the mask cannot narrow it down.
  if (view) {
    const int vp = view->localViewIdIn(baseModel());
    if (vp >= 0 && static_cast<std::size_t>(vp) < m_recordings.size())
      m_recordings[static_cast<std::size_t>(vp)] = ViewportRecording();
  } else {
    m_recordings.clear();
    setFlags(kChangedSinceUpdate, true);
  }
  if (parent) parent->invalidateAllViewports();
}

void OdGsEntityNode::forgetViewport(int viewportId) {
  if (viewportId >= 0 && static_cast<std::size_t>(viewportId) < m_recordings.size())
    m_recordings[static_cast<std::size_t>(viewportId)] = ViewportRecording();
}

void OdGsEntityNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode*) {
  OdGsViewImpl& view = ctx.view();
  const int vp = view.localViewIdIn(baseModel());
  if (vp < 0) return;
  const bool eachUpdate = (flags() & kEntityRegenEachUpdate) != 0;
  if (const ViewportRecording* rec = recordingFor(vp)) {
    if (!eachUpdate && isCurrent(*rec, view)) return;
  }
  record(ctx, vp);
}

void OdGsEntityNode::record(OdGsUpdateContext& ctx, int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  const auto slot = static_cast<std::size_t>(viewportId);
  // A drawable that cannot be opened leaves the node with what it had.
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return;
  if (slot < m_recordings.size()) m_recordings[slot] = ViewportRecording();
  setFlags(kEntityRegenEachUpdate,
           (drawable->applyTraits(nullptr) & OdGiDrawable::kDrawableRegenDraw) != 0);
  refreshExtents(*drawable);
  // A vectorizer that keeps nothing has display draw the drawable instead.
  if (!vectorizer.keepsRecordings()) return;
  OdGiGeometryMetafilePtr metafile = vectorizer.newRootMetafile();
  if (metafile.isNull()) throw OdError(eNotInitializedYet);
  {
    vectorizer.beginRootMetafile(metafile.get());
    OnScopeExit end{[&vectorizer, &metafile] { vectorizer.endRootMetafile(metafile.get()); }};
    ++m_recordCount;
    vectorizer.drawNested(drawable.get());
  }
  // A half-made recording is worth nothing: the next update records again.
  if (vectorizer.regenAborted()) return;
  if (slot >= m_recordings.size()) m_recordings.resize(slot + 1);
  ViewportRecording& rec = m_recordings[slot];
  rec.metafile = metafile;
  rec.worldToDevice = ctx.view().worldToDeviceMatrix();
  rec.renderMode = ctx.view().renderMode();
}

void OdGsEntityNode::refreshExtents(const OdGiDrawable& drawable) {
  OdGeExtents3d box;
  const bool valid = drawable.geometricExtents(box) == eOk && box.isValidExtents();
  setFlags(kEntityExtentsValid, valid);
  m_extents = valid ? box : OdGeExtents3d();
  const auto outside = [](const OdGePoint3d& p) {
    return !(std::fabs(p.x) < 1e10 && std::fabs(p.y) < 1e10 && std::fabs(p.z) < 1e10);
  };
  setFlags(kEntityExtentsUnbounded,
           valid && (outside(m_extents.minPoint()) || outside(m_extents.maxPoint())));
}

void OdGsEntityNode::display(OdGsDisplayContext& ctx) {
  if (flags() & (kEntityNoDisplay | kEntityPendingRemoval)) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (ctx.drawsDirectly()) {
    if (OdGiDrawablePtr drawable = underlyingDrawable()) vectorizer.drawNested(drawable.get());
    return;
  }
  OdGsViewImpl* view = vectorizer.boundView();
  if (!view) return;
  if (const ViewportRecording* rec = recordingFor(view->localViewIdIn(baseModel())))
    vectorizer.playRootMetafile(rec->metafile.get());
}
