#include "devices/ExGDIVectorizeViewPDF.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "devices/ExDevicePixels.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiExtendedClipBoundary.h"
#include "gi/hlr/OdGiHLRemover.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gs/OdGsScopeExit.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// The effective colour as a colour value: an index colour becomes its palette entry.
std::uint32_t colorValueOf(const OdCmEntityColor& color, const std::vector<OdUInt32>& palette) {
  const auto method = static_cast<unsigned>(color.colorMethod());
  if (method == 0xC3 || method == 0xC7) {
    const auto index = static_cast<std::size_t>(color.colorIndex());
    if (index >= palette.size()) odThrowInvalidIndex();
    return palette[index] & 0xFFFFFF;
  }
  return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 |
         std::uint32_t(color.blue()) << 16;
}

}  // namespace

ExGsGDIVectorizeDevicePDF* ExGDIVectorizeViewPDF::gdiDevice() const {
  // Asked for every change of traits: the cast is made again only for another device.
  OdGsBaseVectorizeDevice* device = baseDevice();
  if (device != m_castFrom) {
    m_castFrom = device;
    m_device = dynamic_cast<ExGsGDIVectorizeDevicePDF*>(device);
  }
  return m_device;
}

ExGiGDIGeometryPDF& ExGDIVectorizeViewPDF::recordOutput() {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device)
    throw OdError(eNotInitializedYet, OdString(u"the view belongs to no picture device"));
  return device->geometryOutput();
}

OdGeMatrix3d ExGDIVectorizeViewPDF::recordWorldToDevice() const {
  return viewRef().worldToDeviceMatrix();
}

bool ExGDIVectorizeViewPDF::recordPlotGenerating() const {
  return drawContext() && drawContext()->plotOutputActive();
}

void ExGDIVectorizeViewPDF::attachConverter(ExConverterRoutines* converter) {
  m_converter = converter;
  forgetAppliedTraits();
  if (ExGsGDIVectorizeDevicePDF* device = gdiDevice())
    device->geometryOutput().setConverter(converter);
}

void ExGDIVectorizeViewPDF::setMode(RenderMode mode) {
  int value = static_cast<int>(mode);
  if (value == 2 && !(gdiDevice() && gdiDevice()->hiddenLineCapable())) value = 1;
  if (value > 2) value = 1;
  forgetAppliedTraits();
  OdGsMetafileViewVectorizer::setMode(static_cast<RenderMode>(value));
}

bool ExGDIVectorizeViewPDF::draggingNow() const {
  const ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  return device && device->win32().drawDragging();
}

