/*
 * Files and draws a body that carries surfacing data. The DWG form is purely positional: body
 * fields, block version, three plain values, the kind record, then a flag and, if it is set, the
 * NURBS surface and its trimming loops, so reader and writer must change together. The DXF form
 * holds the plain values and the kind record but no NURBS block, so an entity read from DXF draws
 * as a body. m_hasNurbs governs whether the surface and loops are handed out, written or drawn.
 */
#include "modeler/entities/surfaces/OdAsSurfBody.h"
#include "db/core/object/OdObjectWithImpl.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "gi/OdGiCommonDraw.h"
#include "modeler/entities/surfaces/OdAsSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"

// The surfacing application's body: numbers 0, 0, 0, 0 and custom flags 387.
ODRX_DEFINE_MEMBERS_EX(OdAsSurfBody, OdDbBody,
                       (&OdObjectWithImpl<OdAsSurfBody, OdDbBodyImpl>::pseudoConstructor), 0, 0, 0,
                       u"AcAsSurfBody", u"ASSURFACE", u"AutoSurfServices", 0, 387)

namespace {

constexpr const OdChar* kAsSurfBodySubclass = u"AcAsSurfBody";
// The version of the surfacing data a file carries.
constexpr OdInt16 kFileBlockVersion = 2;
// Files up to this format ("AC1500") keep such entities as proxies.
constexpr int kLastVersionAsProxy = 22;
constexpr double kKnotTolerance = 1e-9;

}  // namespace

OdAsSurfBody::~OdAsSurfBody() = default;

// Called once the body's own fields are read and before any surfacing field is, because the loops
// are appended and not replaced. Setting the version to 2 makes an entity that was read write its
// trimming points as 2D points from then on. The three plain values are not cleared, so a DXF
// record lacking one of their groups leaves the earlier value.
void OdAsSurfBody::resetSurfacingData() {
  m_kind.reset();
  m_loops.clear();
  m_hasNurbs = false;
  m_surface.clear();
  m_blockVersion = kFileBlockVersion;
}

// The record stays owned by the entity, and the next read of its fields destroys it, so the
// pointer must not be kept across one.
const OdAsSurface* OdAsSurfBody::surfaceKind() const {
  assertReadEnabled();
  return m_kind.get();
}
double OdAsSurfBody::value40() const {
  assertReadEnabled();
  return m_value40;
}
OdInt16 OdAsSurfBody::value71() const {
  assertReadEnabled();
  return m_value71;
}
OdInt16 OdAsSurfBody::value72() const {
  assertReadEnabled();
  return m_value72;
}

bool OdAsSurfBody::getNurbSurface(OdGeNurbSurface& surface) const {
  assertReadEnabled();
  if (!m_hasNurbs) return false;
  surface = m_surface;
  return true;
}

// The answer follows the NURBS flag and not the list: a surface stored with no loops gives true
// and an empty list.
bool OdAsSurfBody::getTrimLoops(std::vector<TrimLoop>& loops) const {
  assertReadEnabled();
  if (!m_hasNurbs) return false;
  loops = m_loops;
  return true;
}

OdResult OdAsSurfBody::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  if (filer->dwgVersion() <= kLastVersionAsProxy) return eMakeMeProxy;
  const OdResult base = OdDbBody::readDwgFields(filer);
  if (base != eOk) return base;
  // Such a filer gets the body's fields and nothing more, and writeDwgFields stops at the same
  // place. Leaving ahead of the reset keeps the surfacing data already in memory.
  if (odDbIsReferenceFiler(filer)) return eOk;
  resetSurfacingData();
  if (filer->rdInt16() != kFileBlockVersion) return eMakeMeProxy;
  m_value40 = filer->rdDouble();
  m_value71 = filer->rdInt16();
  m_value72 = filer->rdInt16();
  m_kind = OdAsSurface::createForKind(filer->rdInt16());
  // The length of a record depends on its kind, so after an unknown code there is no telling where
  // the next field starts.
  if (!m_kind) return eMakeMeProxy;
  const OdResult kind = m_kind->readDwgFields(filer);
  if (kind != eOk) return kind;
  if (!filer->rdBool()) return eOk;
  const OdResult surface = readNurbSurfaceDwg(filer);
  if (surface != eOk) return surface;
  const OdResult loops = readTrimLoopsDwg(filer);
  if (loops != eOk) return loops;
  // Set last, after both parts have been read. If either fails, the flag stays false and a
  // half-filled surface or loop list is neither handed out, drawn nor written.
  m_hasNurbs = true;
  return eOk;
}

