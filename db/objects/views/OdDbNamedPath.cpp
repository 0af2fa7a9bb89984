/*
 * Stores paths that are either a reference to a curve entity or a single point, and turns them
 * into geometry on request. The public base class handles the open checks, the base object's data
 * and the DXF subclass marker, then hands over to the implementation object, where one template
 * reads and writes the version and value for both kinds. Overloads chosen by the value's type
 * supply the filer calls and the DXF group code. Geometry is not stored: a curve path opens its
 * entity at each request and converts it, while a point path builds a segment from its point.
 */
#include "db/objects/views/OdDbNamedPath.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/entity/OdEntityContainer.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/objects/views/OdDbMotionPath.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbNamedPath, OdDbObject, u"OdDbNamedPath")
ODDB_DEFINE_DRAWING_CLASS(OdDbCurvePath, OdDbNamedPath, OdDbCurvePathImpl, u"AcDbCurvePath")
ODDB_DEFINE_DRAWING_CLASS(OdDbPointPath, OdDbNamedPath, OdDbPointPathImpl, u"AcDbPointPath")

namespace {
constexpr OdInt32 kNamedPathVersion = 1;

OdDbNamedPathImpl* namedImpl(const OdDbObject* path) { return OdDbNamedPathImpl::getImpl(path); }

// The version group that starts a path's own DXF groups: 67 when something else comes, 1 for a
// version this program does not know.
OdResult readDxfVersion(OdDbDxfFiler* filer) {
  // The boundary test comes first, so a record that ends right after its marker answers
  // eInvalidGroupCode and nothing is consumed.
  if (odDbPathAtBoundary(filer) || filer->peekGroupCode() != 90) return eInvalidGroupCode;
  filer->nextItem();
  return filer->rdInt32() == kNamedPathVersion ? eOk : eMakeMeProxy;
}

// The value of each kind of path in either format.
void readPathValue(OdDbDwgFiler* filer, OdDbObjectId& id) { id = filer->rdHardPointerId(); }
void readPathValue(OdDbDwgFiler* filer, OdGePoint3d& point) { point = filer->rdPoint3d(); }
void writePathValue(OdDbDwgFiler* filer, const OdDbObjectId& id) { filer->wrHardPointerId(id); }
void writePathValue(OdDbDwgFiler* filer, const OdGePoint3d& point) { filer->wrPoint3d(point); }
// The argument serves only to choose the overload by type; its value isn't read. The codes must
// agree with those in the DXF writePathValue overloads, or a written path would not be read back.
constexpr int pathValueGroup(const OdDbObjectId&) { return 340; }
constexpr int pathValueGroup(const OdGePoint3d&) { return 10; }
void readPathValue(OdDbDxfFiler* filer, OdDbObjectId& id) { id = filer->rdObjectId(); }
void readPathValue(OdDbDxfFiler* filer, OdGePoint3d& point) { point = filer->rdPoint3d(); }
void writePathValue(OdDbDxfFiler* filer, const OdDbObjectId& id) { filer->wrObjectId(340, id); }
void writePathValue(OdDbDxfFiler* filer, const OdGePoint3d& point) { filer->wrPoint3d(10, point); }

// The polyline's points as a 3D polyline, the first again at the end of a closed one; none
// taken is 4.
OdResult polylineOf(OdGePoint3dArray& points, bool closed, std::unique_ptr<OdGeCurve3d>& curve) {
  if (points.isEmpty()) return eNotApplicable;
  // The first point is copied before the append, because a reference into the array could dangle
  // if the array grows. A closed square of 4 vertices becomes 5 points, the last equal to the
  // first.
  if (closed) points.append(OdGePoint3d(points.first()));
  curve = std::make_unique<OdGePolyline3d>(points);
  return eOk;
}

// A polyline without an entity container gets no calls at all, so the caller's point list stays
// empty and polylineOf answers eNotApplicable.
void forEachVertex(const OdDbEntity* polyline, const std::function<void(OdDbEntity*)>& apply) {
  if (const OdEntityContainer* vertices = OdDbObjectImpl::getImpl(polyline)->entityContainer())
    vertices->forEachOwnedEntity(apply);
}

// Tries each supported class in turn and builds the matching curve. The raw pointers are used
// after the smart pointers from the casts are gone, so the caller must keep the entity open
// throughout. An unsupported class or an empty polyline leaves curve as it came in.
OdResult curveOf(const OdDbObject* entity, std::unique_ptr<OdGeCurve3d>& curve) {
  if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
    curve = std::make_unique<OdGeLineSeg3d>(line->startPointValue(), line->endPointValue());
  } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
    auto circle =
        std::make_unique<OdGeCircArc3d>(arc->centerPoint(), arc->normalValue(), arc->radiusValue());
    // The constructor is given no angles, so the arc's limits have to be set before the curve is
    // handed over; otherwise they would be lost.
    circle->setAngles(arc->startAngleValue(), arc->endAngleValue());
    curve = std::move(circle);
  } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    curve = std::make_unique<OdGeCircArc3d>(circle->centerPoint(), circle->normalValue(),
                                            circle->radiusValue());
  } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    // The ellipse's own parameters: the arc traces the entity from its start to its end.
    const OdGeVector3d major = ellipse->majorAxisVector();
    const OdGeVector3d minor = ellipse->minorAxisVector();
    double start = 0.0, end = 0.0;
    ellipse->startParameter(start);
    ellipse->endParameter(end);
    curve = std::make_unique<OdGeEllipArc3d>(ellipse->centerPoint(), major.normal(), minor.normal(),
                                             major.length(), minor.length(), start, end);
  } else if (const OdDbPolyline* light = OdDbPolyline::cast(entity).get()) {
    OdGePoint3dArray points;
    for (unsigned i = 0; i < light->vertexCount(); ++i) points.append(light->point3dAt(i));
    return polylineOf(points, light->isClosed(), curve);
  } else if (const OdDb2dPolyline* flat = OdDb2dPolyline::cast(entity).get()) {
    // A simple or curve-fit polyline runs through its own vertices, a spline-fit one through
    // the fitted points; the positions are in the polyline's plane.
    const int wanted = flat->polylineKind() <= 1 ? 0 : 2;
    // One matrix serves all the vertices, since they share the polyline's normal.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(flat->normal());
    OdGePoint3dArray points;
    forEachVertex(flat, [&](OdDbEntity* owned) {
      if (const OdDb2dVertex* vertex = OdDb2dVertex::cast(owned).get())
        if (vertex->vertexKind() == wanted) points.append(vertex->position().transformBy(toWorld));
    });
    return polylineOf(points, flat->isClosed(), curve);
  } else if (const OdDb3dPolyline* poly = OdDb3dPolyline::cast(entity).get()) {
    const bool splined = poly->splineKind() != 0;
    OdGePoint3dArray points;
    forEachVertex(poly, [&](OdDbEntity* owned) {
      const OdDb3dPolylineVertex* vertex = OdDb3dPolylineVertex::cast(owned).get();
      if (!vertex) return;
      const int kind = vertex->vertexKind();
      // Kind 0 is taken in either case, kind 1 only without a spline and kind 2 only with one. In
      // a splined polyline, vertices of kinds 1, 1, 2, 2, 2 give three points; without a spline
      // the same list would give two.
      if (kind == 0 || (kind == 1 && !splined) || (kind == 2 && splined))
        points.append(vertex->position());
    });
    return polylineOf(points, poly->isClosed(), curve);
  } else if (const OdDbSpline* spline = OdDbSpline::cast(entity).get()) {
    curve = std::make_unique<OdGeNurbCurve3d>(spline->nurbsCurve());
  } else {
    return eNotApplicable;
  }
  return eOk;
}
}  // namespace

