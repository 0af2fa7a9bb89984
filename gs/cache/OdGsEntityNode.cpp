#include "gs/cache/OdGsEntityNode.h"
#include <algorithm>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsScopeExit.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityBox.h"
#include "gs/cache/OdGsEntityMetafileEx.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// A million of these make a large drawing: a field more must not cost a larger allocation.
static_assert(sizeof(void*) != 8 || sizeof(OdGsEntityNode) <= 88);

OdGsEntityNode::OdGsEntityNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach)
    : OdGsNode(model, drawable) {
  if (attach) this->attach(drawable);
}

OdGsEntityNode::~OdGsEntityNode() { delete extrasIfAny(); }

OdGsNode* OdGsEntityNode::firstDependency() const {
  if (Extras* more = extrasIfAny()) return more->firstDependency;
  return reinterpret_cast<OdGsNode*>(m_dependencyOrExtras);
}

void OdGsEntityNode::setFirstDependency(OdGsNode* node) {
  if (Extras* more = extrasIfAny())
    more->firstDependency = node;
  else
    m_dependencyOrExtras = reinterpret_cast<std::uintptr_t>(node);
}

// An unbounded box (a ray, a far-off point) would swallow every merged extents and zoom.
bool OdGsEntityNode::extents(OdGeExtents3d& out) const {
  if ((flags() & (kEntityExtentsValid | kEntityExtentsUnbounded)) != kEntityExtentsValid)
    return false;
  out.set(OdGePoint3d(m_box[0], m_box[1], m_box[2]), OdGePoint3d(m_box[3], m_box[4], m_box[5]));
  return true;
}

bool OdGsEntityNode::extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const {
  if (view) {
    const int vp = view->localViewIdIn(baseModel());
    if (!hasMetafile(vp)) return false;
  }
  if ((flags() & (kEntityExtentsValid | kEntityExtentsUnbounded)) ==
      (kEntityExtentsValid | kEntityExtentsUnbounded)) {
    const Extras* more = extrasIfAny();
    if (!more) return false;
    out = more->unboundedBox;
    return true;
  }
  return extents(out);
}

// ---- recordings -------------------------------------------------------------------------------

OdGsEntityNode::Extras& OdGsEntityNode::extras() {
  if (Extras* more = extrasIfAny()) return *more;
  auto* made = new Extras;
  made->firstDependency = reinterpret_cast<OdGsNode*>(m_dependencyOrExtras);
  static_assert(alignof(Extras) > 1);
  m_dependencyOrExtras = reinterpret_cast<std::uintptr_t>(made) | 1u;
  return *made;
}

OdGiGeometryMetafilePtr& OdGsEntityNode::slotFor(int viewportId) {
  std::vector<OdGiGeometryMetafilePtr>& more = extras().recordings;
  const auto index = static_cast<std::size_t>(viewportId - 1);
  if (index >= more.size()) more.resize(index + 1);
  return more[index];
}

const OdGiGeometryMetafile* OdGsEntityNode::metafileFor(int viewportId) const {
  if (viewportId == 0) return m_firstMetafile.get();
  const Extras* more = extrasIfAny();
  if (viewportId < 0 || !more) return nullptr;
  const auto index = static_cast<std::size_t>(viewportId - 1);
  return index < more->recordings.size() ? more->recordings[index].get() : nullptr;
}

bool OdGsEntityNode::hasMetafile(int viewportId) const {
  return metafileFor(viewportId) != nullptr;
}

void OdGsEntityNode::keepRecording(int viewportId, OdGiGeometryMetafilePtr metafile) {
  if (viewportId == 0)
    m_firstMetafile = std::move(metafile);
  else
    slotFor(viewportId) = std::move(metafile);
}

void OdGsEntityNode::dropRecording(int viewportId) {
  if (viewportId == 0)
    m_firstMetafile = OdGiGeometryMetafilePtr();
  else if (metafileFor(viewportId))
    slotFor(viewportId) = OdGiGeometryMetafilePtr();
}

void OdGsEntityNode::dropAllRecordings() {
  m_firstMetafile = OdGiGeometryMetafilePtr();
  if (Extras* more = extrasIfAny()) {
    more->recordings.clear();
    more->setAside.clear();
  }
}

// ---- recordings kept aside ---------------------------------------------------------------------

int OdGsEntityNode::setAsideMetafiles() {
  Extras* more = extrasIfAny();
  if (more) more->setAside.clear();
  std::vector<Extras::SetAside> kept;
  if (m_firstMetafile.get()) kept.push_back({0, std::move(m_firstMetafile)});
  m_firstMetafile = OdGiGeometryMetafilePtr();
  if (more) {
    for (std::size_t index = 0; index < more->recordings.size(); ++index)
      if (more->recordings[index].get())
        kept.push_back({static_cast<int>(index) + 1, std::move(more->recordings[index])});
    more->recordings.clear();
  }
  const int count = static_cast<int>(kept.size());
  if (count > 0) extras().setAside = std::move(kept);
  baseModel()->noteKeptMetafiles(count);
  return count;
}

