// The geometry a section makes of one entity's body. The modeler provides no plane operations
// (section, slice, split answer 3), so a cut that wants what lies in front of or behind the
// plane ends with that answer, and one that wants neither only tells which side the body is on.
// Entities the cut collected become boundaries and fill hatches, and every list takes the
// section's look.
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/sections/OdModelerSectionFills.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/kernel/OdError.h"

namespace {

// The settings' kinds of geometry.
constexpr OdUInt32 kSectionBoundary = 1;
constexpr OdUInt32 kSectionFill = 2;
constexpr OdUInt32 kSectionBackground = 4;
constexpr OdUInt32 kSectionForeground = 8;
// The state of a section that is a plane along its line.
constexpr OdInt32 kPlaneState = 1;

bool isModelerEntity(const OdRxObject* object) {
  return object && (object->isKindOf(OdDb3dSolid::desc()) || object->isKindOf(OdDbRegion::desc()) ||
                    object->isKindOf(OdDbBody::desc()) || object->isKindOf(OdDbSurface::desc()));
}

// Solids, regions, bodies and surfaces give their pieces, down to what is none of them. The
// depth stops a model whose pieces would be models again for ever.
void appendBoundaryPieces(const OdRxObjectPtr& object, OdRxObjectPtrArray& boundaries, int depth) {
  auto* entity = dynamic_cast<OdDbEntity*>(object.get());
  if (!entity) return;
  if (!isModelerEntity(entity)) {
    boundaries.push_back(object);
    return;
  }
  if (depth > 4) return;
  OdRxObjectPtrArray pieces;
  if (entity->explode(pieces) != eOk) return;
  for (const OdRxObjectPtr& piece : pieces) appendBoundaryPieces(piece, boundaries, depth + 1);
}

// The section's look for the geometry of one kind: the drawing's current properties, then
// the settings' colour, layer and plot style (not for a section type of 1), linetype, linetype
// scale and lineweight.
void applySectionLook(const OdModelerSectionContext& context, OdRxObjectPtrArray& list,
                      OdUInt32 kind, OdDbDatabase* database) {
  const OdDbSectionSettings* settings = context.settings;
  if (!settings) return;
  const OdInt32 type = context.sectionType;
  for (const OdRxObjectPtr& object : list) {
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    if (!entity) continue;
    if (database) entity->applyDatabaseCurrentProperties(database);
    entity->setColor(settings->color(type, OdInt32(kind)));
    if (type != 1) {
      const OdString layer = settings->layer(type, OdInt32(kind));
      if (!layer.isEmpty() && database) entity->setLayerByName(layer);
      const OdString plotStyle = settings->plotStyleName(type, OdInt32(kind));
      if (!plotStyle.isEmpty() && database) entity->setPlotStyleNameByName(plotStyle);
    }
    const OdString linetype = settings->linetype(type, OdInt32(kind));
    if (!linetype.isEmpty() && database) entity->setLinetypeByName(linetype);
    entity->setLinetypeScale(settings->linetypeScale(type, OdInt32(kind)));
    entity->setLineweight(settings->lineweight(type, OdInt32(kind)));
  }
}

// The settings' pattern for fills: its type and name, then for a pattern of lines its angle and
// its scale (its spacing for a user-defined one). A pattern the hatch refuses leaves it with the
// pattern it had.
void applyFillPattern(const OdModelerSectionContext& context, OdDbHatch& hatch) {
  const OdDbSectionSettings* settings = context.settings;
  if (!settings) return;
  const OdInt32 type = context.sectionType;
  OdInt32 patternType = 0;
  OdString name;
  if (!settings->hatchPattern(type, OdInt32(kSectionFill), patternType, name)) return;
  try {
    hatch.assignPattern(OdInt16(patternType), name);
    if (name.iCompare(u"SOLID") == 0) return;
    hatch.changePatternAngle(settings->hatchAngle(type, OdInt32(kSectionFill)));
    if (patternType != 0)
      hatch.changePatternScale(settings->hatchScale(type, OdInt32(kSectionFill)));
    else
      hatch.changePatternSpacing(settings->hatchSpacing(type, OdInt32(kSectionFill)));
  } catch (const OdError&) {
  }
}

// The middle of a parameter range, or its one bound, or 0.
double middleOf(const OdGeInterval& range) {
  if (range.isBounded()) return (range.lowerBound() + range.upperBound()) / 2.0;
  if (range.isBoundedAbove()) return range.upperBound();
  if (range.isBoundedBelow()) return range.lowerBound();
  return 0.0;
}

}  // namespace

