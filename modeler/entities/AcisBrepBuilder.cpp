#include "modeler/entities/AcisBrepBuilder.h"
#include <memory>
#include <new>
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/BuilderRecords.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// SAT text of version 700: what every reader of such bodies takes.
constexpr OdUInt32 kBuilderTypeWord = 0x10002BC;

struct BuiltEdge {
  ACIS::Edge* record = nullptr;
  ACIS::ENTITY* curve = nullptr;
  bool tolerant = false;
};

}  // namespace

double AcisBrepBuilder::measureEdgeDeviation(const OdGeCurve3d& curve,
                                             const OdGeCurve2d& paramCurve,
                                             const OdGeSurface& surface) const {
  OdGeInterval range(1e-12);
  paramCurve.getInterval(range);
  OdGePoint2dArray uvs;
  paramCurve.getSamplePoints(range.lowerBound(), range.upperBound(), m_validator.fitDistance(),
                             uvs);
  double largest = 0.0;
  for (const OdGePoint2d& uv : uvs) {
    const OdGePoint3d x = surface.evalPoint(uv);
    const double d = curve.closestPointTo(x).distanceTo(x);
    if (!(d <= m_validator.fitDistance())) throw OdError(eTrimmingLoopNotOnFace);
    largest = std::max(largest, d);
  }
  return largest;
}

std::map<OdUInt32, double> AcisBrepBuilder::computeEdgeTolerances() const {
  std::map<OdUInt32, double> tolerances;
  for (const FaceRecord& face : faces())
    for (OdUInt32 loopId : face.loops)
      for (const CoedgeRecord& coedge : loops()[loopId].coedges) {
        const OdGeCurve3d* curve = edges()[coedge.edge];
        if (curve->type() != OdGe::kNurbCurve3d || !coedge.paramCurve ||
            coedge.paramCurve->type() != OdGe::kNurbCurve2d)
          continue;
        const double d = measureEdgeDeviation(*curve, *coedge.paramCurve, *face.surface);
        if (d >= m_validator.fitDistance()) tolerances[coedge.edge] = d;
      }
  return tolerances;
}

void AcisBrepBuilder::build(OdModelerGeometryPtr& out) {
  m_validator.validate();
  const std::map<OdUInt32, double> tolerances = computeEdgeTolerances();

  std::unique_ptr<ACIS::File> file(new (std::nothrow) ACIS::File());
  if (!file) {
    out = OdModelerGeometryPtr();
    return;
  }
  if (faces().size() != 1) throw OdError(eNotImplementedYet);
  const FaceRecord& face = faces().front();
  try {
    auto* body = file->create<ACIS::Body>();
    ACIS::builderVertexCache cache(file.get());
    ACIS::Spline* surface = cache.splineSurfaceFor(*face.surface);
    // The kind check lets only NURBS surfaces this far unless the face has no loops.
    if (!surface) throw OdError(eIllegalEntityType);
    std::vector<BuiltEdge> built(edges().size());
    ACIS::Face* faceRecord = nullptr;
    for (OdUInt32 loopId : face.loops) {
      std::vector<ACIS::Coedge*> coedges;
      for (const CoedgeRecord& coedge : loops()[loopId].coedges) {
        BuiltEdge& edge = built[coedge.edge];
        const OdGeCurve3d* curve = edges()[coedge.edge];
        if (!edge.record && curve->type() == OdGe::kNurbCurve3d && coedge.paramCurve &&
            coedge.paramCurve->type() == OdGe::kNurbCurve2d) {
          const auto* pcurve = static_cast<const OdGeNurbCurve2d*>(coedge.paramCurve);
          ACIS::Intcurve* record = cache.intcurveWithParamCurve(*curve, pcurve, surface);
          if (!record) throw OdError(eOutOfMemory);
          const auto found = tolerances.find(coedge.edge);
          const double tolerance = found != tolerances.end() ? found->second : 0.0;
          edge.record = cache.makeEdge(*curve, record, surface, tolerance);
          edge.curve = record;
          edge.tolerant = tolerance > 0.0;
        }
        if (!edge.record) continue;
        ACIS::Coedge* made = nullptr;
        if (edge.tolerant) {
          OdGeInterval range(1e-12);
          coedge.paramCurve->getInterval(range);
          made = ACIS::makeTcoedge(edge.record, coedge.reversed, range.lowerBound(),
                                   range.upperBound());
        } else {
          made = ACIS::makeCoedge(edge.record, coedge.reversed);
        }
        if (!made) throw OdError(eOutOfMemory);
        made->attachParamCurve(edge.curve);
        if (!coedges.empty()) coedges.back()->linkAfter(made);
        coedges.push_back(made);
      }
      if (coedges.empty()) continue;
      auto* loop = file->create<ACIS::Loop>();
      loop->setCoedgeRing(coedges.front());
      if (!faceRecord) {
        faceRecord = file->create<ACIS::Face>();
        faceRecord->loopCell().set(loop);
        faceRecord->surfaceCell().set(surface);
        faceRecord->setReversed(face.direction == kReversed);
        faceRecord->setSided(true);
        loop->setFace(faceRecord);
        auto* shell = file->create<ACIS::Shell>();
        shell->faceCell().set(faceRecord);
        faceRecord->setShell(shell);
        auto* lump = file->create<ACIS::Lump>();
        lump->setShell(shell);
        shell->lumpCell().set(lump);
        body->setLump(lump);
      } else {
        faceRecord->loop()->appendLoop(loop);
        loop->setFace(faceRecord);
      }
    }
    file->rebuildLists();
  } catch (const std::bad_alloc&) {
    throw OdError(eOutOfMemory);
  } catch (const ACIS::ABException& error) {
    throw OdError(error.code() == 1 ? eOutOfMemory : eInvalidInput);
  }

  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  if (!file->writeStream(*stream, kBuilderTypeWord, true)) throw OdError(eGeneralModelingFailure);
  stream->rewind();
  OdRxClassPtr cls = odModelerCreatorClass();
  if (cls.isNull()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr instance = cls->create();
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(instance.get());
  if (!creator) throw OdError_NotThatKindOfClass();
  std::vector<OdModelerGeometryPtr> read;
  if (const OdResult result = creator->readBodiesFromStream(read, stream.get(), 1))
    throw OdError(result);
  if (read.empty()) throw OdError(eInvalidIndex);
  out = read.front();
}
