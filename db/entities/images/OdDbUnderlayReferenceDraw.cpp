// Drawing an underlay reference. With loaded content: the content under the reference
// transform, inside the clip when clipping is on (outside it when the clip is inverted), and the
// frame (the clip, else the content's extents) as DWFFRAME, DGNFRAME or PDFFRAME ask. When the
// file is missing or cannot be read: three lines naming the sheet and the file, and the clip
// outline as the frame, so that the reference keeps its place in the picture and its extents.
#include <algorithm>
#include <cmath>
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/images/OdDbUnderlayReference.h"
#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/traits/OdGiTextStyle.h"

namespace {

constexpr double kUnderlayTextHeight = 0.2;
constexpr double kUnderlayLineStep = 1.0 / 3.0;
constexpr double kUnderlayClosingTolerance = 1e-10;
// How far clip points on the frame of an inverted clip move inside it.
constexpr double kUnderlayInsetFromFrame = 0.0004;

OdDbUnderlayDefinitionPtr openedDefinition(const OdDbUnderlayReference& reference) {
  const OdDbObjectPtr object = reference.definitionId().openObject(OdDb::kForRead);
  if (object.isNull()) return OdDbUnderlayDefinitionPtr();
  OdDbUnderlayDefinitionPtr definition = OdDbUnderlayDefinition::cast(object.get());
  if (definition.isNull()) throw OdError_NotThatKindOfClass();
  return definition;
}

// Two points are opposite corners of a rectangle: lower left and upper right.
std::vector<OdGePoint2d> orderedCorners(const std::vector<OdGePoint2d>& points) {
  if (points.size() != 2) return points;
  return {OdGePoint2d(std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y)),
          OdGePoint2d(std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y))};
}

// The clip points when clipping is on and there are some, else the content's corners.
std::vector<OdGePoint2d> underlayFramePoints(const OdDbUnderlayReference& reference,
                                             const OdDbUnderlayItem* item) {
  if (reference.isClippingOn() && reference.clipPoints().size() >= 2)
    return orderedCorners(reference.clipPoints());
  OdGePoint2d lowerLeft, upperRight;
  if (item && item->itemExtents(lowerLeft, upperRight))
    return orderedCorners({lowerLeft, upperRight});
  return {};
}

// A rectangle of two corners, else the points closed when they are not already.
std::vector<OdGePoint3d> underlayFramePolygon(const std::vector<OdGePoint2d>& points) {
  std::vector<OdGePoint3d> polygon;
  if (points.size() == 2) {
    const OdGePoint2d a = points[0], b = points[1];
    for (const OdGePoint2d& p : {a, OdGePoint2d(a.x, b.y), b, OdGePoint2d(b.x, a.y), a})
      polygon.emplace_back(p.x, p.y, 0.0);
    return polygon;
  }
  for (const OdGePoint2d& p : points) polygon.emplace_back(p.x, p.y, 0.0);
  if (points.size() > 2 && points.front().distanceTo(points.back()) > kUnderlayClosingTolerance)
    polygon.emplace_back(points.front().x, points.front().y, 0.0);
  return polygon;
}

void drawUnderlayFrame(OdGiGeometry& geometry, const std::vector<OdGePoint2d>& points) {
  const std::vector<OdGePoint3d> polygon = underlayFramePolygon(points);
  if (polygon.size() >= 2) geometry.drawPolyline(OdInt32(polygon.size()), polygon.data());
}

bool underlayFrameWanted(const OdDbUnderlayReference& reference, const OdGiCommonDraw& draw) {
  const OdGiContext* context = draw.drawContext();
  return context && context->plotOutputActive() ? reference.framePlotted() : reference.frameShown();
}