void ExGDIVectorizeViewPDF::beginViewVectorization() {
  OdGsBaseVectorizer::beginViewVectorization();
  m_lastNestedClass = nullptr;
  forgetAppliedTraits();
  // An extents pass gathers what the view holds in world coordinates into the accumulator its
  // caller attached: nothing of the device's conveyor or clips belongs in it.
  if (modeFlags() & kExtentsMode) return;
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device)
    throw OdError(eNotInitializedYet, OdString(u"the view belongs to no picture device"));
  ExGiGDIGeometryPDF& output = device->geometryOutput();
  output.attachConveyorContext(this);
  output.setRenderMode(renderMode());
  // The converter's lineweight configuration: point lineweights on, round ends and joins.
  output.setLineweightStyle(true, 2, 2);
  // Hidden-line views draw what no face hides: the remover collects the whole pass in device
  // coordinates (z is depth) and draws the visible parts when the pass ends.
  OdGiConveyorOutput* passOutput = &finalOutput();
  m_hidingLines = renderMode() == OdGsView::kHiddenLine;
  if (m_hidingLines) {
    if (m_hiddenLines.isNull()) {
      if (!OdGiHLRemover::desc()) throw OdError(eNotInitializedYet);
      OdRxObjectPtr made = OdGiHLRemover::desc()->create();
      m_hiddenLines = OdGiHLRemover::cast(made.get());
      if (m_hiddenLines.isNull()) throw OdError(eNotThatKindOfClass);
      m_hiddenLines->assignFixedDeviations(OdArray<double>{0.5, 0.5, 0.5, 0.5, 0.5});
    }
    m_hiddenLines->attachConveyorContext(this);
    // The device transform may turn depth around (it does when the view keeps no depth range):
    // nearer is then smaller z.
    const OdGeMatrix3d toDevice = screenMatrix() * projectionMatrix();
    m_hiddenLines->setZInverted(toDevice(2, 2) < 0.0);
    m_hiddenLines->clearResults();
    m_hiddenLines->setEnabled(true);
    m_hiddenLines->inputSide().attachSource(finalOutput());
    passOutput = &m_hiddenLines->outputSide();
  }
  if (drawContext() && drawContext()->plotOutputActive()) {
    // A plot gives lines their printed width: the plot generator turns wide lines into filled
    // shapes, which the converter draws like any other polygon.
    OdGiPlotGeneratorImpl& plot = device->plotGenerator();
    const double perMm = m_converter ? m_converter->pixelsPerMillimetre() : 0.0;
    plot.attachConveyorContext(this);
    plot.setResolution(perMm > 0.0 && std::isfinite(perMm) ? perMm * 25.4 : 100.0);
    plot.setLineweightToDeviceScale(lineweightTable().empty() ? lineweightToDcScale() : 0.0);
    plot.setPlotStyle(PlotStyleRecord());
    plot.outputSide().attachDestination(output);
    plot.inputSide().attachSource(*passOutput);
    m_plotting = true;
  } else {
    passOutput->attachDestination(output);
  }
  m_attached = true;

  std::vector<int> counts;
  std::vector<OdGsDCPoint> points;
  const bool region = clipRegionInt(counts, points) && !counts.empty();
  if (region && OdGsViewImpl::isPerspective()) {
    // The clipping node works in an affine clip space: a perspective view keeps the
    // converter's polygon clip.
    std::vector<DevicePointI> loops;
    loops.reserve(points.size());
    for (const OdGsDCPoint& p : points)
      loops.push_back({static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)});
    output.setConverterClipPolygons(loops, counts);
  } else {
    OdGsDCPoint first;
    OdGsDCPoint second;
    screenRectRounded(first, second);
    output.pushRectClip(int(first.x), int(first.y), int(second.x), int(second.y));
  }
  setOutputTransform(screenMatrix() * projectionMatrix());
  pushDepthClip();
  if (region && !OdGsViewImpl::isPerspective()) pushRegionClip(counts, points);
}

// A parallel view that clips in front or at the back cuts its geometry at those planes; a
// perspective view's preprocessor clips in front already. The planes lie across the eye's z
// axis, at their distances from the target, so the clip space is eye space and the boundary
// has no outline.
void ExGDIVectorizeViewPDF::pushDepthClip() {
  if (OdGsViewImpl::isPerspective()) return;
  const bool front = OdGsViewImpl::isFrontClipEnabled();
  const bool back = OdGsViewImpl::isBackClipEnabled();
  if (!front && !back) return;
  OdGiClipBoundary boundary;
  boundary.m_xToClipSpace = OdGsViewImpl::worldToEyeMatrix();
  boundary.m_bClippingFront = front;
  boundary.m_dFrontClipZ = OdGsViewImpl::frontClip();
  boundary.m_bClippingBack = back;
  boundary.m_dBackClipZ = OdGsViewImpl::backClip();
  beginClipBoundary(&boundary);
  m_depthClipped = true;
}

void ExGDIVectorizeViewPDF::popDepthClip() {
  if (!m_depthClipped) return;
  m_depthClipped = false;
  endClipBoundary();
}

