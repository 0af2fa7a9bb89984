#include "fonts/OdFontTable.h"
#include <array>
#include <atomic>
#include <string>
#include "fonts/OdBuiltinFonts.h"
#include "fonts/OdFontSupport.h"
#include "gi/OdGiConversion.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {
std::atomic<OdUInt64> g_fontTablesMade{0};
// Whether the process-wide table (odFontTable) has been made.
std::atomic<bool> g_processFontTableMade{false};
}  // namespace

OdFontTable::OdFontTable()
    : m_defaultFont(odBuildDefaultTextFont()),
      m_defaultGdtFont(odBuildDefaultSymbolFont()),
      m_defaultShapeFont(odBuildDefaultShapeFont()),
      m_serial(++g_fontTablesMade) {}

OdFontTable::~OdFontTable() = default;

namespace {
// Appends `value` as printf's "%0<width>d" writes it. Every text call builds a key, so this
// stays clear of the general formatter.
void appendPadded(std::u16string& out, long long value, int width) {
  char16_t digits[24];
  int count = 0;
  unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)(value) : value;
  do {
    digits[count++] = char16_t(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) {
    out += u'-';
    --width;
  }
  for (int pad = count; pad < width; ++pad) out += u'0';
  while (count > 0) out += digits[--count];
}
}  // namespace

OdString OdFontTable::styleKey(const FontDescriptor& descriptor) {
  // The name, "_File" or "_Font", the bold and italic flags, then character set, pitch and
  // family and trailing value zero-padded to 3, 3 and 2 digits.
  const bool file = descriptor.typeface.isEmpty();
  const OdString& name = file ? descriptor.fileName : descriptor.typeface;
  std::u16string key;
  key.reserve(size_t(name.getLength()) + 24);
  key.append(name.c_str(), size_t(name.getLength()));
  key += file ? u"_File" : u"_Font";
  key += descriptor.bold() ? u'1' : u'0';
  key += descriptor.italic() ? u'1' : u'0';
  appendPadded(key, descriptor.charset(), 3);
  appendPadded(key, descriptor.pitchAndFamily(), 3);
  appendPadded(key, descriptor.trailing, 2);
  return OdString(key);
}

namespace {

// The scope of this thread's font lookups: its conversion's; 0 outside every conversion.
OdUInt64 currentFontScope() {
  const OdGiConversion* conversion = OdGiConversion::current();
  return conversion ? conversion->serial() : 0;
}

// A scope's entries live under keys of their own.
OdString scopedKey(const OdString& key, OdUInt64 scope) {
  if (scope == 0) return key;
  return key + OdString(("#" + std::to_string(scope)).c_str());
}

}  // namespace

OdFontPtr OdFontTable::lookup(const OdString& key, OdString& path) const {
  const OdString scoped = scopedKey(key, currentFontScope());
  OdMutexAutoLock guard(m_lock);
  const auto it = m_entries.find(scoped);
  if (it == m_entries.end()) return OdFontPtr();
  path = it->second.path;
  return it->second.font;
}

namespace {
// One answer of lookupStyle: the table, its change count and the thread's scope when it was
// given, the request, and the answer.
struct KeptStyleLookup {
  OdUInt64 table = 0;  // its serial number
  OdUInt64 changes = 0;
  OdUInt64 scope = 0;
  OdUInt32 flags = 0;
  OdInt32 trailing = 0;
  OdString fileName, typeface;
  OdFontPtr font;
  OdString path;
};
constexpr std::size_t kKeptStyleLookups = 8;
}  // namespace

