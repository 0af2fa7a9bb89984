// The application's services object: at once the kernel's system services and the drawing
// database's host services. It adds the application's own search for fonts (the SHX font folders
// of the settings, with a list of the SHX fonts that were not found) and the password prompt.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>
#include "app/HostAppServices.h"
#include "app/Omissions.h"
#include "app/SystemServices.h"
#include "db/core/database/OdDbFileSearchPlaces.h"
#include "db/core/database/OdDbReadOmissionReport.h"
#include "db/core/database/OdDbXrefReport.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/gfx/TemporaryFiles.h"

class MyServices : public ExSystemServices,
                   public ExHostAppServices,
                   public OdDbFileSearchPlaces,
                   public OdDbReadOmissionReport,
                   public OdDbXrefReport {
 public:
  // Justified text of a DXF file is placed from its alignment points: many programs that write
  // DXF give only those and leave rotation, width and insertion point at their defaults.
  MyServices() { setDxfTextAdjustAlignment(1); }
  // The services live in the conversion's record, as long as it: nothing counts them (declared
  // here rather than by a wrapper class, which would copy the services' whole table of virtual
  // functions).
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  // The base search first; for font-like hints then every SHX font folder of `fontFolders`.
  // SHX fonts that are still not found (a shape font named without extension as its SHX
  // file) are added to missingFonts as "name,". A font's answer is kept until the conversion
  // folders are set again (the next drawing), a font not found named again at each asking.
  OdString searchFile(const OdString& fileName, OdDbDatabase* database = nullptr,
                      FindFileHint hint = kDefault) override;
  // The GUI asks through the prompt it installs; without one (command-line mode) the answer is
  // "no password". The password is never logged.
  bool promptPassword(const OdString& fileName, bool retry, OdString& password) override;

  using PasswordPrompt = std::function<bool(const std::string& fileName, OdString& password)>;
  void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }
  const PasswordPrompt& passwordPrompt() const { return m_prompt; }
  // The font folders searched after the base search: the settings record's list, which
  // outlives the services (none until it is set).
  void setFontFolders(const std::vector<std::string>* folders) {
    m_fontFolders = folders;
    forgetFontSearches();
  }
  // Where what the reads leave out and the fonts not found are counted: the converter's record
  // of the drawing being converted (nothing is counted until it is set).
  void setOmissions(Omissions* omissions) { m_omissions = omissions; }
  void objectNotRead(const OdString& className, bool entity) override;
  OdDbReadOmissionReport* readOmissionReport() override { return this; }
  const OdDbXrefReport* xrefReport() const override { return this; }
  // The base answer, the font asked for counted as substituted: the font search asks for a
  // substitute only for a font it did not find. A TrueType font (kind 2: a typeface, or a
  // ".ttf", ".ttc" or ".otf" file) is asked for only once neither its file nor a system face for
  // it was found: it is added to missingFonts as SHX fonts the search does not find are.
  OdString substituteFontName(const OdString& fontName, int fontKind) const override;
  // Why the drawing being read had to be recovered, counted with its omissions.
  void readRecovered(const OdString& reason) override;
  // An object the drawing names and lacks (a dimension's arrow block), counted with its omissions.
  void referenceNotFound(const OdString& kind, const OdString& name) override;

  // The search places of the base and the settings' font folders.
  void searchPlaces(std::vector<OdString>& folders, OdDbDatabase* database) const override;
  // Picture files a drawing names (hint kEmbeddedImageFile) are looked for as the picture pass
  // looks for them, from the drawing's folder, and loaded within the pixel budget of the
  // picture being made.
  void setPictureSearch(std::string drawingFolder, unsigned long long pixelBudget) {
    m_pictureFolder = std::move(drawingFolder);
    m_pictureBudget = pixelBudget;
  }
  unsigned long long imagePixelBudget() const override { return m_pictureBudget; }
  // The folders of the conversion files a drawing names may be opened from besides the
  // drawing's own and its parent's: the folder of a batch (none for one drawing) and the
  // settings' font folders (OdDbNamedFileRule.h). Set before each drawing is read.
  void setConversionFolders(const std::string& batchFolder);
  // The folders picture files may be opened from: those of every file kept beside a drawing
  // (odDbNamedFileFoldersFor) with the converted drawing's folder and its parent.
  OdDbNamedFileFolders pictureFolders(OdDbDatabase* database) const;

  // Each file refused while a drawing is converted, once: "Refused <path>: <why>.".
  void fileRefused(const OdString& path, const OdString& reason) const override;
  // Each external reference left undrawn, once, logged with the refused files:
  // "External reference "<block>" (<path>) not drawn: <why>.".
  void xrefNotDrawn(const OdString& blockName, const OdString& path,
                    const OdString& reason) const override;

  // A folder for temporary files of the drawing being converted ("<prefix><pid>-XXXXXX" in the
  // temporary folder; empty when it cannot be made), kept until `removeConversionFolders`:
  // what is written there (the pictures a DWF sheet carries) is drawn from its files by the
  // picture pass, after the render that made it. The folders are removed by SIGTERM and SIGINT
  // too, and with the services; those of a run killed outright by the next run that makes one
  // (removeStaleConversionFolders, once per process, before its first folder).
  // `why`, when given, takes the reason a folder could not be made.
  std::string newConversionFolder(const std::string& prefix, std::string* why = nullptr);
  // The prefixes of the conversion folders: a DWF sheet's pictures, a DWF underlay's.
  static constexpr const char* kDwfSheetFolderPrefix = "kestrix-dwf-";
  static constexpr const char* kDwfUnderlayFolderPrefix = "kestrix-dwfu-";
  // Removes the conversion folders that runs no longer alive left in the temporary folder:
  // asked once per process, as it makes its first conversion folder (a DWF sheet's or a DWF
  // underlay's pictures); a run that makes none leaves the temporary folder unread.
  static void removeStaleConversionFolders();
  // Removes the conversion's folders with what they hold: the converter calls it once the
  // drawing's pictures are written.
  void removeConversionFolders() { m_conversionFolders.clear(); }
  // Written by the search and by the substitute's answer, which is const.
  mutable std::string missingFonts;
  // Cleared and logged by the batch with the missing fonts (the search is const); the
  // external references not drawn are listed here too.
  mutable std::vector<std::string> refusedFiles;

 private:
  // The search itself, no answer kept; `notFound` (when given) takes the name told as not found.
  OdString searchAnew(const OdString& fileName, OdDbDatabase* database, FindFileHint hint,
                      std::string* notFound);
  void forgetFontSearches();
  // Adds a font not found to missingFonts (once per drawing).
  void fontNotFound(const std::string& name) const;
  // A font search: its hint, the name asked for and the drawing asking, with its file (its
  // folder is searched).
  struct FontSearch {
    int hint;
    std::u16string name;
    const OdDbDatabase* database;
    std::u16string drawingFile;
    bool operator<(const FontSearch& other) const {
      return std::tie(hint, name, database, drawingFile) <
             std::tie(other.hint, other.name, other.database, other.drawingFile);
    }
  };
  // Its answer: the path found, or empty and the name told as not found (empty if none was). The
  // path is kept as its text: each answer is a string of its own, as a search makes it.
  struct FontAnswer {
    std::u16string path;
    std::string notFound;
  };
  // Names come from drawings: past this many, answers are no longer kept.
  static constexpr std::size_t kMostFontSearches = 4096;
  std::mutex m_fontSearchLock;
  std::map<FontSearch, FontAnswer> m_fontSearches;
  // The refusals told so far: a search that told one is not kept.
  mutable std::atomic<unsigned long long> m_refusalsTold{0};
  PasswordPrompt m_prompt;
  const std::vector<std::string>* m_fontFolders = nullptr;
  Omissions* m_omissions = nullptr;
  // The names in missingFonts, to tell a name already there without searching the text, which
  // grew with the square of the fonts a drawing lacks (20,000 missing fonts: 5 s). Emptied
  // whenever missingFonts is found empty: the text is only ever emptied or added to.
  mutable std::unordered_set<std::string> m_missingFontNames;
  std::string m_pictureFolder;
  unsigned long long m_pictureBudget = 64ull << 20;
  std::vector<std::unique_ptr<kx::gfx::TemporaryFolder>> m_conversionFolders;
};

// The audit information of a recover read: the reader's repair messages are discarded (why the
// drawing needed recovering reaches its line through readRecovered).
class AuditInfo : public OdDbAuditInfo {
 public:
  AuditInfo() { setWantsErrorLines(false); }
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString&, const OdString&, const OdString&) override {}
  void printInfo(const OdString&) override {}
};
