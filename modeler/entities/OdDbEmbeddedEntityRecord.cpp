// Source entities put into the record a procedural surface keeps of them: the inverse of
// OdDbEmbeddedEntityObject.cpp. A field block is the entity's own fields as a DWG bit stream (a
// point three reals), written at the version given, so that reading it back at that version
// gives the entity again.
#include <vector>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdDbSourceEntityStore.h"
#include "modeler/entities/OdDummyModelerGeometry.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "platform/dwg/OdDwgFileStream.h"

namespace {

// Exact classes: an arc is no circle here, nor a helix a spline.
OdInt32 typeCodeOf(const OdDbEntity* entity) {
  const OdRxClass* cls = entity->isA();
  if (cls == OdDbHelix::desc()) return kEmbeddedHelix;
  if (cls == OdDbArc::desc()) return kEmbeddedArc;
  if (cls == OdDbCircle::desc()) return kEmbeddedCircle;
  if (cls == OdDbLine::desc()) return kEmbeddedLine;
  if (cls == OdDbPoint::desc()) return kEmbeddedPoint;
  if (cls == OdDbEllipse::desc()) return kEmbeddedEllipse;
  if (cls == OdDbSpline::desc()) return kEmbeddedSpline;
  if (cls == OdDbPolyline::desc()) return kEmbeddedLightweightPolyline;
  if (cls == OdDbRegion::desc()) return kEmbeddedRegion;
  if (cls == OdDb3dSolid::desc()) return kEmbeddedSolid;
  if (cls == OdDbBody::desc()) return kEmbeddedBody;
  if (cls == OdDb2dPolyline::desc()) return kEmbeddedPolyline2d;
  if (cls == OdDb3dPolyline::desc()) return kEmbeddedPolyline3d;
  return kEmbeddedNone;
}

void point(OdDbDwgFiler& out, const OdGePoint3d& p) {
  out.wrDouble(p.x);
  out.wrDouble(p.y);
  out.wrDouble(p.z);
}
void vector(OdDbDwgFiler& out, const OdGeVector3d& v) { point(out, OdGePoint3d::kOrigin + v); }

void writeFields(OdInt32 code, const OdDbEntity* entity, OdDwgFileStreamWriter& out) {
  switch (code) {
    case kEmbeddedArc: {
      const auto* arc = static_cast<const OdDbArc*>(entity);
      point(out, arc->centerPoint());
      out.wrDouble(arc->radiusValue());
      vector(out, arc->normalValue());
      out.wrDouble(arc->startAngleValue());
      out.wrDouble(arc->endAngleValue());
      break;
    }
    case kEmbeddedCircle: {
      const auto* circle = static_cast<const OdDbCircle*>(entity);
      point(out, circle->centerPoint());
      out.wrDouble(circle->radiusValue());
      vector(out, circle->normalValue());
      break;
    }
    case kEmbeddedLine: {
      const auto* line = static_cast<const OdDbLine*>(entity);
      point(out, line->startPointValue());
      point(out, line->endPointValue());
      vector(out, line->normalValue());
      break;
    }
    case kEmbeddedPoint:
      point(out, static_cast<const OdDbPoint*>(entity)->position());
      break;
    case kEmbeddedEllipse: {
      const auto* ellipse = static_cast<const OdDbEllipse*>(entity);
      point(out, ellipse->centerPoint());
      vector(out, ellipse->normalVector());
      vector(out, ellipse->majorAxisVector());
      out.wrDouble(ellipse->radiusRatioValue());
      out.wrDouble(ellipse->startAngleValue());
      out.wrDouble(ellipse->endAngleValue());
      break;
    }
    case kEmbeddedSpline:
      static_cast<const OdDbSpline*>(entity)->writeDwgSplineData(&out);
      break;
    case kEmbeddedLightweightPolyline:
      OdDbPolylineImpl::getImpl(static_cast<const OdDbPolyline*>(entity))
          ->writeDwgData(&out, false);
      break;
    case kEmbeddedHelix:
      static_cast<const OdDbHelixImpl*>(OdDbObjectImpl::getImpl(entity))->writeHelixDwg(&out);
      break;
    default:
      break;
  }
}

OdModelerGeometryPtr modelOf(OdInt32 code, const OdDbEntity* entity) {
  switch (code) {
    case kEmbeddedRegion:
      return OdModelerGeometryPtr(static_cast<const OdDbRegion*>(entity)->modelerObject());
    case kEmbeddedSolid:
      return OdModelerGeometryPtr(static_cast<const OdDb3dSolid*>(entity)->modelerObject());
    case kEmbeddedBody:
      return OdModelerGeometryPtr(static_cast<const OdDbBody*>(entity)->modelerObject());
    case kEmbeddedPolyline3d: {
      // The wire body the polyline travels as; a polyline that makes none keeps no model.
      OdModelerGeometryPtr wire = OdDummyModelerGeometry::createObject();
      if (odPolylineToWireSat(static_cast<const OdDb3dPolyline*>(entity), wire.get()) != eOk)
        return OdModelerGeometryPtr();
      return wire;
    }
    default:
      // A 2D polyline's model is written empty.
      return OdModelerGeometryPtr();
  }
}

}  // namespace

OdDbEmbeddedEntity odEmbeddedRecordOf(const OdDbEntity* stored, int dwgVersion) {
  OdDbEmbeddedEntity record;
  if (!stored) return record;
  record.typeCode = typeCodeOf(stored);
  if (record.typeCode == kEmbeddedNone) return record;
  if (OdDbEmbeddedEntity::travelsAsModel(record.typeCode)) {
    record.modeler = modelOf(record.typeCode, stored);
    return record;
  }
  OdStaticRxObject<OdDwgFileStreamWriter> out(dwgVersion);
  out.setInline(true, true);
  writeFields(record.typeCode, stored, out);
  // Whole 16-bit words; the bytes the rounding adds are 0xCC.
  std::vector<OdUInt8> bytes = out.main().bytes();
  const std::size_t used = std::size_t((out.main().bitSize() + 7) / 8);
  bytes.resize(used);
  if (bytes.size() % 2) bytes.push_back(0xCC);
  record.fieldBits = OdUInt32(bytes.size() * 8);
  record.fieldBytes = std::move(bytes);
  return record;
}
