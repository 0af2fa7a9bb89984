// The file forms of a spline (DWG fields and "AcDbSpline" groups) and its audit. Every count a
// file gives is checked against the data left before anything is allocated for it.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/curves/OdDbSpline.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kSplineSubclass = u"AcDbSpline";
constexpr int kFirstFlagsVersion = 31;  // "AC1027": flags and knot parameterization stored
// The fewest bits a bit-stream double takes; a point is three of them.
constexpr OdUInt64 kMinDoubleBits = 2;
constexpr OdInt32 kDxfCountHintLimit = 1000;

// Whether `count` items of `bitsEach` bits can still be in the filer's data.
bool countFits(OdDbDwgFiler* filer, OdInt64 count, OdUInt64 bitsEach) {
  if (count < 0) return false;
  const OdUInt64 left = filer->bytesLeft();
  if (left == ~OdUInt64(0)) return true;
  return OdUInt64(count) * bitsEach <= left * 8 + 7;
}

// What a refused spline tells: an audit line in recover mode, else a warning to the host.
void reportRefused(const OdDbObject* spline, OdDbFiler* filer, const OdString& value) {
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    audit->printError(odDbGetObjectName(spline), value, u"Invalid", u"Removed");
    audit->addErrorsFound(1);
    return;
  }
  if (OdDbDatabase* db = filer->database(); db && db->appServices())
    db->appServices()->warning(odDbGetObjectName(spline) + u":\n" + value);
}

OdString definitionText(int degree, int knots, int points) {
  return OdString().format(u"Spline of degree %d with %d knots and %d control points", degree,
                           knots, points);
}

OdUInt32 paramFromFlag70(OdInt32 flags) {
  if (flags & 32) return 0;
  if (flags & 64) return 1;
  if (flags & 128) return 2;
  if (flags & 256) return OdDbSplineImpl::kControlDataParam;
  if (flags & 512) return 16;
  return 0;
}

OdInt32 flag70FromParam(OdUInt32 param) {
  switch (param) {
    case 0:
      return 32;
    case 1:
      return 64;
    case 2:
      return 128;
    case OdDbSplineImpl::kControlDataParam:
      return 256;
    case 16:
      return 512;
    default:
      return 0;
  }
}
}  // namespace

// ---- DWG ----

OdResult OdDbSpline::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  return readDwgSplineData(filer);
}

OdResult OdDbSpline::readDwgSplineData(OdDbDwgFiler* filer) {
  OdDbSplineImpl* impl = splineImpl();
  const int version = filer->dwgVersion();
  const OdInt32 first = filer->rdInt32();
  bool fitData = false, closed = false, periodic = false;
  if (version >= kFirstFlagsVersion) {
    impl->m_splineFlags = OdUInt32(filer->rdInt32());
    impl->m_knotParam = OdUInt32(filer->rdInt32());
    fitData = impl->m_knotParam != OdDbSplineImpl::kControlDataParam &&
              (impl->m_splineFlags & OdDbSplineImpl::kFitWithParam);
    closed = periodic = (impl->m_splineFlags & OdDbSplineImpl::kClosed) != 0;
  } else {
    fitData = first == 2;
    if (fitData)
      impl->m_splineFlags |= OdDbSplineImpl::kFitMethod;
    else
      impl->m_knotParam = OdDbSplineImpl::kControlDataParam;
  }
  const OdInt32 degree = filer->rdInt32();

  OdGeKnotVector knots;
  OdGePoint3dArray controlPoints, fitPoints;
  OdGeDoubleArray weights;
  OdGeVector3d startTangent, endTangent;
  double fitTolerance = 1e-10;
  if (fitData) {
    fitTolerance = filer->rdDouble();
    startTangent = filer->rdVector3d();
    endTangent = filer->rdVector3d();
    const OdInt32 count = filer->rdInt32();
    if (!countFits(filer, count, 3 * kMinDoubleBits)) return eDwgObjectImproperlyRead;
    for (OdInt32 i = 0; i < count; ++i) {
      const OdGePoint3d point = filer->rdPoint3d();
      if ((point - OdGePoint3d::kOrigin).length() > 1e31 ||
          (!fitPoints.isEmpty() && point.distanceTo(fitPoints.last()) > 1e16))
        return eGeneralModelingFailure;
      if (!fitPoints.isEmpty() && point.distanceTo(fitPoints.last()) < 1e-10) continue;
      fitPoints.append(point);
    }
  } else {
    const bool rational = filer->rdBool();
    closed = filer->rdBool();
    periodic = filer->rdBool();
    const double knotTolerance = filer->rdDouble();
    impl->m_controlPointTolerance = filer->rdDouble();
    const OdInt32 knotCount = filer->rdInt32();
    const OdInt32 pointCount = filer->rdInt32();
    const bool weighted = filer->rdBool();
    if (!countFits(filer, knotCount, kMinDoubleBits) ||
        !countFits(filer, pointCount, 3 * kMinDoubleBits) ||
        !countFits(filer, OdInt64(knotCount) + OdInt64(pointCount) * (weighted ? 4 : 3),
                   kMinDoubleBits))
      return eDwgObjectImproperlyRead;
    knots.setTolerance(knotTolerance);
    for (OdInt32 i = 0; i < knotCount; ++i) knots.append(filer->rdDouble());
    for (OdInt32 i = 0; i < pointCount; ++i) {
      controlPoints.append(filer->rdPoint3d());
      const double weight = weighted ? filer->rdDouble() : 1.0;
      if (rational) weights.append(weight);
    }
    if (pointCount > 2 && knotCount == pointCount + degree + 1 &&
        !controlPoints.first().isEqualTo(controlPoints.last()))
      closed = periodic = false;
    if (periodic) impl->m_splineFlags |= OdDbSplineImpl::kClosed;
  }

  if (!impl->setFromFileData(degree, knots, controlPoints, weights, periodic, fitPoints,
                             startTangent, endTangent, fitTolerance)) {
    reportRefused(this, filer, definitionText(degree, knots.length(), int(controlPoints.size())));
    return eOk;
  }
  try {
    if (fitData && (impl->m_splineFlags & OdDbSplineImpl::kFitWithParam) && impl->m_knotParam <= 2)
      impl->m_curve.setFitKnotParameterization(OdGe::OdGeKnotParameterization(impl->m_knotParam));
    const OdUInt32 closedFit = OdDbSplineImpl::kClosed | OdDbSplineImpl::kFitMethod;
    if (version >= kFirstFlagsVersion && fitData && (impl->m_splineFlags & closedFit) == closedFit)
      impl->m_curve.makePeriodic();
    if (closed) impl->m_curve.makeClosed();
  } catch (const OdError&) {
    return eInvalidInput;
  }
  if (!fitPoints.isEmpty() && impl->endsCoincide())
    impl->m_cacheFlags |= OdDbSplineImpl::kEndsCoincide;
  return eOk;
}

