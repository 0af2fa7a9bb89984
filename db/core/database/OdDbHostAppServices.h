// The host application's services as the database sees them: the class it makes databases of,
// a few settings, the host's message texts, and newDatabase, through which every database is
// made. The application derives its services object from this class.
#pragma once

#include <vector>
#include "db/core/database/OdDbNamedFileRule.h"
#include "db/core/database/OdDbPasswordCache.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbHostFont;
class OdDbObject;
class OdDbReadOmissionReport;
class OdDbXrefReport;
class OdError;
class OdStreamBuf;
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

// The base of every progress meter the host hands out. A task is started with a text, given its
// number of steps, advanced step by step and stopped.
class OdDbHostAppProgressMeter {
 public:
  virtual ~OdDbHostAppProgressMeter() = default;
  virtual void start(const OdString& displayText = OdString()) = 0;
  virtual void stop() = 0;
  virtual void advance() = 0;
  virtual void setLimit(int max) = 0;
};

class OdDbHostAppServices : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

  // The class whose objects newDatabase makes (the registered "OdDbDatabase").
  virtual OdRxClass* databaseClass() const;
  // A number the database keeps from its creation; this host answers 0.
  virtual OdUInt32 zeroResultA() const { return 0; }
  // Whether new databases need the dimension block recompute module.
  virtual bool getRecomputeDimBlocksRequired() const { return m_recomputeDimBlocks; }
  // The host's message of a code; the base knows 459 "Layout%d".
  virtual OdString formatMessage(unsigned int code) const;
  // A warning about the drawing that needs no answer (repairs made while reading a file). The
  // base writes it to standard error as one line; applications route it elsewhere.
  virtual void warning(const OdString& message) const;
  // When set, a new database starts recording undo at once (off in this system).
  virtual bool undoAtCreation() const { return false; }

  // A new database bound to these services, with the default content for the measurement (0
  // imperial, 1 metric) or, without it, only its code page; announced to the event reactors.
  virtual OdDbDatabasePtr newDatabase(bool defaultContent = true, int measurement = 0);

  // ---- reading drawings ----
  // A new database without content, read from the stream (OdDbDatabase::readFromStream without
  // audit information). Errors pass to the caller; the half-read database is released.
  virtual OdDbDatabasePtr readDrawingStream(OdStreamBuf* stream, bool allowCodePageConversion = false,
                                            bool partialLoad = false, const OdString& password = OdString());
  // The same read in recover mode: with the caller's audit information or, without one, a
  // temporary report of its own; the report's fix-errors switch is set.
  virtual OdDbDatabasePtr salvageDrawingFile(OdStreamBuf* stream, OdDbAuditInfo* auditInfo = nullptr,
                                             const OdString& password = OdString());
  // The meter a read reports its progress to (null: none), and its return.
  virtual OdDbHostAppProgressMeter* newProgressMeter() { return nullptr; }
  virtual void releaseProgressMeter(OdDbHostAppProgressMeter* /*meter*/) {}
  // Loading threads for a kind of work (2: loading): 1 unless the host runs threads (no
  // thread-pool service is registered in this system).
  virtual int numThreads(int /*kind*/) const { return 1; }

  // ---- files and fonts ----
  // Kinds of file a search is for.
  enum FindFileHint {
    kDefault = 0,
    kFontFile = 1,
    kCompiledShapeFile = 2,
    kTrueTypeFontFile = 3,
    kEmbeddedImageFile = 4,
    kXRefDrawing = 5,
    kPatternFile = 6,
    kARXApplication = 7,
    kFontMapFile = 8,
    kUnderlayFile = 9,
    kDataFile = 10,
    kPhotometricWebFile = 11
  };
  // A path that can be opened for the file a drawing names, or empty text (never throws, never
  // asks the user). The name as given, its bare name, the drawing's folder, the folders of the
  // "ACAD" environment variable (separated by ":"), the system font folders and the program's
  // folder, by hint. "\" in a name counts as "/"; where the exact case is not found, a
  // case-insensitive match in the same folder is taken. A candidate is answered only when the
  // rule for files a drawing names lets it be opened (OdDbNamedFileRule.h), by its resolved
  // path, which is opened through no link (Oda::kFileNoLinks); each one refused is told to the
  // host (odDbReportRefusedFile).
  virtual OdString searchFile(const OdString& fileName, OdDbDatabase* database = nullptr,
                              FindFileHint hint = kDefault);
  // The folders beyond the drawing's own and its parent's that files a drawing names may be
  // opened from (OdDbNamedFileRule.h): set by the host for each conversion (the folder of a
  // batch, the settings' folders), added to by the importers for the folders they write a
  // drawing's pictures to. The search reads a copy (under the services' lock: a conversion's
  // importers may run while it draws).
  void setNamedFileFolders(const OdDbNamedFileFolders& folders);
  void allowNamedFileFolder(const std::string& folder);
  OdDbNamedFileFolders namedFileFolders() const;
  // The most pixels a picture a drawing names is loaded with: the picture being made cannot
  // show more, so a larger one is decoded reduced to them. 64 megapixels by default.
  virtual unsigned long long imagePixelBudget() const { return 64ull << 20; }
  // The folders of the "ACAD" environment variable, in order; false when there are none.
  virtual bool supportFolders(std::vector<OdString>& folders) const;
  // The temporary folder ending with "/", or empty text when it does not exist.
  virtual OdString tempPath() const;
  // The alternate font (FONTALT) and the substitute of a font that cannot be found: empty for
  // TrueType kinds (3, 4) and for "gdt"/"gdt.shx" as a kind-1 font, else the alternate font.
  virtual OdString alternateFontName() const { return getFONTALT(); }
  virtual OdString substituteFontName(const OdString& fontName, int fontKind) const;
  // The font services' answers ("OdDbFontServices", see OdDbHostAppServicesFonts.h); without
  // them false or empty text. The file of a text style's TrueType font:
  virtual bool trueTypeFileFor(const OdDbObject* textStyle, OdString& fileName);
  // The font mapper's name for a font; empty for TrueType fonts (kind 3).
  virtual OdString mappedFontName(const OdString& fontName, int fontKind) const;
  // A font that can draw `code`, which `font` lacks: Arial when it has the character, else what
  // the font (or, for a font that accepts a substitute, Arial) proposes; empty text when none.
  virtual OdString fontFileFor(const OdDbHostFont* font, OdUInt32 code, OdDbDatabase* database);
  // The text shown in place of an object that cannot be shown.
  virtual OdString unsupportedText() const { return OdString(u"*unsupported*"); }
  // Where the reads tell what they leave out (OdDbReadOmissionReport.h) and the loader of
  // external references the ones it cannot attach (OdDbXrefReport.h); none here (a reference
  // not drawn is then a warning).
  virtual OdDbReadOmissionReport* readOmissionReport() { return nullptr; }
  virtual const OdDbXrefReport* xrefReport() const { return nullptr; }
  // Warnings by message code and by error: their texts go to warning().
  void warnCode(unsigned int code) const { warning(formatMessage(code)); }
  void warnError(const OdError& error) const;

  // ---- passwords ----
  // Asks for the password of a protected drawing: true with the password, false for none. The
  // base has no one to ask.
  virtual bool promptPassword(const OdString& fileName, bool retry, OdString& password);
  // The cache of passwords given for protected drawings, kept until the services end (one
  // reference for the caller). The first call makes it through newPasswordCache; the making
  // and the check run under the services' lock. NotThatKindOfClass when the made object is not
  // a password cache.
  OdDbPasswordCachePtr passwordCache();

  // ---- application variables ----
