#include "fonts/OdTrueTypeFaceLookup.h"
#include <fontconfig/fontconfig.h>
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <compare>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include "fonts/FontLibraries.h"
#include "fonts/OdEmbeddedFonts.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdKeptFontAnswers.h"
#include "fonts/OdTrueTypeFace.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

class BigEndianReader {
 public:
  explicit BigEndianReader(OdStreamBuf& stream) : m_stream(stream) {}
  OdUInt16 u16() {
    OdUInt8 b[2];
    m_stream.getBytes(b, 2);
    return OdUInt16((b[0] << 8) | b[1]);
  }
  OdUInt32 u32() {
    const OdUInt32 high = u16();
    return (high << 16) | u16();
  }
  std::string tag() {
    std::string t(4, '\0');
    m_stream.getBytes(t.data(), 4);
    return t;
  }
  // A move that does not reach its offset fails instead of raising.
  bool seek(OdUInt64 offset) {
    if (offset > m_stream.length()) return false;
    return m_stream.seek(OdInt64(offset), OdStreamBuf::kSeekFromStart) == offset;
  }
  OdUInt64 tell() { return m_stream.tell(); }

 private:
  OdStreamBuf& m_stream;
};

bool containsNoCase(const OdString& text, const OdString& part) {
  OdString a = text, b = part;
  return a.makeLower().find(b.makeLower()) >= 0;
}

// Reads one name string at the stream's position.
OdString readName(OdStreamBuf& stream, OdUInt16 encoding, OdUInt16 length) {
  std::string bytes(length, '\0');
  if (length) stream.getBytes(bytes.data(), length);
  if (encoding == 1) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t c = char16_t((OdUInt8(bytes[i]) << 8) | OdUInt8(bytes[i + 1]));
      if (c == 0) break;
      text.push_back(c);
    }
    return OdString(text);
  }
  bytes = bytes.substr(0, bytes.find('\0'));
  return OdString(odCodePageToUtf16(bytes, odSystemCodePage()));
}

}  // namespace

bool odReadTrueTypeNameTable(OdStreamBuf& stream, OdString& face, bool& bold, bool& italic) {
  try {
    BigEndianReader in(stream);
    const std::string version = in.tag();
    const std::string lowered = odLowerAscii(version);
    const bool accepted =
        lowered == "otto" || lowered == "true" || version == std::string("\0\1\0\0", 4);
    if (!accepted) return false;
    const OdUInt16 tables = in.u16();
    in.u16();
    in.u16();
    in.u16();
    for (OdUInt16 t = 0; t < tables; ++t) {
      const std::string tag = in.tag();
      in.u32();
      const OdUInt32 tableOffset = in.u32();
      in.u32();
      if (tag[0] == '\0') break;
      if (odLowerAscii(tag) != "name") continue;
      if (!in.seek(tableOffset)) return false;
      in.u16();
      const OdUInt16 count = in.u16();
      const OdUInt16 storage = in.u16();
      OdString family;
      bool found = false;
      for (OdUInt16 r = 0; r < count; ++r) {
        in.u16();
        const OdUInt16 encoding = in.u16();
        in.u16();
        const OdUInt16 nameId = in.u16();
        const OdUInt16 length = in.u16();
        const OdUInt16 offset = in.u16();
        if ((nameId != 1 && nameId != 2) || encoding == 10) continue;
        const OdUInt64 back = in.tell();
        if (!in.seek(OdUInt64(tableOffset) + storage + offset)) break;
        const OdString name = readName(stream, encoding, length);
        if (!in.seek(back)) break;
        if (nameId == 1) {
          if (name.isEmpty() || (!family.isEmpty() && family.find(name) >= 0)) continue;
          if (!family.isEmpty()) family += OdString(u" & ");
          family += name;
          found = true;
        } else {
          OdString style = name;
          style.makeLower();
          if (style.find(OdString(u"bold")) >= 0) bold = true;
          if (style.find(OdString(u"italic")) >= 0 || style.find(OdString(u"bold i")) >= 0)
            italic = true;
        }
      }
      if (found) face = family;
      return found;
    }
    return false;
  } catch (const OdError&) {
    return false;
  }
}

