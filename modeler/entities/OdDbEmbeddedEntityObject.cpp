// The source entities kept in surface records made back into entities. A field block is a DWG
// bit stream of the entity's own fields (a point three reals), read here at the version of the
// drawing that held it.
#include <algorithm>
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/PolylineFromSATBuilder.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/kernel/OdError.h"

namespace {
// Coordinates beyond this are damage, not geometry.
constexpr double kLargestCoordinate = 1e100;

double limited(double value) {
  if (std::isnan(value)) throw OdError(eDwgObjectImproperlyRead);
  return std::clamp(value, -kLargestCoordinate, kLargestCoordinate);
}
double real(OdDbDwgFiler& in) { return limited(in.rdDouble()); }
OdGePoint3d point(OdDbDwgFiler& in) {
  const double x = real(in), y = real(in);
  return {x, y, real(in)};
}
OdGeVector3d vector(OdDbDwgFiler& in) { return point(in) - OdGePoint3d::kOrigin; }

OdDbEntityPtr entityFromFields(OdInt32 code, OdDbDwgFiler& in) {
  switch (code) {
    case kEmbeddedArc: {
      OdDbArcPtr arc = OdDbArc::createObject();
      arc->setCenterPoint(point(in));
      arc->setRadiusValue(real(in));
      arc->setNormalValue(vector(in));
      arc->setStartAngleValue(real(in));
      arc->setEndAngleValue(real(in));
      return OdDbEntityPtr(arc.get());
    }
    case kEmbeddedCircle: {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenterPoint(point(in));
      circle->setRadiusValue(real(in));
      circle->setNormalValue(vector(in));
      return OdDbEntityPtr(circle.get());
    }
    case kEmbeddedLine: {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPointValue(point(in));
      line->setEndPointValue(point(in));
      line->setNormalValue(vector(in));
      return OdDbEntityPtr(line.get());
    }
    case kEmbeddedPoint: {
      OdDbPointPtr dot = OdDbPoint::createObject();
      dot->setPosition(point(in));
      return OdDbEntityPtr(dot.get());
    }
    case kEmbeddedEllipse: {
      OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
      const OdGePoint3d center = point(in);
      const OdGeVector3d normal = vector(in);
      const OdGeVector3d major = vector(in);
      const double ratio = real(in);
      const double start = real(in);
      ellipse->setDefinition(center, normal, major, ratio, start, real(in));
      return OdDbEntityPtr(ellipse.get());
    }
    case kEmbeddedSpline: {
      OdDbSplinePtr spline = OdDbSpline::createObject();
      if (spline->readDwgSplineData(&in) != eOk || spline->nurbsCurve().isEmpty())
        return OdDbEntityPtr();
      return OdDbEntityPtr(spline.get());
    }
    case kEmbeddedLightweightPolyline: {
      OdDbPolylinePtr polyline = OdDbPolyline::createObject();
      OdDbPolylineImpl::getImpl(polyline.get())->readDwgData(&in, false, polyline.get());
      return OdDbEntityPtr(polyline.get());
    }
    case kEmbeddedHelix: {
      OdDbHelixPtr helix = OdDbHelix::createObject();
      static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(helix.get()))->readHelixDwg(&in);
      return OdDbEntityPtr(helix.get());
    }
    default:
      return OdDbEntityPtr();
  }
}
// A region, solid or body of the record's model. The record holds its bytes as read; the new
// entity reads them as a file would, so its model is parsed at the first need.
OdDbEntityPtr entityFromModel(OdInt32 code, const OdModelerGeometryPtr& model) {
  std::vector<OdUInt8> bytes;
  if (model.isNull() || !odModelerBytes(model.get(), 0, 1, bytes)) return OdDbEntityPtr();
  OdDbEntityPtr entity;
  if (code == kEmbeddedRegion)
    entity = OdDbRegion::createObject();
  else if (code == kEmbeddedSolid)
    entity = OdDb3dSolid::createObject();
  else
    entity = OdDbBody::createObject();
  static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity.get()))
      ->loadModelerBytes(bytes);
  return entity;
}
}  // namespace

OdDbEntityPtr odEmbeddedEntityObject(const OdDbEmbeddedEntity& record, int dwgVersion) {
  if (record.typeCode == kEmbeddedPolyline2d || record.typeCode == kEmbeddedPolyline3d)
    return record.modeler.isNull() ? OdDbEntityPtr()
                                   : odEntityFromModelerWire(record.modeler.get(), record.typeCode);
  if (record.typeCode >= kEmbeddedRegion && record.typeCode <= kEmbeddedBody)
    return entityFromModel(record.typeCode, record.modeler);
  if (OdDbEmbeddedEntity::travelsAsModel(record.typeCode) || record.fieldBytes.empty())
    return OdDbEntityPtr();
  const std::size_t bytes =
      std::min<std::size_t>(record.fieldBytes.size(), (record.fieldBits + 7) / 8);
  OdStaticRxObject<OdDwgFileStream> in;
  in.setVersion(dwgVersion);
  in.setIdsInline(true);
  in.setStreams(DwgBitReader(record.fieldBytes.data(), bytes, dwgVersion), std::nullopt,
                std::nullopt);
  try {
    return entityFromFields(record.typeCode, in);
  } catch (const std::exception&) {
    return OdDbEntityPtr();
  }
}
