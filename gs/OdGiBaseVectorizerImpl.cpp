#include "gs/OdGiBaseVectorizerImpl.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "gi/OdGiContext.h"
#include "gs/OdGiContextualColors.h"
#include "gs/OdGiLayerTraitsTakerView.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdUInt32 kDrawFlagsWithoutShading = 0x10 | 0x8000 | 0x100000 | 0x800000;

// The part [tMin, tMax] of the line p + t*d inside lo <= coordinate <= hi; false when none.
bool clipAxis(double p, double d, double lo, double hi, double& tMin, double& tMax) {
  if (std::fabs(d) <= OdGeDefaultTol) return p >= lo && p <= hi;
  double t0 = (lo - p) / d, t1 = (hi - p) / d;
  if (t0 > t1) std::swap(t0, t1);
  tMin = std::max(tMin, t0);
  tMax = std::min(tMax, t1);
  return tMin <= tMax;
}

}  // namespace

// The linetype stage dashes model geometry before it is transformed, so dash lengths are
// drawing units of the entity's own space (a scaled block scales its dashes).
OdGiBaseVectorizerImpl::OdGiBaseVectorizerImpl() {
  if (!OdGiLinetypeRedir::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = OdGiLinetypeRedir::desc()->create();
  m_linetyper = OdGiLinetypeRedir::cast(made.get());
  if (m_linetyper.isNull()) throw OdError(eNotThatKindOfClass);
  m_linetyper->attachConveyorContext(this);
  m_linetyper->setDeviation(&modelDeviation());
  m_linetyper->enableCaching();
  insertModelStage(*m_linetyper);
  // After the dashes, before the projection: what a perspective cannot map exactly (curves,
  // widths, text) reaches the transform as polylines and polygons.
  if (!OdGiPerspectivePreprocessor::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr preprocessor = OdGiPerspectivePreprocessor::desc()->create();
  m_perspective = OdGiPerspectivePreprocessor::cast(preprocessor.get());
  if (m_perspective.isNull()) throw OdError(eNotThatKindOfClass);
  m_perspective->attachConveyorContext(this);
  m_perspective->assignDeviation(&modelDeviation());
  appendModelStage(*m_perspective);
  m_perspective->setEnabled(false);
}
OdGiBaseVectorizerImpl::~OdGiBaseVectorizerImpl() = default;

OdGiRegenType OdGiBaseVectorizerImpl::regenerationKind() const {
  return m_view ? OdGiRegenType(m_view->regenerationKind()) : kOdGiStandardDisplay;
}

OdRxObject* OdGiBaseVectorizerImpl::queryX(const OdRxClass* cls) const {
  // Asked for by every entity drawn, and never answered by the viewport's classes.
  if (cls != nullptr && cls == OdGiSubEntityTraits::desc()) return OdGiBaseVectorizer::queryX(cls);
  if (OdRxObject* found = OdGiViewport::queryX(cls)) return found;
  return OdGiBaseVectorizer::queryX(cls);
}

OdGsViewImpl& OdGiBaseVectorizerImpl::viewRef() const {
  // Every viewport answer reads the view; asking before a view is attached is the caller's
  // mistake, reported rather than read through a null pointer.
  if (!m_view) throw OdError(eNullObjectPointer);
  return *m_view;
}

void OdGiBaseVectorizerImpl::attachView(OdGsViewImpl* view) {
  m_view = view;
  m_implFlags &= ~(kModelToDeviceValid | kInvisibleLengthValid);
  m_used = 0;
  m_plotStyleKind = 0;
  m_lastPlotStyleColor = -1;
  m_lastPlotStyleName = nullptr;
}

OdGeMatrix3d OdGiBaseVectorizerImpl::modelToDeviceTransform() const {
  if (!(m_implFlags & kModelToDeviceValid)) {
    m_modelToDevice = viewRef().worldToDeviceMatrix() * modelToViewProc().modelToWorldTransform();
    m_implFlags |= kModelToDeviceValid;
  }
  return m_modelToDevice;
}

// ---- viewport queries ------------------------------------------------------------------------

void OdGiBaseVectorizerImpl::noteModelTransformQuery() const {
  noteUsed(kUsedTransforms);
  if (!(setTraits().drawFlags & 0x2)) noteUsed(kUsedModelTransformUnderBlock);
}

OdGeMatrix3d OdGiBaseVectorizerImpl::modelToEyeMatrix() const {
  noteModelTransformQuery();
  return modelToViewProc().modelToEyeTransform();
}
OdGeMatrix3d OdGiBaseVectorizerImpl::eyeToModelMatrix() const {
  noteModelTransformQuery();
  return modelToViewProc().eyeToModelTransform();
}
OdGeMatrix3d OdGiBaseVectorizerImpl::worldToEyeMatrix() const {
  noteUsed(kUsedTransforms);
  return modelToViewProc().worldToEyeTransform();
}
OdGeMatrix3d OdGiBaseVectorizerImpl::eyeToWorldMatrix() const {
  noteUsed(kUsedTransforms);
  return modelToViewProc().eyeToWorldTransform();
}
bool OdGiBaseVectorizerImpl::isPerspective() const { return viewRef().isPerspective(); }
bool OdGiBaseVectorizerImpl::doPerspective(OdGePoint3d& point) const {
  if (!viewRef().isPerspective()) return false;
  noteUsed(kUsedPerspective);
  return m_view->applyPerspective(point);
}
bool OdGiBaseVectorizerImpl::doInversePerspective(OdGePoint3d& point) const {
  if (!viewRef().isPerspective()) return false;
  noteUsed(kUsedPerspective);
  return m_view->undoPerspective(point);
}
void OdGiBaseVectorizerImpl::numPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelArea,
                                                   bool includePerspective) const {
  noteUsed(kUsedPixelSize);
  if (viewRef().isPerspective()) noteUsed(kUsedTransforms | kUsedPerspective);
  double x = 0.0, y = 0.0;
  m_view->pixelDensity(point, x, y, includePerspective);
  pixelArea.set(x, y);
}
OdGePoint3d OdGiBaseVectorizerImpl::cameraLocation() const {
  noteUsed(kUsedCameraPosition);
  return viewRef().position();
}
OdGePoint3d OdGiBaseVectorizerImpl::cameraTarget() const {
  noteUsed(kUsedCameraTarget);
  return viewRef().target();
}
OdGeVector3d OdGiBaseVectorizerImpl::cameraUpVector() const {
  noteUsed(kUsedCameraUp);
  return viewRef().upVector();
}
OdGeVector3d OdGiBaseVectorizerImpl::viewDirection() const {
  noteUsed(kUsedEyeDirection);
  return viewRef().eyeVector();
}
OdUInt32 OdGiBaseVectorizerImpl::viewportId() const { return OdUInt32(viewRef().viewId()); }
OdInt16 OdGiBaseVectorizerImpl::acadWindowId() const {
  return OdInt16(viewRef().storedClientViewInfo().acadWindowId);
}
OdDbStub* OdGiBaseVectorizerImpl::viewportObjectId() const { return viewRef().viewportObjectId(); }
void OdGiBaseVectorizerImpl::viewportDcCorners(OdGePoint2d& lowerLeft,
                                               OdGePoint2d& upperRight) const {
  viewRef().viewScreenCorners(lowerLeft, upperRight);
}
void OdGiBaseVectorizerImpl::fieldCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  noteUsed(kUsedPixelSize);
  viewRef().eyeViewportCorners(lowerLeft, upperRight);
}

