/*
 * Keeps the clip of a block reference: a 2D boundary in clip space, front and back distances, and
 * the matrices leading there. An inverted clip hides the inside, which a plain polygon cannot say,
 * so derivedBoundaryPoints builds a frame joined to the boundary by a thin slit, through
 * odDbSlitPolygon, and caches it. Drawing, the filers and the save conversion take that polygon
 * from it. The DWG file form has no inversion flag: convertForSaveVersion stores the true boundary
 * in an xrecord and puts the slit polygon in its place, and restoreInvertedClip reverses this.
 * Changing the definition must drop the cached extents and polygon.
 */
#include "db/core/index/OdDbSpatialFilter.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFilter, OdDbObject, OdDbFilterImpl, u"AcDbFilter")
ODDB_DEFINE_DRAWING_CLASS(OdDbSpatialFilter, OdDbFilter, OdDbSpatialFilterImpl,
                          u"AcDbSpatialFilter")

namespace {
// The filters are classes of the database module outside its fixed class map.
const OdDbExtraClassRow kFilterClasses[] = {
    {u"AcDbFilter", u"AcDbObject", u"", u"ObjectDBX Classes", 0, 0, 0, 0},
    {u"AcDbSpatialFilter", u"AcDbFilter", u"SPATIAL_FILTER", u"ObjectDBX Classes", 20, 0, 0, 384},
};
}  // namespace

// The base class is initialised before the class derived from it, and the rows are registered in
// the same order.
void odDbRegisterSpatialFilterClasses() {
  OdDbFilter::rxInitClass();
  OdDbSpatialFilter::rxInitClass();
  for (const OdDbExtraClassRow& row : kFilterClasses) odDbRegisterExtraClass(row);
}

void odDbUnregisterSpatialFilterClasses() {
  // Rows are taken in reverse, so the derived class leaves before its base; the two uninit calls
  // below keep that order too.
  for (auto it = std::rbegin(kFilterClasses); it != std::rend(kFilterClasses); ++it)
    odDbUnregisterExtraClass(it->name);
  OdDbSpatialFilter::rxUninitClass();
  OdDbFilter::rxUninitClass();
}

namespace {
bool hasDegenerateAxis(const OdGeMatrix3d& m) {
  // One axis of practically zero length makes the matrix impossible to invert.
  for (const OdGeVector3d& axis : {m.getCsXAxis(), m.getCsYAxis(), m.getCsZAxis()})
    if (axis.length() <= 1e-300) return true;
  return false;
}

// Identity stands in for a matrix that cannot be inverted, so callers may take inverse() of the
// result without a test of their own.
OdGeMatrix3d usable(const OdGeMatrix3d& m) { return hasDegenerateAxis(m) ? OdGeMatrix3d() : m; }

// The extents of the reference that holds the filter (filter -> "ACAD_FILTER" -> extension
// dictionary -> reference), in clip coordinates and grown by 5% per axis; invalid when the chain
// is broken or the reference has no extents.
OdGeExtents3d owningReferenceExtentsInClipSpace(const OdDbSpatialFilter* filter) {
  // The first id is the "ACAD_FILTER" dictionary. Step 0 opens it and moves to the extension
  // dictionary, step 1 opens that and moves to the reference, which is opened after the loop.
  OdDbObjectId id = filter->owningObjectId();
  for (int step = 0; step < 2 && !id.isNull(); ++step) {
    OdDbObjectPtr owner = id.openObject();
    if (owner.isNull()) return OdGeExtents3d();
    id = owner->owningObjectId();
  }
  OdDbObjectPtr owner = id.openObject();
  const OdDbEntity* reference = dynamic_cast<const OdDbEntity*>(owner.get());
  OdGeExtents3d box;
  OdGeMatrix3d insertion;
  if (!reference || reference->geometricExtents(box) != eOk || !box.isValidExtents() ||
      reference->getCompoundObjectTransform(insertion) != eOk)
    return OdGeExtents3d();
  // The extents come from the reference as inserted. Undoing the insertion together with the
  // inverse block matrix brings them to the space the clip matrix starts from.
  const OdGeMatrix3d toBlock = usable(insertion * usable(filter->inverseBlockMatrix())).inverse();
  // The right-hand factor applies first: back to the block, then into clip space.
  box.transformBy(usable(filter->clipMatrix()) * toBlock);
  // The margin keeps the frame off the geometry it surrounds: an axis running from 0 to 10 becomes
  // -0.5 to 10.5.
  const OdGeVector3d grow = box.diagonal() * 0.05;
  box.set(box.minPoint() - grow, box.maxPoint() + grow);
  return box;
}

// The first three rows of a matrix, row by row.
void readRows(OdGeMatrix3d& m, const double values[12]) {
  // Values are row-major with four to a row, so values[7] lands in row 1, column 3. The fourth row
  // of the matrix is left as it was.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) m.entry[row][column] = values[row * 4 + column];
}
}  // namespace