#define ODDB_HOST_VAR(type, name, def)                   \
  virtual type get##name() const { return m_##name; }    \
  virtual void set##name(type value) { m_##name = value; }
#include "db/core/database/OdDbHostAppServicesVariables.h"
#undef ODDB_HOST_VAR
  void setRecomputeDimBlocksRequired(bool required) { m_recomputeDimBlocks = required; }
  virtual OdInt16 getMtMode() const { return m_mtMode; }
  virtual void setMtMode(OdInt16 mode) { m_mtMode = mode; }
  // The thumbnail size chosen by THUMBSIZE (0: 64 ... 8: 2560; above 8 or negative: 2560).
  void thumbnailPixelSize(int& width, int& height) const;

 protected:
  // The object passwordCache keeps; hosts with a cache of their own return theirs.
  virtual OdRxObjectPtr newPasswordCache();

 private:
#define ODDB_HOST_VAR(type, name, def) type m_##name = def;
#include "db/core/database/OdDbHostAppServicesVariables.h"
#undef ODDB_HOST_VAR
  bool m_recomputeDimBlocks = true;
  OdInt16 m_mtMode = 1;
  mutable OdMutex m_servicesLock;
  OdDbPasswordCachePtr m_passwordCache;
  OdDbNamedFileFolders m_namedFileFolders;
};
using OdDbHostAppServicesPtr = OdSmartPtr<OdDbHostAppServices>;

// The path when it names a readable file, else the one file of the same folder whose name
// matches without regard to letter case; empty text when neither exists.
OdString odDbExistingFileNoCase(const OdString& path);
