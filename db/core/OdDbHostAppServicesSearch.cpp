// The host services' search for support files, the temporary folder, the font substitutes, the
// password prompt and the thumbnail size.
//
// On Linux there is no registry and no Windows folder: support folders come only from the
// "ACAD" environment variable (":"-separated), the TrueType fonts of the system are looked for
// in the usual font folders, and names written by Windows programs ("..\fonts\x.shx") are taken
// with "/". Drawings name files in any letter case, so when the exact name is not there a
// case-insensitive match in the same folder is taken ("ROMANS.SHX" finds "romans.shx").
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbHostAppServices.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// Changes ASCII letters only, which leaves the bytes of multi-byte UTF-8 characters intact;
// accented letters therefore match only in the same case.
std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string lastFour(const std::string& name) { return name.size() >= 4 ? upperAscii(name.substr(name.size() - 4)) : std::string(); }

// True when exactly three characters follow a dot at the end: "a.shx" has an extension here,
// "a.tsbf" has not.
bool hasExtension(const std::string& name) { return name.size() > 3 && name[name.size() - 4] == '.'; }

bool readable(const std::string& path) {
  if (path.empty()) return false;
  OdRxSystemServices* services = odrxSystemServices();
  // The installed system services decide when there are some; the direct access() call is only for
  // running without them.
  if (services) return services->accessFile(OdString(path.c_str()), Oda::kFileRead);
  return ::access(path.c_str(), R_OK) == 0;
}

