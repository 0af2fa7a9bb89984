#include "gs/OdGsBaseVectorizer.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/selection/OdGiSelectProc.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr OdUInt32 kDrawLayerOffAndFrozen = 0x4 | 0x8;
}  // namespace

OdGsBaseVectorizer::~OdGsBaseVectorizer() = default;

void OdGsBaseVectorizer::bindView(OdGsViewImpl* view) {
  m_boundView = view;
  m_playKind = 0;
}

void OdGsBaseVectorizer::beginViewVectorization() {
  m_currentModel = nullptr;
  m_currentBaseModel = nullptr;
  m_materialAsked = nullptr;
  m_renderType = 0;
  attachView(m_boundView);
  OdGiBaseVectorizerImpl::beginViewVectorization();
  m_viewportClassification = drawContext()->hasSynergyData(viewRef().viewportObjectId()) ? 1 : 0;
  const OdGsBaseVectorizeDevice* device = viewRef().baseDevice();
  m_timed = viewRef().hasUpdateRateLimit() && device &&
            (device->deviceFlags() & OdGsBaseVectorizeDevice::kLimitRegenTime);
  m_timeExceeded = false;
  if (m_timed) {
    m_timeBudget = 1.0 / viewRef().updateRateLimit();
    m_passTimer.start();
  }
}

void OdGsBaseVectorizer::endViewVectorization() {
  stopDiscarding();
  OdGiBaseVectorizerImpl::endViewVectorization();
  m_passTimer.stop();
  m_timed = false;
}

bool OdGsBaseVectorizer::isUpdateTimeExceeded() {
  if (m_timed && !m_timeExceeded && m_passTimer.countedSec() > m_timeBudget) m_timeExceeded = true;
  return m_timeExceeded;
}

bool OdGsBaseVectorizer::regenAborted() const {
  if (modeFlags() & kNeverAbort) return false;
  return OdGiBaseVectorizerImpl::regenAborted();
}

bool OdGsBaseVectorizer::modelToPixels(OdGeMatrix3d& transform) const {
  if (!boundView() || (modeFlags() & kExtentsMode) || viewRef().isPerspective()) return false;
  // What is left out depends on the zoom: the recording is the view's own.
  noteUsed(kUsedPixelSize);
  transform = modelToDeviceTransform();
  return true;
}

// Dragging is a device property ("DrawDragging"); no device publishes it yet.
bool OdGsBaseVectorizer::draggingNow() const { return false; }

void OdGsBaseVectorizer::setCurrentModel(OdGsModel* model) {
  // Another model keeps other material nodes: the material is asked of it anew.
  if (model != m_currentModel) m_materialAsked = nullptr;
  m_currentModel = model;
  m_currentBaseModel = dynamic_cast<OdGsBaseModel*>(model);
  const int type = model ? int(model->renderType()) : 0;
  if (type != m_renderType) setRenderType(type);
}

namespace {
// The selection word's bits that change what reaches the output: selection geometry and the two
// low bits that narrow it.
constexpr OdUInt16 kSelectionBitsOfOutput = OdGiSubEntityTraitsData::kSelectionGeom | 0x3;
}  // namespace

// Geometry marked for selection only must not reach the picture, and geometry whose draw flags
// keep it out of extents must not reach an extents measurement: the output is parked on the
// discarding sink until the traits allow it again or the drawable ends.
void OdGsBaseVectorizer::onTraitsModified() {
  OdGiBaseVectorizerImpl::onTraitsModified();
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  const OdUInt16 selection = traits.selectionWord;
  OdUInt32 mask = 15;
  if (selection & kSelectionBitsOfOutput) {
    mask = (selection & OdGiSubEntityTraitsData::kSelectionGeom) ? 10 : 15;
    if (selection & 0x1) mask &= ~0xAu;
    if (selection & 0x2) mask &= ~0x1u;
  }
  if (modeFlags() & kHighlighted) mask >>= 2;
  // Drawn for a selection, what counts is whether the geometry may be selected.
  const OdUInt32 wanted = m_selectProc ? 0x2u : 0x1u;
  setModeFlags(kOutputOff, (mask & wanted) == 0);
  discardOutput(kSelectionOnly, (mask & wanted) == 0);
  if (modeFlags() & kRegeneratingRoots)
    discardOutput(kOutsideExtents, (traits.drawFlags & kDrawFlagNoExtents) != 0);
  if (m_measuring) plugExtentsAccumulator((traits.drawFlags & kDrawFlagNoExtents) == 0);
  // Under a cache model a material is read once and handed over whenever it becomes current.
  if (traits.material != m_materialAsked) {
    m_materialAsked = traits.material;
    OdGsBaseModel* const model = m_currentBaseModel;
    OdMutexAutoLock lock(model ? model->mtLock() : nullptr);
    if (model && traits.material)
      if (OdGsMaterialNode* node =
              model->materialCache().setCurrentMaterial(*this, traits.material, false))
        node->pushTo(*this);
  }
}