bool OdGiBaseVectorizerImpl::frontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                                    double& back) const {
  noteUsed(kUsedClipping);
  const OdGsViewImpl& v = viewRef();
  clipFront = v.isFrontClipEnabled();
  clipBack = v.isBackClipEnabled();
  front = v.frontClip();
  back = v.backClip();
  return clipFront || clipBack;
}
double OdGiBaseVectorizerImpl::linetypeScaleMultiplier() const {
  return viewRef().linetypeScaleMultiplier();
}
double OdGiBaseVectorizerImpl::linePatternCriterion() const {
  noteUsed(kUsedPixelSize);
  return viewRef().linePatternCriterion();
}
bool OdGiBaseVectorizerImpl::layerVisible(OdDbStub* layerId) const {
  return isLayerVisible(layerId);
}

const OdGiContextualColors* OdGiBaseVectorizerImpl::contextualColors() const {
  if (!m_view) return nullptr;
  OdGsClientViewInfo info;
  m_view->clientViewInfo(info);
  // The view holds the object for its life: the pointer outlives this copy of its record.
  return dynamic_cast<const OdGiContextualColors*>(info.contextColors.get());
}

// The cache keeps the answer's bit with the drawable: a drawable that met a hidden layer must be
// drawn again when the view's frozen layers change.
bool OdGiBaseVectorizerImpl::isLayerVisible(OdDbStub* layerId) const {
  const bool shown = !m_view || m_view->isLayerVisibleInView(layerId);
  if (shown)
    m_used &= ~kUsedHiddenLayer;
  else
    m_used |= kUsedHiddenLayer;
  return shown;
}

