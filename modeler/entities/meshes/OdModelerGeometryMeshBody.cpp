// The body of a polygon mesh, made in this modeler object and handed on to a solid or a
// surface.
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/topology/MeshConverter.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// The model's colour and material of each face number the lists name; faces that neither
// list names keep the default record, which the converter does not read.
bool faceRecords(const std::vector<OdInt32>& faces, const OdModelerMeshFaceProperties& properties,
                 const std::vector<OdInt32>& colorFaces, const std::vector<OdInt32>& materialFaces,
                 std::vector<ACIS::FaceAttributeRecord>& records) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < faces.size(); ++count) {
    if (faces[at] < 0 || std::size_t(faces[at]) >= faces.size() - at) return false;
    at += std::size_t(faces[at]) + 1;
  }
  records.assign(count, ACIS::FaceAttributeRecord());
  if (colorFaces.size() > properties.colors.size() ||
      materialFaces.size() > properties.materials.size())
    return false;
  for (std::size_t i = 0; i < colorFaces.size(); ++i) {
    if (colorFaces[i] < 0 || std::size_t(colorFaces[i]) >= count) return false;
    ACIS::FaceAttributeRecord& record = records[std::size_t(colorFaces[i])];
    record.trueColor = properties.colors[i].color();
    record.colorIndex = std::uint16_t(properties.colors[i].colorIndex());
    record.colorKinds = 3;
  }
  for (std::size_t i = 0; i < materialFaces.size(); ++i) {
    if (materialFaces[i] < 0 || std::size_t(materialFaces[i]) >= count) return false;
    records[std::size_t(materialFaces[i])].material = properties.materials[i];
  }
  return true;
}

}  // namespace

OdResult OdModelerGeometryNRImpl::bodyFromMeshData(const std::vector<OdGePoint3d>& vertices,
                                                   const std::vector<OdInt32>& edges,
                                                   const std::vector<OdInt32>& faces,
                                                   const OdModelerMeshFaceProperties& properties,
                                                   const std::vector<OdInt32>& colorFaces,
                                                   const std::vector<OdInt32>& materialFaces,
                                                   OdDbEntity* target) {
  try {
    clearCaches();
    m_file.reset();
    auto file = std::make_unique<ACIS::File>();
    std::vector<ACIS::FaceAttributeRecord> records;
    if (!faceRecords(faces, properties, colorFaces, materialFaces, records)) return eInvalidInput;
    auto* solid = dynamic_cast<OdDb3dSolid*>(target);
    auto* surface = dynamic_cast<OdDbSurface*>(target);
    // The converter appends the edges the faces need and the list lacks.
    std::vector<OdInt32> meshEdges = edges;
    const int made =
        file->meshToBody(vertices, meshEdges, faces, colorFaces, materialFaces, records, !solid);
    m_file = std::move(file);
    if (made != 0) return OdResult(made);

    // The target gets a model of its own, read back from what this one writes.
    OdRxClassPtr cls = odModelerCreatorClass();
    if (cls.isNull()) return eInvalidInput;
    OdRxObjectPtr instance = cls->create();
    auto* creator = dynamic_cast<OdModelerGeometryCreator*>(instance.get());
    if (!creator) throw OdError_NotThatKindOfClass();
    OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
    if (writeToStream(stream.get(), 0, 1) != eOk) return eInvalidInput;
    stream->rewind();
    std::vector<OdModelerGeometryPtr> read;
    creator->readBodiesFromStream(read, stream.get(), 1);
    if (read.empty() || read.front().isNull()) return eInvalidInput;
    if (solid) return solid->setModelerObject(read.front());
    if (surface) return surface->setModelerObject(read.front());
    return eInvalidInput;
  } catch (...) {
    return eInvalidInput;
  }
}