bool OdDbSpatialFilter::isEnabled() const {
  assertReadEnabled();
  return filterImpl()->m_enabled;
}

bool OdDbSpatialFilter::isInverted() const {
  assertReadEnabled();
  return filterImpl()->m_inverted;
}

OdGePoint2dArray OdDbSpatialFilter::boundary() const {
  assertReadEnabled();
  return filterImpl()->m_boundary;
}

OdGeMatrix3d OdDbSpatialFilter::clipMatrix() const {
  assertReadEnabled();
  return filterImpl()->m_clipMatrix;
}

OdGeMatrix3d OdDbSpatialFilter::inverseBlockMatrix() const {
  assertReadEnabled();
  return filterImpl()->m_inverseBlockMatrix;
}

void OdDbSpatialFilter::setInverseBlockMatrix(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  filterImpl()->m_inverseBlockMatrix = xform;
}

// The origin and normal are not given but derived, from the inverse of the clip matrix, so they
// agree with it. The inversion flag is left alone: an inverted filter stays inverted with its new
// points.
void OdDbSpatialFilter::setDefinition(const OdGePoint2dArray& points,
                                      const OdGeMatrix3d& clipMatrix, double frontDistance,
                                      double backDistance, bool enabled) {
  assertWriteEnabled();
  OdDbSpatialFilterImpl* impl = filterImpl();
  impl->m_boundary = points;
  impl->m_clipMatrix = clipMatrix;
  const OdGeMatrix3d toReference = usable(clipMatrix).inverse();
  impl->m_origin = toReference.getCsOrigin();
  impl->m_normal = toReference.getCsZAxis();
  impl->m_frontDistance = frontDistance;
  impl->m_backDistance = backDistance;
  // A distance equal to kOdDbSpatialFilterNoClip switches that side's clipping off; there is no
  // separate argument for it.
  impl->m_frontClip = frontDistance != kOdDbSpatialFilterNoClip;
  impl->m_backClip = backDistance != kOdDbSpatialFilterNoClip;
  impl->m_enabled = enabled;
  // Both caches were computed from the old boundary and distances. Without these two resets
  // boundaryExtents and derivedBoundaryPoints would go on answering for the old clip.
  impl->m_extentsValid = false;
  impl->m_derivedBoundary.clear();
}

void OdDbSpatialFilter::setDefinitionByPlane(const OdGePoint2dArray& points,
                                             const OdGeVector3d& normal, double elevation,
                                             double frontDistance, double backDistance,
                                             bool enabled) {
  // The rotation applies first, then the shift, so a point at the given elevation along the normal
  // gets z = 0 in clip space. Front and back distances therefore count from that plane.
  const OdGeMatrix3d clip = OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, -elevation)) *
                            OdGeMatrix3d::worldToPlane(normal);
  setDefinition(points, clip, frontDistance, backDistance, enabled);
}

void OdDbSpatialFilter::clipBoundaryForDraw(OdGiClipBoundary& boundary, bool& enabled,
                                            bool forPlot) const {
  assertReadEnabled();
  const OdDbSpatialFilterImpl* impl = filterImpl();
  boundary.m_vNormal = impl->m_normal;
  boundary.m_ptPoint = impl->m_origin;
  // An inverted clip is drawn as an ordinary one whose polygon is the slit frame, so the receiver
  // needs no notion of inversion.
  boundary.m_Points = impl->m_inverted ? derivedBoundaryPoints() : impl->m_boundary;
  boundary.m_xToClipSpace = usable(impl->m_clipMatrix);
  boundary.m_xInverseBlockRefXForm = usable(impl->m_inverseBlockMatrix);
  boundary.m_dFrontClipZ = impl->m_frontDistance;
  boundary.m_dBackClipZ = impl->m_backDistance;
  boundary.m_bClippingFront = impl->m_frontClip;
  boundary.m_bClippingBack = impl->m_backClip;
  bool drawFrame = false;
  if (OdDbDatabase* db = hostDatabase()) {
    const OdInt16 frame = OdDbDatabaseImpl::getImpl(db)->m_header.xclipframe;
    // A value of 1 shows the frame on screen and in plots; any other nonzero value shows it on
    // screen only. Without a database no frame is drawn.
    drawFrame = forPlot ? frame == 1 : frame != 0;
  }
  boundary.m_bDrawBoundary = drawFrame;
  enabled = impl->m_enabled;
}