void OdAsSurfBody::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbBody::writeDwgFields(filer);
  if (odDbIsReferenceFiler(filer)) return;
  filer->wrInt16(m_blockVersion);
  filer->wrDouble(m_value40);
  filer->wrInt16(m_value71);
  filer->wrInt16(m_value72);
  if (m_kind) {
    filer->wrInt16(OdInt16(m_kind->kindCode()));
    m_kind->writeDwgFields(filer);
  }
  filer->wrBool(m_hasNurbs);
  if (!m_hasNurbs) return;
  writeNurbSurfaceDwg(filer);
  writeTrimLoopsDwg(filer);
}

OdResult OdAsSurfBody::readNurbSurfaceDwg(OdDbDwgFiler* filer) {
  const bool rational = filer->rdInt16() != 0;
  m_nurbsWord1 = filer->rdInt16();
  m_nurbsWord2 = filer->rdInt16();
  const OdInt16 uCount = filer->rdInt16();
  const OdInt16 vCount = filer->rdInt16();
  const OdInt16 uKnotCount = filer->rdInt16();
  const OdInt16 vKnotCount = filer->rdInt16();
  const OdInt64 pointCount = OdInt64(uCount) * vCount;
  // The least number of bits a point can take: three reals, or four with a weight.
  const unsigned pointBits = 3 * kOdAsMinBitsOfReal + (rational ? kOdAsMinBitsOfReal : 0);
  // The signs are tested one by one because two negative counts have a positive product: -2 times
  // -3 would pass as 6 points.
  if (uCount < 0 || vCount < 0 || !odAsCountFits(filer, pointCount, pointBits)) return eMakeMeProxy;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  // Points follow each other with v running fastest, as the writer's nested loops put them: in a
  // net of 4 by 3, point (1, 2) is number 5 counted from 0.
  for (OdInt64 i = 0; i < pointCount; ++i) {
    OdGePoint3d point = filer->rdPoint3d();
    if (rational) {
      // Written as a negated comparison so that NaN is refused along with zero and negative
      // weights.
      const double weight = filer->rdDouble();
      // A weight of 0 leaves the point undefined: the surface cannot be made.
      if (!(weight > 0.0)) return eMakeMeProxy;
      // The file holds rational points multiplied by their weight, memory holds them divided: (2,
      // 4, 6) with weight 2 becomes (1, 2, 3). The writer multiplies them back.
      point.set(point.x / weight, point.y / weight, point.z / weight);
      weights.push_back(weight);
    }
    points.push_back(point);
  }
  // The sum alone could hide a negative count, as 10 and -3 add up to 7, hence the separate sign
  // tests.
  if (!odAsCountFits(filer, OdInt64(uKnotCount) + vKnotCount, kOdAsMinBitsOfReal) ||
      uKnotCount < 0 || vKnotCount < 0)
    return eMakeMeProxy;
  OdGeDoubleArray uKnots;
  OdGeDoubleArray vKnots;
  for (OdInt16 i = 0; i < uKnotCount; ++i) uKnots.push_back(filer->rdDouble());
  for (OdInt16 i = 0; i < vKnotCount; ++i) vKnots.push_back(filer->rdDouble());
  try {
    // The degrees are not stored but follow from the counts: 8 knots over 4 control points give
    // degree 3. Counts that do not belong together surface as an OdError from this call.
    m_surface.set(uKnotCount - uCount - 1, vKnotCount - vCount - 1, 0, 0, uCount, vCount, points,
                  weights, OdGeKnotVector(uKnots, kKnotTolerance),
                  OdGeKnotVector(vKnots, kKnotTolerance));
  } catch (const OdError&) {
    return eMakeMeProxy;
  }
  return eOk;
}

