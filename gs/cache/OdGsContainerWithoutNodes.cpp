// A list drawn without a node per entity: for a vectorizer that keeps no recordings, in a view
// that holds the whole list (see OdGsContainerNode.h).
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

namespace {
// Whether `ids` names some entity twice: the list merge lists such an entity once. Records are
// carved from their blocks in order, so the ids come in runs of rising addresses: when no two
// runs overlap, no id comes twice, known without sorting a million ids.
bool namesAnIdTwice(const std::vector<OdDbStub*>& ids) {
  struct Run {
    std::uintptr_t low, high;
  };
  std::vector<Run> runs;
  const std::size_t fewRuns = ids.size() / 64 + 16;
  for (OdDbStub* id : ids) {
    const auto address = reinterpret_cast<std::uintptr_t>(id);
    if (!runs.empty() && address > runs.back().high) {
      runs.back().high = address;
      continue;
    }
    if (runs.size() == fewRuns) break;
    runs.push_back({address, address});
  }
  if (runs.size() < fewRuns) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.low < b.low; });
    bool apart = true;
    for (std::size_t i = 1; i < runs.size() && apart; ++i) apart = runs[i - 1].high < runs[i].low;
    if (apart) return false;
  }
  std::vector<OdDbStub*> sorted(ids);
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The lines opened as models for the kept lines that draw like them, by their key: a few, one
// for each set of traits met first (a drawing's layers), the rest drawn opened as before.
class KeptLineModels {
 public:
  const OdGiDrawable* find(const void* key) const {
    for (const Model& model : m_models)
      if (model.key == key) return model.drawable.get();
    return nullptr;
  }
  void keep(const void* key, OdGiDrawablePtr drawable) {
    if (m_models.size() < kMost && !find(key)) m_models.push_back({key, std::move(drawable)});
  }

 private:
  static constexpr std::size_t kMost = 64;
  struct Model {
    const void* key;
    OdGiDrawablePtr drawable;
  };
  std::vector<Model> m_models;
};
}  // namespace

void OdGsContainerNode::dropPassList() {
  m_entityCount -= static_cast<int>(m_passIds.size());
  m_passIds = std::vector<OdDbStub*>();
  m_passViewports.clear();
}

bool OdGsContainerNode::drawsWithoutNodes(int viewportId) const {
  return std::find(m_passViewports.begin(), m_passViewports.end(), viewportId) !=
         m_passViewports.end();
}

bool OdGsContainerNode::regenerateWithoutNodes(OdGsUpdateContext& ctx, int viewportId) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (vectorizer.keepsRecordings() || baseModel()->blocksCache()) return false;
  // Only a view that holds everything draws the whole list; one with a culling volume asks the
  // spatial index, which is made of nodes.
  const OdGsViewImpl& view = ctx.view();
  if (view.cullingVolume()) return false;
  OdGiDrawablePtr drawable = underlyingDrawable();
  if (drawable.isNull()) return false;
  // Listed and measured as the nodes would be; a failure is told only once the list is known to
  // be drawn this way, since the nodes would tell it again.
  ctx.resetAccumulation();
  std::vector<OdDbStub*> ids;
  std::vector<OdError> failures;
  {
    WorldDrawIdList drawer(vectorizer, ids, ctx, failures);
    if (!drawable->drawInWorld(&drawer) || !drawer.usable()) return false;
  }
  if (vectorizer.regenAborted() || namesAnIdTwice(ids)) return false;
  const OdGeExtents3d& content = ctx.extents();
  if (content.isValidExtents()) {
    OdSi::ViewQueryShape builder;
    const OdGeTol tol(1e-10, 1e-10);  // the spatial index's own tolerance
    if (!builder.build(view, content).contains(content, false, tol)) return false;
  }

  OdGsBaseVectorizeDevice* device = view.baseDevice();
  for (const OdError& failure : failures) {
    // As a failed node: the device learns of it, and the viewport is drawn again next time.
    ctx.noteFailedNode();
    if (!device) throw failure;
    device->reportDrawableFailure(failure.what());
  }
  // The list walked afresh serves the viewports drawn so before as well as this one.
  m_entityCount += static_cast<int>(ids.size()) - static_cast<int>(m_passIds.size());
  m_passIds = std::move(ids);
  if (!drawsWithoutNodes(viewportId)) m_passViewports.push_back(viewportId);
  m_extents = content;
  m_maxLineweight = ctx.maxLineweight();
  ViewportState& state = m_viewports[static_cast<std::size_t>(viewportId)];
  state.projectionStamp = ctx.projectionStamp();
  state.aware = ctx.awareFlags() | (ctx.failedNodes() ? kAwareInvalid : 0);
  return true;
}

void OdGsContainerNode::displayWithoutNodes(OdGsDisplayContext& ctx) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  OdGiContext* const context = vectorizer.drawContext();
  // A line its drawing has not made draws in the place of one opened before that takes the same
  // traits (its model, held open until the list is done), without its own object made: a
  // million lines on a dozen layers would otherwise each be made, opened, drawn and let go.
  KeptLineModels models;
  for (OdDbStub* id : m_passIds) {
    if (vectorizer.regenAborted()) return;
    OdGiNestedLine line;
    const void* drawsLike = nullptr;
    const bool kept = context && context->keptLineOf(id, line, drawsLike);
    if (kept)
      if (const OdGiDrawable* model = models.find(drawsLike);
          model && vectorizer.drawNestedLineLike(model, line))
        continue;
    if (OdGiDrawablePtr entity = baseModel()->openDrawable(id)) {
      vectorizer.drawNested(entity.get());
      if (kept) models.keep(drawsLike, std::move(entity));
    }
  }
}
