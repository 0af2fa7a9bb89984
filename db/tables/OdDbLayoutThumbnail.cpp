// The layout's preview picture: its accessors, and the bitmap that files up to AC1024 keep in
// an xrecord of the layout's extension dictionary.
#include <utility>
#include "db/tables/OdDbDictionary.h"
#include "db/core/OdDbXrecord.h"
#include "db/tables/OdDbLayout.h"

namespace {

const OdChar* const kLayoutThumbnailXrecord = u"ADSK_XREC_LAYOUTTHUMBNAIL";
// The last file version (AC1024) whose layouts keep their preview in that xrecord.
constexpr int kLastVersionWithThumbnailXrecord = 29;
constexpr int kThumbnailChunkGroup = 310;

}  // namespace

const OdThumbnailRecord& OdDbLayout::thumbnail() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_thumbnail;
}

void OdDbLayout::setThumbnail(OdThumbnailRecord thumbnail) {
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_thumbnail = std::move(thumbnail);
}

void OdDbLayoutImpl::convertAfterLoad(OdDbObject* layout, int format, int version) {
  OdDbPlotSettingsImpl::convertAfterLoad(layout, format, version);
  const OdDbObjectId xdictId = layout->xdictionaryId();
  if (xdictId.isNullOrErased()) return;
  OdDbObjectPtr xdictObject = xdictId.openObject(OdDb::kForWrite);
  OdDbDictionary* xdict = OdDbDictionary::cast(xdictObject.get()).get();
  if (!xdict) return;
  const OdDbObjectId entryId = xdict->getAt(OdString(kLayoutThumbnailXrecord));
  if (entryId.isNull()) return;
  OdDbObjectPtr entry = entryId.openObject(OdDb::kForWrite);
  if (const OdDbXrecord* xrecord = OdDbXrecord::cast(entry.get()).get();
      xrecord && version <= kLastVersionWithThumbnailXrecord) {
    std::vector<OdUInt8> bitmap;
    OdResBufPtr chain = xrecord->rbChain();
    for (const OdResBuf* item = chain.get(); item; item = item->next()) {
      if (item->restype() != kThumbnailChunkGroup) continue;
      const std::vector<OdUInt8> chunk = item->getBinaryChunk();
      bitmap.insert(bitmap.end(), chunk.begin(), chunk.end());
    }
    if (!bitmap.empty()) {
      m_thumbnail.dib = std::move(bitmap);
      // A bitmap that is no picture stays as read.
      m_thumbnail.convertDibToPng();
    }
  }
  if (entry) entry->setErasedState(true);
  xdict->remove(OdString(kLayoutThumbnailXrecord));
  xdictObject.release();
  layout->eraseEmptyExtensionDictionary();
}
