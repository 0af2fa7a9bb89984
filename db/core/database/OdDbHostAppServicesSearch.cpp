// The host services' search for support files, the temporary folder, the font substitutes, the
// password prompt and the thumbnail size.
//
// On Linux there is no registry and no Windows folder: support folders come only from the
// "ACAD" environment variable (":"-separated), the TrueType fonts of the system are looked for
// in the usual font folders, and names written by Windows programs ("..\fonts\x.shx") are taken
// with "/". Drawings name files and folders in any letter case, so when the exact name is not
// there a case-insensitive match is taken ("FONTS/ROMANS.SHX" finds "fonts/romans.shx").
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbFileSearchPlaces.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {

std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string lastFour(const std::string& name) {
  return name.size() >= 4 ? upperAscii(name.substr(name.size() - 4)) : std::string();
}

bool hasExtension(const std::string& name) {
  return name.size() > 3 && name[name.size() - 4] == '.';
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A candidate counts when it is a readable regular file. A FIFO or device by the name is told
// to the host (a folder by the name is simply not a file).
bool readable(const std::string& path, const OdDbHostAppServices* host) {
  if (path.empty()) return false;
  const OdFileKind kind = odRegularFileKind(path);
  if (kind == OdFileKind::kNotRegular && host && !isFolder(path))
    odDbReportRefusedFile(host, OdString(path.c_str()), OdString(u"not a regular file"));
  if (kind != OdFileKind::kRegular) return false;
  OdRxSystemServices* services = odrxSystemServices();
  if (services) return services->accessFile(OdString(path.c_str()), Oda::kFileRead);
  return ::access(path.c_str(), R_OK) == 0;
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The entries of a folder by their names in capitals, each name's in the order the folder lists
// them; read again once the folder changed (its time of change). A drawing naming thousands of
// fonts that no folder holds read every folder once for each of them: 20,000 text styles of
// missing fonts took 27 s. The file system stamps a change with a clock of coarse steps: a
// listing taken in the step of the folder's last change could miss a change in that same step,
// and is not kept. Null when the folder cannot be read.
const std::unordered_map<std::string, std::vector<std::string>>* folderEntries(
    const std::string& folder) {
  struct Listing {
    timespec changed{}, listed{};
    std::unordered_map<std::string, std::vector<std::string>> byCapitals;
  };
  // Per thread: the conversions of a batch search on threads of their own.
  thread_local OdThreadLocal<std::unordered_map<std::string, Listing>> threadListings;
  std::unordered_map<std::string, Listing>& listings = threadListings.get();
  constexpr std::size_t kMostFolders = 64;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  const auto known = listings.find(folder);
  if (known != listings.end() && !before(known->second.changed, info.st_mtim) &&
      !before(info.st_mtim, known->second.changed) &&
      before(known->second.changed, known->second.listed))
    return &known->second.byCapitals;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return nullptr;
  if (known == listings.end() && listings.size() >= kMostFolders) listings.clear();
  Listing& kept = listings[folder];
  kept.byCapitals.clear();
  kept.changed = info.st_mtim;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &kept.listed);
  while (dirent* entry = ::readdir(dir))
    kept.byCapitals[upperAscii(entry->d_name)].push_back(entry->d_name);
  ::closedir(dir);
  return &kept.byCapitals;
}

// The folder itself when it is one, else the folder reached part by part from the start of the
// path, each part being the first entry of the folder so far that names a folder and matches
// without regard to case; empty when a part matches none. Drawings written where case does not
// matter name "..\\Xrefs\\site.dwg" for the folder "xrefs". The walk stops at the first part
// that matches nothing, so a long made-up path costs one look per part at most.
std::string folderNoCase(const std::string& folder) {
  if (isFolder(folder)) return folder;
  const bool absolute = !folder.empty() && folder.front() == '/';
  std::string reached = absolute ? std::string("/") : std::string(".");
  std::size_t start = 0;
  while (start <= folder.size()) {
    const std::size_t end = std::min(folder.find('/', start), folder.size());
    const std::string part = folder.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const std::string joined = reached == "/" ? "/" + part : reached + "/" + part;
    if (isFolder(joined)) {
      reached = joined;
      continue;
    }
    const auto* entries = folderEntries(reached);
    if (!entries) return std::string();
    const auto same = entries->find(upperAscii(part));
    if (same == entries->end()) return std::string();
    std::string next;
    for (const std::string& entry : same->second) {
      const std::string candidate = reached == "/" ? "/" + entry : reached + "/" + entry;
      if (isFolder(candidate)) {
        next = candidate;
        break;
      }
    }
    if (next.empty()) return std::string();
    reached = next;
  }
  return reached;
}

// The path itself when `found` takes it, else the first other entry of its folder (found without
// regard to case too) whose name matches without regard to case and that `found` takes; empty
// when none.
template <typename Found>
std::string sameNameNoCase(const std::string& path, const Found& found) {
  if (found(path)) return path;
  const std::size_t slash = path.rfind('/');
  const std::string given = slash == std::string::npos
                                ? std::string(".")
                                : (slash == 0 ? std::string("/") : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return std::string();
  const std::string folder = folderNoCase(given);
  if (folder.empty()) return std::string();
  const bool sameFolder = folder == given;
  const auto* entries = folderEntries(folder);
  if (!entries) return std::string();
  const auto same = entries->find(upperAscii(name));
  if (same == entries->end()) return std::string();
  for (const std::string& entry : same->second) {
    if (sameFolder && name == entry) continue;
    std::string candidate = entry;
    if (sameFolder && slash != std::string::npos)
      candidate = path.substr(0, slash + 1) + entry;
    else if (!sameFolder)
      candidate = folder == "/" ? "/" + entry : folder + "/" + entry;
    if (found(candidate)) return candidate;
  }
  return std::string();
}

// The path itself when readable, else the one entry of its folder whose name matches without
// regard to case; empty when neither.
std::string existing(const std::string& path, const OdDbHostAppServices* host) {
  return sameNameNoCase(path,
                        [host](const std::string& candidate) { return readable(candidate, host); });
}

// The path itself when something is there by the name, else the one entry of its folder whose
// name matches without regard to case: found from the folder's listing and the entries' own
// status, nothing opened (whether it may be opened is the named-file rule's to say).
std::string locatedNoCase(const std::string& path) {
  if (path.empty()) return std::string();
  return sameNameNoCase(path, [](const std::string& candidate) { return exists(candidate); });
}

std::vector<std::string> splitList(const char* text, char separator) {
  std::vector<std::string> parts;
  if (!text) return parts;
  std::string current;
  for (const char* p = text;; ++p) {
    if (*p == separator || *p == '\0') {
      parts.push_back(current);
      current.clear();
      if (*p == '\0') break;
    } else {
      current += *p;
    }
  }
  return parts;
}

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Where the system keeps TrueType fonts (in place of the Windows fonts folder).
std::vector<std::string> systemFontFolders() {
  std::vector<std::string> folders;
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(std::string(home) + "/.fonts");
    folders.push_back(std::string(home) + "/.local/share/fonts");
  }
  for (const char* f : {"/usr/share/fonts/truetype", "/usr/share/fonts/TTF",
                        "/usr/share/fonts/opentype", "/usr/share/fonts", "/usr/local/share/fonts"})
    folders.push_back(f);
  return folders;
}

std::string programFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  std::string path(buffer, std::size_t(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string drawingFolder(OdDbDatabase* db) {
  if (!db) return std::string();
  std::string name = OdDbDatabaseImpl::getImpl(db)
                         ? OdString(OdDbDatabaseImpl::getImpl(db)->m_fileName).toUtf8()
                         : std::string();
  for (char& c : name)
    if (c == '\\') c = '/';
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The folder of the drawing at the top of a chain of references: its folders are the ones a
// reference nested in it may name files from (each nested drawing's own would let a chain climb
// to "/"). "." for a drawing named without a folder; empty for one made in memory.
std::string topDrawingFolder(OdDbDatabase* db) {
  const OdDbDatabaseImpl* impl = db ? OdDbDatabaseImpl::getImpl(db) : nullptr;
  if (!impl) return std::string();
  const bool nested = !impl->m_xrefChain.empty() && !impl->m_xrefChain.front().fileName.isEmpty();
  std::string name =
      OdString(nested ? impl->m_xrefChain.front().fileName : impl->m_fileName).toUtf8();
  if (name.empty()) return std::string();
  for (char& c : name)
    if (c == '\\') c = '/';
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
}

}  // namespace

OdString odDbExistingFileNoCase(const OdString& path) {
  return odDbExistingFileNoCase(path, nullptr);
}

OdString odDbExistingFileNoCase(const OdString& path, const OdDbHostAppServices* host) {
  return OdString(existing(path.toUtf8(), host).c_str());
}

void odDbBaseSearchPlaces(const OdDbHostAppServices& host, std::vector<OdString>& folders,
                          OdDbDatabase* database) {
  folders.push_back(OdString(u"."));
  if (const std::string folder = drawingFolder(database); !folder.empty())
    folders.push_back(OdString(folder.c_str()));
  host.supportFolders(folders);
  for (const std::string& folder : systemFontFolders()) folders.push_back(OdString(folder.c_str()));
  if (const std::string program = programFolder(); !program.empty())
    folders.push_back(OdString(program.c_str()));
}

std::vector<OdString> odDbSearchPlaces(const OdDbHostAppServices& host, OdDbDatabase* database) {
  std::vector<OdString> folders;
  if (const auto* own = dynamic_cast<const OdDbFileSearchPlaces*>(&host))
    own->searchPlaces(folders, database);
  else
    odDbBaseSearchPlaces(host, folders, database);
  return folders;
}

void odDbReportRefusedFile(const OdDbHostAppServices* host, const OdString& path,
                           const OdString& reason) {
  if (!host) return;
  if (const auto* own = dynamic_cast<const OdDbFileSearchPlaces*>(host))
    own->fileRefused(path, reason);
  else
    host->warning(OdString(u"Refused file ") + path + u": " + reason);
}

OdDbNamedFileFolders odDbNamedFileFoldersFor(const OdDbHostAppServices& host,
                                             OdDbDatabase* database, bool searchPlacesToo) {
  OdDbNamedFileFolders folders;
  if (const std::string top = topDrawingFolder(database); !top.empty())
    folders.allowDrawingFolders(top);
  folders.add(host.namedFileFolders());
  std::vector<OdString> places;
  host.supportFolders(places);
  if (searchPlacesToo) places = odDbSearchPlaces(host, database);
  for (const OdString& place : places) folders.allowTree(place.toUtf8());
  return folders;
}

namespace {

// `refused`, when given, is set when the file found was refused.
template <class Folders>
OdString permittedNamedFile(const OdString& path, Folders&& allowed,
                            const OdDbHostAppServices* host, bool* refused = nullptr) {
  const std::string found = locatedNoCase(path.toUtf8());
  if (found.empty()) return OdString();
  const OdDbNamedFileVerdict verdict = odDbCheckNamedFile(found, allowed());
  if (verdict.kind == OdDbNamedFileVerdict::kRefused) {
    odDbReportRefusedFile(host, OdString::fromUtf8(found), OdString::fromUtf8(verdict.reason));
    if (refused) *refused = true;
  }
  return verdict.kind == OdDbNamedFileVerdict::kAllowed ? OdString::fromUtf8(verdict.resolved)
                                                        : OdString();
}

}  // namespace

OdString odDbPermittedNamedFile(const OdString& path, const OdDbNamedFileFolders& allowed,
                                const OdDbHostAppServices* host) {
  return permittedNamedFile(
      path, [&]() -> const OdDbNamedFileFolders& { return allowed; }, host);
}

OdString odDbPermittedNamedFile(const OdString& path, OdDbNamedFileFoldersOnDemand& allowed,
                                const OdDbHostAppServices* host) {
  return permittedNamedFile(
      path, [&]() -> const OdDbNamedFileFolders& { return allowed.folders(); }, host);
}

void OdDbHostAppServices::setNamedFileFolders(const OdDbNamedFileFolders& folders) {
  std::lock_guard<OdMutex> lock(m_servicesLock);
  m_namedFileFolders = folders;
}

void OdDbHostAppServices::allowNamedFileFolder(const std::string& folder) {
  OdDbNamedFileFolders more;
  more.allowTree(folder);
  std::lock_guard<OdMutex> lock(m_servicesLock);
  m_namedFileFolders.add(more);
}

OdDbNamedFileFolders OdDbHostAppServices::namedFileFolders() const {
  std::lock_guard<OdMutex> lock(m_servicesLock);
  return m_namedFileFolders;
}

OdString OdDbHostAppServices::searchFile(const OdString& fileNameIn, OdDbDatabase* database,
                                         FindFileHint hintIn) {
  int hint = int(hintIn);
  std::string name = fileNameIn.toUtf8();
  if (name.empty()) return OdString();
  for (char& c : name)
    if (c == '\\') c = '/';
  if (hint == kCompiledShapeFile && !hasExtension(name)) name += ".shx";
  if (hint == kTrueTypeFontFile && !hasExtension(name)) name += ".ttf";

  auto answer = [](const std::string& path) { return OdString(path.c_str()); };
  const bool besideDrawing = hint == kEmbeddedImageFile || hint == kXRefDrawing ||
                             hint == kUnderlayFile || hint == kDataFile ||
                             hint == kPhotometricWebFile;
  // Every candidate the search finds is opened only as the named-file rule allows: files kept
  // beside the drawing from the drawing's folders, the host's and the "ACAD" folders; fonts,
  // shapes, patterns and the rest from the search places as well. The first candidate allowed
  // is the answer; each one refused is told to the host.
  OdDbNamedFileFoldersOnDemand allowed(*this, database, !besideDrawing);
  // A file kept beside the drawing whose name led to a refused file is searched no further: no
  // other form of that name is looked for (with ".dwg" added, or without regard to case, which
  // would list the folder it led to), and the search answers that it found nothing.
  bool refused = false;
  auto permitted = [&](const std::string& candidate) {
    if (besideDrawing && refused) return std::string();
    return permittedNamedFile(
               OdString::fromUtf8(candidate),
               [&]() -> const OdDbNamedFileFolders& { return allowed.folders(); }, this, &refused)
        .toUtf8();
  };
  // The name as the drawing stores it: an image, drawing or underlay is usually stored by its
  // full path on the author's machine, a font by its name. A relative name of a file kept
  // beside the drawing is taken from the drawing's folder, not from the current one.
  const std::string folder = drawingFolder(database);
  const bool fromDrawingFolder = besideDrawing && name.front() != '/' && !folder.empty();
  std::string found;
  if (!fromDrawingFolder && !(found = permitted(name)).empty()) return answer(found);
  const std::string fullName = name;
  const std::size_t slash = name.rfind('/');
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  if (bare.empty() || bare == "." || bare == "..") return OdString();
  const bool besideOwnFolder = besideDrawing && !folder.empty();
  if (!besideOwnFolder && bare != name && !(found = permitted(bare)).empty()) return answer(found);

  auto inDrawingFolder = [&](const std::string& candidate) {
    return permitted(odLexicallyNormalPath(candidate));
  };
  if (besideDrawing) {
    if (folder.empty()) return OdString();
    for (const std::string& candidate : {folder + fullName, folder + bare}) {
      if (!(found = inDrawingFolder(candidate)).empty()) return answer(found);
      if (hint == kXRefDrawing && !(found = inDrawingFolder(candidate + ".dwg")).empty())
        return answer(found);
    }
    return OdString();
  }

  bool trueType = hint == kTrueTypeFontFile;
  if (hint == kFontFile || hint == kCompiledShapeFile || hint == kTrueTypeFontFile ||
      hint == kPatternFile) {
    const std::string ext = lastFour(bare);
    if (ext == ".TTF" || ext == ".TTC" || ext == ".OTF")
      trueType = true;
    else if (ext != ".SHX" && ext != ".PAT")
      bare += ".shx";
    std::vector<OdString> folders;
    supportFolders(folders);
    for (const OdString& f : folders)
      if (!(found = permitted(withSlash(f.toUtf8()) + bare)).empty()) return answer(found);
    if (!trueType && !folder.empty() && !(found = permitted(folder + bare)).empty())
      return answer(found);
  }
  if (hint == kFontFile || hint == kTrueTypeFontFile || trueType) {
    std::string ttf = bare;
    const std::string ext = lastFour(ttf);
    if (ext != ".TTF" && ext != ".TTC" && ext != ".OTF") ttf += ".ttf";
    for (const std::string& f : systemFontFolders())
      if (!(found = permitted(withSlash(f) + ttf)).empty()) return answer(found);
  }
  if (bare.size() > 5 && bare.compare(bare.size() - 5, 5, ".tsbf") == 0) {
    const std::string program = programFolder();
    if (!program.empty() && !(found = permitted(program + bare)).empty()) return answer(found);
  }
  return OdString();
}

bool OdDbHostAppServices::supportFolders(std::vector<OdString>& folders) const {
  const char* acad = std::getenv("ACAD");
  if (!acad) return false;
  const std::size_t before = folders.size();
  for (const std::string& part : splitList(acad, ':')) folders.push_back(OdString(part.c_str()));
  return folders.size() > before;
}

OdString OdDbHostAppServices::tempPath() const {
  // TMPDIR naming no folder leaves the system's own.
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) dir = ::opendir((folder = "/tmp").c_str());
  if (!dir) return OdString();
  ::closedir(dir);
  return OdString(withSlash(folder).c_str());
}

OdString OdDbHostAppServices::substituteFontName(const OdString& fontName, int fontKind) const {
  if (fontKind == 3 || fontKind == 4) return OdString();
  if (fontKind == 1 && (fontName.iCompare(u"gdt") == 0 || fontName.iCompare(u"gdt.shx") == 0))
    return OdString();
  return alternateFontName();
}

bool OdDbHostAppServices::promptPassword(const OdString&, bool, OdString&) { return false; }

void OdDbHostAppServices::thumbnailPixelSize(int& width, int& height) const {
  static const int kSizes[] = {64, 128, 256, 512, 1024, 1440, 1600, 1920, 2560};
  int index = getTHUMBSIZE();
  if (index < 0 || index > 8) index = 8;
  width = height = kSizes[index];
}