// The clip outline of a viewport, in device pixels, becomes a clip boundary of the conveyor:
// geometry is cut exactly at the outline before it reaches the device, and the device keeps
// the viewport's rectangle.
void ExGDIVectorizeViewPDF::pushRegionClip(const std::vector<int>& counts,
                                           const std::vector<OdGsDCPoint>& points) {
  OdIntArray loopCounts;
  OdGePoint2dArray loopPoints;
  for (int count : counts) loopCounts.append(count);
  for (const OdGsDCPoint& p : points) loopPoints.append(OdGePoint2d(double(p.x), double(p.y)));
  OdGiClipBoundary boundary;
  // Clip space is device space: the boundary's map from world coordinates is the view's.
  boundary.m_xToClipSpace = screenMatrix() * projectionMatrix() * OdGsViewImpl::worldToEyeMatrix();
  boundary.m_Points = loopPoints;
  OdGiExtendedClipBoundary loops(loopCounts, loopPoints);
  beginClipBoundaryWithAbsolute(&boundary, &loops);
  m_regionClipped = true;
}

void ExGDIVectorizeViewPDF::popRegionClip() {
  if (!m_regionClipped) return;
  m_regionClipped = false;
  endClipBoundary();
}

void ExGDIVectorizeViewPDF::flushHiddenLines() {
  if (!m_hidingLines || m_hiddenLines.isNull() || !m_hiddenLines->isEnabled()) return;
  m_hiddenLines->process();
  m_hiddenLines->setEnabled(false);
}

void ExGDIVectorizeViewPDF::endViewVectorization() {
  forgetAppliedTraits();
  if (m_attached) flushHiddenLines();
  popRegionClip();
  popDepthClip();
  if (m_attached) {
    ExGsGDIVectorizeDevicePDF* device = gdiDevice();
    if (device) device->geometryOutput().popClip();
    OdGiConveyorOutput& passOutput = m_hidingLines ? m_hiddenLines->outputSide() : finalOutput();
    if (m_plotting && device) {
      device->plotGenerator().inputSide().detachSource(passOutput);
      device->plotGenerator().outputSide().attachDestination(OdGiEmptyGeometry::kind());
    }
    passOutput.attachDestination(OdGiEmptyGeometry::kind());
    if (m_hidingLines) {
      m_hiddenLines->inputSide().detachSource(finalOutput());
      m_hiddenLines->attachConveyorContext(nullptr);
      m_hidingLines = false;
    }
    finalOutput().attachDestination(OdGiEmptyGeometry::kind());
    m_attached = false;
    m_plotting = false;
  }
  OdGsBaseVectorizer::endViewVectorization();
}

void ExGDIVectorizeViewPDF::drawViewportFrame() {
  // The frame lies on the view's edge, over whatever the view shows: the hidden lines are
  // resolved before it, and it is drawn with the whole device as the clip.
  if (m_attached) flushHiddenLines();
  popRegionClip();
  popDepthClip();
  if (ExGsGDIVectorizeDevicePDF* device = gdiDevice(); device && m_attached) {
    ExGiGDIGeometryPDF& output = device->geometryOutput();
    output.popClip();
    const OdGsDCRect r = odgsNormalised(device->deviceRect());
    output.pushRectClip(int(r.left), int(r.bottom), int(r.right), int(r.top));
  }
  OdGsBaseVectorizer::drawViewportFrame();
}

void ExGDIVectorizeViewPDF::drawNested(const OdGiDrawable* drawable) {
  // Only what lies inside another drawable is left out by class: an entity of the view's own
  // list comes with no drawable around it, and a sheet's viewports draw their frames so.
  if (drawable && currentDrawableDesc()) {
    const OdRxClass* cls = drawable->isA();
    if (cls && cls != m_lastNestedClass) {
      m_lastNestedClass = cls;
      m_lastNestedClassLeftOut =
          cls->name().iCompare(u"AcDbLayout") == 0 || cls->name().iCompare(u"AcDbViewport") == 0;
    }
    if (cls && m_lastNestedClassLeftOut) return;
  }
  OdGsMetafileViewVectorizer::drawNested(drawable);
}

