// Drawing a leader: the path (segments or the spline through the vertices), the arrowhead at the
// first vertex (the DIMLDRBLK block, else the standard filled triangle), the hookline to the
// note and the underline under text placed above the line. The stored vertices never change:
// drawing works on a copy.
#include <cmath>

#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGePlane.h"
#include "platform/filers/OdDbStub.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLeader, OdDbCurve, OdDbLeaderImpl, u"AcDbLeader")

namespace {
// Scales, sizes and lengths up to this value are treated as zero.
constexpr double kLeaderZero = 1e-10;


// A DIMSCALE of 0 counts as 1, since multiplying by it would shrink the arrowhead and the gap to
// nothing.
double leaderScaleFactor(const OdDimensionInfo& vars) {
  return std::fabs(vars.dimscale) <= kLeaderZero ? 1.0 : vars.dimscale;
}

// Gives null for a null id as well as for one that fails to open, so that a lost block or note
// costs the drawing only that part. Callers must test the result.
OdDbObjectPtr leaderOpen(const OdDbObjectId& id) {
  if (id.isNull()) return OdDbObjectPtr();
  try {
    return id.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

// The width of the bound multiline text as it is laid out.
double leaderTextWidth(const OdDbLeaderImpl& leader) {
  // The kind is checked first, so that no other sort of note is opened just to be rejected. A note
  // that cannot be opened gives 0, and the underline is then only as long as the gap.
  if (leader.m_annotationKind != OdDbLeaderImpl::kMText) return 0.0;
  OdDbObjectPtr object = leaderOpen(leader.m_annotationId);
  const OdDbMText* text = OdDbMText::cast(object.get());
  return text ? text->actualWidth() : 0.0;
}

// Rotation about the normal that carries the plane's x axis onto `direction`, in [0, 2 pi).
double leaderArrowRotation(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  const OdGeMatrix3d toPlane = OdGeMatrix3d::planeToWorld(normal).inverse();
  const OdGeVector3d local = toPlane * direction;
  double angle = std::atan2(local.y, local.x);
  // atan2 answers between -pi and pi. A direction straight down the plane's y axis comes as -pi/2
  // and leaves as 3pi/2.
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}

// Ends the model transform of the arrowhead block also when a nested drawable throws.
class LeaderArrowTransform {
 public:
  // Begins the transform at construction; the destructor ends it, which keeps the geometry's
  // transform stack balanced on every way out of the scope.
  LeaderArrowTransform(OdGiGeometry& geometry, const OdGeMatrix3d& xform) : m_geometry(geometry) {
    m_geometry.beginModelTransform(xform);
  }
  ~LeaderArrowTransform() { m_geometry.endModelTransform(); }
  // A copy would end the same transform a second time.
  LeaderArrowTransform(const LeaderArrowTransform&) = delete;
  LeaderArrowTransform& operator=(const LeaderArrowTransform&) = delete;

 private:
  OdGiGeometry& m_geometry;
};

// The arrowhead block, or null for the standard triangle.
OdDbObjectPtr leaderArrowBlock(const OdDbLeaderImpl& leader, const OdDimensionInfo& vars) {
  // An arrowhead block that holds the leader itself would draw it without end.
  const OdDbStub* self = leader.stub();
  // A null DIMLDRBLK also ends in the triangle, through leaderOpen below. A leader that has no
  // stub yet has no owner to compare and skips this test.
  if (self && self->owner() == vars.dimldrblk) return OdDbObjectPtr();
  OdDbObjectPtr block = leaderOpen(vars.dimldrblk);
  // An id that opens to something other than a block record counts as no block.
  if (!OdDbBlockTableRecord::cast(block.get())) return OdDbObjectPtr();
  return block;
}

// Draws an arrowhead of unit size whose tip is at the origin and whose body reaches back to x =
// -1. Read from right to left, the matrix sizes it, turns it, lays it into the leader's plane and
// moves the tip to the first vertex. `path` needs at least two points and must not yet be
// shortened for the arrowhead.
void drawLeaderArrow(const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
                     const OdDbLeaderImpl& leader, const std::vector<OdGePoint3d>& path,
                     double size, const OdDbObject* block) {
  const OdGeVector3d toTip = path[0] - path[1];
  const double rotation = leaderArrowRotation(leader.m_normal, toTip);
  const OdGeMatrix3d xform = OdGeMatrix3d::translation(path[0].asVector()) *
                             OdGeMatrix3d::planeToWorld(leader.m_normal) *
                             OdGeMatrix3d::rotation(rotation, OdGeVector3d::kZAxis) *
                             OdGeMatrix3d::scaling(size);
  if (block) {
    LeaderArrowTransform scope(geometry, xform);
    geometry.drawNested(static_cast<const OdGiDrawable*>(block));
    return;
  }
  // A third as wide as it is long: at size 3 the back corners lie 3 behind the tip and 0.5 to each
  // side.
  OdGePoint3d corners[3] = {OdGePoint3d(-1.0, 1.0 / 6.0, 0.0), OdGePoint3d::kOrigin,
                            OdGePoint3d(-1.0, -1.0 / 6.0, 0.0)};
  for (OdGePoint3d& corner : corners) corner.transformBy(xform);
  const OdDbDatabase* db = leader.database();
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdGiFillType previous = traits.currentFillType();
  // Follows the drawing's FILLMODE; a leader outside a database is filled.
  traits.assignFillType(!db || db->getFILLMODE() ? kOdGiFillAlways : kOdGiFillNever);
  geometry.drawPolygon(3, corners);
  // Put back so that the arrowhead's fill does not carry over to what is drawn next.
  traits.assignFillType(previous);
}

// Draws a closed rectangle `gap` outside the text's box. The caller passes the gap as a positive
// number. Nothing is drawn when the note does not open as multiline text.
void drawLeaderTextFrame(OdGiGeometry& geometry, const OdDbLeaderImpl& leader,
                         const OdDbLeaderGeometry& path, double gap) {
  OdDbObjectPtr note = leaderOpen(leader.m_annotationId);
  const OdDbMText* text = OdDbMText::cast(note.get());
  if (!text) return;
  OdGePoint3d box[4];  // top left, top right, bottom left, bottom right
  text->boundingPoints(box);
  // The path's own axis comes first and the text's direction is the substitute. With neither there
  // is no way to orient the frame, and normalising a zero vector must be avoided.
  OdGeVector3d x = path.annotationAxis;
  if (x.isZeroLength()) x = text->direction();
  if (x.isZeroLength()) return;
  x.normalize();
  const OdGeVector3d y = leader.m_normal.crossProduct(x).normal();
  // The box lists its corners row by row, so going round takes them as 0, 1, 3, 2. Each is pushed
  // outwards along both axes: with a gap of 0.5 the top left one moves 0.5 left and 0.5 up. The
  // fifth point repeats the first to close the outline.
  const OdGePoint3d frame[5] = {box[0] + (y - x) * gap, box[1] + (x + y) * gap, box[3] + (x - y) * gap,
                                box[2] - (x + y) * gap, box[0] + (y - x) * gap};
  geometry.drawPolyline(5, frame, &leader.m_normal);
}
}  // namespace

// Tells whether this geometry calls for a hookline, without storing the answer; drawing goes by
// m_hooklinePresent. It takes a text or frame note and a straight path of two or more vertices.
bool OdDbLeaderImpl::computeHookline(const OdDbLeaderGeometry& geometry) const {
  if (m_annotationKind != kMText && m_annotationKind != kFcf) return false;
  if (m_splinePath || geometry.vertices.size() < 2) return false;
  const OdGeVector3d last = geometry.vertices[geometry.vertices.size() - 2] - geometry.vertices.back();
  if (last.isZeroLength() || geometry.annotationAxis.isZeroLength()) return false;
  const double angle = last.angleTo(geometry.annotationAxis);
  // The bounds are 15 and 165 degrees in radians. A last segment that runs nearly along the note's
  // axis, either way, needs no hookline; one that arrives at 45 degrees does.
  return angle > 0.2617993877991494 && angle < 2.8797932657906435;
}

bool OdDbLeaderImpl::buildPathSpline(const std::vector<OdGePoint3d>& points,
                                     const OdDbLeaderGeometry& geometry, OdGeNurbCurve3d& spline) const {
  OdGePoint3dArray fit;
  for (const OdGePoint3d& point : points)
    if (fit.isEmpty() || !point.isEqualTo(fit.last())) fit.append(point);
  if (fit.size() < 2) return false;
  OdGeVector3d endTangent = points.back() - points[points.size() - 2];
  // With a live note the spline arrives along the note's axis, so it runs smoothly into the
  // hookline; the sign matches the `side` used in drawLeaderPath. An erased note counts as none,
  // and the last segment's direction stays.
  if (!m_annotationId.isNull() && !m_annotationId.isErased())
    endTangent = geometry.hookAlongAxis ? -geometry.annotationAxis : geometry.annotationAxis;
  OdGeVector3d startTangent = fit[1] - fit[0];
  if (!startTangent.isZeroLength()) startTangent.normalize();
  if (!endTangent.isZeroLength()) endTangent.normalize();
  try {
    spline = OdGeNurbCurve3d(fit, startTangent, endTangent);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

OdDimensionInfo OdDbLeader::effectiveDimensionVariables() const {
  assertReadEnabled();
  return odEffectiveDimensionVariables(this, OdDbLeaderImpl::getImpl(this)->m_dimStyleId);
}

OdUInt32 OdDbLeader::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return OdDbEntity::applyTraitsImpl(traits) | OdGiDrawable::kDrawableIsAnEntity |
         OdGiDrawable::kDrawableIsCompoundObject;
}

// Returning true says the drawing is done; returning false asks for the viewport pass, which comes
// in through drawInViewportImpl. A leader that is not annotative draws its own geometry here at
// factor 1.
bool OdDbLeader::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  // An annotative leader keeps its path per annotation scale: the viewport pass draws it.
  if (worldDraw->regenerationKind() <= kOdGiForExtents) {
    odDbTakeFiledScaleRecords(this, leader.m_scaleRecordsTaken);
    if (leader.isAnnotative(this)) {
      if (worldDraw->regenerationKind() < kOdGiForExtents) return false;
      // Extents take the drawing's current annotation scale.
      drawAtAnnotationScale(worldDraw, worldDraw->worldGeometry());
      return true;
    }
  }
  drawLeaderPath(worldDraw, worldDraw->worldGeometry(), leader.m_geometry, 1.0);
  return true;
}

void OdDbLeader::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  drawAtAnnotationScale(viewportDraw, viewportDraw->viewportGeometry());
}

void OdDbLeader::drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const {
  const OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  OdDbObjectContextData* shown = nullptr;
  double factor = 1.0;
  // When no scale is to be shown, nothing is drawn, not even the leader's own path.
  if (!odAnnoScaleForDraw(draw, this, shown, factor, false)) return;
  // The record's path at its scale, with the arrowhead and hookline sized by the scales' ratio.
  const auto* record = dynamic_cast<const OdDbLeaderObjectContextData*>(shown);
  // The leader's own path stands in when there is no leader record for the scale, when the record
  // is marked as default, or when it holds too few vertices to draw.
  const bool ownPath = !record || record->fetchIsDefault() || record->geometry.vertices.size() < 2;
  double ratio = 0.0;
  // Zero tells drawLeaderPath that no annotation scale applies, so the arrowhead is sized by
  // DIMSCALE instead.
  if (!odAnnoScaleRatio(shown, ratio)) ratio = 0.0;
  drawLeaderPath(draw, geometry, ownPath ? leader.m_geometry : record->geometry, factor, ratio);
}

// The steps build on one another: colours first, then a copy of the path lengthened by hookline
// and underline, then the arrowhead, which shortens the copy's start, then the lines, and last the
// frame round the text. Selection marker 3 is the arrowhead, and the path begins at 4.
void OdDbLeader::drawLeaderPath(const OdGiCommonDraw* worldDraw, OdGiGeometry& out,
                                const OdDbLeaderGeometry& geometry, double sizeFactor,
                                double annotationRatio) const {
  const OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  const size_t count = geometry.vertices.size();
  if (count < 2) return;
  const OdDimensionInfo vars = effectiveDimensionVariables();
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  // Kept before the traits change, because an arrowhead coloured by block takes the leader's own
  // colour even where the lines take the legacy index below.
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  if (odIsByBlockColor(vars.dimclrd)) {
    // Only indices 1 to 255 replace the current colour; with other values it stays as it was.
    if (leader.m_legacyByBlockColor > 0 && leader.m_legacyByBlockColor < 256)
      traits.assignColorIndex(OdUInt16(leader.m_legacyByBlockColor));
  } else {
    traits.assignTrueColor(vars.dimclrd.entityColor());
  }
  const OdCmEntityColor lineColor = traits.currentTrueColor();
  // For example, DIMASZ 0.18 with DIMSCALE 50 and a size factor of 1 gives an arrowhead of 9. At
  // an annotation ratio of 0.02 it is 0.18 / 0.02 = 9 too, without DIMSCALE taking part.
  const double factor = leaderScaleFactor(vars) * sizeFactor;
  // At an annotation scale the arrowhead is its paper size whatever DIMSCALE holds (an
  // annotative style keeps DIMSCALE 0).
  const double arrowSize =
      annotationRatio > 0.0 ? vars.dimasz / annotationRatio : vars.dimasz * factor;

  std::vector<OdGePoint3d> path = geometry.vertices;
  // The hookline and the underline.
  const bool underline = vars.dimtad != 0 && leader.m_annotationKind == OdDbLeaderImpl::kMText;
  if (leader.m_hooklinePresent || underline) {
    const double side = geometry.hookAlongAxis ? 1.0 : -1.0;
    // Doubling the last vertex makes room for one more segment: point n - 1 becomes the start of
    // the hookline and point n the end of the underline.
    path.push_back(path.back());
    const size_t n = path.size() - 1;
    if (leader.m_hooklinePresent) path[n - 1] += geometry.annotationAxis * (side * arrowSize);
    // A negative gap asks for a frame, which is drawn at the end in place of the underline.
    if (underline && vars.dimgap >= 0.0) {
      double width = leader.m_boxWidth;
      // A stored width of zero means the box is not known, so the note's text is measured.
      if (std::fabs(width) <= kLeaderZero) width = leaderTextWidth(leader);
      // Say the last vertex is (10, 0), the axis (1, 0), hookAlongAxis false, the arrowhead 2, the
      // scaled gap 1 and the text 20 wide. The hookline then starts at (8, 0) and the underline
      // ends at (10 + 1 + 20, 0) = (31, 0).
      path[n] -= geometry.annotationAxis * (side * (std::fabs(vars.dimgap) * factor + width));
    }
  }

  // The arrowhead, when the first segment has room for two of them.
  const bool arrowFits = leader.m_arrowheadOn && std::fabs(arrowSize) > kLeaderZero &&
                         path[0].distanceTo(path[1]) >= 2.0 * arrowSize;
  if (arrowFits) {
    traits.assignSelectionMarker(3);
    traits.assignTrueColor(odIsByBlockColor(vars.dimclrd) ? ownColor : vars.dimclrd.entityColor());
    OdDbObjectPtr block = leaderArrowBlock(leader, vars);
    drawLeaderArrow(worldDraw, out, leader, path, arrowSize, block.get());
    // Back to the colour of the lines, which are drawn next.
    traits.assignTrueColor(lineColor);
    const bool tick = !block.isNull() && odIsTickArrowName(odArrowBlockNameFromId(vars.dimldrblk));
    // The line starts at the back of the arrowhead: from (0, 0) towards (10, 0) with size 2 it
    // begins at (2, 0). A tick sits across the line, which therefore runs on to the vertex. This
    // must follow drawLeaderArrow, which takes path[0] as the tip.
    if (!tick) path[0] += (path[1] - path[0]).normal() * arrowSize;
  }

  if (leader.m_splinePath) {
    // The hookline and underline stay straight beside a spline, so the points from the last vertex
    // on go out as a polyline of their own.
    if (path.size() > count) {
      traits.assignSelectionMarker(5);
      out.drawPolyline(OdInt32(path.size() - (count - 1)), path.data() + (count - 1), &leader.m_normal);
      // The added point must go before the fit, or the spline would bend through the end of the
      // underline.
      path.resize(count);
    }
    OdGeNurbCurve3d spline;
    // If the fit fails, the arrowhead and the hookline remain and only the curve is left out.
    if (leader.buildPathSpline(path, geometry, spline)) {
      traits.assignSelectionMarker(4);
      out.drawNurbs(spline);
    }
  } else {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      // Each segment has its own marker, so it can be picked by itself: three vertices give 4 and
      // 5, and an added hookline or underline gives 6.
      traits.assignSelectionMarker(OdInt32(4 + i));
      out.drawPolyline(2, path.data() + i, &leader.m_normal);
    }
  }
  // A negative gap frames the note's text, the gap's size outside its box on every side.
  const double frameGap = vars.dimgap * leaderScaleFactor(vars) * sizeFactor;
  // DIMGAP -0.09 with DIMSCALE 50 and a size factor of 1 puts the frame 4.5 outside the box.
  if (frameGap < 0.0 && leader.m_annotationKind == OdDbLeaderImpl::kMText)
    drawLeaderTextFrame(out, leader, geometry, -frameGap);
}