OdUnderlayDrawRecord underlayDrawRecord(const OdDbUnderlayReferenceImpl& impl) {
  OdUnderlayDrawRecord record;
  record.contrast = impl.m_contrast;
  record.fade = impl.m_fade;
  record.monochrome = (impl.m_displayFlags & OdDbUnderlayReferenceImpl::kMonochrome) != 0;
  record.adjustForBackground =
      (impl.m_displayFlags & OdDbUnderlayReferenceImpl::kAdjustForBackground) != 0;
  return record;
}

// The clip of the content in the reference's own coordinates; false when none applies. An
// inverted clip shows what lies outside the clip points: it clips with the polygon around them.
bool underlayClip(const OdDbUnderlayReference& reference, OdGiClipBoundary& boundary) {
  const OdDbUnderlayReferenceImpl* impl = reference.referenceImpl();
  if (!reference.isClippingOn() || impl->m_clipPoints.size() < 2) return false;
  const std::vector<OdGePoint2d> points =
      (impl->m_displayFlags & OdDbUnderlayReferenceImpl::kClipInverted) != 0
          ? reference.effectiveClipOutline()
          : orderedCorners(impl->m_clipPoints);
  boundary.m_Points.assign(points.begin(), points.end());
  return true;
}

void drawMissingUnderlayText(const OdDbUnderlayReference& reference,
                             const OdDbUnderlayDefinition& definition, OdGiGeometry& geometry) {
  OdGiTextStyle style;
  style.setTextSize(kUnderlayTextHeight);
  const OdString lines[] = {OdString(u"Sheet: ") + definition.itemName(),
                            OdString(u"File: ") + definition.sourceFilePath(),
                            OdString(u"Missing or invalid reference")};
  for (int i = 0; i < 3; ++i)
    geometry.drawText(OdGePoint3d(0.0, kUnderlayLineStep * i, 0.0), OdGeVector3d::kZAxis,
                      OdGeVector3d::kXAxis, lines[i].c_str(), -1, false, &style);
  drawUnderlayFrame(geometry, orderedCorners(reference.clipPoints()));
}

}  // namespace

std::vector<OdGePoint2d> OdDbUnderlayReference::effectiveClipOutline() const {
  assertReadEnabled();
  OdDbUnderlayReferenceImpl* impl = referenceImpl();
  if (!impl->m_invertedClipOutline.empty()) return impl->m_invertedClipOutline;
  if (impl->m_clipPoints.size() < 2) return impl->m_clipPoints;
  const OdDbUnderlayDefinitionPtr definition = openedDefinition(*this);
  if (definition.isNull() || !definition->isContentLoaded() || definition->contentItem().isNull())
    return impl->m_clipPoints;
  OdGePoint2d low, high;
  if (!definition->contentItem()->itemExtents(low, high) || !(low.x < high.x && low.y < high.y)) {
    impl->m_invertedClipOutline = impl->m_clipPoints;
    return impl->m_invertedClipOutline;
  }
  // The frame holds the content and the clip.
  std::vector<OdGePoint2d> clip = orderedCorners(impl->m_clipPoints);
  OdGePoint2d clipLow = clip.front(), clipHigh = clip.front();
  for (const OdGePoint2d& p : clip) {
    clipLow.set(std::min(clipLow.x, p.x), std::min(clipLow.y, p.y));
    clipHigh.set(std::max(clipHigh.x, p.x), std::max(clipHigh.y, p.y));
  }
  low.set(std::min(low.x, clipLow.x), std::min(low.y, clipLow.y));
  high.set(std::max(high.x, clipHigh.x), std::max(high.y, clipHigh.y));
  // A clip that reaches the frame's side would meet the frame there: its points on the frame
  // move just inside, so that the polygon stays simple.
  const bool touches = std::fabs(low.x - clipLow.x) <= kUnderlayClosingTolerance ||
                       std::fabs(low.y - clipLow.y) <= kUnderlayClosingTolerance ||
                       std::fabs(high.x - clipHigh.x) <= kUnderlayClosingTolerance ||
                       std::fabs(high.y - clipHigh.y) <= kUnderlayClosingTolerance;
  if (touches) {
    for (OdGePoint2d& p : clip) {
      if (std::fabs(p.x - low.x) <= kUnderlayClosingTolerance) p.x += kUnderlayInsetFromFrame;
      if (std::fabs(p.y - low.y) <= kUnderlayClosingTolerance) p.y += kUnderlayInsetFromFrame;
      if (std::fabs(p.x - high.x) <= kUnderlayClosingTolerance) p.x -= kUnderlayInsetFromFrame;
      if (std::fabs(p.y - high.y) <= kUnderlayClosingTolerance) p.y -= kUnderlayInsetFromFrame;
    }
  }
  OdGePoint2dArray boundary, outline;
  for (const OdGePoint2d& p : clip) boundary.push_back(p);
  bool built = false;
  try {
    built = odDbSlitPolygon(boundary, low, high, outline);
  } catch (const OdError&) {
    built = false;
  }
  if (built)
    impl->m_invertedClipOutline.assign(outline.begin(), outline.end());
  else
    impl->m_invertedClipOutline = impl->m_clipPoints;
  return impl->m_invertedClipOutline;
}