bool OdGsBaseVectorizer::takesLineRuns() const {
  if (m_nestedCollector || m_viewportClassification || (modeFlags() & kOutputOff)) return false;
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  // A line run's lines all reach the output as the first of them does.
  return traitsOutputSettled(traits) && !(traits.selectionWord & kSelectionBitsOfOutput) &&
         !((modeFlags() & kRegeneratingRoots) && (traits.drawFlags & kDrawFlagNoExtents));
}

bool OdGsBaseVectorizer::takesLinesLike() const {
  return !m_nestedCollector && !m_viewportClassification && !m_selectProc && !m_branchWalk;
}

void OdGsBaseVectorizer::setCurrentMaterialData(OdDbStub* materialId,
                                                const OdGiMaterialTraitsData& data,
                                                bool transient) {
  if (!transient && materialId == m_materialId) return;
  m_materialId = materialId;
  m_materialData = data;
  ++m_materialCopies;
}

void OdGsBaseVectorizer::discardOutput(OdUInt32 reason, bool on) {
  const OdUInt32 before = m_discardReasons;
  m_discardReasons = on ? before | reason : before & ~reason;
  if (!before && m_discardReasons) {
    m_parkedDestination = &finalOutput().destinationSink();
    finalOutput().attachDestination(OdGiEmptyGeometry::kind());
  } else if (before && !m_discardReasons && m_parkedDestination) {
    finalOutput().attachDestination(*m_parkedDestination);
    m_parkedDestination = nullptr;
  }
}

void OdGsBaseVectorizer::stopDiscarding() {
  setModeFlags(kOutputOff, false);
  discardOutput(kSelectionOnly | kOutsideExtents, false);
}

// ---- layers -----------------------------------------------------------------------------------

void OdGsBaseVectorizer::noteOnce(std::vector<OdDbStub*>* list, OdDbStub* id) {
  if (!list || !id) return;
  for (OdDbStub* met : *list)
    if (met == id) return;
  list->push_back(id);
}

void OdGsBaseVectorizer::assignLayer(OdDbStub* layerId) {
  noteOnce(m_layersMet, layerId);
  OdGiBaseVectorizerImpl::assignLayer(layerId);
}

// A drawable that sets no layer draws on the one it inherits, which it depends on all the same.
OdUInt32 OdGsBaseVectorizer::applyDrawableTraits(const OdGiDrawable* drawable) {
  const OdUInt32 flags = OdGiBaseVectorizerImpl::applyDrawableTraits(drawable);
  noteOnce(m_layersMet, currentLayer());
  if (flags & OdGiDrawable::kDrawableUsesNesting) noteOnce(m_blocksMet, drawable->objectIdOf());
  return flags;
}

OdDbStub* OdGsBaseVectorizer::refreshLayerTraits(OdDbStub* layerId) {
  OdGsBaseModel* const model = m_currentBaseModel;
  OdGsViewImpl* view = this->view();
  if (!model || !view || !layerId) return OdGiBaseVectorizerImpl::refreshLayerTraits(layerId);
  // The layer node reads its traits once, for whichever thread asks first.
  OdMutexAutoLock lock(model->mtLock());
  OdGsLayerNode& node = model->layerNodeFor(layerId);
  const int viewportId = view->localViewIdIn(model);
  if (!node.updateTraits(*view, viewportId, *drawContext())) {
    layerTraitsRecord() = OdGiLayerTraitsData();
    return nullptr;
  }
  layerTraitsRecord() = node.traitsRecordFor(viewportId);
  // Traits that differ per viewport make what is drawn on the layer depend on the viewport.
  if (node.flags() & OdGsLayerNode::kLayerPerViewport) noteUsed(kUsedViewportEntity);
  return layerId;
}