void OdAsSurfBody::writeNurbSurfaceDwg(OdDbDwgFiler* filer) const {
  // No rational flag is kept in memory; the presence of weights decides, here as for the trimming
  // curves.
  const bool rational = !m_surface.weights().isEmpty();
  const int uCount = m_surface.numControlPointsInU();
  const int vCount = m_surface.numControlPointsInV();
  filer->wrInt16(rational ? 1 : 0);
  filer->wrInt16(m_nurbsWord1);
  filer->wrInt16(m_nurbsWord2);
  filer->wrInt16(OdInt16(uCount));
  filer->wrInt16(OdInt16(vCount));
  filer->wrInt16(OdInt16(m_surface.uKnots().length()));
  filer->wrInt16(OdInt16(m_surface.vKnots().length()));
  for (int i = 0; i < uCount; ++i) {
    for (int j = 0; j < vCount; ++j) {
      const OdGePoint3d point = m_surface.controlPointAt(i, j);
      if (!rational) {
        filer->wrPoint3d(point);
        continue;
      }
      const double weight = m_surface.weightAt(i, j);
      filer->wrPoint3d(OdGePoint3d(point.x * weight, point.y * weight, point.z * weight));
      filer->wrDouble(weight);
    }
  }
  for (int i = 0; i < m_surface.uKnots().length(); ++i) filer->wrDouble(m_surface.uKnots()[i]);
  for (int i = 0; i < m_surface.vKnots().length(); ++i) filer->wrDouble(m_surface.vKnots()[i]);
}

OdResult OdAsSurfBody::readTrimLoopsDwg(OdDbDwgFiler* filer) {
  m_trimHeaderInt = filer->rdInt16();
  m_trimHeaderReal = filer->rdDouble();
  const OdInt16 loopCount = filer->rdInt16();
  // Each loop and each curve holds at least one 16-bit count or tag (two bits at the least).
  if (!odAsCountFits(filer, loopCount, 2)) return eMakeMeProxy;
  for (OdInt16 l = 0; l < loopCount; ++l) {
    const OdInt16 curveCount = filer->rdInt16();
    // A curve opens with five 16-bit values (tag, order, rational flag and two counts), which at
    // two bits each makes at least 10 bits.
    if (!odAsCountFits(filer, curveCount, 10)) return eMakeMeProxy;
    TrimLoop loop;
    for (OdInt16 c = 0; c < curveCount; ++c) {
      TrimCurve trim;
      trim.tag = filer->rdInt16();
      const OdInt16 order = filer->rdInt16();
      const bool rational = filer->rdInt16() != 0;
      const OdInt16 pointCount = filer->rdInt16();
      const OdInt16 knotCount = filer->rdInt16();
      const unsigned pointBits = 2 * kOdAsMinBitsOfReal + (rational ? kOdAsMinBitsOfReal : 0);
      if (!odAsCountFits(filer, pointCount, pointBits) ||
          !odAsCountFits(filer, knotCount, kOdAsMinBitsOfReal))
        return eMakeMeProxy;
      OdGePoint2dArray points;
      OdGeDoubleArray weights;
      for (OdInt16 i = 0; i < pointCount; ++i) {
        // Unlike the surface's points, these are not divided by their weight on reading, nor
        // multiplied by it on writing.
        points.push_back(filer->rdPoint2d());
        if (rational) weights.push_back(filer->rdDouble());
      }
      OdGeDoubleArray knots;
      for (OdInt16 i = 0; i < knotCount; ++i) knots.push_back(filer->rdDouble());
      try {
        // The file stores the order while the curve takes the degree, so an order of 4 becomes
        // degree 3; the writer puts the order back.
        trim.curve.set(order - 1, OdGeKnotVector(knots, kKnotTolerance), points, weights, false);
      } catch (const OdError&) {
        return eMakeMeProxy;
      }
      loop.push_back(std::move(trim));
    }
    // Loops finished before a later failure stay in the list, but the NURBS flag is still false
    // then, so they remain unseen.
    m_loops.push_back(std::move(loop));
  }
  return eOk;
}

