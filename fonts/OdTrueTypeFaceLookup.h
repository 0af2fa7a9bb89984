// The bridge between typefaces and TrueType files, both ways: the typeface names and the bold
// and italic style of a TrueType or OpenType file or collection, read from its "name" table; and
// the file that holds a requested typeface, from a cache of files read so far and then from the
// system's fonts (fontconfig, whose aliases stand in for a font substitution table).
#pragma once

#include <functional>
#include <thread>
#include <vector>
#include "fonts/OdFont.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdStreamBuf.h"

// Reads the family names (joined by " & ", each once) and the bold and italic style of the font
// whose offset table starts at the stream's position. False when no family name was read or the
// data is not a font; never raises.
bool odReadTrueTypeNameTable(OdStreamBuf& stream, OdString& face, bool& bold, bool& italic);

// The same for a whole font file or collection already open as a stream.
bool odReadFaceFromStream(OdStreamBuf& stream, FontDescriptor& descriptor);

class OdTrueTypeFaceLookup {
 public:
  // Sets the descriptor's typeface, bold and italic bits from the file (all fonts of a
  // collection); false when the file cannot be read or names no family.
  static bool readFaceFromFile(const OdString& path, FontDescriptor& descriptor);

  // The file that holds the requested typeface. A request without typeface only teaches the
  // cache the file named by `path` (answering false).
  bool trueTypeFileForFace(const FontDescriptor& request, OdString& path);

  // Files are looked up in the cache first; the system's fonts are asked only on a miss.
  void remember(const FontDescriptor& entry);

 private:
  bool searchCache(const FontDescriptor& request, OdString& path) const;

  mutable OdMutex m_lock;
  std::vector<FontDescriptor> m_cache;  // newest first
};

// The process-wide lookup.
OdTrueTypeFaceLookup& odTrueTypeFaceLookup();

// The system's file for a typeface through fontconfig (aliases followed); empty when the system
// has no face of that name or of a configured alias of it.
// Each answer is kept for the rest of the process (fontconfig's configuration does not change
// within it).
OdString odSystemFontFileForFace(const OdString& typeface, bool bold, bool italic);

// True when `family` is not the requested typeface (the first of a name list) but a face the
// system's configuration binds to it as its own stand-in: fontconfig's aliases of that kind
// are its metric-compatible faces (Liberation Sans for Arial, Tinos for Times New Roman).
bool odSystemFaceStandsInFor(const OdString& typeface, const OdString& family);

// Opens FreeType and fontconfig and has fontconfig read its configuration and the lists of the
// system's fonts now, as the first question for a face would: a parallel batch's main thread does
// it while its workers read their first drawings, rather than every worker with text waiting on
// the one that asked first. Nothing when the libraries cannot be opened (the first question
// reports that).
void odPrepareSystemFontLookup();

// True once fontconfig was made to read its configuration in this process (by
// odPrepareSystemFontLookup or a question for a face), or once it is known that it cannot be
// opened: preparing it again would cost nothing but a thread.
bool odSystemFontLookupPrepared();

// True when the answers an earlier process kept serve this configuration (read at the first
// call): fontconfig need not be read for the questions they answer.
bool odSystemFontAnswersKept();

// odPrepareSystemFontLookup on a thread of its own, for a conversion that has the machine to
// itself: fontconfig reads its configuration (several milliseconds) on another core while the
// drawing is read, instead of when the drawing's first text asks for a face. Nothing is logged
// either way, and the fontconfig lock keeps the questions in order: the first question simply
// waits for the read to end, or does it itself when it comes first. The caller may give the
// thread more of that kind to do after the lookup (libraries the drawing will open at first
// use); whatever it throws is dropped, as the first use does the same again.
class OdSystemFontLookupWarmup {
 public:
  OdSystemFontLookupWarmup() = default;
  OdSystemFontLookupWarmup(const OdSystemFontLookupWarmup&) = delete;
  OdSystemFontLookupWarmup& operator=(const OdSystemFontLookupWarmup&) = delete;
  ~OdSystemFontLookupWarmup() { finish(); }

  // Starts the thread unless one runs or there is nothing to do (the lookup prepared already
  // and nothing else given); a thread that cannot be made leaves the read to the first
  // question, as without this.
  void start(std::function<void()> thenAlso = {});
  // Waits for the thread, if one was started.
  void finish();
  bool started() const { return m_thread.joinable(); }

 private:
  std::jthread m_thread;
};
