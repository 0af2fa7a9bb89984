#include "gs/cache/OdGsEntityNode.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsModel.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

namespace {
template <class F>
struct OnScopeExit {
  F undo;
  ~OnScopeExit() { undo(); }
};
template <class F>
OnScopeExit(F) -> OnScopeExit<F>;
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

// ---- recordings -------------------------------------------------------------------------------

const OdGsEntityNode::Recording* OdGsEntityNode::recordingFor(int viewportId) const {
  const Recording* rec = nullptr;
  if (viewportId == 0) {
    rec = &m_firstRecording;
  } else if (viewportId > 0 && m_moreRecordings &&
             static_cast<std::size_t>(viewportId) <= m_moreRecordings->size()) {
    rec = &(*m_moreRecordings)[static_cast<std::size_t>(viewportId - 1)];
  }
  return rec && !rec->metafile.isNull() ? rec : nullptr;
}

OdGsEntityNode::Recording& OdGsEntityNode::slotFor(int viewportId) {
  if (viewportId == 0) return m_firstRecording;
  if (!m_moreRecordings) m_moreRecordings = std::make_unique<std::vector<Recording>>();
  const auto index = static_cast<std::size_t>(viewportId - 1);
  if (index >= m_moreRecordings->size()) m_moreRecordings->resize(index + 1);
  return (*m_moreRecordings)[index];
}

bool OdGsEntityNode::hasMetafile(int viewportId) const {
  return recordingFor(viewportId) != nullptr;
}

void OdGsEntityNode::dropRecording(int viewportId) {
  if (recordingFor(viewportId)) slotFor(viewportId) = Recording();
}

void OdGsEntityNode::dropAllRecordings() {
  m_firstRecording = Recording();
  m_moreRecordings.reset();
}

// ---- layers ----------------------------------------------------------------------------------

bool OdGsEntityNode::dependsOnLayer(const OdGsLayerNode* layer) const {
  if (!layer) return false;
  if (m_layer == layer) return true;
  return m_moreLayers &&
         std::find(m_moreLayers->begin(), m_moreLayers->end(), layer) != m_moreLayers->end();
}

void OdGsEntityNode::noteLayers(const std::vector<OdDbStub*>& layerIds) {
  for (OdDbStub* id : layerIds) {
    OdGsLayerNode* layer = &baseModel()->layerNodeFor(id);
    if (dependsOnLayer(layer)) continue;
    if (!m_layer) {
      m_layer = layer;
      continue;
    }
    if (!m_moreLayers) m_moreLayers = std::make_unique<std::vector<OdGsLayerNode*>>();
    m_moreLayers->push_back(layer);
  }
}

bool OdGsEntityNode::dependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const {
  for (OdDbStub* id : layerIds)
    if (dependsOnLayer(baseModel()->findLayerNode(id))) return true;
  return false;
}

// ---- invalidation ----------------------------------------------------------------------------

void OdGsEntityNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) {
  if (view) {
    // Recordings are kept in device coordinates, so other view changes cannot be narrowed down.
    if (mask == OdGsModel::kFrozenLayersChanged && !dependsOnAnyLayer(view->changedFrozenLayers()))
      return;
    dropRecording(view->localViewIdIn(baseModel()));
  } else {
    dropAllRecordings();
    m_layer = nullptr;
    m_moreLayers.reset();
    setFlags(kChangedSinceUpdate, true);
  }
  if (parent) parent->invalidateAllViewports();
}

void OdGsEntityNode::forgetViewport(int viewportId) { dropRecording(viewportId); }

// ---- regeneration ----------------------------------------------------------------------------

void OdGsEntityNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode*) {
  const int vp = ctx.viewportId();
  if (vp < 0) return;
  const bool eachUpdate = (flags() & kEntityRegenEachUpdate) != 0;
  if (const Recording* rec = recordingFor(vp)) {
    if (!eachUpdate && rec->projectionStamp == ctx.projectionStamp()) return;
  }
  record(ctx, vp);
}

void OdGsEntityNode::record(OdGsUpdateContext& ctx, int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  // A drawable that cannot be opened leaves the node with what it had.
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return;
  dropRecording(viewportId);
  setFlags(kEntityRegenEachUpdate,
           (drawable->applyTraits(nullptr) & OdGiDrawable::kDrawableRegenDraw) != 0);
  refreshExtents(*drawable);
  // A vectorizer that keeps nothing has display draw the drawable instead.
  if (!vectorizer.keepsRecordings()) return;
  OdGiGeometryMetafilePtr metafile = vectorizer.newRootMetafile();
  if (metafile.isNull()) throw OdError(eNotInitializedYet);
  std::vector<OdDbStub*>& layersMet = ctx.layerScratch();
  layersMet.clear();
  {
    vectorizer.beginRootMetafile(metafile.get());
    vectorizer.setLayerCollector(&layersMet);
    OnScopeExit end{[&vectorizer, &metafile] {
      vectorizer.setLayerCollector(nullptr);
      vectorizer.endRootMetafile(metafile.get());
    }};
    ++m_recordCount;
    vectorizer.drawNested(drawable.get());
  }
  noteLayers(layersMet);
  // A half-made recording is worth nothing: the next update records again.
  if (vectorizer.regenAborted()) return;
  Recording& rec = slotFor(viewportId);
  rec.metafile = metafile;
  rec.projectionStamp = ctx.projectionStamp();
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

// ---- display ---------------------------------------------------------------------------------

void OdGsEntityNode::display(OdGsDisplayContext& ctx) {
  if (flags() & (kEntityNoDisplay | kEntityPendingRemoval)) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (ctx.drawsDirectly()) {
    if (OdGiDrawablePtr drawable = underlyingDrawable()) vectorizer.drawNested(drawable.get());
    return;
  }
  OdGsViewImpl* view = vectorizer.boundView();
  if (!view) return;
  if (const Recording* rec = recordingFor(view->localViewIdIn(baseModel())))
    vectorizer.playRootMetafile(rec->metafile.get());
}