// Encloses the vertices alone; the arrowhead, the underline and the text frame do not add to the
// box. A leader without vertices answers eInvalidExtents.
OdResult OdDbLeader::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  // The path the drawing's current annotation scale shows.
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  extents = OdGeExtents3d();
  for (const OdGePoint3d& point : leader.pathAtCurrentScale(this).vertices) extents.addPoint(point);
  return extents.isValidExtents() ? eOk : eInvalidExtents;
}

OdResult OdDbLeader::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  OdDbLeaderGeometry& geometry = leader.m_geometry;
  // Taken before the normal and the axis are transformed: its length afterwards shows how much the
  // matrix stretches across the text.
  OdGeVector3d yAxis = leader.m_normal.crossProduct(geometry.annotationAxis);
  geometry.annotationShift.transformBy(xform);
  geometry.blockShift.transformBy(xform);
  for (OdGePoint3d& point : geometry.vertices) point.transformBy(xform);
  leader.m_planePoint.transformBy(xform);
  leader.m_normal.transformBy(xform);
  if (!leader.m_normal.isZeroLength()) leader.m_normal.normalize();
  geometry.annotationAxis.transformBy(xform);
  // The axis has unit length beforehand, so its new length is the stretch along the text. A matrix
  // that doubles everything turns a box width of 5 into 10, and the axis is divided back to length
  // 1.
  const double axisLength = geometry.annotationAxis.length();
  if (axisLength > kLeaderZero) geometry.annotationAxis /= axisLength;
  leader.m_boxWidth *= axisLength;
  yAxis.transformBy(xform);
  leader.m_boxHeight *= yAxis.length();
  // Each scale's path moves with the leader.
  odDbTakeFiledScaleRecords(this, leader.m_scaleRecordsTaken);
  // The records keep paths of their own, which would stay behind if only m_geometry moved. They
  // hold no box size, so the axis is simply made unit again; contexts of another type are passed
  // over.
  if (const OdDbContextDataSet::Contexts* records = leader.annotationScaleRecords()) {
    for (const OdDbObjectContextDataPtr& each : *records) {
      auto* scaled = dynamic_cast<OdDbLeaderObjectContextData*>(each.get());
      if (!scaled) continue;
      OdDbLeaderGeometry& path = scaled->geometry;
      for (OdGePoint3d& point : path.vertices) point.transformBy(xform);
      path.annotationShift.transformBy(xform);
      path.blockShift.transformBy(xform);
      path.annotationAxis.transformBy(xform);
      if (!path.annotationAxis.isZeroLength()) path.annotationAxis.normalize();
    }
  }
  transformXdataByMatrix(xform);
  return eOk;
}