void OdGsEntityNode::dropSetAsideMetafiles() {
  if (Extras* more = extrasIfAny()) more->setAside.clear();
}

bool OdGsEntityNode::hasSetAsideMetafiles() const {
  const Extras* more = extrasIfAny();
  return more && !more->setAside.empty();
}

bool OdGsEntityNode::reuseSetAside(int fromViewportId, int toViewportId) {
  Extras* more = extrasIfAny();
  if (!more || toViewportId < 0) return false;
  for (const Extras::SetAside& kept : more->setAside) {
    if (kept.viewportId != fromViewportId) continue;
    // Shared, not moved: switching away and back again finds it once more.
    keepRecording(toViewportId, kept.metafile);
    return true;
  }
  return false;
}

int OdGsEntityNode::recordCount() const { return baseModel()->recordCountOf(*this); }

// ---- layers ----------------------------------------------------------------------------------

bool OdGsEntityNode::dependsOn(const OdGsNode* node) const {
  if (!node) return false;
  if (firstDependency() == node) return true;
  const Extras* more = extrasIfAny();
  return more && std::find(more->dependencies.begin(), more->dependencies.end(), node) !=
                     more->dependencies.end();
}

void OdGsEntityNode::noteDependency(OdGsNode* node) {
  if (dependsOn(node)) return;
  if (!firstDependency())
    setFirstDependency(node);
  else
    extras().dependencies.push_back(node);
}

void OdGsEntityNode::forgetDependencies() {
  setFirstDependency(nullptr);
  if (Extras* more = extrasIfAny()) more->dependencies.clear();
}

bool OdGsEntityNode::dependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const {
  for (OdDbStub* id : layerIds)
    if (dependsOn(baseModel()->findLayerNode(id))) return true;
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
    forgetDependencies();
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
  if (hasMetafile(vp) && !eachUpdate) return;
  if (!eachUpdate && ctx.setAsideSource() >= 0 && reuseSetAside(ctx.setAsideSource(), vp)) return;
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
  // The drawable's own extents: what the node keeps when the recording below measures nothing,
  // and where nothing is recorded.
  refreshExtents(*drawable);
  // A vectorizer that keeps nothing has display draw the drawable instead.
  if (!vectorizer.keepsRecordings()) return;
  OdGiGeometryMetafilePtr metafile = vectorizer.newRootMetafile();
  if (metafile.isNull()) throw OdError(eNotInitializedYet);
  std::vector<OdDbStub*>& layersMet = ctx.layerScratch();
  std::vector<OdDbStub*>& blocksMet = ctx.blockScratch();
  layersMet.clear();
  blocksMet.clear();
  OdUInt32 sectionMarks = 0;
  OdGsBaseVectorizer::ExtentsMeasurement measured;
  {
    // The extents come from what the drawing draws, measured as it is recorded in the
    // coordinates the drawable draws in; the drawable's own stay where it draws nothing.
    const OdGsBaseVectorizer::EnclosingMeasurement enclosing = vectorizer.beginExtentsMeasurement();
    OnScopeExit endMeasurement{[&vectorizer, &measured, &enclosing] {
      measured = vectorizer.endExtentsMeasurement(enclosing);
    }};
    vectorizer.beginRootMetafile(metafile.get());
    // An entity recorded inside another's drawing (an attribute of an insert) hands the
    // collectors back to the drawing it interrupted.
    std::vector<OdDbStub*>* const outerLayers = vectorizer.layerCollector();
    std::vector<OdDbStub*>* const outerBlocks = vectorizer.blockCollector();
    OdUInt32* const outerMarks = vectorizer.sectionMarkCollector();
    vectorizer.setDependencyCollector(&layersMet, &blocksMet);
    vectorizer.setSectionMarkCollector(&sectionMarks);
    OnScopeExit end{[&vectorizer, &metafile, outerLayers, outerBlocks, outerMarks] {
      vectorizer.setDependencyCollector(outerLayers, outerBlocks);
      vectorizer.setSectionMarkCollector(outerMarks);
      vectorizer.endRootMetafile(metafile.get());
    }};
    baseModel()->noteRecorded(*this);
    vectorizer.drawNested(drawable.get());
  }
  // Every viewport's recording meets the same sections: the last one's marks stand for all.
  // A drawing this one was recorded inside (an insert's) drew what it drew.
  setFlags(kEntitySectionable, (sectionMarks & OdGsBaseVectorizer::kDrewSectionable) != 0);
  setFlags(kEntitySectioned, (sectionMarks & OdGsBaseVectorizer::kDrewSectioned) != 0);
  if (OdUInt32* outer = vectorizer.sectionMarkCollector()) *outer |= sectionMarks;
  for (OdDbStub* id : layersMet) noteDependency(&baseModel()->layerNodeFor(id));
  for (OdDbStub* id : blocksMet) noteDependency(&baseModel()->blockNodeFor(id));
  // A half-made recording is worth nothing: the next update records again.
  if (vectorizer.regenAborted()) return;
  if (measured.valid) takeMeasuredExtents(measured.extents, measured.maxLineweight);
  // Kept until the entity changes, and there may be millions: in one block each.
  OdGiGeometryMetafilePtr kept = OdGiGeometryMetafile::pack(*metafile);
  // A drawing whose recordings would pass the conversion's memory stops with the budget's line
  // (its list reports the failure), as one whose drawing steps would pass theirs.
  if (!baseModel()->holdRecordingMemory(kept->memoryUsage()))
    throw OdError(eOutOfMemory,
                  OdString::fromUtf8(odMemoryBudgetMessage(baseModel()->recordingMemoryLimit())));
  // Under an update manager a recording carries the manager's flags for it.
  const OdGsBaseVectorizeDevice* device = ctx.view().baseDevice();
  if (device && device->hasUpdateManager())
    kept = OdRxObjectImpl<MetafileEx, OdGiGeometryMetafile>::createObject(
        std::move(kept), device->updateManager(), viewportId, this);
  keepRecording(viewportId, std::move(kept));
}

