// The body as drawing entities: explode into one entity per face (or a one-face body into its
// boundary curves), and one face, edge or vertex as an entity of its own. What is handed out
// is placed by the body's transform, which the split models and the edge curves do not carry.
#include "modeler/entities/OdModelerGeometryExplode.h"
#include <climits>
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {

// The angle of a point about the centre, in the plane frame the normal gives by the arbitrary
// axis rule (the frame an arc entity measures its angles in).
double angleInArcPlane(const OdGePoint3d& point, const OdGePoint3d& center,
                       const OdGeVector3d& normal) {
  // The arc's frame comes from the normal alone, so equal normals always give the same zero
  // direction. atan2 answers from -pi to pi, and the shift below brings negative angles into the
  // range from 0 up to 2 pi. With normal +Z, a point straight below the centre has offset (0, -1),
  // which gives -pi/2 and is returned as 3 pi/2.
  OdGeVector3d xAxis, yAxis, zAxis;
  OdGeMatrix3d::arbitraryAxis(normal, xAxis, yAxis, zAxis);
  const OdGeVector3d offset = point - center;
  double angle = std::atan2(offset.dotProduct(yAxis), offset.dotProduct(xAxis));
  if (angle < 0.0) angle += 2.0 * M_PI;
  return angle;
}

// The radii are compared before closure is tested, so a full turn with unequal radii stays an
// ellipse and only equal radii can reach the circle and arc branches.
OdDbEntityPtr entityOfEllipticalArc(const OdGeEllipArc3d& arc) {
  const OdGeVector3d normal = arc.normal().normal();
  if (std::fabs(arc.majorRadius() - arc.minorRadius()) > OdGeContext::gTol.equalPoint()) {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    // The entity takes its shape as a major axis vector plus this ratio: radii 4 and 2 give a
    // vector of length 4 and a ratio of 0.5. The same ratio then converts the arc's start and end
    // angles into ellipse parameters.
    const double ratio = arc.minorRadius() / arc.majorRadius();
    ellipse->setDefinition(arc.center(), normal, arc.majorAxis().normal() * arc.majorRadius(),
                           ratio);
    ellipse->setStartParamValue(odEllipseParamFromAngle(arc.startAng(), ratio));
    ellipse->setEndParamValue(odEllipseParamFromAngle(arc.endAng(), ratio));
    return ellipse;
  }
  if (arc.isClosed()) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(arc.center());
    circle->setNormalValue(normal);
    circle->setRadiusValue(arc.majorRadius());
    return circle;
  }
  OdDbArcPtr entity = OdDbArc::createObject();
  entity->setCenterPoint(arc.center());
  entity->setRadiusValue(arc.majorRadius());
  entity->setNormalValue(normal);
  // The angles are measured again from the end points because startAng() and endAng() count from
  // the arc's own major axis, while the entity counts from the axis derived from its normal.
  // Copying them would turn the arc about its centre whenever the two axes differ.
  entity->setStartAngleValue(angleInArcPlane(arc.startPoint(), arc.center(), normal));
  entity->setEndAngleValue(angleInArcPlane(arc.endPoint(), arc.center(), normal));
  return entity;
}

// Closed and periodic are handed over as separate facts: the first is asked of the curve, the
// second comes with its definition data. A definition the spline refuses gives null, which the
// explode loop skips.
OdDbEntityPtr entityOfNurbCurve(const OdGeNurbCurve3d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  knots.setTolerance(1e-9);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  if (spline->setNurbsDefinition(degree, rational, curve.isClosed(), periodic, points, knots,
                                 weights) != eOk)
    return OdDbEntityPtr();
  return spline;
}

bool isIdentity(const OdGeMatrix3d& xform) { return xform == OdGeMatrix3d::kIdentity; }

// The modeler object a split model goes into: a new one of the module holding it.
OdModelerGeometryPtr modelerObjectHolding(std::unique_ptr<ACIS::File> model) {
  // The model is taken by value, so each early null return also destroys it; a caller cannot try
  // again with the same model. The cast to OdModelerGeometryNRImpl is needed because setFile()
  // belongs to that class and not to the interface the creator returns.
  OdRxClassPtr cls = odModelerCreatorClass();
  if (cls.isNull()) return OdModelerGeometryPtr();
  OdRxObjectPtr instance = cls->create();
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(instance.get());
  if (!creator) return OdModelerGeometryPtr();
  OdModelerGeometryPtr made = creator->createModelerObject();
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(made.get());
  if (!real) return OdModelerGeometryPtr();
  real->setFile(std::move(model));
  return made;
}

// Whether the first face of the model lies on a sphere or a torus.
bool firstFaceIsSphereOrTorus(ACIS::File* model) {
  // Subentity type 1 is a face and numbering starts at 1; types 2 and 3, used further down, are
  // edges and vertices. A null at any step passes through the casts and ends as false.
  auto* face = model ? dynamic_cast<ACIS::Face*>(model->subentity(1, 1)) : nullptr;
  ACIS::SurfaceDef* surface = face ? face->surfaceDefinition() : nullptr;
  return dynamic_cast<ACIS::SphereDef*>(surface) || dynamic_cast<ACIS::TorusDef*>(surface);
}

}  // namespace

OdDbEntityPtr odModelerCurveToEntity(const OdGeCurve3d& curve) {
  try {
    // type() decides which concrete class the static casts below may assume, so a new case must
    // pair its type value with the matching class.
    switch (curve.type()) {
      case OdGe::kEllipArc3d:
        return entityOfEllipticalArc(static_cast<const OdGeEllipArc3d&>(curve));
      case OdGe::kLineSeg3d: {
        const auto& segment = static_cast<const OdGeLineSeg3d&>(curve);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPointValue(segment.startPoint());
        line->setEndPointValue(segment.endPoint());
        return line;
      }
      case OdGe::kNurbCurve3d:
        return entityOfNurbCurve(static_cast<const OdGeNurbCurve3d&>(curve));
      default:
        return OdDbEntityPtr();
    }
  } catch (...) {
    return OdDbEntityPtr();
  }
}