// ---- accessors ----

int OdDbLeader::numVertices() const {
  assertReadEnabled();
  return int(OdDbLeaderImpl::getImpl(this)->m_geometry.vertices.size());
}

OdGePoint3d OdDbLeader::vertexAt(int index) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& vertices = OdDbLeaderImpl::getImpl(this)->m_geometry.vertices;
  // An index out of range throws, unlike the curve queries, which return a code.
  if (index < 0 || size_t(index) >= vertices.size()) throw OdError(eInvalidIndex);
  return vertices[size_t(index)];
}

// Keeps all vertices added here in one plane. The first point fixes that plane, and later ones are
// dropped onto it along the normal: with normal z and a first point (0, 0, 5), the point (3, 4, 9)
// is stored as (3, 4, 5).
bool OdDbLeader::appendVertex(const OdGePoint3d& point) {
  assertWriteEnabled();
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  std::vector<OdGePoint3d>& vertices = leader.m_geometry.vertices;
  if (vertices.empty()) leader.m_planePoint = point;
  const OdGePoint3d projected = point.orthoProject(OdGePlane(leader.m_planePoint, leader.m_normal));
  // Compared after projection, so a point that differs from the last vertex only in height is
  // refused as well. False means that nothing was added.
  if (!vertices.empty() && projected.isEqualTo(vertices.back())) return false;
  vertices.push_back(projected);
  return true;
}