OdDbStub* OdGiBaseVectorizerImpl::refreshLayerTraits(OdDbStub* layerId) {
  if (!m_view) return OdGiBaseVectorizer::refreshLayerTraits(layerId);
  OdGiDrawablePtr layer = layerId ? drawContext()->openDrawable(layerId) : OdGiDrawablePtr();
  if (layer.isNull()) {
    layerTraitsRecord() = OdGiLayerTraitsData();
    return nullptr;
  }
  OdGiLayerTraitsTakerView taker(*m_view, *drawContext());
  taker.collect(*layer);
  layerTraitsRecord() = taker.data();
  // Traits that differ per viewport make what is drawn on the layer depend on the viewport.
  if (taker.usedViewportTraits()) noteUsed(kUsedViewportEntity);
  return layer->objectIdOf();
}

// ---- passes ------------------------------------------------------------------------------------

void OdGiBaseVectorizerImpl::beginViewVectorization() {
  OdGsViewImpl& v = viewRef();
  // The scale, the view and the drawing may all have changed since the last pass.
  m_linetypeValid = false;
  m_byLayerLinetype = m_byBlockLinetype = nullptr;
  if (!m_linetyper.isNull()) m_linetyper->clearCache();
  OdGiContext* context = v.userGiContext();
  // A view without a context of its own draws with the one the vectorizer was given.
  if (context) attachContext(context);
  OdGiBaseVectorizer::beginViewVectorization();
  m_perspective->attachConveyorContext(this);
  m_perspective->setEnabled(v.isPerspective());
  if (v.isPerspective()) {
    // A perspective view always clips in front: at nine tenths of the field's diagonal from the
    // target, nearer when the view clips nearer, and never at or past the eye.
    const double focal = v.focalLength();
    double front = v.lensLength() > 0.0 ? 0.9 * focal * 42.0 / v.lensLength() : focal;
    if (v.isFrontClipEnabled()) front = std::min(front, v.frontClip());
    front = std::min(front, focal * (1.0 - 1e-6));
    m_perspective->setFrontClip(true, front);
    m_perspective->setBackClip(v.isBackClipEnabled(), v.backClip());
  } else {
    m_perspective->setFrontClip(false, 0.0);
    m_perspective->setBackClip(false, 0.0);
  }
  modelToViewProc().setEyeCoordinateSystem(v.target(), v.eyeXAxis(), v.upVector(), v.eyeVector());
  m_implFlags &= ~(kModelToDeviceValid | kInvisibleLengthValid);
  if (v.modelledRootCount() > 0 || v.isPerspective()) {
    // Cached drawables are drawn once for many zooms: their tolerance follows each point.
    if (v.modelledRootCount() > 0) v.recomputeDeviations();
    modelToViewProc().assignDeviation(this);
  } else {
    double deviations[5];
    for (int kind = 0; kind < 5; ++kind)
      deviations[kind] = v.computeDeviation(kind, OdGePoint3d::kOrigin);
    modelToViewProc().assignFixedDeviations(deviations);
  }
  m_plotStyleKind = drawContext()->plotStyleKind();
  changeVectorizerFlags(0x30, true);
  const int mode = v.renderMode();
  m_traitsMode = 0;
  if (mode == 0) m_traitsMode |= kMode2d;
  if (mode >= 2) m_traitsMode |= kModeShaded;
  if (v.flags() & 0x800) m_traitsMode |= kModeViewOption800;
}