// The path itself when readable, else the one entry of its folder whose name matches without
// regard to case; empty when neither.
std::string existing(const std::string& path) {
  if (readable(path)) return path;
  const std::size_t slash = path.rfind('/');
  // The folder to scan: "x.shx" gives ".", "/x.shx" gives "/", "a/x.shx" gives "a".
  const std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return std::string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::string();
  std::string found;
  const std::string wanted = upperAscii(name);
  while (dirent* entry = ::readdir(dir)) {
    // An entry that matches but cannot be read does not end the scan. When several names differ
    // only in case, the first readable one in readdir's order is taken.
    if (upperAscii(entry->d_name) != wanted) continue;
    const std::string candidate = slash == std::string::npos ? std::string(entry->d_name) : path.substr(0, slash + 1) + entry->d_name;
    if (readable(candidate)) {
      found = candidate;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// "/./" becomes "/", and "/../" goes with the folder before it.
std::string normalised(std::string path) {
  // Removes two characters and keeps the second slash, so "a/./b" becomes "a/b".
  for (std::size_t at; (at = path.find("/./")) != std::string::npos;) path.erase(at, 2);
  for (std::size_t at; (at = path.find("/../")) != std::string::npos;) {
    if (at == 0) {
      // At the root there is no folder to drop: "/../a" becomes "/a".
      path.erase(0, 3);
      continue;
    }
    const std::size_t before = path.rfind('/', at - 1);
    const std::size_t from = before == std::string::npos ? 0 : before;
    // Cuts from the slash before the dropped folder up to, but not including, the slash after the
    // dots: in "/a/b/../c" at is 4 and from is 2, so five characters go and "/a/c" remains.
    path.erase(from, at + 3 - from);
  }
  return path;
}

// Empty parts are kept, so "a::b" gives three parts; null text gives none.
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
  // The user's own folders come first, so a font there wins over a system font of the same name.
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(std::string(home) + "/.fonts");
    folders.push_back(std::string(home) + "/.local/share/fonts");
  }
  // existing() looks in a folder itself and not below it, which is why subfolders stand here
  // beside "/usr/share/fonts".
  for (const char* f : {"/usr/share/fonts/truetype", "/usr/share/fonts/TTF", "/usr/share/fonts/opentype",
                        "/usr/share/fonts", "/usr/local/share/fonts"})
    folders.push_back(f);
  return folders;
}

std::string programFolder() {
  char buffer[4096];
  // readlink writes no terminating zero, so the path is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  std::string path(buffer, std::size_t(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The result ends in "/" so that callers can append a name directly. It is empty without a
// database, or when the drawing's file name has no folder part.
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

}  // namespace

OdString odDbExistingFileNoCase(const OdString& path) { return OdString(existing(path.toUtf8()).c_str()); }

// Tries the name as given, then its bare file name in the current folder, then the places that
// belong to the hint. The first readable file is returned, and an empty string means that nothing
// was found.
OdString OdDbHostAppServices::searchFile(const OdString& fileNameIn, OdDbDatabase* database, FindFileHint hintIn) {
  int hint = int(hintIn);
  std::string name = fileNameIn.toUtf8();
  if (name.empty()) return OdString();
  for (char& c : name)
    if (c == '\\') c = '/';
  // Done before the first look, so "romans" with the shape hint is already tried as "romans.shx".
  // kFontFile gets no ending here, since it may turn out to be a shape or a TrueType font.
  if (hint == kCompiledShapeFile && !hasExtension(name)) name += ".shx";
  if (hint == kTrueTypeFontFile && !hasExtension(name)) name += ".ttf";

  auto answer = [](const std::string& path) { return OdString(path.c_str()); };
  std::string found = existing(name);
  if (!found.empty()) return answer(found);
  const std::string fullName = name;
  const std::size_t slash = name.rfind('/');
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  if (bare.empty()) return OdString();
  if (bare != name && !(found = existing(bare)).empty()) return answer(found);

  const std::string folder = drawingFolder(database);
  // Files that a drawing refers to are looked for only relative to the drawing, and this branch
  // always returns. With the drawing in "/p/d/", "../x/a.png" is tried as "/p/x/a.png" and then as
  // "/p/d/a.png".
  if (hint == kEmbeddedImageFile || hint == kXRefDrawing || hint == kUnderlayFile || hint == kDataFile ||
      hint == kPhotometricWebFile) {
    if (folder.empty()) return OdString();
    for (const std::string& candidate : {normalised(folder + fullName), folder + bare}) {
      if (!(found = existing(candidate)).empty()) return answer(found);
      // A reference may be stored without its ending, so each place is also tried with ".dwg"
      // before moving to the next.
      if (hint == kXRefDrawing && !(found = existing(candidate + ".dwg")).empty()) return answer(found);
    }
    return OdString();
  }

  bool trueType = hint == kTrueTypeFontFile;
  if (hint == kFontFile || hint == kCompiledShapeFile || hint == kTrueTypeFontFile || hint == kPatternFile) {
    const std::string ext = lastFour(bare);
    // A TrueType ending overrides the hint: the drawing's folder is then skipped and the system
    // font folders are searched as well.
    if (ext == ".TTF" || ext == ".TTC" || ext == ".OTF") trueType = true;
    else if (ext != ".SHX" && ext != ".PAT") bare += ".shx";
    std::vector<OdString> folders;
    supportFolders(folders);
    for (const OdString& f : folders)
      if (!(found = existing(withSlash(f.toUtf8()) + bare)).empty()) return answer(found);
    if (!trueType && !folder.empty() && !(found = existing(folder + bare)).empty()) return answer(found);
  }
  if (hint == kFontFile || hint == kTrueTypeFontFile || trueType) {
    std::string ttf = bare;
    const std::string ext = lastFour(ttf);
    if (ext != ".TTF" && ext != ".TTC" && ext != ".OTF") ttf += ".ttf";
    for (const std::string& f : systemFontFolders())
      if (!(found = existing(withSlash(f) + ttf)).empty()) return answer(found);
  }
  // The size test requires a character before the ending and keeps size() - 5 from wrapping on
  // short names.
  if (bare.size() > 5 && bare.compare(bare.size() - 5, 5, ".tsbf") == 0) {
    const std::string program = programFolder();
    if (!program.empty() && !(found = existing(program + bare)).empty()) return answer(found);
  }
  return OdString();
}

// Appends to the caller's list without clearing it, and returns whether something was added; an
// unset variable leaves the list untouched.
bool OdDbHostAppServices::supportFolders(std::vector<OdString>& folders) const {
  const char* acad = std::getenv("ACAD");
  if (!acad) return false;
  const std::size_t before = folders.size();
  for (const std::string& part : splitList(acad, ':')) folders.push_back(OdString(part.c_str()));
  return folders.size() > before;
}

OdString OdDbHostAppServices::tempPath() const {
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  DIR* dir = ::opendir(folder.c_str());
  // Opening the folder proves that it exists. A TMPDIR that cannot be opened gives an empty
  // answer, with no second try at "/tmp".
  if (!dir) return OdString();
  ::closedir(dir);
  return OdString(withSlash(folder).c_str());
}

OdString OdDbHostAppServices::substituteFontName(const OdString& fontName, int fontKind) const {
  // An empty name means no substitute: kinds 3 and 4 get none, nor does "gdt" under kind 1. Other
  // requests receive the alternate font.
  if (fontKind == 3 || fontKind == 4) return OdString();
  if (fontKind == 1 && (fontName.iCompare(u"gdt") == 0 || fontName.iCompare(u"gdt.shx") == 0)) return OdString();
  return alternateFontName();
}

// The base has no way to ask, so it answers false and leaves the password argument unchanged; an
// application that can prompt overrides this.
bool OdDbHostAppServices::promptPassword(const OdString&, bool, OdString&) { return false; }

void OdDbHostAppServices::thumbnailPixelSize(int& width, int& height) const {
  static const int kSizes[] = {64, 128, 256, 512, 1024, 1440, 1600, 1920, 2560};
  int index = getTHUMBSIZE();
  // Values outside the table take its last entry: 0 gives 64 pixels, 5 gives 1440, and both -1 and
  // 9 give 2560.
  if (index < 0 || index > 8) index = 8;
  width = height = kSizes[index];
}
