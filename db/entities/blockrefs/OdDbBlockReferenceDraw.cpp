// Drawing a block reference: its block under the insertion transform (clipped by its xclip
// boundary), or the placeholder of an unresolved external reference, then its attributes.
#include <cmath>
#include <utility>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockRefDraw.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
// Transparency by alpha (method byte 2) with alpha 0: nothing of the frame shows.
constexpr OdUInt32 kInvisibleFrameTransparency = 0x2000000;

// The inverted clip as the geometry receives it next to the plain boundary.
class InvertedClipBoundary : public OdGiAbstractClipBoundary {
 public:
  explicit InvertedClipBoundary(OdDbInvertedClipData data) : m_data(std::move(data)) {}
  int type() const override { return 1; }
  std::unique_ptr<OdGiAbstractClipBoundary> clone() const override {
    return std::make_unique<InvertedClipBoundary>(m_data);
  }
  const OdDbInvertedClipData& data() const { return m_data; }

 private:
  OdDbInvertedClipData m_data;
};

// Undoes what the draw routine pushed onto the geometry, innermost first, when an exception
// leaves it: otherwise the geometry's transform and clip stacks would stay unbalanced and every
// later primitive would be placed under this block's transform.
class PushedState {
 public:
  enum Kind { kTransform, kClip };
  explicit PushedState(OdGiGeometry& geometry) : m_geometry(geometry) {}
  ~PushedState() {
    for (auto it = m_pushed.rbegin(); it != m_pushed.rend(); ++it) undo(*it);
  }
  PushedState(const PushedState&) = delete;
  PushedState& operator=(const PushedState&) = delete;

  void pushTransform(const OdGeMatrix3d& xform) {
    m_geometry.beginModelTransform(xform);
    m_pushed.push_back(kTransform);
  }
  void notePushedClip() { m_pushed.push_back(kClip); }
  // Pops the most recent push of that kind.
  void pop(Kind kind) {
    for (auto it = m_pushed.rbegin(); it != m_pushed.rend(); ++it) {
      if (*it != kind) continue;
      m_pushed.erase(std::next(it).base());
      undo(kind);
      return;
    }
  }

 private:
  void undo(Kind kind) {
    if (kind == kTransform)
      m_geometry.endModelTransform();
    else
      m_geometry.endClipBoundary();
  }
  OdGiGeometry& m_geometry;
  std::vector<Kind> m_pushed;
};

// The database the drawing is made for: the draw context's, which must be a drawing database,
// or the reference's own.
OdDbDatabase* drawDatabase(const OdGiCommonDraw* draw, const OdDbBlockReference* ref) {
  OdGiContext* context = draw->drawContext();
  OdRxObject* contextDb = context ? context->database() : nullptr;
  if (!contextDb) return ref->isInDatabase() ? ref->hostDatabase() : nullptr;
  OdDbDatabase* db = dynamic_cast<OdDbDatabase*>(contextDb);
  if (!db) throw OdError_NotThatKindOfClass();
  return db;
}

bool isPaperOriented(const OdDbObject* record) {
  OdResBufPtr data = record->xdataForApplication(OdString(u"AcadAnnoPO"));
  OdResBuf* first = data.isNull() ? nullptr : data->next();
  return first && first->restype() == 1070 && first->getInt16() == 1;
}

OdGeVector3d projectOntoPlane(const OdGeVector3d& v, const OdGeVector3d& normal) {
  const double nn = normal.dotProduct(normal);
  if (nn == 0.0) return v;
  return v - normal * (v.dotProduct(normal) / nn);
}

// The unresolved external reference shows where it would be: "Xref " and its path at the block
// origin, in the current text style of the drawing, one unit high.
void drawXrefPlaceholder(OdGiGeometry& geometry, const OdDbObject* record) {
  const OdString text = OdString(u"Xref ") + OdDbBlockRefRecord::xrefPath(record);
  OdGiTextStyle style;
  // The style's fixed height is read by the text subsystem; a variable height (0) draws at 1.
  style.setTextSize(1.0);
  geometry.drawText(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text.c_str(),
                    -1, false, &style);
}
}  // namespace