// While a TrueType text is drawn the output knows it; it knows no longer once the text is done.
// While the view records, the recording tells the output so when it is played.
class ExGDIVectorizeViewPDF::TrueTypeTextScope {
 public:
  TrueTypeTextScope(ExGDIVectorizeViewPDF& view, ExGiGDIGeometryPDF& output,
                    const OdGiTextStyle* style)
      : m_view(view), m_output(output), m_recording(view.isRecording()) {
    const bool trueType = style && !style->isShxFont();
    if (m_recording)
      m_view.recordTrueType(trueType);
    else
      m_output.setTrueTypeText(trueType);
  }
  ~TrueTypeTextScope() {
    if (!m_recording) {
      m_output.setTrueTypeText(false);
      return;
    }
    // A drawable's exception passing through leaves the recording unfinished: it is dropped.
    try {
      if (m_view.isRecording()) m_view.recordTrueType(false);
    } catch (...) {
    }
  }
  TrueTypeTextScope(const TrueTypeTextScope&) = delete;
  TrueTypeTextScope& operator=(const TrueTypeTextScope&) = delete;

 private:
  ExGDIVectorizeViewPDF& m_view;
  ExGiGDIGeometryPDF& m_output;
  bool m_recording;
};

void ExGDIVectorizeViewPDF::drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                     const OdGeVector3d& direction, const OdChar* msg,
                                     OdInt32 length, bool raw, const OdGiTextStyle* textStyle) {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !m_attached) {
    OdGsMetafileViewVectorizer::drawText(position, normal, direction, msg, length, raw, textStyle);
    return;
  }
  TrueTypeTextScope scope(*this, device->geometryOutput(), textStyle);
  OdGsMetafileViewVectorizer::drawText(position, normal, direction, msg, length, raw, textStyle);
}

void ExGDIVectorizeViewPDF::drawMeasuredText(const OdGePoint3d& position,
                                             const OdGeVector3d& normal,
                                             const OdGeVector3d& direction, const OdChar* msg,
                                             OdInt32 length, bool raw,
                                             const OdGiTextStyle* textStyle,
                                             const OdGePoint3d box[2]) {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !m_attached) {
    OdGsMetafileViewVectorizer::drawMeasuredText(position, normal, direction, msg, length, raw,
                                                 textStyle, box);
    return;
  }
  TrueTypeTextScope scope(*this, device->geometryOutput(), textStyle);
  OdGsMetafileViewVectorizer::drawMeasuredText(position, normal, direction, msg, length, raw,
                                               textStyle, box);
}

// One scope for all the texts: their style is one.
void ExGDIVectorizeViewPDF::drawMeasuredTexts(const OdGeVector3d& normal,
                                              const OdGeVector3d& direction, bool raw,
                                              const OdGiTextStyle* textStyle,
                                              const OdGiMeasuredText* texts, OdUInt32 count) {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !m_attached) {
    OdGsMetafileViewVectorizer::drawMeasuredTexts(normal, direction, raw, textStyle, texts, count);
    return;
  }
  TrueTypeTextScope scope(*this, device->geometryOutput(), textStyle);
  OdGsMetafileViewVectorizer::drawMeasuredTexts(normal, direction, raw, textStyle, texts, count);
}

double ExGDIVectorizeViewPDF::lineweightPixels(OdInt32 lineweight) const {
  const int weight = std::max(lineweight, 0);
  if (lineweightTable().empty()) return weight * lineweightToDcScale();
  return OdGsViewImpl::lineweightToPixels(weight);
}

void ExGDIVectorizeViewPDF::applyPlotStyle(const PlotStyleData& style, OdInt32 lineweight) {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device) return;
  PlotStyleRecord record;
  record.color = style.color;
  record.screening = OdUInt16(std::max<OdInt16>(style.screening, 0));
  record.physicalPen = style.firstPen;
  record.virtualPen = style.secondPen;
  record.linetype = style.linetype;
  record.fillStyle = OdUInt16(std::max<OdInt16>(style.fillStyle, 0));
  record.endStyle = OdUInt16(std::max<OdInt16>(style.endStyle, 0));
  record.joinStyle = OdUInt16(std::max<OdInt16>(style.joinStyle, 0));
  record.lineweight = style.lineweight >= 0.0 ? style.lineweight : std::max(lineweight, 0) / 100.0;
  // A linetype the plot generator has no pattern for draws solid rather than failing the plot.
  if (record.linetype < 0 || record.linetype > 31) record.linetype = 31;
  device->plotGenerator().setPlotStyle(record);
}