// Tells whether an entity is of a class that a path can follow; derived classes count too. It
// doesn't promise a curve: a polyline without vertices passes here, yet geometry answers
// eNotApplicable for it. A null id or an object that can't be opened is not valid.
bool odIsValidPathEntity(const OdDbObjectId& id) {
  if (id.isNull()) return false;
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull()) return false;
  // These are the eight classes that curveOf converts, and the two lists must change together: a
  // class added only there would be turned away here first.
  for (OdRxClass* cls :
       {OdDbLine::desc(), OdDbArc::desc(), OdDbCircle::desc(), OdDbEllipse::desc(),
        OdDbPolyline::desc(), OdDb2dPolyline::desc(), OdDb3dPolyline::desc(), OdDbSpline::desc()})
    if (cls && object->isKindOf(cls)) return true;
  return false;
}

// ---- the path base ------------------------------------------------------------------------------

OdResult OdDbNamedPath::getGeometry(std::unique_ptr<OdGeCurve3d>& curve) const {
  assertReadEnabled();
  // Cleared before the call, so a failure leaves the caller with a null curve and not one from an
  // earlier request.
  curve.reset();
  return namedImpl(this)->geometry(curve);
}

OdResult OdDbNamedPath::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  return namedImpl(this)->readOwnDwg(filer);
}