// Gives the boundary as the user set it, not the slit polygon.
OdDbInvertedClipData OdDbSpatialFilter::invertedClipData() const {
  assertReadEnabled();
  const OdDbSpatialFilterImpl* impl = filterImpl();
  OdDbInvertedClipData data;
  data.points = impl->m_boundary;
  data.normal = impl->m_normal;
  // Undoes the shift made by setDefinitionByPlane: an elevation of 5 is stored as a z translation
  // of -5 and comes back as 5.
  data.elevation = -impl->m_clipMatrix.translation().z;
  data.frontDistance = impl->m_frontDistance;
  data.backDistance = impl->m_backDistance;
  data.enabled = impl->m_enabled;
  return data;
}

OdGeExtents3d OdDbSpatialFilter::boundaryExtents() const {
  assertReadEnabled();
  OdDbSpatialFilterImpl* impl = filterImpl();
  // Two points are enough, since they stand for opposite corners of a rectangle.
  if (impl->m_boundary.size() < 2) throw OdError(eNotInitializedYet);
  // A const method that fills its cache through the implementation object. Code that changes the
  // boundary or a clip distance has to clear m_extentsValid.
  if (!impl->m_extentsValid) {
    OdGeExtents3d box;
    // A side that does not clip takes the no-clip distance, negated for the back, so the box is
    // practically unbounded along z there.
    const double low = impl->m_backClip ? impl->m_backDistance : -kOdDbSpatialFilterNoClip;
    const double high = impl->m_frontClip ? impl->m_frontDistance : kOdDbSpatialFilterNoClip;
    for (const OdGePoint2d& p : impl->m_boundary) {
      box.addPoint(OdGePoint3d(p.x, p.y, low));
      box.addPoint(OdGePoint3d(p.x, p.y, high));
    }
    impl->m_extentsCache = box;
    impl->m_extentsValid = true;
  }
  return impl->m_extentsCache;
}

// The polygon is built on first demand and kept. The frame comes from the owning reference, or
// from the boundary's own extents when the filter is not attached to one or the reference has no
// extents.
OdGePoint2dArray OdDbSpatialFilter::derivedBoundaryPoints() const {
  assertReadEnabled();
  OdDbSpatialFilterImpl* impl = filterImpl();
  // A filled cache wins, including points that a reader or restoreInvertedClip put there, so a
  // stored polygon is not replaced by a newly computed one.
  if (!impl->m_derivedBoundary.isEmpty()) return impl->m_derivedBoundary;
  if (impl->m_boundary.size() < 2) return impl->m_boundary;
  OdGeExtents3d frame = owningReferenceExtentsInClipSpace(this);
  if (!frame.isValidExtents()) frame = boundaryExtents();
  OdGePoint2dArray polygon;
  bool built = false;
  if (frame.isValidExtents()) {
    try {
      built = odDbSlitPolygon(impl->m_boundary, OdGePoint2d(frame.minPoint().x, frame.minPoint().y),
                              OdGePoint2d(frame.maxPoint().x, frame.maxPoint().y), polygon);
    } catch (const OdError&) {
      built = false;
    }
  }
  // On failure the plain boundary is cached in place of the polygon. Callers get usable points,
  // and the attempt is not repeated until the cache is cleared.
  impl->m_derivedBoundary = built ? polygon : impl->m_boundary;
  return impl->m_derivedBoundary;
}

// ---- DWG ----

OdResult OdDbSpatialFilter::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSpatialFilterImpl* impl = filterImpl();
  auto readPoints = [filer](OdGePoint2dArray& points) {
    const OdInt16 count = filer->rdInt16();
    // The count is a signed 16-bit value; a negative one is reported as a damaged object before
    // any point is touched.
    if (count < 0) throw OdError(eDwgObjectImproperlyRead);
    points.clear();
    for (OdInt16 i = 0; i < count; ++i) points.append(filer->rdPoint2d());
  };
  readPoints(impl->m_boundary);
  impl->m_normal = filer->rdVector3d();
  impl->m_origin = filer->rdPoint3d();
  impl->m_enabled = filer->rdInt16() != 0;
  impl->m_frontClip = filer->rdInt16() != 0;
  // The distance is in the data only when its flag is nonzero. Reading it unconditionally would
  // shift every field after it.
  impl->m_frontDistance = impl->m_frontClip ? filer->rdDouble() : kOdDbSpatialFilterNoClip;
  impl->m_backClip = filer->rdInt16() != 0;
  impl->m_backDistance = impl->m_backClip ? filer->rdDouble() : kOdDbSpatialFilterNoClip;
  double values[12];
  for (double& v : values) v = filer->rdDouble();
  readRows(impl->m_inverseBlockMatrix, values);
  for (double& v : values) v = filer->rdDouble();
  readRows(impl->m_clipMatrix, values);
  impl->m_inverted = false;
  impl->m_derivedBoundary.clear();
  // Only filers other than files carry the inversion flag and the derived points. From a file the
  // filter arrives as not inverted, and restoreInvertedClip sets the flag later if the xrecord
  // allows it.
  if (filer->filerType() != OdDb::kFileFiler) {
    impl->m_inverted = filer->rdBool();
    if (impl->m_inverted) readPoints(impl->m_derivedBoundary);
  }
  impl->m_extentsValid = false;
  return eOk;
}