void OdGiBaseVectorizerImpl::endViewVectorization() {
  OdGiBaseVectorizer::endViewVectorization();
  m_traitsMode &= ~kModeViewOption800;
}

double OdGiBaseVectorizerImpl::deviationFor(OdGiDeviationType kind,
                                            const OdGePoint3d& point) const {
  const int k = int(kind);
  if (k < 0 || k > 4) return 0.0;
  noteUsed(kUsedDeviation0 << k);
  return viewRef().deviation(k, point, !(modeFlags() & 0x400));
}

double OdGiBaseVectorizerImpl::pixelDensity() const {
  if (!m_view) return 0.0;
  double x = 0.0, y = 0.0;
  m_view->pixelDensity(OdGePoint3d::kOrigin, x, y, false);
  return (x + y) / 2;
}

// ---- traits ------------------------------------------------------------------------------------

void OdGiBaseVectorizerImpl::affectTraits(const OdGiSubEntityTraitsData* byBlock,
                                          OdGiSubEntityTraitsData& traits) {
  OdGiBaseVectorizer::affectTraits(byBlock, traits);
  // A fill seen edge-on is a line: fill only planes that face the viewer in 2D.
  if ((m_implFlags & kFillPlaneSet) && traits.fillType == kOdGiFillAlways && m_view &&
      m_view->renderMode() == 0) {
    noteUsed(kUsedEyeDirection);
    OdGeVector3d normal = modelToViewProc().modelToWorldTransform() * m_fillPlaneNormal;
    const OdGeVector3d eye = m_view->eyeVector();
    const double length = normal.length();
    bool facing = false;
    if (length > OdGeDefaultTol)
      facing = std::fabs(std::fabs(normal.dotProduct(eye) / length) - 1.0) <= 1e-6;
    traits.fillType = facing ? kOdGiFillAlways : kOdGiFillNever;
  }
  const double scale = traits.lineTypeScale * drawContext()->headerLinetypeScale();
  if (std::fabs(scale) <= OdGeDefaultTol || !hasActiveLinetyper() || m_linetyper.isNull()) {
    traits.lineType = nullptr;
  } else {
    traits.lineTypeScale = scale * (m_view ? linetypeScaleMultiplier() : 1.0);
    traits.lineType = resolveLinetype(byBlock, traits);
  }
  if (traits.color.isByPen()) {
    const int index = int(traits.color.color() & 0xFFFF);
    if (index != 0 && m_view && m_view->renderMode() == 0) {
      const OdUInt32 rgb = odgsPenColorRgb(index);
      traits.color = OdCmEntityColor(OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb));
    } else {
      traits.color.setColorIndex(7);  // the foreground colour
    }
  }
}

void OdGiBaseVectorizerImpl::assignFillType(OdGiFillType fillType) {
  noteUsed(kUsedRenderMode);
  OdGiBaseVectorizer::assignFillType(fillType);
}

void OdGiBaseVectorizerImpl::assignFillPlane(const OdGeVector3d* normal) {
  const bool had = (m_implFlags & kFillPlaneSet) != 0;
  if (!normal) {
    if (!had) return;
    m_implFlags &= ~kFillPlaneSet;
  } else {
    if (had && *normal == m_fillPlaneNormal) return;
    m_fillPlaneNormal = *normal;
    m_implFlags |= kFillPlaneSet;
  }
  setTraitsChanged(kFillTypeChanged, true);
}

