// Finding and opening the photometric file a web light names, its whole read and the web's load
// from it: all that reaches the host services and the file system. The name comes
// from a drawing: the host services' search answers only a regular file in a folder a drawing
// may name files in (a FIFO, a device or a folder by the name is refused or not found), and the
// file is opened by the resolved path through no link, never blocking, and read to a bound.
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include "db/core/database/OdDbHostAppServices.h"
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "db/objects/render/OdIesFile.h"
#include "platform/kernel/OdRegularFile.h"

OdIesOpenResult odOpenIesTextFile(OdDbHostAppServices* services, const OdString& fileName,
                                  OdDbDatabase* database) {
  if (!services || fileName.isEmpty()) return OdIesOpenResult();
  const OdString path =
      services->searchFile(fileName, database, OdDbHostAppServices::kPhotometricWebFile);
  if (path.isEmpty()) return OdIesOpenResult();
  return odOpenFoundIesTextFile(path);
}

OdIesOpenResult odOpenFoundIesTextFile(const OdString& path) {
  OdIesOpenResult result;
  result.path = path;
  result.kind = OdIesOpenResult::kNotReadable;
  OdFileKind kind = OdFileKind::kMissing;
  const int fd = odOpenResolvedFileForReading(result.path.toUtf8(), &kind);
  if (fd < 0) {
    result.reason = kind == OdFileKind::kNotRegular ? "not a regular file" : "it cannot be opened";
    return result;
  }
  // Read in pieces, to one byte past the bound: that byte tells a file too large from one that
  // just fits, and a small file costs no more than its size.
  std::string bytes;
  char piece[65536];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.reason = std::string("it cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    bytes.append(piece, std::size_t(n));
    if (bytes.size() > kOdIesMostFileBytes) break;
  }
  ::close(fd);
  if (bytes.size() > kOdIesMostFileBytes) {
    result.reason = "it is larger than " + std::to_string(kOdIesMostFileBytes >> 20) + " MB";
    return result;
  }
  result.text = std::move(bytes);
  result.kind = OdIesOpenResult::kOpened;
  return result;
}

bool odReadIesFile(const OdString& fileName, OdDbHostAppServices* services, OdDbDatabase* database,
                   OdIesFileRecord& record, std::string& reason, bool& notFound) {
  notFound = false;
  record = OdIesFileRecord();
  record.fileName = fileName;
  OdIesOpenResult opened = odOpenIesTextFile(services, fileName, database);
  if (opened.kind != OdIesOpenResult::kOpened) {
    notFound = opened.kind == OdIesOpenResult::kNotFound;
    reason = opened.reason;
    return false;
  }
  // A tilt file is found as the web file is, beside the drawing.
  const OdIesTiltFileOpener openTiltFile = [&](const OdString& name, std::string& why) {
    OdIesOpenResult tilt = odOpenIesTextFile(services, name, database);
    why = tilt.reason;
    return tilt.kind == OdIesOpenResult::kOpened ? std::optional<std::string>(std::move(tilt.text))
                                                 : std::nullopt;
  };
  return odReadIesText(std::move(opened.text), openTiltFile, record, reason);
}

bool OdDbPhotometricWeb::load(const OdString& fileName, OdDbHostAppServices* services,
                              OdDbDatabase* database, std::string& reason, bool& notFound) {
  OdIesFileRecord record;
  if (!odReadIesFile(fileName, services, database, record, reason, notFound)) return false;
  return loadRecord(record, reason);
}