OdFontPtr OdFontTable::lookupStyle(const FontDescriptor& descriptor, OdString& path) const {
  thread_local OdThreadLocal<std::array<KeptStyleLookup, kKeptStyleLookups>> threadKept;
  std::array<KeptStyleLookup, kKeptStyleLookups>& kept = threadKept.get();
  thread_local std::size_t nextKept = 0;
  const OdUInt64 scope = currentFontScope();
  // Read before the lookup: a change made meanwhile makes the kept answer stale, never wrong.
  const OdUInt64 changes = m_changes.load(std::memory_order_acquire);
  for (const KeptStyleLookup& k : kept) {
    if (k.table == m_serial && k.changes == changes && k.scope == scope &&
        k.flags == descriptor.flags && k.trailing == descriptor.trailing &&
        k.fileName == descriptor.fileName && k.typeface == descriptor.typeface) {
      if (!k.font.isNull()) path = k.path;
      return k.font;
    }
  }
  OdString foundPath;
  OdFontPtr font = lookup(styleKey(descriptor), foundPath);
  kept[nextKept] = KeptStyleLookup{m_serial,
                                   changes,
                                   scope,
                                   descriptor.flags,
                                   descriptor.trailing,
                                   descriptor.fileName,
                                   descriptor.typeface,
                                   font,
                                   foundPath};
  nextKept = (nextKept + 1) % kKeptStyleLookups;
  if (!font.isNull()) path = foundPath;
  return font;
}

OdFontTable::Stamp OdFontTable::stamp() const {
  return Stamp{m_serial, m_changes.load(std::memory_order_acquire), currentFontScope()};
}

void OdFontTable::add(const OdString& key, const OdFontPtr& font, const OdString& path) {
  const OdUInt64 scope = currentFontScope();
  const OdString scoped = scopedKey(key, scope);
  OdMutexAutoLock guard(m_lock);
  m_entries.try_emplace(scoped, Entry{path, font, scope});
  m_changes.fetch_add(1, std::memory_order_release);
}

void OdFontTable::forgetScope(OdUInt64 scope) {
  OdMutexAutoLock guard(m_lock);
  std::erase_if(m_entries, [scope](const auto& entry) { return entry.second.scope == scope; });
  m_changes.fetch_add(1, std::memory_order_release);
}

OdFontTableScope::OdFontTableScope() : m_scope(currentFontScope()) {}

OdFontTableScope::~OdFontTableScope() {
  if (m_scope == 0) return;
  // A conversion that looked no font up stored nothing: its end does not make the table (and
  // its default fonts) only to find nothing in it.
  if (g_processFontTableMade.load(std::memory_order_acquire)) odFontTable()->forgetScope(m_scope);
}

OdFontPtr OdFontTable::loadFontFile(const OdString& path) const {
  if (path.getLength() >= 4 && path.right(4).iCompare(OdString(u".SHX")) == 0)
    return loadShxFile(path);
  return loadTrueTypeFont(path, FontDescriptor());
}

OdFontPtr OdFontTable::loadShxFile(const OdString& path) const {
  OdRxSystemServices& services = odFontSystemServices();
  if (!services.accessFile(path, Oda::kFileRead)) return defaultFont();
  try {
    OdStreamBufPtr stream = services.createFile(path, Oda::kFileRead | Oda::kFileNoLinks,
                                                Oda::kShareDenyNo, Oda::kOpenExisting);
    if (!stream) return defaultFont();
    return odCreateShxFontFromStream(*stream);
  } catch (const OdError&) {
    return defaultFont();
  }
}

OdFontPtr OdFontTable::loadTrueTypeFont(const OdString& path,
                                        const FontDescriptor& descriptor) const {
  return odCreateTrueTypeFont(descriptor, path);
}

OdFontPtr OdFontTable::defaultFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultFont;
}

OdFontPtr OdFontTable::defaultGdtFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultGdtFont;
}

OdFontPtr OdFontTable::defaultShapeFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultShapeFont;
}

OdFontTable* odFontTable() {
  static OdFontTablePtr table = [] {
    OdFontTablePtr made = OdRxObjectImpl<OdFontTable>::createObject();
    g_processFontTableMade.store(true, std::memory_order_release);
    return made;
  }();
  return table.get();
}
