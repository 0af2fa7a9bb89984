// The creator's writing of several models into one: each model is written, read back as a
// model file of its own, and the files merged, bodies first, under the first one's header.
#include "db/core/database/OdDbDatabase.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerBodyAttributes.h"
#include "modeler/entities/OdModelerGeometryCreatorABImpl.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// A model file read back from the scratch stream; null when it cannot be read.
std::unique_ptr<ACIS::File> readScratch(OdMemoryStream& scratch, int option) {
  scratch.rewind();
  auto model = std::make_unique<ACIS::File>();
  if (!model->readStream(&scratch, nullptr, option != 0, false)) return nullptr;
  return model;
}

void emptyScratch(OdMemoryStream& scratch) {
  scratch.rewind();
  scratch.truncate();
}

// The first file takes the others in (keeping its header and version); 313 when the merge
// fails. Without files an empty model is written.
OdResult writeMerged(std::vector<std::unique_ptr<ACIS::File>>& files, OdStreamBuf* stream,
                     OdUInt32 typeVersion, int option, const double* units) {
  std::unique_ptr<ACIS::File> merged;
  if (files.empty()) {
    merged = std::make_unique<ACIS::File>();
  } else {
    merged = std::move(files.front());
    files.erase(files.begin());
  }
  if (!merged->mergeFiles(files, false)) return eExtendedError;
  if (units) merged->setUnits(*units);
  merged->writeStream(*stream, typeVersion, option != 0);
  return eOk;
}

}  // namespace

OdResult OdModelerGeometryCreatorABImpl::writeEntitiesToStream(
    const OdArray<OdSmartPtr<OdDbEntity>>& entities, OdStreamBuf* stream, OdUInt32 typeVersion,
    int option) {
  if (!stream) return eInvalidInput;
  try {
    OdMemoryStreamPtr scratch = odCreateMemoryStream(2048);
    std::vector<std::unique_ptr<ACIS::File>> files;
    files.reserve(entities.size());
    OdDbDatabase* database = nullptr;
    for (const OdDbEntityPtr& entity : entities) {
      emptyScratch(*scratch);
      if (entity.isNull()) continue;
      if (!database) database = entity->hostDatabase();
      if (!dynamic_cast<OdDb3dSolid*>(entity.get()) && !dynamic_cast<OdDbBody*>(entity.get()) &&
          !dynamic_cast<OdDbRegion*>(entity.get()))
        continue;
      auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity.get()));
      if (!impl->hasModeler()) continue;
      // Read back in the form it was written in, whatever form the caller writes.
      if (impl->modeler()->writeToStream(scratch.get(), 0, 1) != eOk) continue;
      std::unique_ptr<ACIS::File> model = readScratch(*scratch, 1);
      if (!model) return eExtendedError;
      odApplyEntityColorToModel(*model, entity->entityColor());
      odResolveModelColorsToRgb(*model, *entity);
      files.push_back(std::move(model));
    }
    double units = 0.0;
    if (database) units = database->getMEASUREMENT() == 1 ? 1.0 : 25.4;
    return writeMerged(files, stream, typeVersion, option, database ? &units : nullptr);
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryCreatorABImpl::writeModelersToStream(
    const std::vector<OdModelerGeometryPtr>& models, OdStreamBuf* stream, OdUInt32 typeVersion,
    int option) {
  if (!stream) return eInvalidInput;
  try {
    OdMemoryStreamPtr scratch = odCreateMemoryStream(2048);
    std::vector<std::unique_ptr<ACIS::File>> files;
    files.reserve(models.size());
    for (const OdModelerGeometryPtr& modeler : models) {
      if (modeler.isNull()) break;
      emptyScratch(*scratch);
      const OdResult written = modeler->writeToStream(scratch.get(), 0, option);
      if (written != eOk) return written;
      std::unique_ptr<ACIS::File> model = readScratch(*scratch, option);
      if (!model) return eExtendedError;
      files.push_back(std::move(model));
    }
    return writeMerged(files, stream, typeVersion, option, nullptr);
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