bool OdDbUnderlayReference::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if ((referenceImpl()->m_displayFlags & OdDbUnderlayReferenceImpl::kShown) == 0) return false;
  const OdDbUnderlayDefinitionPtr definition = openedDefinition(*this);
  if (definition.isNull()) return true;
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  if (!definition->isContentLoaded()) {
    // The content is left out: counted, whether or not the file is named in its place. An item
    // refused as too costly is counted as such, once for its definition (as a loaded item that
    // runs out of its time or memory is, once for the item).
    if (worldDraw->regenerationKind() != kOdGiForExtents) {
      if (definition->isLoadTooCostly())
        odGiReportUnderlayContentNotDrawn(worldDraw->drawContext(), definition->selfId().stub(),
                                          true);
      else if (definition->isLoadFailed() && definition->resolvedFilePath().isEmpty())
        // A file not found is named, as a picture's is.
        odGiReportUnderlayFileNotUsed(worldDraw->drawContext(), definition->sourceFilePath(),
                                      false);
      else if (definition->loadResult() == eNotImplementedYet)
        // A file of a version its module does not read is counted apart, by the class and
        // "version" (a DGN v8 file, say).
        odGiReportNotDrawnAs(worldDraw->drawContext(), *this,
                             isA()->name() + OdString(u" version"));
      else
        odGiReportNotDrawn(worldDraw->drawContext(), *this);
    }
    if (!definition->isLoadFailed()) return false;
    geometry.beginModelTransform(referenceTransform());
    drawMissingUnderlayText(*this, *definition, geometry);
    geometry.endModelTransform();
    return true;
  }
  if (worldDraw->regenerationKind() != kOdGiForExtents) return false;
  // The extents are the frame's.
  geometry.beginModelTransform(referenceTransform());
  drawUnderlayFrame(geometry, underlayFramePoints(*this, definition->contentItem().get()));
  geometry.endModelTransform();
  return true;
}

void OdDbUnderlayReference::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const OdDbUnderlayDefinitionPtr definition = openedDefinition(*this);
  if (definition.isNull() || !definition->isContentLoaded()) return;
  const OdDbUnderlayItemPtr item = definition->contentItem();
  OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
  geometry.beginModelTransform(referenceTransform());
  if ((referenceImpl()->m_displayFlags & OdDbUnderlayReferenceImpl::kShown) != 0) {
    OdGiClipBoundary boundary;
    const bool clipped = underlayClip(*this, boundary);
    if (clipped) geometry.beginClipBoundary(&boundary);
    item->drawItemInViewport(viewportDraw, underlayDrawRecord(*referenceImpl()));
    if (clipped) geometry.endClipBoundary();
  }
  if (underlayFrameWanted(*this, *viewportDraw))
    drawUnderlayFrame(geometry, underlayFramePoints(*this, item.get()));
  geometry.endModelTransform();
}
