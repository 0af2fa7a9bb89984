#include "modeler/entities/OdBrepBuilderBase.h"
#include "platform/kernel/OdError.h"

OdUInt32 OdBrepBuilderBase::addCoedge(OdUInt32 loopId, OdUInt32 edgeId, bool reversed,
                                      const OdGeCurve2d* paramCurve) {
  if (edgeId >= m_edges.size() || loopId >= m_loops.size()) throw OdError(eInvalidIndex);
  m_loops[loopId].coedges.push_back({edgeId, reversed, paramCurve});
  return m_coedgeCount++;
}

OdUInt32 OdBrepBuilderBase::addEdge(const OdGeCurve3d* curve) {
  if (!curve) throw OdError(eInvalidInput);
  m_edges.push_back(curve);
  return OdUInt32(m_edges.size() - 1);
}

OdUInt32 OdBrepBuilderBase::addFace(const OdGeSurface* surface, FaceDirection direction) {
  if (!surface) throw OdError(eInvalidInput);
  m_faces.push_back({surface, {}, direction});
  return OdUInt32(m_faces.size() - 1);
}

OdUInt32 OdBrepBuilderBase::addLoop(OdUInt32 faceId) {
  if (faceId >= m_faces.size()) throw OdError(eInvalidIndex);
  m_loops.push_back({faceId, {}});
  const auto id = OdUInt32(m_loops.size() - 1);
  m_faces[faceId].loops.push_back(id);
  return id;
}

OdUInt32 OdBrepBuilderBase::addShell(OdUInt32) { throw OdError(eNotImplementedYet); }

OdUInt32 OdBrepBuilderBase::addComplex() { throw OdError(eNotImplementedYet); }