void OdDbNamedPath::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  namedImpl(this)->writeOwnDwg(filer);
}

OdResult OdDbNamedPath::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  // The marker is the name of the object's actual class, which lets one function serve both kinds
  // of path. Without that marker the value stays as it was and the read still succeeds.
  if (!filer->atSubclassData(isA()->name())) return eOk;
  return namedImpl(this)->readOwnDxf(filer);
}

void OdDbNamedPath::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(isA()->name());
  namedImpl(this)->writeOwnDxf(filer);
}

// ---- the path's own fields ----------------------------------------------------------------------

template <class Value>
OdResult OdDbNamedPathOfImpl<Value>::readOwnDwg(OdDbDwgFiler* filer) {
  // An unknown version returns before m_value is touched, as the layout of what follows is known
  // only for version 1.
  if (filer->rdInt32() != kNamedPathVersion) return eMakeMeProxy;
  readPathValue(filer, m_value);
  return eOk;
}

template <class Value>
void OdDbNamedPathOfImpl<Value>::writeOwnDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(kNamedPathVersion);
  writePathValue(filer, m_value);
}

template <class Value>
OdResult OdDbNamedPathOfImpl<Value>::readOwnDxf(OdDbDxfFiler* filer) {
  if (const OdResult version = readDxfVersion(filer); version != eOk) return version;
  // Groups with other codes are passed over, and a repeated one overwrites the value: with two 340
  // groups the second stays. With none, the value is unchanged and the answer is still eOk.
  while (!odDbPathAtBoundary(filer))
    if (filer->nextItem() == pathValueGroup(m_value)) readPathValue(filer, m_value);
  return eOk;
}

template <class Value>
void OdDbNamedPathOfImpl<Value>::writeOwnDxf(OdDbDxfFiler* filer) const {
  // The version must directly follow the subclass marker, because readDxfVersion accepts nothing
  // else there.
  filer->wrInt32(90, kNamedPathVersion);
  writePathValue(filer, m_value);
}

// The template's member functions are defined only in this source file, so both value types are
// instantiated here for other files to link against. These lines must stay below the definitions.
template class OdDbNamedPathOfImpl<OdDbObjectId>;
template class OdDbNamedPathOfImpl<OdGePoint3d>;

// ---- curve path ---------------------------------------------------------------------------------

OdDbObjectId OdDbCurvePath::entityId() const {
  assertReadEnabled();
  return static_cast<const OdDbCurvePathImpl*>(namedImpl(this))->m_value;
}

void OdDbCurvePath::setEntityId(const OdDbObjectId& id) {
  assertWriteEnabled();
  // The id is stored without a check; an unsuitable entity shows up only when geometry is asked
  // for.
  static_cast<OdDbCurvePathImpl*>(namedImpl(this))->m_value = id;
}

OdResult OdDbCurvePathImpl::geometry(std::unique_ptr<OdGeCurve3d>& curve) const {
  if (!odIsValidPathEntity(m_value)) return eNotApplicable;
  // The check above opened the entity through its own pointer and has let it go, so it is opened
  // again here and held until the curve is built.
  OdDbObjectPtr entity = m_value.openObject(OdDb::kForRead);
  if (entity.isNull()) return eNotApplicable;
  // Only OdError is turned into a result; any other exception passes on to the caller.
  try {
    return curveOf(entity.get(), curve);
  } catch (const OdError&) {
    // A degenerate entity (a zero normal, an inconsistent spline) makes no curve.
    curve.reset();
    return eNotApplicable;
  }
}

// ---- point path ---------------------------------------------------------------------------------

OdGePoint3d OdDbPointPath::point() const {
  assertReadEnabled();
  return static_cast<const OdDbPointPathImpl*>(namedImpl(this))->m_value;
}

void OdDbPointPath::setPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  static_cast<OdDbPointPathImpl*>(namedImpl(this))->m_value = point;
}

OdResult OdDbPointPathImpl::geometry(std::unique_ptr<OdGeCurve3d>& curve) const {
  // The segment starts and ends at the same point, so a point path has a curve of zero length and,
  // unlike a curve path, never answers eNotApplicable.
  curve = std::make_unique<OdGeLineSeg3d>(m_value, m_value);
  return eOk;
}