void OdDbSpline::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  writeDwgSplineData(filer);
}

void OdDbSpline::writeDwgSplineData(OdDbDwgFiler* filer) const {
  const OdDbSplineImpl* impl = splineImpl();
  const OdGeNurbCurve3d& curve = impl->m_curve;
  bool fitData;
  if (filer->dwgVersion() >= kFirstFlagsVersion) {
    fitData = impl->m_knotParam != OdDbSplineImpl::kControlDataParam && curve.hasFitData();
    OdUInt32 flags = impl->m_splineFlags;
    if (fitData)
      flags |= OdDbSplineImpl::kFitMethod | OdDbSplineImpl::kFitWithParam;
    else
      flags &= ~OdUInt32(OdDbSplineImpl::kFitWithParam);
    filer->wrInt32(1);
    filer->wrInt32(OdInt32(flags));
    filer->wrInt32(OdInt32(fitData ? impl->m_knotParam : OdDbSplineImpl::kControlDataParam));
  } else {
    fitData = curve.hasFitData() && impl->m_knotParam == 0;
    filer->wrInt32(fitData ? 2 : 1);
  }
  filer->wrInt32(curve.degree());
  if (fitData) {
    OdGeVector3d startTangent, endTangent;
    curve.getFitTangents(startTangent, endTangent);
    OdGeTol tol;
    curve.getFitTolerance(tol);
    filer->wrDouble(tol.equalPoint());
    filer->wrVector3d(startTangent);
    filer->wrVector3d(endTangent);
    filer->wrInt32(curve.numFitPoints());
    for (const OdGePoint3d& point : curve.fitPoints()) filer->wrPoint3d(point);
    return;
  }
  const bool rational = curve.isRational();
  filer->wrBool(rational);
  filer->wrBool(!curve.isEmpty() && impl->endsCoincide());
  double period = 0.0;
  filer->wrBool(curve.isPeriodic(period));
  filer->wrDouble(curve.knots().tolerance());
  filer->wrDouble(impl->m_controlPointTolerance);
  filer->wrInt32(curve.numKnots());
  filer->wrInt32(curve.numControlPoints());
  filer->wrBool(rational);
  for (int i = 0; i < curve.numKnots(); ++i) filer->wrDouble(curve.knotAt(i));
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    filer->wrPoint3d(curve.controlPointAt(i));
    if (rational) filer->wrDouble(curve.weightAt(i));
  }
}

// ---- DXF ----