void OdAsSurfBody::writeTrimLoopsDwg(OdDbDwgFiler* filer) const {
  filer->wrInt16(m_trimHeaderInt);
  filer->wrDouble(m_trimHeaderReal);
  filer->wrInt16(OdInt16(m_loops.size()));
  for (const TrimLoop& loop : m_loops) {
    filer->wrInt16(OdInt16(loop.size()));
    for (const TrimCurve& trim : loop) {
      const OdGeNurbCurve2d& curve = trim.curve;
      const bool rational = curve.numWeights() > 0;
      filer->wrInt16(trim.tag);
      filer->wrInt16(OdInt16(curve.order()));
      filer->wrInt16(rational ? 1 : 0);
      filer->wrInt16(OdInt16(curve.numControlPoints()));
      filer->wrInt16(OdInt16(curve.numKnots()));
      for (int i = 0; i < curve.numControlPoints(); ++i) {
        const OdGePoint2d point = curve.controlPointAt(i);
        // Version 1 puts out two plain reals, later ones a 2D point. The version written at the
        // head of the data tells which form follows, so the two must agree.
        if (m_blockVersion == 1) {
          filer->wrDouble(point.x);
          filer->wrDouble(point.y);
        } else {
          filer->wrPoint2d(point);
        }
        if (rational) filer->wrDouble(curve.weightAt(i));
      }
      for (int i = 0; i < curve.numKnots(); ++i) filer->wrDouble(curve.knotAt(i));
    }
  }
}

OdResult OdAsSurfBody::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbBody::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kAsSurfBodySubclass)) return eBadDxfSequence;
  resetSurfacingData();
  while (!odAsAtRecordBoundary(filer)) {
    const int code = filer->nextItem();
    if (code == 40) {
      m_value40 = filer->rdDouble();
    } else if (code == 70) {
      // The writer puts 0 here; another value marks a form this reader does not know.
      if (filer->rdInt16() != 0) return eMakeMeProxy;
    } else if (code == 71) {
      m_value71 = filer->rdInt16();
    } else if (code == 72) {
      m_value72 = filer->rdInt16();
      // Group 72 has to end the loop, because the kind record may open with a 72 of its own. With
      // 72 = 1 followed by 72 = 3, the first is the plain value and the second the sphere's code.
      break;
    } else {
      // An unknown group turns the entity into a proxy here, whereas the kind records pass over
      // theirs.
      return eMakeMeProxy;
    }
  }
  // An entity written without a kind record ends here; it reads back as it was written.
  if (odAsAtRecordBoundary(filer)) return eOk;
  const int code = filer->nextItem();
  // The undefined kind files its code under 73, the other kinds under 72. Both are accepted, and
  // the code alone picks the record.
  if (code != 72 && code != 73) return eMakeMeProxy;
  m_kind = OdAsSurface::createForKind(filer->rdInt16());
  if (!m_kind) return eMakeMeProxy;
  return m_kind->readDxfFields(filer);
}

void OdAsSurfBody::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbBody::writeDxfFields(filer);
  filer->wrSubclassMarker(kAsSurfBodySubclass);
  filer->wrInt16(70, 0);
  filer->wrDouble(40, m_value40);
  filer->wrInt16(71, m_value71);
  // Must stay the last of the plain values, since the reader stops at it and expects the kind
  // record next.
  filer->wrInt16(72, m_value72);
  if (m_kind) m_kind->writeDxfFields(filer);
}

// With NURBS data the picture consists of the trimming curves alone, each as a polyline of surface
// points, so a surface without loops draws nothing.
bool OdAsSurfBody::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (!m_hasNurbs) return OdDbBody::drawInWorldImpl(worldDraw);
  OdGePoint2dArray samples;
  std::vector<OdGePoint3d> points;
  for (const TrimLoop& loop : m_loops) {
    for (const TrimCurve& trim : loop) {
      samples.clear();
      points.clear();
      // Sampling and evaluation both finish before anything is drawn, so a curve that fails
      // halfway leaves no partial polyline, and the remaining curves still draw.
      try {
        trim.curve.getSamplePoints(kTrimCurveSamples, samples);
        for (const OdGePoint2d& sample : samples) points.push_back(m_surface.evalPoint(sample));
      } catch (const OdError&) {
        continue;  // a curve the surface cannot carry draws nothing
      }
      worldDraw->worldGeometry().drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
    }
  }
  return true;
}
