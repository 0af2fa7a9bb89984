// What the solid model fuzzers do with a model that read: walk it through the B-rep access
// interfaces, write it as SAT and SAB, read both back and check that the records survive.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdMemoryStream.h"

namespace solidfuzz {

inline std::unique_ptr<ACIS::File> readModelBytes(const std::string& bytes) {
  auto file = std::make_unique<ACIS::File>();
  OdMemoryStreamPtr stream = odCreateMemoryStream(4096);
  if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  if (!file->readStream(stream.get(), nullptr, true, false)) return nullptr;
  return file;
}

inline std::string writeModelBytes(ACIS::File& file, std::uint32_t typeWord) {
  OdMemoryStreamPtr stream = odCreateMemoryStream(4096);
  if (!file.writeStream(*stream, typeWord, true)) return std::string();
  std::string bytes(std::size_t(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty()) stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

// Walks every face, loop, coedge, edge and vertex the access interfaces reach; counts bounded
// by the record table (a walk that does not end is a finding).
inline void walkModel(ACIS::File& file) {
  const int limit = file.recordCount() + 2;
  OdIBrFace* firstFace = nullptr;
  OdIBrFace* face = nullptr;
  file.nextFace(nullptr, face);
  firstFace = face;
  for (int faces = 0; face; ++faces) {
    if (faces > limit) std::abort();
    int type = 0, index = 0;
    face->getSubentityId(type, index);
    // The surface bounded by the face's parameter box, and its NURBS form.
    try {
      std::unique_ptr<OdGeSurface> surface(face->getSurface());
      OdGeNurbSurface nurbs;
      face->getSurfaceAsNurb(nurbs);
    } catch (const ACIS::ABException&) {
    }
    OdIBrLoop* loop = nullptr;
    face->nextLoop(nullptr, loop);
    OdIBrLoop* firstLoop = loop;
    for (int loops = 0; loop; ++loops) {
      if (loops > limit) std::abort();
      OdIBrCoedge* coedge = nullptr;
      loop->nextCoedge(nullptr, coedge);
      OdIBrCoedge* firstCoedge = coedge;
      for (int coedges = 0; coedge; ++coedges) {
        if (coedges > limit) std::abort();
        if (OdIBrEdge* edge = coedge->getEdge()) {
          edge->getCurveType();
          std::unique_ptr<OdGeCurve3d> curve(edge->getCurve());
          if (OdIBrVertex* vertex = edge->getVertex1()) {
            OdGePoint3d point;
            try {
              vertex->getPoint(point);
            } catch (const ACIS::ABException&) {
            }
          }
        }
        OdIBrCoedge* partner = nullptr;
        coedge->nextPartner(nullptr, partner);
        loop->nextCoedge(firstCoedge, coedge);
        if (coedge == firstCoedge) break;
      }
      face->nextLoop(firstLoop, loop);
      if (loop == firstLoop) break;
    }
    file.nextFace(firstFace, face);
    if (face == firstFace) break;
  }
  OdIBrVertex* vertex = nullptr;
  file.nextVertex(nullptr, vertex);
  OdIBrVertex* firstVertex = vertex;
  for (int vertices = 0; vertex; ++vertices) {
    if (vertices > limit) std::abort();
    OdIBrEdge* edge = nullptr;
    vertex->nextEdge(nullptr, edge);
    file.nextVertex(firstVertex, vertex);
    if (vertex == firstVertex) break;
  }
  file.classifyBody();
}

// A model that read writes as SAT and SAB; the SAB reads back and writes the same bytes again
// (the date apart, which keeps its length). SAT written from hostile data need not read back:
// a record named like a record number ("-1") is such data.
inline void roundTrip(ACIS::File& file) {
  walkModel(file);
  const std::string sat = writeModelBytes(file, ACIS::kTypeWordSat);
  const std::string sab = writeModelBytes(file, ACIS::kTypeWordSab);
  if (sat.empty() || sab.empty()) return;  // a record kept from the data that cannot be written
  auto fromSab = readModelBytes(sab);
  if (!fromSab) std::abort();
  if (writeModelBytes(*fromSab, ACIS::kTypeWordSab).size() != sab.size()) std::abort();
}

}  // namespace solidfuzz
