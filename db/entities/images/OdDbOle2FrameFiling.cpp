// The file forms of an OLE frame. The data block is the same bytes in DWG and DXF (DXF carries
// it as 310 chunks of 32 bytes); its length comes from the file and is checked against what is
// there before anything is read from it. A block that cannot be read leaves the frame out of the
// drawing, with a warning that says why.
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/images/OdDbOle2Frame.h"
#include "db/entities/images/OdDbOleCounter.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

const OdChar* const kOle2FrameSubclass = u"AcDbOle2Frame";
// The extra word and the quality byte are kept from this file version on.
constexpr int kOleExtraFieldsAfterVersion = 21;
constexpr std::size_t kDxfOleChunkSize = 32;

bool ownedByModelSpace(const OdDbObject* object) {
  OdDbDatabase* db = object->hostDatabase();
  return db && object->owningObjectId() == db->idOfModelSpaceBlock();
}

OdResult oleFrameNotRead(const OdDbOle2Frame* frame, const OdError& error) {
  if (OdDbDatabase* db = frame->hostDatabase(); db && db->appServices()) {
    OdString message(u"OLE frame not read: ");
    message += error.describe();
    db->appServices()->warning(message);
  }
  return eExtendedError;
}

// Reads the block into the frame; a block the handler cannot read is reported to the host and
// answered with 313 "Extended error", which leaves the frame out. A frame read from a file
// raises the database's OLE counter to its item number.
OdResult readOleBlock(const OdDbOle2Frame* frame, std::span<const OdUInt8> block,
                      OdDb::FilerType filerType) {
  OdDbOle2FrameImpl* impl = frame->frameImpl();
  try {
    impl->readOleData(block);
  } catch (const OdError& error) {
    return oleFrameNotRead(frame, error);
  }
  impl->m_handler->setOutputQuality(impl->m_outputQuality);
  if (filerType == OdDb::kFileFiler) odRaiseOleCounterForFrame(frame);
  return eOk;
}

}  // namespace

OdResult OdDbOle2Frame::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk || odDbIsReferenceFiler(filer)) return base;
  OdDbOle2FrameImpl* impl = frameImpl();
  const bool extraFields = filer->dwgVersion() > kOleExtraFieldsAfterVersion;
  impl->m_oleVersion = filer->rdInt32();
  impl->m_extraWord = extraFields ? filer->rdInt32() : 0;
  const std::vector<OdUInt8> block = filer->rdCountedBytes(filer->rdInt32());
  impl->m_outputQuality = extraFields ? filer->rdUInt8() : 1;
  return readOleBlock(this, block, filer->filerType());
}

void OdDbOle2Frame::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  if (odDbIsReferenceFiler(filer)) return;
  const OdDbOle2FrameImpl* impl = frameImpl();
  const bool extraFields = filer->dwgVersion() > kOleExtraFieldsAfterVersion;
  filer->wrInt32(impl->m_oleVersion);
  if (extraFields) filer->wrInt32(impl->m_extraWord);
  const std::vector<OdUInt8> block = impl->oleData(ownedByModelSpace(this));
  filer->wrInt32(OdInt32(block.size()));
  filer->wrBytes(block.data(), OdUInt32(block.size()));
  if (extraFields) filer->wrUInt8(impl->m_outputQuality);
}

OdResult OdDbOle2Frame::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kOle2FrameSubclass)) return eOk;
  OdDbOle2FrameImpl* impl = frameImpl();
  impl->m_outputQuality = 1;
  bool haveBlock = false;
  std::vector<OdUInt8> block;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 3:
        impl->m_userType = filer->rdString();
        break;
      case 70:
        impl->m_oleVersion = filer->rdInt16();
        break;
      case 71:
        impl->m_objectType = OdUInt8(filer->rdInt16());
        break;
      case 73:
        impl->m_outputQuality = OdUInt8(filer->rdInt16());
        break;
      case 90: {
        // The block follows as 310 chunks; fewer bytes than announced is an early end.
        const OdInt32 announced = filer->rdInt32();
        if (announced < 0) return readOleBlock(this, {}, filer->filerType());
        const std::size_t length = std::size_t(announced);
        block.clear();
        if (!filer->appendBinaryChunks(block, length, 310))
          return oleFrameNotRead(this, OdError(eEndOfFile));
        haveBlock = true;
        break;
      }
      default:
        break;
    }
  }
  if (!haveBlock) return eOk;
  return readOleBlock(this, block, filer->filerType());
}

void OdDbOle2Frame::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbOle2FrameImpl* impl = frameImpl();
  filer->wrSubclassMarker(kOle2FrameSubclass);
  filer->wrInt16(70, OdInt16(impl->m_oleVersion));
  const OdString userType = userTypeValue();
  if (!userType.isEmpty()) filer->wrString(3, userType);
  filer->wrPoint3d(10, impl->m_corners[0]);
  filer->wrPoint3d(11, impl->m_corners[2]);
  const int handlerType = impl->m_handler.isNull() ? 0 : impl->m_handler->itemKind();
  const int objectType = handlerType != 0 ? handlerType : impl->m_objectType;
  if (objectType != 0) filer->wrInt16(71, OdInt16(objectType));
  filer->wrInt16(72, ownedByModelSpace(this) ? 0 : 1);
  if (filer->dwgVersion() > kOleExtraFieldsAfterVersion) filer->wrInt16(73, impl->m_outputQuality);
  const std::vector<OdUInt8> block = impl->oleData(ownedByModelSpace(this));
  filer->wrInt32(90, OdInt32(block.size()));
  for (std::size_t at = 0; at < block.size(); at += kDxfOleChunkSize)
    filer->wrBinaryChunk(310, block.data() + at,
                         OdUInt32(std::min(kDxfOleChunkSize, block.size() - at)));
  filer->wrString(1, u"OLE");
}