void OdDbSpatialFilter::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbSpatialFilterImpl* impl = filterImpl();
  auto writePoints = [filer](const OdGePoint2dArray& points) {
    filer->wrInt16(OdInt16(points.size()));
    for (const OdGePoint2d& p : points) filer->wrPoint2d(p);
  };
  writePoints(impl->m_boundary);
  filer->wrVector3d(impl->m_normal);
  filer->wrPoint3d(impl->m_origin);
  filer->wrInt16(impl->m_enabled ? 1 : 0);
  filer->wrInt16(impl->m_frontClip ? 1 : 0);
  // An unclipped side writes its flag alone, which is what the reader expects.
  if (impl->m_frontClip) filer->wrDouble(impl->m_frontDistance);
  filer->wrInt16(impl->m_backClip ? 1 : 0);
  if (impl->m_backClip) filer->wrDouble(impl->m_backDistance);
  for (const OdGeMatrix3d* m : {&impl->m_inverseBlockMatrix, &impl->m_clipMatrix})
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 4; ++column) filer->wrDouble(m->entry[row][column]);
  if (filer->filerType() != OdDb::kFileFiler) {
    filer->wrBool(impl->m_inverted);
    // The derived points may be built during this call if nobody has asked for them yet, so
    // writing can open the owning reference.
    if (impl->m_inverted) writePoints(derivedBoundaryPoints());
  }
}

// ---- DXF ----

OdResult OdDbSpatialFilter::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  filer->atSubclassData(u"AcDbFilter");
  if (!filer->atSubclassData(u"AcDbSpatialFilter")) return eOk;
  OdDbSpatialFilterImpl* impl = filterImpl();
  // Points arrive after their count; more points than announced is an error, fewer leave the
  // rest at the origin. The count only grows the array as far as points arrive.
  OdInt32 boundaryCount = 0, derivedCount = 0;
  // One index serves both point lists; the count groups 70 and 170 reset it, so each list must
  // directly follow its own count.
  int pointIndex = 0;
  // Group 40 has two meanings. It is the front distance only as the first 40 and before any 73;
  // later ones belong to the matrices. With front clipping off no distance is written, and the 73
  // seen before the matrices keeps their first value from being taken for one.
  bool seen40or73 = false;
  impl->m_boundary.clear();
  impl->m_derivedBoundary.clear();
  auto storePoint = [&](OdGePoint2dArray& points, OdInt32 count, const OdGePoint2d& p) {
    // A point with no count before it also fails here, because the count starts at zero.
    if (pointIndex >= count) throw OdError(eInvalidIndex);
    while (OdInt32(points.size()) <= pointIndex) points.append(OdGePoint2d());
    points[pointIndex++] = p;
  };
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code < 0) break;
    switch (code) {
      case 70:
        boundaryCount = std::max<OdInt32>(0, filer->rdInt16());
        pointIndex = 0;
        break;
      case 10:
        storePoint(impl->m_boundary, boundaryCount, filer->rdPoint2d());
        break;
      case 170:
        derivedCount = std::max<OdInt32>(0, filer->rdInt16());
        pointIndex = 0;
        break;
      case 12:
        storePoint(impl->m_derivedBoundary, derivedCount, filer->rdPoint2d());
        break;
      case 11:
        impl->m_origin = filer->rdPoint3d();
        break;
      case 210:
        impl->m_normal = filer->rdVector3d();
        break;
      case 71:
        impl->m_enabled = filer->rdInt16() != 0;
        break;
      case 72:
        impl->m_frontClip = filer->rdInt16() != 0;
        break;
      case 73:
        impl->m_backClip = filer->rdInt16() != 0;
        seen40or73 = true;
        break;
      case 41:
        impl->m_backDistance = filer->rdDouble();
        break;
      case 280:
        impl->m_inverted = filer->rdInt8() != 0;
        break;
      case 40: {
        if (!seen40or73) {
          impl->m_frontDistance = filer->rdDouble();
          seen40or73 = true;
          break;
        }
        // The two matrices: 24 values in a row. A group of another code ends them early and is
        // left for the loop; the rows not reached keep their values.
        double values[24];
        for (double& v : values) v = 0.0;
        values[0] = filer->rdDouble();
        int read = 1;
        // The next code is peeked at, not consumed, so a different group is still there for the
        // outer loop to handle.
        while (read < 24 && !filer->atEndOfObject() && filer->peekGroupCode() == 40) {
          filer->nextItem();
          values[read++] = filer->rdDouble();
        }
        // The inverse block matrix comes first, the clip matrix second. With 12 to 23 values only
        // the first is complete and gets stored; with fewer, neither changes.
        if (read == 24) {
          readRows(impl->m_inverseBlockMatrix, values);
          readRows(impl->m_clipMatrix, values + 12);
        } else if (read >= 12) {
          readRows(impl->m_inverseBlockMatrix, values);
        }
        break;
      }
      default:
        break;
    }
  }
  // Done after the loop because the flags are final only then. A distance that arrived for a side
  // that does not clip is replaced by the no-clip value.
  if (!impl->m_frontClip) impl->m_frontDistance = kOdDbSpatialFilterNoClip;
  if (!impl->m_backClip) impl->m_backDistance = kOdDbSpatialFilterNoClip;
  impl->m_extentsValid = false;
  return eOk;
}