OdGeVector3d OdDbLeader::normal() const {
  assertReadEnabled();
  return OdDbLeaderImpl::getImpl(this)->m_normal;
}

// Makes a getter and two setters for one bool of the impl. The setters change that flag alone; the
// hookline flag and the box size are not worked out again.
#define LEADER_FLAG_MEMBERS(getter, on, off, field)                 \
  bool OdDbLeader::getter() const {                                 \
    assertReadEnabled();                                            \
    return OdDbLeaderImpl::getImpl(this)->field;                    \
  }                                                                 \
  void OdDbLeader::on() {                                           \
    assertWriteEnabled();                                           \
    OdDbLeaderImpl::getImpl(this)->field = true;                    \
  }                                                                 \
  void OdDbLeader::off() {                                          \
    assertWriteEnabled();                                           \
    OdDbLeaderImpl::getImpl(this)->field = false;                   \
  }
LEADER_FLAG_MEMBERS(isSplined, setToSplineLeader, setToStraightLeader, m_splinePath)
LEADER_FLAG_MEMBERS(hasArrowHead, enableArrowHead, disableArrowHead, m_arrowheadOn)
#undef LEADER_FLAG_MEMBERS

bool OdDbLeader::hasHookLine() const {
  // The stored flag, not a fresh answer from computeHookline.
  assertReadEnabled();
  return OdDbLeaderImpl::getImpl(this)->m_hooklinePresent;
}

OdDbObjectId OdDbLeader::dimensionStyle() const {
  assertReadEnabled();
  return OdDbLeaderImpl::getImpl(this)->m_dimStyleId;
}

// Stores the id without checking it; effectiveDimensionVariables reads it again at each call, so
// the next drawing uses the new style.
void OdDbLeader::setDimensionStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  OdDbLeaderImpl::getImpl(this)->m_dimStyleId = styleId;
}

// May be null, or name a note erased since, so test it before opening.
OdDbObjectId OdDbLeader::annotationObjId() const {
  assertReadEnabled();
  return OdDbLeaderImpl::getImpl(this)->m_annotationId;
}
