/*
 * Reads and writes the source entity records of a procedural surface in DWG and DXF. Each record
 * starts with a type code that picks the route: zero ends it, the model kinds go through the ACIS
 * data filing, and the rest travel as a counted block of raw field bits that is never interpreted
 * here. Each reader must consume exactly what its writer produces, because the surface's own data
 * carries on behind the record.
 */
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdDummyModelerGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {
constexpr int kMaxChunk = 127;

// An improper-read error is swallowed and the model object returned as the failed read left it, so
// one bad model does not stop the drawing from loading. Other errors go on to the caller.
OdModelerGeometryPtr placeholderOf(const std::vector<OdUInt8>& bytes) {
  OdModelerGeometryPtr model = OdDummyModelerGeometry::createObject();
  auto stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  try {
    model->readFromStream(stream.get(), nullptr, 1);
  } catch (const OdError& e) {
    if (e.code() != eDwgObjectImproperlyRead) throw;
  }
  return model;
}

// A model kind written without a model: allowed for other filers than file filers, and for
// file filers only when the host allows empty models.
void refuseEmptyModel(OdDbFiler* filer) {
  // Filers that do not write files, such as those used for copying, pass. For a file the refusal
  // is the default: with no database or no host there is nobody to allow it.
  if (filer->filerType() != OdDb::kFileFiler) return;
  OdDbDatabase* db = filer->database();
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host || !host->getAllowSavingEmptyAcisObjects())
    throw OdError(eEmptyAcisNotAllowed, OdString(u"Empty ACIS not allowed"));
}

// A bit count beyond what the record can hold is corrupt data, not a size to allocate.
OdUInt32 bytesForBits(OdDbDwgFiler* filer, OdInt32 bits) {
  if (bits < 0) throw OdError(eDwgObjectImproperlyRead);
  // Rounds up to whole bytes, so 17 bits need (17 + 7) / 8 = 3; the 64-bit sum keeps the largest
  // counts from overflowing.
  const OdUInt64 bytes = (OdUInt64(bits) + 7) / 8;
  if (bytes > filer->bytesLeft()) throw OdError(eDwgObjectImproperlyRead);
  return OdUInt32(bytes);
}
}  // namespace

bool OdDbEmbeddedEntity::travelsAsModel(OdInt32 typeCode) {
  return typeCode == 15 || typeCode == 16 || (typeCode >= 37 && typeCode <= 39);
}

OdResult odReadEmbeddedDwg(OdDbDwgFiler* filer, OdDbEmbeddedEntity& entity) {
  // The record is reset first so that a reused one keeps no model or bytes of its former content.
  entity = OdDbEmbeddedEntity();
  entity.typeCode = filer->rdInt32();
  if (entity.typeCode == 0) return eOk;
  if (OdDbEmbeddedEntity::travelsAsModel(entity.typeCode)) {
    std::vector<OdUInt8> bytes;
    // A missing block is still a successful read: the type code stays and the model is null.
    if (odReadDwgAcisBlock(filer, bytes)) entity.modeler = placeholderOf(bytes);
    return eOk;
  }
  const OdInt32 bits = filer->rdInt32();
  entity.fieldBits = OdUInt32(bits);
  entity.fieldBytes.resize(bytesForBits(filer, bits));
  if (!entity.fieldBytes.empty())
    filer->rdBytes(entity.fieldBytes.data(), OdUInt32(entity.fieldBytes.size()));
  return eOk;
}

void odWriteEmbeddedDwg(OdDbDwgFiler* filer, const OdDbEmbeddedEntity& entity) {
  filer->wrInt32(entity.typeCode);
  if (entity.typeCode == 0) return;
  if (OdDbEmbeddedEntity::travelsAsModel(entity.typeCode)) {
    if (!odWriteDwgAcisBlock(filer, entity.modeler.get(), 1)) refuseEmptyModel(filer);
    return;
  }
  filer->wrInt32(OdInt32(entity.fieldBits));
  // Bytes beyond the bit count are cut off. A 17-bit block read from DXF holds 4 bytes, the last
  // being filling, and only 3 are written.
  const std::size_t count = std::min<std::size_t>(entity.fieldBytes.size(), (entity.fieldBits + 7) / 8);
  if (count) filer->wrBytes(entity.fieldBytes.data(), OdUInt32(count));
}

OdResult odReadEmbeddedDxf(OdDbDxfFiler* filer, OdDbEmbeddedEntity& entity) {
  entity = OdDbEmbeddedEntity();
  entity.typeCode = filer->rdInt32();
  if (entity.typeCode == 0) return eOk;
  if (OdDbEmbeddedEntity::travelsAsModel(entity.typeCode)) {
    // A temporary region implementation lends its DXF model reader; the smart pointer keeps the
    // model alive after the holder is gone.
    OdDbRegionImpl holder;
    const OdResult result = holder.readDxfModelerFields(filer);
    if (result != eOk) return result;
    if (holder.hasModeler()) entity.modeler = holder.modeler();
    return eOk;
  }
  if (filer->atEOF() || filer->nextItem() != 90) return eBadDxfSequence;
  entity.fieldBits = OdUInt32(filer->rdInt32());
  while (!filer->atEOF()) {
    if (filer->nextItem() != 310) {
      // The first item that is not a 310 belongs to the caller's next field and must be put back.
      filer->pushBackItem();
      break;
    }
    const std::vector<OdUInt8> chunk = filer->rdBinaryChunk();
    entity.fieldBytes.insert(entity.fieldBytes.end(), chunk.begin(), chunk.end());
  }
  return eOk;
}

void odWriteEmbeddedDxf(OdDbDxfFiler* filer, int groupCode, const OdDbEmbeddedEntity& entity) {
  filer->wrInt32(groupCode, entity.typeCode);
  if (entity.typeCode == 0) return;
  if (OdDbEmbeddedEntity::travelsAsModel(entity.typeCode)) {
    OdDbRegionImpl holder;
    if (!entity.modeler.isNull()) holder.setModeler(entity.modeler);
    holder.writeDxfModelerFields(filer);
    return;
  }
  filer->wrInt32(90, OdInt32(entity.fieldBits));
  // The block goes out in whole 16-bit words, the filling bytes 0xCC.
  std::vector<OdUInt8> bytes = entity.fieldBytes;
  // The filling goes into a copy, and the bit count already written does not include it: 3 bytes
  // become 4.
  if (bytes.size() % 2) bytes.push_back(0xCC);
  // The last chunk takes what is left, so 130 bytes go out as 127 and 3.
  for (std::size_t at = 0; at < bytes.size(); at += kMaxChunk)
    filer->wrBinaryChunk(310, bytes.data() + at,
                         OdUInt32(std::min<std::size_t>(kMaxChunk, bytes.size() - at)));
}