int ExGDIVectorizeViewPDF::fillRule(int fillStyle) const {
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  if (traits.fillType != kOdGiFillAlways) return ExGiGDIGeometryPDF::kFillNone;
  if (renderMode() != 1 || (traits.drawFlags & (0x10 | 0x8000 | 0x100000)) != 0) return fillStyle;
  return ExGiGDIGeometryPDF::kFillNone;
}

bool ExGDIVectorizeViewPDF::plainTraitsSetUp(const ExGsGDIVectorizeDevicePDF& device) const {
  const ExGsWin32DevicePDF& props = device.win32();
  return !props.drawSelection() && !props.drawDragging() && plotStyleKind() == 0 && !m_plotting &&
         !m_hidingLines;
}

ExGDIVectorizeViewPDF::SetUpTraits ExGDIVectorizeViewPDF::setUpTraits(OdUInt32 mode) const {
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  SetUpTraits read;
  read.mode = mode;
  read.color = traits.color;
  read.lineWeight = traits.lineWeight;
  read.fillType = traits.fillType;
  read.drawFlags = traits.drawFlags;
  read.selectionWord = traits.selectionWord;
  read.material = traits.material;
  read.lineType = traits.lineType;
  read.lineTypeScale = traits.lineTypeScale;
  return read;
}

bool ExGDIVectorizeViewPDF::appliedSetUpHolds(ExGsGDIVectorizeDevicePDF& device,
                                              const OdGiSubEntityTraitsData& traits) const {
  const AppliedTraits& applied = *m_applied;
  if (applied.device != &device || !plainTraitsSetUp(device) || !linetypeSentFor(traits) ||
      !traitsOutputSettled(traits) || renderMode() != applied.renderMode ||
      device.getBackgroundColor() != applied.background ||
      lineweightPixels(traits.lineWeight) != applied.lineweightPixels)
    return false;
  const ExConverterRoutines* converter = device.geometryOutput().converter();
  return converter == applied.converter &&
         (!converter || (converter->currentLineweight == applied.converterLineweight &&
                         converter->fillPolygonFlag == applied.converterFillFlag));
}

bool ExGDIVectorizeViewPDF::traitsStillApplied(ExGsGDIVectorizeDevicePDF& device) const {
  if (!m_applied) return false;
  const AppliedTraits& applied = *m_applied;
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  if (!sameSetUp(*m_lastSetUp, modeFlags(), traits) || !appliedSetUpHolds(device, traits))
    return false;
  const ExGiGDIGeometryPDF& output = device.geometryOutput();
  const ExConverterRoutines* converter = output.converter();
  if (converter && (converter->currentColor != applied.converterColor ||
                    converter->currentColorIndex != applied.converterColorIndex))
    return false;
  return output.traitsState().sameAs(applied.output);
}

bool ExGDIVectorizeViewPDF::recolourAppliedTraits(ExGsGDIVectorizeDevicePDF& device) {
  if (modeFlags() & kHighlighted) return false;
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  if (!sameSetUpApartFromColor(*m_lastSetUp, modeFlags(), traits) ||
      !appliedSetUpHolds(device, traits))
    return false;
  AppliedTraits& applied = *m_applied;
  ExGiGDIGeometryPDF& output = device.geometryOutput();
  if (!output.traitsState().sameApartFromColor(applied.output)) return false;
  // What the full plain set-up does that depends on the colour, in its order.
  output.setColorFromEntityColor(traits.color);
  output.applyPenAndBrush(false);
  m_lastSetUp->color = traits.color;
  applied.output = output.traitsState();
  if (const ExConverterRoutines* converter = output.converter()) {
    applied.converterColor = converter->currentColor;
    applied.converterColorIndex = converter->currentColorIndex;
  }
  return true;
}

