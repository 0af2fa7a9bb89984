/*
 * Turns a NURBS surface and its trimming loops into a modeler object, after checking on request
 * that the loops fit each other and the surface. Creation builds an ACIS model, writes it as SAT
 * to a memory stream and has the registered creator class read it back, so the object returned is
 * one the creator made. Broken rules and build failures come back as result codes, and an
 * exception during creation becomes one too.
 */
#include "modeler/entities/OdModelerGeometryCreatorPEImpl.h"
#include <cmath>
#include <memory>
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/entities/OdTrimmingLoopChecks.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometryCreatorPE, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdModelerGeometryCreatorPEImpl, OdModelerGeometryCreatorPE,
                         OdModelerGeometryCreatorPEImpl)

OdModelerGeometryCreatorPEImpl& odModelerCreatorNurbsExtension() {
  // Constructed on the first call and shared by every caller after that.
  static OdStaticRxObject<OdModelerGeometryCreatorPEImpl> extension;
  return extension;
}

OdResult OdModelerGeometryCreatorPEImpl::validateTrimmedSurface(const OdGeSurface* surface,
                                                                const OdTrimLoops3d& loops3d,
                                                                const OdTrimLoops2d& loops2d) {
  if (loops3d.size() != loops2d.size()) return eCurvesParamCurvesCountMismatch;
  for (std::size_t i = 0; i < loops3d.size(); ++i) {
    if (loops3d[i].size() != loops2d[i].size()) return eCurvesParamCurvesCountMismatch;
    for (std::size_t j = 0; j < loops3d[i].size(); ++j) {
      if (!loops3d[i][j] || !loops2d[i][j]) return eInvalidInput;
      if (odTrimIntervalsDiffer(*loops3d[i][j], *loops2d[i][j])) return eCurveIntervalsDiffer;
    }
  }
  // Tested after the pairing pass, so a count or interval mismatch is reported ahead of a null
  // surface.
  if (!surface) return eInvalidInput;
  for (std::size_t i = 0; i < loops3d.size(); ++i) {
    const auto& loop = loops3d[i];
    // Only the first loop must have curves; a later empty loop is skipped.
    if (loop.empty()) {
      if (i == 0) return eTrimmingLoopUndefined;
      continue;
    }
    std::vector<OdGePoint3d> points;
    OdGePoint3d loopStart, previousEnd;
    for (std::size_t j = 0; j < loop.size(); ++j) {
      OdGeInterval interval(1e-12);
      OdGePoint3d start, end;
      loop[j]->getInterval(interval, start, end);
      if (!interval.isBounded()) return eInvalidInput;
      OdGePoint3dArray samples;
      loop[j]->getSamplePoints(interval.lowerBound(), interval.upperBound(), 0.0, samples);
      for (const OdGePoint3d& s : samples)
        if (!odTrimIsFinite(s)) return eInvalidInput;
      // Every point costs a search on the surface, and the crossing test their square.
      if (points.size() + samples.size() > odTrimMaxCrossingPoints + 1) return eInvalidInput;
      // In a loop of several curves each gives up its last sample: curves of 5 and 4 samples leave
      // 4 + 3 = 7 points, with neither the joint nor the closing point repeated. A single curve
      // keeps its last sample.
      points.insert(points.end(), samples.begin(), samples.end());
      // The joint with the next curve is that curve's first sample.
      if (loop.size() >= 2 && !points.empty()) points.pop_back();
      if (j == 0)
        loopStart = start;
      else if (!start.isEqualTo(previousEnd, m_tolerance))
        return eEdgesNotOrdered;
      previousEnd = end;
    }
    // previousEnd now holds the last curve's end, so a loop of one curve is tested against its own
    // start.
    if (!loopStart.isEqualTo(previousEnd, m_tolerance)) return eTrimmingLoopNotClosed;

    OdGePoint3d low(1e20, 1e20, 1e20), high(-1e20, -1e20, -1e20);
    for (const OdGePoint3d& p : points) {
      low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    // The permitted distance scales with the loop: the diagonal of its bounding box times the
    // factor.
    const double limit = low.distanceTo(high) * m_distanceFactor;
    // The negated comparison makes a NaN distance fail as well.
    for (const OdGePoint3d& p : points)
      if (!(surface->evalPoint(surface->paramOf(p)).distanceTo(p) <= limit))
        return eTrimmingLoopNotOnFace;
    if (odTrimPolylineCrosses(points, 2, false, OdGeContext::gTol))
      return eSelfIntersectingTrimmingLoop;
  }
  return eOk;
}

OdResult OdModelerGeometryCreatorPEImpl::createModelerFromNurbs(
    const OdGeSurface* surface, const OdTrimLoops3d& loops3d, const OdTrimLoops2d& loops2d,
    const std::vector<OdGePoint3d>& poles, OdModelerGeometryPtr& out, bool validate) {
  if (loops3d.empty()) return eInvalidInput;
  try {
    if (validate)
      if (const OdResult broken = validateTrimmedSurface(surface, loops3d, loops2d)) return broken;
    auto file = std::make_unique<ACIS::File>();
    // The type test is what makes the static_cast below valid.
    if (!surface || surface->type() != OdGe::kNurbSurface) return eInvalidInput;
    const int built = file->buildFromNurbSurface(static_cast<const OdGeNurbSurface&>(*surface),
                                                 loops3d, loops2d, poles);
    if (built != 0) return OdResult(built);

    OdRxClassPtr cls = odModelerCreatorClass();
    // The code thrown here does not reach the caller: the catch below answers
    // eGeneralModelingFailure for it.
    if (cls.isNull()) throw OdError(eNotInitializedYet);
    OdRxObjectPtr instance = cls->create();
    auto* creator = dynamic_cast<OdModelerGeometryCreator*>(instance.get());
    if (!creator) throw OdError_NotThatKindOfClass();
    OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
    if (!file->writeStream(*stream, ACIS::kTypeWordSat, true)) return eGeneralModelingFailure;
    // The creator reads from the current position, which writing has left behind the data.
    stream->rewind();
    std::vector<OdModelerGeometryPtr> read;
    // The list decides, not the returned code: a reader can append a model and still answer
    // eInvalidInput, as it does for a stream that does not split into bodies.
    creator->readBodiesFromStream(read, stream.get(), 1);
    if (read.empty() || read.front().isNull()) return eOutOfMemory;
    out = read.front();
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