bool odReadFaceFromStream(OdStreamBuf& stream, FontDescriptor& descriptor) {
  try {
    BigEndianReader in(stream);
    in.seek(0);
    const std::string tag = in.tag();
    in.seek(0);
    OdString face;
    bool bold = false, italic = false, found = false;
    if (tag == "ttcf") {
      in.tag();
      const OdUInt16 major = in.u16();
      const OdUInt16 minor = in.u16();
      if ((major != 1 && major != 2) || minor != 0) return false;
      const OdUInt32 fonts = in.u32();
      if (OdUInt64(fonts) * 4 > stream.length()) return false;
      std::vector<OdUInt32> offsets(fonts);
      for (OdUInt32& offset : offsets) offset = in.u32();
      for (OdUInt32 offset : offsets) {
        OdString one;
        if (!in.seek(offset) || !odReadTrueTypeNameTable(stream, one, bold, italic)) continue;
        if (!face.isEmpty()) face += OdString(u" & ");
        face += one;
        found = true;
      }
    } else {
      found = odReadTrueTypeNameTable(stream, face, bold, italic);
    }
    if (!found) return false;
    descriptor.typeface = face;
    descriptor.flags = (descriptor.flags & ~(FontDescriptor::kBold | FontDescriptor::kItalic)) |
                       (bold ? FontDescriptor::kBold : 0) | (italic ? FontDescriptor::kItalic : 0);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

bool OdTrueTypeFaceLookup::readFaceFromFile(const OdString& path, FontDescriptor& descriptor) {
  // A font held in memory is read from its bytes.
  if (const auto embedded = odEmbeddedFontBytes(path.toUtf8())) {
    OdSmartPtr<OdFlatMemStream> stream =
        OdFlatMemStream::createNew(embedded->data(), embedded->size());
    return odReadFaceFromStream(*stream, descriptor);
  }
  if (path.isEmpty() || !odFontSystemServices().accessFile(path, Oda::kFileRead)) return false;
  try {
    OdStreamBufPtr stream = odFontSystemServices().createFile(
        path, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    return stream && odReadFaceFromStream(*stream, descriptor);
  } catch (const OdError&) {
    return false;
  }
}

void OdTrueTypeFaceLookup::remember(const FontDescriptor& entry) {
  OdMutexAutoLock guard(m_lock);
  m_cache.insert(m_cache.begin(), entry);
}

bool OdTrueTypeFaceLookup::searchCache(const FontDescriptor& request, OdString& path) const {
  const OdUInt32 style = FontDescriptor::kBold | FontDescriptor::kItalic;
  const OdString wanted = OdString(u" & ") + request.typeface + OdString(u" & ");
  for (const FontDescriptor& entry : m_cache) {
    const bool several = entry.typeface.find(OdString(u" & ")) >= 0;
    const bool match =
        several ? containsNoCase(OdString(u" & ") + entry.typeface + OdString(u" & "), wanted)
                : entry.typeface.iCompare(request.typeface) == 0 &&
                      (entry.flags & style) == (request.flags & style);
    if (match) {
      path = entry.fileName;
      return true;
    }
  }
  if (request.flags & style) {
    for (const FontDescriptor& entry : m_cache) {
      if (entry.typeface.iCompare(request.typeface) == 0) {
        path = entry.fileName;
        return true;
      }
    }
  }
  return false;
}

bool OdTrueTypeFaceLookup::trueTypeFileForFace(const FontDescriptor& request, OdString& path) {
  if (request.typeface.isEmpty()) {
    FontDescriptor entry = request;
    if (readFaceFromFile(path, entry)) {
      entry.fileName = path;
      remember(entry);
    }
    return false;
  }
  {
    OdMutexAutoLock guard(m_lock);
    if (!m_cache.empty() && searchCache(request, path)) return true;
  }
  path = odSystemFontFileForFace(request.typeface, request.bold(), request.italic());
  return !path.isEmpty();
}

OdTrueTypeFaceLookup& odTrueTypeFaceLookup() {
  static OdTrueTypeFaceLookup lookup;
  return lookup;
}

namespace {

constinit std::atomic<bool> systemFontLookupPrepared{false};

// The answer of fontconfig for one typeface and style. The configuration is read once per
// process and never rescanned, so an answer, a "no" included, holds for the whole process:
// the standard style's "txt" is asked twice per drawing with text, and again by every drawing
// of a batch.
struct SystemFaceQuestion {
  std::string family;
  bool bold = false;
  bool italic = false;
  auto operator<=>(const SystemFaceQuestion&) const = default;
};

// Guarded by the fontconfig lock. Names come from drawings: past this many, answers are no
// longer kept (each is still right, only asked again).
std::map<SystemFaceQuestion, OdString>& systemFaceAnswers() {
  static std::map<SystemFaceQuestion, OdString> answers;
  return answers;
}
constexpr std::size_t kMostSystemFaceAnswers = 4096;

// The families, in lower case, that the configuration binds to a substituted pattern's request
// (its first): the request itself and its aliases. The weak defaults it appends (any sans-serif
// face) are not among them, nor anything after a generic family.
std::vector<std::string> familiesBoundToRequest(const OdTextLibrariesApi& fc, FcPattern* pattern) {
  std::vector<std::string> bound;
  FcValue family_value;
  FcValueBinding binding;
  for (int i = 0;
       fc.FcPatternGetWithBinding(pattern, FC_FAMILY, i, &family_value, &binding) == FcResultMatch;
       ++i) {
    if (family_value.type != FcTypeString || binding == FcValueBindingWeak) continue;
    const std::string f = odLowerAscii(reinterpret_cast<const char*>(family_value.u.s));
    if (f == "sans-serif" || f == "serif" || f == "monospace" || f == "sans" || f == "system-ui" ||
        f == "cursive" || f == "fantasy" || f == "emoji" || f == "math")
      break;
    bound.push_back(f);
  }
  return bound;
}

// Asks fontconfig; nothing when it could not make the question (out of memory), which is no
// answer to keep.
std::optional<OdString> askFontconfigForFace(const OdTextLibrariesApi& fc,
                                             const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = fc.FcPatternCreate();
  if (!pattern) return std::nullopt;
  fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.FcDefaultSubstitute(pattern);
  // The requested name and the aliases the configuration binds to it are acceptable; the weak
  // defaults are not: the caller has its own fallbacks.
  const std::vector<std::string> acceptable = familiesBoundToRequest(fc, pattern);
  FcChar8* value = nullptr;
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc.FcFontMatch(nullptr, pattern, &result);
  OdString file;
  if (match) {
    bool accepted = false;
    for (int i = 0;
         !accepted && fc.FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      const std::string f = odLowerAscii(reinterpret_cast<const char*>(value));
      for (const std::string& a : acceptable) accepted = accepted || a == f;
    }
    if (accepted && fc.FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
      file = OdString::fromUtf8(reinterpret_cast<const char*>(value));
    fc.FcPatternDestroy(match);
  }
  fc.FcPatternDestroy(pattern);
  return file;
}

// The answer this process or an earlier one has for the typeface and style, asking no library;
// nothing when fontconfig is to be asked. Called with the fontconfig lock held.
std::optional<OdString> knownSystemFaceAnswer(const SystemFaceQuestion& question) {
  auto& answers = systemFaceAnswers();
  if (const auto known = answers.find(question); known != answers.end()) return known->second;
  // An answer an earlier process kept stands while the configuration does: fontconfig need
  // not read it.
  const auto kept = odKeptSystemFaceFile(question.family, question.bold, question.italic);
  if (!kept) return std::nullopt;
  systemFontLookupPrepared.store(true, std::memory_order_release);
  const OdString file = OdString::fromUtf8(kept->c_str());
  if (answers.size() < kMostSystemFaceAnswers) answers.emplace(question, file);
  return file;
}

// Fontconfig's answer, kept for this process and the ones after.
OdString askedSystemFaceAnswer(const OdTextLibrariesApi& fc, SystemFaceQuestion question) {
  const std::optional<OdString> file =
      askFontconfigForFace(fc, question.family, question.bold, question.italic);
  if (file)
    odKeepSystemFaceFile(fc, question.family, question.bold, question.italic, file->toUtf8());
  systemFontLookupPrepared.store(true, std::memory_order_release);
  if (!file) return OdString();
  auto& answers = systemFaceAnswers();
  if (answers.size() < kMostSystemFaceAnswers) answers.emplace(std::move(question), *file);
  return *file;
}

SystemFaceQuestion systemFaceQuestion(const OdString& typeface, bool bold, bool italic) {
  // A name list of a collection ("Cambria & Cambria Math") asks for its first face.
  OdString name = typeface;
  const int list = name.find(OdString(u" & "));
  if (list >= 0) name = name.left(list);
  return SystemFaceQuestion{name.toUtf8(), bold, italic};
}

}  // namespace

OdString odSystemFontFileForFace(const OdString& typeface, bool bold, bool italic) {
  const SystemFaceQuestion question = systemFaceQuestion(typeface, bold, italic);
  std::optional<OdString> known;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    known = knownSystemFaceAnswer(question);
  }
  OdString file;
  if (known) {
    file = *known;
  } else {
    const OdTextLibrariesApi* faceLookup = odFaceLookupLibraries();
    if (!faceLookup) {
      (void)odTextLibraries();  // the need is known, and the log can name the missing library
      return OdString();
    }
    std::lock_guard fontconfig(odFontconfigLock());
    // Another thread may have asked meanwhile.
    known = knownSystemFaceAnswer(question);
    file = known ? *known : askedSystemFaceAnswer(*faceLookup, question);
  }
  // A face is of use only when every text library serves (FontLibraries.h).
  if (!file.isEmpty() && odTextLibraries() == nullptr) return OdString();
  return file;
}

bool odSystemFaceStandsInFor(const OdString& typeface, const OdString& family) {
  if (typeface.isEmpty() || family.isEmpty()) return false;
  OdString requested = typeface;
  if (const int list = requested.find(OdString(u" & ")); list >= 0)
    requested = requested.left(list);
  const std::string wanted = odLowerAscii(requested.toUtf8());
  const std::string face = odLowerAscii(family.toUtf8());
  if (face == wanted) return false;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    if (const auto kept = odKeptSystemStandIn(wanted, face)) return *kept;
  }
  const OdTextLibrariesApi* fc = odFaceLookupLibraries();
  if (!fc) return false;
  std::lock_guard fontconfig(odFontconfigLock());
  FcPattern* pattern = fc->FcPatternCreate();
  if (!pattern) return false;
  fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
  fc->FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  const std::vector<std::string> bound = familiesBoundToRequest(*fc, pattern);
  fc->FcPatternDestroy(pattern);
  const bool standsIn = std::find(bound.begin(), bound.end(), face) != bound.end();
  odKeepSystemStandIn(*fc, wanted, face, standsIn);
  return standsIn;
}

void odPrepareSystemFontLookup() {
  bool served = false;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    served = odKeptSystemAnswersServe();
  }
  // Any question reads the configuration first; this one is the cheapest. Answers an earlier
  // process kept for this configuration make the read needless, and the libraries too until a
  // question they do not answer.
  if (const OdTextLibrariesApi* fc = served ? nullptr : odFaceLookupLibraries()) {
    std::lock_guard fontconfig(odFontconfigLock());
    if (FcStrList* folders = fc->FcConfigGetFontDirs(nullptr)) fc->FcStrListDone(folders);
  }
  systemFontLookupPrepared.store(true, std::memory_order_release);
}

bool odSystemFontAnswersKept() {
  std::lock_guard fontconfig(odFontconfigLock());
  return odKeptSystemAnswersServe();
}

bool odSystemFontLookupPrepared() {
  return systemFontLookupPrepared.load(std::memory_order_acquire);
}

namespace {

// A new thread starts on the processor of the thread that made it, and the scheduler often
// leaves it there: the preparation and the conversion then take turns on one core, and a
// drawing without text is slower by the whole preparation. Any other allowed processor will do.
void keepOffProcessor(int cpu) {
  cpu_set_t allowed;
  if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  if (!CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2) return;
  CPU_CLR(cpu, &allowed);
  (void)sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

void OdSystemFontLookupWarmup::start(std::function<void()> thenAlso) {
  const bool prepared = odSystemFontLookupPrepared();
  if (m_thread.joinable() || (prepared && !thenAlso)) return;
  try {
    const int callerCpu = sched_getcpu();
    m_thread = std::jthread([callerCpu, prepared, thenAlso = std::move(thenAlso)] {
      // Dropped on purpose: the first question for a face (the first use of what `thenAlso`
      // opens) does the same work again and raises, if it still fails, where it always did.
      try {
        keepOffProcessor(callerCpu);
        if (!prepared) odPrepareSystemFontLookup();
      } catch (...) {
      }
      try {
        if (thenAlso) thenAlso();
      } catch (...) {
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: the first question reads the configuration, as without this.
  }
}

void OdSystemFontLookupWarmup::finish() {
  if (m_thread.joinable()) m_thread.join();
}