void ExGDIVectorizeViewPDF::rememberAppliedTraits(ExGsGDIVectorizeDevicePDF& device,
                                                  const SetUpTraits& before) {
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  // A set-up that changed the mode (the output switched off for selection geometry) or left
  // the output parked is made again each time.
  if (modeFlags() != before.mode || !plainTraitsSetUp(device) || !linetypeSentFor(traits) ||
      !traitsOutputSettled(traits))
    return;
  // Assigned, not emplaced: some compilers see the nested struct's default constructor only
  // once the enclosing class is complete, after std::optional's checks were made.
  m_applied = AppliedTraits{};
  AppliedTraits& applied = *m_applied;
  applied.device = &device;
  applied.lineweightPixels = lineweightPixels(traits.lineWeight);
  applied.renderMode = renderMode();
  applied.background = device.getBackgroundColor();
  const ExGiGDIGeometryPDF& output = device.geometryOutput();
  applied.output = output.traitsState();
  if (const ExConverterRoutines* converter = output.converter()) {
    applied.converter = converter;
    applied.converterColor = converter->currentColor;
    applied.converterColorIndex = converter->currentColorIndex;
    applied.converterLineweight = converter->currentLineweight;
    applied.converterFillFlag = converter->fillPolygonFlag;
  }
}

void ExGDIVectorizeViewPDF::onTraitsModified() {
  if (isRecording()) {
    // Nothing reaches the output while the view records: the recording takes the traits, and
    // the output is set up from them when it is played.
    OdGsMetafileViewVectorizer::onTraitsModified();
    recordDrawableKind();
    return;
  }
  if (m_applied && m_attached)
    if (ExGsGDIVectorizeDevicePDF* device = gdiDevice();
        device && (traitsStillApplied(*device) || recolourAppliedTraits(*device))) {
      return;
    }
  m_applied.reset();
  const OdUInt32 modeBefore = modeFlags();
  OdGsMetafileViewVectorizer::onTraitsModified();
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !m_attached) {
    m_lastSetUp.reset();
    return;
  }
  ExGiGDIGeometryPDF& output = device->geometryOutput();
  const ExGsWin32DevicePDF& props = device->win32();
  const OdGiSubEntityTraitsData& traits = effectiveTraits();
  output.setColorBlending(false, 255, device->getBackgroundColor());

  bool plainPen = false;
  if (props.drawSelection()) {
    output.setBackgroundMode(kx::gdi::OPAQUE);
    output.setLineweight(0);
    output.setColorFromEntityColor(traits.color);
    output.setLinetypeIndex(ExGiGDIGeometryPDF::kLinetypeDotted);
    output.setFillStyle(fillRule(ExGiGDIGeometryPDF::kFillHighlight));
    plainPen = true;
  } else if (plotStyleKind() == 0 || renderMode() != 0 || props.drawDragging()) {
    if (props.drawDragging()) {
      const std::vector<OdUInt32>& palette = device->logicalPalette();
      const std::uint32_t background = palette.empty() ? 0 : palette[0] & 0xFFFFFF;
      output.setColor(colorValueOf(traits.color, palette) ^ background);
    } else {
      output.setColorFromEntityColor(traits.color);
    }
    output.setLineweight(lineweightPixels(traits.lineWeight));
    if (m_plotting) applyPlotStyle(PlotStyleData(), traits.lineWeight);
    if (modeFlags() & kHighlighted) {
      output.setLinetypeIndex(ExGiGDIGeometryPDF::kLinetypeDotted);
      output.setFillStyle(fillRule(ExGiGDIGeometryPDF::kFillHighlight));
      plainPen = true;
    } else {
      output.setLinetypeIndex(0);
      output.setFillStyle(fillRule(ExGiGDIGeometryPDF::kFillSolid));
    }
  } else {
    const PlotStyleData style = effectivePlotStyle();
    output.setColorFromEntityColor(style.color);
    output.setLineweight(style.lineweight < 0.0 ? lineweightPixels(traits.lineWeight)
                                                : lineweightMmToPixels(style.lineweight));
    if (m_plotting) applyPlotStyle(style, traits.lineWeight);
    output.setLinetypeIndex(style.linetype);
    output.setLineEndStyle(style.endStyle);
    output.setLineJoinStyle(style.joinStyle);
    output.setFillStyle(style.fillStyle);
    output.setBackgroundMode(kx::gdi::TRANSPARENT);
  }
  output.applyPenAndBrush(plainPen);
  const SetUpTraits setUp = setUpTraits(modeBefore);
  if (m_lastSetUp && sameSetUpApartFromColor(*m_lastSetUp, setUp.mode, traits))
    rememberAppliedTraits(*device, setUp);
  m_lastSetUp = setUp;
}

