// Where names from drawings may lead, and who hears of the files that are refused. Drawings come
// from strangers: a font named "/dev/zero" or "../../etc/passwd", or a FIFO beside the drawing,
// must never be opened. The host services' search follows a name only into a search place and
// takes only regular files; a host that implements this interface beside its host services adds
// places of its own (the application's font folders) and logs the refusals. Without it the base
// places hold and a refusal is a warning of the host services.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "db/core/database/OdDbNamedFileRule.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbHostAppServices;

class OdDbFileSearchPlaces {
 public:
  virtual ~OdDbFileSearchPlaces() = default;
  // Adds to `folders` every folder a name from the drawing may lead into.
  virtual void searchPlaces(std::vector<OdString>& folders, OdDbDatabase* database) const = 0;
  // A file the drawing named that will not be opened, and why.
  virtual void fileRefused(const OdString& path, const OdString& reason) const = 0;
};

// The base search places: the current folder, the drawing's folder, the "ACAD" folders, the
// system font folders and the program's folder.
void odDbBaseSearchPlaces(const OdDbHostAppServices& host, std::vector<OdString>& folders,
                          OdDbDatabase* database);
// The search places of `host`: its own when it implements OdDbFileSearchPlaces, else the base.
std::vector<OdString> odDbSearchPlaces(const OdDbHostAppServices& host, OdDbDatabase* database);
// Tells `host` (may be null) of a refused file: through OdDbFileSearchPlaces, else as a warning.
void odDbReportRefusedFile(const OdDbHostAppServices* host, const OdString& path,
                           const OdString& reason);

// The folders files a drawing names may be opened from (OdDbNamedFileRule.h): the folder of the
// drawing at the top of the chain of references and its parent, the host's named-file folders,
// the "ACAD" folders, and with `searchPlacesToo` (fonts, shapes, patterns and the other support
// files) every search place of `host` as well.
OdDbNamedFileFolders odDbNamedFileFoldersFor(const OdDbHostAppServices& host,
                                             OdDbDatabase* database, bool searchPlacesToo);
// The file at `path` (or the one of its folder whose name matches without regard to case), by
// its resolved path, when the named-file rule lets it be opened under `allowed`; empty text
// otherwise, a refusal told to `host` (may be null). The file is to be opened by that path
// through no link (Oda::kFileNoLinks).
OdString odDbPermittedNamedFile(const OdString& path, const OdDbNamedFileFolders& allowed,
                                const OdDbHostAppServices* host);

// The folders of odDbNamedFileFoldersFor, made at the first file a search finds: each of them is
// resolved through its links, some fifty system calls, and a search that tries every place for a
// file that is in none (a font the machine lacks, asked for by every style that names it) finds
// nothing to check against them.
class OdDbNamedFileFoldersOnDemand {
 public:
  OdDbNamedFileFoldersOnDemand(const OdDbHostAppServices& host, OdDbDatabase* database,
                               bool searchPlacesToo)
      : m_host(host), m_database(database), m_searchPlacesToo(searchPlacesToo) {}
  const OdDbNamedFileFolders& folders() {
    if (!m_folders) m_folders = odDbNamedFileFoldersFor(m_host, m_database, m_searchPlacesToo);
    return *m_folders;
  }

 private:
  const OdDbHostAppServices& m_host;
  OdDbDatabase* m_database;
  bool m_searchPlacesToo;
  std::optional<OdDbNamedFileFolders> m_folders;
};

// odDbPermittedNamedFile with the folders made only once a file by the name is found.
OdString odDbPermittedNamedFile(const OdString& path, OdDbNamedFileFoldersOnDemand& allowed,
                                const OdDbHostAppServices* host);

// The path when it names a readable regular file, else the one regular file of the same folder
// whose name matches without regard to letter case; empty text when neither. A FIFO or device by
// the name is reported to `host`.
OdString odDbExistingFileNoCase(const OdString& path, const OdDbHostAppServices* host);