void OdDbSpatialFilter::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbSpatialFilterImpl* impl = filterImpl();
  filer->wrSubclassMarker(u"AcDbFilter");
  filer->wrSubclassMarker(u"AcDbSpatialFilter");
  // The count has to precede the points, since the reader rejects points beyond the announced
  // number.
  filer->wrInt16(70, OdInt16(impl->m_boundary.size()));
  for (const OdGePoint2d& p : impl->m_boundary) filer->wrPoint2d(10, p);
  filer->wrVector3d(210, impl->m_normal);
  filer->wrPoint3d(11, impl->m_origin);
  filer->wrInt16(71, impl->m_enabled ? 1 : 0);
  filer->wrInt16(72, impl->m_frontClip ? 1 : 0);
  if (impl->m_frontClip) filer->wrDouble(40, impl->m_frontDistance);
  // Group 73 must stay ahead of the matrices: when front clipping is off, it is what tells the
  // reader that the next 40 is a matrix value.
  filer->wrInt16(73, impl->m_backClip ? 1 : 0);
  if (impl->m_backClip) filer->wrDouble(41, impl->m_backDistance);
  for (const OdGeMatrix3d* m : {&impl->m_inverseBlockMatrix, &impl->m_clipMatrix})
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 4; ++column) filer->wrDouble(40, m->entry[row][column]);
  if (filer->filerType() != OdDb::kFileFiler) {
    filer->wrInt8(280, impl->m_inverted ? 1 : 0);
    if (impl->m_inverted) {
      const OdGePoint2dArray derived = derivedBoundaryPoints();
      filer->wrInt32(170, OdInt32(derived.size()));
      for (const OdGePoint2d& p : derived) filer->wrPoint2d(12, p);
    }
  }
}

// ---- the slit polygon of an inverted clip ----