bool OdGiBaseVectorizerImpl::currentFillPlane(OdGeVector3d& normal) const {
  if (!(m_implFlags & kFillPlaneSet)) return false;
  normal = m_fillPlaneNormal;
  return true;
}

const PlotStyleData& OdGiBaseVectorizerImpl::plotStyle() {
  if (!m_view) return m_plotStyle;
  if (m_view->renderMode() != 0 && !m_view->isPlotWireframe()) {
    if (!(m_view->isPlotHidden() && drawContext()->plotOutputActive())) return m_plotStyle;
  }
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  int kind = m_plotStyleKind;
  if (traits.drawFlags & 0x80) kind = 0;
  bool nameChanged = false;
  if (kind & 0x2) {
    if (traits.plotStyleNameId != m_lastPlotStyleName) {
      m_lastPlotStyleName = traits.plotStyleNameId;
      OdPsPlotStyleData data;
      drawContext()->plotStyleForNameId(traits.plotStyleNameId, data);
      const PlotStyleData fetched = PlotStyleData::fromStyle(data);
      nameChanged = (kind & 0x1) && !(fetched == m_plotStyle);
      m_plotStyle = fetched;
    }
  }
  if (!(kind & 0x1)) {
    if (kind & 0x2) return m_plotStyle;
    m_plotStyle = PlotStyleData();
    m_lastPlotStyleName = nullptr;
    m_lastPlotStyleColor = -1;
    return m_plotStyle;
  }
  const auto method = traits.color.colorMethod();
  if (method == OdCmEntityColor::kByACI || method == OdCmEntityColor::kLayerFrozen) {
    const int index = int(traits.color.color() & 0xFFFF);
    if (index != m_lastPlotStyleColor || nameChanged) {
      m_lastPlotStyleColor = index;
      OdPsPlotStyleData data;
      drawContext()->plotStyleForColorIndex(index, data);
      m_plotStyle = PlotStyleData::fromStyle(data);
    }
  } else {
    m_plotStyle = PlotStyleData();
    m_lastPlotStyleColor = -1;
  }
  return m_plotStyle;
}

PlotStyleData OdGiBaseVectorizerImpl::effectivePlotStyle() {
  const PlotStyleData& style = plotStyle();
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  OdGsPlotColorEnvironment device;
  if (m_view && m_view->baseDevice()) {
    device.background = m_view->baseDevice()->getBackgroundColor();
    device.palette = m_view->baseDevice()->logicalPalette();
  }
  return odgsEffectivePlotStyle(style, traits.color, traits.lineWeight,
                                traits.fillType == kOdGiFillAlways, device);
}

void OdGiBaseVectorizerImpl::onTraitsModified() {
  OdGiBaseVectorizer::onTraitsModified();
  updateLinetype();
  if (m_plotStyleKind != 0) plotStyle();
}

// ---- lineweight overrides
// ------------------------------------------------------------------------

bool OdGiBaseVectorizerImpl::beginLineweightOverride(const LineweightOverride* record) {
  m_lineweightOverrides.push_back(record ? *record : LineweightOverride());
  LineweightOverride& top = m_lineweightOverrides.back();
  if (m_lineweightOverrides.size() > 1) {
    const auto older = m_lineweightOverrides.rend();
    if (!(top.flags & LineweightOverride::kScaleGiven)) {
      for (auto it = m_lineweightOverrides.rbegin() + 1; it != older; ++it)
        if (it->flags & LineweightOverride::kScaleGiven) {
          top.flags |= LineweightOverride::kScaleGiven;
          top.scale = top.pixelScale = it->scale;
          break;
        }
    }
    if (!(top.flags & LineweightOverride::kStylesGiven)) {
      for (auto it = m_lineweightOverrides.rbegin() + 1; it != older; ++it)
        if (it->flags & LineweightOverride::kStylesGiven) {
          top.flags |= LineweightOverride::kStylesGiven;
          top.endStyle = it->endStyle;
          top.joinStyle = it->joinStyle;
          break;
        }
    }
  }
  if ((top.flags & LineweightOverride::kScaleGiven) && m_view) {
    OdGePoint2d density;
    numPixelsInUnitSquare(OdGePoint3d::kOrigin, density, true);
    top.pixelScale = (density.x + density.y) / 2 * top.scale;
  }
  applyOverrideBits(top);
  return true;
}

