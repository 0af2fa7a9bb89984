// The layout's preview picture: its accessors, the bitmap that files up to AC1024 keep in an
// xrecord of the layout's extension dictionary, and the PNG later files keep in their data
// storage.
#include <algorithm>
#include <iterator>
#include <utility>
#include <variant>
#include <vector>
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "platform/kernel/OdError.h"

namespace {

const OdChar* const kLayoutThumbnailXrecord = u"ADSK_XREC_LAYOUTTHUMBNAIL";
// The last file version (AC1024) whose layouts keep their preview in that xrecord.
constexpr int kLastVersionWithThumbnailXrecord = 29;
constexpr int kThumbnailChunkGroup = 310;

// A record of the data storage is taken as the preview only when it is a PNG file.
bool isPngPicture(const std::vector<OdUInt8>& bytes) {
  static constexpr OdUInt8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() > sizeof(kSignature) &&
         std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

}  // namespace

const OdThumbnailRecord& OdDbLayout::thumbnail() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->thumbnailAsRead();
}

void OdDbLayout::setThumbnail(OdThumbnailRecord thumbnail) {
  assertWriteEnabled();
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  impl->m_thumbnail = std::move(thumbnail);
  impl->m_thumbnailAwaitsPng = false;
}

OdThumbnailRecord& OdDbLayoutImpl::thumbnailAsRead() {
  if (m_thumbnailAwaitsPng) {
    m_thumbnailAwaitsPng = false;
    // A bitmap that is no picture stays as read.
    m_thumbnail.convertDibToPng();
  }
  return m_thumbnail;
}

void OdDbLayoutImpl::convertAfterLoad(OdDbObject* layout, int format, int version) {
  OdDbPlotSettingsImpl::convertAfterLoad(layout, format, version);
  // Later files keep the preview as PNG in their data storage, under the layout's handle.
  if (version > kLastVersionWithThumbnailXrecord)
    if (OdDbDatabase* db = layout->hostDatabase()) {
      std::vector<OdUInt8> stored =
          OdDbDatabaseImpl::getImpl(db)->takeDataRecord(layout->handleRef());
      if (isPngPicture(stored)) m_thumbnail.png = std::move(stored);
    }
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
    // The chunks are taken where the record keeps them (a chain of them would copy each
    // chunk twice more), into a bitmap given its size at once.
    const std::vector<OdResBufView> items = xrecord->itemViews();
    std::size_t size = 0;
    for (const OdResBufView& item : items) {
      if (item.restype() != kThumbnailChunkGroup) continue;
      const auto* chunk = std::get_if<std::vector<OdUInt8>>(&item.value());
      if (!chunk) throw OdError_InvalidResBuf();
      size += chunk->size();
    }
    std::vector<OdUInt8> bitmap;
    bitmap.reserve(size);
    for (const OdResBufView& item : items)
      if (item.restype() == kThumbnailChunkGroup) {
        const auto& chunk = std::get<std::vector<OdUInt8>>(item.value());
        bitmap.insert(bitmap.end(), chunk.begin(), chunk.end());
      }
    if (!bitmap.empty()) {
      m_thumbnail.dib = std::move(bitmap);
      m_thumbnailAwaitsPng = true;
    }
  }
  if (entry) entry->setErasedState(true);
  xdict->remove(OdString(kLayoutThumbnailXrecord));
  xdictObject.release();
  layout->eraseEmptyExtensionDictionary();
}