bool OdGsBaseVectorizer::drawDrawable(OdUInt32 drawableFlags, const OdGiDrawable* drawable) {
  const OdGiDrawableDesc* desc = currentDrawableDesc();
  if (m_branchWalk && desc) {
    if (!m_branchEntered) return drawInBranch(drawableFlags, drawable, *desc);
    m_branchEntered = false;
  }
  if (m_nestedCollector && desc && desc->pParent && !desc->pParent->pParent) {
    m_nestedCollector(drawable);
    return true;
  }
  if (m_viewportClassification && desc) {
    const OdGiDrawableDesc* parent = desc->pParent;
    const bool recording = (modeFlags() & kCacheMode) != 0;
    const bool nested = recording ? parent != nullptr
                                  : parent && (parent->pParent || !(parent->nDrawableFlags & 0x2));
    const bool offered = recording || parent || !(drawableFlags & 0x2);
    if (offered && drawContext()->takesOverDrawable(m_viewportClassification, drawable,
                                                    drawableFlags | (nested ? 0x1000000 : 0)))
      return true;
  }
  // Solids under a live section draw as its pieces; extents stay those of the whole model.
  if (!(modeFlags() & kExtentsMode) && desc && currentSectionable()) {
    if (m_sectionMarks) *m_sectionMarks |= kDrewSectionable;
    if (const OdGiSectionCutRecord* cut = liveSectionCut(drawable, desc)) {
      if (m_sectionMarks) *m_sectionMarks |= kDrewSectioned;
      if (!cut->cutFailed) {
        for (const auto* pieces : {&cut->background, &cut->foreground, &cut->fill, &cut->boundary})
          for (const OdGiDrawablePtr& piece : *pieces) drawNested(piece.get());
        return true;
      }
      if (OdGiOmissionReport* report = odGiOmissionReportOf(drawContext()); report && drawable)
        report->solidNotSectioned(*drawable);
    }
  }
  OnScopeExit restore{[this] { stopDiscarding(); }};
  if (m_selectProc) {
    if (m_cachedInsert && drawable && selectCachedBlock(drawableFlags, *drawable)) {
      m_selectProc->endDrawable(0);
      return true;
    }
    // The selection node learns where each drawable ends: it reports what lay wholly inside.
    const bool done = OdGiBaseVectorizerImpl::drawDrawable(drawableFlags, drawable);
    m_selectProc->endDrawable(0);
    return done;
  }
  return OdGiBaseVectorizerImpl::drawDrawable(drawableFlags, drawable);
}

const OdGiSectionCutRecord* OdGsBaseVectorizer::liveSectionCut(const OdGiDrawable* drawable,
                                                               const OdGiDrawableDesc* desc) {
  OdGiContext* context = drawContext();
  if (context != m_sectionContext.get()) {
    m_sectionContext = context;
    m_sectionManager = nullptr;
    m_sectionCuts = nullptr;
    m_liveSections.clear();
    if (context) {
      const OdRxObjectPtr manager = context->sectionGeometryManager();
      m_sectionManager = dynamic_cast<OdGiSectionGeometryManager*>(manager.get());
    }
  }
  if (!m_sectionManager.get()) return nullptr;
  // A drawable of a block is cut by the live section of the block its outermost insert lies
  // in, placed by the inserts' transforms.
  const OdGiDrawableDesc* root = desc;
  while (root->pParent) root = root->pParent;
  OdDbStub* block =
      m_sectionManager->ownerBlockOf(root == desc ? drawable->objectIdOf() : root->persistId);
  // A cache model keeps the sections and cuts itself, so that a change of a section or of a
  // solid reaches them (and its own section, when it has one on, cuts all it shows).
  if (m_currentBaseModel) {
    ModelCompanion& companion = m_currentBaseModel->companion();
    const OdGiDrawablePtr section = companion.sectionFor(block, *m_sectionManager, *context);
    return section.isNull()
               ? nullptr
               : companion.sectionCuts(*m_sectionManager)
                     .cutPiecesFor(section.get(), desc, drawable, modelToWorldMatrix());
  }
  if (!m_sectionCuts.get()) m_sectionCuts = m_sectionManager->makeCutCache();
  if (!m_sectionCuts.get()) return nullptr;
  if (const OdGiDrawable* section = liveSectionOfBlock(block))
    return m_sectionCuts->cutPiecesFor(section, desc, drawable, modelToWorldMatrix());
  return nullptr;
}