void OdGiBaseVectorizerImpl::endLineweightOverride() {
  if (!m_lineweightOverrides.empty()) m_lineweightOverrides.pop_back();
  applyOverrideBits(m_lineweightOverrides.empty() ? LineweightOverride()
                                                  : m_lineweightOverrides.back());
}

void OdGiBaseVectorizerImpl::applyOverrideBits(const LineweightOverride& record) {
  m_implFlags &= ~(kOverrideScale | kOverrideStyles);
  if (record.flags & LineweightOverride::kScaleGiven) m_implFlags |= kOverrideScale;
  if (record.flags & LineweightOverride::kStylesGiven) m_implFlags |= kOverrideStyles;
}

bool OdGiBaseVectorizerImpl::modelSpaceLineweightScale(double& scale) const {
  const LineweightOverride* active = activeLineweightOverride();
  if (!active || !(active->flags & LineweightOverride::kScaleGiven)) return false;
  scale = active->scale;
  return true;
}

const OdGiBaseVectorizerImpl::LineweightOverride* OdGiBaseVectorizerImpl::activeLineweightOverride()
    const {
  if (!(m_implFlags & (kOverrideScale | kOverrideStyles)) || m_lineweightOverrides.empty())
    return nullptr;
  return &m_lineweightOverrides.back();
}

double OdGiBaseVectorizerImpl::lineweightToDevice(double weight, bool useScale) const {
  const LineweightOverride* top = activeLineweightOverride();
  if (!top) return 0.0;
  return weight * (useScale ? top->scale : top->pixelScale) * 100.0;
}