OdDbEntityPtr odModelerModelToEntity(std::unique_ptr<ACIS::File> model, ACIS::File* source) {
  try {
    if (!model) return OdDbEntityPtr();
    // The kind has to be read before the model is moved into the modeler object, because the local
    // pointer is null from then on.
    const int kind = model->classifyBody();
    OdModelerGeometryPtr modeler = modelerObjectHolding(std::move(model));
    if (modeler.isNull()) return OdDbEntityPtr();
    if (kind == 3) {
      OdDbRegionPtr region = OdDbRegion::createObject();
      region->setModelerObject(modeler);
      return region;
    }
    // A sheet cut from a sphere or a torus sheet is a body, as that sheet is.
    if (kind == 4 && !(source && source->classifyBody() == 4 && firstFaceIsSphereOrTorus(source))) {
      // A null source also leads here for kind 4, since the sphere and torus exception can only be
      // made when the originating model is known.
      OdDbSurfacePtr surface = OdDbSurface::createObject();
      surface->setModelerObject(modeler);
      return surface;
    }
    // What remains is every kind other than 3 and 4, plus the sheets held back by the exception
    // above.
    OdDbBodyPtr body = OdDbBody::createObject();
    body->setModelerObject(modeler);
    return body;
  } catch (...) {
    return OdDbEntityPtr();
  }
}

OdResult OdModelerGeometryNRImpl::explodeToEntities(OdRxObjectPtrArray& entities) {
  if (!file()) return eInvalidInput;
  // Entities are appended to whatever the caller already has. With 2 objects in the array
  // beforehand, first is 2 and the placement loop starts at index 2, so the caller's own objects
  // are not moved.
  const unsigned first = entities.size();
  try {
    std::vector<std::unique_ptr<ACIS::File>> models;
    std::vector<std::unique_ptr<OdGeCurve3d>> curves;
    std::vector<OdGePoint3d> points;
    if (!file()->explodeToFaces(models, curves, points)) return eInvalidInput;
    entities.reserve(first + unsigned(models.size() + curves.size() + points.size()));
    // A piece that cannot be turned into an entity is left out without failing the call, so the
    // number of entities added can be smaller than the number of pieces.
    for (auto& model : models)
      if (OdDbEntityPtr entity = odModelerModelToEntity(std::move(model), file()); !entity.isNull())
        entities.push_back(entity);
    for (const auto& curve : curves)
      if (OdDbEntityPtr entity = odModelerCurveToEntity(*curve); !entity.isNull())
        entities.push_back(entity);
    for (const OdGePoint3d& point : points) {
      OdDbPointPtr entity = OdDbPoint::createObject();
      entity->setPosition(point);
      entities.push_back(entity);
    }
    // Placement waits until all three kinds of piece are in the array, so one loop serves them
    // all. A body without a transform, or with the identity, skips it.
    OdGeMatrix3d placement;
    if (bodyTransform(placement) && !isIdentity(placement))
      for (unsigned i = first; i < entities.size(); ++i)
        if (auto* entity = dynamic_cast<OdDbEntity*>(entities[i].get()))
          entity->transformBy(placement);
    return eOk;
  } catch (...) {
    return eInvalidInput;
  }
}

OdResult OdModelerGeometryNRImpl::subentityAsEntity(const OdDbSubentId& id,
                                                    OdSmartPtr<OdDbEntity>& entity) {
  if (!file()) return eInvalidInput;
  try {
    OdDbEntityPtr made;
    // The index is narrowed to int with a range check, so a value such as 3000000000 becomes 0
    // instead of wrapping to a negative number. Zero is outside the numbering, which starts at 1.
    const int index = id.index > 0 && id.index <= INT_MAX ? int(id.index) : 0;
    switch (id.type) {
      case OdDb::kFaceSubentType: {
        std::unique_ptr<ACIS::File> face;
        if (!file()->extractFaceBySubentity(1, index, face)) return eInvalidInput;
        // The whole model goes along as the source, so a face taken singly gets the same entity
        // class as it would from explodeToEntities().
        made = odModelerModelToEntity(std::move(face), file());
        break;
      }
      case OdDb::kEdgeSubentType: {
        auto* edge = dynamic_cast<ACIS::Edge*>(file()->subentity(2, index));
        if (!edge) return eInvalidIndex;
        // An edge that exists but has no curve leaves the result null and ends as eInvalidInput
        // below, whereas an index that finds no edge has already returned eInvalidIndex.
        if (std::unique_ptr<OdGeCurve3d> curve = edge->edgeCurve(0))
          made = odModelerCurveToEntity(*curve);
        break;
      }
      case OdDb::kVertexSubentType: {
        auto* vertex = dynamic_cast<ACIS::Vertex*>(file()->subentity(3, index));
        if (!vertex) return eInvalidIndex;
        OdDbPointPtr point = OdDbPoint::createObject();
        point->setPosition(vertex->position());
        made = point;
        break;
      }
      default:
        return eInvalidInput;
    }
    if (made.isNull()) return eInvalidInput;
    OdGeMatrix3d placement;
    if (bodyTransform(placement) && !isIdentity(placement)) made->transformBy(placement);
    // The caller's pointer is assigned only after conversion and placement have succeeded, so on
    // an error it still holds what it held before.
    entity = made;
    return eOk;
  } catch (...) {
    return eInvalidInput;
  }
}
