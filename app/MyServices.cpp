#include "app/MyServices.h"
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include "app/PictureFiles.h"
#include "app/ProcessSettings.h"
#include "db/core/database/OdDbDatabase.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdFileModes.h"

namespace {

std::string upperAscii(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string withoutTrailingSpace(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// The file the drawing was read from, as its database tells it; empty for none.
std::u16string drawingFileOf(OdDbDatabase* database) {
  if (!database || !OdDbBaseDatabasePE::desc()) return std::u16string();
  OdRxClass* cls = database->isA();
  if (!cls) return std::u16string();
  const OdDbBaseDatabasePEPtr pe(cls->getX(OdDbBaseDatabasePE::desc()));
  return pe.isNull() ? std::u16string() : std::u16string(pe->fileNameOf(database).view());
}

}  // namespace

OdString MyServices::searchFile(const OdString& fileName, OdDbDatabase* database,
                                FindFileHint hint) {
  if (hint != kFontFile && hint != kCompiledShapeFile && hint != kTrueTypeFontFile)
    return searchAnew(fileName, database, hint, nullptr);
  // A drawing's styles ask for the same fonts over and over, a missing one by every style that
  // names it, each time a walk of every folder it may be in. Within one conversion the folders
  // do not change, so an answer stands: kept, and the font it did not find named again.
  const FontSearch question{int(hint), std::u16string(fileName.view()), database,
                            drawingFileOf(database)};
  {
    std::lock_guard<std::mutex> guard(m_fontSearchLock);
    if (const auto known = m_fontSearches.find(question); known != m_fontSearches.end()) {
      if (!known->second.notFound.empty()) fontNotFound(known->second.notFound);
      return OdString(known->second.path);
    }
  }
  const unsigned long long refusalsBefore = m_refusalsTold;
  std::string notFound;
  const OdString found = searchAnew(fileName, database, hint, &notFound);
  std::lock_guard<std::mutex> guard(m_fontSearchLock);
  // A search that refused a file is made again, so that the refusal is told each time.
  if (m_refusalsTold == refusalsBefore && m_fontSearches.size() < kMostFontSearches)
    m_fontSearches.emplace(question, FontAnswer{std::u16string(found.view()), std::move(notFound)});
  return found;
}

OdString MyServices::searchAnew(const OdString& fileName, OdDbDatabase* database, FindFileHint hint,
                                std::string* notFound) {
  if (hint == kEmbeddedImageFile) {
    std::string refused;
    const OdDbNamedFileFolders allowed = pictureFolders(database);
    const std::string file =
        findPictureFile(fileName.toUtf8(), m_pictureFolder, &refused, &allowed);
    if (!refused.empty()) {
      const std::size_t colon = refused.rfind(": ");
      fileRefused(OdString::fromUtf8(refused.substr(0, colon)),
                  OdString::fromUtf8(colon == std::string::npos ? "" : refused.substr(colon + 2)));
    }
    return OdString::fromUtf8(file);
  }
  OdString found = ExHostAppServices::searchFile(fileName, database, hint);
  if (!found.isEmpty()) return found;
  if (hint != kFontFile && hint != kCompiledShapeFile && hint != kTrueTypeFontFile &&
      hint != kPatternFile && hint != kFontMapFile) {
    return found;
  }
  std::string work = fileName.toUtf8();
  for (char& c : work)
    if (c == '\\') c = '/';
  const std::string ext =
      work.size() >= 4 ? upperAscii(work.substr(work.size() - 4)) : std::string();
  if (ext == ".SHX") {
    const std::size_t slash = work.rfind('/');
    if (slash != std::string::npos) work = work.substr(slash + 1);
  }
  // A shape font named without its extension (a text style's "txt") is looked for, and named
  // when it is missing, as its SHX file: the line then names the font the drawing asked for
  // first, before the substitute that was looked for after it.
  const bool shapeFontWithoutExtension =
      ext != ".SHX" && ext != ".PAT" && ext != ".TTF" && ext != ".TTC";
  if (shapeFontWithoutExtension) work += ".shx";

  static const std::vector<std::string> kNoFolders;
  const std::vector<std::string>& folders = m_fontFolders ? *m_fontFolders : kNoFolders;
  OdDbNamedFileFoldersOnDemand allowed(*this, database, true);
  std::string lastCandidate;
  for (const std::string& entry : folders) {
    std::string folder = withoutTrailingSpace(entry);
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    lastCandidate = folder + work;
    const OdString hit = odDbPermittedNamedFile(OdString(lastCandidate.c_str()), allowed, this);
    if (!hit.isEmpty()) return hit;
  }
  // A TrueType font may be kept as a collection of the same name.
  if (ext == ".TTF" && !lastCandidate.empty()) {
    std::string collection = lastCandidate;
    for (std::size_t at; (at = collection.find(".ttf")) != std::string::npos;)
      collection.replace(at, 4, ".TTC");
    const OdString hit = odDbPermittedNamedFile(OdString(collection.c_str()), allowed, this);
    if (!hit.isEmpty()) return hit;
  }
  if (ext == ".SHX" ||
      (shapeFontWithoutExtension && (hint == kFontFile || hint == kCompiledShapeFile))) {
    fontNotFound(work);
    if (notFound) *notFound = work;
  }
  return OdString();
}

void MyServices::fontNotFound(const std::string& name) const {
  // Each font is named once, however often the drawing's styles ask for it.
  if (missingFonts.empty()) m_missingFontNames.clear();
  if (m_missingFontNames.insert(name).second) missingFonts += name + ",";
}

void MyServices::searchPlaces(std::vector<OdString>& folders, OdDbDatabase* database) const {
  odDbBaseSearchPlaces(*this, folders, database);
  if (!m_fontFolders) return;
  for (const std::string& entry : *m_fontFolders) {
    const std::string folder = withoutTrailingSpace(entry);
    if (!folder.empty()) folders.push_back(OdString(folder.c_str()));
  }
}

void MyServices::setConversionFolders(const std::string& batchFolder) {
  forgetFontSearches();
  OdDbNamedFileFolders folders;
  if (!batchFolder.empty()) folders.allowTree(batchFolder);
  if (m_fontFolders)
    for (const std::string& entry : *m_fontFolders)
      if (const std::string folder = withoutTrailingSpace(entry); !folder.empty())
        folders.allowTree(folder);
  setNamedFileFolders(folders);
}

OdDbNamedFileFolders MyServices::pictureFolders(OdDbDatabase* database) const {
  OdDbNamedFileFolders folders = odDbNamedFileFoldersFor(*this, database, false);
  folders.allowDrawingFolders(m_pictureFolder);  // empty: the current folder, as the search
  return folders;
}

void MyServices::forgetFontSearches() {
  std::lock_guard<std::mutex> guard(m_fontSearchLock);
  m_fontSearches.clear();
}

void MyServices::fileRefused(const OdString& path, const OdString& reason) const {
  ++m_refusalsTold;
  const std::string line = "Refused " + path.toUtf8() + ": " + reason.toUtf8() + ".";
  for (const std::string& known : refusedFiles)
    if (known == line) return;
  refusedFiles.push_back(line);
}

void MyServices::xrefNotDrawn(const OdString& blockName, const OdString& path,
                              const OdString& reason) const {
  const std::string line = "External reference \"" + blockName.toUtf8() + "\" (" + path.toUtf8() +
                           ") not drawn: " + reason.toUtf8() + ".";
  for (const std::string& known : refusedFiles)
    if (known == line) return;
  refusedFiles.push_back(line);
}

void MyServices::objectNotRead(const OdString& className, bool entity) {
  if (m_omissions != nullptr) m_omissions->objectNotRead(className.toUtf8(), entity);
}

OdString MyServices::substituteFontName(const OdString& fontName, int fontKind) const {
  // Named as the drawing names it, without its folder; a shape font without an extension is
  // looked for as an SHX file. A typeface (kind 2) keeps its name.
  std::string name = fontName.toUtf8();
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (fontKind != 2 && !name.empty() && name.find('.') == std::string::npos) name += ".shx";
  if (m_omissions != nullptr && !name.empty()) m_omissions->fontSubstituted(name);
  // A TrueType font is asked for only once neither its file nor a system face for it was
  // found: it is listed as SHX fonts the search does not find are.
  if (fontKind == 2 && !fontName.isEmpty()) fontNotFound(fontName.toUtf8());
  return ExHostAppServices::substituteFontName(fontName, fontKind);
}

void MyServices::readRecovered(const OdString& reason) {
  if (m_omissions != nullptr) m_omissions->readRecovered(reason.toUtf8());
}

void MyServices::referenceNotFound(const OdString& kind, const OdString& name) {
  if (m_omissions != nullptr) m_omissions->referenceNotFound(kind.toUtf8(), name.toUtf8());
}

bool MyServices::promptPassword(const OdString& fileName, bool, OdString& password) {
  if (!m_prompt) return false;
  OdString answer;
  if (!m_prompt(fileName.toUtf8(), answer)) return false;
  password = answer;
  return true;
}

void MyServices::removeStaleConversionFolders() {
  static constexpr std::string_view kPrefixes[] = {kDwfSheetFolderPrefix, kDwfUnderlayFolderPrefix};
  kx::gfx::removeStaleTemporaryFolders(kPrefixes);
}

std::string MyServices::newConversionFolder(const std::string& prefix, std::string* why) {
  // The folders of runs killed outright are swept by the next run that makes one: reading the
  // whole temporary folder (a thousand entries and more on a busy machine) was a tenth of a
  // small drawing's conversion that makes none.
  static std::once_flag swept;
  std::call_once(swept, removeStaleConversionFolders);
  auto folder = std::make_unique<kx::gfx::TemporaryFolder>(prefix);
  if (folder->path().empty()) {
    if (why != nullptr) {
      const int error = folder->error();
      *why = "no folder could be made in " + kx::gfx::temporaryFolder() + ", " +
             (error == ENOSPC ? std::string("the disk is full")
                              : std::string(error != 0 ? std::strerror(error) : "no room for it"));
    }
    return {};
  }
  m_conversionFolders.push_back(std::move(folder));
  return m_conversionFolders.back()->path();
}