OdResult OdDbSpline::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kSplineSubclass)) return eOk;
  OdDbSplineImpl* impl = splineImpl();
  int degree = impl->m_curve.degree();
  double knotTolerance = 1e-7, fitTolerance = 1e-10;
  impl->m_controlPointTolerance = 1e-7;
  OdGeVector3d startTangent, endTangent;
  OdGeDoubleArray knotValues, weights;
  OdGePoint3dArray controlPoints, fitPoints;
  bool periodic = false;
  std::vector<OdUInt8> graphics;
  // A derived class's groups (a helix's) follow behind their own marker.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        controlPoints.append(filer->rdPoint3d());
        break;
      case 11: {
        const OdGePoint3d point = filer->rdPoint3d();
        if (fitPoints.isEmpty() || point.distanceTo(fitPoints.last()) >= 1e-10)
          fitPoints.append(point);
        break;
      }
      case 12:
        startTangent = filer->rdVector3d().normal();
        break;
      case 13:
        endTangent = filer->rdVector3d().normal();
        break;
      case 40:
        knotValues.append(filer->rdDouble());
        break;
      case 41:
        weights.append(filer->rdDouble());
        break;
      case 42:
        knotTolerance = filer->rdDouble();
        break;
      case 43:
        impl->m_controlPointTolerance = filer->rdDouble();
        break;
      case 44:
        fitTolerance = filer->rdDouble();
        break;
      case 70: {
        const OdInt32 flags = filer->rdInt16();
        if (flags & 2) {
          impl->m_splineFlags |= OdDbSplineImpl::kClosed;
          periodic = true;
        }
        if (flags & 8) impl->m_cacheFlags |= OdDbSplineImpl::kPlanar;
        if (flags & 16) impl->m_cacheFlags |= OdDbSplineImpl::kLinear;
        if (flags & 1024) {
          impl->m_splineFlags |= OdDbSplineImpl::kFitMethod;
          impl->m_knotParam = paramFromFlag70(flags);
        }
        break;
      }
      case 71:
        degree = filer->rdInt16();
        break;
      case 72:
      case 73: {
        // Only a hint for the arrays; never trusted for an allocation beyond a small size.
        const OdInt32 hint = filer->rdInt32();
        if (hint > 0 && hint < kDxfCountHintLimit)
          (code == 72 ? knotValues : weights).reserve(hint);
        break;
      }
      case 74: {
        const OdInt32 count = filer->rdInt32();
        if (count != 0)
          impl->m_splineFlags |= OdDbSplineImpl::kFitMethod;
        else if (!(impl->m_splineFlags & OdDbSplineImpl::kFitMethod))
          impl->m_knotParam = OdDbSplineImpl::kControlDataParam;
        break;
      }
      case 210:
        impl->m_normal = filer->rdVector3d();
        break;
      default:
        impl->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  OdGeKnotVector knots(knotValues, knotTolerance);
  // Fit points, when there are any, define the curve; the knots and weights read go.
  if (fitPoints.size() >= 2) {
    knots = OdGeKnotVector(OdGeDoubleArray(), knotTolerance);
    weights.clear();
  }
  if (!impl->setFromFileData(degree, knots, controlPoints, weights, periodic, fitPoints,
                             startTangent, endTangent, fitTolerance)) {
    reportRefused(this, filer, definitionText(degree, knots.length(), int(controlPoints.size())));
    return eOk;
  }
  try {
    if (fitPoints.size() >= 2 && impl->m_knotParam <= 2)
      impl->m_curve.setFitKnotParameterization(OdGe::OdGeKnotParameterization(impl->m_knotParam));
    // A closed fit spline stores its fit points once round, the first not repeated: the loop
    // through them is closed smoothly, as the DWG reader does, not left open at the last point.
    if (fitPoints.size() >= 2 && periodic) impl->m_curve.makePeriodic();
  } catch (const OdError&) {
  }
  return eOk;
}