int OdGiBaseVectorizerImpl::lineweightToPixels(int weight) const {
  const LineweightOverride* top = activeLineweightOverride();
  if (!top) return 0;
  const double pixels = top->pixelScale * weight;
  if (std::isnan(pixels)) return 0;
  const double rounded = pixels < 0 ? std::ceil(pixels - 0.5) : std::floor(pixels + 0.5);
  if (!(rounded > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(rounded < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(rounded);
}

int OdGiBaseVectorizerImpl::renderModeNoted() {
  noteUsed(kUsedRenderMode);
  return viewRef().renderMode();
}

// ---- geometry --------------------------------------------------------------------------------

OdGeMatrix3d OdGiBaseVectorizerImpl::modelToWorldMatrix() const {
  if (!(setTraits().drawFlags & 0x2)) noteUsed(kUsedModelTransformUnderBlock);
  return OdGiBaseVectorizer::modelToWorldMatrix();
}
OdGeMatrix3d OdGiBaseVectorizerImpl::worldToModelMatrix() const {
  if (!(setTraits().drawFlags & 0x2)) noteUsed(kUsedModelTransformUnderBlock);
  return OdGiBaseVectorizer::worldToModelMatrix();
}
void OdGiBaseVectorizerImpl::beginModelTransform(const OdGeMatrix3d& xform) {
  OdGiBaseVectorizer::beginModelTransform(xform);
  m_implFlags &= ~kModelToDeviceValid;
}
void OdGiBaseVectorizerImpl::beginModelTransformByNormal(const OdGeVector3d& normal) {
  OdGiBaseVectorizer::beginModelTransformByNormal(normal);
  m_implFlags &= ~kModelToDeviceValid;
}
void OdGiBaseVectorizerImpl::endModelTransform() {
  OdGiBaseVectorizer::endModelTransform();
  m_implFlags &= ~kModelToDeviceValid;
}

void OdGiBaseVectorizerImpl::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                                      const OdGiEdgeData* e, const OdGiFaceData* f,
                                      const OdGiVertexData* v) {
  if (rows <= 0 || cols <= 0 || !effectivelyVisible() || regenAborted()) return;
  if (!(setTraits().drawFlags & kDrawFlagsWithoutShading)) noteUsed(kUsedRenderMode);
  OdGiBaseVectorizer::drawMesh(rows, cols, pts, e, f, v);
}

void OdGiBaseVectorizerImpl::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                       const OdInt32* faces, const OdGiEdgeData* e,
                                       const OdGiFaceData* f, const OdGiVertexData* v) {
  if (!effectivelyVisible() || regenAborted()) return;
  if (!(setTraits().drawFlags & kDrawFlagsWithoutShading)) noteUsed(kUsedRenderMode);
  OdGiBaseVectorizer::drawShell(n, pts, fs, faces, e, f, v);
}

void OdGiBaseVectorizerImpl::drawXline(const OdGePoint3d& first, const OdGePoint3d& second) {
  if (!effectivelyVisible() || regenAborted()) return;
  sendInfiniteLine(first, second - first, false);
}

void OdGiBaseVectorizerImpl::drawRay(const OdGePoint3d& base, const OdGePoint3d& through) {
  if (!effectivelyVisible() || regenAborted()) return;
  sendInfiniteLine(base, through - base, true);
}

void OdGiBaseVectorizerImpl::declareExtents(const OdGePoint3d* extents) {
  if (!extents || !prologue()) return;
  modelInput().passExtents(extents, true);
}

// A device cannot draw an endless line: it gets the piece inside the view's field. The piece is
// clipped in eye space but sent as model geometry, so that it is dashed by its linetype as any
// line is (the transform to the eye is affine: the same parameters bound it in both spaces).
void OdGiBaseVectorizerImpl::sendInfiniteLine(const OdGePoint3d& base,
                                              const OdGeVector3d& direction, bool isRay) {
  noteUsed(kUsedTransforms | kUsedPixelSize | kUsedInfiniteLineClip);
  if (!prologue()) return;
  const OdGsViewImpl& v = viewRef();
  const OdGeMatrix3d toEye = modelToViewProc().modelToEyeTransform();
  const OdGePoint3d p = toEye * base;
  const OdGeVector3d d = toEye * direction;
  if (d.isZeroLength() || !std::isfinite(d.x + d.y + d.z + p.x + p.y + p.z)) return;
  const double halfWidth = v.fieldWidth() * 0.5, halfHeight = v.fieldHeight() * 0.5;
  double tMin = isRay ? 0.0 : -std::numeric_limits<double>::infinity();
  double tMax = std::numeric_limits<double>::infinity();
  const double big = std::numeric_limits<double>::max();
  if (!clipAxis(p.x, d.x, -halfWidth, halfWidth, tMin, tMax) ||
      !clipAxis(p.y, d.y, -halfHeight, halfHeight, tMin, tMax) ||
      !clipAxis(p.z, d.z, v.isBackClipEnabled() ? v.backClip() : -big,
                v.isFrontClipEnabled() ? v.frontClip() : big, tMin, tMax))
    return;
  if (!std::isfinite(tMin) || !std::isfinite(tMax)) return;  // parallel to the eye: a point
  const OdGePoint3d segment[2] = {base + direction * tMin, base + direction * tMax};
  modelInput().drawPolyline(2, segment, nullptr, nullptr, -1);
}

// ---- viewport draw and conveyor context --------------------------------------------------------

OdGiViewport& OdGiBaseVectorizerImpl::viewportInfo() const {
  return const_cast<OdGiBaseVectorizerImpl&>(*this);
}
OdGiViewport& OdGiBaseVectorizerImpl::giViewport() const {
  return const_cast<OdGiBaseVectorizerImpl&>(*this);
}
bool OdGiBaseVectorizerImpl::idStillValid(OdUInt32 viewportId) const {
  return viewRef().isLiveViewId(int(viewportId));
}
OdDbStub* OdGiBaseVectorizerImpl::viewportEntityId() const {
  noteUsed(kUsedViewportEntity);
  return viewRef().viewportObjectId();
}
const OdGsView* OdGiBaseVectorizerImpl::gsView() const { return m_view; }

double OdGiBaseVectorizerImpl::invisiblePatternLength() const {
  // A pattern shorter than three tenths of a pixel cannot be seen: it is drawn solid. The
  // density is that of the whole view, which stays put for a pass (like the model-to-device
  // transform): it is asked once per view and pass rather than for every linetype sent.
  if (!m_view) return 0.0;
  if (!(m_implFlags & kInvisibleLengthValid)) {
    double x = 0.0, y = 0.0;
    m_view->pixelDensity(OdGePoint3d::kOrigin, x, y, false);
    const double density = std::max(x, y);
    m_invisibleLength = density > 0.0 && std::isfinite(density) ? 0.3 / density : 0.0;
    m_implFlags |= kInvisibleLengthValid;
  }
  return m_invisibleLength;
}

OdUInt32 OdGiBaseVectorizerImpl::sendLinetype(OdDbStub* id, double scale) {
  m_linetypeSent = id;
  m_linetypeScaleSent = scale;
  m_linetypeValid = true;
  return m_linetyper->setLinetype(id, scale, invisiblePatternLength());
}

// Every record resolved gets the linetype its ByLayer or ByBlock stands for: an entity takes
// the linetype of the layer it is drawn on (for layer "0" in a block, the reference's), and a
// block reference's record, which its children read for ByBlock, carries the linetype it was
// drawn with, itself resolved at its own level. Only the linetype stage knows which ids are the
// ByLayer and ByBlock linetypes; a chain of them (a damaged file) ends after a few steps.
OdDbStub* OdGiBaseVectorizerImpl::resolveLinetype(const OdGiSubEntityTraitsData* byBlock,
                                                  const OdGiSubEntityTraitsData& traits) {
  OdDbStub* id = traits.lineType;
  OdDbStub* skipped = nullptr;  // the record of the last step, when the stage was not told it
  for (int step = 0; step < 4; ++step) {
    // The ByLayer and ByBlock records only send the stage on to another record: it is not told
    // them once it has answered which they are (the next record it is told sets it as it would
    // have anyway). Only those two are remembered, never what they stood for.
    OdUInt32 flags = 0;
    skipped = id;
    if (id && id == m_byLayerLinetype) {
      flags = OdGiLinetyper::kByLayer;
    } else if (id && id == m_byBlockLinetype) {
      flags = OdGiLinetyper::kByBlock;
    } else {
      flags = sendLinetype(id, traits.lineTypeScale);
      skipped = nullptr;
    }
    if (id && (flags & OdGiLinetyper::kByLayer))
      m_byLayerLinetype = id;
    else if (id && (flags & OdGiLinetyper::kByBlock))
      m_byBlockLinetype = id;
    if (flags & OdGiLinetyper::kByLayer)
      id = currentLayerTraitsData().lineType;
    else if (flags & OdGiLinetyper::kByBlock)
      id = byBlock ? byBlock->lineType : nullptr;
    else if (!(flags & OdGiLinetyper::kContinuous))
      return id;
    else
      break;
  }
  // A chain that does not end leaves the stage with its last record, as if told every one.
  if (skipped) sendLinetype(skipped, traits.lineTypeScale);
  // Continuous, or a chain that does not end: drawn as no linetype, which the stage passes
  // through as it does the continuous one it may hold.
  m_linetypeSent = nullptr;
  return nullptr;
}

// The linetype stage may have been told another record's linetype since these traits were
// resolved (a block reference's, for its children): it is told theirs again.
void OdGiBaseVectorizerImpl::updateLinetype() {
  if (m_linetyper.isNull()) return;
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  if (m_linetypeValid && traits.lineType == m_linetypeSent &&
      traits.lineTypeScale == m_linetypeScaleSent)
    return;
  sendLinetype(traits.lineType, traits.lineTypeScale);
}