namespace {
// Offset along the frame side between the two edges of the slit. One edge runs through the vertex
// itself and the other is shifted once, to either side, so the finished slit is this wide.
constexpr double kSlitHalfWidth = 0.00004;

// The z part of the 3D cross product: positive when b lies counterclockwise of a, zero when they
// are parallel.
double cross(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Measures to the infinite line through a and b, not to the segment. When the two coincide it
// falls back to the distance from that point.
double distanceToLine(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const OdGeVector2d d = b - a;
  const double length = d.length();
  return length > 0.0 ? std::fabs(cross(d, p - a)) / length : (p - a).length();
}

// The point where the infinite line through `origin` along `direction` meets segment a-b.
bool lineMeetsSegment(const OdGePoint2d& origin, const OdGeVector2d& direction,
                      const OdGePoint2d& a, const OdGePoint2d& b, OdGePoint2d& at) {
  const OdGeVector2d edge = b - a;
  const double denominator = cross(direction, edge);
  if (std::fabs(denominator) < 1e-300) return false;
  // u is the fraction of the way from a to b. For origin (3, 5), direction (0, -1), a (0, 0) and b
  // (10, 0) it is 3 / 10, giving the point (3, 0).
  const double u = cross(direction, origin - a) / denominator;
  if (u < 0.0 || u > 1.0) return false;
  at = a + edge * u;
  return true;
}

// True only for a proper crossing, with the ends of each segment strictly on opposite sides of the
// other. Touching ends and collinear overlap do not count.
bool segmentsCross(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c,
                   const OdGePoint2d& d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
         ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

// Compares each pair of edges that are not neighbours, so the cost grows with the square of the
// point count. Neighbours share a vertex and are skipped.
bool isSimple(const std::vector<OdGePoint2d>& ring) {
  const std::size_t m = ring.size();
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = i + 2; j < m; ++j) {
      if (i == 0 && j == m - 1) continue;  // adjacent through the closing edge
      if (segmentsCross(ring[i], ring[(i + 1) % m], ring[j], ring[(j + 1) % m])) return false;
    }
  return true;
}
}  // namespace

// Joins the boundary to the frame: pick the vertex V nearest a frame side, drop a perpendicular to
// its foot F, find where a parallel line slightly beside it meets the boundary (P), and thread the
// frame corners between those two edges. Returns false, with the output untouched, when no such
// ring can be made; an empty boundary raises an error.
bool odDbSlitPolygon(const OdGePoint2dArray& boundary, const OdGePoint2d& frameMin,
                     const OdGePoint2d& frameMax, OdGePoint2dArray& polygon) {
  std::vector<OdGePoint2d> pts;
  if (boundary.isEmpty()) throw OdError(eInvalidIndex);
  // Two points are opposite corners: (2, 3) and (4, 5) become (2, 5), (4, 5), (4, 3), (2, 3).
  if (boundary.size() == 2) {
    const OdGePoint2d p0 = boundary[0], p1 = boundary[1];
    pts = {OdGePoint2d(p0.x, p1.y), p1, OdGePoint2d(p1.x, p0.y), p0};
  } else {
    pts.assign(boundary.begin(), boundary.end());
  }
  const int n = int(pts.size());
  const OdGePoint2d c[4] = {
      OdGePoint2d(frameMin.x, frameMin.y), OdGePoint2d(frameMin.x, frameMax.y),
      OdGePoint2d(frameMax.x, frameMax.y), OdGePoint2d(frameMax.x, frameMin.y)};
  // Accepts any index, negative too: corner(-1) is c[3]. The corners run clockwise from the lower
  // left, and side k goes from corner(k) to corner(k + 1).
  auto corner = [&c](int k) { return c[((k % 4) + 4) % 4]; };

  // The vertex nearest to a frame side; the first minimum wins.
  int v = -1, k = -1;
  double best = 0.0;
  for (int i = 0; i < n; ++i)
    for (int line = 0; line < 4; ++line) {
      const double distance = distanceToLine(pts[std::size_t(i)], corner(line), corner(line + 1));
      if (v < 0 || distance < best) best = distance, v = i, k = line;
    }
  if (v < 0) return false;
  const OdGePoint2d V = pts[std::size_t(v)];
  OdGeVector2d d = corner(k + 1) - corner(k);
  // A frame side without length gives no direction to divide by.
  if (d.length() <= 0.0) return false;
  d = d / d.length();
  // Projects V onto the side. With V = (2, 5) and the left side of a frame from (0, 0) to (10,
  // 10), F is (0, 5).
  const OdGePoint2d F = corner(k) + d * ((V - corner(k)).x * d.x + (V - corner(k)).y * d.y);
  const OdGeVector2d across = F - V;
  // When V lies on the frame side, F equals V and gives no direction, so the perpendicular to the
  // side is used.
  const OdGeVector2d slitDirection = across.length() > 0.0 ? across : OdGeVector2d(-d.y, d.x);

  // Where the two sides of the slit leave the boundary: the meeting nearest to V.
  int j = -1;
  OdGePoint2d P;
  OdGeVector2d offset;
  double nearest = 0.0;
  // Both shifts are tried because often only one hits the boundary close to V. For V = (2, 5) in
  // the rectangle above, the lower shift meets the left edge at (2, 4.99996), while the upper one
  // passes above the rectangle.
  for (double side : {-kSlitHalfWidth, kSlitHalfWidth}) {
    const OdGeVector2d o = d * side;
    for (int i = 0; i < n; ++i) {
      OdGePoint2d at;
      if (!lineMeetsSegment(V + o, slitDirection, pts[std::size_t(i)],
                            pts[std::size_t((i + 1) % n)], at))
        continue;
      const double distance = (at - V).length();
      if (j < 0 || distance < nearest) nearest = distance, j = i, P = at, offset = o;
    }
  }
  if (j < 0) return false;
  // The slit leaves through the edge that closes the ring onto V (V first, the edge last): with
  // the points taken in file order the walk below would skip the whole boundary. Starting the
  // ring one point later keeps every point and makes it the usual edge before V.
  if (v == 0 && j == n - 1 && n > 1) {
    // In the rectangle example V is point 0 and the edge hit is the last one, 3. After rotation V
    // is point 3 and the edge is 2, so the points between them in the walk are none.
    std::rotate(pts.begin(), pts.begin() + 1, pts.end());
    v = n - 1;
    j = n - 2;
  }

  std::vector<OdGePoint2d> out;
  // Room for all boundary points plus P, two points on the frame side and four corners.
  out.reserve(std::size_t(n) + 7);
  const int lo = std::min(j, v), hi = std::max(j, v);
  for (int i = 0; i <= lo; ++i) out.push_back(pts[std::size_t(i)]);
  // Starts at one end of the side the slit reaches and goes round the other three sides to its
  // other end.
  OdGePoint2d corners[4] = {corner(k), corner(k - 1), corner(k - 2), corner(k + 1)};
  std::size_t firstCorner;
  // If the cut edge comes before V, the walk goes out along the shifted side and returns through F
  // to V. Otherwise V has just been added, so it goes out through F and returns on the shifted
  // side to P.
  if (j < v) {
    out.push_back(P);
    out.push_back(F + offset);
    firstCorner = out.size();
    out.insert(out.end(), corners, corners + 4);
    out.push_back(F);
    out.push_back(V);
  } else {
    out.push_back(F);
    firstCorner = out.size();
    out.insert(out.end(), corners, corners + 4);
    out.push_back(F + offset);
    out.push_back(P);
  }
  // Walk the frame the short way round from the slit.
  const OdGePoint2d s1 = out[firstCorner - 1], s2 = out[firstCorner + 4];
  // In the right order the two end pieces add up to the side less the slit: 4.99996 + 5 against 10
  // in the example, so the corners stay. In the wrong order the pieces overlap across the slit,
  // the sum exceeds the side, and the corners are reversed.
  if ((out[firstCorner + 3] - out[firstCorner]).length() <
      (s1 - out[firstCorner]).length() + (out[firstCorner + 3] - s2).length())
    std::reverse(out.begin() + std::ptrdiff_t(firstCorner),
                 out.begin() + std::ptrdiff_t(firstCorner + 4));
  for (int i = hi + 1; i < n; ++i) out.push_back(pts[std::size_t(i)]);

  std::vector<OdGePoint2d> ring = out;
  // A repeated closing point is dropped for the test only; the polygon handed back keeps it.
  if (ring.size() > 1 && ring.back().isEqualTo(ring.front())) ring.pop_back();
  if (ring.size() <= 2 || !isSimple(ring)) return false;
  polygon.clear();
  for (const OdGePoint2d& p : out) polygon.append(p);
  return true;
}

// ---- inverted clips and the file formats ----

namespace {
constexpr const OdChar* kRoundTripXrecord = u"ACAD_XREC_ROUNDTRIP";
constexpr const OdChar* kInvertedMarker = u"ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const OdChar* kCompareMarker = u"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";

// Gives the null id when there is no live extension dictionary or it is not a dictionary of
// entries.
OdDbObjectId roundTripXrecordId(const OdDbObject* filter) {
  if (filter->xdictionaryId().isNullOrErased()) return OdDbObjectId();
  OdDbObjectPtr xdict = filter->xdictionaryId().openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get());
  return entries ? entries->findIdByName(kRoundTripXrecord) : OdDbObjectId();
}
}  // namespace