const OdGiDrawable* OdGsBaseVectorizer::liveSectionOfBlock(OdDbStub* block) {
  if (!block) return nullptr;
  auto known = m_liveSections.find(block);
  if (known == m_liveSections.end()) {
    OdGiDrawablePtr live;
    OdDbStub* settings = nullptr;
    if (OdDbStub* section = m_sectionManager->findLiveSectionOfBlock(block, settings))
      live = drawContext()->openDrawable(section);
    known = m_liveSections.emplace(block, live).first;
  }
  return known->second.get();
}

void OdGsBaseVectorizer::playRootMetafileAs(const OdGiGeometryMetafile* metafile, int kind) {
  const int saved = m_playKind;
  OnScopeExit restore{[this, saved] { m_playKind = saved; }};
  m_playKind = kind;
  playRootMetafile(metafile);
}

// ---- the view's update ----------------------------------------------------------------------

void OdGsBaseVectorizer::runViewUpdate() {
  double farSide = 0.0, nearSide = 0.0;
  if (viewRef().sceneDepthRange(farSide, nearSide)) {
    regenerateView(true);
    beforeDisplay();
    displayViewportAppearance();
    displayRootDrawables(false);
  } else {
    beforeDisplay();
    displayViewportAppearance();
    displayRootDrawables(true);
  }
  drawViewportFrame();
}

// Each root drawable is drawn as part of its model, with nothing recorded or played from an
// earlier one; the model in force before comes back at the end.
void OdGsBaseVectorizer::forEachRootEntry(
    const std::function<bool(OdGsViewImpl::RootEntry&)>& visit) {
  OdGsViewImpl& v = viewRef();
  OdGsModel* const previousModel = m_currentModel;
  OnScopeExit restoreModel{[this, previousModel] { setCurrentModel(previousModel); }};
  for (std::size_t i = 0; i < v.rootEntries().size(); ++i) {
    OdGsViewImpl::RootEntry& entry = v.rootEntries()[i];
    setCurrentModel(entry.model);
    setModeFlags(kCacheMode, false);
    if (!visit(entry)) break;
  }
}

namespace {
// The cache node of a root whose model is a graphics cache; null for any other root.
OdGsNode* cachedRootNode(const OdGsViewImpl& view, const OdGsViewImpl::RootEntry& entry) {
  auto* model = dynamic_cast<OdGsBaseModel*>(entry.model.get());
  if (!model) return nullptr;
  OdGiDrawablePtr drawable = view.openRoot(entry);
  return drawable.isNull() ? nullptr : model->nodeFor(drawable.get());
}
}  // namespace

void OdGsBaseVectorizer::regenerateRootNode(OdGsNode& node) {
  // The update states of the pass hang off what it shares, made for each root list.
  OdGsRegenSharedData shared(node, viewRef());
  {
    OdGsUpdateContext context(*this, viewRef(), shared);
    node.regenerate(context, nullptr);
  }
  const std::string failure = shared.failure();
  if (!failure.empty())
    if (OdGsBaseVectorizeDevice* device = viewRef().baseDevice())
      device->reportDrawableFailure(failure);
}