void OdDbSpline::writeDxfFields(OdDbDxfFiler* filer) const {
  if (filer->dwgVersion() < OdDb::vAC10) return;
  OdDbEntity::writeDxfFields(filer);
  OdDbSplineImpl* impl = splineImpl();
  const OdGeNurbCurve3d& curve = impl->m_curve;
  filer->wrSubclassMarker(kSplineSubclass);
  const bool planar = impl->isPlanar();
  if (planar) filer->wrVector3d(210, impl->m_normal, 16);
  OdUInt32 splineFlags = impl->m_splineFlags;
  if (curve.numFitPoints() >= 2 && impl->m_knotParam != OdDbSplineImpl::kControlDataParam)
    splineFlags |= OdDbSplineImpl::kFitMethod | OdDbSplineImpl::kFitWithParam;
  OdInt32 flags = 0;
  if (!curve.isEmpty() && impl->endsCoincide()) flags |= 1 | 2;
  if (curve.isRational()) flags |= 4;
  if (planar) flags |= 8;
  if (impl->isLinear()) flags |= 16;
  if (splineFlags & OdDbSplineImpl::kFitMethod) flags |= 1024 | flag70FromParam(impl->m_knotParam);
  filer->wrInt16(70, OdInt16(flags));
  filer->wrInt16(71, OdInt16(curve.degree()));
  filer->wrInt16(72, OdInt16(curve.numKnots()));
  filer->wrInt16(73, OdInt16(curve.numControlPoints()));
  const bool writeFit = !((splineFlags & OdDbSplineImpl::kFitMethod) && impl->m_knotParam != 0);
  filer->wrInt16(74, OdInt16(writeFit ? curve.numFitPoints() : 0));
  if (curve.numKnots() > 0) filer->wrDouble(42, curve.knots().tolerance());
  if (curve.numControlPoints() > 0) filer->wrDouble(43, impl->m_controlPointTolerance);
  OdGeVector3d startTangent, endTangent;
  curve.getFitTangents(startTangent, endTangent);
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  if (writeFit && curve.hasFitData()) {
    OdGeTol tol;
    curve.getFitTolerance(tol);
    filer->wrDouble(44, tol.equalPoint());
    if (bag || !startTangent.isZeroLength()) filer->wrVector3d(12, startTangent);
    if (bag || !endTangent.isZeroLength()) filer->wrVector3d(13, endTangent);
  }
  for (int i = 0; i < curve.numKnots(); ++i) filer->wrDouble(40, curve.knotAt(i));
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    filer->wrPoint3d(10, curve.controlPointAt(i));
    if (curve.isRational()) filer->wrDouble(41, curve.weightAt(i));
  }
  if (writeFit)
    for (const OdGePoint3d& point : curve.fitPoints()) filer->wrPoint3d(11, point);
}

// ---- audit ----

void OdDbSpline::auditObject(OdDbAuditInfo* audit) {
  OdDbEntity::auditObject(audit);
  const bool fix = audit->wantsFixes();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  const OdGePoint3dArray& ctrl = curve.controlPoints();
  bool apart = false;
  for (int i = 1; i < int(ctrl.size()) && !apart; ++i)
    apart = ctrl[i].distanceTo(ctrl[i - 1]) > 1e-8;
  if (apart) {
    for (int i = 1; i < curve.numKnots(); ++i) {
      if (curve.knotAt(i) < curve.knotAt(i - 1)) {
        audit->printError(odDbGetObjectName(this), u"Knot vector of spline", u"Invalid",
                          u"Removed");
        audit->addErrorsFound(1);
        if (fix) {
          audit->addErrorsFixed(1);
          setErasedState(true);
        }
        return;
      }
    }
    return;
  }
  audit->printError(odDbGetObjectName(this), u"Control points of spline are coincident", u"Invalid",
                    u"Removed");
  audit->addErrorsFound(1);
  if (fix) {
    audit->addErrorsFixed(1);
    setErasedState(true);
  }
}

// ---- data older versions keep in extended data ----

namespace {
// The values after each 1070 tag of a record ("tag, value" pairs); empty when the first item
// after the name is no 1070.
std::vector<OdInt16> taggedValues(const OdResBuf* head) {
  std::vector<OdInt16> values;
  const OdResBuf* item = head ? head->next() : nullptr;
  if (!item || item->restype() != 1070) return values;
  bool isTag = true;
  for (; item && item->restype() == 1070; item = item->next(), isTag = !isTag)
    if (!isTag) values.push_back(item->getInt16());
  return values;
}
}  // namespace

void OdDbSplineImpl::composeForLoad(OdDbObject* object, int format, int version,
                                    OdDbAuditInfo* audit) {
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
  if (version > OdDb::vAC24) return;
  const OdResBufPtr data = object->xdataForApplication(OdString(u"ACAD_SPLINE_DATA"));
  const std::vector<OdInt16> values = taggedValues(data.get());
  if (values.size() >= 3) {
    if (values[0] == 0)
      m_splineFlags |= kFitMethod;
    else
      m_splineFlags &= ~OdUInt32(kFitMethod);
    if (values[1])
      m_splineFlags |= kShowControlPoints;
    else
      m_splineFlags &= ~OdUInt32(kShowControlPoints);
    m_knotParam = OdUInt32(OdUInt16(values[2]));
    object->setXData(OdResBuf::newRb(1001, OdString(u"ACAD_SPLINE_DATA")).get());
  }
  const OdResBufPtr closed = object->xdataForApplication(OdString(u"ACAD_SPLINE_DATA2"));
  const std::vector<OdInt16> closedValues = taggedValues(closed.get());
  if (!closedValues.empty()) {
    if (closedValues[0])
      m_splineFlags |= kClosed;
    else
      m_splineFlags &= ~OdUInt32(kClosed);
    object->setXData(OdResBuf::newRb(1001, OdString(u"ACAD_SPLINE_DATA2")).get());
  }
}