OdGeMatrix3d odAnnoPaperOrientationCorrection(const OdGiViewport* viewport,
                                              const OdGeMatrix3d& blockXform) {
  const OdGeMatrix3d viewXform = viewport ? viewport->modelToEyeMatrix() * blockXform : blockXform;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  xAxis.transformBy(viewXform);
  if (xAxis.isCodirectionalTo(OdGeVector3d::kZAxis, OdGeTol(OdGeDefaultTol))) return OdGeMatrix3d();

  const OdGeVector3d z = blockXform.getCsZAxis();
  if (viewport) {
    const OdGeVector3d y = blockXform.getCsYAxis();
    const OdGePoint3d origin = blockXform.getCsOrigin();
    const OdGeVector3d view = viewport->viewDirection();
    const double d = z.dotProduct(view);
    const OdGeVector3d c =
        std::fabs(d) > OdGeDefaultTol ? projectOntoPlane(viewport->cameraUpVector(), z) : -view;
    double alpha = c.angleTo(y, z);
    if (alpha > M_PI && std::fabs(d) <= OdGeDefaultTol) alpha -= M_PI;
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(-alpha, z, origin);
    if (d < -OdGeDefaultTol) {
      OdGeMatrix3d mirror;
      mirror.setToMirroring(origin);
      return mirror * turn;
    }
    return turn;
  }
  OdGePoint3d origin = OdGePoint3d::kOrigin;
  origin.transformBy(blockXform);
  OdGeVector3d inPlane = xAxis;
  inPlane.transformBy(OdGeMatrix3d::worldToPlane(z));
  double beta = std::atan2(inPlane.y, inPlane.x);
  if (beta < 0.0) beta += Oda2PI;
  return OdGeMatrix3d::rotation(-beta, OdGeVector3d::kZAxis, origin);
}

// The outline of a clip boundary (two points: the rectangle they span) in the model space of
// the push, drawn as one closed polyline.
static void drawFrame(OdGiGeometry& geometry, const OdGiClipBoundary& boundary,
                      const OdGePoint2dArray& points) {
  std::vector<OdGePoint3d> outline = odDbClipOutline(boundary, points);
  if (outline.empty()) return;
  outline.push_back(outline.front());
  geometry.drawPolyline(OdInt32(outline.size()), outline.data());
}

std::vector<OdGePoint3d> odDbClipOutline(const OdGiClipBoundary& boundary,
                                         const OdGePoint2dArray& points) {
  std::vector<OdGePoint3d> outline;
  if (points.size() == 2) {
    outline = {OdGePoint3d(points[0].x, points[0].y, 0), OdGePoint3d(points[1].x, points[0].y, 0),
               OdGePoint3d(points[1].x, points[1].y, 0), OdGePoint3d(points[0].x, points[1].y, 0)};
  } else if (points.size() >= 3) {
    for (const OdGePoint2d& p : points) outline.emplace_back(p.x, p.y, 0.0);
  }
  if (outline.empty()) return outline;
  const OdGeMatrix3d toModel = boundary.m_xInverseBlockRefXForm * boundary.m_xToClipSpace.inverse();
  for (OdGePoint3d& p : outline) p = toModel * p;
  return outline;
}

bool odDbBlockRefPushXclipBoundary(const OdDbBlockReference* ref, const OdGiCommonDraw* draw,
                                   OdGiGeometry& geometry) {
  OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(ref);
  if (filter.isNull() || !filter->isEnabled()) return false;
  const OdGiContext* context = draw ? draw->drawContext() : nullptr;
  OdGiClipBoundary boundary;
  bool enabled = true;
  filter->clipBoundaryForDraw(boundary, enabled, context && context->plotOutputActive());

  // The frame is always generated; where "XCLIPFRAME" hides it, it becomes invisible selection
  // geometry (fully transparent), so it can still be picked.
  OdGiSubEntityTraits* traits = draw ? &draw->entityTraits() : nullptr;
  bool hideFrame = false;
  OdUInt32 savedTransparency = 0;
  if (!boundary.m_bDrawBoundary) {
    boundary.m_bDrawBoundary = true;
    if (traits && !traits->currentSelectionGeom()) {
      hideFrame = true;
      savedTransparency = traits->currentTransparency();
      traits->assignSelectionGeom(true);
      traits->assignTransparency(kInvisibleFrameTransparency);
    }
  }
  auto restoreTraits = [&] {
    if (!hideFrame) return;
    traits->assignSelectionGeom(false);
    traits->assignTransparency(savedTransparency);
  };
  try {
    if (filter->isInverted()) {
      InvertedClipBoundary inverted(filter->invertedClipData());
      // The clip runs along the polygon that cuts the outside open to a frame; the frame shows
      // the boundary the user drew.
      drawFrame(geometry, boundary, inverted.data().points);
      boundary.m_bDrawBoundary = false;
      geometry.beginClipBoundaryWithAbsolute(&boundary, &inverted);
    } else {
      geometry.beginClipBoundary(&boundary);
    }
  } catch (const OdError&) {
    restoreTraits();
    return false;
  }
  restoreTraits();
  return true;
}

OdUInt32 OdDbBlockReference::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  OdUInt32 flags = OdDbEntity::applyTraitsImpl(traits) | OdGiDrawable::kDrawableIsCompoundObject;
  OdDbObjectPtr record = refImpl()->openBlockRecord();
  if (!record.isNull() && OdDbBlockRefRecord::isExternalReference(record.get()))
    flags |= OdGiDrawable::kDrawableIsExternalReference;
  return flags;
}