void OdGsBaseVectorizer::regenerateView(bool forCache) {
  if (regenAborted()) return;
  forEachRootEntry([this, forCache](OdGsViewImpl::RootEntry& entry) {
    if (OdGsNode* node = cachedRootNode(viewRef(), entry)) {
      regenerateRootNode(*node);
      return !regenAborted();
    }
    entry.rootMetafile = newRootMetafile();
    // Only recorded geometry is kept; without a metafile the drawable is drawn at display.
    // A database root is opened again, as the display opens it: the one added (a paper
    // layout's own object) was closed after it was added, and reading it would fail.
    OdGiDrawablePtr drawable;
    if (!entry.rootMetafile.isNull() && forCache && entry.drawable)
      drawable = viewRef().openRoot(entry);
    if (!drawable.isNull()) {
      setModeFlags(0x4, false);
      OdGiGeometryMetafilePtr metafile = entry.rootMetafile;
      beginRootMetafile(metafile.get());
      OnScopeExit end{[this, &metafile] { endRootMetafile(metafile.get()); }};
      drawRootDrawable(drawable.get());
    } else {
      entry.rootMetafile.release();
    }
    return !regenAborted();
  });
}

void OdGsBaseVectorizer::displayRootDrawables(bool regenerate) {
  // The display shows what was regenerated in time; the next pass is timed afresh.
  const OnScopeExit timeCleared{[this] { m_timeExceeded = false; }};
  forEachRootEntry([this, regenerate](OdGsViewImpl::RootEntry& entry) {
    if (OdGsNode* node = cachedRootNode(viewRef(), entry)) {
      if (regenerate) regenerateRootNode(*node);
      OdGsDisplayContext context(*this, !keepsRecordings());
      node->display(context);
      return true;
    }
    if (!entry.rootMetafile.isNull()) {
      const OdGiGeometryMetafilePtr metafile = entry.rootMetafile;
      entry.rootMetafile.release();
      playRootMetafile(metafile.get());
    } else if (entry.drawable) {
      // A database root was closed after it was added: it is drawn opened again, as the
      // context hands it out.
      const OdGiDrawablePtr drawable = viewRef().openRoot(entry);
      if (!drawable.isNull()) drawRootDrawable(drawable.get());
    }
    return true;
  });
}

bool OdGsBaseVectorizer::measureRootExtents(OdGeExtents3d& extents) {
  OdGiExtAccumPtr accumulator = OdGiExtAccum::createInstance();
  accumulator->attachConveyorContext(this);
  OdGiConveyorGeometry& destination = finalOutput().destinationSink();
  const OdUInt32 savedMode = modeFlags();
  OnScopeExit restore{[this, &destination, savedMode] {
    finalOutput().attachDestination(destination);
    setModeFlags(~0u, false);
    setModeFlags(savedMode, true);
  }};
  finalOutput().attachDestination(accumulator->geometry());
  setModeFlags(~0u, false);
  setModeFlags(kExtentsMode | kRegeneratingRoots | 0x4, true);
  beginViewVectorization();
  const OdGeMatrix3d savedOutput = outputTransform();
  OnScopeExit endPass{[this, &savedOutput] {
    setOutputTransform(savedOutput);
    endViewVectorization();
  }};
  setOutputTransform(viewRef().eyeToWorldMatrix());  // extents gather in world coordinates
  forEachRootEntry([this](OdGsViewImpl::RootEntry& entry) {
    // Opened again, as the display opens the roots: the ones added may be closed by now.
    if (entry.drawable && m_renderType == 0)
      if (const OdGiDrawablePtr drawable = viewRef().openRoot(entry); !drawable.isNull())
        drawNested(drawable.get());
    return !regenAborted();
  });
  return accumulator->getExtents(extents);
}