// Acts only for an inverted filter, a version above 16 and round-trip saving switched on. The
// chain holds a marker, the true boundary, a second marker and the slit polygon; the copy of the
// polygon lets the restore detect a boundary edited in between.
void OdDbSpatialFilterImpl::convertForSaveVersion(OdDbObject* filter, int version) {
  if (version <= 16 || !odDbSaveRoundTrip(filter) || !m_inverted) return;
  // Taken before m_boundary is overwritten, since the polygon is derived from it.
  const OdGePoint2dArray derived = OdDbSpatialFilter::cast(filter)->derivedBoundaryPoints();
  // Fewer than three derived points means no polygon was built, as when a two-point boundary fell
  // back to itself, so the boundary is left unconverted.
  if (m_boundary.size() < 2 || derived.size() < 3) return;
  OdResBufPtr chain = OdResBuf::newRb(102, OdString(kInvertedMarker));
  OdResBuf* tail = chain.get();
  auto appendPoints = [&tail](const OdGePoint2dArray& points) {
    for (const OdGePoint2d& p : points)
      tail = tail->setNext(OdResBuf::newRb(10, OdGePoint3d(p.x, p.y, 0.0)).get());
  };
  appendPoints(m_boundary);
  tail = tail->setNext(OdResBuf::newRb(102, OdString(kCompareMarker)).get());
  appendPoints(derived);
  OdDbXrecordPtr xrecord;
  filter->xdictEntryForWrite(xrecord, kRoundTripXrecord);
  if (xrecord.isNull()) return;
  xrecord->setFromRbChain(chain.get());
  filter->assertWriteEnabled();
  // The last step, reached only once the xrecord holds the true boundary; replacing it earlier
  // would lose the boundary whenever the xrecord could not be had.
  m_boundary = derived;
}