bool OdDbBlockReference::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // An annotative block looks different per viewport: it is drawn by the viewport pass.
  if (worldDraw->regenerationKind() < kOdGiForExtents && refImpl()->isAnnotative()) return false;
  odDbBlockRefDrawBlock(this, worldDraw, worldDraw->worldGeometry(), nullptr);
  return true;
}

void OdDbBlockReference::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbBlockRefDrawBlock(this, viewportDraw, viewportDraw->viewportGeometry(), viewportDraw);
}

void odDbBlockRefDrawBlock(const OdDbBlockReference* ref, const OdGiCommonDraw* draw,
                           OdGiGeometry& geometry, const OdGiViewportDraw* viewportDraw) {
  const OdDbBlockReferenceImpl* impl = ref->refImpl();
  OdDbObjectPtr record = impl->openBlockRecord();
  if (record.isNull()) {
    // A reference to a block its drawing lacks (a damaged file, a name no record has): nothing
    // of it is drawn, and the picture must not pass for complete.
    if (ref->isInDatabase() && draw->regenerationKind() != kOdGiForExplode)
      odGiReportNotDrawn(draw->drawContext(), *ref);
    return;
  }
  // A viewport pass needs a drawing to take its annotation scale from.
  if (viewportDraw && (!draw->drawContext() || !draw->drawContext()->database())) return;

  OdDbDatabase* db = drawDatabase(draw, ref);
  OdGeMatrix3d xform = impl->blockTransform();
  // A reference of an annotative block stands, in a viewport pass, where its record of the
  // pass's annotation scale puts it, as large as that record makes it.
  // Extents take the drawing's current annotation scale.
  if ((viewportDraw || draw->regenerationKind() == kOdGiForExtents) && impl->isAnnotative()) {
    odDbTakeFiledScaleRecords(ref, impl->m_scaleRecordsTaken);
    OdDbObjectContextData* shown = nullptr;
    double factor = 1.0;
    if (impl->annotationScaleRecords() && !impl->annotationScaleRecords()->empty()) {
      if (!odAnnoScaleForDraw(draw, ref, shown, factor, false)) return;
      if (const auto* record = dynamic_cast<const OdDbBlkRefObjectContextData*>(shown);
          record && !record->fetchIsDefault())
        xform = impl->blockTransformAt(record->m_position, record->m_rotation, record->m_scale);
    }
  }
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      if (std::fabs(xform(row, column)) <= 1e-20) xform(row, column) = 0.0;

  OdGeMatrix3d correction;
  if (viewportDraw && db && isPaperOriented(record.get())) {
    const OdGiViewport* viewport = db->getTILEMODE() ? nullptr : &viewportDraw->viewportInfo();
    correction = odAnnoPaperOrientationCorrection(viewport, xform);
    xform = correction * xform;
  }

  OdDbBlockRefRecord::loadExternalDrawing(record.get());
  const int status = OdDbBlockRefRecord::xrefStatus(record.get());
  const OdGiRegenType regen = draw->regenerationKind();
  PushedState pushed(geometry);
  pushed.pushTransform(xform);
  if (status <= OdDbBlockRefRecord::kResolved && odDbBlockRefPushXclipBoundary(ref, draw, geometry))
    pushed.notePushedClip();
  if (status < OdDbBlockRefRecord::kNotFound) {
    geometry.drawNested(record.get());
  } else if ((regen == kOdGiStandardDisplay || regen == kOdGiHideOrShadeCommand ||
              regen == kOdGiRenderCommand || regen == kOdGiForExtents) &&
             ref->isInDatabase()) {
    drawXrefPlaceholder(geometry, record.get());
    // Its drawing is missing from the picture: the context hears of it.
    odGiReportNotDrawn(draw->drawContext(), *record);
  }
  pushed.pop(PushedState::kTransform);

  // Attributes carry their own world placement: only the paper orientation applies to them.
  if (regen != kOdGiForExplode) {
    const std::vector<OdDbObjectId> attributes = impl->m_attributes.liveIds();
    pushed.pushTransform(correction);
    if (!viewportDraw && !attributes.empty()) {
      if (auto* world = dynamic_cast<OdGiWorldGeometry*>(&geometry)) world->openAttributesSegment();
    }
    for (const OdDbObjectId& id : attributes) {
      if (draw->regenAborted()) break;
      OdDbObjectPtr attribute = id.openObject(OdDb::kForRead);
      if (attribute.isNull()) continue;
      geometry.drawNested(attribute.get());
    }
    pushed.pop(PushedState::kTransform);
  }
  pushed.pop(PushedState::kClip);
}