void OdGsBaseVectorizer::drawViewportFrame() {
  OdGsViewImpl& v = viewRef();
  if (drawContext()->plotOutputActive() || !v.isBorderVisible()) return;
  const OdUInt32 savedMode = modeFlags();
  OnScopeExit restoreMode{[this, savedMode] {
    setModeFlags(~0u, false);
    setModeFlags(savedMode, true);
  }};
  setModeFlags(kDrawLayerOffAndFrozen, true);
  OdUInt32 color = 0;
  int width = 0;
  v.borderProperties(color, width);
  resetTraitsToDefaults();
  assignTrueColor(OdCmEntityColor(OdUInt8(color), OdUInt8(color >> 8), OdUInt8(color >> 16)));
  OdGiLocalDrawableDesc desc(drawableDescHead());
  desc.persistId = viewportEntityId();

  // No stage of this vectorizer widens lines: the frame's width travels as the first entry of
  // the view's lineweight table, under lineweight 0.
  const OdInt32 savedLineweight = setTraits().lineWeight;
  assignLineWeight(0);
  std::vector<OdUInt8> table = v.lineweightTable();
  const OdUInt8 frameWidth = OdUInt8(std::clamp(width, 0, 255));
  if (table.empty())
    table.push_back(frameWidth);
  else
    table[0] = frameWidth;
  v.swapLineweightTable(table);
  OnScopeExit restoreLineweights{[this, &v, &table, savedLineweight] {
    v.swapLineweightTable(table);
    assignLineWeight(savedLineweight);
  }};
  markAllTraitsChanged();

  std::vector<int> counts;
  std::vector<OdGePoint2d> points;
  v.clipRegion(counts, points);
  std::vector<std::vector<OdGePoint3d>> contours;
  if (counts.empty()) {
    OdGePoint2d p0, p2;
    v.eyeViewportCorners(p0, p2);
    contours.push_back({OdGePoint3d(p0.x, p0.y, 0), OdGePoint3d(p0.x, p2.y, 0),
                        OdGePoint3d(p2.x, p2.y, 0), OdGePoint3d(p2.x, p0.y, 0),
                        OdGePoint3d(p0.x, p0.y, 0)});
  } else {
    const OdGeMatrix3d toEye =
        (v.screenMatrix() * v.projectionMatrixFor(OdGsViewImpl::kAllProjectionOptions &
                                                  ~OdGsViewImpl::kApplyPerspective))
            .inverse();
    std::size_t next = 0;
    for (const int count : counts) {
      if (count <= 0 || std::size_t(count) > points.size() - next) throw OdError(eInvalidIndex);
      std::vector<OdGePoint3d> contour;
      for (int i = 0; i < count; ++i, ++next) {
        OdGePoint3d p = toEye * OdGePoint3d(points[next].x, points[next].y, 0.0);
        p.z = 0.0;
        if (v.isPerspective()) v.applyPerspective(p);
        contour.push_back(p);
      }
      contour.push_back(contour.front());
      contours.push_back(std::move(contour));
    }
  }
  for (const std::vector<OdGePoint3d>& contour : contours) {
    OdGiGeometryMetafilePtr metafile;
    if (modeFlags() & kCacheMode) metafile = newRootMetafile();
    if (metafile.isNull()) {
      drawPolylineDc(OdUInt32(contour.size()), contour.data());
      continue;
    }
    beginRootMetafile(metafile.get());
    drawPolylineDc(OdUInt32(contour.size()), contour.data());
    endRootMetafile(metafile.get());
    playRootMetafile(metafile.get());
  }
}

bool OdGsBaseVectorizer::displayViewportProperties(OdGsPropertiesDirectRenderOutput* output,
                                                   OdUInt32 flags) {
  OdGsViewImpl* view = boundView();
  OdGsPropertiesPtr properties = view ? view->viewportProperties() : OdGsPropertiesPtr();
  if (properties.isNull()) return false;
  properties->display(*this, output, flags);
  return true;
}

void OdGsBaseVectorizer::displayViewportAppearance() {
  OdGsViewImpl& v = viewRef();
  if (!v.viewportObjectId()) return;
  // The background lies flat over the whole field whatever the view shows: filled, in the 2D
  // mode (a wireframe view would draw it as an outline), and given in eye coordinates, which
  // pass unchanged to the output while the world is the eye.
  const int savedMode = v.exchangeRenderModeForPass(0);
  const OdGeMatrix3d savedWorldToEye = modelToViewProc().worldToEyeTransform();
  OnScopeExit restore{[this, &v, savedMode, &savedWorldToEye] {
    modelToViewProc().setWorldToEyeTransform(savedWorldToEye);
    resetTraitsToDefaults();
    v.exchangeRenderModeForPass(savedMode);
  }};
  modelToViewProc().setWorldToEyeTransform(OdGeMatrix3d());
  resetTraitsToDefaults();
  assignFillType(kOdGiFillAlways);
  v.updateViewportProperties(3);
  // In the 2D mode the picture keeps the device's background colour.
  if (savedMode != 0) displayViewportProperties(nullptr, 3);
}
