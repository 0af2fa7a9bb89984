// The webs a drawing's lights share: one read of each photometric file found, however many
// lights name it. Two thousand lights naming one file of a megabyte each kept a web of their
// own, 4.4 GB for one drawing.
#include <new>
#include <utility>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "db/objects/render/OdIesFile.h"

namespace {

const char* const kNoRoomForWeb = "the conversion's memory budget has no room for its web";

// The parsed record and the copies its web is built from, a value at a time: a float read,
// then the three tables of doubles.
constexpr std::uint64_t kReadBytesPerValue = 4 + 3 * 8;

std::shared_ptr<OdDbSharedPhotometricWeb> readWeb(const OdString& path,
                                                  OdDbHostAppServices* services,
                                                  OdDbDatabase* database) {
  auto shared = std::make_shared<OdDbSharedPhotometricWeb>();
  OdIesOpenResult opened = odOpenFoundIesTextFile(path);
  if (opened.kind != OdIesOpenResult::kOpened) {
    shared->failure = opened.reason;
    return shared;
  }
  // What the read holds while it builds the web is asked for first, and given back after.
  OdMemoryClaim reading;
  if (!reading.grow(opened.text.size())) {
    shared->failure = kNoRoomForWeb;
    return shared;
  }
  // A tilt file is found as the web file is, beside the drawing.
  const OdIesTiltFileOpener openTiltFile = [&](const OdString& name, std::string& why) {
    OdIesOpenResult tilt = odOpenIesTextFile(services, name, database);
    why = tilt.reason;
    return tilt.kind == OdIesOpenResult::kOpened ? std::optional<std::string>(std::move(tilt.text))
                                                 : std::nullopt;
  };
  OdIesFileRecord record;
  record.fileName = path;
  if (!odReadIesText(std::move(opened.text), openTiltFile, record, shared->failure)) return shared;
  const std::uint64_t values =
      record.verticalAngles.size() + record.horizontalAngles.size() + record.candela.size();
  if (!reading.grow(values * kReadBytesPerValue)) {
    shared->failure = kNoRoomForWeb;
    return shared;
  }
  OdDbPhotometricWeb web;
  if (!web.loadRecord(record, shared->failure)) return shared;
  if (!shared->memory.grow(web.bytesHeld())) {
    shared->failure = kNoRoomForWeb;
    return shared;
  }
  shared->web = std::move(web);
  shared->loaded = true;
  return shared;
}

}  // namespace

std::shared_ptr<const OdDbSharedPhotometricWeb> odDbSharedPhotometricWeb(const OdString& fileName,
                                                                         OdDbDatabase* database) {
  OdDbHostAppServices* services = database ? database->appServices() : nullptr;
  const OdString path =
      services && !fileName.isEmpty()
          ? services->searchFile(fileName, database, OdDbHostAppServices::kPhotometricWebFile)
          : OdString();
  if (path.isEmpty()) {
    auto missing = std::make_shared<OdDbSharedPhotometricWeb>();
    missing->notFound = true;
    return missing;
  }
  try {
    OdDbDatabaseImpl* drawing = OdDbDatabaseImpl::getImpl(database);
    const std::lock_guard<std::mutex> lock(drawing->m_photometricWebsLock);
    std::shared_ptr<const OdDbSharedPhotometricWeb>& kept = drawing->m_photometricWebs[path];
    if (!kept) kept = readWeb(path, services, database);
    return kept;
  } catch (const std::bad_alloc&) {
    throw odOutOfMemoryError("the photometric web file " + fileName.toUtf8());
  }
}