// ---- recordings ----

bool ExGDIVectorizeViewPDF::keepsRecordings() const {
  const ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  return device && device->win32().keepRecordings();
}

OdGiGeometryMetafilePtr ExGDIVectorizeViewPDF::newRootMetafile() {
  // A root outside the cache (a paper layout's sheet) is drawn at display, as it always was.
  if (!keepsRecordings() || !drawingForCacheModel()) return OdGiGeometryMetafilePtr();
  return OdGsMetafileViewVectorizer::newRootMetafile();
}

void ExGDIVectorizeViewPDF::beginRootMetafile(OdGiGeometryMetafile* metafile) {
  OdGsMetafileViewVectorizer::beginRootMetafile(metafile);
  // Texts and pictures are kept as they came: the output draws them its own way (a string's
  // strokes in one run, glyphs under a pixel as the text's box, a picture adjusted and clipped
  // in place). What the recording simplifies itself (a wide
  // polyline's outline) it cuts as the output would have: in pixels, with the output's
  // deviations, render mode, options and smallest glyph.
  metafiler().setRecordsAsGiven(true);
  if (ExGsGDIVectorizeDevicePDF* device = gdiDevice()) {
    const ExGiGDIGeometryPDF& output = device->geometryOutput();
    OdGiGeometrySimplifier& simplifier = metafilerSimplifier();
    simplifier.useFixedDeviations(ExGiGDIGeometryPDF::fixedDeviations());
    simplifier.setRenderMode(output.renderMode());
    simplifier.setOptions(output.options());
    simplifier.setSmallestGlyphSize(output.smallestGlyphSize());
  }
  m_recordedKind = ExGiGDIGeometryPDF::DrawableKind::kOther;
  m_recordedTrueType = false;
  m_recordedFor = nullptr;
}

void ExGDIVectorizeViewPDF::endRootMetafile(OdGiGeometryMetafile* metafile) {
  OdGsMetafileViewVectorizer::endRootMetafile(metafile);
  m_recordedFor = nullptr;
}

void ExGDIVectorizeViewPDF::recordTrueType(bool on) {
  if (on == m_recordedTrueType) return;
  m_recordedTrueType = on;
  ExGDIViewRecorder(*this, metafiler()).trueType(on);
}

void ExGDIVectorizeViewPDF::recordDrawableKind() {
  const OdGiDrawable* drawable = currentDrawable();
  if (drawable == m_recordedFor) return;
  m_recordedFor = drawable;
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device) return;
  const ExGiGDIGeometryPDF::DrawableKind kind =
      device->geometryOutput().drawableKindOf(drawable, currentDrawableDesc());
  if (kind == m_recordedKind) return;
  m_recordedKind = kind;
  ExGDIViewRecorder(*this, metafiler()).drawableKind(kind);
}

void ExGDIVectorizeViewPDF::playRootMetafile(const OdGiGeometryMetafile* metafile) {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !metafile) return;
  ExGiGDIGeometryPDF& output = device->geometryOutput();
  output.setPlayedDrawableKind(ExGiGDIGeometryPDF::DrawableKind::kOther);
  output.setTrueTypeText(false);
  OnScopeExit played{[&output] {
    output.setPlayedDrawableKind(std::nullopt);
    output.setTrueTypeText(false);
  }};
  OdGsMetafileViewVectorizer::playRootMetafile(metafile);
}
