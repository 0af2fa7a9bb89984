// The application's host services (ExHostAppServices): everything the drawing database asks of
// the program beyond the system services: file search (the base search of the database layer),
// a progress meter that prints to the console, the product information, the file-version names
// and opening a drawing file through the system services.
#pragma once

#include <string>
#include "db/core/database/OdDbHostAppServices.h"
#include "gs/OdGsDevice.h"
#include "platform/kernel/OdResult.h"

struct FontDescriptor;

// The console progress meter of the host services: a line when a task starts and stops, and one
// roughly every 0.7 % of the limit.
class ExHostAppProgressMeter : public OdDbHostAppProgressMeter {
 public:
  void start(const OdString& displayText = OdString()) override;
  void stop() override;
  void advance() override;
  void setLimit(int max) override;

  // Where the lines go (the console by default); tests collect them.
  void setSink(void (*sink)(const OdString& line, void* context), void* context) {
    m_sink = sink;
    m_context = context;
  }

 private:
  void print(const OdString& line);
  OdString m_prefix;
  int m_limit = 0;
  int m_count = 0;
  int m_lastPrinted = 0;
  void (*m_sink)(const OdString&, void*) = nullptr;
  void* m_context = nullptr;
};

class ExHostAppServices : public OdDbHostAppServices {
 public:
  ExHostAppServices() = default;

  // The meter is the one embedded in the services; handing it back does nothing.
  OdDbHostAppProgressMeter* newProgressMeter() override { return &m_meter; }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}
  ExHostAppProgressMeter& meter() { return m_meter; }

  // The search of the database layer, then for a TrueType file (a font file named ".ttf",
  // ".ttc" or ".otf", or any name with the TrueType hint) the system's font folders with the
  // folders below them, where the system keeps its fonts by family.
  OdString searchFile(const OdString& fileName, OdDbDatabase* database = nullptr,
                      FindFileHint hint = kDefault) override;

  // Warnings are swallowed: no warning reaches the user or a log.
  void warning(const OdString&) const override {}
  // A warning with a prefix that names its kind ("FNTSUBST"; null: none). Swallowed as well.
  virtual void warning(const char* /*prefix*/, const OdString& /*message*/) const {}
  // The message text of a result code.
  OdString errorDescription(OdResult code) const;
  // A warning whose text is the message of a result code.
  void warningCode(const char* prefix, OdResult code) const { warning(prefix, errorDescription(code)); }
  void warningCodeNoPrefix(OdResult code) const { warningCode(nullptr, code); }

  // Which kinds of work may use threads: bit 0 kind 2 (loading), bit 1 kind 1. None by default.
  OdUInt16 threadUseFlags() const { return m_threadUseFlags; }
  void setThreadUseFlags(OdUInt16 flags) { m_threadUseFlags = flags; }
  // The threads a kind of work may use: 1 unless its thread-use bit is set and a thread pool
  // is to be had, then the pool's thread count. NotThatKindOfClass when what the "ThreadPool"
  // module gives is no thread pool.
  int threadCountFor(int kind) const;
  int numThreads(int kind) const override { return threadCountFor(kind); }

  // The file of a TrueType face, as the registered font services find it: false (the path
  // untouched) without font services; NotThatKindOfClass when "OdDbFontServices" is something
  // else.
  bool trueTypeFileForStyle(const FontDescriptor& request, OdString& path) const;

  OdString productName() const { return OdString(u"Drawing Kernel\u00AE"); }
  OdString programName() const { return productName(); }
  OdString companyName() const { return OdString(u"Zozo Zivoro Duvuzori"); }
  int productCode() const { return 3; }
  OdString releaseText() const { return OdString(u"4.03"); }
  int majorRelease() const { return 4; }
  int minorRelease() const { return 3; }
  OdString versionText() const { return releaseText(); }
  OdString fontMapFileName() const { return OdString(); }

  // Opens the file through the system services (read access, the caller's share mode, the file
  // must exist) and reads the drawing from it. Errors of either step pass on unchanged.
  OdDbDatabasePtr loadDrawingFile(const OdString& fileName, bool allowCodePageConversion = false,
                                  bool partialLoad = false, OdUInt32 shareMode = 0x40,
                                  const OdString& password = OdString());

  // Flag of bitmapDeviceFor: a preview of what the view already shows.
  static constexpr OdUInt32 kPreviewOfScreen = 0x100;
  // A device for a small preview of the drawing: with kPreviewOfScreen, a thumbnail device over
  // a snapshot of the square in the middle of the view's device; otherwise, or when no snapshot
  // can be had, baseBitmapDevice. NotThatKindOfClass when the database is no drawing database.
  OdGsDevicePtr bitmapDeviceFor(OdGsView* view, OdRxObject* database, OdUInt32 flags);
  // The bitmap device of the graphics module "WinOpenGL.txv"; null when there is no such
  // module, when it is no graphics module or when it fails. Never raises.
  OdGsDevicePtr baseBitmapDevice() const;

 private:
  ExHostAppProgressMeter m_meter;
  OdUInt16 m_threadUseFlags = 0;
};

// The version number a file-version name stands for ("AC1032" -> 33); 32766 for any other name
// (the comparison is exact, case included).
int dwgVersionFromName(const char* name);
