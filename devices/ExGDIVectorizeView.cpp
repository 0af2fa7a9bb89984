/*
 * Lets the module's records change the view while a pass runs, and undoes those changes when the
 * pass ends. Lineweight overrides begun by records are counted here, and each begin or end sends
 * the styles now in force to the output and has the traits set up again.
 */
#include "devices/ExGDIVectorizeView.h"
#include <algorithm>
#include "devices/ExGsGDIVectorizeDevice.h"
#include "gi/OdGiContext.h"
#include "gs/OdGsViewImpl.h"

void ExGDIVectorizeView::beginViewVectorization() {
  // This comes before the picture view's part, which reads the converter's pixels per millimetre
  // when it sets the resolution of a plot. A converter already attached is kept.
  if (!converter()) {
    if (auto* device = dynamic_cast<ExGsGDIVectorizeDevice*>(baseDevice()))
      attachConverter(&device->routines());
  }
  ExGDIVectorizeViewPDF::beginViewVectorization();
}

void ExGDIVectorizeView::endViewVectorization() {
  while (m_recordOverrides > 0) endRecordLineweightOverride();
  // The marker and the overrides are reset before the picture view's part, which detaches the
  // output.
  assignSelectionMarker(0);
  if (!m_linetyperInChain) moveLinetypeRedirection(false);
  ExGDIVectorizeViewPDF::endViewVectorization();
}

bool ExGDIVectorizeView::movesLinetypeRedirection() const {
  const OdGsBaseVectorizeDevice* device = baseDevice();
  if (!device || !device->isCompositeClient()) return false;
  const bool plotting = drawContext() && drawContext()->plotOutputActive();
  return OdGsViewImpl::models().empty() || plotting;
}

void ExGDIVectorizeView::moveLinetypeRedirection(bool takeOut) {
  // The flag must equal `takeOut` for a move: a stage in the chain can only be taken out, and one
  // outside it only put back.
  if (m_linetyperInChain != takeOut || !movesLinetypeRedirection()) return;
  m_linetyperInChain = !takeOut;
}

int ExGDIVectorizeView::recordPassKind() const { return selectionProcessor() ? 1 : 0; }

void ExGDIVectorizeView::setRecordSelectionMarker(OdInt32 marker, bool applyTraits) {
  assignSelectionMarker(marker);
  if (applyTraits) onTraitsModified();
}

double ExGDIVectorizeView::recordPixelsPerUnit() const {
  // Recording divides a lineweight scale by this value and playback multiplies by it, so both must
  // use the same measure.
  OdGePoint2d perUnit;
  numPixelsInUnitSquare(OdGePoint3d::kOrigin, perUnit, true);
  return perUnit.y;
}

bool ExGDIVectorizeView::recordLineweightOverrideActive() const {
  return activeLineweightOverride() != nullptr;
}

void ExGDIVectorizeView::applyLineweightStyle() {
  ExGsGDIVectorizeDevicePDF* device = gdiDevice();
  if (!device || !attachedToOutput()) return;
  const LineweightOverride* active = activeLineweightOverride();
  if (active && (active->flags & LineweightOverride::kStylesGiven))
    device->geometryOutput().setLineweightStyle(true, int(active->endStyle),
                                                int(active->joinStyle));
  else
    device->geometryOutput().setLineweightStyle(true, 2, 2);
  // The remembered set-up has to go first, since onTraitsModified can return early while it still
  // matches, and the pen would keep its old width and styles.
  forgetAppliedTraits();
  onTraitsModified();
}

void ExGDIVectorizeView::beginRecordLineweightOverride(const LineweightOverride& record) {
  // The override must be active before applyLineweightStyle runs, which reads the styles from it.
  beginLineweightOverride(&record);
  ++m_recordOverrides;
  applyLineweightStyle();
}

void ExGDIVectorizeView::endRecordLineweightOverride() {
  // An override that no record began is left alone.
  if (m_recordOverrides == 0) return;
  --m_recordOverrides;
  endLineweightOverride();
  applyLineweightStyle();
}

double ExGDIVectorizeView::lineweightPixels(OdInt32 lineweight) const {
  const LineweightOverride* active = activeLineweightOverride();
  // With a pixel scale of 0.5 a lineweight of 25 gives 12.5 pixels; negative lineweights count as
  // 0.
  if (active && (active->flags & LineweightOverride::kScaleGiven))
    return std::max(lineweight, 0) * active->pixelScale;
  return ExGDIVectorizeViewPDF::lineweightPixels(lineweight);
}

double ExGDIVectorizeView::recordMinTextSize() const {
  auto* device = dynamic_cast<ExGsGDIVectorizeDevice*>(baseDevice());
  // Without a device of this module the minimum is 0, so no text is replaced by its box.
  return device ? device->gdiProperties().minTTFTextSize : 0.0;
}

void ExGDIVectorizeView::playCachedText(const OdTtfPreparedText& text) {
  // A cache released since the text was recorded ("UseTTFCache" switched off) plays nothing.
  auto* device = dynamic_cast<ExGsGDIVectorizeDevice*>(baseDevice());
  if (!device || !device->textCache() || !attachedToOutput()) return;
  device->textCache()->playText(text, &device->gdiOutput());
}