// Reverses convertForSaveVersion after a load. The xrecord is erased whether or not its contents
// were accepted, so it does not outlive the restore.
void OdDbSpatialFilterImpl::restoreInvertedClip(OdDbObject* filter) {
  const OdDbObjectId xrecordId = roundTripXrecordId(filter);
  if (xrecordId.isNullOrErased()) return;
  OdDbObjectPtr object = xrecordId.openObject(OdDb::kForWrite);
  OdDbXrecordPtr xrecord = OdDbXrecord::cast(object.get());
  if (xrecord.isNull()) return;
  OdResBufPtr chain = xrecord->rbChain();
  if (!chain.isNull() && chain->restype() == 102 &&
      chain->getString() == OdString(kInvertedMarker)) {
    OdGePoint2dArray own, compare;
    bool inCompare = false;
    for (const OdResBuf* item = chain->next(); item; item = item->next()) {
      if (item->restype() == 102) {
        // Any other marker ends the reading; points gathered before it still count.
        if (item->getString() != OdString(kCompareMarker)) break;
        inCompare = true;
      } else if (item->restype() == 10) {
        const OdGePoint3d p = item->getPoint3d();
        (inCompare ? compare : own).append(OdGePoint2d(p.x, p.y));
      }
    }
    // Inversion comes back only if the current boundary still equals the saved polygon point by
    // point. If it was changed meanwhile, the changed boundary stands as an ordinary clip.
    bool matches = inCompare && compare.size() == m_boundary.size();
    for (std::size_t i = 0; matches && i < compare.size(); ++i)
      matches = compare[i].isEqualTo(m_boundary[i]);
    if (matches && !own.isEmpty()) {
      filter->assertWriteEnabled();
      m_inverted = true;
      // The polygon just loaded becomes the cache before the true boundary replaces it, so it need
      // not be built again.
      m_derivedBoundary = m_boundary;
      m_boundary = own;
      bool same = m_derivedBoundary.size() == m_boundary.size();
      for (std::size_t i = 0; same && i < own.size(); ++i)
        same = m_derivedBoundary[i].isEqualTo(m_boundary[i]);
      // Equal lists mean that what was saved was the boundary itself, not a slit polygon. Emptying
      // the cache lets derivedBoundaryPoints try again.
      if (same) m_derivedBoundary.clear();
      m_extentsValid = false;
    }
  }
  xrecord->setErasedState(true);
  xrecord.release();
  object.release();
  // The dictionary keeps the erased entry; with nothing else alive in it, it goes too.
  if (OdDbObjectPtr xdict = filter->xdictionaryId().openObject(OdDb::kForWrite)) {
    const OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get());
    bool anyAlive = false;
    if (entries)
      for (const auto& entry : entries->entries()) anyAlive |= !entry.second.isNullOrErased();
    if (entries && !anyAlive) xdict->setErasedState(true);
  }
}

// ---- lookup ----

OdDbSpatialFilterPtr odDbSpatialFilterOf(const OdDbObject* reference) {
  if (!reference || !reference->isInDatabase() || reference->xdictionaryId().isNullOrErased())
    return OdDbSpatialFilterPtr();
  OdDbObjectPtr xdict = reference->xdictionaryId().openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get());
  if (!entries) return OdDbSpatialFilterPtr();
  const OdDbObjectId filtersId = entries->findIdByName(u"ACAD_FILTER");
  if (filtersId.isNullOrErased()) return OdDbSpatialFilterPtr();
  OdDbObjectPtr filters = filtersId.openObject();
  const OdDbEntryDictionary* filterEntries = odDbEntryDictionary(filters.get());
  // An object that opens but is no dictionary is an error, unlike one that does not open, which
  // counts as having no filter.
  if (!filters.isNull() && !filterEntries) throw OdError_NotThatKindOfClass();
  if (!filterEntries) return OdDbSpatialFilterPtr();
  const OdDbObjectId spatialId = filterEntries->findIdByName(u"SPATIAL");
  if (spatialId.isNullOrErased()) return OdDbSpatialFilterPtr();
  OdDbObjectPtr object = spatialId.openObject();
  if (object.isNull()) return OdDbSpatialFilterPtr();
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::cast(object.get());
  // Something stored under "SPATIAL" that is not a spatial filter raises an error, so callers can
  // tell it from an absent clip.
  if (filter.isNull()) throw OdError_NotThatKindOfClass();
  return filter;
}