bool OdModelerGeometryNRImpl::liesBehindPlane(const OdGePlane& worldPlane) {
  ACIS::File* model = file();
  if (!model) return false;
  OdGePlane plane = worldPlane;
  OdGeMatrix3d placement;
  if (bodyTransform(placement)) plane.transformBy(placement.inverse());
  // The first point off the plane decides.
  int side = 0;
  const auto visit = [&](const OdGePoint3d& point) {
    if (side != 0 || plane.isOn(point)) return;
    side = plane.signedDistanceTo(point) < -1e-10 ? -1 : 1;
  };
  for (int i = 1; i <= model->vertexCount() && side == 0; ++i)
    if (auto* vertex = dynamic_cast<ACIS::Vertex*>(model->subentity(3, i)))
      visit(vertex->position());
  for (int i = 1; i <= model->edgeCount() && side == 0; ++i) {
    auto* edge = dynamic_cast<ACIS::Edge*>(model->subentity(2, i));
    std::unique_ptr<OdGeCurve3d> curve = edge ? edge->edgeCurve(0) : nullptr;
    if (!curve) continue;
    OdGeInterval range;
    curve->getInterval(range);
    if (!range.isBounded()) continue;
    for (int k = 0; k <= 4; ++k)
      visit(curve->evalPoint(range.lowerBound() +
                             k * (range.upperBound() - range.lowerBound()) / 4.0));
  }
  for (int i = 1; i <= model->faceCount() && side == 0; ++i) {
    auto* face = dynamic_cast<ACIS::Face*>(model->subentity(1, i));
    ACIS::SurfaceDef* definition = face ? face->surfaceDefinition() : nullptr;
    std::unique_ptr<OdGeSurface> surface = definition ? definition->createGeSurface() : nullptr;
    if (surface)
      visit(surface->evalPoint(OdGePoint2d(middleOf(face->uRange()), middleOf(face->vRange()))));
  }
  return side < 0;
}

OdResult OdModelerGeometryNRImpl::generateSectionGeometry(const OdModelerSectionRequest& request) {
  OdModelerSectionContext* context = request.context;
  if (!context || !context->section) return eInvalidInput;
  try {
    const OdDbSection& section = *context->section;
    const bool wantsParts = (context->wanted & (kSectionBackground | kSectionForeground)) != 0;
    if ((section.stateValue() == kPlaneState && section.vertexCount() == 2) || context->forcedCut) {
      OdGePoint3d origin;
      section.vertexAt(0, origin);
      const OdGePlane plane(origin, section.viewingDirection());
      OdDbEntityPtr cutFace;
      OdRxObjectPtrArray beside;
      sectionWithPlane(plane, cutFace, beside);
      if (context->wanted & kSectionBoundary)
        for (const OdRxObjectPtr& entity : beside) context->intersections.push_back(entity);
      if (!cutFace.isNull() && (context->wanted & 3)) context->intersections.push_back(cutFace);
      if (request.cut) *request.cut = !cutFace.isNull();
      if (wantsParts) {
        const bool foreground = (context->wanted & kSectionForeground) != 0;
        OdDbEntityPtr kept, other;
        const OdResult result = cutFace.isNull() ? splitWithPlane(plane, kept, other)
                                                 : sliceWithPlane(plane, foreground, kept);
        if (result != eOk) return result;
        if (!foreground) kept = OdDbEntityPtr();
        if (cutFace.isNull() && liesBehindPlane(plane)) {
          if (foreground) {
            kept = request.owner;
          } else if (request.owner) {
            context->background.push_back(OdRxObjectPtr(request.owner));
          }
        }
        if (!kept.isNull()) {
          context->foreground.push_back(kept);
          if (request.cut) *request.cut = true;
        }
      } else if (request.cut && !*request.cut) {
        *request.cut = liesBehindPlane(plane);
      }
    }
    OdDbDatabase* database = request.owner ? request.owner->hostDatabase() : nullptr;
    if (!context->intersections.empty() && (context->wanted & kSectionBoundary)) {
      for (const OdRxObjectPtr& entity : context->intersections)
        appendBoundaryPieces(entity, context->boundaries, 0);
      applySectionLook(*context, context->boundaries, kSectionBoundary, database);
    }
    if (!context->intersections.empty() && (context->wanted & kSectionFill)) {
      const std::size_t before = context->fills.size();
      for (const OdRxObjectPtr& object : context->intersections)
        if (const auto* entity = dynamic_cast<const OdDbEntity*>(object.get()))
          odAppendSectionFills(entity, database, context->fills);
      for (std::size_t k = before; k < context->fills.size(); ++k)
        if (auto* hatch = dynamic_cast<OdDbHatch*>(context->fills[k].get()))
          applyFillPattern(*context, *hatch);
      applySectionLook(*context, context->fills, kSectionFill, database);
    }
    applySectionLook(*context, context->foreground, kSectionForeground, database);
    if (!request.cut) applySectionLook(*context, context->background, kSectionBackground, database);
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
