/*
 * Swaps a NURBS surface for a plain one before an old save, and back again after a load. Either
 * way the model is fetched as bytes, an object of the other class is created, and takePlace moves
 * identity, entity fields, model and isoline counts to it. The round-trip list carries what the
 * plain surface has no fields for, and it is recognised by its marker strings, so saving and
 * loading must share them. Both directions leave the surface as it is when it has no id or its
 * model gives no bytes.
 */
#include "modeler/entities/surfaces/OdDbNurbSurfaceRoundTrip.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

const OdChar* const kNurbData = u"AcadNurbSurfaceData";
const OdChar* const kDecomposedType = u"AcadModlrDecomposedType";
const OdChar* const kDecomposedChecksum = u"AcadModlrDecomposedChecksum";

OdDbSurfaceImpl* surfaceImplOf(OdDbSurface* surface) {
  return static_cast<OdDbSurfaceImpl*>(OdDbObjectImpl::getImpl(surface));
}

// Tests the type of the held value as well as the group code, so that an item with the right code
// but another kind of value is not read as a string.
bool isText(const OdResBuf* item, int code) {
  return item->restype() == code && std::holds_alternative<OdString>(item->value());
}

// The receiver takes the giver's place: its identity (with extended data and extension
// dictionary), its entity fields, its model (as the bytes it holds, so a model no modeler reads
// goes over unchanged) and its isoline counts.
void takePlace(OdDbSurface* giver, OdDbSurface* receiver, const std::vector<OdUInt8>& model,
               bool hasModel) {
  auto copy =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, giver->hostDatabase());
  // The qualified call goes round the virtual override and files the entity's fields only. The
  // model and the isoline counts are not in this copy, which is why they are moved by hand below.
  giver->OdDbEntity::writeDwgFields(copy.get());
  copy->rewind();
  // The fields are written before the identity moves and read by the receiver afterwards, so this
  // order of steps matters.
  giver->handOverIdentityAndGsNode(receiver, true, true);
  const OdResult result = receiver->OdDbEntity::readDwgFields(copy.get());
  // The identity has already moved at this point, so a failure is thrown and cannot pass for a
  // surface left unchanged.
  if (result != eOk) throw OdError(result);
  OdDbSurfaceImpl* to = surfaceImplOf(receiver);
  if (hasModel) to->loadModelerBytes(model);
  to->m_isolineCounts = surfaceImplOf(giver)->m_isolineCounts;
}

}  // namespace

void odNurbSurfaceToPlainForSave(OdDbNurbSurface* surface, int /*version*/, bool saveRoundTrip) {
  if (OdDbObjectImpl::getImpl(surface)->objectId().isNull()) return;
  OdDbNurbSurfaceImpl* impl = static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(surface));
  std::vector<OdUInt8> model;
  // A surface without a model is still converted, with the receiver getting none; only a model
  // that is there and gives no bytes stops the conversion.
  const bool hasModel = impl->hasModeler();
  // A model that cannot be written keeps the NURBS surface as it is.
  if (hasModel && !impl->modelerBytes(0, model)) return;
  OdDbSurfacePtr plain = OdDbSurface::createObject();
  // The giver's round-trip members are read after this call, so takePlace must leave them in the
  // giver.
  takePlace(surface, plain.get(), model, hasModel);
  if (!saveRoundTrip) return;
  std::vector<OdResBufPtr> items = {
      OdResBuf::newRb(102, OdString(kNurbData)),
      OdResBuf::newRb(90, OdInt64(impl->m_roundTripData.size())),
      OdResBuf::newRb(310),
      OdResBuf::newRb(102, OdString(kDecomposedType)),
      OdResBuf::newRb(90, OdInt64(1)),
  };
  // Index 2 is the 310 item of the list above, so an item put in before it would shift the target.
  // A block of 5 bytes gives 90 with 5 and then the bytes; an empty one gives 90 with 0.
  items[2]->setBinaryChunk(impl->m_roundTripData);
  if (!impl->m_checksum.isEmpty()) {
    items.push_back(OdResBuf::newRb(102, OdString(kDecomposedChecksum)));
    items.push_back(OdResBuf::newRb(1, impl->m_checksum));
  }
  // Has to follow takePlace, since the plain surface gets its extension dictionary with the
  // identity.
  OdDbRoundTrip::replaceItems(plain.get(), OdDbRoundTrip::fromList(items).get());
}

void odRestoreNurbSurfaceFromRoundTrip(OdDbSurface* surface, int /*version*/) {
  const OdDbObjectId id = OdDbObjectImpl::getImpl(surface)->objectId();
  if (id.isNull()) return;
  OdDbObjectPtr opened = id.openObject(OdDb::kForWrite);
  // Goes on only if the id opens for write and leads to this very object, as its identity is about
  // to be handed over.
  if (opened.get() != surface) return;
  OdResBufPtr chain = OdDbRoundTrip::readItems(surface);
  const OdResBuf* item = chain.get();
  // The chain must start with the data marker and have at least one item after it; otherwise the
  // surface is a plain one in its own right.
  if (!item || !isText(item, 102) || item->getString() != OdString(kNurbData) || !item->next())
    return;
  bool typeSeen = false, checksumSeen = false;
  OdInt64 type = 0;
  OdString checksum;
  std::vector<OdUInt8> data;
  // In 102 data, 90 5, 310, 102 type, 90 1, the first 90 is passed over because typeSeen is still
  // false, and the second sets type to 1. Unknown items are skipped.
  for (item = item->next(); item; item = item->next()) {
    const int code = item->restype();
    if (code == 1 && isText(item, 1)) {
      checksum = item->getString();
    } else if (code == 90 && typeSeen) {
      // The 90 before the type marker is the block's length.
      type = item->getInt64();
    } else if (isText(item, 102)) {
      if (item->getString() == OdString(kDecomposedType)) typeSeen = true;
      if (item->getString() == OdString(kDecomposedChecksum)) checksumSeen = true;
    } else if (code == 310 && std::holds_alternative<std::vector<OdUInt8>>(item->value())) {
      data = item->getBinaryChunk();
    }
  }
  // A missing type marker, or a type other than 1, leaves the surface plain.
  if (!typeSeen || type != 1) return;

  OdDbSurfaceImpl* from = surfaceImplOf(surface);
  std::vector<OdUInt8> model;
  const bool hasModel = from->hasModeler();
  if (hasModel && !from->modelerBytes(0, model)) return;
  OdDbNurbSurfacePtr nurbs = OdDbNurbSurface::createObject();
  takePlace(surface, nurbs.get(), model, hasModel);
  // The file had none of the NURBS surface's own values.
  auto* impl = static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(nurbs.get()));
  impl->clearExtraFields();
  // These four members are kept so that the next save to an old version can write the same record
  // again.
  impl->m_decomposed = typeSeen;
  impl->m_hasChecksum = checksumSeen;
  impl->m_roundTripData = std::move(data);
  impl->m_checksum = checksum;
}
