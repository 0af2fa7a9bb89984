#include "modeler/entities/OdModelerGeometryCreatorABImpl.h"
#include "modeler/entities/AcisBrepBuilder.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdModelerGeometryCreatorABImpl, OdModelerGeometryCreator,
                         OdModelerGeometryCreatorABImpl)

namespace {

bool appendModelerFor(OdModelerGeometryCreator& creator, std::vector<OdModelerGeometryPtr>& models,
                      std::unique_ptr<ACIS::File> file) {
  OdModelerGeometryPtr made = creator.createModelerObject();
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(made.get());
  if (!real) return false;
  real->setFile(std::move(file));
  models.push_back(made);
  return true;
}

}  // namespace

OdResult OdModelerGeometryCreatorABImpl::readBodiesFromStream(
    std::vector<OdModelerGeometryPtr>& models, OdStreamBuf* stream, int option) {
  if (!stream) return eInvalidInput;
  try {
    const OdUInt64 start = stream->tell();
    const std::size_t before = models.size();
    while (!stream->isEof()) {
      const OdUInt64 attempt = stream->tell();
      std::vector<std::unique_ptr<ACIS::File>> bodies;
      std::uint32_t word = 0;
      if (!ACIS::File::readBodies(stream, &word, option != 0, bodies)) {
        stream->seek(OdInt64(attempt), OdStreamBuf::kSeekFromStart);
        break;
      }
      for (auto& body : bodies) appendModelerFor(*this, models, std::move(body));
      // A reader that consumed nothing would read the same model for ever.
      if (stream->tell() <= attempt) break;
    }
    if (models.size() > before) return eOk;
    auto file = std::make_unique<ACIS::File>();
    stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
    // A read that found no body (data too short to hold one) makes no model: the holder keeps
    // its bytes instead of an empty model that would write something else. Edges without a
    // body are a model: the cached edge model of a DWG entity is such a set of edges, whose
    // curves the entity's edge-curve wires name.
    if (!file->readStream(stream, nullptr, option != 0, true)) return eOk;
    if (!file->firstBody() && file->edgeCount() == 0) return eOk;
    appendModelerFor(*this, models, std::move(file));
    return eInvalidInput;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdModelerGeometryPtr OdModelerGeometryCreatorABImpl::createModelerObject() {
  OdRxObjectPtr made = odrxCreateObject(u"OdModelerGeometryImpl");
  auto* modeler = dynamic_cast<OdModelerGeometry*>(made.get());
  if (!modeler) throw OdError_NotThatKindOfClass();
  return OdModelerGeometryPtr(modeler);
}

OdResult OdModelerGeometryCreatorABImpl::createBrepBuilder(std::unique_ptr<OdIBrepBuilder>& builder,
                                                           int brepKind) {
  builder = std::make_unique<AcisBrepBuilder>(brepKind);
  return eOk;
}