bool OdGsEntityNode::queueUpdate(int viewportId, OdGsUpdateManager& manager, bool unprioritized,
                                 const OdGsViewImpl& view) {
  auto* recording =
      dynamic_cast<MetafileEx*>(const_cast<OdGiGeometryMetafile*>(metafileFor(viewportId)));
  if (!recording || recording->memoryUsage() == 0) return false;
  const auto id = static_cast<OdUInt32>(viewportId);
  if (unprioritized) {
    manager.queueElementUnprioritized(id, this, &recording->element());
    return true;
  }
  OdGeExtents3d box;
  if (!extents(box)) box = OdGeExtents3d();
  manager.queueElement(id, this, &recording->element(), recording->memoryUsage(), view, box, false);
  return true;
}

void OdGsEntityNode::refreshExtents(const OdGiDrawable& drawable) {
  keepBox(OdGsEntityBox::of(drawable));
  setMaxLineweight(0);
}

void OdGsEntityNode::takeMeasuredExtents(const OdGeExtents3d& extents, int maxLineweight) {
  keepBox(OdGsEntityBox::ofExtents(extents));
  setMaxLineweight(maxLineweight);
}

void OdGsEntityNode::keepBox(const OdGsEntityBox& measured) {
  setFlags(kEntityExtentsValid, measured.kind != OdGsEntityBox::kNone);
  setFlags(kEntityExtentsUnbounded, measured.kind == OdGsEntityBox::kUnbounded);
  std::copy(std::begin(measured.box), std::end(measured.box), std::begin(m_box));
  if (measured.kind == OdGsEntityBox::kUnbounded)
    extras().unboundedBox = measured.exact;
  else if (Extras* more = extrasIfAny(); more && measured.kind == OdGsEntityBox::kNone)
    more->unboundedBox = OdGeExtents3d();
}

// ---- the largest lineweight ------------------------------------------------------------------

namespace {

// The lineweights a drawing offers, in hundredths of a millimetre; a place in this table is what
// the node keeps. The last code stands for a larger value, kept apart.
constexpr int kStandardLineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                        53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
constexpr OdUInt32 kBeyondStandardLineweights = 31;

}  // namespace

void OdGsEntityNode::setMaxLineweight(int lineweight) {
  OdUInt32 code = 0;
  if (lineweight > kStandardLineweights[std::size(kStandardLineweights) - 1]) {
    code = kBeyondStandardLineweights;
    extras().maxLineweight = lineweight;
  } else if (lineweight > 0) {
    // Rounded up: a redraw widened by the kept value still covers the lines.
    code = static_cast<OdUInt32>(std::lower_bound(std::begin(kStandardLineweights),
                                                  std::end(kStandardLineweights), lineweight) -
                                 std::begin(kStandardLineweights));
  }
  setFlags(kLineweightBits, false);
  setFlags(code << kLineweightShift, true);
}

int OdGsEntityNode::maxLineweight() const {
  const OdUInt32 code = (flags() & kLineweightBits) >> kLineweightShift;
  if (code == kBeyondStandardLineweights) {
    const Extras* more = extrasIfAny();
    return more ? more->maxLineweight : 0;
  }
  return code < std::size(kStandardLineweights) ? kStandardLineweights[code] : 0;
}

// ---- display ---------------------------------------------------------------------------------

int OdGsEntityNode::viewportToDisplay(OdGsDisplayContext& ctx) {
  if (flags() & (kEntityNoDisplay | kEntityPendingRemoval | kEntityNotAdmitted)) return -1;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (ctx.drawsDirectly()) {
    if (OdGiDrawablePtr drawable = underlyingDrawable()) vectorizer.drawNested(drawable.get());
    return -1;
  }
  OdGsViewImpl* view = vectorizer.boundView();
  return view ? view->localViewIdIn(baseModel()) : -1;
}

void OdGsEntityNode::display(OdGsDisplayContext& ctx) {
  const int viewportId = viewportToDisplay(ctx);
  if (viewportId < 0) return;
  if (const OdGiGeometryMetafile* metafile = metafileFor(viewportId))
    ctx.vectorizer().playRootMetafile(metafile);
}
