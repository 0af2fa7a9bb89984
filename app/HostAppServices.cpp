/*
 * Prints the progress of long tasks, finds font files, opens drawings and turns file-version names
 * into numbers. The meter counts steps against the limit set last and sends its lines to a sink or
 * the console. A font search goes through the database layer first and turns to the system's font
 * folders only when that finds nothing.
 */
#include "app/HostAppServices.h"
#include <cstdio>
#include <cstring>
#include "db/core/database/OdDbDatabase.h"
#include "fonts/OdFontFileSearch.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxSystemServices.h"

void ExHostAppProgressMeter::print(const OdString& line) {
  if (m_sink) {
    m_sink(line, m_context);
    return;
  }
  odPrintConsoleText(line);
}

// Starts a new count: start and stop only print, so a task that does not set its limit continues
// the count of the one before.
void ExHostAppProgressMeter::setLimit(int max) {
  m_limit = max;
  m_count = 0;
  m_lastPrinted = 0;
  print(m_prefix + OdString(("Meter Limit: " + std::to_string(max) + "\n").c_str()));
}

void ExHostAppProgressMeter::start(const OdString& displayText) {
  print(m_prefix + u"------- Started " + displayText + u"\n");
}

void ExHostAppProgressMeter::stop() { print(m_prefix + u"------- Stopped\n"); }

void ExHostAppProgressMeter::advance() {
  ++m_count;
  // With a limit of 0 both quotients are undefined and the comparison fails: no line.
  const double percent = double(m_count) / double(m_limit) * 100.0;
  const double last = double(m_lastPrinted) / double(m_limit) * 100.0;
  // Measured from the last printed step, not the last step. With a limit of 200, step 1 is 0.5 %
  // and prints nothing; step 2 is 1.0 % and prints "Progress: 1.00%"; the next line comes at step
  // 4.
  if (percent - last > 0.7) {
    char text[64];
    std::snprintf(text, sizeof text, "Progress: %2.2lf%%\n", percent);
    print(m_prefix + OdString(text));
    m_lastPrinted = m_count;
  }
}

OdString ExHostAppServices::searchFile(const OdString& fileName, OdDbDatabase* database,
                                       FindFileHint hint) {
  const OdString found = OdDbHostAppServices::searchFile(fileName, database, hint);
  if (!found.isEmpty() || (hint != kFontFile && hint != kTrueTypeFontFile)) return found;
  // Only the file's name is looked for: a folder the drawing names leads nowhere else.
  OdString name = fileName;
  // With one kind of separator a single search finds the last one: "C:\Fonts\arial.ttf" becomes
  // "arial.ttf".
  name.replace(u'\\', u'/');
  name = name.mid(name.reverseFind(u'/') + 1);
  OdString extension = name.getLength() >= 4 ? name.right(4) : OdString();
  extension.makeUpper();
  bool trueType = extension == u".TTF" || extension == u".TTC" || extension == u".OTF";
  // A bare face file name such as "arial" becomes "arial.ttf", but only with the TrueType hint. A
  // name with a dot keeps its extension, so "simplex.shx" is not looked for among the system
  // fonts.
  if (!trueType && hint == kTrueTypeFontFile && !name.isEmpty() && name.find(u'.') < 0) {
    name += u".ttf";
    trueType = true;
  }
  // Here `found` is empty, so any other kind of font file is reported as not found.
  return trueType ? odFindSystemFontFile(name) : found;
}

OdDbDatabasePtr ExHostAppServices::loadDrawingFile(const OdString& fileName,
                                                   bool allowCodePageConversion, bool partialLoad,
                                                   OdUInt32 shareMode, const OdString& password) {
  OdRxSystemServices* services = odrxSystemServices();
  if (!services) throw OdError(eNotInitializedYet);
  // Held in a local pointer, so the stream outlives the reading below.
  OdStreamBufPtr stream =
      services->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
  return readDrawingStream(stream.get(), allowCodePageConversion, partialLoad, password);
}

int dwgVersionFromName(const char* name) {
  struct Entry {
    const char* name;
    int number;
  };
  // Several names may share a number ("AC402b" and "AC1018" both give 25), so a number does not
  // lead back to one name.
  static const Entry kVersions[] = {
      {"AC1.2", 0},   {"AC1.40", 0},  {"AC1.50", 0},  {"AC2.10", 5},  {"AC2.21", 6},
      {"AC2.22", 7},  {"AC1001", 8},  {"AC1002", 9},  {"AC1003", 10}, {"AC1004", 11},
      {"AC1005", 12}, {"AC1006", 13}, {"AC1007", 14}, {"AC1008", 15}, {"AC1009", 16},
      {"AC1010", 17}, {"AC1011", 18}, {"AC1012", 19}, {"AC1013", 20}, {"AC1014", 21},
      {"AC1500", 22}, {"AC1015", 23}, {"AC402b", 25}, {"AC1018", 25}, {"AC701a", 26},
      {"AC1021", 27}, {"AC1024", 29}, {"AC1027", 31}, {"AC1032", 33},
  };
  // Tested first because strcmp must not be given a null pointer.
  if (!name) return 32766;
  for (const Entry& e : kVersions)
    if (std::strcmp(e.name, name) == 0) return e.number;
  return 32766;
}
